// Seed corpus for fuzz_tga: plain and run-length files at 16, 24 and 32 bits.
#include "ImageSeeds.h"

using namespace kestrtest;

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = std::string(argv[1]) + "/";
  for (uint8_t depth : {uint8_t(16), uint8_t(24), uint8_t(32)})
    for (uint8_t type : {uint8_t(2), uint8_t(10)}) {
      // Image type 2 is plain true colour and 10 its run-length form, so the two loops give six
      // files, from t16_2.tga to t32_10.tga.
      STgaSpec spec;
      spec.Width = 9;
      spec.Height = 5;
      spec.Depth = depth;
      spec.ImageType = type;
      spec.TopFirst = depth != 24;
      spec.Id = {'s'};
      // The size is in bytes, multiplied out before the division: 90, 135 and 180 for the three
      // depths.
      spec.Pixels = kestrfuzz::indexes(9 * 5 * depth / 8, 256);
      writeWholeFile(dir + "t" + std::to_string(depth) + "_" + std::to_string(type) + ".tga", writeTga(spec));
    }
  writeWholeFile(dir + "engine.tga", kestrfuzz::writeWith(strova::video::createImageWriterTGA(),
                                                          kestrfuzz::seedImage(strova::video::EPF_R8G8B8A8, 6, 4), 0));
  return 0;
}
