/*
 * Virtual time is a base, LastVirtualTime, plus the scaled wall time between StartRealTime and
 * StaticTime. tick moves only StaticTime, while setTime stores a new base and restarts the span.
 * With base 1000, 40 ms elapsed and speed 0.5, getTime gives 1020.
 */
#include "os/Timer.h"

namespace strova {
namespace os {

namespace {

void systemWallClock(struct timeval* now) { gettimeofday(now, nullptr); }

// Float to unsigned, saturating like the ARM conversion instead of overflowing.
unsigned toUnsigned(float value) {
  // Written as a negation so that NaN also gives 0.
  if (!(value > 0.0f)) return 0;
  if (value >= 4294967296.0f) return 0xffffffffu;
  return static_cast<unsigned>(value);
}

}  // namespace

Timer::WallClock Timer::Clock = &systemWallClock;
unsigned Timer::StartRealTime = 0;
unsigned Timer::StaticTime = 0;
unsigned Timer::LastVirtualTime = 0;
unsigned Timer::TickCount = 0;
float Timer::VirtualTimerSpeed = 1.0f;
int Timer::VirtualTimerStopCounter = 0;

unsigned Timer::getRealTime() {
  struct timeval now;
  Clock(&now);
  return static_cast<unsigned>(now.tv_sec) * 1000u + static_cast<unsigned>(now.tv_usec / 1000);
}

void Timer::initTimer() { StartRealTime = StaticTime = getRealTime(); }

void Timer::initVirtualTimer() { initTimer(); }

unsigned Timer::getTime() {
  if (isStopped()) return LastVirtualTime;
  // Unsigned subtraction keeps the span right when the millisecond count wraps between the two
  // readings.
  float elapsed = static_cast<float>(StaticTime - StartRealTime);
  return LastVirtualTime + toUnsigned(elapsed * VirtualTimerSpeed);
}

void Timer::setTime(unsigned time) {
  LastVirtualTime = time;
  StartRealTime = StaticTime = getRealTime();
}

void Timer::setSpeed(float speed) {
  // Banks the time so far at the old speed; otherwise going from 1 to 2 after 100 ms would jump to
  // 200.
  setTime(getTime());
  VirtualTimerSpeed = speed < 0.0f ? 0.0f : speed;
}

float Timer::getSpeed() { return VirtualTimerSpeed; }

void Timer::stopTimer() {
  // Must precede the decrement, since getTime returns the old base once the counter is nonzero.
  if (!isStopped()) LastVirtualTime = getTime();
  --VirtualTimerStopCounter;
}

void Timer::startTimer() {
  ++VirtualTimerStopCounter;
  // Resume where the timer stopped.
  if (VirtualTimerStopCounter == 0) setTime(LastVirtualTime);
}

bool Timer::isStopped() { return VirtualTimerStopCounter != 0; }

void Timer::tick() {
  StaticTime = getRealTime();
  ++TickCount;
}

unsigned Timer::getTickCount() { return TickCount; }

void Timer::setWallClock(WallClock clock) { Clock = clock ? clock : &systemWallClock; }

void Timer::reset() {
  StartRealTime = 0;
  StaticTime = 0;
  LastVirtualTime = 0;
  TickCount = 0;
  VirtualTimerSpeed = 1.0f;
  VirtualTimerStopCounter = 0;
}

}  // namespace os
}  // namespace strova
