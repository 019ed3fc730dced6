// Sizes particles: a target size less a per-particle variation, grown in after birth and shrunk before the end.
#pragma once

#include "scene/particles/IParticleAffector.h"

namespace strova {
namespace scene {

class IParticleSizeAffector : public IParticleAffector {
 public:
  E_PARTICLE_AFFECTOR_TYPE getType() const override { return EPAT_SIZE; }
  virtual void setTargetSize(float targetSize) = 0;
  virtual void setVariation(float variation) = 0;
  virtual void setGrowForTime(float growForTime) = 0;
  virtual void setFadeForTime(float fadeForTime) = 0;
  virtual float getTargetSize() const = 0;
  virtual float getVariation() const = 0;
  virtual float getGrowForTime() const = 0;
  virtual float getFadeForTime() const = 0;
};

}  // namespace scene
}  // namespace strova
