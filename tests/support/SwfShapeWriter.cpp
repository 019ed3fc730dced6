/*
 * Turns a shape described in absolute coordinates into the bit-packed SWF form. The builder
 * methods only append to the record list and return the shape for chaining; nothing is encoded
 * until body, tagBody or glyphBody runs. Those pass the list to writeRecords, which follows the
 * pen position and the current index widths from record to record, so the order of the records
 * matters.
 */
#include "SwfShapeWriter.h"

#include <algorithm>

namespace kestrtest {

namespace {

// A negative request means automatic. Index 0 stands for no style and real ones count from 1, so
// the largest index to hold is the count itself: 3 fills need 2 bits.
int widthFor(int count, int requested) {
  return requested >= 0 ? requested : SwfBitWriter::unsignedBits(static_cast<uint32_t>(count));
}

void writeRecords(SwfBitWriter& out, const std::vector<SwfShapeRecord>& records, int tagType, int fillBits,
                  int lineBits) {
  out.ub(4, static_cast<uint32_t>(fillBits));
  out.ub(4, static_cast<uint32_t>(lineBits));
  // Edges are stored relative to the pen, which starts at the origin and moves only with move-tos
  // and edges.
  int32_t penX = 0, penY = 0;
  for (const SwfShapeRecord& r : records) {
    if (r.kind == SwfShapeRecord::STYLE_CHANGE) {
      out.ub(1, 0);
      out.ub(1, r.newStyles);
      // The flags run from line to move, but the values follow in the reverse order: move, fill 0,
      // fill 1, line.
      out.ub(1, r.setLine);
      out.ub(1, r.setFill1);
      out.ub(1, r.setFill0);
      out.ub(1, r.move);
      if (r.move) {
        int bits = std::max(SwfBitWriter::signedBits(r.x), SwfBitWriter::signedBits(r.y));
        out.ub(5, static_cast<uint32_t>(bits));
        out.sb(bits, r.x);
        out.sb(bits, r.y);
        penX = r.x;
        penY = r.y;
      }
      // With a width of 0 the index takes no bits, even though its flag is set.
      if (r.setFill0 && fillBits > 0) out.ub(fillBits, r.fill0);
      if (r.setFill1 && fillBits > 0) out.ub(fillBits, r.fill1);
      if (r.setLine && lineBits > 0) out.ub(lineBits, r.line);
      // The new arrays come after this record's own indices, which still use the old widths; the
      // new widths apply from the next record on.
      if (r.newStyles) {
        writeFillStyles(out, r.fills, tagType);
        writeLineStyles(out, r.lines, tagType);
        fillBits = widthFor(static_cast<int>(r.fills.size()), r.fillBits);
        lineBits = widthFor(static_cast<int>(r.lines.size()), r.lineBits);
        out.ub(4, static_cast<uint32_t>(fillBits));
        out.ub(4, static_cast<uint32_t>(lineBits));
      }
      continue;
    }
    out.ub(1, 1);
    if (r.kind == SwfShapeRecord::STRAIGHT) {
      const int32_t dx = r.x - penX, dy = r.y - penY;
      // The short form can store one axis only, so an edge that changes both x and y is always
      // general.
      const bool general = r.general || (dx != 0 && dy != 0);
      int bits = general ? std::max(SwfBitWriter::signedBits(dx), SwfBitWriter::signedBits(dy))
                         : SwfBitWriter::signedBits(dx != 0 ? dx : dy);
      // The 4-bit field holds the width minus 2, so 2 is the smallest width it can express. An
      // edge from (0, 0) to (2000, 0) needs 12 signed bits and stores 10.
      bits = std::max(bits, 2);
      out.ub(1, 1);
      out.ub(4, static_cast<uint32_t>(bits - 2));
      out.ub(1, general);
      if (general) {
        out.sb(bits, dx);
        out.sb(bits, dy);
      } else {
        // An edge of zero length also lands here and is written as a vertical one with delta 0.
        const bool vertical = dx == 0;
        out.ub(1, vertical);
        out.sb(bits, vertical ? dy : dx);
      }
    } else {
      // The control point is relative to the pen, but the anchor is relative to the control point.
      // From pen (2000, 0), curveTo(2000, 2000, 0, 2000) stores (0, 2000) and then (-2000, 0).
      const int32_t cdx = r.cx - penX, cdy = r.cy - penY, adx = r.x - r.cx, ady = r.y - r.cy;
      int bits = std::max({SwfBitWriter::signedBits(cdx), SwfBitWriter::signedBits(cdy),
                           SwfBitWriter::signedBits(adx), SwfBitWriter::signedBits(ady), 2});
      out.ub(1, 0);
      out.ub(4, static_cast<uint32_t>(bits - 2));
      out.sb(bits, cdx);
      out.sb(bits, cdy);
      out.sb(bits, adx);
      out.sb(bits, ady);
    }
    penX = r.x;
    penY = r.y;
  }
  // A style change with no flag set gives these same six zero bits, so a reader would take it for
  // the end of the shape.
  out.ub(6, 0);  // end record
  out.align();
}

}  // namespace

void writeFillStyles(SwfBitWriter& out, const std::vector<SwfFillStyle>& fills, int tagType) {
  // For tag type 2 the count is a plain byte with no long form.
  if (fills.size() >= 255 && tagType > 2) {
    out.u8(255);
    out.u16(static_cast<uint16_t>(fills.size()));
  } else {
    out.u8(static_cast<uint8_t>(fills.size()));
  }
  for (const SwfFillStyle& f : fills) writeFillStyle(out, f, tagType);
}

void writeLineStyles(SwfBitWriter& out, const std::vector<SwfLineStyle>& lines, int tagType) {
  if (lines.size() >= 255) {
    out.u8(255);
    out.u16(static_cast<uint16_t>(lines.size()));
  } else {
    out.u8(static_cast<uint8_t>(lines.size()));
  }
  for (const SwfLineStyle& l : lines) writeLineStyle(out, l, tagType);
}

SwfShape& SwfShape::add(const SwfShapeRecord& record) {
  records.push_back(record);
  return *this;
}

SwfShape& SwfShape::moveTo(int32_t x, int32_t y) {
  SwfShapeRecord r;
  r.move = true;
  r.x = x;
  r.y = y;
  return add(r);
}

// Each setter appends a record of its own, so moveTo(0, 0).fill0(1) writes two style changes. To
// put several parts into one record, fill in a SwfShapeRecord and use add.
SwfShape& SwfShape::fill0(uint32_t index) {
  SwfShapeRecord r;
  r.setFill0 = true;
  r.fill0 = index;
  return add(r);
}

SwfShape& SwfShape::fill1(uint32_t index) {
  SwfShapeRecord r;
  r.setFill1 = true;
  r.fill1 = index;
  return add(r);
}

SwfShape& SwfShape::line(uint32_t index) {
  SwfShapeRecord r;
  r.setLine = true;
  r.line = index;
  return add(r);
}

SwfShape& SwfShape::newStyles(std::vector<SwfFillStyle> newFills, std::vector<SwfLineStyle> newLines, int newFillBits,
                              int newLineBits) {
  SwfShapeRecord r;
  r.newStyles = true;
  r.fills = std::move(newFills);
  r.lines = std::move(newLines);
  r.fillBits = newFillBits;
  r.lineBits = newLineBits;
  return add(r);
}

SwfShape& SwfShape::lineTo(int32_t x, int32_t y, bool general) {
  SwfShapeRecord r;
  r.kind = SwfShapeRecord::STRAIGHT;
  r.x = x;
  r.y = y;
  r.general = general;
  return add(r);
}

SwfShape& SwfShape::curveTo(int32_t cx, int32_t cy, int32_t ax, int32_t ay) {
  SwfShapeRecord r;
  r.kind = SwfShapeRecord::CURVED;
  r.cx = cx;
  r.cy = cy;
  r.x = ax;
  r.y = ay;
  return add(r);
}

std::vector<unsigned char> SwfShape::body() const {
  SwfBitWriter out;
  writeRect(out, bounds);
  if (tagType == 83) {
    writeRect(out, edgeBounds);
    out.u8(flags);
  }
  writeFillStyles(out, fills, tagType);
  writeLineStyles(out, lines, tagType);
  writeRecords(out, records, tagType, widthFor(static_cast<int>(fills.size()), fillBits),
               widthFor(static_cast<int>(lines.size()), lineBits));
  return out.data();
}

std::vector<unsigned char> SwfShape::tagBody(uint16_t id) const {
  SwfBitWriter out;
  out.u16(id);
  out.bytes(body());
  return out.data();
}

// Bounds and style arrays are left out, so the widths can't come from the style counts. The
// default widths fit fill index 1 and drop any line index.
std::vector<unsigned char> SwfShape::glyphBody() const {
  SwfBitWriter out;
  writeRecords(out, records, tagType, fillBits >= 0 ? fillBits : 1, lineBits >= 0 ? lineBits : 0);
  return out.data();
}

SwfFillStyle solidFill(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  SwfFillStyle f;
  f.color = {r, g, b, a};
  return f;
}

SwfLineStyle solidLine(uint16_t width, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  SwfLineStyle l;
  l.width = width;
  l.color = {r, g, b, a};
  return l;
}

}  // namespace kestrtest
