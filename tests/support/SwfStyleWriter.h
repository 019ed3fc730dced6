// Writes the style records of SWF shape tags: FILLSTYLE (solid, linear, radial and focal
// gradients, bitmaps), LINESTYLE and the LINESTYLE2 of DefineShape4 (tag type 83). Colours
// are written as RGB for tag types up to 22 and as RGBA above.
//
//   SwfBitWriter out;
//   SwfFillStyle fill;  fill.type = 0x10;  fill.records = {{0, {0, 0, 0, 255}}, {255, {255, 255, 255, 255}}};
//   writeFillStyle(out, fill, 32);
#pragma once

#include <cstdint>
#include <vector>

#include "SwfWriter.h"

namespace kestrtest {

struct SwfColor {
  uint8_t r = 255, g = 255, b = 255, a = 255;
};

struct SwfGradientRecord {
  uint8_t ratio = 0;
  SwfColor color;
};

struct SwfFillStyle {
  uint8_t type = 0x00;
  SwfColor color;                          // solid
  SwfMatrix matrix;                        // gradients and bitmaps
  std::vector<SwfGradientRecord> records;  // gradients; focal ones always store RGBA
  uint8_t modeBits = 0;                    // the upper 4 bits of the count byte
  int16_t focalPoint = 0;                  // 8.8 fixed, focal gradients
  uint16_t bitmapId = 0;                   // bitmaps
};
void writeFillStyle(SwfBitWriter& out, const SwfFillStyle& fill, int tagType);

struct SwfLineStyle {
  uint16_t width = 0;
  SwfColor color;
  // Tag type 83 only:
  uint8_t startCap = 0, join = 0, endCap = 0;
  bool hasFill = false, noHScale = false, noVScale = false, pixelHinting = false, noClose = false;
  uint16_t miterLimit = 0;  // written when join is 2
  SwfFillStyle fill;        // written when hasFill
};
void writeLineStyle(SwfBitWriter& out, const SwfLineStyle& line, int tagType);

}  // namespace kestrtest
