/*
 * Hands its node to the scene manager's deletion queue once a fixed time has passed.
 */
#include "scene/animators/CSceneNodeAnimatorDelete.h"

#include "scene/CSceneManager.h"

namespace strova {
namespace scene {

CSceneNodeAnimatorDelete::CSceneNodeAnimatorDelete(CSceneManager* manager, unsigned int deleteTime)
    : DeleteTime(deleteTime), SceneManager(manager) {}

void CSceneNodeAnimatorDelete::animateNode(ISceneNode* node, unsigned int timeMs) {
  // The limit is exclusive: with a delete time of 5000 the node stays at 5000 and is queued at
  // 5001.
  if (!node || timeMs <= DeleteTime || !SceneManager) return;
  if (SceneManager->getParameters().getBool("STROVA_Editor")) return;
  SceneManager->addToDeletionQueue(node);
}

ISceneNodeAnimator* CSceneNodeAnimatorDelete::createClone() {
  return new CSceneNodeAnimatorDelete(SceneManager, DeleteTime);
}

}  // namespace scene
}  // namespace strova
