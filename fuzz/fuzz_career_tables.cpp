// The cup and event tables from outside bytes, each reader over the whole input.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/data/CupTable.h"
#include "game/data/EventTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<CupRecord> cups;
  ReadCupTable(data, size, cups);
  std::vector<EventRecord> events;
  ReadEventTable(data, size, events);
  return 0;
}
