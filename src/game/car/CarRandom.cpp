#include "game/car/CarRandom.h"

#include <chrono>

uint32_t CarClockSeed() {
  using clock = std::chrono::steady_clock;
  static const clock::time_point s_start = clock::now();
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(clock::now() - s_start).count());
}
