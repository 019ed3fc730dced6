// The colour-select dialog in a 480 x 320 parent, driven by pointer and key events through
// the device's run loop: its layout and channel rows, the scroll bars writing their fields,
// the answers of OK, Cancel and close, the drag and the focus it gives up on release.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WidgetFixture.h"
#include "gui/CGUIColorSelectDialog.h"
#include "gui/IGUIButton.h"
#include "gui/IGUIEditBox.h"
#include "gui/IGUIEnvironment.h"
#include "gui/IGUIImage.h"
#include "gui/IGUIScrollBar.h"
#include "gui/IGUISkin.h"
#include "video/ITexture.h"
#include "video/driver/IVideoDriver.h"
#include "video/texture/CTextureManager.h"

using namespace strova;
using namespace strova::gui;

namespace {

bool isChild(IGUIElement* parent, IGUIElement* e) {
  for (IGUIElement* c : parent->getChildren())
    if (c == e) return true;
  return false;
}

const int KeyEnd = 0x23, KeyHome = 0x24, KeyPageUp = 0x21, KeyLeft = 0x25;

class ColorSelectDialogTest : public test::WidgetTest {
 protected:
  ColorSelectDialogTest() { m_screenSize = core::dimension2d<int>(480, 320); }
  void SetUp() override {
    WidgetTest::SetUp();
    parent->setRelativePosition(core::rect<int>(0, 0, 480, 320));
  }
  CGUIColorSelectDialog* dialog() {
    return static_cast<CGUIColorSelectDialog*>(gui()->addColorSelectDialog(L"Colour", false, parent, 4));
  }
  void clickOn(IGUIElement* e) {
    const core::rect<int>& r = e->getAbsolutePosition();
    click((r.UpperLeftCorner.X + r.LowerRightCorner.X) / 2, (r.UpperLeftCorner.Y + r.LowerRightCorner.Y) / 2);
  }
  int answers(int kind) const {
    int n = 0;
    for (const test::SNotice& s : parent->notices) n += s.kind == kind;
    return n;
  }
};

}  // namespace

TEST_F(ColorSelectDialogTest, SitsCentredWithTheRingAndTheChannelRows) {
  IGUISkin* skin = gui()->getSkin();
  const int b = skin->getSize(EGDS_WINDOW_BUTTON_WIDTH);
  CGUIColorSelectDialog* d = dialog();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->getAbsolutePosition(), core::rect<int>(65, 10, 415, 310));
  EXPECT_STREQ(d->getTypeName(), "colorSelectDialog");
  EXPECT_STREQ(d->getText(), L"Colour");
  EXPECT_EQ(d->getCloseButton()->getRelativePosition(), core::rect<int>(346 - b, 3, 346, b + 3));
  EXPECT_EQ(d->getOkButton()->getRelativePosition(), core::rect<int>(270, 30, 340, 50));
  EXPECT_EQ(d->getCancelButton()->getRelativePosition(), core::rect<int>(270, 55, 340, 75));
  EXPECT_FALSE(d->getCloseButton()->isTabStop());
  ASSERT_NE(d->getColorRingImage(), nullptr);
  EXPECT_EQ(d->getColorRingImage()->getRelativePosition(), core::rect<int>(20, 20, 148, 148));
  EXPECT_TRUE(d->getColorRingImage()->isAlphaChannelUsed());

  // One row per channel, each field and bar where its row says, the bar over the range.
  const auto& rows = d->getChannelRows();
  ASSERT_EQ(rows.size(), 7u);
  for (int i = 0; i < 7; ++i) {
    const CGUIColorSelectDialog::STemplateRow& t = CGUIColorSelectDialog::Template[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[i].Field->getRelativePosition(), core::rect<int>(t.X + 15, t.Y, t.X + 50, t.Y + 20));
    EXPECT_STREQ(rows[i].Field->getText(), L"0");
    EXPECT_EQ(rows[i].Bar->getRelativePosition(), core::rect<int>(t.X + 70, t.Y + 4, t.X + 130, t.Y + 16));
    EXPECT_EQ(rows[i].Bar->getMax(), t.Maximum - t.Minimum);
    EXPECT_EQ(rows[i].Bar->getSmallStep(), 1);
    EXPECT_TRUE(rows[i].Bar->isSubElement());
  }
  EXPECT_EQ(rows[4].Bar->getMax(), 360);
  EXPECT_EQ(rows[5].Bar->getMax(), 100);
  // The labels and units as static texts: "H:" at (180, 205), its unit 52 to the right.
  int labels = 0;
  bool degree = false;
  for (IGUIElement* c : d->getChildren()) {
    if (c->getType() != EGUIET_STATIC_TEXT) continue;
    ++labels;
    if (std::wstring(c->getText()) == L"H:") {
      EXPECT_EQ(c->getRelativePosition(), core::rect<int>(180, 205, 195, 225));
    }
    if (std::wstring(c->getText()) == L"\u00b0") {
      degree = true;
      EXPECT_EQ(c->getRelativePosition(), core::rect<int>(232, 205, 247, 225));
    }
  }
  EXPECT_EQ(labels, 10);
  EXPECT_TRUE(degree);
  // Cancel, then OK, drawn last.
  const IGUIElement::ChildList& children = d->getChildren();
  ASSERT_GE(children.size(), 2u);
  EXPECT_EQ(children.back(), d->getOkButton());
  EXPECT_EQ(*std::next(children.rbegin()), d->getCancelButton());
}

