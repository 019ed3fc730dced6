// The device's face of the engine clock (os::Timer); see os/Timer.h for the rules.
#pragma once

#include "IReferenceCounted.h"

namespace strova {

class ITimer : public IReferenceCounted {
 public:
  // The device creates its timer with one reference.
  ITimer() : IReferenceCounted(1) {}

  virtual unsigned getRealTime() const = 0;
  virtual unsigned getTime() const = 0;
  virtual void setTime(unsigned time) = 0;
  virtual void stop() = 0;
  virtual void start() = 0;
  virtual void setSpeed(float speed) = 0;
  virtual float getSpeed() const = 0;
  virtual bool isStopped() const = 0;
  virtual void tick() = 0;
};

}  // namespace strova
