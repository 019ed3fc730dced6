// ITimer over the process-wide os::Timer: every call forwards, so all timers share
// one clock.
#pragma once

#include "ITimer.h"
#include "os/Timer.h"

namespace strova {

class CTimer : public ITimer {
 public:
  unsigned getRealTime() const override { return os::Timer::getRealTime(); }
  unsigned getTime() const override { return os::Timer::getTime(); }
  void setTime(unsigned time) override { os::Timer::setTime(time); }
  void stop() override { os::Timer::stopTimer(); }
  void start() override { os::Timer::startTimer(); }
  void setSpeed(float speed) override { os::Timer::setSpeed(speed); }
  float getSpeed() const override { return os::Timer::getSpeed(); }
  bool isStopped() const override { return os::Timer::isStopped(); }
  void tick() override { os::Timer::tick(); }
};

}  // namespace strova
