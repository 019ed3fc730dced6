// What the generic particle tests share: the engine generator's recurrence as the
// standard library states it, colour shorthands, and an emission helper.
#pragma once

#include <cstdint>
#include <random>

#include "os/Randomizer.h"
#include "scene/particles/IParticleEmitter.h"

namespace particletest {

using strova::core::vector3df;
using strova::video::SColor;

// L'Ecuyer's generator as std::linear_congruential_engine, from the engine's load-time seed.
typedef std::linear_congruential_engine<uint32_t, 40692, 0, 2147483399> Reference;
inline Reference reference() { return Reference(strova::os::Randomizer::InitialSeed); }

const SColor Black(0, 0, 0, 255);
const SColor White(255, 255, 255, 255);

// Calls emitt once; the count, with out the records (null when nothing was handed out).
inline int32_t emitOnce(strova::scene::IParticleEmitter* e, uint32_t now, uint32_t elapsed,
                        strova::scene::SParticle** out = nullptr) {
  strova::scene::SParticle* records = nullptr;
  const int32_t n = e->emitt(now, elapsed, records);
  if (out) *out = records;
  return n;
}

// Drops the one reference of a created object at the end of a scope.
template <class T>
struct SDrop {
  T* Object;
  ~SDrop() {
    if (Object) Object->drop();
  }
  T* operator->() const { return Object; }
};

}  // namespace particletest
