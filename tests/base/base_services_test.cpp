/*
 * Tests the player's small base services: random numbers, logging, assertions, clocks and calendar
 * fields, the library loader and allocation. Services that talk to the outside are observed by
 * replacing their callback or clock, by capturing the standard streams or by wrapping the host's
 * allocation hooks. Replaced callbacks and clocks are process-wide, so a test resets them before
 * it ends. The allocation counters at the end are also read by other tests through the functions
 * of alloc_count.h.
 */
#include <gtest/gtest.h>

#include <kestrhost/log_capture.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "base/bx_alloc.h"
#include "base/bx_assert.h"
#include "base/bx_loadlib.h"
#include "base/bx_log.h"
#include "base/bx_random.h"
#include "base/bx_timer.h"
#include "alloc_count.h"

using namespace swfcore;

TEST(BxRandom, DefaultSeedGivesTheKnownSequence) {
  bx_random::generator g;
  EXPECT_EQ(g.next_random(), 3168642946u);
  EXPECT_EQ(g.next_random(), 3180673740u);
  EXPECT_EQ(g.next_random(), 3939981913u);

  bx_random::generator u;
  // The top 24 bits of a draw are divided by 2^24 - 1, so both 0 and 1 can come out; the range
  // check in the next test therefore includes both ends.
  EXPECT_FLOAT_EQ(u.get_unit_float(), static_cast<float>(3168642946u >> 8) / 16777215.0f);
}

TEST(BxRandom, SeedZeroCountsAs12345AndTheGlobalGeneratorIsSeedable) {
  bx_random::generator a, b;
  a.seed_random(0);
  b.seed_random(12345);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(a.next_random(), b.next_random());

  // This seed gives the same first number as a generator that was never seeded.
  bx_random::seed_random(987654321u);
  EXPECT_EQ(bx_random::next_random(), 3168642946u);
  for (int i = 0; i < 1000; ++i) {
    float f = bx_random::get_unit_float();
    EXPECT_GE(f, 0.0f);
    EXPECT_LE(f, 1.0f);
  }
}

namespace {
// The callback is a plain function pointer with no context argument, so what it receives has to be
// kept in a global.
std::vector<std::pair<bool, std::string>> g_logged;
void collect(bool error, const char* text) { g_logged.emplace_back(error, text); }
}  // namespace

TEST(BxLog, CallbackGetsFormattedTextCutTo499Bytes) {
  g_logged.clear();
  register_log_callback(nullptr);
  log_msg("nobody %d", 1);
  EXPECT_TRUE(g_logged.empty());

  register_log_callback(collect);
  log_msg("value %d", 42);
  log_error("bad %s", "tag");
  log_msg("%s", std::string(800, 'x').c_str());
  // Unregisters before the first ASSERT, which could otherwise leave the test with the callback
  // still in place.
  register_log_callback(nullptr);
  ASSERT_EQ(g_logged.size(), 3u);
  EXPECT_EQ(g_logged[0], std::make_pair(false, std::string("value 42")));
  EXPECT_EQ(g_logged[1], std::make_pair(true, std::string("bad tag")));
  EXPECT_EQ(g_logged[2].second, std::string(499, 'x'));
}

TEST(BxLog, StandardLoggerWritesTheTextUnformatted) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  // The %d has no argument behind it and must come out as it stands, so the text must not be used
  // as a format.
  standard_logger(false, "out %d\n");
  standard_logger(true, "err\n");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "out %d\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "err\n");
}

TEST(BxAssert, LogsFileFunctionAndLineAtErrorLevel) {
  kestrhost::LogCapture capture;
  BX_ASSERT(1 + 1 == 2);
  EXPECT_TRUE(capture.lines().empty());
  // The assertion has to stay on the very next line, since the expected line number is counted
  // from here.
  int line = __LINE__ + 1;
  BX_ASSERT(false);
  auto lines = capture.lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].prio, 6);  // ANDROID_LOG_ERROR
  EXPECT_EQ(lines[0].tag, "ASSERT");
  // TestBody is the method in which GoogleTest places the body of a test, so it is the function
  // name the assertion sees.
  EXPECT_EQ(lines[0].text, std::string(__FILE__) + ": TestBody: " + std::to_string(line));
}

