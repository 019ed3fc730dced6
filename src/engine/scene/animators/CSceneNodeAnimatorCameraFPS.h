// The first-person camera: the cursor's offset from the screen centre turns the look
// direction (pitch held within the maximum vertical angle), bound keys move along it,
// strafe across it and jump along the up vector. Acts only on camera nodes.
//
// Without a cursor control the cursor comes from the pointer events' pixels, read
// against a 640 by 480 screen, and steers on every pass from its offset to the centre.
#pragma once

#include <vector>

#include "core/position2d.h"
#include "scene/animators/ISceneNodeAnimatorCameraFPS.h"

namespace strova {
namespace gui {
class ICursorControl;
}
namespace scene {

class CSceneNodeAnimatorCameraFPS : public ISceneNodeAnimatorCameraFPS {
 public:
  // moveSpeed in units per second; jumpSpeed in units per millisecond. Without a key map
  // the arrow keys move and strafe and J jumps.
  CSceneNodeAnimatorCameraFPS(gui::ICursorControl* cursorControl, float rotateSpeed, float moveSpeed, float jumpSpeed,
                              const SKeyMap* keyMap, unsigned int keyMapSize, bool noVerticalMovement);
  ~CSceneNodeAnimatorCameraFPS() override;

  void animateNode(ISceneNode* node, unsigned int timeMs) override;
  bool isEventReceiverEnabled() const override { return true; }
  bool onEvent(const SEvent& event) override;
  // Built from the construction key map, not later setKeyMap changes.
  ISceneNodeAnimator* createClone() override;
  E_SCENE_NODE_ANIMATOR_TYPE getType() const override { return ESNAT_CAMERA_FPS; }

  float getMoveSpeed() const override { return MoveSpeed; }
  void setMoveSpeed(float speed) override { MoveSpeed = speed; }
  float getRotateSpeed() const override { return RotateSpeed; }
  void setRotateSpeed(float speed) override { RotateSpeed = speed; }
  void setKeyMap(const SKeyMap* map, unsigned int count) override;
  void setVerticalMovement(bool allow) override { NoVerticalMovement = !allow; }

  void allKeysUp();

 private:
  gui::ICursorControl* CursorControl;
  float MaxVerticalAngle;
  float MoveSpeed;
  float RotateSpeed;
  float JumpSpeed;
  unsigned int LastAnimationTime;
  std::vector<SKeyMap> KeyMap;
  core::position2d<float> CenterCursor;
  core::position2d<float> CursorPos;
  bool CursorKeys[6];
  bool FirstUpdate;
  bool NoVerticalMovement;
  std::vector<SKeyMap> ConstructionKeyMap;
};

}  // namespace scene
}  // namespace strova
