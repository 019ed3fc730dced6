/*
 * Asks the shared emission helper whether a particle is due, then builds it in the emitter's own
 * storage and hands out a pointer to it. The attribute methods pass the shared settings on, as
 * there is no shape to store.
 */
#include "scene/particles/CParticlePointEmitter.h"

#include "scene/particles/EmitterAttributes.h"

namespace strova {
namespace scene {

CParticlePointEmitter::CParticlePointEmitter(const core::vector3df& direction, uint32_t minParticlesPerSecond,
                                             uint32_t maxParticlesPerSecond, video::SColor minStartColor,
                                             video::SColor maxStartColor, uint32_t lifeTimeMin, uint32_t lifeTimeMax,
                                             int32_t maxAngleDegrees)
    : TParticleEmitter(direction, minParticlesPerSecond, maxParticlesPerSecond, minStartColor, maxStartColor,
                       lifeTimeMin, lifeTimeMax, maxAngleDegrees) {}

int32_t CParticlePointEmitter::emitt(uint32_t now, uint32_t timeSinceLastCall, SParticle*& outArray) {
  uint32_t amount = 0;
  // When nothing is due, outArray is left untouched and only the 0 returned is meaningful.
  if (!particleemission::due(Settings, timeSinceLastCall, amount)) return 0;
  const core::vector3df origin(0, 0, 0);
  // The origin is passed twice, since a point has no separate centre.
  particleemission::makeParticle(Settings, now, origin, origin, Particle);
  // Points at a member: the next emission overwrites it, so the caller must copy the particle
  // first and must not free it.
  outArray = &Particle;
  return 1;
}

void CParticlePointEmitter::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const {
  if (out) emitterattributes::write(Settings, out);
}

int32_t CParticlePointEmitter::deserializeAttributes(int32_t, io::IAttributes* in, io::SAttributeReadWriteOptions*) {
  // A null source changes nothing and gives -1; the start index is not used.
  return in ? emitterattributes::read(Settings, in) : -1;
}

}  // namespace scene
}  // namespace strova
