// Combo boxes: their parts, the list opened under the field, choices in it, the keys and the
// wheel through the device's run loop, focus moving away, removal and the item attributes.
#include <gtest/gtest.h>

#include <string>

#include "GuiEventRecorder.h"
#include "WidgetFixture.h"
#include "gui/CGUIComboBox.h"
#include "gui/IGUIButton.h"
#include "gui/IGUIEnvironment.h"
#include "gui/IGUIFont.h"
#include "gui/IGUIListBox.h"
#include "gui/IGUISkin.h"
#include "gui/IGUIStaticText.h"
#include "io/IAttributes.h"
#include "io/IFileSystem.h"

using namespace strova;
using namespace strova::gui;

namespace {

const int Return = 13, Escape = 27, Space = 32, PageUp = 0x21, PageDown = 0x22, End = 0x23, Home = 0x24,
          Up = 0x26, Down = 0x28;

class ComboBoxTest : public test::WidgetTest {
 protected:
  // A box 120 x 20 at (10, 10) under the recording parent, with items "item 0", "item 1", ...
  CGUIComboBox* box(int items) {
    CGUIComboBox* b = static_cast<CGUIComboBox*>(gui()->addComboBox(core::rect<int>(10, 10, 130, 30), parent, 5));
    for (int i = 0; i < items; ++i) b->addItem((L"item " + std::to_wstring(i)).c_str());
    return b;
  }
  // Predicts the height of one list row from the default font, so the list checks hold for
  // whatever font the skin has. It needs a skin, so the test that removes the skin cannot call it.
  int rowHeight() const { return gui()->getSkin()->getFont(EGDF_DEFAULT)->getDimension(L"A").Height + 4; }
  // Reads what the field displays, which can differ from getText(): with nothing selected the
  // display is an empty string, while getText() gives null on a box without items.
  static std::wstring shown(const CGUIComboBox* b) { return b->getValueText()->getText(); }
};

}  // namespace

TEST_F(ComboBoxTest, PartsAndTheFirstItemSelected) {
  // Fixing the width before the box is built makes the rectangles below exact. In the 120 wide box
  // the button ends 2 short of the right edge at 118 and starts at 118 - 18 = 100, where the value
  // text ends.
  gui()->getSkin()->setSize(EGDS_WINDOW_BUTTON_WIDTH, 18);
  CGUIComboBox* b = box(0);
  EXPECT_EQ(b->getDropButton()->getRelativePosition(), core::rect<int>(100, 2, 118, 18));
  EXPECT_EQ(b->getValueText()->getRelativePosition(), core::rect<int>(2, 2, 100, 18));
  // The button's left edge and the text's right edge both follow the box's right border, so a
  // resize widens the text and not the button.
  EXPECT_EQ(b->getDropButton()->getAlignLeft(), EGUIA_LOWERRIGHT);
  EXPECT_EQ(b->getValueText()->getAlignRight(), EGUIA_LOWERRIGHT);
  EXPECT_TRUE(b->getDropButton()->isSubElement());
  EXPECT_TRUE(b->getValueText()->isSubElement());
  EXPECT_FALSE(b->getDropButton()->isTabStop());
  EXPECT_TRUE(b->isTabStop());
  EXPECT_TRUE(b->isNotClipped());
  EXPECT_TRUE(b->getValueText()->isOverrideColorEnabled());
  EXPECT_EQ(b->getSelected(), -1);
  EXPECT_EQ(b->getText(), nullptr);

  EXPECT_EQ(b->addItem(L"one"), 0u);
  EXPECT_EQ(b->addItem(L"two"), 1u);
  // The first item added became the selection by itself; adding the second did not move it.
  EXPECT_EQ(b->getSelected(), 0);
  EXPECT_EQ(shown(b), L"one");
  EXPECT_STREQ(b->getText(), L"one");
  b->setSelected(1);
  // With two items, 2 is one past the end. Of the negative values, -1 is accepted as "nothing
  // selected", as the key cases further down use it, but -2 is not.
  b->setSelected(2);   // ignored
  b->setSelected(-2);  // ignored
  EXPECT_EQ(b->getSelected(), 1);
  EXPECT_EQ(b->getItem(2), nullptr);
  b->clear();
  EXPECT_EQ(b->getSelected(), -1);
  EXPECT_EQ(shown(b), L"");
  // Adding, selecting and clearing from code send no notice; the tests below get theirs from user
  // input.
  EXPECT_TRUE(parent->notices.empty());
}

