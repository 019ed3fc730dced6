// The bitmap font: the built-in font, marker images made by ImageMagick, XML descriptions,
// measuring, and what bad input gives.
#include <gtest/gtest.h>

#include <string>

#include "GuiFixtures.h"
#include "gui/BuiltInFont.h"
#include "gui/CGUIFont.h"
#include "gui/IGUISpriteBank.h"
#include "io/IFileSystem.h"
#include "kestrbase/file/DataFolder.h"
#include "support/BitmapFontWriter.h"
#include "support/TempDataFolder.h"
#include "support/video/ImageTools.h"
#include "video/image/CImage.h"
#include "video/driver/IVideoDriver.h"

using namespace strova;
using namespace strova::gui;

namespace {

class BitmapFontTest : public test::NullGuiFixture {
 protected:
  // The marker image as a PNG file in the data folder, written by ImageMagick.
  bool writePng(const std::string& name, const kestrtest::SMarkerFontImage& image) {
    // Raw RGBA data has no header, so the command has to state size and depth. The raw file is
    // overwritten on each call, which does no harm because the conversion has finished by then.
    data.write("font.rgba", image.rgba);
    const std::string command = kestrtest::imageMagickConvert() + " -size " + std::to_string(image.width) + "x" +
                                std::to_string(image.height) + " -depth 8 rgba:" +
                                kestrtest::shellQuote(data.file("font.rgba")) + " " +
                                kestrtest::shellQuote("png32:" + data.file(name));
    return kestrtest::runCommand(command) == 0;
  }
  kestrtest::TempDataFolder data;
};

}  // namespace

TEST_F(BitmapFontTest, TheBuiltInFontLoadsWithItsIconsAndNoErrorLine) {
  EXPECT_EQ(logged("Could not load built-in Font"), 0);
  EXPECT_EQ(logged("corner pixels"), 0);
  IGUIFontBitmap* font = static_cast<IGUIFontBitmap*>(gui()->getBuiltInFont());
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->getType(), EGFT_BITMAP);
  // Sprites 0 to 246 make 247, so the last icon must be there too.
  EXPECT_GE(font->getSpriteBank()->getSprites().size(), 247u);
  EXPECT_EQ(gui()->getSkin()->getSpriteBank(), font->getSpriteBank());
  EXPECT_EQ(gui()->getSkin()->getFont(), font);
  // Letters are wider than the space, and the icons are sprites 225 to 246.
  EXPECT_GT(font->getDimension(L"W").Width, font->getDimension(L" ").Width);
  // The string is one character, code 257; counted from the space (32) that is sprite 225, the
  // first icon.
  EXPECT_EQ(font->getSpriteNoFromChar(L"\x0101"), 225u);

  // The skip comes after the engine's own checks, so those run on machines without ImageMagick as
  // well.
  if (kestrtest::findProgram("identify").empty()) GTEST_SKIP() << "ImageMagick identify";
  data.write("builtin.bmp", std::vector<unsigned char>(BuiltInFontData, BuiltInFontData + BuiltInFontDataSize));
  bool ok = false;
  const std::vector<unsigned char> out = kestrtest::captureCommand(
      "identify -format '%w %h %z %k' " + kestrtest::shellQuote(data.file("builtin.bmp")), &ok);
  ASSERT_TRUE(ok);
  // Width, height, bit depth and number of distinct colours, as read by a program that shares no
  // code with the engine.
  EXPECT_EQ(std::string(out.begin(), out.end()), "128 128 4 5");
  // At four bits a pixel, 128 x 128 pixels take 8192 bytes; with the 74 bytes before them that
  // makes 8266.
  EXPECT_EQ(BuiltInFontDataSize, 8266);
  EXPECT_EQ(BuiltInFontData[10], 74);  // pixel data offset
}

