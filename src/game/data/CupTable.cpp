/*
 * Turns the bytes of the cup table into records, with one cursor walking the data strictly
 * forward. The cup count comes first; each cup is then filled in a local record and appended only
 * when complete, so a failure leaves the earlier cups in the output.
 */
#include "game/data/CupTable.h"

#include <android/log.h>

#include "game/data/TableBytes.h"

namespace {

const char kTag[] = "CareerTables";
const size_t kFixedIntsPerCup = 5;

bool ReadCup(TableBytes& in, CupRecord& cup) {
  int32_t count = 0;
  if (!in.Read(&cup.id) || !in.Read(&cup.state) || !in.Read(&cup.nameId) || !in.Read(&cup.starsNeeded) ||
      !in.Read(&count)) {
    return false;
  }
  // Checked before the resize, so a wrong count cannot demand a huge allocation; it also
  // guarantees that the unchecked reads below find their integers.
  if (count < 0 || static_cast<size_t>(count) > in.IntsLeft()) return false;
  if (count == 0) return true;
  cup.events.resize(static_cast<size_t>(count) + 1);
  cup.events[0] = count;
  for (int32_t i = 1; i <= count; ++i) in.Read(&cup.events[static_cast<size_t>(i)]);
  return true;
}

}  // namespace

bool ReadCupTable(const uint8_t* data, size_t size, std::vector<CupRecord>& cups) {
  cups.clear();
  TableBytes in(data, size);
  int32_t count = 0;
  if (!in.Read(&count)) {
    __android_log_print(ANDROID_LOG_ERROR, kTag, "file01c.bin: no cup count in %zu bytes", size);
    return false;
  }
  // With 44 bytes after the count there are 11 integers, room for at most 2 cups. A count that is
  // too large is only logged, and the loop still collects whole cups until one fails; a negative
  // count ends here.
  if (count < 0 || static_cast<size_t>(count) > in.IntsLeft() / kFixedIntsPerCup) {
    __android_log_print(ANDROID_LOG_ERROR, kTag, "file01c.bin: %d cups cannot fit in %zu bytes", count, in.Left());
    if (count < 0) return false;
  }
  for (int32_t i = 0; i < count; ++i) {
    CupRecord cup;
    if (!ReadCup(in, cup)) {
      __android_log_print(ANDROID_LOG_ERROR, kTag, "file01c.bin: cut at cup %d of %d", i, count);
      return false;
    }
    cups.push_back(cup);
  }
  return true;
}
