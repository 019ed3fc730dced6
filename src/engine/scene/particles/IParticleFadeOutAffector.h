// Blends the colour of particles near their end from the start colour to a target colour.
#pragma once

#include "scene/particles/IParticleAffector.h"
#include "video/SColor.h"

namespace strova {
namespace scene {

class IParticleFadeOutAffector : public IParticleAffector {
 public:
  E_PARTICLE_AFFECTOR_TYPE getType() const override { return EPAT_FADE_OUT; }
  virtual void setTargetColor(const video::SColor& targetColor) = 0;
  virtual void setFadeOutTime(float fadeOutTime) = 0;
  virtual const video::SColor& getTargetColor() const = 0;
  virtual float getFadeOutTime() const = 0;
};

}  // namespace scene
}  // namespace strova
