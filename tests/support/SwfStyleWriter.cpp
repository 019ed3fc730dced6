/*
 * Encodes single fill and line styles for shape tags, starting each on a byte boundary. The tag
 * type selects the layout: it decides whether colours carry alpha and whether a line gets the
 * extended flags. Such a line may hold a whole fill, which goes back through writeFillStyle.
 */
#include "SwfStyleWriter.h"

namespace kestrtest {

namespace {

void writeColor(SwfBitWriter& out, const SwfColor& c, bool alpha) {
  out.u8(c.r);
  out.u8(c.g);
  out.u8(c.b);
  if (alpha) out.u8(c.a);
}

}  // namespace

void writeFillStyle(SwfBitWriter& out, const SwfFillStyle& fill, int tagType) {
  out.align();
  out.u8(fill.type);
  const bool alpha = tagType > 22;
  switch (fill.type) {
    case 0x00:
      writeColor(out, fill.color, alpha);
      return;
    case 0x10:
    case 0x12:
    case 0x13: {
      writeMatrix(out, fill.matrix);
      out.align();
      const int count = static_cast<int>(fill.records.size());
      // The mode goes in the upper four bits and the count in the lower four: mode 1 with 3
      // records gives 0x13. At most 15 records can be counted.
      out.u8(static_cast<uint8_t>((fill.modeBits << 4) | (count & 0x0f)));
      for (const SwfGradientRecord& record : fill.records) {
        out.u8(record.ratio);
        writeColor(out, record.color, fill.type == 0x13 || alpha);
      }
      if (fill.type == 0x13) out.u16(static_cast<uint16_t>(fill.focalPoint));
      return;
    }
    case 0x40:
    case 0x41:
    case 0x42:
    case 0x43:
      out.u16(fill.bitmapId);
      writeMatrix(out, fill.matrix);
      out.align();
      return;
    default:
      return;
  }
}

void writeLineStyle(SwfBitWriter& out, const SwfLineStyle& line, int tagType) {
  out.align();
  out.u16(line.width);
  if (tagType != 83) {
    writeColor(out, line.color, tagType > 22);
    return;
  }
  out.ub(2, line.startCap);
  out.ub(2, line.join);
  out.ub(1, line.hasFill);
  out.ub(1, line.noHScale);
  out.ub(1, line.noVScale);
  out.ub(1, line.pixelHinting);
  // These five reserved bits bring the flags to 16, so the next field starts on a byte.
  out.ub(5, 0);
  out.ub(1, line.noClose);
  out.ub(2, line.endCap);
  // The miter limit comes before the fill or colour and is present only for join 2.
  if (line.join == 2) out.u16(line.miterLimit);
  if (line.hasFill)
    writeFillStyle(out, line.fill, tagType);
  else
    writeColor(out, line.color, true);
}

}  // namespace kestrtest
