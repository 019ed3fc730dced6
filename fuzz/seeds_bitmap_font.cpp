// Seed corpus for fuzz_bitmap_font: fonts from the GFNT writer (small and large cells,
// empty records, both kinds of run) and a damaged one.
#include <string>

#include "support/GfntWriter.h"
#include "support/TempDataFolder.h"

using namespace kestrtest;

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = std::string(argv[1]) + "/";
  GfntWriter small(6, 8);
  small.baseline = 6;
  small.fontHeight = 8;
  small.spacing = 1;
  small.firstCode = 'a';
  for (uint32_t i = 0; i < 26; ++i) {
    if (i % 7 == 3)
      small.addEmpty();
    else
      small.addPatternGlyph(1, 5, i);
  }
  writeWholeFile(dir + "small.fnt", small.write());
  GfntWriter large(40, 30);
  large.firstCode = 32;
  for (uint32_t i = 0; i < 4; ++i) large.addPatternGlyph(2, 37, i + 100);
  writeWholeFile(dir + "large.fnt", large.write());
  small.offsetOverrides[3] = 20;
  writeWholeFile(dir + "damaged.fnt", small.write());
  return 0;
}
