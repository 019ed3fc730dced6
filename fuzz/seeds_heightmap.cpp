// Seed corpus for fuzz_heightmap: PNG heightmaps from the engine's own writer, square and
// not, behind the byte that picks patch size, levels and smoothing.
#include "ImageSeeds.h"

using namespace strova::video;

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = std::string(argv[1]) + "/";
  struct SSeed {
    unsigned char settings;
    int width, height;
  };
  for (const SSeed& s : {SSeed{0x21, 17, 17}, SSeed{0x49, 33, 33}, SSeed{0x00, 1, 1}, SSeed{0x1a, 9, 5},
                         SSeed{0xe3, 65, 20}, SSeed{0x3c, 40, 40}}) {
    std::vector<unsigned char> bytes(1, s.settings);
    const std::vector<unsigned char> png =
        kestrfuzz::writeWith(createImageWriterPNG(), kestrfuzz::seedImage(EPF_R8G8B8, s.width, s.height), 0);
    bytes.insert(bytes.end(), png.begin(), png.end());
    kestrtest::writeWholeFile(dir + std::to_string(s.width) + "x" + std::to_string(s.height) + ".seed", bytes);
  }
  return 0;
}
