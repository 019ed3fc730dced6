// Spins particles: one full turn per SpinTime ms less the particle's variation (drawn at
// its emission), the angle starting from 0 at birth. Writes and reads "SpinTime" and
// "Variation".
#pragma once

#include "scene/particles/IParticleSpinAffector.h"

namespace strova {
namespace scene {

class CParticleSpinAffector : public IParticleSpinAffector {
 public:
  // A spin time of 0 turns once per 1000 ms.
  CParticleSpinAffector(uint32_t spinTime, float variation);

  void affect(uint32_t now, SParticle* particles, uint32_t count) override;
  // Truncated to whole milliseconds (0 kept).
  void setSpinTime(float spinTime) override;
  void setVariation(float variation) override { Variation = variation; }
  float getSpinTime() const override { return static_cast<float>(SpinTime); }
  float getVariation() const override { return Variation; }
  void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
  using IParticleAffector::deserializeAttributes;
  int32_t deserializeAttributes(int32_t startIndex, io::IAttributes* in,
                                io::SAttributeReadWriteOptions* options) override;

 private:
  uint32_t SpinTime;
  float Variation;
};

}  // namespace scene
}  // namespace strova
