// Blends a particle's velocity from Gravity at birth back to its start velocity over
// TimeForceLost ms. Writes and reads "Gravity" and "TimeForceLost".
#pragma once

#include "scene/particles/IParticleGravityAffector.h"

namespace strova {
namespace scene {

class CParticleGravityAffector : public IParticleGravityAffector {
 public:
  CParticleGravityAffector(const core::vector3df& gravity, uint32_t timeForceLost);

  // A TimeForceLost of 0 loses the force at once: every particle has its start velocity.
  void affect(uint32_t now, SParticle* particles, uint32_t count) override;
  void setTimeForceLost(float timeForceLost) override { TimeForceLost = timeForceLost; }
  void setGravity(const core::vector3df& gravity) override { Gravity = gravity; }
  float getTimeForceLost() const override { return TimeForceLost; }
  const core::vector3df& getGravity() const override { return Gravity; }
  void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
  using IParticleAffector::deserializeAttributes;
  int32_t deserializeAttributes(int32_t startIndex, io::IAttributes* in,
                                io::SAttributeReadWriteOptions* options) override;

 private:
  float TimeForceLost;
  core::vector3df Gravity;
};

}  // namespace scene
}  // namespace strova
