/*
 * Builds bitmap font fixtures in memory as two independent halves. One paints a row of grey glyphs
 * on blue, with red and yellow corner markers, and records each glyph's rectangle. The other turns
 * caller-supplied texture and glyph rows into XML text, so the caller must carry over any
 * rectangles that should match.
 */
#include "BitmapFontWriter.h"

namespace kestrtest {

namespace {

// Doesn't check bounds: width and rgba must be set first, and x and y must lie inside the image.
void put(SMarkerFontImage& image, int x, int y, unsigned char r, unsigned char g, unsigned char b) {
  unsigned char* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
  p[0] = r;
  p[1] = g;
  p[2] = b;
  p[3] = 255;
}

}  // namespace

SMarkerFontImage markerFontImage(const std::vector<int>& widths, int height) {
  SMarkerFontImage image;
  int total = 0;
  for (int w : widths) total += w;
  // Square and a power of two, as the null driver wants its textures; the rest is background.
  const int needed = total + 1 > height + 1 ? total + 1 : height + 1;
  // The extra 1 leaves room for the last lower-right marker, which sits just past its glyph on
  // both axes: widths 4, 6, 3 and height 8 need 14, giving side 16.
  image.width = 1;
  while (image.width < needed) image.width *= 2;
  image.height = image.width;
  image.rgba.assign(static_cast<std::size_t>(image.width) * image.height * 4, 0);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) put(image, x, y, 0, 0, 255);
  int x = 0;
  for (std::size_t n = 0; n < widths.size(); ++n) {
    // Kept to one byte: glyph 10 gets 240, glyph 11 wraps from 260 to 4.
    const unsigned char grey = static_cast<unsigned char>(40 + 20 * n);
    for (int gy = 0; gy < height; ++gy)
      for (int gx = 0; gx < widths[n]; ++gx) put(image, x + gx, gy, grey, grey, grey);
    put(image, x, 0, 255, 0, 0);
    // Row height lies below every glyph's fill, so the next glyph can't paint over this marker.
    put(image, x + widths[n], height, 255, 255, 0);
    image.glyphs.push_back(SGlyphRect{x, 0, x + widths[n], height});
    x += widths[n];
  }
  // The key pixels after the first upper-left marker.
  put(image, 1, 0, 255, 255, 0);
  // Set after the loop because the first glyph's fill covers these pixels; were that glyph 2 wide,
  // this would erase the second glyph's red marker.
  put(image, 2, 0, 0, 0, 255);
  return image;
}

std::string fontDescription(const std::vector<SFontTexture>& textures, const std::vector<SFontGlyph>& glyphs) {
  std::string s = "<?xml version=\"1.0\"?>\n<font type=\"bitmap\">\n";
  for (const SFontTexture& t : textures) {
    s += "  <Texture index=\"" + std::to_string(t.index) + "\" filename=\"" + t.fileName + "\" hasAlpha=\"" +
         (t.hasAlpha ? "true" : "false") + "\" />\n";
  }
  for (const SFontGlyph& g : glyphs) {
    std::string c;
    // These three would break the double-quoted attribute; other characters are cut to one byte.
    if (g.character == L'"')
      c = "&quot;";
    else if (g.character == L'<')
      c = "&lt;";
    else if (g.character == L'&')
      c = "&amp;";
    else
      c = std::string(1, static_cast<char>(g.character));
    s += "  <c c=\"" + c + "\" r=\"" + std::to_string(g.x1) + ", " + std::to_string(g.y1) + ", " +
         std::to_string(g.x2) + ", " + std::to_string(g.y2) + "\" u=\"" + std::to_string(g.underhang) + "\" o=\"" +
         std::to_string(g.overhang) + "\" i=\"" + std::to_string(g.texture) + "\" />\n";
  }
  s += "</font>\n";
  return s;
}

}  // namespace kestrtest
