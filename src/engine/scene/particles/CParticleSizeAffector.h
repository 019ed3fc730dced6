// Sizes particles: TargetSize less the particle's variation (drawn at its emission), grown
// from 0 over the first GrowForTime ms and shrunk to 0 over the last FadeForTime ms.
// Writes and reads "TargetSize", "Variation", "GrowForTime" and "FadeForTime".
#pragma once

#include "scene/particles/IParticleSizeAffector.h"

namespace strova {
namespace scene {

class CParticleSizeAffector : public IParticleSizeAffector {
 public:
  CParticleSizeAffector(float targetSize, float variation, uint32_t growForTime, uint32_t fadeForTime);

  void affect(uint32_t now, SParticle* particles, uint32_t count) override;
  void setTargetSize(float targetSize) override { TargetSize = targetSize; }
  void setVariation(float variation) override { Variation = variation; }
  void setGrowForTime(float growForTime) override { GrowForTime = growForTime; }
  void setFadeForTime(float fadeForTime) override { FadeForTime = fadeForTime; }
  float getTargetSize() const override { return TargetSize; }
  float getVariation() const override { return Variation; }
  float getGrowForTime() const override { return GrowForTime; }
  float getFadeForTime() const override { return FadeForTime; }
  void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
  using IParticleAffector::deserializeAttributes;
  int32_t deserializeAttributes(int32_t startIndex, io::IAttributes* in,
                                io::SAttributeReadWriteOptions* options) override;

 private:
  float TargetSize;
  float Variation;
  float GrowForTime;
  float FadeForTime;
};

}  // namespace scene
}  // namespace strova
