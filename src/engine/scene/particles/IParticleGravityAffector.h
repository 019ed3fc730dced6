// Blends the velocity of particles from the gravity vector at birth back to their start velocity over a time.
#pragma once

#include "core/vector3d.h"
#include "scene/particles/IParticleAffector.h"

namespace strova {
namespace scene {

class IParticleGravityAffector : public IParticleAffector {
 public:
  E_PARTICLE_AFFECTOR_TYPE getType() const override { return EPAT_GRAVITY; }
  virtual void setTimeForceLost(float timeForceLost) = 0;
  virtual void setGravity(const core::vector3df& gravity) = 0;
  virtual float getTimeForceLost() const = 0;
  virtual const core::vector3df& getGravity() const = 0;
};

}  // namespace scene
}  // namespace strova
