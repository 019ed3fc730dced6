// Windows and message boxes: title-bar buttons, drags inside the parent, closing with the
// parent's veto, the message box's layout, answers by button and key, and its attributes.
#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "gui/CGUIMessageBox.h"
#include "gui/CGUIWindow.h"
#include "gui/IGUIButton.h"
#include "gui/IGUIEnvironment.h"
#include "gui/IGUISkin.h"
#include "gui/IGUIStaticText.h"
#include "io/IAttributes.h"
#include "io/IFileSystem.h"

using namespace strova;
using namespace strova::gui;

namespace {

// Looks at direct children only and compares pointers without following e, so an element that has
// left the parent simply gives false.
bool isChild(IGUIElement* parent, IGUIElement* e) {
  for (IGUIElement* c : parent->getChildren())
    if (c == e) return true;
  return false;
}

class WindowTest : public test::WidgetTest {
 protected:
  // The width is fixed after the base SetUp and before a window is made, because the expected
  // button positions in the tests are worked out from 16.
  void SetUp() override {
    WidgetTest::SetUp();
    gui()->getSkin()->setSize(EGDS_WINDOW_BUTTON_WIDTH, 16);
  }
  // The window is 100 wide and 80 high, not modal, and a direct child of parent, which isChild and
  // the drag test count on.
  CGUIWindow* window() {
    return static_cast<CGUIWindow*>(gui()->addWindow(core::rect<int>(20, 20, 120, 100), false, L"Title", parent, 3));
  }
};

}  // namespace

TEST_F(WindowTest, TitleBarButtonsSitAtTheRightEdge) {
  CGUIWindow* w = window();
  struct SCase {
    IGUIButton* button;
    int left;
    bool visible;
  };
  // Counted from the right edge of a window 100 wide: 100 - 4 - 16 = 80 for the close button, then
  // steps of 16 + 2 to the left, giving 62 and 44. The hidden buttons keep their places.
  for (const SCase& c : {SCase{w->getCloseButton(), 80, true}, SCase{w->getMaximizeButton(), 62, false},
                         SCase{w->getMinimizeButton(), 44, false}}) {
    SCOPED_TRACE(c.left);
    ASSERT_NE(c.button, nullptr);
    EXPECT_EQ(c.button->getRelativePosition(), core::rect<int>(c.left, 3, c.left + 16, 19));
    EXPECT_EQ(c.button->isVisible(), c.visible);
    EXPECT_TRUE(c.button->isSubElement());
    EXPECT_FALSE(c.button->isTabStop());
  }
  EXPECT_TRUE(w->getCloseButton()->getToolTipText() == gui()->getSkin()->getDefaultText(EGDT_WINDOW_CLOSE));
  EXPECT_TRUE(w->isTabGroup());
  EXPECT_TRUE(w->isTabStop());
  // Another window comes after it in the group order.
  CGUIWindow* second = window();
  EXPECT_EQ(second->getTabOrder(), w->getTabOrder() + 1);
  // The buttons follow the right edge.
  w->setRelativePosition(core::rect<int>(20, 20, 170, 100));
  // The window is now 150 wide, and 150 - 4 - 16 = 130.
  EXPECT_EQ(w->getCloseButton()->getRelativePosition().UpperLeftCorner.X, 130);
}

TEST_F(WindowTest, DragsStopWhileThePointerIsOnOrPastTheParentsEdge) {
  CGUIWindow* w = window();
  // The press sets the point from which the moves are measured: going from (50, 60) to (60, 65)
  // shifts the window by (10, 5), from (20, 20) to (30, 25).
  mouse(50, 60, EMIK_PRIMARY_PRESSED);
  EXPECT_TRUE(w->isDragging());
  mouse(60, 65, EMIK_MOVED);
  EXPECT_EQ(w->getRelativePosition(), core::rect<int>(30, 25, 130, 105));
  mouse(0, 70, EMIK_MOVED);  // on the parent's left edge: not strictly inside
  mouse(-40, 70, EMIK_MOVED);
  EXPECT_EQ(w->getRelativePosition(), core::rect<int>(30, 25, 130, 105));
  // The last accepted point is (60, 65), so this is a shift of 10 to the right. Had the refused
  // moves been remembered, the step from -40 to 70 would have thrown the window 110 pixels
  // sideways.
  mouse(70, 65, EMIK_MOVED);  // back inside: from the last accepted point
  EXPECT_EQ(w->getRelativePosition(), core::rect<int>(40, 25, 140, 105));
  mouse(70, 65, EMIK_PRIMARY_RELEASED);
  EXPECT_FALSE(w->isDragging());
  mouse(90, 65, EMIK_MOVED);
  EXPECT_EQ(w->getRelativePosition(), core::rect<int>(40, 25, 140, 105));
  // The press brought it to the front.
  EXPECT_EQ(parent->getChildren().back(), w);
}