namespace {
// The time that testWallClock reports, as whole seconds and the microseconds within them.
int64_t g_seconds = 0, g_micros = 0;
void testWallClock(int64_t* s, int64_t* us) {
  *s = g_seconds;
  *us = g_micros;
}
int64_t testSecondClock() { return 1234567890; }
}  // namespace

TEST(BxTimer, TicksComeFromTheReplaceableClockAndPassThe32BitMarks) {
  bx_timer::set_clocks(testWallClock, testSecondClock);
  uint64_t last = 0;
  // Around 2^31 and 2^32 milliseconds.
  for (int64_t ms : {int64_t{2147483646}, int64_t{2147483647}, int64_t{2147483648}, int64_t{2147483649},
                     int64_t{4294967295}, int64_t{4294967296}, int64_t{4294967297}}) {
    g_seconds = ms / 1000;
    // The extra 999 microseconds must be cut off and not rounded up: 2147483647 ms becomes 2147483
    // s and 647999 us, and has to read back as 2147483647.
    g_micros = (ms % 1000) * 1000 + 999;
    uint64_t t = bx_timer::get_ticks();
    EXPECT_EQ(t, static_cast<uint64_t>(ms));
    EXPECT_GT(t, last);
    last = t;
  }
  EXPECT_EQ(bx_timer::get_systime(), 1234567890u);
  // Null pointers bring the built-in clocks back, which the comparison with std::time confirms to
  // within five seconds.
  bx_timer::set_clocks(nullptr, nullptr);
  uint64_t now = bx_timer::get_systime();
  EXPECT_NEAR(static_cast<double>(now), static_cast<double>(std::time(nullptr)), 5.0);
}

namespace {

// Sets TZ for one scope and puts the old value back after it.
class ScopedZone {
 public:
  explicit ScopedZone(const char* zone) {
    const char* old = std::getenv("TZ");
    // Remembers whether TZ was set at all, because an unset variable and an empty one are
    // different things to restore.
    had_ = old != nullptr;
    // The text is copied now, since the setenv below may invalidate the pointer that getenv
    // returned.
    if (old) saved_ = old;
    setenv("TZ", zone, 1);
    // The C library keeps its own copy of the zone rules; tzset makes it read the new value.
    tzset();
  }
  ~ScopedZone() {
    if (had_)
      setenv("TZ", saved_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  bool had_ = false;
  std::string saved_;
};

// A signed count of seconds since 1970, a zone and the fields expected there. Months count from 0
// and days of the week from Sunday as 0, so 13 February 2009, a Friday, is month 1 and day 5.
struct DateFieldsCase {
  int64_t seconds;
  const char* zone;
  int fullyear, month, date, day, hours, minutes, seconds_field;
};

}  // namespace

TEST(BxTimer, DateFieldsAreLocalTimeOfTheWholeSignedCount) {
  EXPECT_EQ(bx_timer::get_time(1), 1000u);
  EXPECT_EQ(bx_timer::get_milli(123456), 0u);
  EXPECT_EQ(bx_timer::get_profile_ticks(), 0u);
  // Expected fields from Python's datetime (UTC) and zoneinfo America/New_York.
  const DateFieldsCase cases[] = {
      {1234567890, "UTC", 2009, 1, 13, 5, 23, 31, 30},
      {2147483647, "UTC", 2038, 0, 19, 2, 3, 14, 7},  // the last second a signed 32-bit count holds
      {2147483648, "UTC", 2038, 0, 19, 2, 3, 14, 8},
      {4107542400, "UTC", 2100, 2, 1, 1, 0, 0, 0},  // 2100 is no leap year
      {32503679999, "UTC", 2999, 11, 31, 2, 23, 59, 59},
      {-1, "UTC", 1969, 11, 31, 3, 23, 59, 59},
      {-2147483648, "UTC", 1901, 11, 13, 5, 20, 45, 52},
      {-2147483649, "UTC", 1901, 11, 13, 5, 20, 45, 51},
      {-3153600000, "UTC", 1870, 0, 25, 2, 0, 0, 0},
      {2147483648, "EST5EDT,M3.2.0,M11.1.0", 2038, 0, 18, 1, 22, 14, 8},
      {2224288800, "EST5EDT,M3.2.0,M11.1.0", 2040, 5, 25, 1, 22, 0, 0},  // summer time
  };
  for (const DateFieldsCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.seconds << " in " << c.zone);
    ScopedZone zone(c.zone);
    // A negative count travels as a wrapped unsigned number and must be read as signed again: -1
    // has to give 23:59:59 on 31 December 1969.
    const uint64_t t = static_cast<uint64_t>(c.seconds);
    EXPECT_EQ(bx_timer::get_fullyear(t), c.fullyear);
    EXPECT_EQ(bx_timer::get_year(t), c.fullyear - 1900);
    EXPECT_EQ(bx_timer::get_month(t), c.month);
    EXPECT_EQ(bx_timer::get_date(t), c.date);
    EXPECT_EQ(bx_timer::get_day(t), c.day);
    EXPECT_EQ(bx_timer::get_hours(t), c.hours);
    EXPECT_EQ(bx_timer::get_minutes(t), c.minutes);
    EXPECT_EQ(bx_timer::get_seconds(t), c.seconds_field);
  }
}

TEST(BxLoadlib, PrintsItsLineAndLoadsNothing) {
  testing::internal::CaptureStdout();
  // The constructor itself prints the line, so the capture has to start before it.
  bx_loadlib lib("abc");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "can't load shared library 'libabc.so'\n");
  EXPECT_EQ(lib.get_function("swfcore_module_init"), nullptr);
}

