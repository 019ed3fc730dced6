// Pack files from outside bytes, read as a car's, a traffic vehicle's and a track's
// would be: every directory entry, the information block at each, the texts at each.
#include <cstddef>
#include <cstdint>
#include "core/SAllocator.h"

#include "game/data/PackFile.h"
#include "io/CMemoryReadFile.h"
#include "io/IReadFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  strova::io::IReadFile* file = strova::io::createMemoryReadFile(data, static_cast<long>(size), "fuzz.car", false);
  // Entries past the directory's own count are asked for too: they must give nothing.
  for (int i = -1; i < 8; ++i) {
    if (!SeekPackSubFile(file, i)) continue;
    int carInfo[92] = {};
    ReadPackInfo(file, carInfo, 92);
    SeekPackSubFile(file, i);
    int trackInfo[37] = {};
    ReadPackInfo(file, trackInfo, 37);
    SeekPackSubFile(file, i);
    strova::core::stringc texts[20];
    ReadPackTexts(file, texts, 20);
  }
  file->drop();
  return 0;
}
