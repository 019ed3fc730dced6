// The fixed-step run: every clock the game reads shows the fixed date plus the steps of the
// frames begun, and the clock-seeded random sources start from the run's seed.
#include <gtest/gtest.h>

#include <sys/time.h>

#include <cstdint>

#include "base/bx_timer.h"
#include "game/car/CarRandom.h"
#include "game/race/GS_Race.h"
#include "menu/state/GS_MenuMain.h"
#include "os/Timer.h"
#include "platform/AppCallbacks.h"
#include "app/FixedStepRun.h"
#include "platform/hub/GameHeader.h"

namespace {

struct FixedStepScope {
  ~FixedStepScope() {
    StopFixedStepRun();
    ResetGameHeaderStatics();
  }
};

const uint64_t EpochMs = static_cast<uint64_t>(FixedStepEpochSeconds) * 1000u;

}  // namespace

TEST(FixedStepRun, EveryClockShowsTheFixedDatePlusTheFramesBegun) {
  FixedStepScope scope;
  StartFixedStepRun(41, 16);
  EXPECT_TRUE(IsFixedStepRun());
  for (int frame = 0; frame < 3; ++frame) {
    const uint64_t now = EpochMs + 16u * static_cast<unsigned>(frame);
    SCOPED_TRACE(frame);
    EXPECT_EQ(FixedStepElapsedMs(), 16 * frame);
    EXPECT_EQ(strova::os::Timer::getRealTime(), static_cast<unsigned>(now));
    EXPECT_EQ(static_cast<unsigned>(OS_GetTime()), static_cast<unsigned>(now));
    EXPECT_EQ(swfcore::bx_timer::get_ticks(), now);
    EXPECT_EQ(swfcore::bx_timer::get_systime(), now / 1000u);
    // The per-file clocks count from the whole second of their first read after the start.
    EXPECT_EQ(S_GetTime(), 16 * frame);
    EXPECT_EQ(GetCurrentTimeMiliseconds(), 16u * static_cast<unsigned>(frame));
    FixedStepFrameBegins();
  }
}

TEST(FixedStepRun, TheClockSeededSourcesStartFromTheSeedAndRepeat) {
  FixedStepScope scope;
  StartFixedStepRun(1234, 20);
  EXPECT_EQ(g_nRandomSeed, 1234u);  // this file's own game-header source
  EXPECT_EQ(GS_Race::GetRandomSeed(), 1234u);
  EXPECT_EQ(CarClockSeed(), 1234u);
  FixedStepFrameBegins();
  EXPECT_EQ(CarClockSeed(), 1254u);  // a car generator made a frame later
  const int a = getRand(0, 1000000), b = getRand(0, 1000000);

  StartFixedStepRun(1234, 20);  // a second run: the same draws
  EXPECT_EQ(getRand(0, 1000000), a);
  EXPECT_EQ(getRand(0, 1000000), b);
  EXPECT_EQ(FixedStepElapsedMs(), 0);
}

TEST(FixedStepRun, OutsideARunTheClocksAreTheWallsAndFramesMoveNothing) {
  FixedStepScope scope;
  StartFixedStepRun(1, 0);  // a step below 1 ms is 1 ms
  FixedStepFrameBegins();
  EXPECT_EQ(FixedStepElapsedMs(), 1);
  StopFixedStepRun();
  EXPECT_FALSE(IsFixedStepRun());
  FixedStepFrameBegins();
  EXPECT_EQ(FixedStepElapsedMs(), 0);
  struct timeval wall;
  gettimeofday(&wall, nullptr);
  const double wallMs = static_cast<double>(wall.tv_sec) * 1000.0 + static_cast<double>(wall.tv_usec / 1000);
  EXPECT_NEAR(static_cast<double>(swfcore::bx_timer::get_ticks()), wallMs, 10000.0);
}
