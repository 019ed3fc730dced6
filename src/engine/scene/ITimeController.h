// A clock that an animator reads: the time, in milliseconds, that the controller derived
// from the wall times it was given. Timeline controllers (ITimelineController) add
// ranges, clips, looping and a speed factor.
#pragma once

#include "IReferenceCounted.h"

namespace strova {
namespace scene {

class ITimeController : public virtual IReferenceCounted {
 public:
  ITimeController() : Time(0) {}

  // Advances the controller to the wall time timeMs; the plain clock does nothing.
  virtual void update(int timeMs) { (void)timeMs; }
  ~ITimeController() override {}

  int getTime() const { return Time; }

 protected:
  int Time;  // milliseconds
};

}  // namespace scene
}  // namespace strova
