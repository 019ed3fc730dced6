/*
 * Sends the engine's time and sleep calls through two atomic function pointers, so another thread
 * sees either the old function or the new one.
 */
#include "system/WumClock.h"

#include <sys/time.h>
#include <unistd.h>

#include <atomic>

namespace wum {

namespace {

double platformTime() {
  timeval now;
  gettimeofday(&now, nullptr);
  // Seconds with a microsecond fraction: 2 s and 500000 us give 2.5.
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_usec) / 1e6;
}

void platformSleep(unsigned ms) { usleep(static_cast<useconds_t>(ms) * 1000u); }

std::atomic<ClockFunction> s_clock{platformTime};
std::atomic<SleepFunction> s_sleep{platformSleep};

}  // namespace

double GetEngineTime() { return s_clock.load()(); }
void SleepMilliseconds(unsigned ms) { s_sleep.load()(ms); }
void SetEngineClock(ClockFunction clock) { s_clock.store(clock ? clock : platformTime); }
void SetSleepFunction(SleepFunction sleep) { s_sleep.store(sleep ? sleep : platformSleep); }

}  // namespace wum
