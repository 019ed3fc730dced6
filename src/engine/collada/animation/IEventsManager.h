// Named events of an asset's timeline, dispatched while its clip animation plays.
#pragma once

#include <cstdint>

#include "IReferenceCounted.h"

namespace strova {
namespace collada {

struct STriggeredEvent {
  int32_t time;      // milliseconds since the event's key was passed
  const char* name;  // the event name from the file
};

typedef void (*EventsCallback)(const STriggeredEvent& event, void* userData);

class IEventsManager : public IReferenceCounted {
 public:
  IEventsManager() : IReferenceCounted(1) {}
  // Dispatches the keys after previous and at or before current.
  virtual void onUpdate(int previous, int current) = 0;
  // The same for a looping clip: wraps around loopEnd and never dispatches a key twice
  // across consecutive calls.
  virtual void onUpdate(int previous, int current, int loopStart, int loopEnd) = 0;
  // The time in milliseconds of the last key carrying the name; -1 when none.
  virtual int getEventTimeFromEventName(const char* name) = 0;
};

// The default callback: logs that the event went unhandled.
void FxEchoNotHandledEvents(const STriggeredEvent& event, void* data);

}  // namespace collada
}  // namespace strova
