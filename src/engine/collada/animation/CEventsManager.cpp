/*
 * Finds which event keys a time step passed and reports their names through the callback. Times
 * arrive in milliseconds, are converted to the record's key units and compared with the ascending
 * keys; the resulting index range goes to dispatchEvents. The constructor checks the list sizes
 * first, and when they fail KeyCount stays 0, so the searches find nothing. LastKey passes from
 * one looping update to the next so that a key on the boundary is not reported twice.
 */
#include "collada/animation/CEventsManager.h"

#include <cstring>

#include "collada/file/SceneRecords.h"
#include "core/fast_atof.h"
#include "core/strovaMath.h"
#include "os/Printer.h"

namespace strova {
namespace collada {

const float CEventsManager::FrameMs = 33.333332f;

void FxEchoNotHandledEvents(const STriggeredEvent& event, void*) {
  os::Printer::logf(ELOG_INFORMATION, "%s",
                    "Warning - Event not handled : See collada::CSceneNodeAnimator::setEventsCallback");
  os::Printer::logf(ELOG_INFORMATION, "%s", event.name ? event.name : "");
}

CEventsManager::CEventsManager(const res::Record& events)
    : Callback(nullptr), UserData(nullptr), LastKey(-1), Events(events), Format(0), KeyCount(0) {
  Format = events.u32(rec::events::Format);
  const int32_t count = events.s32(rec::events::Count);
  Keys = events.ref(rec::events::Keys);
  const uint32_t width = Format == 1 ? 1 : Format == 3 ? 2 : 4;
  // The key times and the per-key entries must both hold the count the record gives.
  if (count > 0 && Keys && static_cast<uint64_t>(count) * width <= Keys.remaining()) {
    res::Record entries = events.ref(rec::events::Entries);
    if (entries && static_cast<uint64_t>(count) * 8 <= entries.remaining()) {
      KeyCount = count;
      Entries = res::vector(entries, count, 8);
    }
  }
  if (count != KeyCount)
    os::Printer::logf(ELOG_ERROR, "%s", "Animation events: the key list leaves its region");
}

int32_t CEventsManager::key(int index) const {
  switch (Format) {
    case 1: return Keys.u8(static_cast<uint32_t>(index));
    case 3: {
      // Low byte first: the bytes 0x2c 0x01 give 300.
      const uint8_t* p = Keys.bytes(2u * static_cast<uint32_t>(index), 2);
      return p ? static_cast<int32_t>(p[0] | (p[1] << 8)) : 0;
    }
    default: return Keys.s32(4u * static_cast<uint32_t>(index));
  }
}

float CEventsManager::toKeyUnits(int time) const {
  // The fraction is kept: 50 ms is 1.5 frames, so key 1 has been reached and key 2 has not.
  return inFrames() ? static_cast<float>(time) / FrameMs : static_cast<float>(time);
}

int CEventsManager::firstAfter(float value) const {
  for (int i = 0; i < KeyCount; ++i)
    if (static_cast<float>(key(i)) > value) return i;
  return KeyCount;
}

int CEventsManager::lastAtOrBefore(float value) const {
  int last = -1;
  for (int i = 0; i < KeyCount; ++i) {
    if (static_cast<float>(key(i)) > value) break;
    last = i;
  }
  return last;
}

void CEventsManager::dispatchEvents(int first, int last, int base) {
  if (!Callback || !knownFormat()) return;
  if (first < 0) first = 0;
  if (last >= KeyCount) last = KeyCount - 1;
  for (int i = first; i <= last; ++i) {
    const int32_t k = key(i);
    STriggeredEvent event;
    // The time passed since the key: with base 100, a key at frame 2 lies at 66.67 ms and gives
    // 33.
    event.time = inFrames() ? core::truncateToInt(static_cast<float>(base) - static_cast<float>(k) * FrameMs)
                            : core::saturatingInt32(static_cast<int64_t>(base) - k);
    const res::Record entry = Entries[i];
    const int32_t count = entry.s32(0);
    const res::Record array = entry.ref(4);
    if (count <= 0 || !array || static_cast<uint64_t>(count) * 4 > array.remaining())
      continue;
    for (int32_t n = 0; n < count; ++n) {
      event.name = array.string(4u * static_cast<uint32_t>(n)).c_str();
      if (event.name) Callback(event, UserData);
    }
  }
}

void CEventsManager::onUpdate(int previous, int current) {
  if (!Callback || !knownFormat()) return;
  // Covers the keys after previous up to and including current; a backward step puts first above
  // last and dispatches nothing.
  const int first = firstAfter(toKeyUnits(previous));
  const int last = lastAtOrBefore(toKeyUnits(current));
  dispatchEvents(first, last, current);
}

void CEventsManager::onUpdate(int previous, int current, int loopStart, int loopEnd) {
  if (previous == current || !Callback) return;
  if (!knownFormat()) {
    LastKey = 0;
    return;
  }
  // Starting 1 ms early includes a key exactly at previous, such as one at 0 on the first update.
  // With millisecond keys 0 and 40, a step from 0 to 40 reports both and leaves LastKey at 1; the
  // step from 40 finds key 1 again and skips it.
  int first = firstAfter(toKeyUnits(core::saturatingInt32(static_cast<int64_t>(previous) - 1)));
  const int last = lastAtOrBefore(toKeyUnits(current));
  if (first == LastKey) ++first;
  // A time that went back is taken as a wrap: first the keys up to loopEnd, then those from
  // loopStart. The first part's base is current on the unwrapped timeline: with a loop of 1000 to
  // 3000 and current 1100 it is 3100, so a key at 2950 reports 150.
  if (current < previous) {
    const int wrapLast = lastAtOrBefore(toKeyUnits(loopEnd));
    // Times from a damaged file may be at the ends of the int range: 64 bits, saturated.
    dispatchEvents(first, wrapLast,
                   core::saturatingInt32(static_cast<int64_t>(loopEnd) + current - static_cast<int64_t>(loopStart)));
    first = firstAfter(toKeyUnits(core::saturatingInt32(static_cast<int64_t>(loopStart) - 1)));
  }
  dispatchEvents(first, last, current);
  LastKey = last;
}

int CEventsManager::getEventTimeFromEventName(const char* name) {
  if (!knownFormat()) return 0;
  int found = -1;
  for (int i = 0; i < KeyCount && name; ++i) {
    const res::Record entry = Entries[i];
    const int32_t count = entry.s32(0);
    const res::Record array = entry.ref(4);
    if (count <= 0 || !array || static_cast<uint64_t>(count) * 4 > array.remaining())
      continue;
    for (int32_t n = 0; n < count; ++n) {
      const char* text = array.string(4u * static_cast<uint32_t>(n)).c_str();
      // The search goes on after a match, so the last key with the name wins.
      if (text && std::strcmp(text, name) == 0) found = i;
    }
  }
  if (found < 0) return -1;
  const int32_t k = key(found);
  return inFrames() ? core::truncateToInt(static_cast<float>(k) * FrameMs) : k;
}

}  // namespace collada
}  // namespace strova
