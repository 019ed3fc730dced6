// Writes the bodies of DefineShape, DefineShape2, DefineShape3 and DefineShape4 (tag types
// 2, 22, 32, 83) and bare shape records (glyph outlines), from records in absolute twips:
// the writer turns them into deltas, picks the narrowest field widths and the straight
// edge's general, vertical or horizontal form.
//
//   SwfShape shape;  shape.tagType = 32;  shape.bounds = {0, 2000, 0, 2000};
//   shape.fills = {solidFill(255, 0, 0)};
//   shape.moveTo(0, 0).fill0(1).lineTo(2000, 0).curveTo(2000, 2000, 0, 2000).lineTo(0, 0);
//   SwfTag tag = {32, shape.tagBody(1)};        // id 1, bounds, styles, records, end record
#pragma once

#include <cstdint>
#include <vector>

#include "SwfStyleWriter.h"
#include "SwfWriter.h"

namespace kestrtest {

struct SwfShapeRecord {
  enum Kind { STYLE_CHANGE, STRAIGHT, CURVED } kind = STYLE_CHANGE;
  // Style change: each part only when its flag is set; new styles come with their arrays
  // and the index widths that follow them (-1: the narrowest that holds their counts).
  bool move = false;
  int32_t x = 0, y = 0;  // move-to, or the anchor of an edge (absolute)
  bool setFill0 = false, setFill1 = false, setLine = false;
  uint32_t fill0 = 0, fill1 = 0, line = 0;
  bool newStyles = false;
  std::vector<SwfFillStyle> fills;
  std::vector<SwfLineStyle> lines;
  int fillBits = -1, lineBits = -1;
  // Curved edge: the control point (absolute).
  int32_t cx = 0, cy = 0;
  // Straight edge: always the general form, even for a vertical or horizontal line.
  bool general = false;
};

struct SwfShape {
  int tagType = 22;
  SwfRect bounds = {0, 0, 0, 0};
  SwfRect edgeBounds = {0, 0, 0, 0};  // tag type 83
  uint8_t flags = 0;                  // tag type 83: bit 1 non-scaling, bit 0 scaling strokes
  std::vector<SwfFillStyle> fills;
  std::vector<SwfLineStyle> lines;
  // Widths of the first indices (-1: the narrowest that holds the style counts).
  int fillBits = -1, lineBits = -1;
  std::vector<SwfShapeRecord> records;

  SwfShape& moveTo(int32_t x, int32_t y);
  SwfShape& fill0(uint32_t index);
  SwfShape& fill1(uint32_t index);
  SwfShape& line(uint32_t index);
  // Appends a style change record with its arrays and widths.
  SwfShape& newStyles(std::vector<SwfFillStyle> fills, std::vector<SwfLineStyle> lines, int fillBits = -1,
                      int lineBits = -1);
  SwfShape& lineTo(int32_t x, int32_t y, bool general = false);
  SwfShape& curveTo(int32_t cx, int32_t cy, int32_t ax, int32_t ay);
  // Appends any record; records made by the calls above may also be edited in place.
  SwfShape& add(const SwfShapeRecord& record);

  // The tag body after a character id: bounds, edge bounds and flags (83), styles, widths,
  // records, end record.
  std::vector<unsigned char> body() const;
  // The whole tag body: the id, then body().
  std::vector<unsigned char> tagBody(uint16_t id) const;
  // A glyph outline: widths (fill 1, line 0 unless set), records, end record.
  std::vector<unsigned char> glyphBody() const;
};

SwfFillStyle solidFill(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);
SwfLineStyle solidLine(uint16_t width, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);

// Writes a style array as a shape tag stores it: count UI8 (255 then UI16 when more, the
// UI16 for fill styles only after tag type 2), then the records.
void writeFillStyles(SwfBitWriter& out, const std::vector<SwfFillStyle>& fills, int tagType);
void writeLineStyles(SwfBitWriter& out, const std::vector<SwfLineStyle>& lines, int tagType);

}  // namespace kestrtest
