/*
 * Recomputes every particle's size on each call from its age and remaining life, and stores or
 * restores the settings as attributes. Apart from the settings, only the variation drawn at birth
 * carries over between calls.
 */
#include "scene/particles/CParticleSizeAffector.h"

#include "scene/particles/ParticleDraws.h"
#include "scene/particles/SPositionalReader.h"

namespace strova {
namespace scene {

CParticleSizeAffector::CParticleSizeAffector(float targetSize, float variation, uint32_t growForTime,
                                             uint32_t fadeForTime)
    : TargetSize(targetSize),
      Variation(variation),
      GrowForTime(static_cast<float>(growForTime)),
      FadeForTime(static_cast<float>(fadeForTime)) {}

void CParticleSizeAffector::affect(uint32_t now, SParticle* particles, uint32_t count) {
  if (!Enabled) return;
  for (uint32_t i = 0; i < count; ++i) {
    SParticle& p = particles[i];
    // The draw is made only while the update time equals the start time; later calls reuse the
    // stored value, so the size does not jitter.
    if (now == p.startTime) p.sizeVariation = particledraw::drawVariation(Variation);
    // The variation is a percentage taken off: a target of 10 with a variation of 20 gives 10 +
    // 200 / -100 = 8.
    const float s = TargetSize + (TargetSize * p.sizeVariation) / -100.0f;
    p.size = s;
    const float age = static_cast<float>(now - p.startTime);
    const float remaining = static_cast<float>(p.endTime - now);
    if (GrowForTime > 0 && GrowForTime > age) p.size = s * age / GrowForTime;
    // Both ramps scale s, not the size already set, so where they overlap the fade replaces the
    // growth.
    if (FadeForTime > 0 && FadeForTime > remaining) p.size = s * remaining / FadeForTime;
  }
}

void CParticleSizeAffector::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const {
  if (!out) return;
  out->addFloat("TargetSize", TargetSize, false);
  out->addFloat("Variation", Variation, false);
  out->addFloat("GrowForTime", GrowForTime, false);
  out->addFloat("FadeForTime", FadeForTime, false);
}

int32_t CParticleSizeAffector::deserializeAttributes(int32_t startIndex, io::IAttributes* in,
                                                     io::SAttributeReadWriteOptions*) {
  SPositionalReader reader(in, startIndex);
  if (reader.at("TargetSize")) TargetSize = in->getFloat(reader.take());
  if (reader.at("Variation")) Variation = in->getFloat(reader.take());
  if (reader.at("GrowForTime")) GrowForTime = in->getFloat(reader.take());
  if (reader.at("FadeForTime")) FadeForTime = in->getFloat(reader.take());
  // The node's readAffectors goes on from this index.
  return reader.index();
}

}  // namespace scene
}  // namespace strova
