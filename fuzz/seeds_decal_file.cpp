// Seed corpus for fuzz_decal_file: the sample car's decals, a module index above 255, a
// frame reaching past the placements and a file cut in its placements.
#include <string>
#include <vector>

#include "support/DecalFileWriter.h"
#include "support/TempDataFolder.h"

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = std::string(argv[1]) + "/";
  kestrtest::SDecalFile file = kestrtest::sampleDecalFile();
  kestrtest::writeWholeFile(dir + "sample.bin", kestrtest::decalFileBytes(file));
  file.Placements.push_back({300, 5, 5, 7});
  file.Frames.push_back({3, 5});
  kestrtest::writeWholeFile(dir + "wide_index.bin", kestrtest::decalFileBytes(file));
  std::vector<uint8_t> cut = kestrtest::decalFileBytes(kestrtest::sampleDecalFile());
  cut.resize(cut.size() - 20);
  kestrtest::writeWholeFile(dir + "cut.bin", cut);
  return 0;
}
