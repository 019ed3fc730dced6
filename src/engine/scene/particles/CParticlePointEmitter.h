// Emits from the origin of its particle space: one particle per due emission, however much
// time has gathered. Writes and reads its settings as attributes.
#pragma once

#include "scene/particles/TParticleEmitter.h"

namespace strova {
namespace scene {

class CParticlePointEmitter : public TParticleEmitter<IParticleEmitter> {
 public:
  CParticlePointEmitter(const core::vector3df& direction, uint32_t minParticlesPerSecond,
                        uint32_t maxParticlesPerSecond, video::SColor minStartColor, video::SColor maxStartColor,
                        uint32_t lifeTimeMin, uint32_t lifeTimeMax, int32_t maxAngleDegrees);

  int32_t emitt(uint32_t now, uint32_t timeSinceLastCall, SParticle*& outArray) override;
  void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
  using IParticleEmitter::deserializeAttributes;
  int32_t deserializeAttributes(int32_t startIndex, io::IAttributes* in,
                                io::SAttributeReadWriteOptions* options) override;

 private:
  SParticle Particle;
};

}  // namespace scene
}  // namespace strova
