// An orbiting camera that rotates, zooms and pans about its target with the pointer
// buttons.
#pragma once

#include "scene/ISceneNodeAnimator.h"

namespace strova {
namespace scene {

class ISceneNodeAnimatorCameraMaya : public ISceneNodeAnimator {
 public:
  // The pan speed.
  virtual float getMoveSpeed() const = 0;
  virtual void setMoveSpeed(float speed) = 0;
  virtual float getRotateSpeed() const = 0;
  virtual void setRotateSpeed(float speed) = 0;
  virtual float getZoomSpeed() const = 0;
  virtual void setZoomSpeed(float speed) = 0;
};

}  // namespace scene
}  // namespace strova
