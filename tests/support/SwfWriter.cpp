/*
 * Builds SWF byte streams in memory on one bit writer, which keeps finished bytes in a vector and
 * the unfinished byte in an accumulator. The rectangle, matrix and colour writers append to the
 * caller's writer, while the tag, placement and image writers fill their own and return its bytes.
 * Byte-sized writes pad the open byte first, so bit fields and whole numbers can follow each other
 * without an explicit align. Lengths stand ahead of the data they measure, so a tag's body must be
 * complete before its header is made, and the movie's body before the file header.
 */
#include "SwfWriter.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>

namespace kestrtest {

// Bits enter from the highest down, so ub(5, 3) appends 00011. A width of 0 writes nothing, bits
// of value above the width are dropped, and the width must not exceed 32, the size of value.
void SwfBitWriter::ub(int bits, uint32_t value) {
  for (int i = bits - 1; i >= 0; --i) {
    m_current = (m_current << 1) | ((value >> i) & 1u);
    if (++m_used == 8) {
      m_bytes.push_back(static_cast<unsigned char>(m_current));
      m_current = 0;
      m_used = 0;
    }
  }
}

// The cast keeps the two's complement pattern and ub takes its low bits: -2 in 3 bits becomes 110.
// A field narrower than signedBits(value) would lose the sign.
void SwfBitWriter::sb(int bits, int32_t value) { ub(bits, static_cast<uint32_t>(value)); }

// On a byte boundary this adds nothing, so repeated calls are harmless; after 5 bits it adds 3
// zeros, and ub then stores the byte.
void SwfBitWriter::align() {
  if (m_used > 0) ub(8 - m_used, 0);
}

void SwfBitWriter::u8(uint8_t value) {
  align();
  m_bytes.push_back(value);
}

// Low byte first: 0x0102 is stored as 02 01. Only the first u8 can add padding, since the writer
// is aligned after it.
void SwfBitWriter::u16(uint16_t value) {
  u8(static_cast<uint8_t>(value));
  u8(static_cast<uint8_t>(value >> 8));
}

void SwfBitWriter::u32(uint32_t value) {
  u16(static_cast<uint16_t>(value));
  u16(static_cast<uint16_t>(value >> 16));
}

// Closes the open byte even when data is empty.
void SwfBitWriter::bytes(const std::vector<unsigned char>& data) {
  align();
  m_bytes.insert(m_bytes.end(), data.begin(), data.end());
}

void SwfBitWriter::text(const char* zeroTerminated) {
  align();
  for (const char* p = zeroTerminated; *p; ++p) m_bytes.push_back(static_cast<unsigned char>(*p));
  m_bytes.push_back(0);
}

// Works on a copy, so the open byte stays open and writing can continue. The accumulator holds its
// bits at the low end, hence the shift: a pending 101 comes out as 10100000.
std::vector<unsigned char> SwfBitWriter::data() const {
  std::vector<unsigned char> out = m_bytes;
  if (m_used > 0) out.push_back(static_cast<unsigned char>(m_current << (8 - m_used)));
  return out;
}

int SwfBitWriter::signedBits(int32_t value) {
  // Widened to 64 bits so that the limit for 32 bits, 2 to the 31st, can be represented. The loop
  // stops at the first signed range that holds the value: 127 takes 8 bits, 128 takes 9 and -128
  // takes 8.
  int64_t v = value;
  int bits = 1;
  while (v < -(int64_t{1} << (bits - 1)) || v >= (int64_t{1} << (bits - 1))) ++bits;
  return bits;
}

int SwfBitWriter::unsignedBits(uint32_t value) {
  int bits = 0;
  while (bits < 32 && (uint64_t{value} >> bits) != 0) ++bits;
  return bits;
}

// Zeros don't widen the field, so an all-zero rectangle is just the five-bit width. For {0, 11000,
// 0, 8000} the width is 15, giving 5 + 4 * 15 = 65 bits. The end is left unpadded for the next
// aligned write to close. The width field holds at most 31, which also limits an explicit bits.
void writeRect(SwfBitWriter& out, const SwfRect& rect, int bits) {
  if (bits < 0) {
    bits = 0;
    for (int32_t v : {rect.xMin, rect.xMax, rect.yMin, rect.yMax})
      if (v != 0) bits = std::max(bits, SwfBitWriter::signedBits(v));
  }
  out.align();
  out.ub(5, static_cast<uint32_t>(bits));
  for (int32_t v : {rect.xMin, rect.xMax, rect.yMin, rect.yMax}) out.sb(bits, v);
}

// Both values of a pair share one width, so the wider one decides: 1 and 300 give 10.
static int pairBits(int32_t a, int32_t b) {
  return std::max(SwfBitWriter::signedBits(a), SwfBitWriter::signedBits(b));
}

// Scale and rotation are each announced by a flag, but the translation's width is present in every
// matrix, with 0 standing for no movement. A default matrix is therefore 7 zero bits. A scale of
// 1.0 is 65536 and needs 18 bits, one of them the sign.
void writeMatrix(SwfBitWriter& out, const SwfMatrix& m) {
  out.align();
  out.ub(1, m.hasScale);
  if (m.hasScale) {
    int bits = pairBits(m.scaleX, m.scaleY);
    out.ub(5, static_cast<uint32_t>(bits));
    out.sb(bits, m.scaleX);
    out.sb(bits, m.scaleY);
  }
  out.ub(1, m.hasRotate);
  if (m.hasRotate) {
    int bits = pairBits(m.rotateSkew0, m.rotateSkew1);
    out.ub(5, static_cast<uint32_t>(bits));
    out.sb(bits, m.rotateSkew0);
    out.sb(bits, m.rotateSkew1);
  }
  int bits = (m.translateX == 0 && m.translateY == 0) ? 0 : pairBits(m.translateX, m.translateY);
  out.ub(5, static_cast<uint32_t>(bits));
  if (bits > 0) {
    out.sb(bits, m.translateX);
    out.sb(bits, m.translateY);
  }
}

void writeCxform(SwfBitWriter& out, const SwfCxform& c, bool withAlpha) {
  const int channels = withAlpha ? 4 : 3;
  // One width serves both groups, so it is settled before anything is written. Its field has four
  // bits, so values must fit in 15 signed bits; the neutral multiplier 256 takes 10.
  int bits = 1;
  for (int i = 0; i < channels; ++i) {
    if (c.hasMultiply) bits = std::max(bits, SwfBitWriter::signedBits(c.multiply[i]));
    if (c.hasAdd) bits = std::max(bits, SwfBitWriter::signedBits(c.add[i]));
  }
  out.align();
  // The add flag comes before the multiply flag, yet the multiply values come before the add
  // values.
  out.ub(1, c.hasAdd);
  out.ub(1, c.hasMultiply);
  out.ub(4, static_cast<uint32_t>(bits));
  if (c.hasMultiply)
    for (int i = 0; i < channels; ++i) out.sb(bits, c.multiply[i]);
  if (c.hasAdd)
    for (int i = 0; i < channels; ++i) out.sb(bits, c.add[i]);
}

std::vector<unsigned char> tagHeader(int type, int length, bool forceLong) {
  SwfBitWriter out;
  // The type sits above six length bits, and 63 there means that a 32-bit length follows, so 62 is
  // the longest short form. Type 9 with length 3 gives 0x0243, stored as 43 02.
  if (length < 63 && !forceLong) {
    out.u16(static_cast<uint16_t>((type << 6) | length));
  } else {
    out.u16(static_cast<uint16_t>((type << 6) | 0x3F));
    out.u32(static_cast<uint32_t>(length));
  }
  return out.data();
}

// Inner headers take their lengths from the bodies; forgedLength is not consulted here. The end
// tag is appended, so inner should not bring its own.
SwfTag spriteTag(int id, int frames, const std::vector<SwfTag>& inner) {
  SwfBitWriter body;
  body.u16(static_cast<uint16_t>(id));
  body.u16(static_cast<uint16_t>(frames));
  for (const SwfTag& tag : inner) {
    body.bytes(tagHeader(tag.type, static_cast<int>(tag.body.size()), tag.longHeader));
    body.bytes(tag.body);
  }
  body.bytes(tagHeader(0, 0));
  return {39, body.data(), true};
}

std::vector<unsigned char> writeSwfFile(const SwfHeader& header, const std::vector<SwfTag>& tags, bool compressed) {
  SwfBitWriter body;
  writeRect(body, header.frame);
  body.u16(header.frameRate);
  body.u16(header.frameCount);
  for (const SwfTag& tag : tags) {
    // The body is still written whole, so only the stated length disagrees with it. No end tag is
    // added by this function: the caller's list has to include one.
    if (tag.forgedLength) {
      body.u16(static_cast<uint16_t>((tag.type << 6) | 0x3F));
      body.u32(static_cast<uint32_t>(tag.length));
    } else {
      body.bytes(tagHeader(tag.type, static_cast<int>(tag.body.size()), tag.longHeader));
    }
    body.bytes(tag.body);
  }
  std::vector<unsigned char> rest = body.data();
  // The 8 counts the signature, version and length bytes that precede rest. It is taken before
  // compression, so both file kinds state the same length.
  const uint32_t fileLength = static_cast<uint32_t>(rest.size() + 8);
  std::vector<unsigned char> file = {static_cast<unsigned char>(compressed ? 'C' : 'F'), 'W', 'S',
                                     static_cast<unsigned char>(header.version),
                                     static_cast<unsigned char>(fileLength), static_cast<unsigned char>(fileLength >> 8),
                                     static_cast<unsigned char>(fileLength >> 16),
                                     static_cast<unsigned char>(fileLength >> 24)};
  if (!compressed) {
    file.insert(file.end(), rest.begin(), rest.end());
    return file;
  }
  // compressBound gives an upper limit; compress2 then replaces packedSize with the real size, and
  // only that many bytes are appended.
  uLongf packedSize = compressBound(static_cast<uLong>(rest.size()));
  std::vector<unsigned char> packed(packedSize);
  compress2(packed.data(), &packedSize, rest.data(), static_cast<uLong>(rest.size()), 9);
  file.insert(file.end(), packed.begin(), packed.begin() + static_cast<long>(packedSize));
  return file;
}

}  // namespace kestrtest

