// Creates scene nodes by type code or type name under a parent; the scene manager asks its
// registered factories from the newest to the oldest.
#pragma once

#include "IReferenceCounted.h"
#include "scene/ESceneNodeTypes.h"

namespace strova {
namespace scene {

class ISceneNode;

class ISceneNodeFactory : public virtual IReferenceCounted {
 public:
  ~ISceneNodeFactory() override {}
  virtual ISceneNode* addSceneNode(uint32_t type, ISceneNode* parent) = 0;
  virtual ISceneNode* addSceneNode(const char* typeName, ISceneNode* parent) = 0;
  virtual unsigned int getCreatableSceneNodeTypeCount() const = 0;
  virtual uint32_t getCreateableSceneNodeType(unsigned int index) const = 0;
  virtual const char* getCreateableSceneNodeTypeName(unsigned int index) const = 0;
  virtual const char* getCreateableSceneNodeTypeName(E_SCENE_NODE_TYPE type) const = 0;
};

}  // namespace scene
}  // namespace strova
