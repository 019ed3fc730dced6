// Widgets drawn on Mesa and read back with glReadPixels: a button's image, pressed and
// released by pointer events through the device's run loop, against ImageMagick's
// composite of the same pixels; a check box and a scroll bar against the skin
// and font drawing the parts at the places they must take, and so a list box's rows.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "WidgetFixture.h"
#include "GuiGLFixture.h"
#include "gui/CGUIButton.h"
#include "gui/IGUICheckBox.h"
#include "gui/IGUIEnvironment.h"
#include "gui/IGUIFont.h"
#include "gui/IGUIScrollBar.h"
#include "gui/CGUIListBox.h"
#include "gui/IGUIToolBar.h"
#include "gui/IGUIWindow.h"
#include "gui/IGUISkin.h"
#include "gui/IGUISpriteBank.h"
#include "io/IFileSystem.h"
#include "os/Timer.h"
#include "support/TempDataFolder.h"
#include "support/video/ImageTools.h"

namespace strova {
namespace gui {
namespace test {
namespace {

// Each test draws the widgets through the environment, then builds an expected frame in another
// way and compares the two byte by byte. The expected frame comes either from ImageMagick or from
// direct skin and font calls at hand-computed rectangles. In the second case the test proves where
// the parts stand and in which order they are painted, not how the skin paints them.
class GuiWidgetGLTest : public GuiGLFixture {
 protected:
  // The base set-up may skip or fail fatally, and then the device and environment cannot be relied
  // on, hence the early return. Setting the environment on the device is what lets posted pointer
  // events reach the widgets.
  void SetUp() override {
    GuiGLFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    m_device->setGUIEnvironment(m_gui);
  }
  // GoogleTest runs this even after a skipped set-up, so the device may be null here. The
  // environment is taken off the device before the base class tears down.
  void TearDown() override {
    if (m_device) m_device->setGUIEnvironment(nullptr);
    GuiGLFixture::TearDown();
  }
  std::vector<uint8_t> frame(const std::function<void()>& draw) { return frame2D(true, draw); }
  std::vector<uint8_t> frameOfGui() {
    return frame([&] { m_gui->drawAll(); });
  }
  // One pointer event through the device's queue and run loop.
  void mouse(int x, int y, EMOUSE_INPUT_KIND kind) {
    // Value-initialised, so the event fields that are not assigned below hold defaults instead of
    // stray memory.
    SEvent e = SEvent();
    e.Kind = EEK_MOUSE_INPUT;
    e.MouseEvent.X = x;
    e.MouseEvent.Y = y;
    e.MouseEvent.EventType = kind;
    // Posting comes first and the run loop second, so the widget has handled the event by the time
    // the next frame is drawn.
    m_device->postEventFromUser(e, true);
    m_device->run();
  }
  ::testing::AssertionResult same(const std::vector<uint8_t>& drawn, const std::vector<uint8_t>& expected,
                                  int tolerance) {
    // This must come before the loop, which indexes both buffers by the same position. A failed
    // command that returned too few bytes is reported here and not read past its end.
    if (drawn.size() != expected.size()) return ::testing::AssertionFailure() << "sizes differ";
    for (int y = 0; y < Height; ++y)
      for (int x = 0; x < Width; ++x)
        for (int c = 0; c < 3; ++c) {
          // Four bytes a pixel, rows from the top. With a width of 64, pixel (3, 2) has its red at
          // (2 * 64 + 3) * 4 = 524. Channel c stops at 2, so alpha is not compared.
          const int i = (y * Width + x) * 4 + c;
          // The bytes are promoted to int before the subtraction, so a darker drawn pixel gives a
          // negative difference and not a wrapped one. A tolerance of 0 asks for equal bytes.
          if (std::abs(drawn[i] - expected[i]) > tolerance)
            return ::testing::AssertionFailure() << "pixel " << x << ", " << y << " channel " << c << " is "
                                                 << int(drawn[i]) << ", not " << int(expected[i]);
        }
    return ::testing::AssertionSuccess();
  }