namespace kestrtest {

std::vector<unsigned char> writePlacement(const SwfPlacement& p) {
  SwfBitWriter out;
  // These eight flags fill one byte, highest bit first. The optional fields further down follow
  // their own fixed order, not that of the flags.
  out.ub(1, p.hasActions ? 1 : 0);
  out.ub(1, p.clipDepth >= 0 ? 1 : 0);
  out.ub(1, p.name ? 1 : 0);
  out.ub(1, p.ratio >= 0 ? 1 : 0);
  out.ub(1, p.hasCxform ? 1 : 0);
  out.ub(1, p.hasMatrix ? 1 : 0);
  out.ub(1, p.characterId >= 0 ? 1 : 0);
  out.ub(1, p.move ? 1 : 0);
  if (p.type == 70) {
    out.ub(6, 0);
    out.ub(1, p.blendMode >= 0 ? 1 : 0);
    out.ub(1, p.hasFilters ? 1 : 0);
  }
  out.u16(static_cast<uint16_t>(p.depth));
  if (p.characterId >= 0) out.u16(static_cast<uint16_t>(p.characterId));
  if (p.hasMatrix) writeMatrix(out, p.matrix);
  if (p.hasCxform) writeCxform(out, p.cxform, true);
  if (p.ratio >= 0) out.u16(static_cast<uint16_t>(p.ratio));
  if (p.name) out.text(p.name);
  if (p.clipDepth >= 0) out.u16(static_cast<uint16_t>(p.clipDepth));
  if (p.type == 70 && p.hasFilters) {
    out.u8(static_cast<uint8_t>(p.blurs.size()));
    for (int pixels : p.blurs) {
      out.u8(1);  // blur
      // Pixels become 16.16 fixed point, once for each direction: 4 is written as 0x00040000.
      out.u32(static_cast<uint32_t>(pixels) << 16);
      out.u32(static_cast<uint32_t>(pixels) << 16);
      out.u8(1 << 3);  // one pass
    }
  }
  if (p.blendMode >= 0) out.u8(static_cast<uint8_t>(p.blendMode));
  if (p.hasActions) {
    const bool wide = p.version > 5;
    out.u16(0);
    uint32_t all = 0;
    // The union of the events of all records goes ahead of the list.
    for (const SwfClipAction& a : p.actions) all |= a.flags;
    if (wide) out.u32(all); else out.u16(static_cast<uint16_t>(all));
    for (const SwfClipAction& a : p.actions) {
      if (wide) out.u32(a.flags); else out.u16(static_cast<uint16_t>(a.flags));
      const bool key = (a.flags & (1u << 17)) != 0;
      // The key code counts towards the record's length: 10 action bytes with a key give 11,
      // before lengthDelta is added.
      out.u32(static_cast<uint32_t>(static_cast<int>(a.actions.size()) + (key ? 1 : 0) + a.lengthDelta));
      if (key) out.u8(a.keyCode);
      out.bytes(a.actions);
    }
    // Zero flags end the list, in the same width as the flags of the records.
    if (wide) out.u32(0); else out.u16(0);
  }
  return out.data();
}

}  // namespace kestrtest

