// Seed corpus for fuzz_engine_sound_sets: the sample car's sets, a two-set file and a file
// whose second directory entry points past its end.
#include <string>
#include <vector>

#include "support/EngineSoundSetsWriter.h"
#include "support/TempDataFolder.h"

using namespace kestrtest;

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = std::string(argv[1]) + "/";
  writeWholeFile(dir + "sample.bin", sampleEngineSoundSets());
  const EngineSoundSetRecord small = {{{256, 1000, 2000, 4000}}, {{262, 900, 1500, 3000}}};
  writeWholeFile(dir + "two.bin", writeEngineSoundSets({small, small}));
  std::vector<uint8_t> bad = writeEngineSoundSets({small, small});
  bad[8] = 0xFF;
  writeWholeFile(dir + "far_offset.bin", bad);
  return 0;
}
