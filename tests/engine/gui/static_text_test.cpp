// The static text's word wrapping and measurements, with a font of fixed-width glyphs.
#include <gtest/gtest.h>

#include <cwchar>

#include "GuiFixtures.h"
#include "gui/CGUIStaticText.h"
#include "gui/IGUIFont.h"

using namespace strova;
using namespace strova::gui;

namespace {

// Every character 10 pixels wide, every line 12 high.
class CFixedFont : public IGUIFont {
 public:
  // Drawing does nothing, because these tests look only at broken lines and measured sizes.
  void draw(const wchar_t*, const core::rect<int>&, video::SColor, bool, bool, const core::rect<int>*) override {}
  void draw(const char*, const core::rect<int>&, video::SColor, bool, bool, const core::rect<int>*) override {}
  void drawInTexture(const wchar_t*, boost::intrusive_ptr<video::ITexture>&, core::rect<int>, video::SColor, bool,
                     bool) override {}
  void drawInTexture(const char*, boost::intrusive_ptr<video::ITexture>&, core::rect<int>, video::SColor, bool,
                     bool) override {}
  // The height stays 12 whatever the text holds, so a greater height can only come from the
  // control counting its own lines.
  core::dimension2d<int> getDimension(const wchar_t* text) const override {
    return core::dimension2d<int>(10 * static_cast<int>(std::wcslen(text)), 12);
  }
  core::dimension2d<int> getDimension(const char*) const override { return core::dimension2d<int>(0, 0); }
  int getCharacterFromPos(const wchar_t*, int) const override { return -1; }
  void setKerningWidth(int) override {}
  void setKerningHeight(int) override {}
  void setBorder(uint32_t, video::SColor) override {}
  int getKerningWidth(const wchar_t*, const wchar_t*) const override { return 0; }
  int getKerningHeight() const override { return 0; }
  void setTracking(int) override {}
  int getTracking() const override { return 0; }
};

class StaticTextTest : public test::NullGuiFixture {
 protected:
  void SetUp() override {
    NullGuiFixture::SetUp();
    // The new font starts with one reference held by the fixture, which TearDown gives back with
    // drop.
    font = new CFixedFont;
  }
  void TearDown() override {
    font->drop();
    NullGuiFixture::TearDown();
  }
  // Makes a control with word wrap on. The font is set after creation, so the control must break
  // its text again by the 10-pixel glyphs for the expected lines to hold.
  CGUIStaticText* text(const wchar_t* t, int width) {
    CGUIStaticText* s = static_cast<CGUIStaticText*>(
        gui()->addStaticText(t, core::rect<int>(0, 0, width, 100), false, true, nullptr, -1, false));
    s->setOverrideFont(font);
    return s;
  }
  IGUIFont* font = nullptr;
};

std::vector<std::wstring> lines(const CGUIStaticText* s) {
  std::vector<std::wstring> out;
  for (const core::stringw& l : s->getBrokenText()) out.emplace_back(l.c_str());
  return out;
}

}  // namespace

TEST_F(StaticTextTest, WordWrapBreaksInItsOrder) {
  struct SCase {
    const wchar_t* text;
    int width;
    std::vector<std::wstring> lines;
  };
  // At width 56 five characters fit (50) and six do not (60). So "abcd-efgh" breaks after its
  // hyphen, while "abcdefghijk" has no place to break and goes whole onto the second line, leaving
  // the first one empty. A line end leaves a space on the line it closes, and an empty text still
  // gives one empty line.
  const SCase cases[] = {
      {L"a b", 100, {L"a b"}},
      {L"abcd-efgh", 56, {L"abcd-", L"efgh"}},
      {L"abcdefghijk", 56, {L"", L"abcdefghijk"}},
      {L"ab\r\ncd", 100, {L"ab ", L"cd"}},
      {L"ab\ncd ef", 100, {L"ab ", L"cd ef"}},
      {L"aaaa bbbb cccc", 100, {L"aaaa bbbb", L"cccc"}},
      {L"", 100, {L""}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
    CGUIStaticText* s = text(c.text, c.width);
    EXPECT_EQ(lines(s), c.lines);
    s->remove();
  }
}

TEST_F(StaticTextTest, ACarriageReturnAndLineFeedLeaveOnlyTheReturnInTheText) {
  CGUIStaticText* s = text(L"ab\r\ncd", 100);
  EXPECT_STREQ(s->getText(), L"ab\rcd");
}

// "aaaa bbbb" needs 90 pixels, so it splits at 56 and fits at 106. The height is 12 a line (36,
// then 24) and the width is that of the longest line (40, then 90). With wrapping off, all 14
// characters count as one line of 140.
TEST_F(StaticTextTest, HeightsWidthsAndResizingRewrap) {
  CGUIStaticText* s = text(L"aaaa bbbb cccc", 56);
  ASSERT_EQ(lines(s), (std::vector<std::wstring>{L"aaaa", L"bbbb", L"cccc"}));
  EXPECT_EQ(s->getTextHeight(), 36);
  EXPECT_EQ(s->getTextWidth(), 40);
  s->setRelativePosition(core::rect<int>(0, 0, 106, 100));
  EXPECT_EQ(lines(s), (std::vector<std::wstring>{L"aaaa bbbb", L"cccc"}));
  EXPECT_EQ(s->getTextHeight(), 24);
  EXPECT_EQ(s->getTextWidth(), 90);
  s->setWordWrap(false);
  EXPECT_EQ(s->getTextHeight(), 12);
  EXPECT_EQ(s->getTextWidth(), 140);
}

// The height needs a skin even though the control has its own font. The unwrapped width does not:
// three characters give 30.
TEST_F(StaticTextTest, WithoutASkinNothingIsMeasuredButTheWidth) {
  CGUIStaticText* s = text(L"abc", 100);
  gui()->setSkin(nullptr);
  EXPECT_EQ(s->getTextHeight(), 0);
  s->setWordWrap(false);
  EXPECT_EQ(s->getTextWidth(), 30);
}
