/*
 * Builds morph tag bodies in which every style holds a start and an end value side by side.
 * writeMorphShape drives the rest: it writes the styles and start edges into a separate buffer,
 * because their size has to stand in front of them, then assembles id, bounds, offset, that buffer
 * and the end edges. The tag type decides whether the extra bounds, flags and longer line styles
 * appear.
 */
#include "SwfMorphWriter.h"

#include <cstddef>

namespace kestrtest {

namespace {

void writeRgba(SwfBitWriter& out, const SwfColor& c) {
  out.u8(c.r);
  out.u8(c.g);
  out.u8(c.b);
  out.u8(c.a);
}

// The byte 255 announces a 16-bit count, so a count of exactly 255 already needs the long form.
// With forceLong, a count of 3 is written as 255 and then a 16-bit 3.
void writeCount(SwfBitWriter& out, size_t count, bool forceLong) {
  if (count >= 255 || forceLong) {
    out.u8(255);
    out.u16(static_cast<uint16_t>(count));
  } else {
    out.u8(static_cast<uint8_t>(count));
  }
}

}  // namespace

void writeMorphFillStyle(SwfBitWriter& out, const SwfMorphFillStyle& fill) {
  out.align();
  out.u8(fill.type);
  switch (fill.type) {
    case 0x00:
      writeRgba(out, fill.startColor);
      writeRgba(out, fill.endColor);
      return;
    case 0x10:
    case 0x12:
      writeMatrix(out, fill.startMatrix);
      // A matrix can end in the middle of a byte; the next matrix and the byte fields after it
      // start on a byte boundary.
      out.align();
      writeMatrix(out, fill.endMatrix);
      out.align();
      out.u8(static_cast<uint8_t>(fill.records.size()));
      for (const SwfMorphGradientRecord& record : fill.records) {
        out.u8(record.start.ratio);
        writeRgba(out, record.start.color);
        out.u8(record.end.ratio);
        writeRgba(out, record.end.color);
      }
      return;
    case 0x40:
    case 0x41:
    case 0x42:
    case 0x43:
      out.u16(fill.bitmapId);
      writeMatrix(out, fill.startMatrix);
      out.align();
      writeMatrix(out, fill.endMatrix);
      out.align();
      return;
    // An unknown type leaves just its type byte in the output.
    default:
      return;
  }
}

void writeMorphLineStyle(SwfBitWriter& out, const SwfMorphLineStyle& line, int tagType) {
  out.align();
  out.u16(line.startWidth);
  out.u16(line.endWidth);
  if (tagType == 84) {
    // The ten fields up to endCap add up to 16 bits, so what follows starts on a byte again.
    out.ub(2, line.startCap);
    out.ub(2, line.join);
    out.ub(1, line.hasFill);
    out.ub(1, line.noHScale);
    out.ub(1, line.noVScale);
    out.ub(1, line.pixelHinting);
    out.ub(5, line.reserved);
    out.ub(1, line.noClose);
    out.ub(2, line.endCap);
    if (line.join == 2) out.u16(line.miterLimit);
    if (line.hasFill) {
      writeMorphFillStyle(out, line.fill);
      // A fill takes the place of both colours, so they must not be written as well.
      return;
    }
  }
  writeRgba(out, line.startColor);
  writeRgba(out, line.endColor);
}

std::vector<unsigned char> writeMorphShape(int id, const SwfMorphShape& morph) {
  // Everything between the offset field and the end edges, written apart to measure it.
  SwfBitWriter styles;
  writeCount(styles, morph.fills.size(), morph.longFillCount);
  for (const SwfMorphFillStyle& fill : morph.fills) writeMorphFillStyle(styles, fill);
  styles.align();
  writeCount(styles, morph.lines.size(), morph.longLineCount);
  for (const SwfMorphLineStyle& line : morph.lines) writeMorphLineStyle(styles, line, morph.tagType);
  styles.align();
  styles.bytes(morph.startEdges);
  const std::vector<unsigned char> middle = styles.data();

  SwfBitWriter out;
  out.u16(static_cast<uint16_t>(id));
  writeRect(out, morph.startBounds);
  out.align();
  writeRect(out, morph.endBounds);
  out.align();
  if (morph.tagType == 84) {
    writeRect(out, morph.startEdgeBounds);
    out.align();
    writeRect(out, morph.endEdgeBounds);
    out.align();
    out.ub(6, morph.reserved);
    out.ub(1, morph.usesNonScalingStrokes);
    out.ub(1, morph.usesScalingStrokes);
  }
  // Counts the bytes after this field up to the end edges. One solid fill (1 count + 1 type + 8
  // colour bytes), no lines (1 count byte) and 10 bytes of start edges give 21.
  out.u32(static_cast<uint32_t>(middle.size()));
  out.bytes(middle);
  out.bytes(morph.endEdges);
  return out.data();
}

}  // namespace kestrtest
