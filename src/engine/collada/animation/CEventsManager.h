// The events manager over a scene file's animation events record: key format (1 u8 keys
// and 3 u16 keys in frames of 33.333332 ms, 4 s32 keys in milliseconds), key times in
// ascending order, and per key its event names.
//
//   CEventsManager* events = new CEventsManager(db.getRoot().ref(0x2c));   // count 1
//   events->setCallback(&onEvent, user);
//   events->onUpdate(previousMs, currentMs, loopStartMs, loopEndMs);
//
// The record belongs to the file, which the animator's database handle keeps loaded.
#pragma once

#include "collada/animation/IEventsManager.h"
#include "collada/file/ResRecord.h"

namespace strova {
namespace collada {

class CEventsManager : public IEventsManager {
 public:
  explicit CEventsManager(const res::Record& events);

  void onUpdate(int previous, int current) override;
  void onUpdate(int previous, int current, int loopStart, int loopEnd) override;
  int getEventTimeFromEventName(const char* name) override;
  // Calls the callback for every event name of the keys first to last (inclusive), with
  // the time base minus the key's time.
  void dispatchEvents(int first, int last, int base);

  void setCallback(EventsCallback callback, void* userData) {
    Callback = callback;
    UserData = userData;
  }
  EventsCallback getCallback() const { return Callback; }
  void* getUserData() const { return UserData; }
  int getLastDispatchedKey() const { return LastKey; }

  // A frame of the frame-key formats, in milliseconds.
  static const float FrameMs;

 private:
  bool inFrames() const { return Format == 1 || Format == 3; }
  bool knownFormat() const { return inFrames() || Format == 4; }
  int32_t key(int index) const;
  float toKeyUnits(int time) const;
  // First key greater than the value (the key count when none); last key not greater (-1).
  int firstAfter(float value) const;
  int lastAtOrBefore(float value) const;

  EventsCallback Callback;
  void* UserData;
  int LastKey;
  res::Record Events;
  uint32_t Format;
  res::Record Keys;
  int KeyCount;
  res::vector Entries;
};

}  // namespace collada
}  // namespace strova
