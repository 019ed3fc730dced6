/*
 * Drives the static Timer from a hand-set wall clock, so that every expected time is exact. Real
 * time is read straight from that clock, whereas virtual time moves on at ticks, scaled by the
 * speed and held while stopped. CTimer is an object form over the same shared state.
 */
#include <gtest/gtest.h>

#include "CTimer.h"
#include "os/Timer.h"

using strova::os::Timer;

namespace {

struct timeval g_now;

void testClock(struct timeval* now) { *now = g_now; }

void setNow(long seconds, long micros) {
  g_now.tv_sec = seconds;
  g_now.tv_usec = micros;
}

// Advances the test clock by ms milliseconds and ticks.
void advanceAndTick(long ms) {
  // Microseconds past a full second carry over: 900000 plus 250 ms gives 1150000, that is one more
  // second and 150000.
  long micros = g_now.tv_usec + ms * 1000;
  g_now.tv_sec += micros / 1000000;
  g_now.tv_usec = micros % 1000000;
  Timer::tick();
}

class TimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Timer::reset();
    Timer::setWallClock(&testClock);
    // The clock must stand at its start before initTimer(), so that virtual time counts from 0
    // there.
    setNow(1000, 0);
    Timer::initTimer();
  }
  void TearDown() override {
    Timer::setWallClock(nullptr);
    Timer::reset();
  }
};

}  // namespace

TEST_F(TimerTest, RealTimeIsWallClockMillisecondsWrapping) {
  setNow(12, 345999);
  EXPECT_EQ(Timer::getRealTime(), 12345u);
  // 4294968 s is just past 2^32 ms: the value wraps.
  setNow(4294968, 1000);
  EXPECT_EQ(Timer::getRealTime(), static_cast<unsigned>(4294968000ull + 1 - 4294967296ull));
}

TEST_F(TimerTest, VirtualTimeMovesOnlyAtTicks) {
  advanceAndTick(250);
  EXPECT_EQ(Timer::getTime(), 250u);
  setNow(2000, 0);  // much real time passes without a tick
  EXPECT_EQ(Timer::getTime(), 250u);
  Timer::tick();
  // From 1000 s to 2000 s is 1000000 ms, all taken in by one tick.
  EXPECT_EQ(Timer::getTime(), 1000000u);
  EXPECT_EQ(Timer::getTickCount(), 2u);
}

TEST_F(TimerTest, NestedStopsNeedMatchingStarts) {
  advanceAndTick(100);
  Timer::stopTimer();  // freezes at 100
  advanceAndTick(50);
  Timer::stopTimer();
  advanceAndTick(50);
  Timer::startTimer();
  EXPECT_TRUE(Timer::isStopped());
  EXPECT_EQ(Timer::getTime(), 100u);
  Timer::startTimer();
  EXPECT_FALSE(Timer::isStopped());
  EXPECT_EQ(Timer::getTime(), 100u);  // resumes from the first stop
  advanceAndTick(30);
  EXPECT_EQ(Timer::getTime(), 130u);
}

TEST_F(TimerTest, StartOnARunningTimerStopsIt) {
  advanceAndTick(100);
  Timer::startTimer();
  EXPECT_TRUE(Timer::isStopped());
  // The stale last virtual time is shown: start does not capture the time.
  EXPECT_EQ(Timer::getTime(), 0u);
  advanceAndTick(100);
  EXPECT_EQ(Timer::getTime(), 0u);
  // One stop balances the extra start, and the timer runs again.
  Timer::stopTimer();
  EXPECT_FALSE(Timer::isStopped());
}

TEST_F(TimerTest, SpeedScalesAndNegativeSpeedStandsStill) {
  advanceAndTick(100);
  Timer::setSpeed(2.0f);
  EXPECT_EQ(Timer::getTime(), 100u);
  advanceAndTick(100);
  // 100 ms at double speed add 200 to the 100 already shown; changing the speed does not rescale
  // earlier time.
  EXPECT_EQ(Timer::getTime(), 300u);
  Timer::setSpeed(-2.0f);
  EXPECT_EQ(Timer::getSpeed(), 0.0f);
  advanceAndTick(500);
  EXPECT_FALSE(Timer::isStopped());
  EXPECT_EQ(Timer::getTime(), 300u);
}

TEST_F(TimerTest, SetTimeRestartsFromNow) {
  advanceAndTick(100);
  Timer::setTime(5000);
  EXPECT_EQ(Timer::getTime(), 5000u);
  advanceAndTick(20);
  EXPECT_EQ(Timer::getTime(), 5020u);
}

TEST_F(TimerTest, DeviceTimerForwardsToTheSharedClock) {
  strova::CTimer* timer = new strova::CTimer;
  EXPECT_EQ(timer->getReferenceCount(), 1);
  timer->setTime(40);
  timer->stop();
  EXPECT_TRUE(Timer::isStopped());
  advanceAndTick(10);
  EXPECT_EQ(timer->getTime(), 40u);
  timer->start();
  timer->tick();
  advanceAndTick(10);
  // The 10 ms that passed while stopped are not counted: 40 + 10 = 50.
  EXPECT_EQ(timer->getTime(), 50u);
  timer->setSpeed(0.5f);
  EXPECT_EQ(Timer::getSpeed(), 0.5f);
  EXPECT_EQ(timer->getRealTime(), Timer::getRealTime());
  EXPECT_TRUE(timer->drop());
}
