// The common game header's per-file statics. Every game source file that includes this
// header owns private copies (internal linkage) of the millisecond clock S_GetTime, the
// random seed g_nRandomSeed, getRand and the half vector strova::ps::vHalf, set up by that
// file's static initialiser:
//
//   int now = S_GetTime();          // ms since the whole second of this file's first call
//   int roll = getRand(1, 6);       // advances this file's seed by two steps
//
// Two files' clocks are not comparable and their random sequences are independent.
// Tests replace the wall clock under every file (SetGameHeaderWallClock) and re-run a
// file's initialiser with ResetGameHeaderStatics, or simply assign g_nRandomSeed. Every
// file lists its random source with strova::os::listRandomSource: restarting the listed
// sources gives each file the seed and forgets its time base, so that a run on a replaced
// clock repeats itself. Each file's steps of its seed are counted under the file's name
// (os/RandomSources.h); a file that steps g_nRandomSeed itself does it with
// StepGameHeaderSeed, so the count stays whole.
#pragma once

#include <sys/time.h>

#include <cstdint>

#include "core/vector3d.h"
#include "os/RandomSources.h"

// The wall clock that S_GetTime reads: gettimeofday unless a test installs another.
typedef void (*GameHeaderWallClock)(struct timeval* now);
void SetGameHeaderWallClock(GameHeaderWallClock clock);  // null restores gettimeofday
void ReadGameHeaderWallClock(struct timeval* now);

namespace strova {
namespace ps {
namespace {
// The particles' half vector, set up with the file.
strova::core::vector3d<float> vHalf(0.5f, 0.5f, 0.5f);
}  // namespace
}  // namespace ps
}  // namespace strova

namespace {

// The file's time base: whole seconds of its first S_GetTime call.
long s_gameHeaderTimeBase = 0;
bool s_gameHeaderTimeBaseSet = false;

inline int S_GetTime() {
  struct timeval now;
  ReadGameHeaderWallClock(&now);
  if (!s_gameHeaderTimeBaseSet) {
    s_gameHeaderTimeBase = now.tv_sec;
    s_gameHeaderTimeBaseSet = true;
  }
  return static_cast<int>((now.tv_sec - s_gameHeaderTimeBase) * 1000 + now.tv_usec / 1000);
}

// The first call also fixes the time base, so the seed is the millisecond within the
// second at which the file was initialised (0 to 999).
unsigned int g_nRandomSeed = static_cast<unsigned int>(S_GetTime());

strova::os::RandomDraws s_gameHeaderDraws(__BASE_FILE__);
[[maybe_unused]] const bool s_gameHeaderDrawsListed = strova::os::listRandomDraws(&s_gameHeaderDraws);

// One counted step of this file's seed; the new seed.
inline unsigned int StepGameHeaderSeed() {
  g_nRandomSeed = g_nRandomSeed * 1664525u + 1013904223u;
  s_gameHeaderDraws.count();
  return g_nRandomSeed;
}

inline int getRand(int min, int max) {
  StepGameHeaderSeed();
  StepGameHeaderSeed();
  unsigned int span = static_cast<unsigned int>(max) - static_cast<unsigned int>(min) + 1u;
  unsigned int pick = g_nRandomSeed >> 16;
  if (span != 0u) pick %= span;  // span 0 is the whole int range
  return static_cast<int>(static_cast<unsigned int>(min) + pick);
}

// Runs this file's initialiser again: forgets the time base and reseeds from the clock.
inline void ResetGameHeaderStatics() {
  s_gameHeaderTimeBaseSet = false;
  s_gameHeaderTimeBase = 0;
  g_nRandomSeed = static_cast<unsigned int>(S_GetTime());
}

// This file's entry in the restartable random sources: the seed given, the time base
// taken again at the next S_GetTime.
void RestartGameHeaderStatics(uint32_t seed) {
  s_gameHeaderTimeBaseSet = false;
  s_gameHeaderTimeBase = 0;
  g_nRandomSeed = seed;
}
[[maybe_unused]] const bool s_gameHeaderListed = strova::os::listRandomSource(&RestartGameHeaderStatics);

}  // namespace