TEST_F(BitmapFontTest, AMarkerImageFromImageMagickGivesItsGlyphs) {
  if (kestrtest::imageMagickConvert().empty()) GTEST_SKIP() << "ImageMagick convert";
  // Four glyphs, 4, 6, 3 and 5 wide and 8 high, stand for the space, '!', '"' and '#'. The widths
  // differ so that a mixed-up glyph shows in the sums below.
  const kestrtest::SMarkerFontImage image = kestrtest::markerFontImage({4, 6, 3, 5}, 8);
  // The existence check takes the name as given, the load the lower-cased name.
  ASSERT_TRUE(writePng("marker.png", image));
  ASSERT_TRUE(writePng("Marker.PNG", image));
  IGUIFont* font = gui()->getFont("Marker.PNG");
  ASSERT_NE(font, nullptr) << allLogged();
  CGUIFont* bitmap = static_cast<CGUIFont*>(font);
  ASSERT_EQ(bitmap->getAreas().size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    const core::rect<int>& r = bitmap->getSpriteBank()->getPositions()[i];
    EXPECT_EQ(r, core::rect<int>(image.glyphs[i].x1, image.glyphs[i].y1, image.glyphs[i].x2, image.glyphs[i].y2));
  }
  EXPECT_EQ(bitmap->getMaxHeight(), 8);
  // '!' is glyph 1 (6 wide), '"' glyph 2 (3 wide); others fall back to the space (4 wide).
  EXPECT_EQ(font->getDimension(L"!\"").Width, 9);
  // The carriage return and line feed together are one break: the lines are 6 and 3 + 3 wide, so
  // the width is 6, and two lines of 8 give the height 16.
  EXPECT_EQ(font->getDimension(L"!\r\n\"\"").Width, 6);
  EXPECT_EQ(font->getDimension(L"!\r\n\"\"").Height, 16);
  // An empty text still measures one line high.
  EXPECT_EQ(font->getDimension(L"").Height, 8);
  EXPECT_EQ(font->getDimension(L"zz").Width, 8);
  EXPECT_EQ(font->getCharacterFromPos(L"!\"#", 0), 0);
  // '"' covers 6 to 9, so position 7 falls on index 1. The whole text is 6 + 3 + 5 = 14 wide, and
  // a position beyond it, such as 100, gives -1.
  EXPECT_EQ(font->getCharacterFromPos(L"!\"#", 7), 1);
  EXPECT_EQ(font->getCharacterFromPos(L"!\"#", 100), -1);
  // The same name in lower case finds the loaded font.
  EXPECT_EQ(gui()->getFont("marker.png"), font);
  EXPECT_EQ(logged("corner pixels"), 0);
}

TEST_F(BitmapFontTest, AnXmlDescriptionNamesItsTexturesAndGlyphs) {
  if (kestrtest::imageMagickConvert().empty()) GTEST_SKIP() << "ImageMagick convert";
  const kestrtest::SMarkerFontImage image = kestrtest::markerFontImage({4, 6}, 8);
  ASSERT_TRUE(writePng("glyphs.png", image));
  // Each glyph lists its character, its rectangle, its two side hangs and its texture index, which
  // must match the 3 given to the texture.
  data.write("desc.xml", kestrtest::fontDescription({{"glyphs.png", 3, true}},
                                                    {{L' ', 0, 0, 4, 8, 0, 0, 3},
                                                     {L'A', 4, 0, 10, 8, 1, 2, 3},
                                                     {L'A', 0, 0, 2, 8, 0, 0, 3},
                                                     {L'B', 4, 0, 10, 9, 0, 0, 3}}));
  IGUIFont* font = gui()->getFont("desc.xml");
  ASSERT_NE(font, nullptr) << allLogged();
  CGUIFont* bitmap = static_cast<CGUIFont*>(font);
  // Index 3 first pads the bank with three empty textures.
  EXPECT_EQ(bitmap->getSpriteBank()->getTextureCount(), 4u);
  EXPECT_FALSE(bitmap->getSpriteBank()->getTexture(0));
  EXPECT_TRUE(bitmap->getSpriteBank()->getTexture(3));
  EXPECT_EQ(bitmap->getAreas().size(), 4u);
  // The repeated 'A' adds an area but lookups keep the first one.
  EXPECT_EQ(font->getDimension(L"A").Width, 1 + 6 + 2);
  // Two neighbours are kerned by the overhang of one and the underhang of the other, here both
  // taken from the first 'A'.
  EXPECT_EQ(font->getKerningWidth(L"A", L"A"), 2 + 1);
  // The tallest rectangle decides: 'B' is 9 high, the others 8.
  EXPECT_EQ(bitmap->getMaxHeight(), 9);
}