TEST_F(WindowTest, TheCloseButtonAsksTheParentWhichMayKeepTheWindow) {
  CGUIWindow* w = window();
  // The extra reference keeps the window alive after the parent lets go of it, until the drop
  // below.
  w->grab();
  // The position is read once, before the clicks, since the second click takes the window out of
  // the parent.
  const core::rect<int> close = w->getCloseButton()->getAbsolutePosition();
  // An answer of true means that the parent has taken the event, and the window stays; with false
  // it closes. The parent is asked on both clicks, hence the count of 2.
  parent->answer = true;
  click(close.UpperLeftCorner.X + 4, close.UpperLeftCorner.Y + 4);
  EXPECT_EQ(parent->kinds(), std::vector<int>{EGEK_CLOSED});
  EXPECT_TRUE(isChild(parent, w));
  parent->answer = false;
  click(close.UpperLeftCorner.X + 4, close.UpperLeftCorner.Y + 4);
  EXPECT_EQ(parent->count(EGEK_CLOSED), 2);
  EXPECT_FALSE(isChild(parent, w));
  w->drop();

  // Without a parent it closes at once.
  CGUIWindow* orphan = new CGUIWindow(gui(), nullptr, -1, core::rect<int>(0, 0, 100, 50));
  // There are two references now, one from new and one from this grab, and the two drops at the
  // end give them back. The second keeps the object valid while it closes itself.
  orphan->grab();
  SEvent e = SEvent();
  e.Kind = EEK_GUI;
  e.GUIEvent.Caller = orphan->getCloseButton();
  e.GUIEvent.EventType = EGEK_BUTTON_CLICKED;
  EXPECT_TRUE(orphan->onEvent(e));
  orphan->drop();
  orphan->drop();
}

namespace {

class MessageBoxTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    IGUISkin* skin = gui()->getSkin();
    // Replaces the 16 set by WindowTest. The sizes here are inputs to the positions expected
    // below, so changing one means working those out again.
    skin->setSize(EGDS_WINDOW_BUTTON_WIDTH, 14);
    skin->setSize(EGDS_BUTTON_WIDTH, 80);
    skin->setSize(EGDS_MESSAGE_BOX_WIDTH, 300);
  }
  // The box is not modal, so it is a direct child of parent; a modal one would have a modal screen
  // in between.
  CGUIMessageBox* box(int flags) {
    return static_cast<CGUIMessageBox*>(gui()->addMessageBox(L"Question", L"Go on?", false, flags, parent, 9));
  }
};

}  // namespace

