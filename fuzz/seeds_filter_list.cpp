// Seed corpus for fuzz_filter_list: filter lists of every kind from the filter writer, bare
// and behind a PlaceObject3 tag header.
#include <string>
#include <vector>

#include "support/SwfFilterWriter.h"
#include "support/TempDataFolder.h"

using namespace kestrtest;

// Writes one list of eight filters twice, bare and behind a tag header, and then a list with a
// single large blur.
int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = std::string(argv[1]) + "/";
  SwfBitWriter list;
  // The leading count must equal the number of filters written below; the gradient writer is used
  // twice, with 4 and with 7.
  list.u8(8);
  SwfShadowFilter shadow;
  shadow.color = {10, 20, 30, 200};
  shadow.blurX = shadow.blurY = 4;
  // In radians, about 45 degrees.
  shadow.angle = 0.785;
  shadow.distance = 4;
  shadow.flags = 0x21;
  writeDropShadowFilter(list, shadow);
  writeBlurFilter(list, {3, 5, 2});
  writeGlowFilter(list, shadow);
  writeBevelFilter(list, {1, 2, 3, 4}, {5, 6, 7, 8});
  writeGradientFilter(list, 4, 3);
  writeConvolutionFilter(list, 3, 3);
  writeColorMatrixFilter(list);
  writeGradientFilter(list, 7, 2);
  const std::vector<unsigned char> bare = list.data();
  writeWholeFile(dir + "all_kinds.bin", bare);
  // The header carries the body's length, so the list has to be finished first.
  std::vector<unsigned char> tagged = tagHeader(70, static_cast<int>(bare.size()), true);
  tagged.insert(tagged.end(), bare.begin(), bare.end());
  writeWholeFile(dir + "all_kinds_tag.bin", tagged);
  SwfBitWriter big;
  big.u8(1);
  writeBlurFilter(big, {255, 200, 31});
  writeWholeFile(dir + "big_blur.bin", big.data());
  return 0;
}
