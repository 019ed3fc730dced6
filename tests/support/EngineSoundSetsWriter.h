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

// The sample sets 0 to 10, one per engine-sound type (SampleSounds.h): every set a car's
// catalogue record can name, and the set after it that its opponents use.
std::vector<uint8_t> sampleEngineSoundSets();

}  // namespace kestrtest
