// The engine's built-in animator kinds by type number or name ("flyCircle" to
// "cameraMaya", 0 to 8), each with default settings; names match only exactly. A created
// animator is returned with its creation reference (the caller drops it), and is added to
// the target node when one is given.
#pragma once

#include "scene/ISceneNodeAnimatorFactory.h"

namespace strova {
namespace gui {
class ICursorControl;
}
namespace scene {

class CSceneManager;

// The animator type names, 0 to 8, then null.
extern const char* const SceneNodeAnimatorTypeNames[];

class CDefaultSceneNodeAnimatorFactory : public ISceneNodeAnimatorFactory {
 public:
  // The manager is borrowed; the cursor control is held.
  CDefaultSceneNodeAnimatorFactory(CSceneManager* manager, gui::ICursorControl* cursorControl);
  ~CDefaultSceneNodeAnimatorFactory() override;

  ISceneNodeAnimator* createSceneNodeAnimator(E_SCENE_NODE_ANIMATOR_TYPE type, ISceneNode* target) override;
  ISceneNodeAnimator* createSceneNodeAnimator(const char* typeName, ISceneNode* target) override;
  unsigned int getCreatableSceneNodeAnimatorTypeCount() const override { return 9; }
  E_SCENE_NODE_ANIMATOR_TYPE getCreateableSceneNodeAnimatorType(unsigned int index) const override;
  const char* getCreateableSceneNodeAnimatorTypeName(unsigned int index) const override;
  const char* getCreateableSceneNodeAnimatorTypeName(E_SCENE_NODE_ANIMATOR_TYPE type) const override;

  // The number of the first type with exactly this name; 10 when none has it.
  E_SCENE_NODE_ANIMATOR_TYPE getTypeFromName(const char* name) const;

 private:
  CSceneManager* Manager;
  gui::ICursorControl* CursorControl;
};

}  // namespace scene
}  // namespace strova
