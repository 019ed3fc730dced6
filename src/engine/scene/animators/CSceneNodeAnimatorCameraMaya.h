// The orbiting camera: primary drag rotates about the target, primary with secondary (or
// tertiary) drag zooms, secondary drag pans. A drag shows its uncommitted values while it
// lasts and commits them when its buttons are released. Acts only on camera nodes.
#pragma once

#include "core/position2d.h"
#include "core/vector3d.h"
#include "scene/animators/ISceneNodeAnimatorCameraMaya.h"

namespace strova {
namespace gui {
class ICursorControl;
}
namespace scene {

class ICameraSceneNode;

class CSceneNodeAnimatorCameraMaya : public ISceneNodeAnimatorCameraMaya {
 public:
  CSceneNodeAnimatorCameraMaya(gui::ICursorControl* cursorControl, float rotateSpeed, float zoomSpeed,
                               float translateSpeed);
  ~CSceneNodeAnimatorCameraMaya() override;

  void animateNode(ISceneNode* node, unsigned int timeMs) override;
  bool isEventReceiverEnabled() const override { return true; }
  bool onEvent(const SEvent& event) override;
  ISceneNodeAnimator* createClone() override;
  E_SCENE_NODE_ANIMATOR_TYPE getType() const override { return ESNAT_CAMERA_MAYA; }

  float getMoveSpeed() const override { return TranslateSpeed; }
  void setMoveSpeed(float speed) override { TranslateSpeed = speed; }
  float getRotateSpeed() const override { return RotateSpeed; }
  void setRotateSpeed(float speed) override { RotateSpeed = speed; }
  float getZoomSpeed() const override { return ZoomSpeed; }
  void setZoomSpeed(float speed) override { ZoomSpeed = speed; }

  // 0 primary, 1 tertiary, 2 secondary.
  bool isMouseKeyDown(int index) const { return index >= 0 && index < 3 && MouseKeys[index]; }
  void allKeysUp();
  // Zoom and rotation from the stored position and target.
  void updateAnimationState();

 private:
  bool MouseKeys[3];
  gui::ICursorControl* CursorControl;
  core::vector3df Pos;
  bool Zooming;
  bool Rotating;
  bool Translating;
  float ZoomSpeed;
  float RotateSpeed;
  float TranslateSpeed;
  core::position2d<float> RotateStart;
  core::position2d<float> ZoomStart;
  core::position2d<float> TranslateStart;
  float CurrentZoom;
  float RotX;
  float RotY;
  core::vector3df Target;
  core::vector3df OldTarget;
  ICameraSceneNode* OldCamera;
  core::position2d<float> MousePos;
};

}  // namespace scene
}  // namespace strova
