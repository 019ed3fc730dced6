// The classic particle system's models over SParticle: carried births, life, growth and
// fade of the size, colour and texture transform from animation tracks, motion along a
// configured or random direction turned by random plane rotations, and spin about an
// axis. A varied value "base +- v" is base + (-0.5 v + v U) with one draw U; draws happen
// only where a model says so, in its order, so a system replays from its seed.
#pragma once

#include <algorithm>
#include <cstdint>

#include "ps/IParticleContext.h"
#include "ps/PDeflector.h"
#include "ps/SParticle.h"

namespace strova {
namespace ps {

inline float varied(float base, float v, PSRandom& random) { return base + (-0.5f * v + v * random.Randf()); }

// The system's world matrix, or the identity when it has none.
inline core::CMatrix4<float> worldOrIdentity(const core::CMatrix4<float>* world) {
  return world ? *world : core::CMatrix4<float>();
}

// No system holds more live particles than this, whatever its limit and birth rate say
// (a record's counts come from outside; 16-bit indices draw at most 16384 quads anyway).
const int32_t kMaxLiveParticles = 65536;

// The whole births of a step's total, 0 to kMaxLiveParticles (a NaN total gives none).
inline int32_t birthCount(float total) {
  if (!(total > 0)) return total < 0 ? static_cast<int32_t>(total < -1e9f ? -1e9f : total) : 0;
  return total >= static_cast<float>(kMaxLiveParticles) ? kMaxLiveParticles : static_cast<int32_t>(total);
}

// Grows the particle array by n newborns, up to limit (0: none) and kMaxLiveParticles; a
// limit below the count cuts the array. Returns the first newborn, or the array's end when
// there is none.
template <typename P>
P* appendNewborns(IParticleContext<P>& context, int32_t n, int64_t limit, const P& newborn) {
  const int64_t count = static_cast<int64_t>(context.Particles.size());
  int64_t target = count + n;
  if (limit != 0 && target > limit) target = limit;
  if (target > kMaxLiveParticles) target = kMaxLiveParticles > count ? kMaxLiveParticles : count;
  if (target >= count) {
    context.Particles.resize(static_cast<size_t>(target), newborn);
    return context.particlesBegin() + count;
  }
  context.Particles.resize(static_cast<size_t>(target));
  return context.particlesEnd();
}

// Births: the fractional births of a step are carried to the next one.
template <typename P>
class PGenerationModel : public virtual IParticleContext<P> {
 public:
  PGenerationModel() : BirthRate(1.0f), MaxParticles(1) {
    this->registerPParameter(BirthRate, "BirthRate");
    this->registerPParameter(MaxParticles, "MaxParticles");
  }
  void initGenerationModel() override {
    Carry = 0;
    this->Particles.clear();
    if (MaxParticles > 0) this->Particles.reserve(static_cast<size_t>(std::min(MaxParticles, kMaxLiveParticles)));
  }
  P* generateParticles() override {
    LastStep = this->Time - this->PreviousTime;
    const float total = Carry + LastStep * BirthRate;
    const int32_t n = birthCount(total);
    Carry = total - static_cast<float>(n);
    if (n < 1) return this->particlesEnd();
    // A negative limit (written by an owner) would size the array from a negative count;
    // it counts as 1.
    return appendNewborns(*this, n, MaxParticles < 0 ? 1 : MaxParticles, makeNewbornSParticle());
  }

  float BirthRate;
  int32_t MaxParticles;
  float LastStep;
  float Carry;
};

template <typename P>
class PLifeModel : public virtual IParticleContext<P> {
 public:
  PLifeModel() : Life(0), LifeVariation(0) {
    this->registerPParameter(Life, "Life");
    this->registerPParameter(LifeVariation, "LifeVariation");
  }
  void initPLifeModel() override {}
  void initPLife(P* first, P* last) override {
    PSRandom& random = this->getPRand();
    for (P* p = first; p != last; ++p) {
      p->Age = 0;
      p->Life = varied(Life, LifeVariation, random);
    }
  }
  // Ages only; the system removes the dead.
  void applyPLife(P* first, P* last) override {
    for (P* p = first; p != last; ++p) p->Age += this->TimeStep;
  }

  float Life;
  float LifeVariation;
};

template <typename P>
class PSizeModel : public virtual IParticleContext<P> {
 public:
  PSizeModel() : TargetSize(1.0f), SizeVariation(0), SizeGrowthTime(0), SizeFadeTime(0) {
    this->registerPParameter(TargetSize, "TargetSize");
    this->registerPParameter(SizeVariation, "SizeVariation");
    this->registerPParameter(SizeGrowthTime, "SizeGrowthTime");
    this->registerPParameter(SizeFadeTime, "SizeFadeTime");
  }
  void initPSizeModel() override {}
  void initPSize(P* first, P* last) override {
    PSRandom& random = this->getPRand();
    const float v = TargetSize * SizeVariation;
    for (P* p = first; p != last; ++p) {
      p->TargetSize = varied(TargetSize, v, random);
      p->Size = SizeGrowthTime > 0 ? 0 : p->TargetSize;
    }
  }
  // Growth over the first SizeGrowthTime seconds, fade over the last SizeFadeTime; the
  // fade wins where both apply.
  void applyPSize(P* first, P* last) override {
    for (P* p = first; p != last; ++p) {
      p->Size = p->TargetSize;
      if (SizeGrowthTime > 0 && p->Age < SizeGrowthTime) p->Size = p->TargetSize * p->Age / SizeGrowthTime;
      if (SizeFadeTime > 0 && (p->Life - p->Age) < SizeFadeTime)
        p->Size = p->TargetSize * (p->Life - p->Age) / SizeFadeTime;
    }
  }

  float TargetSize;
  float SizeVariation;
  float SizeGrowthTime;
  float SizeFadeTime;
};

}  // namespace ps
}  // namespace strova