TEST_F(MessageBoxTest, ButtonsAreCentredInARowBelowTheFittedText) {
  CGUIMessageBox* b = box(EMSGBOX_OK | EMSGBOX_CANCEL);
  IGUISkin* skin = gui()->getSkin();
  const int bh = skin->getSize(EGDS_BUTTON_HEIGHT);
  const int textHeight = b->getMessageLabel()->getTextHeight();
  ASSERT_GT(textHeight, 0);
  const int top = 16 + 2 * (bh / 2) + textHeight;
  // Each button counts as 80 plus a gap of 14, so two take 188 and the row starts at (300 - 188) /
  // 2 = 56. The second follows 94 further on, at 150.
  EXPECT_EQ(b->getAnswerButton(EMSGBOX_OK)->getRelativePosition(), core::rect<int>(56, top, 136, top + bh));
  EXPECT_EQ(b->getAnswerButton(EMSGBOX_CANCEL)->getRelativePosition(), core::rect<int>(150, top, 230, top + bh));
  EXPECT_STREQ(b->getAnswerButton(EMSGBOX_OK)->getText(), skin->getDefaultText(EGDT_MSG_BOX_OK));
  EXPECT_EQ(b->getAnswerButton(EMSGBOX_YES), nullptr);
  // Its height fits the text and it is centred in the parent.
  const int height = 16 + textHeight + (5 * bh) / 2;
  EXPECT_EQ(b->getRelativePosition().getHeight(), height);
  EXPECT_EQ(b->getRelativePosition().UpperLeftCorner.Y, (240 - height) / 2);
  EXPECT_EQ(b->getRelativePosition().UpperLeftCorner.X, 10);
  EXPECT_STREQ(b->getText(), L"Question");
  // The focus is on the first button; only the close button is left in the title bar.
  EXPECT_EQ(gui()->getFocus(), b->getAnswerButton(EMSGBOX_OK));
  EXPECT_FALSE(isChild(b, b->getMinimizeButton()));
  EXPECT_TRUE(isChild(b, b->getCloseButton()));

  // Without buttons no focus moves, the box still has room for them.
  CGUIMessageBox* bare = box(0);
  // With no answer button to take it, the focus is on the box itself.
  EXPECT_EQ(gui()->getFocus(), bare);
  EXPECT_EQ(bare->getRelativePosition().getHeight(), 16 + bare->getMessageLabel()->getTextHeight() + (5 * bh) / 2);
}

