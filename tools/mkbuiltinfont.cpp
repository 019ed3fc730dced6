// Writes the GUI's bitmap fonts from DejaVu Sans through FreeType: the built-in font as a
// C++ source holding a 128 x 128 Windows BMP of 4 bits per pixel, and the sample data's
// "font_simple1.bmp" in the same layout at a larger size.
//
//   mkbuiltinfont source DejaVuSans.ttf BuiltInFontData.cpp
//   mkbuiltinfont bmp DejaVuSans.ttf font_simple1.bmp
//
// Layout (the bitmap font's marker pixels): each glyph is a cell whose upper-left corner
// pixel is the upper-left marker and whose lower-right marker sits one pixel right of and
// below the cell. Rows of cells are one line apart so that the lower-right markers have a
// line of their own. Pixel 0 is the first upper-left marker, pixel 1 the lower-right marker
// colour and pixel 2 the background colour (the reader takes its keys from them). The
// glyphs are the characters 32 to 256, then the skin's 22 icons as sprites 225 to 246.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Palette indices; the colours are distinct also in 5-5-5-1 pixels.
enum { UpperLeft = 0, LowerRight = 1, Background = 2, Ink = 3, HalfInk = 4, PaletteSize = 5 };
const uint8_t Palette[PaletteSize][3] = {{255, 0, 0}, {255, 255, 0}, {0, 0, 0}, {255, 255, 255}, {128, 128, 128}};

// The skin's icons, 7 x 7: '#' ink, '+' half ink. In sprite order from 225.
const char* const Icons[22][7] = {
    {"#######", "#######", "#.....#", "#.....#", "#.....#", "#.....#", "#######"},  // window maximize
    {"..#####", "..#...#", "#####.#", "#...#.#", "#...###", "#...#..", "#####.."},  // window restore
    {"#.....#", ".#...#.", "..#.#..", "...#...", "..#.#..", ".#...#.", "#.....#"},  // window close
    {".......", ".......", ".......", ".......", ".......", "#######", "#######"},  // window minimize
    {"...#...", "..###..", ".#####.", "#######", ".......", ".......", "......."},  // cursor up
    {".......", ".......", ".......", "#######", ".#####.", "..###..", "...#..."},  // cursor down
    {"...#...", "..##...", ".###...", "####...", ".###...", "..##...", "...#..."},  // cursor left
    {"...#...", "...##..", "...###.", "...####", "...###.", "...##..", "...#..."},  // cursor right
    {"......#", ".....##", "#...##.", "##.##..", ".###...", "..#....", "......."},  // check box checked
    {".......", ".......", "#######", ".#####.", "..###..", "...#...", "......."},  // drop down
    {".......", ".......", "...#...", "..###..", ".#####.", ".......", "......."},  // small cursor up
    {".......", ".......", ".#####.", "..###..", "...#...", ".......", "......."},  // small cursor down
    {"..+++..", ".#####.", "+#####+", "+#####+", "+#####+", ".#####.", "..+++.."},  // radio button checked
    {"..#..#.", ".#..#..", "#..#...", ".#..#..", "..#..#.", ".......", "......."},  // more left
    {".#..#..", "..#..#.", "...#..#", "..#..#.", ".#..#..", ".......", "......."},  // more right
    {"...#...", "..#.#..", ".#...#.", "...#...", "..#.#..", ".#...#.", "......."},  // more up
    {".#...#.", "..#.#..", "...#...", ".#...#.", "..#.#..", "...#...", "......."},  // more down
    {"......#", ".......", "....#.#", ".......", "..#.#.#", ".......", "#.#.#.#"},  // window resize
    {"#######", "#..#..#", "#..#..#", "#######", "#..#..#", "#..#..#", "#######"},  // expand
    {"#######", "#.....#", "#.....#", "#######", "#.....#", "#.....#", "#######"},  // collapse
    {"####...", "#..##..", "#...##.", "#....#.", "#....#.", "#....#.", "######."},  // file
    {"###....", "#..####", "#.....#", "#.....#", "#.....#", "#.....#", "#######"},  // directory
};

