// The image, the in-out fader, the modal screen and the edit box drawn on Mesa and read
// back with glReadPixels, driven by engine events through the device's run loop and a test
// clock: the fader's blend halfway, the image scaled and not, the modal screen's flashing
// border, the password mask, the selection's highlight and the cursor's blink.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "GuiEventRecorder.h"
#include "IEventReceiver.h"
#include "engine/video/gles2/GL2DFixture.h"
#include "gui/CGUIEditBox.h"
#include "gui/IGUIEnvironment.h"
#include "gui/IGUIFont.h"
#include "gui/IGUIImage.h"
#include "gui/IGUIInOutFader.h"
#include "gui/IGUISkin.h"
#include "io/IFileSystem.h"
#include "io/IReadFile.h"
#include "os/Timer.h"
#include "video/ITexture.h"

namespace strova {
namespace gui {
namespace test {
namespace {

using video::SColor;
using video::test::rgba;

const uint32_t Black = rgba(0, 0, 0, 255);

// The application's receiver of the test device: what it does not take goes on to the GUI,
// as the engine device hands its events on.
class CToGui : public IEventReceiver {
 public:
  bool onEvent(const SEvent& event) override { return gui && event.Kind != EEK_LOG_TEXT && gui->postEventFromUser(event); }
  IGUIEnvironment* gui = nullptr;
};

class WidgetGLTest : public video::test::GL2DFixture {
 protected:
  void SetUp() override {
    GL2DFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    os::Timer::stopTimer();
    os::Timer::setTime(50000);
    m_gui = createGUIEnvironment(boost::intrusive_ptr<io::IFileSystem>(m_device->getFileSystem()), driver(), nullptr);
    ASSERT_NE(nullptr, m_gui);
    m_forward.gui = m_gui;
    m_device->setEventReceiver(&m_forward);
    m_gui->drawAll();
  }
  void TearDown() override {
    if (m_device) m_device->setEventReceiver(nullptr);
    if (m_gui) m_gui->drop();
    m_gui = nullptr;
    os::Timer::startTimer();
    GL2DFixture::TearDown();
  }

