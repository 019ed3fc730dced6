// Seed corpus for fuzz_jpg: the engine's JPEG writer at a few qualities.
#include "ImageSeeds.h"

using namespace strova::video;

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = std::string(argv[1]) + "/";
  for (unsigned quality : {30u, 75u, 95u})
    kestrtest::writeWholeFile(dir + "q" + std::to_string(quality) + ".jpg",
                              kestrfuzz::writeWith(createImageWriterJPG(), kestrfuzz::seedImage(EPF_R8G8B8, 17, 9), quality));
  return 0;
}
