// Writes the text tags of SWF movies: DefineFont (10), DefineFont2 (48), DefineFont3 (75),
// DefineFontInfo (13) and DefineFontInfo2 (62), DefineFontAlignZones (73), DefineText (11)
// and DefineText2 (33), DefineEditText (37) and CSMTextSettings (74), from the format's
// record layouts. Glyph outlines can be taken from FreeType's own outline of a glyph of a
// TrueType file, turned into shape records in the font's EM square.
//
//   SwfFont font;  font.tagType = 48;  font.name = "DejaVu Sans";
//   font.glyphs.push_back(outlineGlyph(kDejaVuSans, 'A', 1024));
//   SwfText text;  text.records.push_back({...});
//   std::vector<SwfTag> tags = {fontTag(font), textTag(text), ...};
//
// Every writer has damage hooks: fields that override what the data implies (counts,
// offsets, bit widths), a missing terminator, and cutBytes, which drops bytes from the
// end of the finished body.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "SwfShapeWriter.h"
#include "SwfWriter.h"

namespace kestrtest {

struct SwfFontGlyph {
  uint16_t code = 0;
  SwfShape outline;   // the glyph's shape records (bare, glyph form)
  int16_t advance = 0;
  SwfRect bounds = {0, 0, 0, 0};
};

struct SwfKerning {
  uint16_t left = 0, right = 0;
  int16_t adjustment = 0;
};

struct SwfFont {
  int tagType = 48;  // 10, 48 or 75
  uint16_t id = 1;
  std::string name = "Font";
  bool hasLayout = true;
  bool shiftJis = false, smallText = false, ansi = false;
  bool wideOffsets = false, wideCodes = true;
  bool italic = false, bold = false;
  uint8_t language = 1;
  std::vector<SwfFontGlyph> glyphs;
  int16_t ascent = 0, descent = 0, leading = 0;
  std::vector<SwfKerning> kerning;
  // Damage hooks: -1 writes the true value.
  int numGlyphs = -1;          // DefineFont2/3: the NumGlyphs field
  int codeTableOffsetDelta = 0;  // added to CodeTableOffset
  int firstOffset = -1;        // DefineFont: the first offset
  int kerningCount = -1;       // the KerningCount field
  int cutBytes = 0;
};

struct SwfFontInfo {
  int tagType = 13;  // 13 or 62
  uint16_t id = 1;
  std::string name = "Font";
  bool smallText = false, shiftJis = false, ansi = false, italic = false, bold = false, wideCodes = true;
  uint8_t language = 1;
  std::vector<uint16_t> codes;
  int cutBytes = 0;
};

struct SwfZoneRecord {
  std::vector<float> data;  // pairs: alignment coordinate, range (16-bit float exact values)
  bool maskX = false, maskY = false;
  int numZoneData = -1;  // damage: the NumZoneData field
};

struct SwfAlignZones {
  uint16_t id = 1;
  uint8_t csmTableHint = 0;
  std::vector<SwfZoneRecord> zones;
  int cutBytes = 0;
};

struct SwfTextGlyph {
  uint32_t index = 0;
  int32_t advance = 0;
};

struct SwfTextRecord {
  bool hasFont = false;
  uint16_t fontId = 0, height = 0;
  bool hasColor = false;
  uint8_t color[4] = {0, 0, 0, 255};
  bool hasX = false, hasY = false;
  int16_t x = 0, y = 0;
  std::vector<SwfTextGlyph> glyphs;
};

struct SwfText {
  int tagType = 11;  // 11 or 33
  uint16_t id = 2;
  SwfRect bounds = {0, 2000, 0, 400};
  SwfMatrix matrix;
  int glyphBits = -1, advanceBits = -1;  // -1: the narrowest that hold the values
  std::vector<SwfTextRecord> records;
  bool endByte = true;  // damage: false drops the closing zero
  int cutBytes = 0;
};

struct SwfEditText {
  uint16_t id = 3;
  SwfRect bounds = {0, 2000, 0, 400};
  bool wordWrap = false, multiline = false, password = false, readOnly = false;
  bool autoSize = false, noSelect = false, border = false, html = false, useOutlines = false;
  bool reserved11 = false, reserved15 = false;
  bool hasFont = false;
  uint16_t fontId = 0, height = 0;
  bool hasColor = false;
  uint8_t color[4] = {0, 0, 0, 255};
  bool hasMaxLength = false;
  uint16_t maxLength = 0;
  bool hasLayout = false;
  uint8_t align = 0;
  uint16_t leftMargin = 0, rightMargin = 0;
  int16_t indent = 0, leading = 0;
  std::string variableName;
  bool hasText = false;
  std::string initialText;
  bool terminateStrings = true;  // damage: false drops the zeros of both strings
  int cutBytes = 0;
};

struct SwfCsmTextSettings {
  uint16_t id = 2;
  uint8_t useFlashType = 1;  // 2 bits
  uint8_t gridFit = 0;       // 3 bits
  float thickness = 0.0f, sharpness = 0.0f;
};

SwfTag fontTag(const SwfFont& font);
SwfTag fontInfoTag(const SwfFontInfo& info);
SwfTag alignZonesTag(const SwfAlignZones& zones);
SwfTag textTag(const SwfText& text);
SwfTag editTextTag(const SwfEditText& text);
SwfTag csmTextSettingsTag(const SwfCsmTextSettings& settings);

// The 16-bit float of a value (sign, exponent biased by 16, 10 mantissa bits).
uint16_t float16Bits(float value);

// FreeType's outline of the code's glyph in the file, unhinted, scaled from the face's EM
// to emUnits (1024 or 20480) with y pointing down, as shape records filling with style 1;
// the advance scaled likewise. An empty outline when FreeType has no such glyph.
SwfFontGlyph outlineGlyph(const char* fontFile, uint16_t code, int emUnits);

}  // namespace kestrtest