struct SLayout {
  int width, height;  // image
  int pixelSize;      // FreeType pixel size
  int cellHeight;     // rows of one glyph cell
};

class CImage {
 public:
  CImage(int w, int h) : W(w), H(h), P(static_cast<std::size_t>(w) * h, Background) {}
  void set(int x, int y, uint8_t v) {
    if (x >= 0 && y >= 0 && x < W && y < H) P[static_cast<std::size_t>(y) * W + x] = v;
  }
  uint8_t get(int x, int y) const { return P[static_cast<std::size_t>(y) * W + x]; }
  int W, H;
  std::vector<uint8_t> P;
};

struct SCell {
  int width;
  std::vector<uint8_t> pixels;  // width x cellHeight palette indices (Background where empty)
};

SCell glyphCell(FT_Face face, unsigned long code, const SLayout& layout, int baseline, int spaceWidth) {
  SCell cell;
  cell.width = spaceWidth;
  const FT_UInt index = (code >= 127 && code < 160) ? 0 : FT_Get_Char_Index(face, code);
  if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0) {
    cell.pixels.assign(static_cast<std::size_t>(cell.width) * layout.cellHeight, Background);
    return cell;
  }
  const FT_GlyphSlot slot = face->glyph;
  int advance = static_cast<int>((slot->advance.x + 32) >> 6);
  const int right = slot->bitmap_left + static_cast<int>(slot->bitmap.width);
  if (right > advance) advance = right;
  cell.width = advance < 1 ? 1 : advance;
  cell.pixels.assign(static_cast<std::size_t>(cell.width) * layout.cellHeight, Background);
  for (unsigned int row = 0; row < slot->bitmap.rows; ++row) {
    for (unsigned int col = 0; col < slot->bitmap.width; ++col) {
      const int grey = slot->bitmap.buffer[row * slot->bitmap.pitch + col];
      const int x = slot->bitmap_left + static_cast<int>(col);
      const int y = baseline - slot->bitmap_top + static_cast<int>(row);
      if (x < 0 || y < 0 || x >= cell.width || y >= layout.cellHeight) continue;
      if (grey >= 128)
        cell.pixels[static_cast<std::size_t>(y) * cell.width + x] = Ink;
      else if (grey >= 64)
        cell.pixels[static_cast<std::size_t>(y) * cell.width + x] = HalfInk;
    }
  }
  return cell;
}

SCell iconCell(int icon, const SLayout& layout) {
  SCell cell;
  cell.width = 8;
  cell.pixels.assign(static_cast<std::size_t>(cell.width) * layout.cellHeight, Background);
  const int top = (layout.cellHeight - 7) / 2;
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 7; ++x) {
      const char c = Icons[icon][y][x];
      if (c == '.') continue;
      cell.pixels[static_cast<std::size_t>(top + y) * cell.width + x] = c == '#' ? Ink : HalfInk;
    }
  return cell;
}

bool layOut(FT_Face face, const SLayout& layout, CImage& image) {
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(layout.pixelSize)) != 0) return false;
  const int baseline = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
  int spaceWidth = 3;
  if (FT_Load_Char(face, ' ', FT_LOAD_DEFAULT) == 0) {
    spaceWidth = static_cast<int>((face->glyph->advance.x + 32) >> 6);
    if (spaceWidth < 3) spaceWidth = 3;  // pixels 0 to 2 of the first cell are the key pixels
  }
  std::vector<SCell> cells;
  for (unsigned long code = 32; code <= 256; ++code) cells.push_back(glyphCell(face, code, layout, baseline, spaceWidth));
  for (int icon = 0; icon < 22; ++icon) cells.push_back(iconCell(icon, layout));

  int x = 0, top = 0;
  for (const SCell& cell : cells) {
    if (x + cell.width > image.W - 1) {
      x = 0;
      top += layout.cellHeight + 1;
    }
    if (top + layout.cellHeight >= image.H) {
      std::fprintf(stderr, "mkbuiltinfont: %zu glyphs do not fit %dx%d at size %d\n", cells.size(), image.W,
                   image.H, layout.pixelSize);
      return false;
    }
    for (int cy = 0; cy < layout.cellHeight; ++cy)
      for (int cx = 0; cx < cell.width; ++cx) image.set(x + cx, top + cy, cell.pixels[static_cast<std::size_t>(cy) * cell.width + cx]);
    image.set(x, top, UpperLeft);
    image.set(x + cell.width, top + layout.cellHeight, LowerRight);
    x += cell.width;
  }
  // The key pixels: the first cell is the space, so these are blank.
  image.set(1, 0, LowerRight);
  image.set(2, 0, Background);
  return true;
}

