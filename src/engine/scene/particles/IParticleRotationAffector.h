// Turns particles about a pivot at speeds in degrees per second about the X, Y and Z axes.
#pragma once

#include "core/vector3d.h"
#include "scene/particles/IParticleAffector.h"

namespace strova {
namespace scene {

class IParticleRotationAffector : public IParticleAffector {
 public:
  E_PARTICLE_AFFECTOR_TYPE getType() const override { return EPAT_ROTATE; }
  virtual void setPivotPoint(const core::vector3df& point) = 0;
  virtual void setSpeed(const core::vector3df& speed) = 0;
  virtual const core::vector3df& getPivotPoint() const = 0;
  virtual const core::vector3df& getSpeed() const = 0;
};

}  // namespace scene
}  // namespace strova
