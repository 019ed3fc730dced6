// An animator that keeps its node out of the geometry of a triangle selector, lets it
// fall under gravity and slide along surfaces.
#pragma once

#include "core/vector3d.h"
#include "scene/ISceneNodeAnimator.h"

namespace strova {
namespace scene {

class ITriangleSelector;

class ISceneNodeAnimatorCollisionResponse : public ISceneNodeAnimator {
 public:
  virtual bool isFalling() const = 0;
  virtual void setEllipsoidRadius(const core::vector3df& radius) = 0;
  virtual core::vector3df getEllipsoidRadius() const = 0;
  // Gravity in world units per millisecond per millisecond.
  virtual void setGravity(const core::vector3df& gravity) = 0;
  virtual core::vector3df getGravity() const = 0;
  virtual void setEllipsoidTranslation(const core::vector3df& translation) = 0;
  virtual core::vector3df getEllipsoidTranslation() const = 0;
  virtual void setWorld(ITriangleSelector* world) = 0;
  virtual ITriangleSelector* getWorld() const = 0;
  virtual void setSlidingSpeed(float speed) = 0;
  virtual float getSlidingSpeed() const = 0;
};

}  // namespace scene
}  // namespace strova
