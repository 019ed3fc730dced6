// Seed corpus for fuzz_animation: the sample data block, and variants with sources cut
// short, a count past the block and an offset past it.
#include <string>

#include "support/AnimationSamples.h"
#include "support/TempDataFolder.h"

using namespace kestrtest;

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = std::string(argv[1]) + "/";
  std::vector<unsigned char> block = animationSampleBlock();
  writeWholeFile(dir + "block.bin", block);
  std::vector<unsigned char> cut(block.begin(), block.begin() + static_cast<long>(block.size() / 2));
  writeWholeFile(dir + "cut.bin", cut);
  std::vector<unsigned char> count = block;
  count[0] = 0xff;
  writeWholeFile(dir + "count.bin", count);
  std::vector<unsigned char> offset = block;
  offset[8 + 8 * 3] = 0x7f;
  writeWholeFile(dir + "offset.bin", offset);
  return 0;
}
