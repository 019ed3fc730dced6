// Queues its node for deletion after the frame once the time is past the delete time;
// never while the scene manager's "STROVA_Editor" parameter is on.
#pragma once

#include "scene/ISceneNodeAnimator.h"

namespace strova {
namespace scene {

class CSceneManager;

class CSceneNodeAnimatorDelete : public ISceneNodeAnimator {
 public:
  // The scene manager is not grabbed.
  CSceneNodeAnimatorDelete(CSceneManager* manager, unsigned int deleteTime);

  void animateNode(ISceneNode* node, unsigned int timeMs) override;
  ISceneNodeAnimator* createClone() override;
  E_SCENE_NODE_ANIMATOR_TYPE getType() const override { return ESNAT_DELETION; }

 private:
  unsigned int DeleteTime;
  CSceneManager* SceneManager;
};

}  // namespace scene
}  // namespace strova
