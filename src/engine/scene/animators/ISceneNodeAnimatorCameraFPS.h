// A first-person camera steered by cursor movement and bound keys.
#pragma once

#include "scene/ISceneNodeAnimator.h"

namespace strova {

// What a held key does to the first-person camera.
enum EFPS_CAMERA_ACTION {
  EFCA_MOVE_FORWARD = 0,
  EFCA_MOVE_BACKWARD = 1,
  EFCA_STRAFE_POSITIVE = 2,
  EFCA_STRAFE_NEGATIVE = 3,
  EFCA_JUMP = 4,
  EFCA_COUNT = 5
};

// One binding: an EFPS_CAMERA_ACTION and the engine key code that holds it.
struct SKeyMap {
  int Action;
  int KeyCode;
};

namespace scene {

class ISceneNodeAnimatorCameraFPS : public ISceneNodeAnimator {
 public:
  // World units per millisecond.
  virtual float getMoveSpeed() const = 0;
  virtual void setMoveSpeed(float speed) = 0;
  // Degrees per unit of relative cursor offset.
  virtual float getRotateSpeed() const = 0;
  virtual void setRotateSpeed(float speed) = 0;
  // Entries whose action is not one of EFPS_CAMERA_ACTION are dropped.
  virtual void setKeyMap(const SKeyMap* map, unsigned int count) = 0;
  virtual void setVerticalMovement(bool allow) = 0;
};

}  // namespace scene
}  // namespace strova
