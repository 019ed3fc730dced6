/*
 * Builds the SWF tags for fonts, font info, alignment zones, static text, edit text and text
 * settings, and turns glyphs of real font files into SWF outlines through FreeType. Each tag
 * function writes its fields in order into a local writer and wraps the bytes in a SwfTag. Several
 * inputs have override fields that replace a computed count, offset or width, or cut bytes off the
 * end, so a caller can also produce damaged tags. A glyph from outlineGlyph can be put straight
 * into a SwfFont for fontTag.
 */
#include "SwfTextWriter.h"

#include <cmath>
#include <cstring>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

namespace kestrtest {

namespace {

// Drops the last bytes of the body. Zero or a negative number leaves it whole, and cutting more
// than it holds leaves it empty.
std::vector<unsigned char> cut(std::vector<unsigned char> body, int bytes) {
  if (bytes > 0) body.resize(body.size() > static_cast<size_t>(bytes) ? body.size() - bytes : 0);
  return body;
}

// The length is one byte and no terminator follows, so a name can have up to 255 bytes.
void writeName(SwfBitWriter& out, const std::string& name) {
  out.u8(static_cast<uint8_t>(name.size()));
  for (char c : name) out.u8(static_cast<uint8_t>(c));
}

void writeCode(SwfBitWriter& out, uint16_t code, bool wide) {
  if (wide) {
    out.u16(code);
  } else {
    out.u8(static_cast<uint8_t>(code));
  }
}

std::vector<unsigned char> defineFontBody(const SwfFont& font) {
  SwfBitWriter out;
  out.u16(font.id);
  const size_t count = font.glyphs.size();
  std::vector<std::vector<unsigned char>> shapes;
  for (const SwfFontGlyph& g : font.glyphs) shapes.push_back(g.outline.glyphBody());
  // Offsets count from the start of the offset table, so the first shape lies just behind its
  // two-byte entries. Two glyphs of 10 and 12 bytes get offsets 4 and 14.
  uint32_t offset = static_cast<uint32_t>(count * 2);
  for (size_t i = 0; i < count; ++i) {
    // The override replaces the first entry only; the later ones keep their computed values.
    out.u16(static_cast<uint16_t>(i == 0 && font.firstOffset >= 0 ? font.firstOffset : offset));
    offset += static_cast<uint32_t>(shapes[i].size());
  }
  // An empty font normally has no table at all; an override still writes this one entry.
  if (count == 0 && font.firstOffset >= 0) out.u16(static_cast<uint16_t>(font.firstOffset));
  for (const auto& s : shapes) out.bytes(s);
  return out.data();
}

std::vector<unsigned char> defineFont2Body(const SwfFont& font) {
  SwfBitWriter out;
  out.u16(font.id);
  out.ub(1, font.hasLayout);
  out.ub(1, font.shiftJis);
  out.ub(1, font.smallText);
  out.ub(1, font.ansi);
  out.ub(1, font.wideOffsets);
  out.ub(1, font.wideCodes);
  out.ub(1, font.italic);
  out.ub(1, font.bold);
  out.u8(font.language);
  writeName(out, font.name);
  const size_t count = font.glyphs.size();
  // The override changes only the stored count. The tables below still follow the real glyph list.
  out.u16(static_cast<uint16_t>(font.numGlyphs >= 0 ? font.numGlyphs : static_cast<int>(count)));
  std::vector<std::vector<unsigned char>> shapes;
  for (const SwfFontGlyph& g : font.glyphs) shapes.push_back(g.outline.glyphBody());
  const uint32_t entry = font.wideOffsets ? 4 : 2;
  // The table has one more entry than there are glyphs, for the code table's offset. With two-byte
  // entries and glyphs of 10 and 12 bytes, it holds 6, 16 and 28.
  uint32_t offset = static_cast<uint32_t>((count + 1) * entry);
  auto writeOffset = [&](uint32_t value) {
    if (font.wideOffsets) {
      out.u32(value);
    } else {
      out.u16(static_cast<uint16_t>(value));
    }
  };
  for (size_t i = 0; i < count; ++i) {
    writeOffset(offset);
    offset += static_cast<uint32_t>(shapes[i].size());
  }
  // After the loop, offset points just past the last shape, where the codes begin; a delta other
  // than 0 moves the stored value away from them.
  writeOffset(offset + static_cast<uint32_t>(font.codeTableOffsetDelta));
  for (const auto& s : shapes) out.bytes(s);
  for (const SwfFontGlyph& g : font.glyphs) writeCode(out, g.code, font.wideCodes);
  if (font.hasLayout) {
    out.u16(static_cast<uint16_t>(font.ascent));
    out.u16(static_cast<uint16_t>(font.descent));
    out.u16(static_cast<uint16_t>(font.leading));
    // Advances, bounds and kerning are separate tables, each in glyph or pair order, so the glyphs
    // are walked once per table.
    for (const SwfFontGlyph& g : font.glyphs) out.u16(static_cast<uint16_t>(g.advance));
    for (const SwfFontGlyph& g : font.glyphs) writeRect(out, g.bounds);
    out.align();
    out.u16(static_cast<uint16_t>(font.kerningCount >= 0 ? font.kerningCount : static_cast<int>(font.kerning.size())));
    for (const SwfKerning& k : font.kerning) {
      writeCode(out, k.left, font.wideCodes);
      writeCode(out, k.right, font.wideCodes);
      out.u16(static_cast<uint16_t>(k.adjustment));
    }
  }
  return out.data();
}

// Finds the narrowest width that fits every glyph in all records, since the tag stores a single
// width for each field. Without glyphs it is 0.
int bitsFor(const SwfText& text, bool advances) {
  int bits = 0;
  for (const SwfTextRecord& r : text.records) {
    for (const SwfTextGlyph& g : r.glyphs) {
      const int b = advances ? SwfBitWriter::signedBits(g.advance) : SwfBitWriter::unsignedBits(g.index);
      if (b > bits) bits = b;
    }
  }
  return bits;
}

}  // namespace

SwfTag fontTag(const SwfFont& font) {
  std::vector<unsigned char> body = font.tagType == 10 ? defineFontBody(font) : defineFont2Body(font);
  return SwfTag{font.tagType, cut(body, font.cutBytes), true};
}

SwfTag fontInfoTag(const SwfFontInfo& info) {
  SwfBitWriter out;
  out.u16(info.id);
  writeName(out, info.name);
  out.ub(2, 0);
  out.ub(1, info.smallText);
  out.ub(1, info.shiftJis);
  out.ub(1, info.ansi);
  out.ub(1, info.italic);
  out.ub(1, info.bold);
  out.ub(1, info.wideCodes);
  // Only tag type 62 has a language byte between the flags and the codes.
  if (info.tagType == 62) out.u8(info.language);
  for (uint16_t c : info.codes) writeCode(out, c, info.wideCodes);
  return SwfTag{info.tagType, cut(out.data(), info.cutBytes), true};
}

// Packs a float into 16 bits: sign, five exponent bits with bias 16, ten mantissa bits. Going from
// bias 127 to 16 subtracts 111, so 1.0 has exponent 16 and gives 0x4000, and -1.5 gives 0xC200.
// Extra mantissa bits are cut off, not rounded. Non-zero magnitudes should lie from 2^-15 to below
// 2^16, as the exponent is masked to five bits.
uint16_t float16Bits(float value) {
  if (value == 0.0f) return 0;
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  const uint32_t sign = bits >> 31;
  const int exponent = static_cast<int>((bits >> 23) & 0xFF) - 111;
  const uint32_t mantissa = (bits >> 13) & 0x3FF;
  return static_cast<uint16_t>((sign << 15) | (static_cast<uint32_t>(exponent & 0x1F) << 10) | mantissa);
}

SwfTag alignZonesTag(const SwfAlignZones& zones) {
  SwfBitWriter out;
  out.u16(zones.id);
  out.ub(2, zones.csmTableHint);
  out.ub(6, 0);
  for (const SwfZoneRecord& z : zones.zones) {
    // Each zone takes two floats, so four values count as 2 zones unless the count is overridden.
    out.u8(static_cast<uint8_t>(z.numZoneData >= 0 ? z.numZoneData : static_cast<int>(z.data.size() / 2)));
    for (float v : z.data) out.u16(float16Bits(v));
    out.ub(6, 0);
    out.ub(1, z.maskY);
    out.ub(1, z.maskX);
  }
  return SwfTag{73, cut(out.data(), zones.cutBytes), true};
}

SwfTag textTag(const SwfText& text) {
  SwfBitWriter out;
  out.u16(text.id);
  writeRect(out, text.bounds);
  writeMatrix(out, text.matrix);
  // Both widths hold for the whole tag and are written ahead of the records, so they have to be
  // settled before any glyph goes out.
  const int glyphBits = text.glyphBits >= 0 ? text.glyphBits : bitsFor(text, false);
  const int advanceBits = text.advanceBits >= 0 ? text.advanceBits : bitsFor(text, true);
  out.u8(static_cast<uint8_t>(glyphBits));
  out.u8(static_cast<uint8_t>(advanceBits));
  for (const SwfTextRecord& r : text.records) {
    out.ub(1, 1);  // a style record
    out.ub(3, 0);
    out.ub(1, r.hasFont);
    out.ub(1, r.hasColor);
    out.ub(1, r.hasY);
    out.ub(1, r.hasX);
    if (r.hasFont) out.u16(r.fontId);
    if (r.hasColor) {
      // Tag type 33 stores RGBA, the others RGB.
      for (int i = 0; i < (text.tagType == 33 ? 4 : 3); ++i) out.u8(r.color[i]);
    }
    // The x offset is written before y although its flag comes after; the height belongs to the
    // font but follows both offsets.
    if (r.hasX) out.u16(static_cast<uint16_t>(r.x));
    if (r.hasY) out.u16(static_cast<uint16_t>(r.y));
    if (r.hasFont) out.u16(r.height);
    out.u8(static_cast<uint8_t>(r.glyphs.size()));
    for (const SwfTextGlyph& g : r.glyphs) {
      // Fields wider than 32 bits (damaged tags) carry zero bits above the value.
      if (glyphBits > 32) out.ub(glyphBits - 32, 0);
      out.ub(glyphBits > 32 ? 32 : glyphBits, g.index);
      if (advanceBits > 32) out.ub(advanceBits - 32, 0);
      out.sb(advanceBits > 32 ? 32 : advanceBits, g.advance);
    }
    // Glyph entries are bit-packed, so the next record or the end byte needs a fresh byte.
    out.align();
  }
  // A zero byte where a record's flags would stand ends the list.
  if (text.endByte) out.u8(0);
  return SwfTag{text.tagType, cut(out.data(), text.cutBytes), true};
}

SwfTag editTextTag(const SwfEditText& t) {
  SwfBitWriter out;
  out.u16(t.id);
  writeRect(out, t.bounds);
  out.align();
  // Sixteen one-bit flags fill two bytes; the has flags decide which of the fields below are
  // present, so a value whose flag is off is ignored.
  out.ub(1, t.hasText);
  out.ub(1, t.wordWrap);
  out.ub(1, t.multiline);
  out.ub(1, t.password);
  out.ub(1, t.readOnly);
  out.ub(1, t.hasColor);
  out.ub(1, t.hasMaxLength);
  out.ub(1, t.hasFont);
  out.ub(1, t.reserved11);
  out.ub(1, t.autoSize);
  out.ub(1, t.hasLayout);
  out.ub(1, t.noSelect);
  out.ub(1, t.border);
  out.ub(1, t.reserved15);
  out.ub(1, t.html);
  out.ub(1, t.useOutlines);
  if (t.hasFont) {
    out.u16(t.fontId);
    out.u16(t.height);
  }
  if (t.hasColor) {
    for (int i = 0; i < 4; ++i) out.u8(t.color[i]);
  }
  if (t.hasMaxLength) out.u16(t.maxLength);
  if (t.hasLayout) {
    out.u8(t.align);
    out.u16(t.leftMargin);
    out.u16(t.rightMargin);
    out.u16(static_cast<uint16_t>(t.indent));
    out.u16(static_cast<uint16_t>(t.leading));
  }
  // The variable name has no flag and is always written; an empty one still gets its terminator if
  // terminateStrings is set.
  for (char c : t.variableName) out.u8(static_cast<uint8_t>(c));
  if (t.terminateStrings) out.u8(0);
  if (t.hasText) {
    for (char c : t.initialText) out.u8(static_cast<uint8_t>(c));
    if (t.terminateStrings) out.u8(0);
  }
  return SwfTag{37, cut(out.data(), t.cutBytes), true};
}

SwfTag csmTextSettingsTag(const SwfCsmTextSettings& s) {
  SwfBitWriter out;
  out.u16(s.id);
  out.ub(2, s.useFlashType);
  out.ub(3, s.gridFit);
  out.ub(3, 0);
  uint32_t bits;
  std::memcpy(&bits, &s.thickness, 4);
  out.u32(bits);
  std::memcpy(&bits, &s.sharpness, 4);
  out.u32(bits);
  out.u8(0);
  return SwfTag{74, out.data(), true};
}

namespace {

// State handed to the FreeType callbacks. It scales font units and negates y, since font outlines
// point up and SWF coordinates point down.
struct OutlineSink {
  SwfShape* shape;
  double scale;
  bool first;
  int32_t x(const FT_Vector* v) const { return static_cast<int32_t>(std::lround(v->x * scale)); }
  int32_t y(const FT_Vector* v) const { return static_cast<int32_t>(std::lround(-v->y * scale)); }
};

int moveTo(const FT_Vector* to, void* user) {
  OutlineSink* s = static_cast<OutlineSink*>(user);
  s->shape->moveTo(s->x(to), s->y(to));
  // One fill selection stays in force for all later contours, so only the first contour sets it.
  if (s->first) s->shape->fill0(1);
  s->first = false;
  // A non-zero result would make FT_Outline_Decompose stop early.
  return 0;
}
int lineTo(const FT_Vector* to, void* user) {
  OutlineSink* s = static_cast<OutlineSink*>(user);
  s->shape->lineTo(s->x(to), s->y(to));
  return 0;
}
int conicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
  OutlineSink* s = static_cast<OutlineSink*>(user);
  s->shape->curveTo(s->x(control), s->y(control), s->x(to), s->y(to));
  return 0;
}
// SWF has only quadratic curves, so one curve with the midpoint of both controls stands in for the
// cubic: (0, 100) and (100, 100) give (50, 100). The end points are exact, the path between them
// is an approximation.
int cubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
  FT_Vector mid = {(c1->x + c2->x) / 2, (c1->y + c2->y) / 2};
  return conicTo(&mid, to, user);
}

}  // namespace

