// Receives engine events (SEvent). The application implements it; the device, the GUI
// environment and the logger call it on the thread that produced the event.
#pragma once

#include "SEvent.h"

namespace strova {

class IEventReceiver {
 public:
  virtual ~IEventReceiver() {}
  // True when the receiver consumed the event; nobody else sees it then.
  virtual bool onEvent(const SEvent& event) = 0;
};

}  // namespace strova
