// Seed corpus for fuzz_dds: DXT and uncompressed files with mipmaps, a cube map.
#include "ImageSeeds.h"

using namespace kestrtest;

// Builds two specifications and writes each twice, changing only some fields in between, so the
// second file inherits the size, flags and mipmap count of the first.
int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = std::string(argv[1]) + "/";
  SDdsSpec dxt;
  dxt.Width = dxt.Height = 8;
  dxt.PixelFormatFlags = 0x4;
  dxt.FourCC = "DXT5";
  dxt.Caps |= 0x400000;
  dxt.MipmapCount = 4;
  dxt.Flags |= 0x80000;
  dxt.PitchOrLinearSize = 64;
  // Four levels of 16-byte blocks: 8x8 takes four blocks, or 64 bytes, and 4x4, 2x2 and 1x1 take
  // one each.
  dxt.Data = kestrfuzz::indexes(64 + 16 * 3, 256);
  writeWholeFile(dir + "dxt5.dds", writeDds(dxt));
  dxt.FourCC = "PTC4";
  dxt.Data = kestrfuzz::indexes(32 * 4, 256);
  writeWholeFile(dir + "ptc4.dds", writeDds(dxt));
  SDdsSpec rgba;
  rgba.Width = 4;
  rgba.Height = 2;
  rgba.PixelFormatFlags = 0x41;
  rgba.RedMask = 0xFF0000;
  rgba.GreenMask = 0xFF00;
  rgba.BlueMask = 0xFF;
  rgba.AlphaMask = 0xFF000000;
  rgba.Caps |= 0x400000;
  rgba.MipmapCount = 3;
  // Pixels of 4x2, 2x1 and 1x1 at four bytes each, 44 in all.
  rgba.Data = kestrfuzz::indexes((8 + 2 + 1) * 4, 256);
  writeWholeFile(dir + "bgra.dds", writeDds(rgba));
  rgba.Caps2 = 0x200 | 0xFC00;
  rgba.Data = kestrfuzz::indexes((8 + 2 + 1) * 4 * 6, 256);
  writeWholeFile(dir + "cube.dds", writeDds(rgba));
  return 0;
}
