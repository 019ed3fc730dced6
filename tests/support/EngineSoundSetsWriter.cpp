/*
 * Lays out engine sound sets as a count, a directory of offsets and the records themselves. The
 * records are built first in a separate buffer, because the directory in front of them needs their
 * positions.
 */
#include "EngineSoundSetsWriter.h"

#include "SampleSounds.h"

namespace kestrtest {

namespace {

// Appends the low bytes of v, least significant first; higher bytes are dropped.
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
    // Offsets count from the first record, not from the start of the file. A set with two on loops
    // and one off loop takes 8 + 3 * 16 = 56 bytes, so the set after it starts 56 further on.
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
  std::vector<EngineSoundSetRecord> sets;
  for (const SampleEngine& engine : sampleEngines()) sets.push_back(engine.loops);
  return writeEngineSoundSets(sets);
}

}  // namespace kestrtest
