// Writes the bodies of the SWF morph tags DefineMorphShape (46) and DefineMorphShape2 (84)
// from the format's record layouts: both bounds (and both edge bounds for 84), the offset
// to the end edges, the paired fill and line styles, then the start and the end SHAPE.
// The two SHAPEs are given as their bytes (the fill and line bit counts, the records and
// the end record, padded to a byte), as a shape writer makes them.
//
//   SwfMorphShape morph;
//   morph.fills = {{0x00, {255, 0, 0, 255}, {0, 0, 255, 255}}};
//   morph.startEdges = shapeBytes(squareAt0);  morph.endEdges = shapeBytes(squareAt100);
//   SwfTag tag = {46, writeMorphShape(7, morph), true};
#pragma once

#include <cstdint>
#include <vector>

#include "SwfStyleWriter.h"
#include "SwfWriter.h"

namespace kestrtest {

struct SwfMorphGradientRecord {
  SwfGradientRecord start, end;
};

// One morph FILLSTYLE: the type byte, then per type the two colours, the two matrices with
// the gradient pairs, or the bitmap id with the two matrices. Colours are always RGBA.
struct SwfMorphFillStyle {
  uint8_t type = 0x00;
  SwfColor startColor, endColor;             // solid
  SwfMatrix startMatrix, endMatrix;          // gradients and bitmaps
  std::vector<SwfMorphGradientRecord> records;  // gradients: the count is a full byte
  uint16_t bitmapId = 0;                     // bitmaps
};
void writeMorphFillStyle(SwfBitWriter& out, const SwfMorphFillStyle& fill);

// One morph LINESTYLE (46) or LINESTYLE2 (84).
struct SwfMorphLineStyle {
  uint16_t startWidth = 0, endWidth = 0;
  SwfColor startColor, endColor;  // written unless hasFill (84)
  // Tag type 84 only:
  uint8_t startCap = 0, join = 0, endCap = 0;
  bool hasFill = false, noHScale = false, noVScale = false, pixelHinting = false, noClose = false;
  uint8_t reserved = 0;     // the 5 reserved bits
  uint16_t miterLimit = 0;  // written when join is 2
  SwfMorphFillStyle fill;   // written when hasFill
};
void writeMorphLineStyle(SwfBitWriter& out, const SwfMorphLineStyle& line, int tagType);

struct SwfMorphShape {
  int tagType = 46;
  SwfRect startBounds = {0, 0, 0, 0}, endBounds = {0, 0, 0, 0};
  SwfRect startEdgeBounds = {0, 0, 0, 0}, endEdgeBounds = {0, 0, 0, 0};  // 84
  uint8_t reserved = 0;                                                 // 84: 6 bits
  bool usesNonScalingStrokes = false, usesScalingStrokes = false;       // 84
  std::vector<SwfMorphFillStyle> fills;
  std::vector<SwfMorphLineStyle> lines;
  // Counts below 255 are written as one byte unless forced: then 255 and a UI16.
  bool longFillCount = false, longLineCount = false;
  std::vector<unsigned char> startEdges, endEdges;
};

// The tag body: the character id, then the morph. The offset field holds the byte count
// from the end of that field to the first byte of the end edges.
std::vector<unsigned char> writeMorphShape(int id, const SwfMorphShape& morph);

}  // namespace kestrtest
