// The 3D sounds are heard from the current scene's camera: its node's absolute position,
// target and up vector.
#include "game/camera/CameraListener.h"

#include "game/camera/Camera.h"
#include "game/sound/SoundManager.h"
#include "platform/hub/Game.h"
#include "scene/ICameraSceneNode.h"

namespace {

bool CameraFrame(strova::core::vector3df& eye, strova::core::vector3df& target, strova::core::vector3df& up) {
  Camera* camera = Game::GetCamera();
  if (!camera) return false;
  // A camera without its node yet is heard from nowhere: no direction at all.
  strova::scene::ICameraSceneNode* node = camera->GetCameraNode();
  eye = node ? node->getAbsolutePosition() : strova::core::vector3df();
  target = node ? node->getTarget() : strova::core::vector3df();
  up = node ? node->getUpVector() : strova::core::vector3df();
  return true;
}

}  // namespace

void InstallCameraListener() { SoundManager::SetListenerFrame(&CameraFrame); }