TEST_F(ColorSelectDialogTest, ScrollBarsWriteTheirFields) {
  CGUIColorSelectDialog* d = dialog();
  const auto& rows = d->getChannelRows();
  // "H:" to 200 by keys on the focused bar: the end, three large steps back, ten small.
  clickOn(rows[4].Bar);
  ASSERT_EQ(gui()->getFocus(), rows[4].Bar);
  keyStroke(KeyEnd);
  EXPECT_STREQ(rows[4].Field->getText(), L"360");
  for (int i = 0; i < 3; ++i) keyStroke(KeyPageUp);
  for (int i = 0; i < 10; ++i) keyStroke(KeyLeft);
  EXPECT_EQ(rows[4].Bar->getPos(), 200);
  EXPECT_STREQ(rows[4].Field->getText(), L"200");
  // "A:" to its end.
  clickOn(rows[0].Bar);
  keyStroke(KeyEnd);
  EXPECT_STREQ(rows[0].Field->getText(), L"255");
  keyStroke(KeyHome);
  EXPECT_STREQ(rows[0].Field->getText(), L"0");
  // The other fields stayed; typing into a field leaves its bar alone.
  EXPECT_STREQ(rows[1].Field->getText(), L"0");
  EXPECT_STREQ(rows[4].Field->getText(), L"200");
  clickOn(rows[1].Field);
  keyStroke('9', L'9');
  EXPECT_NE(std::wstring(rows[1].Field->getText()).find(L'9'), std::wstring::npos);
  EXPECT_EQ(rows[1].Bar->getPos(), 0);
  // No scroll bar notice went on to the parent.
  EXPECT_EQ(answers(EGEK_SCROLL_BAR_CHANGED), 0);
}

TEST_F(ColorSelectDialogTest, OkConfirmsCancelAndCloseCancel) {
  struct SCase {
    int button;  // 0 OK, 1 Cancel, 2 close
    int kind;
  };
  for (const SCase& c : {SCase{0, EGEK_DIALOG_CONFIRMED}, SCase{1, EGEK_DIALOG_CANCELLED},
                         SCase{2, EGEK_DIALOG_CANCELLED}}) {
    SCOPED_TRACE(c.button);
    parent->notices.clear();
    CGUIColorSelectDialog* d = dialog();
    d->grab();
    IGUIButton* buttons[] = {d->getOkButton(), d->getCancelButton(), d->getCloseButton()};
    clickOn(buttons[c.button]);
    EXPECT_FALSE(isChild(parent, d));
    ASSERT_EQ(parent->notices.size(), 1u);
    EXPECT_EQ(parent->notices[0].kind, c.kind);
    EXPECT_EQ(parent->notices[0].caller, d);
    d->drop();
  }
}

TEST_F(ColorSelectDialogTest, DragsAndGivesUpTheFocusOnRelease) {
  CGUIColorSelectDialog* d = dialog();
  mouse(200, 15, EMIK_PRIMARY_PRESSED);
  EXPECT_TRUE(d->isDragging());
  EXPECT_EQ(gui()->getFocus(), d);
  mouse(190, 25, EMIK_MOVED);
  EXPECT_EQ(d->getRelativePosition(), core::rect<int>(55, 20, 405, 320));
  mouse(190, 320, EMIK_MOVED);  // on the parent's bottom edge: nothing moves
  EXPECT_EQ(d->getRelativePosition(), core::rect<int>(55, 20, 405, 320));
  mouse(190, 25, EMIK_PRIMARY_RELEASED);
  EXPECT_FALSE(d->isDragging());
  EXPECT_EQ(gui()->getFocus(), nullptr);
}

TEST_F(ColorSelectDialogTest, TheRingIsMadeOnceAndKeptByName) {
  CGUIColorSelectDialog* first = dialog();
  const boost::intrusive_ptr<video::ITexture> ring = first->getColorRingTexture();
  ASSERT_TRUE(ring);
  EXPECT_EQ(ring->getWidth(), 128u);
  EXPECT_EQ(ring->getHeight(), 128u);
  video::CTextureManager* textures = gui()->getVideoDriver()->getTextureManager();
  const unsigned short count = textures->getTextureCount();
  EXPECT_EQ(textures->getTexture(textures->getTextureId("#colorring")), ring);
  CGUIColorSelectDialog* second = dialog();
  EXPECT_EQ(second->getColorRingTexture(), ring);
  EXPECT_EQ(textures->getTextureCount(), count);
  // Through the default factory too, behind a modal screen.
  IGUIElement* loaded = gui()->addGUIElement("colorSelectDialog", parent);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->getType(), EGUIET_COLOR_SELECT_DIALOG);
  EXPECT_EQ(loaded->getParent()->getType(), EGUIET_MODAL_SCREEN);
  EXPECT_EQ(static_cast<CGUIColorSelectDialog*>(loaded)->getColorRingTexture(), ring);
  // The dialogs gone, the texture stays registered.
  first->remove();
  second->remove();
  loaded->getParent()->remove();
  EXPECT_EQ(textures->getTexture(textures->getTextureId("#colorring")), ring);
}
