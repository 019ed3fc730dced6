// The engine-sound sets of "EngineSoundSets.bin": per engine type the looped samples heard
// with the throttle pressed ("on") and released ("off"). Little-endian:
//
//   u16 N; N x { u32 offset (from the end of the directory), u16 unused }
//   record: i32 A, i32 B, A on entries, B off entries; entry: i32 id, start, pitch, end RPM
//
//   EngineSoundSet set;
//   if (ReadEngineSoundSet(file, 8, &set)) ...   // false, with one log line, when the set
//                                                // or its entries lie outside the file
#pragma once

#include <vector>

namespace strova {
namespace io {
class IReadFile;
}
}  // namespace strova

struct EngineSoundEntry {
  int id;
  int startRpm;  // the sound starts
  int pitchRpm;  // it plays at its recorded pitch
  int endRpm;    // it ends
};

struct EngineSoundSet {
  std::vector<EngineSoundEntry> on;
  std::vector<EngineSoundEntry> off;
};

// Reads set setIndex from the file's start; every count and offset is checked against
// the file's size before anything is allocated.
bool ReadEngineSoundSet(strova::io::IReadFile* file, int setIndex, EngineSoundSet* out);
