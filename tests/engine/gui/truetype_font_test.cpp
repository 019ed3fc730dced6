// The TrueType font over DejaVu Sans: glyphs and advances as FreeType renders them under
// the font's load flags, UTF-8 text, faces shared by name, and memory faces.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "GuiFixtures.h"
#include "gui/CGUITTFont.h"
#include "gui/utf8.h"
#include "io/IFileSystem.h"
#include "support/TempDataFolder.h"

using namespace strova;
using namespace strova::gui;

namespace {

const char* const DejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class TrueTypeTest : public test::NullGuiFixture {
 protected:
  // The font's bytes are read before the base SetUp, so a machine without the font skips the test
  // before the GUI and the temporary file are set up. The bytes member and the file hold the same
  // data, which lets a test open the font in FreeType directly and compare it with the engine's.
  void SetUp() override {
    std::ifstream in(DejaVuSans, std::ios::binary);
    if (!in) GTEST_SKIP() << "fonts-dejavu-core";
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    NullGuiFixture::SetUp();
    data.write("dejavusans.ttf", bytes);
  }
  // Gives null when the file can't be opened. The reference from createAndOpenFile is dropped
  // whether or not a font came back; the tests don't drop the font itself.
  CGUITTFont* font(unsigned int size) {
    io::IReadFile* file = gui()->getFileSystem()->createAndOpenFile("dejavusans.ttf");
    if (!file) return nullptr;
    CGUITTFont* f = static_cast<CGUITTFont*>(gui()->getTTFont(file, size));
    file->drop();
    return f;
  }
  std::vector<unsigned char> bytes;
  kestrtest::TempDataFolder data;
};

}  // namespace

// A second FreeType library opens the same bytes at the same 16 pixels as the reference, so the
// expected sizes come from the installed font and not from fixed numbers that another DejaVu
// release could break.
TEST_F(TrueTypeTest, GlyphsAndAdvancesAreFreeTypesOwn) {
  CGUITTFont* f = font(16);
  ASSERT_NE(f, nullptr);
  FT_Library library;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  FT_Face face;
  ASSERT_EQ(FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &face), 0);
  FT_Set_Pixel_Sizes(face, 0, 16);
  for (wchar_t c : std::wstring(L"AgW\x00E9\x20AC")) {
    SCOPED_TRACE(static_cast<int>(c));
    const unsigned int index = f->getGlyphByChar(c);
    ASSERT_EQ(index, FT_Get_Char_Index(face, c));
    // The load flags have to match the font's own. With hinting on, FreeType could fit the outline
    // to the pixel grid and give a bitmap of another size, and the comparisons below would fail.
    ASSERT_EQ(FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP), 0);
    ASSERT_EQ(FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL), 0);
    const CGUITTGlyph* g = f->glyph(index);
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->cached);
    EXPECT_EQ(g->antiAliased.width, static_cast<int>(face->glyph->bitmap.width));
    EXPECT_EQ(g->antiAliased.rows, static_cast<int>(face->glyph->bitmap.rows));
    EXPECT_EQ(g->antiAliased.left, face->glyph->bitmap_left);
    EXPECT_EQ(g->antiAliased.top, face->glyph->bitmap_top);
    // The advance is the right edge of the bitmap, not FreeType's advance width: a left bearing of
    // 1 and a bitmap 9 wide give 10.
    EXPECT_EQ(f->advance(c), face->glyph->bitmap_left + static_cast<int>(face->glyph->bitmap.width));
    // Square power-of-two images strictly larger than the bitmap.
    EXPECT_GT(g->antiAliased.imageWidth, g->antiAliased.width);
    EXPECT_GT(g->antiAliased.imageWidth, g->antiAliased.rows);
    EXPECT_EQ(g->antiAliased.imageWidth, g->antiAliased.imageHeight);
    EXPECT_TRUE(g->tex);
    EXPECT_TRUE(g->tex16);
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);

  // A space has an empty bitmap: half the size, or the space width.
  EXPECT_EQ(f->advance(L' '), 8);
  f->setSpaceWidth(5);
  EXPECT_EQ(f->advance(L' '), 5);
  f->setSpaceWidth(0);
  EXPECT_EQ(f->advance(0x2FFFF), 16);  // no glyph above 8191
  EXPECT_EQ(f->advance(9), 0);         // control characters
  f->setTracking(-3);
  EXPECT_EQ(f->getTracking(), 0);
  EXPECT_EQ(f->getDimension(L"").Height, 16);
  EXPECT_EQ(f->getDimension(static_cast<const wchar_t*>(nullptr)).Height, 16);
  EXPECT_EQ(f->getDimension("A\xC3\xA9").Width, f->getDimension(L"A\x00E9").Width);
  // The literal is split because B is a hex digit and would otherwise be taken into the escape
  // before it. One pixel past the advance of A falls into the next character, index 1.
  EXPECT_EQ(f->getCharacterFromPos("A\xC3\xA9" "B", f->advance(L'A') + 1), 1);
}

