// The engine clock. Real time is wall-clock milliseconds (wrapping 32-bit); the
// virtual time the engine animates by advances only at ticks, scaled by the speed, and
// stands still while the timer is stopped. Stops nest: each stopTimer needs a
// matching startTimer before the virtual time runs again.
//
//   Timer::initTimer();   // at device creation
//   Timer::tick();        // once per device run
//   Timer::getTime();     // virtual milliseconds, constant between ticks
//
// The wall clock can be replaced (setWallClock) so tests control time; reset puts
// every field back to its load-time value.
#pragma once

#include <sys/time.h>

namespace strova {
namespace os {

class Timer {
 public:
  typedef void (*WallClock)(struct timeval* now);

  static unsigned getRealTime();
  static void initTimer();
  static void initVirtualTimer();
  static unsigned getTime();
  static void setTime(unsigned time);
  static void setSpeed(float speed);
  static float getSpeed();
  static void stopTimer();
  static void startTimer();
  static bool isStopped();
  static void tick();
  static unsigned getTickCount();

  // Null restores gettimeofday.
  static void setWallClock(WallClock clock);
  static void reset();

 private:
  static WallClock Clock;
  static unsigned StartRealTime;
  static unsigned StaticTime;
  static unsigned LastVirtualTime;
  static unsigned TickCount;
  static float VirtualTimerSpeed;
  static int VirtualTimerStopCounter;
};

}  // namespace os
}  // namespace strova
