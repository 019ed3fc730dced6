// Spins particles: one full turn per spin time, less a per-particle variation.
#pragma once

#include "scene/particles/IParticleAffector.h"

namespace strova {
namespace scene {

class IParticleSpinAffector : public IParticleAffector {
 public:
  E_PARTICLE_AFFECTOR_TYPE getType() const override { return EPAT_SPIN; }
  virtual void setSpinTime(float spinTime) = 0;
  virtual void setVariation(float variation) = 0;
  virtual float getSpinTime() const = 0;
  virtual float getVariation() const = 0;
};

}  // namespace scene
}  // namespace strova
