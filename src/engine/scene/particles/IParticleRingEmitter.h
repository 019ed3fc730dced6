// An emitter that starts its particles on a horizontal ring of some thickness.
#pragma once

#include "scene/particles/IParticleEmitter.h"

namespace strova {
namespace scene {

class IParticleRingEmitter : public IParticleEmitter {
 public:
  E_PARTICLE_EMITTER_TYPE getType() const override { return EPET_RING; }
  virtual void setCenter(const core::vector3df& center) = 0;
  virtual void setRadius(float radius) = 0;
  virtual void setRingThickness(float ringThickness) = 0;
  virtual const core::vector3df& getCenter() const = 0;
  virtual float getRadius() const = 0;
  virtual float getRingThickness() const = 0;
};

}  // namespace scene
}  // namespace strova
