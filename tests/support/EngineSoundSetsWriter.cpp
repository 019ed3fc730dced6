#include "EngineSoundSetsWriter.h"

namespace kestrtest {

namespace {

void put(std::vector<uint8_t>& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void putLoop(std::vector<uint8_t>& out, const EngineSoundLoop& loop) {
  put(out, static_cast<uint32_t>(loop.id), 4);
  put(out, static_cast<uint32_t>(loop.startRpm), 4);
  put(out, static_cast<uint32_t>(loop.pitchRpm), 4);
  put(out, static_cast<uint32_t>(loop.endRpm), 4);
}

}  // namespace

std::vector<uint8_t> writeEngineSoundSets(const std::vector<EngineSoundSetRecord>& sets) {
  std::vector<uint8_t> records;
  std::vector<uint32_t> offsets;
  for (const EngineSoundSetRecord& set : sets) {
    offsets.push_back(static_cast<uint32_t>(records.size()));
    put(records, static_cast<uint32_t>(set.on.size()), 4);
    put(records, static_cast<uint32_t>(set.off.size()), 4);
    for (const EngineSoundLoop& loop : set.on) putLoop(records, loop);
    for (const EngineSoundLoop& loop : set.off) putLoop(records, loop);
  }
  std::vector<uint8_t> out;
  put(out, static_cast<uint32_t>(sets.size()), 2);
  for (uint32_t offset : offsets) {
    put(out, offset, 4);
    put(out, 0, 2);
  }
  out.insert(out.end(), records.begin(), records.end());
  return out;
}

std::vector<uint8_t> sampleEngineSoundSets() {
  std::vector<EngineSoundSetRecord> sets(10);
  // On loops from idle to the top, each overlapping the next; the off loops below.
  const EngineSoundSetRecord car = {
      {{256, 1000, 1500, 2600}, {257, 2200, 3000, 3800}, {258, 3400, 4200, 5000}, {259, 4600, 5400, 6200},
       {260, 5800, 6500, 7200}, {261, 6800, 7200, 7600}},
      {{262, 800, 1500, 3000}, {263, 2600, 3600, 4800}, {264, 4400, 5400, 6400}, {265, 6000, 6800, 7600},
       {266, 7200, 7600, 8000}}};
  sets[8] = car;
  sets[9] = car;
  return writeEngineSoundSets(sets);
}

}  // namespace kestrtest