  std::vector<uint8_t> frame() {
    return frame2D(true, [&] { m_gui->drawAll(); });
  }
  uint32_t at(const std::vector<uint8_t>& screen, int x, int y) const { return pixel(screen, Width, x, y); }
  // A colour blended by its alpha over a pixel, as the 2D materials do.
  static uint32_t over(SColor c, uint32_t below) {
    const unsigned a = c.getAlpha();
    auto mix = [a](unsigned top, unsigned bottom) { return (top * a + bottom * (255 - a) + 127) / 255; };
    return rgba(mix(c.getRed(), below & 0xff), mix(c.getGreen(), (below >> 8) & 0xff),
                mix(c.getBlue(), (below >> 16) & 0xff), 255);
  }
  static uint32_t overBlack(SColor c) { return over(c, Black); }
  ::testing::AssertionResult close(uint32_t drawn, uint32_t expected) {
    if (near(drawn | 0xff000000u, expected | 0xff000000u, 1)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::hex << drawn << " is not " << expected;
  }
  static bool lit(const std::vector<uint8_t>& s) {
    for (std::size_t i = 0; i < s.size(); i += 4)
      if (s[i] || s[i + 1] || s[i + 2]) return true;
    return false;
  }

  // Texels in reading order: top left, top right, bottom left, bottom right.
  boost::intrusive_ptr<video::ITexture> texture2x2(const uint32_t texels[4]) {
    video::STextureDesc desc;
    desc.PixelFormat = video::EPF_R8G8B8A8;
    desc.Width = 2;
    desc.Height = 2;
    boost::intrusive_ptr<video::ITexture> t = driver()->createTexture("picture", desc);
    if (!t) return t;
    t->setMinFilter(video::ETFT_NEAREST);
    t->setMagFilter(video::ETFT_NEAREST);
    t->setWrap(video::ETC_CLAMP_TO_EDGE);
    void* p = t->map(video::EBMA_WRITE, video::ETCMF_POSITIVE_X, 0);
    if (p) std::memcpy(p, texels, 16);
    t->unmap();
    return t;
  }

  IGUIEnvironment* m_gui = nullptr;
  CToGui m_forward;
};

}  // namespace

TEST_F(WidgetGLTest, AFaderHalfwayThroughItsFadeBlendsItsColourAtAlpha127) {
  IGUIInOutFader* fader = m_gui->addInOutFader();
  EXPECT_EQ(fader->getAbsolutePosition(), core::rect<int>(0, 0, Width, Height));
  fader->setColor(SColor(255, 0, 0, 255));
  EXPECT_EQ(at(frame(), 5, 5), Black) << "idle: nothing drawn";
  fader->fadeOut(1000);
  os::Timer::setTime(50500);
  std::vector<uint8_t> screen = frame();
  EXPECT_TRUE(close(at(screen, 5, 5), rgba(127, 0, 0, 255)));
  EXPECT_TRUE(close(at(screen, Width - 1, Height - 1), rgba(127, 0, 0, 255)));
  // Finished, a fade-out keeps the screen covered; a finished fade-in uncovers it.
  os::Timer::setTime(60000);
  EXPECT_TRUE(close(at(frame(), 5, 5), rgba(255, 0, 0, 255)));
  fader->fadeIn(100);
  os::Timer::setTime(60050);
  EXPECT_TRUE(close(at(frame(), 5, 5), rgba(127, 0, 0, 255)));
  os::Timer::setTime(60101);
  EXPECT_EQ(at(frame(), 5, 5), Black);
}

TEST_F(WidgetGLTest, AnImageIsDrawnOnceAtItsCornerOrStretchedOverItsRectangle) {
  const uint32_t Red = rgba(255, 0, 0, 255), Green = rgba(0, 255, 0, 255), Blue = rgba(0, 0, 255, 255),
                 White = rgba(255, 255, 255, 255);
  const uint32_t texels[4] = {Red, Green, Blue, White};
  boost::intrusive_ptr<video::ITexture> texture = texture2x2(texels);
  ASSERT_TRUE(texture);
  IGUIImage* withAlpha = m_gui->addImage(texture, core::position2d<int>(5, 6), true, nullptr, 4, L"caption");
  EXPECT_EQ(withAlpha->getRelativePosition(), core::rect<int>(5, 6, 7, 8));
  EXPECT_TRUE(withAlpha->isAlphaChannelUsed());
  EXPECT_STREQ(withAlpha->getText(), L"caption");
  EXPECT_EQ(withAlpha->getID(), 4);
  withAlpha->remove();
  IGUIImage* image = m_gui->addImage(texture, core::position2d<int>(8, 8), false);
  EXPECT_EQ(image->getRelativePosition(), core::rect<int>(8, 8, 10, 10));
  EXPECT_FALSE(image->isAlphaChannelUsed());
  image->setRelativePosition(core::rect<int>(8, 8, 24, 16));
  std::vector<uint8_t> screen = frame();
  EXPECT_EQ(at(screen, 8, 8), Red);
  EXPECT_EQ(at(screen, 9, 8), Green);
  EXPECT_EQ(at(screen, 8, 9), Blue);
  EXPECT_EQ(at(screen, 9, 9), White);
  EXPECT_EQ(at(screen, 12, 8), Black);
  EXPECT_EQ(at(screen, 20, 14), Black);
  image->setScaleImage(true);
  screen = frame();
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) {
      uint32_t expected = Black;
      if (x >= 8 && x < 24 && y >= 8 && y < 16) expected = y < 12 ? (x < 16 ? Red : Green) : (x < 16 ? Blue : White);
      ASSERT_EQ(at(screen, x, y), expected) << x << ", " << y;
    }
  // The colour modulates the picture.
  image->setColor(SColor(255, 0, 0, 255));
  EXPECT_EQ(at(frame(), 20, 14), Red);
  // Without a texture: the skin's darkest shadow fills the element.
  image->setImage(nullptr);
  screen = frame();
  EXPECT_TRUE(close(at(screen, 8, 8), overBlack(m_gui->getSkin()->getColor(EGDC_3D_DARK_SHADOW))));
  EXPECT_TRUE(close(at(screen, 23, 15), overBlack(m_gui->getSkin()->getColor(EGDC_3D_DARK_SHADOW))));
  EXPECT_EQ(at(screen, 24, 16), Black);
}

TEST_F(WidgetGLTest, AModalScreensDialogFlashesItsBorderOnOddSlotsFor300MsAfterAPressBesideIt) {
  IGUIElement* screen = m_gui->addModalScreen(nullptr);
  IGUIImage* dialog = m_gui->addImage(core::rect<int>(8, 8, 24, 24), screen);
  const uint32_t ring = overBlack(m_gui->getSkin()->getColor(EGDC_3D_HIGH_LIGHT));
  const SColor dark = m_gui->getSkin()->getColor(EGDC_3D_DARK_SHADOW);
  ASSERT_NE(ring, Black);
  os::Timer::setTime(70000);  // slot 1000, even
  postMouse(m_device, 40, 20, EMIK_PRIMARY_PRESSED);
  EXPECT_TRUE(screen == m_gui->getFocus() || dialog == m_gui->getFocus());
  struct SCase {
    uint32_t time;
    bool flashing;
  };
  for (const SCase& c : {SCase{70000, false}, SCase{70070, true}, SCase{70140, false}, SCase{70210, true},
                         SCase{70279, true}, SCase{70350, false}, SCase{70490, false}}) {
    SCOPED_TRACE(c.time);
    os::Timer::setTime(c.time);
    const std::vector<uint8_t> s = frame();
    for (const core::position2d<int>& p : {core::position2d<int>(7, 7), core::position2d<int>(24, 24),
                                           core::position2d<int>(15, 7), core::position2d<int>(7, 20)})
      EXPECT_TRUE(close(at(s, p.X, p.Y), c.flashing ? ring : Black)) << p.X << ", " << p.Y;
    // The dialog is drawn over its frame.
    EXPECT_TRUE(close(at(s, 8, 8), over(dark, c.flashing ? ring : Black)));
    EXPECT_EQ(at(s, 6, 6), Black);
  }
}

namespace {

// The built-in font's underscore lies below its glyph cells and draws nothing: the boxes
// here draw with DejaVu Sans, whose cursor shows.
class EditBoxGLTest : public WidgetGLTest {
 protected:
  void SetUp() override {
    WidgetGLTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    if (!in) GTEST_SKIP() << "fonts-dejavu-core";
    m_fontBytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    io::IReadFile* file = m_device->getFileSystem()->createMemoryReadFile(
        m_fontBytes.data(), static_cast<int>(m_fontBytes.size()), "dejavu.ttf", false);
    m_font = m_gui->getTTFont(file, 14);
    file->drop();
    ASSERT_NE(nullptr, m_font);
  }
  CGUIEditBox* box(const wchar_t* text) {
    CGUIEditBox* b = static_cast<CGUIEditBox*>(m_gui->addEditBox(text, core::rect<int>(2, 2, 62, 30)));
    b->setOverrideFont(m_font);
    return b;
  }
  IGUIFont* font() const { return m_font; }
  IGUIFont* m_font = nullptr;
  std::vector<unsigned char> m_fontBytes;  // the memory file's bytes, kept while the GUI lives
};

}  // namespace

TEST_F(EditBoxGLTest, APasswordBoxDrawsItsMaskAndPlacesTheCursorByTheMaskedWidths) {
  CGUIEditBox* secret = box(L"ii");
  secret->setPasswordBox(true, L'W');
  const std::vector<uint8_t> masked = frame();
  EXPECT_TRUE(lit(masked));
  secret->remove();
  CGUIEditBox* clear = box(L"WW");
  EXPECT_EQ(frame(), masked);
  clear->remove();

  // Focused, the cursor at the end: drawn after the two wide characters (short enough that
  // the clear text's width, which the scrolling goes by, scrolls neither box).
  os::Timer::setTime(51000);
  secret = box(L"");
  secret->setPasswordBox(true, L'W');
  m_gui->setFocus(secret);
  typeText(m_device, L"ii");
  const std::vector<uint8_t> maskedCursor = frame();
  secret->remove();
  clear = box(L"");
  m_gui->setFocus(clear);
  typeText(m_device, L"WW");
  EXPECT_EQ(frame(), maskedCursor);
  EXPECT_NE(maskedCursor, masked);
  clear->remove();
  // Three asterisks for three characters of the default mask.
  secret = box(L"abc");
  secret->setPasswordBox(true);
  const std::vector<uint8_t> stars = frame();
  secret->remove();
  box(L"***");
  EXPECT_EQ(frame(), stars);
}

TEST_F(EditBoxGLTest, TheCursorShowsFor350MsFromItsRestartThenHidesFor350) {
  CGUIEditBox* b = box(L"");
  m_gui->setFocus(b);
  os::Timer::setTime(52000);
  typeText(m_device, L"ab");
  ASSERT_EQ(b->getBlinkStart(), 52000u);
  os::Timer::setTime(52349);
  const std::vector<uint8_t> shown = frame();
  os::Timer::setTime(52350);
  const std::vector<uint8_t> hidden = frame();
  os::Timer::setTime(52700);
  EXPECT_EQ(frame(), shown);
  os::Timer::setTime(53049);
  EXPECT_EQ(frame(), shown);
  os::Timer::setTime(53050);
  EXPECT_EQ(frame(), hidden);
  // Hidden, the focused box looks as when it has no focus.
  m_gui->setFocus(nullptr);
  os::Timer::setTime(52349);
  EXPECT_EQ(frame(), hidden);
  // The cursor's pixels lie right of the text, within one "_".
  const int left = b->getInnerRect().UpperLeftCorner.X + font()->getDimension(L"ab").Width;
  const int right = left + font()->getDimension(L"_").Width;
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x)
      if (at(shown, x, y) != at(hidden, x, y)) {
        EXPECT_TRUE(x >= left && x < right) << x << ", " << y;
      }
}

TEST_F(EditBoxGLTest, ASelectionIsHighlightedOverItsTextOnly) {
  CGUIEditBox* b = box(L"abcd efgh");
  m_gui->setFocus(b);
  os::Timer::setTime(400);  // the cursor hidden: its blink never restarted
  const std::vector<uint8_t> plain = frame();
  postKey(m_device, 0x24, 0, false, false);  // Home
  postKey(m_device, 0x27, 0, true, false);   // Shift+Right, four times
  postKey(m_device, 0x27, 0, true, false);
  postKey(m_device, 0x27, 0, true, false);
  postKey(m_device, 0x27, 0, true, false);
  os::Timer::setTime(b->getBlinkStart() + 400);
  const std::vector<uint8_t> marked = frame();
  const core::rect<int>& inner = b->getInnerRect();
  const int from = inner.UpperLeftCorner.X;
  const int to = from + font()->getDimension(L"abcd").Width;
  const SColor highlight = m_gui->getSkin()->getColor(EGDC_HIGH_LIGHT);
  // Above the glyphs, the highlight lies over the pane from the text's start to the end of
  // "abcd", over the whole height inside the frame.
  for (int y : {inner.UpperLeftCorner.Y, inner.LowerRightCorner.Y - 1}) {
    EXPECT_TRUE(close(at(marked, from, y), over(highlight, at(plain, from, y))));
    EXPECT_TRUE(close(at(marked, to - 1, y), over(highlight, at(plain, to - 1, y))));
    EXPECT_EQ(at(marked, to + 1, y), at(plain, to + 1, y));
  }
  EXPECT_EQ(at(marked, from - 1, inner.UpperLeftCorner.Y), at(plain, from - 1, inner.UpperLeftCorner.Y));
  // Without the focus the selection goes.
  m_gui->setFocus(nullptr);
  EXPECT_EQ(b->getSelectionStart(), b->getSelectionEnd());
  EXPECT_EQ(frame(), plain);
}

}  // namespace test
}  // namespace gui
}  // namespace strova
