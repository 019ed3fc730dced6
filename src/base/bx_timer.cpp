#include "base/bx_timer.h"

#include <sys/time.h>

#include <atomic>
#include <ctime>
#include <thread>

namespace swfcore {
namespace bx_timer {

namespace {

void system_wall_clock(int64_t* seconds, int64_t* microseconds) {
  timeval now;
  gettimeofday(&now, nullptr);
  *seconds = now.tv_sec;
  *microseconds = now.tv_usec;
}

int64_t system_second_clock() { return static_cast<int64_t>(std::time(nullptr)); }

std::atomic<wall_clock> s_wall{system_wall_clock};
std::atomic<second_clock> s_seconds{system_second_clock};

std::tm local_fields(uint64_t t) {
  // The count is signed: times before 1970 arrive as their two's-complement 64-bit value.
  time_t seconds = static_cast<time_t>(static_cast<int64_t>(t));
  std::tm fields{};
  // The zone is read again at each call (localtime_r alone may keep the first one), and
  // the fields land in this call's own buffer, never the library's shared one.
  tzset();
  localtime_r(&seconds, &fields);
  return fields;
}

}  // namespace

void set_clocks(wall_clock wall, second_clock seconds) {
  s_wall.store(wall ? wall : system_wall_clock);
  s_seconds.store(seconds ? seconds : system_second_clock);
}

uint64_t get_ticks() {
  int64_t seconds = 0, microseconds = 0;
  s_wall.load()(&seconds, &microseconds);
  return static_cast<uint64_t>(seconds) * 1000u + static_cast<uint64_t>(microseconds / 1000);
}

uint64_t get_systime() { return static_cast<uint64_t>(s_seconds.load()()); }
uint64_t get_time(uint64_t t) { return t * 1000u; }
uint64_t get_milli(uint64_t) { return 0; }

int get_year(uint64_t t) { return local_fields(t).tm_year; }
int get_fullyear(uint64_t t) { return local_fields(t).tm_year + 1900; }
int get_month(uint64_t t) { return local_fields(t).tm_mon; }
int get_date(uint64_t t) { return local_fields(t).tm_mday; }
int get_day(uint64_t t) { return local_fields(t).tm_wday; }
int get_hours(uint64_t t) { return local_fields(t).tm_hour; }
int get_minutes(uint64_t t) { return local_fields(t).tm_min; }
int get_seconds(uint64_t t) { return local_fields(t).tm_sec; }

uint64_t get_profile_ticks() { return 0; }
double ticks_to_seconds(uint64_t ticks) { return static_cast<double>(ticks) / 1000.0; }
void sleep(int milliseconds) {
  if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace bx_timer

namespace profiler {
void set_enabled(bool) {}
void begin_event(const char*) {}
void end_event() {}
void dump() {}
}  // namespace profiler

}  // namespace swfcore
