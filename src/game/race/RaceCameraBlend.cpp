// The race camera's blend from its engine node's framing.
#include "game/race/RaceCameraBlend.h"

#include "game/camera/Camera.h"
#include "game/car/RaceCar.h"
#include "scene/ICameraSceneNode.h"

// Records the camera's present view as a blend start and restarts the blend clock at 0. Without a
// node or car, the fields not filled here keep the defaults of a new BlendStart.
void BlendFromCameraNode(Camera* camera, RaceCar* car, int durationMs) {
  if (!camera) return;
  Camera::BlendStart start;
  start.roll = camera->m_roll;
  if (strova::scene::ICameraSceneNode* node = camera->m_node) {
    // Radians to degrees: 1.0472 becomes about 60.
    start.fov = node->getFOV() * 180.0f / 3.1415927f;
    if (car) {
      start.position = car->GetWorldToLocalVec(node->getAbsolutePosition() - car->m_position);
      start.target = car->GetWorldToLocalVec(node->getTarget() - car->m_position);
    }
  }
  camera->m_blendStart = start;
  camera->m_blendDuration = durationMs;
  camera->m_blendTime = 0;
  camera->m_blendRunning = true;
}
