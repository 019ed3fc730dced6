/*
 * Decodes the event table with a single forward cursor, so the order of the reads is the file
 * format: moving one read shifts every later field. Helpers for counted lists, fixed runs and
 * whole events share that cursor and pass a failure upwards at the first short read. Complete
 * events are appended to the output; the one being read when the data ends is dropped.
 */
#include "game/data/EventTable.h"

#include <android/log.h>

#include "game/data/TableBytes.h"

namespace {

const char kTag[] = "CareerTables";
// The smallest event, with all its lists empty: 9 head values, 1 parameter count, 3 star values, 4
// bonus targets, 4 list counts and 3 tail values make 24.
const size_t kFixedIntsPerEvent = 24;

// A count, then that many integers, into count + 1 elements (none for a count of 0).
bool ReadList(TableBytes& in, std::vector<int>& list) {
  int32_t count = 0;
  if (!in.Read(&count)) return false;
  // Proves the integers are there before allocating, so the reads below need no check. A list of
  // three ids a, b, c becomes {3, a, b, c}.
  if (count < 0 || static_cast<size_t>(count) > in.IntsLeft()) return false;
  if (count == 0) return true;
  list.resize(static_cast<size_t>(count) + 1);
  list[0] = count;
  for (int32_t i = 1; i <= count; ++i) in.Read(&list[static_cast<size_t>(i)]);
  return true;
}

bool ReadInts(TableBytes& in, int* values, int count) {
  for (int i = 0; i < count; ++i) {
    if (!in.Read(&values[i])) return false;
  }
  return true;
}

bool ReadEvent(TableBytes& in, EventRecord& e) {
  int32_t head[9];
  if (!ReadInts(in, head, 9)) return false;
  e.id = head[0];
  e.state = e.defaultState = head[1];
  e.classLow = head[2];
  e.classHigh = head[3];
  e.firstTip = head[4];
  e.lastTip = head[5];
  // A stored 150 becomes 1.5; dividing by 100.0 keeps the fraction that an integer division would
  // lose.
  e.moneyMultiplier = static_cast<float>(head[6] / 100.0);
  e.trackId = head[7];
  e.raceType = head[8];
  if (!ReadList(in, e.params)) return false;
  if (!ReadInts(in, e.starValues, 3) || !ReadInts(in, e.bonusTargets, 4)) return false;
  if (!ReadList(in, e.tracks) || !ReadList(in, e.cars) || !ReadList(in, e.tuningKits) || !ReadList(in, e.decals)) {
    return false;
  }
  int32_t tail[3];
  if (!ReadInts(in, tail, 3)) return false;
  e.sponsor = tail[0];
  e.nextEvent = tail[1];
  e.unused = tail[2];
  return true;
}

}  // namespace

bool ReadEventTable(const uint8_t* data, size_t size, std::vector<EventRecord>& events) {
  events.clear();
  TableBytes in(data, size);
  int32_t count = 0;
  if (!in.Read(&count)) {
    __android_log_print(ANDROID_LOG_ERROR, kTag, "file01e.bin: no event count in %zu bytes", size);
    return false;
  }
  if (count < 0) {
    __android_log_print(ANDROID_LOG_ERROR, kTag, "file01e.bin: event count %d", count);
    return false;
  }
  // An oversized count is logged but not fatal: the loop keeps every whole event and returns false
  // at the cut.
  if (static_cast<size_t>(count) > in.IntsLeft() / kFixedIntsPerEvent) {
    __android_log_print(ANDROID_LOG_ERROR, kTag, "file01e.bin: %d events cannot fit in %zu bytes", count, in.Left());
  }
  for (int32_t i = 0; i < count; ++i) {
    EventRecord e;
    if (!ReadEvent(in, e)) {
      __android_log_print(ANDROID_LOG_ERROR, kTag, "file01e.bin: cut at event %d of %d", i, count);
      return false;
    }
    events.push_back(e);
  }
  return true;
}
