// Seed corpus for fuzz_assetmap: maps from the asset-map writer.
#include <string>

#include "io/SObfuscationScheme.h"
#include "support/AssetMapWriter.h"
#include "support/TempDataFolder.h"

using namespace kestrtest;
using strova::io::SObfuscationScheme;

// Writes three small maps scrambled with the same key: a complete one whose two entries share
// their first name, one written with the final flag off, and one made from the marker text alone.
int main(int argc, char** argv) {
  if (argc < 2) return 1;
  std::string dir = std::string(argv[1]) + "/";
  writeWholeFile(dir + "map.dat", writeAssetMap({{"target.bin", "textures/car.tga"}, {"target.bin", "b.png"}},
                                                SObfuscationScheme::Key));
  writeWholeFile(dir + "noend.dat", writeAssetMap({{"target.bin", "x"}}, SObfuscationScheme::Key, false));
  writeWholeFile(dir + "marker.dat", scrambleAssetMapText(SObfuscationScheme::Marker, SObfuscationScheme::Key));
  return 0;
}
