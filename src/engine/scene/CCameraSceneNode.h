// The scene graph's camera: a perspective (optionally with an infinite far plane) or
// orthographic projection, a view looking from the node's absolute position at a target,
// and the frustum that culling uses. The matrices live in the frustum's slots. The view
// and the frustum follow at each registration; only the active camera files itself in the
// camera pass, and drawing it loads its two matrices into the driver.
#pragma once

#include "scene/ICameraSceneNode.h"

namespace strova {
namespace scene {

class CCameraSceneNode : public ICameraSceneNode {
 public:
  CCameraSceneNode(int id, const core::vector3df& position, const core::vector3df& lookat, bool farToInfinity);

  void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
  void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;
  ~CCameraSceneNode() override {}
  bool onRegisterSceneNode() override;
  void render(void* renderData) override;
  const core::aabbox3df& getBoundingBox() const override { return ViewArea.BoundingBox; }
  void remove() override;
  uint32_t getType() const override { return ESNT_CAMERA; }
  void onChangedSceneManager() override;

  void setProjectionMatrix(const core::CMatrix4<float>& projection, bool isOrthogonal) override;
  const core::CMatrix4<float>& getProjectionMatrix() const override {
    return ViewArea.Matrices[SViewFrustum::ETS_PROJECTION];
  }
  const core::CMatrix4<float>& getViewMatrix() const override { return ViewArea.Matrices[SViewFrustum::ETS_VIEW]; }
  bool onEvent(const SEvent& event) override;
  void setTarget(const core::vector3df& target) override { Target = target; }
  const core::vector3df& getTarget() const override { return Target; }
  void setUpVector(const core::vector3df& up) override { UpVector = up; }
  const core::vector3df& getUpVector() const override { return UpVector; }
  float getNearValue() const override { return ZNear; }
  float getFarValue() const override { return ZFar; }
  float getAspectRatio() const override { return Aspect; }
  float getFOV() const override { return Fovy; }
  bool getFarToInifinity() override { return FarToInfinity; }
  void setNearValue(float value) override;
  void setFarValue(float value) override;
  void setAspectRatio(float aspect) override;
  void setFOV(float fovy) override;
  void setFarToInifinity(bool farToInfinity) override;
  const SViewFrustum* getViewFrustum() const override { return &ViewArea; }
  void setInputReceiverEnabled(bool enabled) override { InputReceiverEnabled = enabled; }
  bool isInputReceiverEnabled() const override { return InputReceiverEnabled; }

  virtual void setMAG(float mag);
  virtual void recalculateProjectionMatrix();

  // The view matrix from the absolute position, the target and the up vector, then the
  // frustum.
  void recalculateMatrices();
  // The frustum's planes and box from the current view-projection product.
  void recalculateViewArea();

 protected:
  // Width / height of the driver's current render target, 4/3 without one.
  float screenAspect() const;

  core::vector3df Target;
  core::vector3df UpVector;
  float MAG;
  float Fovy;
  float Aspect;
  float ZNear;
  float ZFar;
  bool FarToInfinity;
  bool InputReceiverEnabled;
  SViewFrustum ViewArea;
};

}  // namespace scene
}  // namespace strova
