// The game's random generator as every car unit keeps its own copy: a 32-bit seed
// stepped by seed = seed x 1664525 + 1013904223 (mod 2^32). Each copy counts its steps
// under its own name (os/RandomSources.h).
//
//   CarRandom s_random("car_control", CarClockSeed());   // one per source unit
//   int r = s_random.Rand(0, 99);                        // two steps
#pragma once

#include <cstdint>

#include "os/RandomSources.h"

struct CarRandom {
  uint32_t m_seed;
  strova::os::RandomDraws m_draws;

  CarRandom(const char* name, uint32_t seed) : m_seed(seed), m_draws(name) { strova::os::listRandomDraws(&m_draws); }
  uint32_t Step() {
    m_seed = m_seed * 1664525u + 1013904223u;
    m_draws.count();
    return m_seed;
  }
  // One step: (seed >> 16) / 65535.
  float Unit() { return static_cast<float>(Step() >> 16) / 65535.0f; }
  // Two steps: min + (seed >> 16) mod (max - min + 1).
  int Rand(int min, int max) {
    Step();
    const uint32_t span = static_cast<uint32_t>(max - min + 1);
    return min + static_cast<int>((Step() >> 16) % span);
  }
};

// Milliseconds since the first call of this unit's clock. Restarting the random sources
// (os/RandomSources.h) makes it the seed plus the engine clock's milliseconds since then;
// the units' generators made before then list their seed setters themselves.
uint32_t CarClockSeed();