// The host hooks are wrapped at link time in this test program (see tests/CMakeLists.txt).
namespace {
// Running totals for the whole program. A test compares against values taken at its start, since
// other code allocates too.
int g_allocs = 0, g_frees = 0;
size_t g_largest = 0, g_bytes = 0;
void note(size_t size) {
  ++g_allocs;
  g_bytes += size;
  if (size > g_largest) g_largest = size;
}
}
extern "C" {
// With the linker's wrap option, calls to a symbol go to its __wrap_ form, and __real_ names the
// original. The names hold the mangled C++ signatures, so extern "C" keeps them from being mangled
// again, and a changed hook signature needs new names here.
void* __real__Z8SwfAllocmN3swf7MemHintE(size_t size, int hint);
void* __real__Z8SwfAllocmN3swf7MemHintEPKci(size_t size, int hint, const char* file, int line);
void __real__Z7SwfFreePv(void* block);
void* __wrap__Z8SwfAllocmN3swf7MemHintE(size_t size, int hint) {
  note(size);
  return __real__Z8SwfAllocmN3swf7MemHintE(size, hint);
}
void* __wrap__Z8SwfAllocmN3swf7MemHintEPKci(size_t size, int hint, const char* file, int line) {
  note(size);
  return __real__Z8SwfAllocmN3swf7MemHintEPKci(size, hint, file, line);
}
void __wrap__Z7SwfFreePv(void* block) {
  // Freeing null gives no block back, so it is passed on but not counted.
  if (block) ++g_frees;
  __real__Z7SwfFreePv(block);
}
}

TEST(BxAlloc, EveryPlayerBlockGoesThroughTheHostHooks) {
  int allocs = g_allocs, frees = g_frees;
  void* a = malloc_internal(10, swf::MEMHINT_DEFAULT);
  void* b = malloc_internal(10, swf::MEMHINT_DEFAULT, __FILE__, __LINE__);
  EXPECT_EQ(g_allocs - allocs, 2);
  std::memcpy(a, "abcdefghij", 10);
  // The new size comes before the old one. Growing takes a new block, copies the ten bytes and
  // frees the old block, hence one more allocation and one free.
  a = realloc_internal(a, 20, 10, swf::MEMHINT_DEFAULT);
  EXPECT_EQ(std::string(static_cast<char*>(a), 10), "abcdefghij");
  EXPECT_EQ(g_allocs - allocs, 3);
  EXPECT_EQ(g_frees - frees, 1);
  free_internal(a, 20);
  free_internal(b, 10);
  int* n = new (swf::MEMHINT_DEFAULT) int[4];
  // The matching operator is called by name, because a plain delete[] expression would use the
  // ordinary global operator.
  operator delete[](n, swf::MEMHINT_DEFAULT);
  EXPECT_EQ(g_allocs - allocs, 4);
  // The four frees are the block replaced by the realloc, then a, b and n.
  EXPECT_EQ(g_frees - frees, 4);
}

int swfAllocCount() { return g_allocs; }
int swfFreeCount() { return g_frees; }
size_t swfLargestAlloc() { return g_largest; }
void swfResetLargestAlloc() { g_largest = 0; }
size_t swfAllocBytes() { return g_bytes; }