TEST_F(ComboBoxTest, EightItemsOpenFiveRowsUnderTheFieldAndNoneOpensOne) {
  CGUIComboBox* b = box(8);
  gui()->drawAll();
  click(30, 20);
  IGUIListBox* list = b->getDropList();
  ASSERT_NE(list, nullptr);
  // The list starts at the field's bottom edge, y 30, and is as wide as the box. It shows five
  // rows although it holds all eight items.
  EXPECT_EQ(list->getAbsolutePosition(), core::rect<int>(10, 30, 130, 30 + 5 * rowHeight()));
  EXPECT_EQ(list->getItemCount(), 8u);
  EXPECT_EQ(list->getSelected(), 0);
  EXPECT_TRUE(list->isSubElement());
  EXPECT_TRUE(gui()->hasFocus(list));
  // The drop button closes it; a click on the field would reopen it on the release,
  // the press having given the focus to the value text.
  const core::rect<int> button = b->getDropButton()->getAbsolutePosition();
  click((button.UpperLeftCorner.X + button.LowerRightCorner.X) / 2, (button.UpperLeftCorner.Y + button.LowerRightCorner.Y) / 2);
  EXPECT_EQ(b->getDropList(), nullptr);
  // Closing hands the focus back from the list to the box, and opening and closing without a
  // choice reports nothing.
  EXPECT_TRUE(gui()->hasFocus(b));
  EXPECT_TRUE(parent->notices.empty());

  CGUIComboBox* empty = static_cast<CGUIComboBox*>(gui()->addComboBox(core::rect<int>(150, 10, 250, 30), parent, 6));
  gui()->drawAll();
  click(160, 20);
  ASSERT_NE(empty->getDropList(), nullptr);
  // An empty box still opens a list, one row high rather than of zero height.
  EXPECT_EQ(empty->getDropList()->getAbsolutePosition().getHeight(), rowHeight());
}

TEST_F(ComboBoxTest, ChoosingInTheListClosesItAndReportsAlsoTheSameItemAgain) {
  CGUIComboBox* b = box(8);
  gui()->drawAll();
  click(30, 20);
  gui()->drawAll();
  const int row = rowHeight();
  // The list's top is at 30, so two whole rows and a half more land in the middle of the third
  // row, index 2.
  click(30, 30 + 2 * row + row / 2);  // the third row
  EXPECT_EQ(b->getDropList(), nullptr);
  EXPECT_EQ(b->getSelected(), 2);
  EXPECT_EQ(shown(b), L"item 2");
  EXPECT_EQ(parent->kinds(), std::vector<int>{EGEK_COMBO_BOX_CHANGED});
  EXPECT_EQ(parent->notices[0].caller, b);

  // The clock moves on so that these clicks stand well apart in time from the first round.
  at(5000);
  click(30, 20);
  gui()->drawAll();
  click(30, 30 + 2 * row + row / 2);  // the selected item chosen again
  EXPECT_EQ(b->getDropList(), nullptr);
  EXPECT_EQ(b->getSelected(), 2);
  // The second choice leaves the selection at 2 but is still reported, so a listener cannot take a
  // notice as proof of a new value.
  EXPECT_EQ(parent->count(EGEK_COMBO_BOX_CHANGED), 2);
}

