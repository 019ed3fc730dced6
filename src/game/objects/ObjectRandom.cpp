/*
 * Draws numbers from one file-wide seed, so the same seed followed by the same calls gives the
 * same results.
 */
#include "game/objects/ObjectRandom.h"

#include "os/RandomSources.h"

namespace ObjectRandom {

namespace {
uint32_t s_seed = 0;
strova::os::RandomDraws s_draws("objects");
[[maybe_unused]] const bool s_drawsListed = strova::os::listRandomDraws(&s_draws);
}

int Draw(int n) {
  if (n <= 0) return 0;
  s_seed = s_seed * 1664525u + 1013904223u;
  s_seed = s_seed * 1664525u + 1013904223u;
  // The count matches the two seed steps above and must change with them.
  s_draws.count(2);
  return static_cast<int>((s_seed >> 16) % static_cast<uint32_t>(n));
}

void SetSeed(uint32_t seed) { s_seed = seed; }
uint32_t Seed() { return s_seed; }

}  // namespace ObjectRandom
