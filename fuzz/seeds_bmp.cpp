// Seed corpus for fuzz_bmp: palettes of 1, 4 and 8 bits, RLE8 and RLE4 with deltas, masks.
#include "ImageSeeds.h"

using namespace kestrtest;

// Runs a table of format variants through one loop, writing an 11 by 6 image for each row. Rows of
// up to 8 bits get a palette, deeper ones raw pixel bytes and, for compression 3, channel masks.
int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = std::string(argv[1]) + "/";
  struct SSeed {
    const char* name;
    uint16_t bits;
    uint32_t compression;
    uint32_t info;
  };
  const SSeed seeds[] = {{"p1", 1, 0, 40}, {"p4", 4, 0, 124}, {"p8", 8, 0, 40}, {"rle8", 8, 1, 40}, {"rle4", 4, 2, 40},
                         {"m16", 16, 3, 40}, {"m32", 32, 3, 108}, {"b24", 24, 0, 40}, {"b32", 32, 0, 40}};
  for (const SSeed& s : seeds) {
    SBmpSpec spec;
    spec.Width = 11;
    spec.Height = 6;
    spec.Bits = s.bits;
    spec.Compression = s.compression;
    spec.InfoSize = s.info;
    if (s.bits <= 8) {
      // One entry for each possible index; with 4 bits there are 16, and the last is 15 * 0x030507
      // = 0x2D4B69.
      for (unsigned i = 0; i < (1u << s.bits); ++i) spec.Palette.push_back(i * 0x030507);
      spec.Pixels = kestrfuzz::indexes(11 * 6, 1u << s.bits);
    } else {
      // Counted in bytes: 132 at 16 bits, 198 at 24, 264 at 32.
      spec.Pixels = kestrfuzz::indexes(11 * 6 * s.bits / 8, 256);
      if (s.compression == 3) spec.Masks = s.bits == 16 ? std::vector<uint32_t>{0xF800, 0x7E0, 0x1F}
                                                        : std::vector<uint32_t>{0xFF0000, 0xFF00, 0xFF, 0xFF000000};
    }
    writeWholeFile(dir + s.name + ".bmp", writeBmp(spec));
  }
  return 0;
}
