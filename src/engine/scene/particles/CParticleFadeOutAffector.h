// Over the last FadeOutTime ms of a particle's life, blends its colour from its start
// colour to TargetColor, channel by channel. Writes and reads "TargetColor" and
// "FadeOutTime".
#pragma once

#include "scene/particles/IParticleFadeOutAffector.h"

namespace strova {
namespace scene {

class CParticleFadeOutAffector : public IParticleFadeOutAffector {
 public:
  // A time of 0 fades over 1 ms.
  CParticleFadeOutAffector(const video::SColor& targetColor, uint32_t fadeOutTime);

  void affect(uint32_t now, SParticle* particles, uint32_t count) override;
  void setTargetColor(const video::SColor& targetColor) override { TargetColor = targetColor; }
  void setFadeOutTime(float fadeOutTime) override { FadeOutTime = fadeOutTime; }
  const video::SColor& getTargetColor() const override { return TargetColor; }
  float getFadeOutTime() const override { return FadeOutTime; }
  void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
  using IParticleAffector::deserializeAttributes;
  int32_t deserializeAttributes(int32_t startIndex, io::IAttributes* in,
                                io::SAttributeReadWriteOptions* options) override;

 private:
  video::SColor TargetColor;
  float FadeOutTime;
};

}  // namespace scene
}  // namespace strova