namespace kestrtest {

std::vector<unsigned char> zlibCompress(const std::vector<unsigned char>& data) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::vector<unsigned char> out(size);
  compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()), 9);
  // The buffer was sized for the worst case; size now holds what compress2 wrote.
  out.resize(size);
  return out;
}

std::vector<unsigned char> writeLosslessBitmap(const SwfLosslessBitmap& bitmap) {
  SwfBitWriter out;
  out.u16(static_cast<uint16_t>(bitmap.id));
  out.u8(static_cast<uint8_t>(bitmap.format));
  out.u16(static_cast<uint16_t>(bitmap.width));
  out.u16(static_cast<uint16_t>(bitmap.height));
  // Storing one less lets a full table of 256 entries fit the byte, as 255.
  if (bitmap.format == 3) out.u8(static_cast<uint8_t>(bitmap.tableEntries - 1));
  out.bytes(zlibCompress(bitmap.data));
  return out.data();
}

std::vector<unsigned char> writeNativeImage(int id, int width, int height, bool compressed,
                                            const std::vector<unsigned char>& file) {
  SwfBitWriter out;
  out.u16(static_cast<uint16_t>(id));
  out.u16(static_cast<uint16_t>(width));
  out.u16(static_cast<uint16_t>(height));
  out.u8(compressed ? 1 : 0);
  // This is the size before compression, even when the deflated bytes follow.
  out.u32(static_cast<uint32_t>(file.size()));
  out.bytes(compressed ? zlibCompress(file) : file);
  return out.data();
}

}  // namespace kestrtest