TEST_F(TrueTypeTest, Utf8DecodingNeverReadsPastTheTerminator) {
  struct SCase {
    const char* text;
    uint32_t value;
    int length;
  };
  // C3 A9 gives (3 << 6) | 0x29 = 0xE9. Broken sequences still report the bytes they used: E2 82
  // without its third byte is decoded as a pair, (2 << 6) | 2 = 0x82, and a lone C3 gives its low
  // seven bits, 0x43. No length is 0, so a loop that steps by it moves on.
  const SCase cases[] = {{"\xC3\xA9", 0xE9, 2},     {"\xE2\x82\xAC", 0x20AC, 3}, {"\x80", 0, 1},
                         {"A", 0x41, 1},             {"\xF0\x9F\x98\x80", 0x1F600, 4}, {"\xE2\x82", ((0xE2 & 0x1F) << 6) | (0x82 & 0x3F), 2},
                         {"\xC3", 0x43, 1},          {"\xF8\x80", 0, 1}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.text);
    // The text is copied into a block of exactly its length plus the terminator, so a
    // read past it is caught.
    const std::size_t n = std::strlen(c.text) + 1;
    std::vector<char> block(c.text, c.text + n);
    int length = 0;
    EXPECT_EQ(core::getUTF8charValue(block.data(), length), c.value);
    EXPECT_EQ(length, c.length);
  }
}

TEST_F(TrueTypeTest, FacesAreSharedByNameAndGoWithTheirLastFont) {
  ASSERT_NE(gui()->getTTFont("DejaVuSans.ttf", 12), nullptr);
  IGUIFont* big = gui()->getTTFont("dejavusans.TTF", 20);
  ASSERT_NE(big, nullptr);
  // Case doesn't matter in the face's name, and the same name and size give the same font object,
  // not a second one.
  EXPECT_EQ(gui()->getTTFont("dejavusans.ttf", 20), big);
  EXPECT_FALSE(gui()->removeTTFontFace("dejavusans.ttf"));  // fonts still use it
  EXPECT_TRUE(gui()->removeTTFont("dejavusans.ttf", 12));
  EXPECT_FALSE(gui()->removeTTFont("dejavusans.ttf", 12));
  EXPECT_TRUE(gui()->removeTTFont("dejavusans.ttf", 20));
  EXPECT_FALSE(gui()->removeTTFontFace("dejavusans.ttf"));  // went with the last font
  EXPECT_EQ(gui()->getTTFont("absent.ttf", 12), nullptr);
  EXPECT_EQ(gui()->getTTFont("../dejavusans.ttf", 12), nullptr);
}

TEST_F(TrueTypeTest, AMemoryFaceKeepsItsFileAfterTheCallerDropsIt) {
  char* copy = new char[bytes.size()];
  std::memcpy(copy, bytes.data(), bytes.size());
  io::IReadFile* file =
      gui()->getFileSystem()->createMemoryReadFile(copy, static_cast<int>(bytes.size()), "memory.ttf", true);
  ASSERT_NE(file, nullptr);
  CGUITTFont* f = static_cast<CGUITTFont*>(gui()->getTTFont(file, 14));
  file->drop();  // the face still reads the font's tables
  ASSERT_NE(f, nullptr);
  // Measuring comes after the drop on purpose: the glyphs are needed now, when the face's own hold
  // on the file is all that is left.
  EXPECT_GT(f->getDimension(L"Hello").Width, 0);
  EXPECT_TRUE(f->glyph(f->getGlyphByChar(L'H'))->cached);
}

TEST_F(TrueTypeTest, ClearedGlyphsAreNoGlyphsAndBordersAreRenderedEmboldened) {
  CGUITTFont* f = font(16);
  ASSERT_NE(f, nullptr);
  // The strength is width x size in FreeType's 1/64 pixels: 8 x 16 is two pixels.
  f->setBorder(8, video::SColor(255, 0, 0, 255));
  const unsigned int index = f->getGlyphByChar(L'O');
  const CGUITTGlyph* plain = f->glyph(index);
  const CGUITTGlyph* bold = f->borderGlyph(index);
  ASSERT_TRUE(plain && bold);
  EXPECT_EQ(bold->border, 128);
  EXPECT_TRUE(bold->cached);
  EXPECT_GT(bold->antiAliased.width, plain->antiAliased.width);
  // The index is kept as a plain number so that it can be asked for again; plain and bold are not
  // touched after this call.
  f->clearGlyphs();
  EXPECT_EQ(f->glyph(index), nullptr);
  EXPECT_EQ(f->getGlyphByChar(L'O'), 0u);
}
