// An emitter that starts its particles at random points around a centre.
#pragma once

#include "scene/particles/IParticleEmitter.h"

namespace strova {
namespace scene {

class IParticleSphereEmitter : public IParticleEmitter {
 public:
  E_PARTICLE_EMITTER_TYPE getType() const override { return EPET_SPHERE; }
  virtual void setCenter(const core::vector3df& center) = 0;
  virtual void setRadius(float radius) = 0;
  virtual const core::vector3df& getCenter() const = 0;
  virtual float getRadius() const = 0;
};

}  // namespace scene
}  // namespace strova