TEST_F(BitmapFontTest, BadDescriptionsAndImagesFailWithTheirLogLines) {
  if (kestrtest::imageMagickConvert().empty()) GTEST_SKIP() << "ImageMagick convert";
  const kestrtest::SMarkerFontImage image = kestrtest::markerFontImage({4, 6}, 8);
  ASSERT_TRUE(writePng("glyphs.png", image));
  struct SCase {
    const char* name;
    std::string xml;
    const char* line;
  };
  // The glyph lists are empty because each description has to fail on its texture alone. -1 and
  // 256 lie on either side of the accepted indexes.
  const SCase cases[] = {
      {"negative.xml", kestrtest::fontDescription({{"glyphs.png", -1, true}}, {}), "Font texture index out of range"},
      {"huge.xml", kestrtest::fontDescription({{"glyphs.png", 256, true}}, {}), "Font texture index out of range"},
      {"missing.xml", kestrtest::fontDescription({{"none.png", 0, true}}, {}),
       "Unable to load all textures in the font, aborting"},
      {"outside.xml", kestrtest::fontDescription({{"../glyphs.png", 0, true}}, {}),
       "Refused a file name outside the data folder"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    data.write(c.name, c.xml);
    // Old lines are cleared so that the count of 1 belongs to this case, not to an earlier one.
    clearLogged();
    EXPECT_EQ(gui()->getFont(c.name), nullptr);
    EXPECT_EQ(logged(c.line), 1) << allLogged();
  }
  // A glyph without its character or rectangle is skipped.
  data.write("partial.xml", "<font type=\"bitmap\"><Texture index=\"0\" filename=\"glyphs.png\"/>"
                            "<c r=\"0, 0, 4, 8\"/><c c=\"A\"/><c c=\"B\" r=\"0,0,4,8\"/></font>");
  CGUIFont* partial = static_cast<CGUIFont*>(gui()->getFont("partial.xml"));
  ASSERT_NE(partial, nullptr);
  // Only the 'B' entry has both attributes; the broken entries before it do not stop the load.
  EXPECT_EQ(partial->getAreas().size(), 1u);

  // Rectangles no texture can hold are skipped; hangs are held to the same limit, and a
  // text of many of the widest glyphs measures as wide as an int can say.
  data.write("far.xml", "<font type=\"bitmap\"><Texture index=\"0\" filename=\"glyphs.png\"/>"
                        "<c c=\"A\" r=\"333333333333333316, 6, 20, 8\"/>"
                        "<c c=\"W\" r=\"0, 0, 65536, 8\" u=\"2147483647\" o=\"-2147483648\"/></font>");
  // The first rectangle's left edge is too large for an int, so 'A' is dropped. The 'W' is exactly
  // 65536 wide and stays, with hangs at both ends of the int range.
  clearLogged();
  CGUIFont* far = static_cast<CGUIFont*>(gui()->getFont("far.xml"));
  ASSERT_NE(far, nullptr);
  EXPECT_EQ(logged("Skipped a font glyph whose rectangle lies outside any texture"), 1);
  ASSERT_EQ(far->getAreas().size(), 1u);
  EXPECT_EQ(far->getAreas()[0].underhang, 65536);
  EXPECT_EQ(far->getAreas()[0].overhang, -65536);
  // The hangs cancel out: 65536 + 65536 - 65536.
  EXPECT_EQ(far->getDimension(L"W").Width, 65536);
  far->setKerningWidth(65536);
  const std::wstring wide(40000, L'W');
  // The glyphs alone would come to 40000 x 65536 = 2621440000, more than an int holds, so the
  // width stops at the largest int instead of turning negative.
  EXPECT_EQ(far->getDimension(wide.c_str()).Width, 2147483647);
  // At 65536 a glyph, index 32767 covers 2147418112 to 2147483648 and so contains this position.
  // The kerning set above does not count here; with it the index would be 16383.
  EXPECT_EQ(far->getCharacterFromPos(wide.c_str(), 2147483647), 32767);
  // No result is checked: the call only has to come through placing a text of that width in a
  // small rectangle.
  far->draw(wide.c_str(), core::rect<int>(0, 0, 100, 10), video::SColor(255, 255, 255, 255), true, true, nullptr);

  // Images with fewer than three pixels, and with no markers at all.
  CGUIFont tiny(gui(), "tiny");
  boost::intrusive_ptr<video::CImage> two(new video::CImage(video::EPF_A8R8G8B8, core::dimension2d<int>(2, 1)));
  EXPECT_FALSE(tiny.loadTexture(two, "tiny"));
  CGUIFont blank(gui(), "blank");
  boost::intrusive_ptr<video::CImage> plain(new video::CImage(video::EPF_A8R8G8B8, core::dimension2d<int>(8, 8)));
  // With every pixel the same colour, no corner marker can be told from the background.
  plain->fill(video::SColor(1, 2, 3, 255));
  clearLogged();
  EXPECT_FALSE(blank.loadTexture(plain, "blank"));
  EXPECT_EQ(logged("Either no upper or lower corner pixels"), 1);
  // The pixel format is refused with a line of its own, different from the one for missing
  // markers. The same font object takes this second image after its failed load.
  boost::intrusive_ptr<video::CImage> odd(new video::CImage(video::EPF_L8, core::dimension2d<int>(8, 8)));
  clearLogged();
  EXPECT_FALSE(blank.loadTexture(odd, "odd"));
  EXPECT_EQ(logged("CGUIFont::loadTexture : unsupported image type"), 1);
  EXPECT_EQ(gui()->getFont("absent.png"), nullptr);
  EXPECT_EQ(logged("Could not load font because the file does not exist"), 1);
}

TEST_F(BitmapFontTest, TheSampleDataFontLoadsFromTheDataFolder) {
  SetDataFolderOverride(KESTR_BINARY_DIR "/data/");
  IGUIFont* font = gui()->getFont("font_simple1.bmp");
  // The temporary folder is put back before the first assertion, since a failed ASSERT leaves the
  // test at once and would otherwise keep the override on the sample data.
  SetDataFolderOverride(data.path().c_str());
  ASSERT_NE(font, nullptr) << allLogged();
  EXPECT_GE(static_cast<IGUIFontBitmap*>(font)->getSpriteBank()->getSprites().size(), 247u);
  EXPECT_EQ(logged("corner pixels"), 0);
}
