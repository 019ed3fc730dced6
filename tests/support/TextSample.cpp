/*
 * Builds a small SWF movie in memory as a list of tags and turns the list into file bytes at the
 * end. The script is compiled and the glyph outlines are read first, and a failure in either gives
 * an empty result. Fonts, bitmap, text and fields are then defined under the shared character ids,
 * and placement tags put them on the stage by id. The script refers to fields, variable and bitmap
 * by name, so these strings must agree across the tags.
 */
#include "TextSample.h"

#include <string>

#include "ScriptCompiler.h"
#include "SwfFilterWriter.h"
#include "SwfTextWriter.h"
#include "SwfWriter.h"

namespace kestrtest {

// writeTextSampleSwf picks boxes by index, so the order is fixed; the names become the instance
// names that kScript uses.
const TextSampleBox kTextSampleBoxes[4] = {
    {"entryField", 10, 40, 200, 28},
    {"htmlField", 10, 76, 300, 56},
    {"glowText", 10, 140, 200, 36},
    {"shadowText", 10, 186, 200, 36},
};

namespace {

enum : uint16_t { kOutlineFont = 1, kStaticText, kDeviceFont, kEntry, kHtml, kGlow, kShadow, kDot };

const char kDeviceFontName[] = "Bitstream Vera Sans";
const char kStaticString[] = "Static text";

// A text is set before its setTextFormat call, because that call formats only characters already
// present. "dot" must match the exported name, and "entry" the input field's variableName.
const char kScript[] =
    "glowText.text = 'Glowing';"
    "shadowText.text = 'Shadowed';"
    "var g = new TextFormat(); g.color = 0x40FF40; g.size = 24; glowText.setTextFormat(g);"
    "var s = new TextFormat(); s.color = 0xFFFFFF; s.align = 'right'; shadowText.setTextFormat(s);"
    "htmlField.htmlText = '<p><font face=\"Bitstream Vera Sans\" color=\"#FF8000\" size=\"20\">Warm</font> "
    "<font color=\"#00C0FF\" size=\"14\">cool</font> <img src=\"dot\"></p>';"
    "entry = 'Hello';"
    "Selection.setFocus(entryField);"
    "_root.stop();";

// Positions go out in twips, 20 to a pixel: x = 10 becomes 200. Only the box's name and corner are
// used here; its size belongs to the field definition. A non-empty filters must already begin with
// its count byte, since it is appended as it is.
SwfTag placeTag(uint16_t id, int depth, const TextSampleBox& box, const std::vector<unsigned char>& filters) {
  SwfBitWriter out;
  out.u8(0x20 | 0x04 | 0x02);  // name, matrix, character
  out.u8(filters.empty() ? 0 : 0x01);
  out.u16(static_cast<uint16_t>(depth));
  out.u16(id);
  SwfMatrix m;
  m.translateX = box.x * 20;
  m.translateY = box.y * 20;
  writeMatrix(out, m);
  out.text(box.name);
  out.bytes(filters);
  return {70, out.data()};
}

SwfEditText field(uint16_t id, const TextSampleBox& box, uint16_t pixels, uint32_t rgb) {
  SwfEditText t;
  t.id = id;
  // The bounds start at 0 because the placement matrix carries the position; a 200 x 28 box gives
  // 4000 by 560 twips.
  t.bounds = {0, box.w * 20, 0, box.h * 20};
  t.hasFont = true;
  t.fontId = kDeviceFont;
  t.height = static_cast<uint16_t>(pixels * 20);
  t.hasColor = true;
  t.color[0] = static_cast<uint8_t>(rgb >> 16);
  t.color[1] = static_cast<uint8_t>(rgb >> 8);
  t.color[2] = static_cast<uint8_t>(rgb);
  t.hasLayout = true;
  t.leftMargin = 40;  // 2 pixels
  return t;
}

// The outline font of the static text's letters and the text itself.
bool outlineText(const char* fontFile, std::vector<SwfTag>& tags) {
  SwfFont font;
  font.id = kOutlineFont;
  font.name = kDeviceFontName;  // the game draws every font by name through its device fonts
  font.ascent = 950;
  font.descent = 250;
  SwfTextRecord record;
  record.hasFont = record.hasColor = record.hasX = record.hasY = true;
  record.fontId = kOutlineFont;
  record.height = kTextSampleStaticSize * 20;
  record.color[0] = 255, record.color[1] = 255, record.color[2] = 255;
  record.x = kTextSampleStaticX * 20;
  record.y = kTextSampleStaticY * 20;
  // Repeated characters share one glyph: "Static text" has 11 characters but yields 8 glyphs,
  // while the record lists 11 entries.
  for (const char* c = kStaticString; *c; ++c) {
    uint32_t index = 0;
    while (index < font.glyphs.size() && font.glyphs[index].code != static_cast<uint16_t>(*c)) ++index;
    if (index == font.glyphs.size()) {
      font.glyphs.push_back(outlineGlyph(fontFile, static_cast<uint16_t>(*c), 1024));
      font.glyphs.back().code = static_cast<uint16_t>(*c);
      // A space rightly has no outline. Any other empty glyph fails the call before a tag has been
      // added.
      if (*c != ' ' && font.glyphs.back().outline.records.empty()) return false;
    }
    // Advances are in 1024ths of the em and are scaled to twips: 512 at height 400 gives 200.
    record.glyphs.push_back({index, font.glyphs[index].advance * record.height / 1024});
  }
  SwfText text;
  text.tagType = 11;
  text.id = kStaticText;
  text.bounds = {0, 4000, 0, 600};
  text.records.push_back(record);
  tags.push_back(fontTag(font));
  tags.push_back(textTag(text));
  return true;
}

}  // namespace

std::vector<unsigned char> writeTextSampleSwf(const char* outlineFontFile) {
  ScriptCompiler compiler;
  const std::vector<unsigned char> script = compiler.compile(kScript);
  if (script.empty()) return {};
  std::vector<SwfTag> tags;
  tags.push_back({9, {0x00, 0x00, 0x00}});  // black background
  if (!outlineText(outlineFontFile, tags)) return {};
  SwfFont device;
  device.id = kDeviceFont;
  device.name = kDeviceFontName;
  device.hasLayout = false;
  tags.push_back(fontTag(device));

  // The picture of the HTML field's "img": 16 x 16 of premultiplied ARGB, a red square
  // with a white centre, exported as "dot".
  SwfLosslessBitmap dot;
  dot.id = kDot;
  dot.width = dot.height = 16;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      // The centre covers columns and rows 4 to 11, 8 x 8 pixels. Alpha is 255 throughout, so
      // premultiplying leaves the colours unchanged.
      const bool centre = x >= 4 && x < 12 && y >= 4 && y < 12;
      dot.data.insert(dot.data.end(), {255, 255, static_cast<unsigned char>(centre ? 255 : 0),
                                       static_cast<unsigned char>(centre ? 255 : 0)});
    }
  tags.push_back({36, writeLosslessBitmap(dot), true});
  SwfBitWriter exports;
  exports.u16(1);
  exports.u16(kDot);
  exports.text("dot");
  tags.push_back({56, exports.data()});

