/*
 * Recolours particles near the end of their life, working each time from the start colour and the
 * time left. No state is kept between calls, so the result does not depend on how often the
 * affector runs.
 */
#include "scene/particles/CParticleFadeOutAffector.h"

#include "scene/particles/SPositionalReader.h"

namespace strova {
namespace scene {

namespace {

// Clamps before the cast, since converting a float outside the unsigned range is undefined. The
// fraction is cut off: start 200, target 0 and t 0.25 give 150.
unsigned int blend(unsigned int start, unsigned int target, float t) {
  const float s = static_cast<float>(start);
  const float v = s + t * (static_cast<float>(target) - s);
  if (v < 0) return 0;
  if (v >= 255.0f) return 255;
  return static_cast<unsigned int>(v);
}

}  // namespace

CParticleFadeOutAffector::CParticleFadeOutAffector(const video::SColor& targetColor, uint32_t fadeOutTime)
    : TargetColor(targetColor), FadeOutTime(fadeOutTime ? static_cast<float>(fadeOutTime) : 1.0f) {}

void CParticleFadeOutAffector::affect(uint32_t now, SParticle* particles, uint32_t count) {
  if (!Enabled) return;
  for (uint32_t i = 0; i < count; ++i) {
    SParticle& p = particles[i];
    const float remaining = static_cast<float>(p.endTime - now);
    // Particles with more time left keep their present colour. A time of 0 from the setter also
    // ends here, before the division.
    if (!(remaining < FadeOutTime)) continue;
    float d = remaining / FadeOutTime;
    if (d < 0) d = 0;
    if (d > 1) d = 1;
    // With FadeOutTime 1000 and 250 ms left, d is 0.25 and t is 0.75, three quarters of the way to
    // the target.
    const float t = 1.0f - d;
    // Blending from the current colour instead would compound the fade at each call.
    const video::SColor& s = p.startColor;
    p.color =
        video::SColor(blend(s.getRed(), TargetColor.getRed(), t), blend(s.getGreen(), TargetColor.getGreen(), t),
                      blend(s.getBlue(), TargetColor.getBlue(), t), blend(s.getAlpha(), TargetColor.getAlpha(), t));
  }
}

void CParticleFadeOutAffector::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const {
  if (!out) return;
  out->addColor("TargetColor", TargetColor, false);
  out->addFloat("FadeOutTime", FadeOutTime, false);
}

int32_t CParticleFadeOutAffector::deserializeAttributes(int32_t startIndex, io::IAttributes* in,
                                                        io::SAttributeReadWriteOptions*) {
  // The values are tried in the order serializeAttributes writes them, so both methods must change
  // together. A name that is not accepted leaves its member as it was.
  SPositionalReader reader(in, startIndex);
  if (reader.at("TargetColor")) TargetColor = in->getColor(reader.take());
  if (reader.at("FadeOutTime")) FadeOutTime = in->getFloat(reader.take());
  return reader.index();
}

}  // namespace scene
}  // namespace strova