  kestrtest::TempDataFolder data;
};

TEST_F(GuiWidgetGLTest, AButtonsImageIsCentredAndPushedInWhilePressed) {
  if (kestrtest::imageMagickConvert().empty()) GTEST_SKIP() << "ImageMagick convert";
  // A 20 x 10 image of distinct opaque colours, as a texture and as raw pixels for ImageMagick.
  const int w = 20, h = 10;
  std::vector<unsigned char> pixels(w * h * 4);
  // Red climbs by 10 a column from 40 to 230 and green by 20 a row from 30 to 210, so neither
  // wraps and no two pixels are alike. An image that is off by one pixel, mirrored or flipped
  // therefore fails the comparison.
  for (int i = 0; i < w * h; ++i) {
    pixels[i * 4 + 0] = static_cast<unsigned char>(40 + 10 * (i % w));
    pixels[i * 4 + 1] = static_cast<unsigned char>(30 + 20 * (i / w));
    pixels[i * 4 + 2] = static_cast<unsigned char>((i * 37) & 0xFF);
    pixels[i * 4 + 3] = 255;
  }
  video::STextureDesc desc;
  desc.PixelFormat = video::EPF_R8G8B8A8;
  desc.Width = w;
  desc.Height = h;
  boost::intrusive_ptr<video::ITexture> image = driver()->createTexture("buttonImage", desc);
  ASSERT_TRUE(image);
  // Nearest filtering hands each texel over unblended, which the zero tolerance below depends on.
  image->setMinFilter(video::ETFT_NEAREST);
  image->setMagFilter(video::ETFT_NEAREST);
  image->setWrap(video::ETC_CLAMP_TO_EDGE);
  void* p = image->map(video::EBMA_WRITE, video::ETCMF_POSITIVE_X, 0);
  ASSERT_NE(p, nullptr);
  // One copy of 20 * 10 * 4 = 800 bytes, which relies on the mapped rows lying one after another
  // without padding.
  std::memcpy(p, pixels.data(), pixels.size());
  image->unmap();
  data.write("image.rgba", pixels);

  CRecordingParent* parent = new CRecordingParent(m_gui, m_gui->getRootGUIElement(), core::rect<int>(0, 0, 64, 32));
  // Gives up the reference held from new. The element tree keeps the parent alive, so the pointer
  // can still be used below.
  parent->drop();
  IGUIButton* button = m_gui->addButton(core::rect<int>(10, 10, 110, 40), parent);
  // Without a border the surroundings stay black, like the canvas ImageMagick starts from.
  button->setDrawBorder(false);
  button->setImage(image);
  // Raw RGBA has no header, so the size and depth must be given for the input. The escaped
  // parentheses keep those settings to the small image, and the last argument sends raw pixels to
  // standard output in the layout that same() reads.
  auto magick = [&](int x, int y) {
    bool ok = false;
    const std::vector<uint8_t> out = kestrtest::captureCommand(
        kestrtest::imageMagickConvert() + " -size " + std::to_string(Width) + "x" + std::to_string(Height) +
            " xc:black \\( -size 20x10 -depth 8 rgba:" + kestrtest::shellQuote(data.file("image.rgba")) +
            " \\) -geometry +" + std::to_string(x) + "+" + std::to_string(y) + " -composite -depth 8 rgba:-",
        &ok);
    EXPECT_TRUE(ok);
    return out;
  };
  // ((10 + 110) / 2 - 10, (10 + 40) / 2 - 5); the screen cuts it at x 64.
  EXPECT_TRUE(same(frameOfGui(), magick(50, 20), 0));
  // The point (30, 15) is on the button but left of its image, which begins at x 50, so the whole
  // button reacts. While pressed, the image moves one pixel right and one down, from (50, 20) to
  // (51, 21).
  mouse(30, 15, EMIK_PRIMARY_PRESSED);
  EXPECT_TRUE(same(frameOfGui(), magick(51, 21), 0));
  mouse(30, 15, EMIK_PRIMARY_RELEASED);
  EXPECT_TRUE(same(frameOfGui(), magick(50, 20), 0));
  // The whole recorded list is compared, so a second click event would fail as well.
  EXPECT_EQ(parent->kinds(), std::vector<int>{EGEK_BUTTON_CLICKED});
}

TEST_F(GuiWidgetGLTest, ACheckBoxsSquareIsCentredBesideItsCaption) {
  IGUISkin* skin = m_gui->getSkin();
  // Fixes the square at 16 pixels, so the numbers below do not depend on the skin's default.
  skin->setSize(EGDS_CHECK_BOX_WIDTH, 16);
  IGUIFont* font = skin->getFont(EGDF_DEFAULT);
  ASSERT_NE(font, nullptr);
  // 40 high: the square 12 below the top, the caption 16 + 5 right of the left edge.
  IGUICheckBox* box = m_gui->addCheckBox(false, core::rect<int>(4, -4, 64, 36), nullptr, -1, L"Hi");
  // The box spans y -4 to 36 and the screen cuts it to 0 to 32. Centring still uses the full
  // height: (40 - 16) / 2 = 12, and -4 + 12 = 8 is the top of the square.
  const core::rect<int> clip = box->getAbsoluteClippingRect();
  ASSERT_EQ(clip, core::rect<int>(4, 0, 64, 32));
  const std::vector<uint8_t> drawn = frameOfGui();
  const std::vector<uint8_t> expected = frame([&] {
    skin->draw3DSunkenPane(nullptr, skin->getColor(EGDC_ACTIVE_CAPTION), false, true, core::rect<int>(4, 8, 20, 24),
                           &clip);
    font->draw(L"Hi", core::rect<int>(25, -4, 64, 36), skin->getColor(EGDC_BUTTON_TEXT), false, true, &clip);
  });
  EXPECT_TRUE(same(drawn, expected, 0));
  // Guards against two equal but empty frames. The square alone covers 16 * 16 = 256 pixels, and
  // each lit pixel adds one.
  int lit = 0;
  for (std::size_t i = 0; i < drawn.size(); i += 4) lit += drawn[i] || drawn[i + 1] || drawn[i + 2];
  EXPECT_GT(lit, 200);
}

TEST_F(GuiWidgetGLTest, AScrollBarsThumbStandsAtItsPositionBetweenTheArrows) {
  IGUISkin* skin = m_gui->getSkin();
  IGUISpriteBank* bank = skin->getSpriteBank();
  // 64 x 16: a track of 16 pixels, so position 50 of 100 puts the thumb at 24..40.
  IGUIScrollBar* bar = m_gui->addScrollBar(true, core::rect<int>(0, 8, 64, 24));
  // The two arrows and the thumb take 16 pixels each, which leaves 64 - 48 = 16 to travel. The
  // thumb's left edge is 16 + 16 * 50 / 100 = 24.
  bar->setPos(50);
  const core::rect<int> clip(0, 8, 64, 24);
  const std::vector<uint8_t> drawn = frameOfGui();
  const std::vector<uint8_t> expected = frame([&] {
    // The track fills the whole bar, so it has to be painted before the thumb and the arrows.
    skin->draw2DRectangle(nullptr, skin->getColor(EGDC_SCROLLBAR), clip, &clip);
    skin->draw3DButtonPaneStandard(nullptr, core::rect<int>(24, 8, 40, 24), &clip);
    const struct {
      core::rect<int> r;
      EGUI_DEFAULT_ICON icon;
    } arrows[] = {{core::rect<int>(0, 8, 16, 24), EGDI_CURSOR_LEFT}, {core::rect<int>(48, 8, 64, 24), EGDI_CURSOR_RIGHT}};
    // Each arrow is clipped to its own square and its icon is centred there: the left one at ((0 +
    // 16) / 2, (8 + 24) / 2) = (8, 16). Without a sprite bank only the panes are expected.
    for (const auto& a : arrows) {
      skin->draw3DButtonPaneStandard(nullptr, a.r, &a.r);
      if (bank)
        bank->draw2DSprite(skin->getIcon(a.icon), core::position2d<int>((a.r.UpperLeftCorner.X + a.r.LowerRightCorner.X) / 2, (a.r.UpperLeftCorner.Y + a.r.LowerRightCorner.Y) / 2), &a.r, skin->getColor(EGDC_WINDOW_SYMBOL), 0, 0,
                           false, true);
    }
  });
  EXPECT_TRUE(same(drawn, expected, 0));
}

TEST_F(GuiWidgetGLTest, AListBoxDrawsItsRowsAndHighlightsTheSelection) {
  IGUISkin* skin = m_gui->getSkin();
  IGUIFont* font = skin->getFont(EGDF_DEFAULT);
  ASSERT_NE(font, nullptr);
  IGUIListBox* list = m_gui->addListBox(core::rect<int>(0, 0, 64, 32), nullptr, -1, true);
  list->addItem(L"ab");
  list->addItem(L"cd");
  list->setSelected(1);
  // A row is as high as the font's letter plus 4, so the rows span 0 to h and h to 2h.
  const int h = font->getDimension(L"A").Height + 4;
  ASSERT_LE(2 * h, 32);  // no scroll bar
  // One pixel in from the left, top and bottom, while the right edge stays at 64. The same
  // rectangle clips the pane, the fill and the texts.
  const core::rect<int> client(1, 1, 64, 31);
  const std::vector<uint8_t> drawn = frameOfGui();
  const std::vector<uint8_t> expected = frame([&] {
    skin->draw3DSunkenPane(nullptr, skin->getColor(EGDC_3D_HIGH_LIGHT), true, true, core::rect<int>(0, 0, 64, 32),
                           &client);
    font->draw(L"ab", core::rect<int>(7, 0, 64, h), skin->getColor(EGDC_BUTTON_TEXT), false, true, &client);
    // The fill comes before the row's text, or it would cover the letters.
    skin->draw2DRectangle(nullptr, skin->getColor(EGDC_HIGH_LIGHT), core::rect<int>(1, h, 64, 2 * h), &client);
    font->draw(L"cd", core::rect<int>(7, h, 64, 2 * h), skin->getColor(EGDC_HIGH_LIGHT_TEXT), false, true, &client);
  });
  EXPECT_TRUE(same(drawn, expected, 0));
  // The selected row's fill shows beside its text, where the other row shows the pane.
  EXPECT_NE(pixel(drawn, Width, 60, h + 2), pixel(drawn, Width, 60, 2));
}

TEST_F(GuiWidgetGLTest, WithoutASkinTheWidgetsDrawNothingAndStillTakeEvents) {
  // Taken away before any widget is made, so construction has to cope without a skin as well as
  // drawing and events.
  m_gui->setSkin(nullptr);
  m_gui->addButton(core::rect<int>(0, 0, 20, 10), nullptr, -1, L"OK");
  m_gui->addCheckBox(true, core::rect<int>(20, 0, 40, 10), nullptr, -1, L"on");
  IGUIScrollBar* bar = m_gui->addScrollBar(false, core::rect<int>(40, 0, 50, 32));
  IGUIListBox* list = m_gui->addListBox(core::rect<int>(0, 10, 20, 32), nullptr, -1, true);
  list->addItem(L"one");
  list->setSelected(0);
  IGUIWindow* window = m_gui->addWindow(core::rect<int>(20, 12, 40, 32), false, L"W");
  IGUIToolBar* tools = m_gui->addToolBar();
  tools->addButton(-1, L"Save");
  // A message box is not created at all without a skin, unlike the window and the tool bar, which
  // are used below.
  EXPECT_EQ(m_gui->addMessageBox(L"no", L"skin"), nullptr);
  EXPECT_EQ(tools->getRelativePosition().getHeight(), 1);  // no menu height: the least size
  EXPECT_EQ(static_cast<CGUIListBox*>(list)->getItemHeight(), 0);
  EXPECT_EQ(window->getCloseButton()->getToolTipText(), L"Close");
  const std::vector<uint8_t> drawn = frameOfGui();
  // The assertion ends the test at the first lit pixel instead of reporting each one.
  for (std::size_t i = 0; i < drawn.size(); i += 4)
    ASSERT_FALSE(drawn[i] || drawn[i + 1] || drawn[i + 2]) << "pixel " << i / 4;
  mouse(45, 20, EMIK_PRIMARY_PRESSED);
  mouse(45, 28, EMIK_MOVED);
  mouse(45, 28, EMIK_PRIMARY_RELEASED);
  // This click lands in the list box, whose rows have height 0, so no row can be worked out from
  // y. The selection has to stay at 0.
  mouse(5, 15, EMIK_PRIMARY_PRESSED);
  mouse(5, 15, EMIK_PRIMARY_RELEASED);
  EXPECT_EQ(bar->getPos(), 0);  // a tray press: its steps come with drawing, which needs a skin
  EXPECT_EQ(list->getSelected(), 0);
}

}  // namespace
}  // namespace test
}  // namespace gui
}  // namespace strova
