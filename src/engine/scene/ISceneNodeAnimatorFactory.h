// Creates animators by kind or kind name for a target node; the scene manager asks its
// registered factories for names from the oldest to the newest.
#pragma once

#include "IReferenceCounted.h"
#include "scene/ESceneNodeAnimatorTypes.h"

namespace strova {
namespace scene {

class ISceneNode;
class ISceneNodeAnimator;

class ISceneNodeAnimatorFactory : public virtual IReferenceCounted {
 public:
  ~ISceneNodeAnimatorFactory() override {}
  virtual ISceneNodeAnimator* createSceneNodeAnimator(E_SCENE_NODE_ANIMATOR_TYPE type, ISceneNode* target) = 0;
  virtual ISceneNodeAnimator* createSceneNodeAnimator(const char* typeName, ISceneNode* target) = 0;
  virtual unsigned int getCreatableSceneNodeAnimatorTypeCount() const = 0;
  virtual E_SCENE_NODE_ANIMATOR_TYPE getCreateableSceneNodeAnimatorType(unsigned int index) const = 0;
  virtual const char* getCreateableSceneNodeAnimatorTypeName(unsigned int index) const = 0;
  virtual const char* getCreateableSceneNodeAnimatorTypeName(E_SCENE_NODE_ANIMATOR_TYPE type) const = 0;
};

}  // namespace scene
}  // namespace strova
