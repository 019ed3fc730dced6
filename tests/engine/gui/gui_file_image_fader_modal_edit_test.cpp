// GUI files of edit boxes, images, faders and modal screens: saved, checked by xmllint,
// loaded through the default element factory and saved again to the same bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "GuiFixtures.h"
#include "gui/CGUIEditBox.h"
#include "gui/CGUIImage.h"
#include "gui/CGUIInOutFader.h"
#include "io/IFileSystem.h"
#include "support/TempDataFolder.h"
#include "support/video/ImageTools.h"

using namespace strova;
using namespace strova::gui;
using video::SColor;

namespace {

// Adds a data folder and a search through raw file bytes, so the test can check what a saved file
// holds before loading it.
class EditingWidgetFileTest : public test::NullGuiFixture {
 protected:
  void SetUp() override {
    NullGuiFixture::SetUp();
    gui()->drawAll();
  }
  // The saved file is UTF-32, so each character is spelled out as four bytes, lowest first: L'i'
  // (0x69) becomes 69 00 00 00. A plain byte search then finds the text.
  bool contains(const std::vector<unsigned char>& utf32, const std::wstring& text) const {
    std::vector<unsigned char> needle;
    for (wchar_t c : text)
      for (int i = 0; i < 4; ++i) needle.push_back(static_cast<unsigned char>(static_cast<uint32_t>(c) >> (8 * i)));
    return std::search(utf32.begin(), utf32.end(), needle.begin(), needle.end()) != utf32.end();
  }
  kestrtest::TempDataFolder data;
};

}  // namespace

TEST_F(EditingWidgetFileTest, EditBoxesImagesFadersAndAModalScreensChildLoadBackToTheSameBytes) {
  IGUIEditBox* edit = gui()->addEditBox(L"two\nlines", core::rect<int>(10, 10, 110, 50), true, nullptr, 1);
  edit->setMultiLine(true);
  edit->setMax(40);
  edit->setOverrideColor(SColor(1, 2, 3, 4));
  // The colour is set first and then switched off, so the file has to carry the two apart: the
  // loaded box must know the colour and still report it disabled.
  edit->enableOverrideColor(false);
  edit->setTextAlignment(EGUIA_CENTER, EGUIA_LOWERRIGHT);
  edit->setAutoScroll(false);
  IGUIEditBox* secret = gui()->addEditBox(L"hunter2", core::rect<int>(10, 60, 110, 80), true, nullptr, 2);
  secret->setPasswordBox(true, L'#');
  IGUIImage* image = gui()->addImage(core::rect<int>(120, 10, 150, 40), nullptr, 3, L"picture");
  image->setColor(SColor(200, 100, 50, 255));
  image->setScaleImage(true);
  IGUIInOutFader* fader = gui()->addInOutFader(nullptr, nullptr, 4);
  fader->setColor(SColor(10, 20, 30, 255));
  fader->fadeOut(500);
  IGUIElement* screen = gui()->addModalScreen(nullptr);
  // The edit box hangs under the modal screen, which is not written itself. After loading, the box
  // is therefore expected directly under the root.
  gui()->addEditBox(L"in dialog", core::rect<int>(50, 50, 150, 70), true, screen, 5);
  ASSERT_TRUE(gui()->saveGUI("widgets.xml"));

  const std::vector<unsigned char> first = data.read("widgets.xml");
  ASSERT_FALSE(first.empty());
  // Runs only where both tools are installed. The pipeline's exit status is that of xmllint, so 0
  // means well-formed XML.
  if (!kestrtest::findProgram("xmllint").empty() && !kestrtest::findProgram("iconv").empty()) {
    EXPECT_EQ(kestrtest::runCommand("iconv -f UTF-32 -t UTF-8 " + kestrtest::shellQuote(data.file("widgets.xml")) +
                                    " | xmllint --noout -"),
              0);
  }
  // The password stays out of the file; the modal screen writes no element of its own.
  EXPECT_FALSE(contains(first, L"hunter2"));
  // A match here also shows that the search works, which gives weight to the checks for text that
  // must be absent.
  EXPECT_TRUE(contains(first, L"in dialog"));
  EXPECT_FALSE(contains(first, L"modalScreen"));

  // Empties the tree, so whatever is found by id below can only come from the file.
  gui()->clear();
  ASSERT_TRUE(gui()->loadGUI("widgets.xml"));
  // The cast reaches getters of the concrete class and does not check the type. A missing id stays
  // null through it, which the assertion catches before the first use.
  CGUIEditBox* e = static_cast<CGUIEditBox*>(gui()->getElementById(1));
  ASSERT_NE(e, nullptr);
  EXPECT_STREQ(e->getText(), L"two\nlines");
  EXPECT_TRUE(e->isMultiLineEnabled());
  EXPECT_EQ(e->getMax(), 40u);
  EXPECT_EQ(e->getOverrideColor(), SColor(1, 2, 3, 4));
  EXPECT_FALSE(e->isOverrideColorEnabled());
  EXPECT_EQ(e->getHorizontalAlignment(), EGUIA_CENTER);
  EXPECT_EQ(e->getVerticalAlignment(), EGUIA_LOWERRIGHT);
  EXPECT_FALSE(e->isAutoScrollEnabled());
  EXPECT_EQ(e->getRelativePosition(), core::rect<int>(10, 10, 110, 50));
  CGUIEditBox* p = static_cast<CGUIEditBox*>(gui()->getElementById(2));
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->isPasswordBox());
  EXPECT_EQ(p->getPasswordChar(), L'#');
  // The box comes back as a password box with its mask character, but empty, as its text was never
  // written.
  EXPECT_STREQ(p->getText(), L"");
  CGUIImage* i = static_cast<CGUIImage*>(gui()->getElementById(3));
  ASSERT_NE(i, nullptr);
  EXPECT_EQ(i->getColor(), SColor(200, 100, 50, 255));
  EXPECT_TRUE(i->isImageScaled());
  EXPECT_FALSE(i->isAlphaChannelUsed());
  EXPECT_STREQ(i->getText(), L"picture");
  CGUIInOutFader* f = static_cast<CGUIInOutFader*>(gui()->getElementById(4));
  ASSERT_NE(f, nullptr);
  // One colour was set, and it comes back as a pair with the same red, green and blue: alpha 0 for
  // the full colour and 255 for the transparent one.
  EXPECT_EQ(f->getFullColor(), SColor(10, 20, 30, 0));
  EXPECT_EQ(f->getTransColor(), SColor(10, 20, 30, 255));
  IGUIElement* child = gui()->getElementById(5);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->getParent(), gui()->getRootGUIElement());

  ASSERT_TRUE(gui()->saveGUI("again.xml"));
  // Equal bytes also cover saved attributes that no getter above looks at.
  EXPECT_EQ(data.read("again.xml"), first);
}
