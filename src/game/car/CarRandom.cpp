#include "game/car/CarRandom.h"

#include <atomic>
#include <chrono>

#include "os/RandomSources.h"
#include "os/Timer.h"

namespace {

// After a restart of the random sources: the seed plus the engine clock's milliseconds
// since the restart, so that a run on a replaced clock seeds its cars alike each time.
std::atomic<bool> s_restarted{false};
std::atomic<uint32_t> s_restartSeed{0};
std::atomic<unsigned> s_restartMs{0};

void RestartCarClock(uint32_t seed) {
  s_restartSeed.store(seed);
  s_restartMs.store(strova::os::Timer::getRealTime());
  s_restarted.store(true);
}
[[maybe_unused]] const bool s_listed = strova::os::listRandomSource(&RestartCarClock);

}  // namespace

uint32_t CarClockSeed() {
  if (s_restarted.load()) return s_restartSeed.load() + (strova::os::Timer::getRealTime() - s_restartMs.load());
  using clock = std::chrono::steady_clock;
  static const clock::time_point s_start = clock::now();
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(clock::now() - s_start).count());
}
