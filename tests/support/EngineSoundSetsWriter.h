// "EngineSoundSets.bin" writer: per set the on-throttle and off-throttle loops, each an
// id with its start, pitch and end RPM; records follow the directory in set order.
#pragma once

#include <cstdint>
#include <vector>

namespace kestrtest {

struct EngineSoundLoop {
  int32_t id, startRpm, pitchRpm, endRpm;
};

struct EngineSoundSetRecord {
  std::vector<EngineSoundLoop> on;
  std::vector<EngineSoundLoop> off;
};

std::vector<uint8_t> writeEngineSoundSets(const std::vector<EngineSoundSetRecord>& sets);

// The sample car's sets: set 8 (the player's) and 9 (opponents) over the engine loops
// 256 to 266, sets 0 to 7 empty records.
std::vector<uint8_t> sampleEngineSoundSets();

}  // namespace kestrtest
