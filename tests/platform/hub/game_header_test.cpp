/*
 * Checks the game clock and the random generator with a wall clock the test sets by hand.
 * ResetGameHeaderStatics reads that clock, so g_now must be set before it runs.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "platform/hub/GameHeader.h"

namespace {

struct timeval g_now;
void TestClock(struct timeval* now) { *now = g_now; }

struct TestClockScope {
  TestClockScope() { SetGameHeaderWallClock(TestClock); }
  // The test clock is taken out first, so the reset doesn't read g_now again.
  ~TestClockScope() {
    SetGameHeaderWallClock(nullptr);
    ResetGameHeaderStatics();
  }
};

}  // namespace

TEST(GameHeader, ClockCountsFromTheWholeSecondOfTheFirstCall) {
  TestClockScope clock;
  g_now = {10, 250000};
  ResetGameHeaderStatics();  // this file's initialiser at 10.250 s
  EXPECT_EQ(250u, g_nRandomSeed);
  EXPECT_EQ(250, S_GetTime());
  g_now = {11, 250999};
  // 11.250999 s less the origin of 10 s is 1250 ms; the last 999 microseconds are cut, not
  // rounded.
  EXPECT_EQ(1250, S_GetTime());
  g_now = {70, 5000};
  EXPECT_EQ(60005, S_GetTime());
}

TEST(GameHeader, HalfVectorIsReadyAtLoad) {
  EXPECT_EQ(0.5f, strova::ps::vHalf.X);
  EXPECT_EQ(0.5f, strova::ps::vHalf.Y);
  EXPECT_EQ(0.5f, strova::ps::vHalf.Z);
}

TEST(GameHeader, RandomAdvancesTwoLinearCongruentialSteps) {
  // From seed 0 the generator (1664525, 1013904223) gives 1013904223, 1196435762,
  // 3519870697, 2868466484: two steps per call, the high half taken.
  g_nRandomSeed = 0;
  // 1196435762 / 65536 is 18256, and a range of 65536 values leaves it unchanged.
  EXPECT_EQ(18256, getRand(0, 65535));
  EXPECT_EQ(1196435762u, g_nRandomSeed);
  EXPECT_EQ(5, getRand(5, 5));  // still advances
  EXPECT_EQ(2868466484u, g_nRandomSeed);
  g_nRandomSeed = 0;
  getRand(0, 0);
  // The second call's high half is 43769; the range 10 to 16 has 7 values and 43769 % 7 is 5, so
  // the result is 15.
  EXPECT_EQ(10 + 43769 % 7, getRand(10, 16));
  // Whole int range: no division by zero.
  int any = getRand(INT_MIN, INT_MAX);
  (void)any;

  std::vector<int> a, b;
  g_nRandomSeed = 250;
  for (int i = 0; i < 8; ++i) a.push_back(getRand(0, 1000));
  g_nRandomSeed = 251;
  for (int i = 0; i < 8; ++i) b.push_back(getRand(0, 1000));
  EXPECT_NE(a, b);
}
