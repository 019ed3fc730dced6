// The player's clocks: wall-clock milliseconds for ActionScript's timer, whole seconds
// and their local-time fields for the Date object. Tests replace the two clock sources.
#pragma once

#include <cstdint>

namespace swfcore {
namespace bx_timer {

// Milliseconds since 1970-01-01 00:00 UTC: seconds × 1000 + microseconds / 1000.
uint64_t get_ticks();
// Whole seconds since 1970-01-01 00:00 UTC.
uint64_t get_systime();
uint64_t get_time(uint64_t t);   // t × 1000
uint64_t get_milli(uint64_t t);  // always 0: dates carry no milliseconds

// Local-time fields of t seconds, read as a signed 64-bit count (before 1970 when negative).
int get_year(uint64_t t);      // years since 1900
int get_fullyear(uint64_t t);
int get_month(uint64_t t);     // 0 to 11
int get_date(uint64_t t);      // 1 to 31
int get_day(uint64_t t);       // 0 = Sunday
int get_hours(uint64_t t);
int get_minutes(uint64_t t);
int get_seconds(uint64_t t);

uint64_t get_profile_ticks();  // always 0
double ticks_to_seconds(uint64_t ticks);
void sleep(int milliseconds);

// The clock sources: the wall clock as seconds and microseconds (gettimeofday) and the
// whole-second clock (time). Null restores the system's.
typedef void (*wall_clock)(int64_t* seconds, int64_t* microseconds);
typedef int64_t (*second_clock)();
void set_clocks(wall_clock wall, second_clock seconds);

}  // namespace bx_timer

namespace profiler {
void set_enabled(bool enabled);
void begin_event(const char* name);
void end_event();
void dump();
}  // namespace profiler

}  // namespace swfcore
