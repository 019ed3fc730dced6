// Seed corpus for fuzz_pvr: PVRTC 2 and 4 bpp with mipmaps, wrapped and bare, and RGBA.
#include "ImageSeeds.h"

using namespace kestrtest;

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = std::string(argv[1]) + "/";
  for (uint32_t type : {24u, 25u})
    for (bool wrapped : {false, true}) {
      SPvrSpec spec;
      spec.Width = 16;
      spec.Height = 8;
      // The low bits hold the format type, 24 for 2 bpp and 25 for 4 bpp; the other two are flag
      // bits.
      spec.Flags = type | 0x100 | 0x8000;
      spec.MipmapCount = 4;
      spec.BitCount = type == 24 ? 2 : 4;
      // The count of 4 leaves out the base level, so there are five levels. At 4 bpp the 16x8 base
      // takes 16 * 8 / 2 = 64 bytes and each smaller level the 32-byte minimum; at 2 bpp the base
      // is already 32.
      spec.DataSize = type == 24 ? 32 * 5 : 64 + 32 * 4;
      spec.Data = kestrfuzz::indexes(spec.DataSize, 256);
      spec.Wrapped = wrapped;
      writeWholeFile(dir + "pvrtc" + std::to_string(type) + (wrapped ? ".btex" : ".pvr"), writePvr(spec));
    }
  SPvrSpec rgba;
  rgba.Width = 4;
  rgba.Height = 4;
  rgba.Flags = 18;
  rgba.BitCount = 32;
  // 4 * 4 pixels of 4 bytes each, with no mipmaps.
  rgba.DataSize = 64;
  rgba.Data = kestrfuzz::indexes(64, 256);
  writeWholeFile(dir + "rgba.pvr", writePvr(rgba));
  return 0;
}