// Loads one character and scales it to emUnits per em. If FreeType, the file or the character
// can't be loaded, the glyph comes back with just its code set.
SwfFontGlyph outlineGlyph(const char* fontFile, uint16_t code, int emUnits) {
  SwfFontGlyph glyph;
  glyph.code = code;
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib)) return glyph;
  FT_Face face = nullptr;
  if (FT_New_Face(lib, fontFile, 0, &face) == 0) {
    // Without scaling, all values are in font units, so sink.scale alone converts them: 1024 units
    // for a 2048-unit em give 0.5, and an advance of 1000 becomes 500.
    if (FT_Load_Char(face, code, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) == 0) {
      OutlineSink sink{&glyph.outline, static_cast<double>(emUnits) / face->units_per_EM, true};
      FT_Outline_Funcs funcs = {moveTo, lineTo, conicTo, cubicTo, 0, 0};
      FT_Outline_Decompose(&face->glyph->outline, &funcs, &sink);
      glyph.advance = static_cast<int16_t>(std::lround(face->glyph->metrics.horiAdvance * sink.scale));
      FT_BBox box;
      // The control box also encloses off-curve points, so the bounds can be larger than the
      // visible outline.
      FT_Outline_Get_CBox(&face->glyph->outline, &box);
      // The order is x min, x max, y min, y max. Negating y swaps its ends, so the font's yMax
      // gives the smallest y: 1400 at scale 0.5 becomes -700.
      glyph.bounds = {static_cast<int32_t>(std::lround(box.xMin * sink.scale)),
                      static_cast<int32_t>(std::lround(box.xMax * sink.scale)),
                      static_cast<int32_t>(std::lround(-box.yMax * sink.scale)),
                      static_cast<int32_t>(std::lround(-box.yMin * sink.scale))};
    }
    // The face belongs to the library, so it is released first.
    FT_Done_Face(face);
  }
  FT_Done_FreeType(lib);
  return glyph;
}

}  // namespace kestrtest
