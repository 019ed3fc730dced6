/*
 * Derives each particle's spin angle from its age on every call rather than adding to the last
 * angle, so uneven update steps build up no error. The settings are stored and restored as
 * attributes.
 */
#include "scene/particles/CParticleSpinAffector.h"

#include "core/fast_atof.h"
#include "scene/particles/ParticleDraws.h"
#include "scene/particles/SPositionalReader.h"

namespace strova {
namespace scene {

CParticleSpinAffector::CParticleSpinAffector(uint32_t spinTime, float variation)
    : SpinTime(spinTime ? spinTime : 1000), Variation(variation) {}

void CParticleSpinAffector::setSpinTime(float spinTime) { SpinTime = particledraw::truncateToUnsigned(spinTime); }

void CParticleSpinAffector::affect(uint32_t now, SParticle* particles, uint32_t count) {
  if (!Enabled) return;
  const float spinTime = static_cast<float>(SpinTime);
  for (uint32_t i = 0; i < count; ++i) {
    SParticle& p = particles[i];
    if (now == p.startTime) p.spinVariation = particledraw::drawVariation(Variation);
    // Set first, so a particle skipped below has angle 0 and not a stale one.
    p.spinAngle = 0;
    // A spin time of 1000 with a variation of 25 gives 1000 + 25000 / -100 = 750 ms. A variation
    // of 100 gives 0, which the next check keeps out of the remainder and the division.
    const int32_t period = core::truncateToInt(spinTime + (spinTime * p.spinVariation) / -100.0f);
    if (period <= 0) continue;
    const int32_t age = static_cast<int32_t>(now - p.startTime);
    // In radians: age 1000 with period 750 leaves 250, a third of a turn, about 2.09.
    p.spinAngle = static_cast<float>(age % period) / static_cast<float>(period) * 3.1415927f * 2.0f;
  }
}

void CParticleSpinAffector::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const {
  if (!out) return;
  out->addFloat("SpinTime", static_cast<float>(SpinTime), false);
  out->addFloat("Variation", Variation, false);
}

int32_t CParticleSpinAffector::deserializeAttributes(int32_t startIndex, io::IAttributes* in,
                                                     io::SAttributeReadWriteOptions*) {
  SPositionalReader reader(in, startIndex);
  if (reader.at("SpinTime")) SpinTime = particledraw::truncateToUnsigned(in->getFloat(reader.take()));
  if (reader.at("Variation")) Variation = in->getFloat(reader.take());
  return reader.index();
}

}  // namespace scene
}  // namespace strova