TEST_F(ComboBoxTest, KeysMoveTheSelectionWithinTheItems) {
  // This parent records raw input events as well as GUI notices, which lets the test see the keys
  // that the box passes on.
  test::CEventRecordingParent* watcher =
      new test::CEventRecordingParent(gui(), gui()->getRootGUIElement(), core::rect<int>(0, 0, 320, 240));
  watcher->drop();
  CGUIComboBox* b = static_cast<CGUIComboBox*>(gui()->addComboBox(core::rect<int>(10, 10, 130, 30), watcher, 5));
  for (int i = 0; i < 4; ++i) b->addItem(L"x");
  gui()->setFocus(b);
  // One key press: the selection before and after it, whether the box reports a change, and
  // whether the key goes on to the parent. The box has four items, so moves stop at 0 and 3:
  // PageDown from 1 ends at 3, and Down at 3 neither moves nor reports. With nothing selected,
  // even the unhandled key 0x41 selects item 0 and reports it, yet still reaches the parent.
  struct Case {
    int from;
    int key;
    int to;
    bool reported;
    bool toParent;
  };
  const Case cases[] = {
      {0, Up, 0, false, false},        {0, Down, 1, true, false},     {3, Down, 3, false, false},
      {2, Home, 0, true, false},       {2, PageUp, 0, true, false},   {1, End, 3, true, false},
      {1, PageDown, 3, true, false},   {2, 0x41, 2, false, true},     {-1, 0x41, 0, true, true},
      {-1, Up, 0, true, false},
  };
  for (const Case& c : cases) {
    b->setSelected(c.from);
    // Cleared just before the press, so what is counted comes from this key alone. The release is
    // sent after the checks and its events are wiped here on the next round.
    watcher->events.clear();
    key(c.key, true);
    EXPECT_EQ(b->getSelected(), c.to) << "key " << c.key << " from " << c.from;
    EXPECT_EQ(watcher->guiKinds(b).size(), c.reported ? 1u : 0u) << "key " << c.key << " from " << c.from;
    EXPECT_EQ(watcher->count(EEK_KEY_INPUT), c.toParent ? 1 : 0) << "key " << c.key << " from " << c.from;
    key(c.key, false);
  }
  EXPECT_EQ(b->getDropList(), nullptr);
}

TEST_F(ComboBoxTest, ReturnAndSpaceToggleOnReleaseAndEscapeCloses) {
  CGUIComboBox* b = box(3);
  gui()->drawAll();
  gui()->setFocus(b);
  // The press merely shows the drop button as pressed; the list opens on the release.
  key(Return, true);
  EXPECT_EQ(b->getDropList(), nullptr);
  EXPECT_TRUE(b->getDropButton()->isPressed());
  key(Return, false);
  ASSERT_NE(b->getDropList(), nullptr);
  EXPECT_FALSE(b->getDropButton()->isPressed());
  // The list has the focus: Escape reaches the box through it.
  EXPECT_TRUE(gui()->hasFocus(b->getDropList()));
  // Escape acts on its press, unlike Return and Space.
  key(Escape, true);
  EXPECT_EQ(b->getDropList(), nullptr);
  // A release opens the list even without a press of that key before it.
  key(Space, false);
  EXPECT_NE(b->getDropList(), nullptr);
  EXPECT_TRUE(parent->notices.empty());
}

TEST_F(ComboBoxTest, TheDropButtonAndTheWheel) {
  CGUIComboBox* b = box(3);
  gui()->drawAll();
  const core::rect<int> button = b->getDropButton()->getAbsolutePosition();
  click((button.UpperLeftCorner.X + button.LowerRightCorner.X) / 2, (button.UpperLeftCorner.Y + button.LowerRightCorner.Y) / 2);
  ASSERT_NE(b->getDropList(), nullptr);
  // Moving the focus from the list to the box itself leaves the list open, so the toggle that
  // follows closes it.
  gui()->setFocus(b);
  b->openCloseMenu();
  EXPECT_EQ(b->getDropList(), nullptr);
  // A negative wheel step moves down the items: 0 to 1, then 2, and the third step stays at 2, the
  // last item. The positive step goes back to 1. That makes four steps but three notices, as the
  // one that moved nothing is not reported.
  mouse(30, 20, EMIK_WHEEL, -1.0f);
  EXPECT_EQ(b->getSelected(), 1);
  mouse(30, 20, EMIK_WHEEL, -1.0f);
  mouse(30, 20, EMIK_WHEEL, -1.0f);
  EXPECT_EQ(b->getSelected(), 2);
  mouse(30, 20, EMIK_WHEEL, 1.0f);
  EXPECT_EQ(b->getSelected(), 1);
  EXPECT_EQ(parent->count(EGEK_COMBO_BOX_CHANGED), 3);
}

