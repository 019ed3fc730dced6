// The camera interface of the scene graph. A camera turns its viewing parameters into a
// view and a projection matrix and keeps a view frustum that the scene manager culls
// against; only the scene manager's active camera registers itself for drawing.
#pragma once

#include "IEventReceiver.h"
#include "scene/ISceneNode.h"
#include "scene/SViewFrustum.h"

namespace strova {
namespace scene {

class ICameraSceneNode : public ISceneNode, public IEventReceiver {
 public:
  // rotation: Euler angles in radians.
  ICameraSceneNode(int id, const core::vector3df& position, const core::vector3df& rotation,
                   const core::vector3df& scale);

  virtual void setProjectionMatrix(const core::CMatrix4<float>& projection, bool isOrthogonal) = 0;
  virtual const core::CMatrix4<float>& getProjectionMatrix() const = 0;
  virtual const core::CMatrix4<float>& getViewMatrix() const = 0;
  bool onEvent(const SEvent& event) override = 0;
  virtual void setTarget(const core::vector3df& target) = 0;
  virtual const core::vector3df& getTarget() const = 0;
  virtual const ISceneNode* getTargetNode() const { return nullptr; }
  virtual ISceneNode* getTargetNode() { return nullptr; }
  virtual void setUpVector(const core::vector3df& up) = 0;
  virtual const core::vector3df& getUpVector() const = 0;
  virtual float getNearValue() const = 0;
  virtual float getFarValue() const = 0;
  virtual float getAspectRatio() const = 0;
  virtual float getFOV() const = 0;
  virtual bool getFarToInifinity() = 0;
  virtual void setNearValue(float value) = 0;
  virtual void setFarValue(float value) = 0;
  virtual void setAspectRatio(float aspect) = 0;
  virtual void setFOV(float fovy) = 0;
  virtual void setFarToInifinity(bool farToInfinity) = 0;
  virtual const SViewFrustum* getViewFrustum() const = 0;
  virtual void setInputReceiverEnabled(bool enabled) = 0;
  virtual bool isInputReceiverEnabled() const = 0;
  virtual bool isOrthogonal() const { return IsOrthogonal; }

 protected:
  bool IsOrthogonal;
};

}  // namespace scene
}  // namespace strova