void put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
  put16(out, v & 0xffff);
  put16(out, v >> 16);
}

// An uncompressed 4-bit BMP, bottom row first, high nibble first.
std::vector<uint8_t> encodeBmp(const CImage& image) {
  const uint32_t rowBytes = static_cast<uint32_t>(((image.W + 1) / 2 + 3) & ~3);
  const uint32_t dataSize = rowBytes * static_cast<uint32_t>(image.H);
  const uint32_t offset = 14 + 40 + PaletteSize * 4;
  std::vector<uint8_t> out;
  out.push_back('B');
  out.push_back('M');
  put32(out, offset + dataSize);
  put32(out, 0);
  put32(out, offset);
  put32(out, 40);
  put32(out, static_cast<uint32_t>(image.W));
  put32(out, static_cast<uint32_t>(image.H));
  put16(out, 1);
  put16(out, 4);
  put32(out, 0);
  put32(out, dataSize);
  put32(out, 2835);
  put32(out, 2835);
  put32(out, PaletteSize);
  put32(out, PaletteSize);
  for (const uint8_t* c : Palette) {
    out.push_back(c[2]);
    out.push_back(c[1]);
    out.push_back(c[0]);
    out.push_back(0);
  }
  for (int y = image.H - 1; y >= 0; --y) {
    std::vector<uint8_t> row(rowBytes, 0);
    for (int x = 0; x < image.W; ++x) row[x / 2] |= static_cast<uint8_t>(image.get(x, y) << (x % 2 ? 0 : 4));
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

bool writeFile(const std::string& path, const std::string& text) {
  std::ofstream f(path, std::ios::binary);
  f << text;
  return static_cast<bool>(f);
}

std::string cppSource(const std::vector<uint8_t>& bmp) {
  std::string s =
      "// Written by tools/mkbuiltinfont from DejaVu Sans; do not edit.\n"
      "#include \"gui/BuiltInFont.h\"\n\n"
      "namespace strova {\nnamespace gui {\n\n";
  s += "const int BuiltInFontDataSize = " + std::to_string(bmp.size()) + ";\n";
  s += "const unsigned char BuiltInFontData[" + std::to_string(bmp.size()) + "] = {";
  for (std::size_t i = 0; i < bmp.size(); ++i) {
    if (i % 20 == 0) s += "\n   ";
    s += " " + std::to_string(bmp[i]) + ",";
  }
  s += "\n};\n\n}  // namespace gui\n}  // namespace strova\n";
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 || (std::strcmp(argv[1], "source") != 0 && std::strcmp(argv[1], "bmp") != 0)) {
    std::fprintf(stderr, "usage: mkbuiltinfont source|bmp <font.ttf> <output>\n");
    return 2;
  }
  const bool source = std::strcmp(argv[1], "source") == 0;
  FT_Library library;
  if (FT_Init_FreeType(&library) != 0) return 1;
  FT_Face face;
  if (FT_New_Face(library, argv[2], 0, &face) != 0) {
    std::fprintf(stderr, "mkbuiltinfont: cannot open %s\n", argv[2]);
    return 1;
  }
  const SLayout layout = source ? SLayout{128, 128, 8, 9} : SLayout{256, 256, 13, 16};
  CImage image(layout.width, layout.height);
  const bool ok = layOut(face, layout, image);
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  if (!ok) return 1;
  const std::vector<uint8_t> bmp = encodeBmp(image);
  const bool written = source ? writeFile(argv[3], cppSource(bmp))
                              : writeFile(argv[3], std::string(bmp.begin(), bmp.end()));
  if (!written) {
    std::fprintf(stderr, "mkbuiltinfont: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