TEST_F(MessageBoxTest, AnswersByKeyWithWithdrawal) {
  // Each case is a row of key events, true for a press and false for a release, with the notices
  // that the parent should have at the end. An answer takes a press and the release of the same
  // key; another key pressed in between withdraws it.
  struct SCase {
    const char* name;
    int flags;
    std::vector<std::pair<int, bool>> keys;
    std::vector<int> answers;
  };
  // The codes of the capital letters, 'Y' and 'N' in ASCII.
  const int Y = 89, N = 78;
  const std::vector<SCase> cases = {
      {"Return", EMSGBOX_OK | EMSGBOX_CANCEL, {{EGKC_RETURN, true}, {EGKC_RETURN, false}}, {EGEK_MESSAGEBOX_OK}},
      {"Return withdrawn", EMSGBOX_OK | EMSGBOX_CANCEL,
       {{EGKC_RETURN, true}, {EGKC_ESCAPE, true}, {EGKC_RETURN, false}}, {}},
      {"Escape", EMSGBOX_OK | EMSGBOX_CANCEL, {{EGKC_ESCAPE, true}, {EGKC_ESCAPE, false}}, {EGEK_MESSAGEBOX_CANCEL}},
      {"Escape by the close button", EMSGBOX_OK, {{EGKC_ESCAPE, true}, {EGKC_ESCAPE, false}}, {EGEK_MESSAGEBOX_CANCEL}},
      {"Y without Yes", EMSGBOX_OK | EMSGBOX_CANCEL, {{Y, true}, {Y, false}}, {}},
      {"Y", EMSGBOX_YES | EMSGBOX_NO, {{Y, true}, {Y, false}}, {EGEK_MESSAGEBOX_YES}},
      {"N", EMSGBOX_YES | EMSGBOX_NO, {{N, true}, {N, false}}, {EGEK_MESSAGEBOX_NO}},
      {"Y withdrawn", EMSGBOX_YES | EMSGBOX_NO, {{Y, true}, {EGKC_ESCAPE, true}, {Y, false}}, {}},
      {"a release alone", EMSGBOX_OK, {{EGKC_RETURN, false}}, {}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one parent, so notices from the case before have to go.
    parent->notices.clear();
    CGUIMessageBox* b = box(c.flags);
    b->grab();
    for (const std::pair<int, bool>& k : c.keys) {
      // The keys reach the box as its button (the focus) hands them on.
      SEvent e = SEvent();
      e.Kind = EEK_KEY_INPUT;
      e.KeyEvent.Key = k.first;
      e.KeyEvent.PressedDown = k.second;
      b->onEvent(e);
      // Applies to the withdrawn Y: pressing Escape must also let the Yes button spring back.
      if ((c.flags & EMSGBOX_YES) && k.first == EGKC_ESCAPE) {
        EXPECT_FALSE(b->getAnswerButton(EMSGBOX_YES)->isPressed());
      }
    }
    EXPECT_EQ(parent->kinds(), c.answers);
    EXPECT_EQ(isChild(parent, b), c.answers.empty());
    // An unanswered box is still in the parent and has to be taken out before the next case; an
    // answered one has already gone. The drop then returns the grab.
    b->remove();
    b->drop();
  }
}

TEST_F(MessageBoxTest, AnswerButtonsAnswerAndTheBoxGoes) {
  CGUIMessageBox* b = box(EMSGBOX_YES | EMSGBOX_NO);
  b->grab();
  const core::rect<int> no = b->getAnswerButton(EMSGBOX_NO)->getAbsolutePosition();
  click(no.UpperLeftCorner.X + 3, no.UpperLeftCorner.Y + 3);
  EXPECT_EQ(parent->kinds(), std::vector<int>{EGEK_MESSAGEBOX_NO});
  EXPECT_FALSE(isChild(parent, b));
  b->drop();

  CGUIMessageBox* c = box(EMSGBOX_OK);
  const core::rect<int> close = c->getCloseButton()->getAbsolutePosition();
  click(close.UpperLeftCorner.X + 3, close.UpperLeftCorner.Y + 3);
  // For a message box the title bar's close button counts as Cancel, even when there is no Cancel
  // button, and the parent gets no EGEK_CLOSED.
  EXPECT_EQ(parent->count(EGEK_MESSAGEBOX_CANCEL), 1);
  EXPECT_EQ(parent->count(EGEK_CLOSED), 0);
}

TEST_F(MessageBoxTest, FlagsComeFromTheButtonAttributes) {
  CGUIMessageBox* b = box(EMSGBOX_CANCEL | EMSGBOX_YES);
  io::IAttributes* a = m_device->getFileSystem()->createEmptyAttributes(nullptr);
  b->serializeAttributes(a, nullptr);
  EXPECT_FALSE(a->getBool("OkayButton"));
  EXPECT_TRUE(a->getBool("CancelButton"));
  EXPECT_EQ(a->getStringW("MessageText"), L"Go on?");
  a->setAttribute("OkayButton", true);
  a->setAttribute("CancelButton", false);
  a->setAttribute("YesButton", false);
  a->setAttribute("NoButton", true);
  a->setAttribute("MessageText", L"Sure?");
  b->deserializeAttributes(a, nullptr);
  // 9 is EMSGBOX_OK and EMSGBOX_NO together, the two attributes set to true above.
  EXPECT_EQ(b->getButtonFlags(), 9);
  EXPECT_NE(b->getAnswerButton(EMSGBOX_OK), nullptr);
  EXPECT_NE(b->getAnswerButton(EMSGBOX_NO), nullptr);
  EXPECT_EQ(b->getAnswerButton(EMSGBOX_CANCEL), nullptr);
  EXPECT_EQ(b->getAnswerButton(EMSGBOX_YES), nullptr);
  EXPECT_STREQ(b->getMessageLabel()->getText(), L"Sure?");
  int buttons = 0;
  // Counting the children shows that the old Cancel and Yes buttons really left the box, which a
  // null from getAnswerButton alone would not.
  for (IGUIElement* child : b->getChildren()) buttons += child->getType() == EGUIET_BUTTON;
  EXPECT_EQ(buttons, 3);  // OK, No and the close button
  a->drop();

  // Without a skin there is no message box.
  gui()->setSkin(nullptr);
  EXPECT_EQ(gui()->addMessageBox(L"x", L"y"), nullptr);
}

TEST_F(WindowTest, AModalWindowStandsOnAModalScreenUnderItsParent) {
  IGUIWindow* w = gui()->addWindow(core::rect<int>(20, 20, 120, 100), true, L"Modal", parent, 4);
  // The window's direct parent is not the one passed in: the modal screen stands between the two.
  IGUIElement* holder = w->getParent();
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->getType(), EGUIET_MODAL_SCREEN);
  EXPECT_EQ(holder->getParent(), parent);
  EXPECT_STREQ(w->getText(), L"Modal");
}
