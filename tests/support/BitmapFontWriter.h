// Bitmap font fixtures: marker-pixel font images (RGBA) and XML font descriptions.
//
//   kestrtest::SMarkerFontImage image = kestrtest::markerFontImage({4, 6, 3}, 8);
//   // image.rgba: width x height x 4 bytes; image.glyphs: each glyph's rectangle
//   std::string xml = kestrtest::fontDescription({{"font.png", 0, true}}, {{L'A', 0, 0, 8, 10, 0, 0, 0}});
#pragma once

#include <string>
#include <vector>

namespace kestrtest {

struct SGlyphRect {
  int x1, y1, x2, y2;  // upper-left marker, lower-right marker
};

struct SMarkerFontImage {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;
  std::vector<SGlyphRect> glyphs;  // the characters from 32 up
};

// One row of glyphs of the given widths and height, in a square image of a power-of-two side: pixel 0 is the upper-left marker (red),
// pixel 1 the lower-right marker colour (yellow), pixel 2 the background (blue); glyph n
// is filled with the grey 40 + 20 n, its marker pixels excepted. The first glyph must be
// at least 3 wide.
SMarkerFontImage markerFontImage(const std::vector<int>& widths, int height);

struct SFontTexture {
  std::string fileName;
  int index;
  bool hasAlpha;
};
struct SFontGlyph {
  wchar_t character;
  int x1, y1, x2, y2;
  int underhang, overhang, texture;
};

// A font description (8-bit text) with a "font" element of type "bitmap".
std::string fontDescription(const std::vector<SFontTexture>& textures, const std::vector<SFontGlyph>& glyphs);

}  // namespace kestrtest
