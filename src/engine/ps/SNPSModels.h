// The newer particle system's generation, life and size models over SNPSParticle (the
// colour, motion and spin models are in SNPSMotionModels.h). Each registers its tuning
// values by name in the system's registry, sets up newborns in its init operation and
// advances the live particles in its apply operation. Draws happen only where a model
// says so and in its order, so a system replays from its seed.
//
//   createParticleSystem<SNPSParticle, SNPSGenerationModel<SNPSParticle>, SNPSSizeModel<SNPSParticle>,
//                        SNPSColorModel<SNPSParticle>, PEmitterModel<SNPSParticle>,
//                        SNPSMotionModel<SNPSParticle>, PForcesModel<SNPSParticle>,
//                        SNPSSpinModel<SNPSParticle>, SNPSLifeModel<SNPSParticle>, RenderData>()
#pragma once

#include <algorithm>
#include <cstdint>

#include "core/vector3d.h"
#include "ps/IParticleContext.h"
#include "ps/PClassicModels.h"
#include "ps/PTrackSampling.h"
#include "ps/SNPSParticle.h"

namespace strova {
namespace ps {

// Births from a rate with a per-step jitter; the fractional births, negative ones too,
// are carried to the next step.
template <typename P>
class SNPSGenerationModel : public virtual IParticleContext<P> {
 public:
  SNPSGenerationModel() : BirthRate(1.0f), BirthRateVariation(0), MaxParticlesVariation(0), MaxParticles(1) {
    this->registerPParameter(BirthRate, "BirthRate");
    this->registerPParameter(BirthRateVariation, "BirthRateVariation");
    this->registerPParameter(MaxParticlesVariation, "MaxParticlesVariation");
    this->registerPParameter(MaxParticles, "MaxParticles");
  }

  // The limit of this run is the owner's "MaxParticles" moved by a fresh offset. The
  // parameter shows the run's limit (the render data sizes its buffer from it), but the
  // owner's value is kept apart, so restarts do not drift; a value written since the last
  // init is the owner's new one. A negative result counts as 1.
  void initGenerationModel() override {
    Accumulator = 0;
    this->Particles.clear();
    if (MaxParticles != RunLimit) OwnerMaxParticles = MaxParticles;
    const float r = this->getPRand().Randf();
    // In 64 bits: an owner's limit and variation near the int range must not wrap.
    float offset = (2 * r - 1) * static_cast<float>(MaxParticlesVariation);
    offset = std::max(-4e9f, std::min(4e9f, offset));
    const int64_t limit = static_cast<int64_t>(OwnerMaxParticles) + static_cast<int64_t>(offset);
    MaxParticles = limit < 0 ? 1 : static_cast<int32_t>(std::min<int64_t>(limit, INT32_MAX));
    RunLimit = MaxParticles;
    const int32_t reserved = std::min(MaxParticles, kMaxLiveParticles);
    if (this->Particles.capacity() < static_cast<size_t>(reserved)) this->Particles.reserve(static_cast<size_t>(reserved));
  }

  P* generateParticles() override {
    LastStep = this->Time - this->PreviousTime;
    const float total = Accumulator + LastStep * BirthRate;
    const float jitter = (2 * this->getPRand().Randf() - 1) * LastStep * BirthRateVariation;
    const int32_t n = birthCount(jitter) + birthCount(total);
    Accumulator = (total + jitter) - static_cast<float>(n);
    if (n <= 0) return this->particlesEnd();
    return appendNewborns(*this, n, MaxParticles, makeNewbornSNPSParticle());
  }

  float BirthRate;
  float BirthRateVariation;
  int32_t MaxParticlesVariation;
  int32_t MaxParticles;
  int32_t OwnerMaxParticles = 1;  // the owner's limit, before the run's offset
  int32_t RunLimit = 1;           // the limit the last init set (0: none)
  float LastStep = 0;
  float Accumulator = 0;
};

// The classic life at birth; aging removes the dead itself.
template <typename P>
class SNPSLifeModel : public PLifeModel<P> {
 public:
  // Ages the range and removes the particles whose age reached their life (or is
  // negative), keeping the survivors' order; the records after the range move down.
  void applyPLife(P* first, P* last) override {
    P* kept = first;
    for (P* p = first; p != last; ++p) {
      p->Age += this->TimeStep;
      if (!(p->Age < p->Life) || p->Age < 0) continue;
      if (kept != p) *kept = *p;
      ++kept;
    }
    if (kept == last) return;
    P* end = this->particlesEnd();
    for (P* p = last; p != end; ++p, ++kept) *kept = *p;
    this->Particles.resize(static_cast<size_t>(kept - this->particlesBegin()));
  }
};

template <typename P>
class SNPSSizeModel : public virtual IParticleContext<P> {
 public:
  SNPSSizeModel()
      : TargetSize(0, 0, 0), SizeVariation(0, 0, 0), SizeScale(0, 0, 0), SizeScaleTrack(nullptr), SizeScaleOverLife(0) {
    this->registerPParameter(TargetSize, "TargetSize");
    this->registerPParameter(SizeVariation, "SizeVariation");
    this->registerPParameter(SizeScale, "SizeScale");
    this->registerPParameter(SizeScaleTrack, "SizeScaleTrack");
    this->registerPParameter(SizeScaleOverLife, "SizeScaleOverLife");
  }
  void initPSizeModel() override {}
  void initPSize(P* first, P* last) override {
    PSRandom& random = this->getPRand();
    for (P* p = first; p != last; ++p) {
      const float r1 = random.Randf();
      const float r2 = random.Randf();
      const float r3 = random.Randf();
      p->BaseSize.set((2 * r1 * SizeVariation.X - SizeVariation.X) + TargetSize.X,
                      (2 * r2 * SizeVariation.Y - SizeVariation.Y) + TargetSize.Y,
                      (2 * r3 * SizeVariation.Z - SizeVariation.Z) + TargetSize.Z);
      p->Size = p->BaseSize * SizeScale;
    }
  }
  void applyPSize(P* first, P* last) override {
    const bool overLife = SizeScaleOverLife > 0 && trackFits(SizeScaleTrack, sizeof(core::vector3df));
    for (P* p = first; p != last; ++p) {
      if (!overLife) {
        p->Size = p->BaseSize * SizeScale;
        continue;
      }
      core::vector3df scale(0, 0, 0);
      sampleOverLife(SizeScaleTrack, this->AnimationDatabase, p->Age / p->Life, scale);
      p->Size = p->BaseSize * scale;
    }
  }

  core::vector3df TargetSize;
  core::vector3df SizeVariation;
  core::vector3df SizeScale;
  const collada::SAnimation* SizeScaleTrack;
  int32_t SizeScaleOverLife;
};

}  // namespace ps
}  // namespace strova
