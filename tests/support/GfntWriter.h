// Writes bitmap font files ("GFNT"): a 40-byte big-endian header, N + 1 record offsets and
// the glyph records (origin_x, right_x, pixel runs). Pixels are 4 bytes kept in file order.
// Runs are chosen as a font tool would: equal neighbours become repeat runs, the rest
// literal runs, at most 128 pixels each. Hooks damage a file on purpose: a glyph's raw
// record bytes, an offset, the glyph count, the magic.
//
//   kestrtest::GfntWriter font(8, 10);              // cell 8 × 10 pixels
//   font.firstCode = 'A';
//   font.addGlyph(1, 6, pixels);                     // origin_x, right_x, 80 pixels
//   std::vector<uint8_t> bytes = font.write();
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kestrtest {

typedef std::array<uint8_t, 4> GfntPixel;

struct GfntGlyph {
  bool present = true;  // false: an empty record (no glyph for the code)
  uint16_t originX = 0;
  uint16_t rightX = 0;
  std::vector<GfntPixel> pixels;  // cellWidth × cellHeight, rows from the top
};

class GfntWriter {
 public:
  GfntWriter(uint32_t cellWidth, uint32_t cellHeight) : cellWidth(cellWidth), cellHeight(cellHeight) {}

  void addGlyph(uint16_t originX, uint16_t rightX, const std::vector<GfntPixel>& pixels);
  void addEmpty();
  // A glyph of the cell with a pattern of the code: the same bytes for the same seed.
  void addPatternGlyph(uint16_t originX, uint16_t rightX, uint32_t seed);

  // The runs of one glyph's pixels (control bytes and values).
  static std::vector<uint8_t> encodeRuns(const std::vector<GfntPixel>& pixels);
  std::vector<uint8_t> write() const;

  uint32_t cellWidth, cellHeight;
  uint32_t baseline = 0;
  uint32_t fontHeight = 0;
  uint32_t spacing = 0;
  uint32_t firstCode = 32;
  std::vector<GfntGlyph> glyphs;

  // Damage hooks.
  std::map<size_t, std::vector<uint8_t> > rawRecords;  // glyph index → its whole record
  std::map<size_t, uint32_t> offsetOverrides;          // offset index → value
  bool overrideCount = false;
  uint32_t glyphCount = 0;
  std::string magic = "GFNT";
  uint16_t zeroField = 0;
};

}  // namespace kestrtest