TEST_F(ComboBoxTest, FocusMovingAwayClosesTheList) {
  CGUIComboBox* b = box(3);
  IGUIButton* other = gui()->addButton(core::rect<int>(200, 200, 260, 230), parent, 9);
  gui()->drawAll();
  click(30, 20);
  ASSERT_NE(b->getDropList(), nullptr);
  click(230, 215);
  EXPECT_EQ(b->getDropList(), nullptr);
  EXPECT_TRUE(gui()->hasFocus(other));
  click(30, 20);
  ASSERT_NE(b->getDropList(), nullptr);
  // Dropping the focus without giving it to another element closes the list too.
  gui()->removeFocus(b->getDropList());
  EXPECT_EQ(b->getDropList(), nullptr);
}

TEST_F(ComboBoxTest, RemovingAnEarlierItemKeepsTheSelectionOnItsItem) {
  CGUIComboBox* b = box(4);
  b->setSelected(2);
  // The selection is kept as an index, so removing item 0 must lower it from 2 to 1 for it to stay
  // on "item 2".
  b->removeItem(0);
  EXPECT_EQ(b->getSelected(), 1);
  EXPECT_STREQ(b->getText(), L"item 2");
  EXPECT_EQ(shown(b), L"item 2");
  b->removeItem(1);  // the selected one
  EXPECT_EQ(b->getSelected(), -1);
  EXPECT_EQ(shown(b), L"");
  // An index past the end is ignored, leaving the two items that remain.
  b->removeItem(7);
  EXPECT_EQ(b->getItemCount(), 2u);
  b->setSelected(1);
  b->removeItem(1);
  // Removing an item while nothing is selected must leave the index at -1 and not shift it lower.
  b->removeItem(0);
  EXPECT_EQ(b->getSelected(), -1);
}

TEST_F(ComboBoxTest, AttributesKeepItemsSelectionAndAlignment) {
  CGUIComboBox* b = box(3);
  b->setSelected(1);
  b->setTextAlignment(EGUIA_CENTER, EGUIA_LOWERRIGHT);
  io::IAttributes* attributes = m_device->getFileSystem()->createEmptyAttributes(nullptr);
  b->serializeAttributes(attributes, nullptr);
  EXPECT_EQ(attributes->getInt("ItemCount"), 3);
  EXPECT_EQ(attributes->getStringW("Item0Text"), L"item 0");
  EXPECT_EQ(attributes->getStringW("Item2Text"), L"item 2");
  EXPECT_STREQ(attributes->getEnum("VTextAlign"), "lowerRight");

  CGUIComboBox* copy = box(0);
  // Loading replaces the items already there: the count below is 3, not 4.
  copy->addItem(L"old");
  copy->deserializeAttributes(attributes, nullptr);
  EXPECT_EQ(copy->getItemCount(), 3u);
  EXPECT_EQ(copy->getSelected(), 1);
  EXPECT_EQ(shown(copy), L"item 1");
  EXPECT_EQ(copy->getRelativePosition(), b->getRelativePosition());

  // A count far beyond the items present makes only those.
  attributes->setAttribute("ItemCount", 2000000000);
  // The set still holds texts for items 0 to 2, so loading ends there instead of trusting the
  // count, and a second load does not add to the first.
  copy->deserializeAttributes(attributes, nullptr);
  EXPECT_EQ(copy->getItemCount(), 3u);
  attributes->drop();
}

TEST_F(ComboBoxTest, WithoutASkinTheButtonIs15WideAndNothingIsDrawn) {
  // The skin has to go before the box is built, because the drop button takes its width at that
  // point: 15 without a skin, hence 118 - 15 = 103 for its left edge.
  gui()->setSkin(nullptr);
  CGUIComboBox* b = box(8);
  EXPECT_EQ(b->getDropButton()->getRelativePosition(), core::rect<int>(103, 2, 118, 18));
  gui()->drawAll();
  click(30, 20);
  ASSERT_NE(b->getDropList(), nullptr);
  EXPECT_EQ(b->getDropList()->getAbsolutePosition().getHeight(), 5);
  // The last two steps have no expectation of their own; they show that drawing the open list and
  // handling a key get by without a skin.
  gui()->drawAll();
  keyStroke(Down);
}
