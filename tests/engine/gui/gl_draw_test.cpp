// GUI drawing on Mesa, read back with glReadPixels: skin panes against ImageMagick drawing
// the same rectangles, the built-in font's text against ImageMagick's composite of its glyph
// crops, static text, and a TrueType glyph against FreeType's own bitmap.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/video/gles2/GL2DFixture.h"
#include "gui/BuiltInFont.h"
#include "gui/CGUISkin.h"
#include "gui/IGUIEnvironment.h"
#include "gui/IGUIFont.h"
#include "gui/IGUISkin.h"
#include "gui/IGUISpriteBank.h"
#include "gui/IGUIStaticText.h"
#include "io/IFileSystem.h"
#include "io/IReadFile.h"
#include "support/TempDataFolder.h"
#include "support/video/ImageTools.h"

namespace strova {
namespace gui {
namespace test {
namespace {

const char* const DejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class GuiGLTest : public video::test::GL2DFixture {
 protected:
  void SetUp() override {
    GL2DFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    m_gui = createGUIEnvironment(boost::intrusive_ptr<io::IFileSystem>(m_device->getFileSystem()), driver(), nullptr);
    ASSERT_NE(nullptr, m_gui);
  }
  void TearDown() override {
    if (m_gui) m_gui->drop();
    m_gui = nullptr;
    GL2DFixture::TearDown();
  }

  std::vector<uint8_t> frame(const std::function<void()>& draw) { return frame2D(true, draw); }

  // A screen-sized picture over black made by ImageMagick from its drawing arguments.
  std::vector<uint8_t> magick(const std::string& arguments) {
    bool ok = false;
    const std::vector<uint8_t> out = kestrtest::captureCommand(
        kestrtest::imageMagickConvert() + " -size " + std::to_string(Width) + "x" + std::to_string(Height) +
            " xc:black +antialias " + arguments + " -depth 8 rgba:-",
        &ok);
    EXPECT_TRUE(ok);
    return out;
  }
  // ImageMagick's drawing of a filled rectangle (right and bottom edges outside) in a colour
  // whose alpha blends it over what is there.
  static std::string fill(video::SColor c, int left, int top, int right, int bottom) {
    char text[160];
    std::snprintf(text, sizeof(text), " -fill 'rgba(%u,%u,%u,%.6f)' -draw 'rectangle %d,%d,%d,%d'", c.getRed(),
                  c.getGreen(), c.getBlue(), c.getAlpha() / 255.0, left, top, right - 1, bottom - 1);
    return text;
  }

  // ImageMagick's drawing of a four-colour rectangle whose colours change along one axis
  // only, composited over what is there.
  static std::string gradient(video::SColor ul, video::SColor ll, video::SColor ur, int left, int top, int right,
                              int bottom) {
    const int w = right - left, h = bottom - top;
    // ImageMagick's pixel centres sit at whole coordinates; the 2D projection's shift of 0.375
    // pixel puts the driver's centres 0.125 past the edges: the edges fall at -0.125, w - 0.125.
    const std::string points = "-0.125,-0.125 " + colour(ul) + " " + std::to_string(w - 0.125) + ",-0.125 " +
                               colour(ur) + " -0.125," + std::to_string(h - 0.125) + " " + colour(ll);
    return " \\( -size " + std::to_string(w) + "x" + std::to_string(h) +
           " xc:none -channel RGBA -sparse-color Barycentric '" + points + "' +channel \\) -geometry +" +
           std::to_string(left) + "+" + std::to_string(top) + " -composite";
  }

  // ImageMagick's drawing of a rectangle with colour a at three corners and b at the lower
  // right, as the driver's two triangles, split along the diagonal from the upper right to
  // the lower left, interpolate it: a over the upper-left triangle, towards b in the other
  // (pixel centres placed as in the gradient above).
  static std::string cornerGradient(video::SColor a, video::SColor b, int left, int top, int right, int bottom) {
    return " \\( -size " + std::to_string(right - left) + "x" + std::to_string(bottom - top) + " " +
           kestrtest::shellQuote("xc:" + colour(a)) + " " + kestrtest::shellQuote("xc:" + colour(b)) +
           " -channel RGBA -fx 'u+(v-u)*max(0,(i+0.125)/w+(j+0.125)/h-1)' +channel \\) -geometry +" +
           std::to_string(left) + "+" + std::to_string(top) + " -composite";
  }
  static std::string colour(video::SColor c) {
    char text[64];
    std::snprintf(text, sizeof(text), "rgba(%u,%u,%u,%.6f)", c.getRed(), c.getGreen(), c.getBlue(), c.getAlpha() / 255.0);
    return text;
  }

  // Whether the colour channels of two screens agree everywhere within tolerance (the
  // framebuffer's alpha blends by the same factors, which ImageMagick's over does not).
  ::testing::AssertionResult sameColours(const std::vector<uint8_t>& drawn, const std::vector<uint8_t>& expected,
                                         int tolerance) {
    if (drawn.size() != expected.size()) return ::testing::AssertionFailure() << "sizes differ";
    for (int y = 0; y < Height; ++y)
      for (int x = 0; x < Width; ++x)
        for (int c = 0; c < 3; ++c) {
          const int i = (y * Width + x) * 4 + c;
          if (std::abs(drawn[i] - expected[i]) > tolerance)
            return ::testing::AssertionFailure() << "pixel " << x << ", " << y << " channel " << c << " is "
                                                 << int(drawn[i]) << ", not " << int(expected[i]);
        }
    return ::testing::AssertionSuccess();
  }

  static bool lit(const std::vector<uint8_t>& s, int x, int y) {
    const uint8_t* p = &s[(y * Width + x) * 4];
    return p[0] || p[1] || p[2];
  }

  IGUIEnvironment* m_gui = nullptr;
  kestrtest::TempDataFolder data;
};

TEST_F(GuiGLTest, SkinPanesOfFlatColoursEqualImageMagicksDrawingOfTheirRectangles) {
  if (kestrtest::imageMagickConvert().empty()) GTEST_SKIP() << "ImageMagick convert";
  const int L = 4, T = 3, R = 40, B = 21;
  for (EGUI_SKIN_TYPE type : {EGST_WINDOWS_CLASSIC, EGST_WINDOWS_METALLIC, EGST_BURNING_SKIN}) {
    SCOPED_TRACE(type);
    IGUISkin* skin = m_gui->createSkin(type);
    ASSERT_NE(nullptr, skin);
    const video::SColor dark = skin->getColor(EGDC_3D_DARK_SHADOW), shadow = skin->getColor(EGDC_3D_SHADOW),
                        light = skin->getColor(EGDC_3D_LIGHT), high = skin->getColor(EGDC_3D_HIGH_LIGHT),
                        face = skin->getColor(EGDC_3D_FACE);
    const video::SColor back(30, 200, 90, 160);
    struct SCase {
      const char* name;
      std::function<void()> draw;
      std::string expected;
    };
    const std::vector<SCase> cases = {
        {"sunken pane",
         [&] { skin->draw3DSunkenPane(nullptr, back, false, true, core::rect<int>(L, T, R, B), nullptr); },
         fill(high, L, T, R, B) + fill(shadow, L, T, R - 1, B - 1) + fill(light, L + 1, T + 1, R - 1, B - 1) +
             fill(dark, L + 1, T + 1, R - 2, B - 2) + fill(back, L + 2, T + 2, R - 2, B - 2)},
        {"flat sunken pane",
         [&] { skin->draw3DSunkenPane(nullptr, back, true, true, core::rect<int>(L, T, R, B), nullptr); },
         fill(back, L, T, R, B) + fill(shadow, L, T, R, T + 1) + fill(shadow, L, T, L + 1, B) +
             fill(high, R - 1, T, R, B) + fill(high, L, B - 1, R, B)},
        {"sunken pane clipped",
         [&] {
           // The top edge falls outside, the left one is cut short.
           const core::rect<int> clip(L, T + 1, 20, 12);
           skin->draw3DSunkenPane(nullptr, back, true, false, core::rect<int>(L, T, R, B), &clip);
         },
         fill(shadow, L, T + 1, L + 1, 12)},
        {"tab button",
         [&] { skin->draw3DTabButton(nullptr, true, core::rect<int>(L, T, R, B), nullptr, EGUIA_UPPERLEFT); },
         fill(high, L + 1, T, R - 2, T + 1) + fill(high, L, T + 1, L + 1, B) + fill(face, L + 1, T + 1, R - 2, B) +
             fill(shadow, R - 2, T + 1, R - 1, B) + fill(dark, R - 1, T + 2, R, B)},
    };
    for (const SCase& c : cases) {
      SCOPED_TRACE(c.name);
      EXPECT_TRUE(sameColours(frame(c.draw), magick(c.expected), 1));
    }
    if (type == EGST_WINDOWS_CLASSIC) {
      // Without gradients: the buttons and the window background are fills alone.
      EXPECT_TRUE(sameColours(frame([&] { skin->draw3DButtonPaneStandard(nullptr, core::rect<int>(L, T, R, B), nullptr); }),
                              magick(fill(dark, L, T, R, B) + fill(high, L, T, R - 1, B - 1) +
                                     fill(shadow, L + 1, T + 1, R - 1, B - 1) + fill(face, L + 1, T + 1, R - 2, B - 2)),
                              1));
      EXPECT_TRUE(sameColours(frame([&] { skin->draw3DButtonPanePressed(nullptr, core::rect<int>(L, T, R, B), nullptr); }),
                              magick(fill(high, L, T, R, B) + fill(dark, L, T, R - 1, B - 1) +
                                     fill(shadow, L + 1, T + 1, R - 1, B - 1) + fill(face, L + 2, T + 2, R - 1, B - 1)),
                              1));
      core::rect<int> title;
      const std::vector<uint8_t> drawn = frame([&] {
        title = skin->draw3DWindowBackground(nullptr, false, video::SColor(0), core::rect<int>(L, T, R, B), nullptr);
      });
      EXPECT_EQ(title, core::rect<int>(L + 2, T + 2, R - 2, T + 4 + skin->getSize(EGDS_WINDOW_BUTTON_WIDTH)));
      EXPECT_TRUE(sameColours(drawn,
                              magick(fill(high, L, T, R, T + 1) + fill(high, L, T, L + 1, B) + fill(dark, R - 1, T, R, B) +
                                     fill(shadow, R - 2, T + 1, R - 1, B - 1) + fill(dark, L, B - 1, R, B) +
                                     fill(shadow, L + 1, B - 2, R - 1, B - 1) + fill(face, L + 1, T + 1, R - 2, B - 2)),
                              1));
    }
    // The window background hands back its title bar on the real driver too.
    core::rect<int> title;
    frame([&] {
      title = skin->draw3DWindowBackground(nullptr, true, video::SColor(255, 0, 0, 200), core::rect<int>(0, 0, 100, 50),
                                           nullptr);
    });
    EXPECT_EQ(title, core::rect<int>(2, 2, 98, 19));
    skin->drop();
  }
}

TEST_F(GuiGLTest, SkinGradientsEqualImageMagicksDrawingOfTheSameGradients) {
  if (kestrtest::imageMagickConvert().empty()) GTEST_SKIP() << "ImageMagick convert";
  const int L = 4, T = 3, R = 44, B = 27;
  for (EGUI_SKIN_TYPE type : {EGST_WINDOWS_METALLIC, EGST_BURNING_SKIN}) {
    SCOPED_TRACE(type);
    IGUISkin* skin = m_gui->createSkin(type);
    ASSERT_NE(nullptr, skin);
    const bool burning = type == EGST_BURNING_SKIN;
    const video::SColor dark = skin->getColor(EGDC_3D_DARK_SHADOW), shadow = skin->getColor(EGDC_3D_SHADOW),
                        high = skin->getColor(EGDC_3D_HIGH_LIGHT), face = skin->getColor(EGDC_3D_FACE),
                        window = skin->getColor(EGDC_WINDOW), faceToDark = CGUISkin::mix(face, dark, 0.6f);
    const video::SColor title(200, 40, 90, 255);
    const std::string frameFills = fill(high, L, T, R, T + 1) + fill(high, L, T, L + 1, B) + fill(dark, R - 1, T, R, B) +
                                   fill(shadow, R - 2, T + 1, R - 1, B - 1) + fill(dark, L, B - 1, R, B) +
                                   fill(shadow, L + 1, B - 2, R - 1, B - 1);
    const int H = skin->getSize(EGDS_BUTTON_HEIGHT) + 2;
    const core::rect<int> r(L, T, R, B), tabBody(L, T, R, T + H + 12);
    auto raised = [](video::SColor c) {
      c.setAlpha(c.getAlpha() | 0xF0);
      return c;
    };
    struct SCase {
      const char* name;
      bool shown;  // whether this skin type draws the gradient
      std::function<void()> draw;
      std::string expected;
    };
    const std::vector<SCase> cases = {
        {"standard button", !burning, [&] { skin->draw3DButtonPaneStandard(nullptr, r, nullptr); },
         fill(dark, L, T, R, B) + fill(high, L, T, R - 1, B - 1) + fill(shadow, L + 1, T + 1, R - 1, B - 1) +
             gradient(face, face, faceToDark, L + 1, T + 1, R - 2, B - 2)},
        {"pressed button", true, [&] { skin->draw3DButtonPanePressed(nullptr, r, nullptr); },
         fill(high, L, T, R, B) + fill(dark, L, T, R - 1, B - 1) + fill(shadow, L + 1, T + 1, R - 1, B - 1) +
             gradient(face, face, faceToDark, L + 2, T + 2, R - 1, B - 1)},
        {"window background and title bar", burning,
         [&] { skin->draw3DWindowBackground(nullptr, true, title, r, nullptr); },
         frameFills +
             gradient(CGUISkin::lighten(window, 0.10000002f), CGUISkin::lighten(window, 0.10000002f),
                      CGUISkin::lighten(window, 0.19999999f), L + 1, T + 1, R - 2, B - 2) +
             gradient(title, title, CGUISkin::lighten(title, 0.19999999f), L + 2, T + 2, R - 2,
                      T + 4 + skin->getSize(EGDS_WINDOW_BUTTON_WIDTH))},
        {"window background", !burning, [&] { skin->draw3DWindowBackground(nullptr, false, title, r, nullptr); },
         frameFills + cornerGradient(face, shadow, L + 1, T + 1, R - 2, B - 2)},
        {"title bar", !burning,
         [&] {
           // Clipped to the bar, whose opaque colours hide the background beneath it.
           const core::rect<int> clip(L + 2, T + 2, R - 2, T + 4 + skin->getSize(EGDS_WINDOW_BUTTON_WIDTH));
           skin->draw3DWindowBackground(nullptr, true, title, r, &clip);
         },
         gradient(title, CGUISkin::darkenToBlack(title), title, L + 2, T + 2, R - 2,
                  T + 4 + skin->getSize(EGDS_WINDOW_BUTTON_WIDTH))},
        {"menu pane", !burning, [&] { skin->draw3DMenuPane(nullptr, r, nullptr); },
         frameFills + gradient(face, face, shadow, L + 1, T + 1, R - 2, B - 2)},
        {"tool bar", true, [&] { skin->draw3DToolBar(nullptr, r, nullptr); },
         fill(shadow, L, B - 1, R, B) +
             (burning ? gradient(raised(face), raised(shadow), raised(face), L, T, R, B)
                      : gradient(face, face, shadow, L, T, R, B - 1))},
        {"tab body", true, [&] { skin->draw3DTabBody(nullptr, false, true, tabBody, nullptr, -1, EGUIA_UPPERLEFT); },
         gradient(face, face, shadow, L + 1, T + H, R - 1, T + H + 11)},
    };
    for (const SCase& c : cases) {
      if (!c.shown) continue;
      SCOPED_TRACE(c.name);
      EXPECT_TRUE(sameColours(frame(c.draw), magick(c.expected), 2));
    }
    skin->drop();
  }
}

TEST_F(GuiGLTest, BuiltInFontTextEqualsImageMagicksCompositeOfTheGlyphCrops) {
  if (kestrtest::imageMagickConvert().empty()) GTEST_SKIP() << "ImageMagick convert";
  IGUIFontBitmap* font = static_cast<IGUIFontBitmap*>(m_gui->getBuiltInFont());
  ASSERT_NE(nullptr, font);
  data.write("builtin.bmp", std::vector<unsigned char>(BuiltInFontData, BuiltInFontData + BuiltInFontDataSize));
  // The marker pixels (red and yellow) load as transparent, as the background does.
  const std::string image = kestrtest::shellQuote(data.file("builtin.bmp")) + " -fill black -opaque red -opaque yellow";
  const wchar_t* const text = L"Ag W\x00e9";
  const core::position2d<int> start(3, 5);
  // The glyphs are white with their grey as alpha: drawn white over black, each shows the
  // grey of its crop of the font image. The pen moves on by each crop's width.
  std::string arguments;
  int x = start.X;
  for (const wchar_t* p = text; *p; ++p) {
    const wchar_t c[2] = {*p, 0};
    const uint32_t sprite = font->getSpriteNoFromChar(c);
    ASSERT_LT(sprite, font->getSpriteBank()->getSprites().size());
    const core::rect<int> r =
        font->getSpriteBank()->getPositions()[font->getSpriteBank()->getSprites()[sprite].Frames[0].rectNumber];
    arguments += " \\( " + image + " -crop " + std::to_string(r.getWidth()) +
                 "x" + std::to_string(r.getHeight()) + "+" + std::to_string(r.UpperLeftCorner.X) + "+" +
                 std::to_string(r.UpperLeftCorner.Y) + " +repage \\) -geometry +" + std::to_string(x) + "+" +
                 std::to_string(start.Y) + " -composite";
    x += r.getWidth() + font->getKerningWidth();
  }
  EXPECT_EQ(x - start.X, font->getDimension(text).Width);
  const std::vector<uint8_t> drawn = frame([&] {
    font->draw(text, core::rect<int>(start.X, start.Y, Width, Height), video::SColor(255, 255, 255, 255), false, false,
               nullptr);
  });
  // The 4-bit image loads in 16-bit pixels: its grey of 128 comes back as 16 of 31 (132).
  EXPECT_TRUE(sameColours(drawn, magick(arguments), 4));
  int litPixels = 0;
  for (int y = 0; y < Height; ++y)
    for (int i = 0; i < Width; ++i) litPixels += lit(drawn, i, y);
  EXPECT_GT(litPixels, 30);
}

TEST_F(GuiGLTest, StaticTextDrawsItsTextWithTheFontAtItsPlace) {
  IGUIFont* font = m_gui->getBuiltInFont();
  ASSERT_NE(nullptr, font);
  const core::rect<int> place(6, 4, 60, 28);
  IGUIStaticText* text = m_gui->addStaticText(L"Hi you", place, false, false);
  ASSERT_NE(nullptr, text);
  text->setOverrideColor(video::SColor(255, 255, 255, 255));
  const std::vector<uint8_t> drawn = frame([&] { m_gui->drawAll(); });
  const std::vector<uint8_t> direct = frame([&] {
    font->draw(L"Hi you", place, video::SColor(255, 255, 255, 255), false, false, nullptr);
  });
  EXPECT_TRUE(sameColours(drawn, direct, 0));
  bool any = false;
  for (int y = place.UpperLeftCorner.Y; y < place.LowerRightCorner.Y; ++y)
    for (int x = place.UpperLeftCorner.X; x < place.LowerRightCorner.X; ++x) any = any || lit(drawn, x, y);
  EXPECT_TRUE(any);

  // With its background: the text over the skin's fill, nothing outside the element.
  text->setBackgroundColor(video::SColor(0, 0, 120, 255));
  text->setDrawBackground(true);
  const std::vector<uint8_t> filled = frame([&] { m_gui->drawAll(); });
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) {
      SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
      const bool inside = x >= place.UpperLeftCorner.X && x < place.LowerRightCorner.X && y >= place.UpperLeftCorner.Y && y < place.LowerRightCorner.Y;
      const uint8_t* p = &filled[(y * Width + x) * 4];
      if (!inside) {
        ASSERT_FALSE(lit(filled, x, y));
      } else if (!lit(drawn, x, y)) {
        ASSERT_EQ(120, p[2]);
      }
    }
}

TEST_F(GuiGLTest, TrueTypeGlyphShowsFreeTypesBitmap) {
  std::ifstream in(DejaVuSans, std::ios::binary);
  if (!in) GTEST_SKIP() << "fonts-dejavu-core";
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  io::IReadFile* file =
      m_device->getFileSystem()->createMemoryReadFile(bytes.data(), static_cast<int>(bytes.size()), "dejavu.ttf", false);
  IGUIFont* font = m_gui->getTTFont(file, 16);
  file->drop();
  ASSERT_NE(nullptr, font);
  const std::vector<uint8_t> drawn = frame([&] {
    font->draw(L"A", core::rect<int>(4, 2, Width, Height), video::SColor(255, 255, 255, 255), false, false, nullptr);
  });

  // FreeType's monochrome rendering of the glyph, which drawing prefers.
  struct SFreeType {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~SFreeType() {
      if (face) FT_Done_Face(face);
      if (library) FT_Done_FreeType(library);
    }
  } ft;
  ASSERT_EQ(FT_Init_FreeType(&ft.library), 0);
  ASSERT_EQ(FT_New_Memory_Face(ft.library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &ft.face), 0);
  FT_Set_Pixel_Sizes(ft.face, 0, 16);
  ASSERT_EQ(FT_Load_Glyph(ft.face, FT_Get_Char_Index(ft.face, 'A'),
                          FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP | FT_LOAD_RENDER | FT_LOAD_MONOCHROME),
            0);
  const FT_Bitmap& bitmap = ft.face->glyph->bitmap;
  const int width = static_cast<int>(bitmap.width), rows = static_cast<int>(bitmap.rows);
  auto bit = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= width || y >= rows) return 0;
    return (bitmap.buffer[y * bitmap.pitch + (x >> 3)] >> (7 - (x & 7))) & 1;
  };
  // The glyph's place: the pen plus the bitmap's left, the pen plus the size less its top.
  const int atX = 4 + ft.face->glyph->bitmap_left, atY = 2 + 16 - ft.face->glyph->bitmap_top;
  // The 2D projection shifts by 0.375 pixel, so the linear filter samples each pixel
  // 0.375 of a texel towards the texel before it, across and down. The glyph's texels are
  // white where a bit is set and black and transparent elsewhere: the filtered colour is
  // the coverage, and blending by the filtered alpha multiplies it by the coverage again.
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) {
      const int u = x - atX, v = y - atY;
      const uint8_t shown = drawn[(y * Width + x) * 4];
      if (u < 0 || v < 0 || u > width || v > rows) {
        ASSERT_FALSE(lit(drawn, x, y)) << x << ", " << y;
      } else if (u == 0 || v == 0) {
        // Edge texels: what lies before them depends on the wrap; a set bit shows.
        if (bit(u, v)) {
          ASSERT_GT(shown, 30) << x << ", " << y;
        }
      } else {
        const double coverage = 0.375 * 0.375 * bit(u - 1, v - 1) + 0.625 * 0.375 * bit(u, v - 1) +
                                0.375 * 0.625 * bit(u - 1, v) + 0.625 * 0.625 * bit(u, v);
        const double expected = 255.0 * coverage * coverage;
        ASSERT_NEAR(expected, shown, 3.0) << x << ", " << y;
      }
    }
}

}  // namespace
}  // namespace test
}  // namespace gui
}  // namespace strova
