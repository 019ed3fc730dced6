// Seed corpus for fuzz_swf_text: fonts of every tag kind, their information and zones,
// both static texts, an edit text and CSM settings from the text tag writer.
#include <string>
#include <vector>

#include "support/SwfTextWriter.h"
#include "support/TempDataFolder.h"

using namespace kestrtest;

namespace {

// A record is the selector, the body length in two bytes, low byte first, and the body. A body of
// 300 bytes gets 0x2C, 0x01. The length field limits a body to 65535 bytes.
void add(std::vector<unsigned char>& out, int selector, const SwfTag& tag) {
  out.push_back(static_cast<unsigned char>(selector));
  out.push_back(static_cast<unsigned char>(tag.body.size() & 0xFF));
  out.push_back(static_cast<unsigned char>(tag.body.size() >> 8));
  out.insert(out.end(), tag.body.begin(), tag.body.end());
}

SwfFontGlyph square(uint16_t code) {
  SwfFontGlyph g;
  g.code = code;
  g.advance = 600;
  // Y grows downwards, so the box rises 700 units from the baseline at 0. It is 500 wide, which
  // leaves 100 of the advance as a gap.
  g.outline.moveTo(0, 0).fill0(1).lineTo(500, 0).lineTo(500, -700).lineTo(0, -700).lineTo(0, 0);
  return g;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = std::string(argv[1]) + "/";
  SwfFont f2;
  f2.glyphs = {square('A'), square('B')};
  f2.kerning = {{'A', 'B', -20}};
  // The other two fonts are copied only after the glyphs and kerning are filled in, and then
  // differ in tag and id.
  SwfFont f1 = f2;
  f1.tagType = 10;
  f1.id = 2;
  SwfFont f3 = f2;
  f3.tagType = 75;
  f3.id = 3;
  SwfFontInfo info;
  // Tag 10 fonts hold outlines without character codes; this record supplies them for font 2, one
  // code per glyph.
  info.id = 2;
  info.codes = {'a', 'b'};
  SwfAlignZones zones;
  zones.id = 3;
  zones.zones = {{{1.0f, 2.0f}, true, false}, {{}, false, true}};
  SwfText text;
  text.tagType = 33;
  SwfTextRecord r;
  r.hasFont = r.hasColor = r.hasX = r.hasY = true;
  r.fontId = 1;
  r.height = 240;
  r.x = 20;
  r.y = 200;
  // Glyph numbers 0 and 1 exist in the two-glyph font, while 65535 lies far beyond it.
  r.glyphs = {{0, 600}, {1, 600}, {65535, 300}};
  text.records = {r};
  SwfEditText edit;
  edit.hasFont = edit.hasText = edit.html = true;
  edit.fontId = 1;
  edit.initialText = "<p><font color='#FF0000'>Hi</font></p>";
  SwfCsmTextSettings csm;
  std::vector<unsigned char> all = {1};
  // Each font comes before the record that names its id: f1 before the information for 2, f3
  // before the zones for 3.
  add(all, 1, fontTag(f2));
  add(all, 0, fontTag(f1));
  add(all, 3, fontInfoTag(info));
  add(all, 2, fontTag(f3));
  add(all, 5, alignZonesTag(zones));
  add(all, 7, textTag(text));
  add(all, 8, editTextTag(edit));
  add(all, 9, csmTextSettingsTag(csm));
  writeWholeFile(dir + "every_tag.bin", all);
  std::vector<unsigned char> skipped = all;
  skipped[0] = 0;
  writeWholeFile(dir + "shapes_skipped.bin", skipped);
  return 0;
}
