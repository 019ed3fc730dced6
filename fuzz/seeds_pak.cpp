// Seed corpus for fuzz_pak: archives from the pak writer.
#include <string>

#include "support/PakWriter.h"
#include "support/TempDataFolder.h"
#include "support/ZipFixtures.h"

using namespace kestrtest;

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  std::string dir = std::string(argv[1]) + "/";
  writeWholeFile(dir + "two.pak", writePak({{"maps/level1/obj.bin", patternBytes(100, 1)}, {"Sound/a.wav", {1, 2, 3}}}));
  // 56 characters fill the name field of a pak directory entry completely, leaving no room for a
  // terminating null.
  writeWholeFile(dir + "long.pak", writePak({{std::string(56, 'n'), patternBytes(10, 2)}}));
  // An archive with no entries at all.
  writeWholeFile(dir + "empty.pak", writePak({}));
  return 0;
}