  const TextSampleBox* boxes = kTextSampleBoxes;
  SwfEditText entry = field(kEntry, boxes[0], 18, 0x0000C0);
  entry.border = true;
  entry.hasMaxLength = true;
  entry.maxLength = 12;
  entry.variableName = "entry";
  SwfEditText html = field(kHtml, boxes[1], 16, 0xFFFFFF);
  html.html = html.multiline = html.wordWrap = html.readOnly = true;
  SwfEditText glow = field(kGlow, boxes[2], 20, 0xFFFFFF);
  glow.readOnly = true;
  SwfEditText shadow = field(kShadow, boxes[3], 20, 0xFFFFFF);
  shadow.readOnly = true;
  for (const SwfEditText* t : {&entry, &html, &glow, &shadow}) tags.push_back(editTextTag(*t));

  // The static text's record holds its own start point, so it is placed at the origin.
  tags.push_back(placeTag(kStaticText, 1, {"staticText", 0, 0, 0, 0}, {}));
  tags.push_back(placeTag(kEntry, 2, boxes[0], {}));
  tags.push_back(placeTag(kHtml, 3, boxes[1], {}));
  SwfBitWriter glowList;
  glowList.u8(1);
  SwfShadowFilter glowFilter;
  glowFilter.color = {255, 0, 255, 255};
  glowFilter.blurX = glowFilter.blurY = kTextSampleGlowBlur;
  glowFilter.strengthInteger = 10;  // the player reads this byte as the strength in tenths
  writeGlowFilter(glowList, glowFilter);
  tags.push_back(placeTag(kGlow, 4, boxes[2], glowList.data()));
  SwfBitWriter shadowList;
  shadowList.u8(1);
  SwfShadowFilter shadowFilter;
  shadowFilter.color = {0, 128, 255, 255};
  shadowFilter.blurX = shadowFilter.blurY = kTextSampleShadowBlur;
  shadowFilter.distance = kTextSampleShadowDistance;
  shadowFilter.strengthInteger = 10;
  writeDropShadowFilter(shadowList, shadowFilter);
  tags.push_back(placeTag(kShadow, 5, boxes[3], shadowList.data()));

  // The script belongs to the frame that tag 1 shows, so the instances placed above exist when it
  // names them; tag 0 ends the file.
  tags.push_back({12, script});
  tags.push_back({1, {}});
  tags.push_back({0, {}});
  SwfHeader header;
  header.version = 8;
  header.frame = {0, 320 * 20, 0, 240 * 20};
  // The rate is 8.8 fixed point, with the whole frames in the high byte.
  header.frameRate = 30 << 8;
  return writeSwfFile(header, tags, false);
}

}  // namespace kestrtest
