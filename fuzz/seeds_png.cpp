// Seed corpus for fuzz_png: the engine's PNG writer in every layout it writes.
#include "ImageSeeds.h"

using namespace strova::video;

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = std::string(argv[1]) + "/";
  for (E_PIXEL_FORMAT format : {EPF_R8G8B8A8, EPF_R8G8B8, EPF_L8, EPF_L8A8, EPF_L16, EPF_R5G6B5})
    kestrtest::writeWholeFile(dir + getPixelFormatName(format) + ".png",
                              kestrfuzz::writeWith(createImageWriterPNG(), kestrfuzz::seedImage(format, 7, 5), 0));
  return 0;
}
