// List boxes: rows from the font, the scroll bar, pointer and key selection with their
// notices, type-ahead, removal and the numbered item attributes.
#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "gui/CGUIListBox.h"
#include "gui/CGUIScrollBar.h"
#include "gui/IGUIEnvironment.h"
#include "gui/IGUIFont.h"
#include "gui/IGUISkin.h"
#include "io/IAttributes.h"
#include "io/IFileSystem.h"
#include "support/BitmapFontWriter.h"
#include "support/TempDataFolder.h"
#include "support/video/ImageTools.h"

using namespace strova;
using namespace strova::gui;

namespace {

// These equal the Windows virtual key codes, which is what the key events carry.
const int Up = 0x26, Down = 0x28, PageDown = 0x22, PageUp = 0x21, Home = 0x24, End = 0x23;

// Row heights come from the skin's font, so each test gets one of known height. The expected rows
// and scroll positions below all rest on 12 + 4 = 16 per row in a list 100 high.
class ListBoxTest : public test::WidgetTest {
 protected:
  // The skin's font: a marker-image font whose glyphs are 12 high, made by ImageMagick.
  void SetUp() override {
    WidgetTest::SetUp();
    // Skipping in SetUp also keeps the test body from running, so no test goes on with a font of
    // another height.
    if (kestrtest::imageMagickConvert().empty()) GTEST_SKIP() << "ImageMagick convert";
    const kestrtest::SMarkerFontImage image = kestrtest::markerFontImage({5, 6, 7}, 12);
    data.write("font.rgba", image.rgba);
    // Raw RGBA data has no header, so its size and depth must be given on the command line. The
    // png32 prefix makes the result keep an alpha channel, and the paths are quoted for the shell.
    ASSERT_EQ(kestrtest::runCommand(kestrtest::imageMagickConvert() + " -size " + std::to_string(image.width) + "x" +
                                    std::to_string(image.height) + " -depth 8 rgba:" +
                                    kestrtest::shellQuote(data.file("font.rgba")) + " " +
                                    kestrtest::shellQuote("png32:" + data.file("rows.png"))),
              0);
    IGUIFont* font = gui()->getFont("rows.png");
    ASSERT_NE(font, nullptr);
    // Set before a test makes its list, so the rows have this font's height from the first item
    // on.
    gui()->getSkin()->setFont(font, EGDF_DEFAULT);
  }
  // A list 100 high at (0, 0) with items named "item 0", "item 1", ...
  CGUIListBox* list(int items) {
    CGUIListBox* l = static_cast<CGUIListBox*>(gui()->addListBox(core::rect<int>(0, 0, 120, 100), parent, 2, true));
    for (int i = 0; i < items; ++i) l->addItem((L"item " + std::to_wstring(i)).c_str());
    return l;
  }
  // The key code is the same for every character: type-ahead goes by the character of the event,
  // not by its key.
  void type(wchar_t c) { keyStroke(0x41, c); }
  kestrtest::TempDataFolder data;
};

}  // namespace

TEST_F(ListBoxTest, RowsAreTheFontsHeightOfAPlusFourAndTheBarShowsWhenTheyOverflow) {
  IGUIFont* font = gui()->getSkin()->getFont(EGDF_DEFAULT);
  ASSERT_NE(font, nullptr);
  ASSERT_EQ(font->getDimension(L"A").Height, 12);
  CGUIListBox* l = list(6);
  EXPECT_EQ(l->getItemHeight(), 16);
  // Six rows take 6 x 16 = 96 of the 100 available, so nothing overflows yet.
  EXPECT_FALSE(l->getScrollBar()->isVisible());
  for (int i = 6; i < 10; ++i) l->addItem(L"more");
  EXPECT_EQ(l->getTotalItemHeight(), 160);
  // Ten rows are 160 high and 100 of it shows, so the bar runs to 160 - 100 = 60.
  EXPECT_EQ(l->getScrollBar()->getMax(), 60);
  EXPECT_TRUE(l->getScrollBar()->isVisible());
  EXPECT_TRUE(l->getScrollBar()->isSubElement());
  EXPECT_EQ(l->getScrollBar()->getRelativePosition().UpperLeftCorner.X,
            120 - gui()->getSkin()->getSize(EGDS_SCROLLBAR_SIZE));
}

TEST_F(ListBoxTest, AReleaseSelectsTheRowUnderItAndScrollsItIntoView) {
  CGUIListBox* l = list(10);
  // At y = 40 with the list unscrolled the row is 40 / 16 = 2.
  click(40, 40);
  EXPECT_EQ(l->getSelected(), 2);
  EXPECT_EQ(parent->kinds(), std::vector<int>{EGEK_LISTBOX_CHANGED});
  l->setSelected(9);
  // Row 9 ends at 160, so the list scrolls just far enough to bring its lower edge to 100, which
  // is position 60.
  EXPECT_EQ(l->getScrollBar()->getPos(), 60);
  l->setSelected(0);
  EXPECT_EQ(l->getScrollBar()->getPos(), 0);
  l->setSelected(-3);
  EXPECT_EQ(l->getSelected(), -1);
  EXPECT_EQ(parent->notices.size(), 1u);  // setSelected sends nothing
}

TEST_F(ListBoxTest, TheSameItemWithin500MsIsSelectedAgain) {
  CGUIListBox* l = list(10);
  // Five pixels into row 3, that is y = 53.
  const int y = 3 * 16 + 5;
  at(1000);
  click(40, y);
  // 499 ms after the first click counts as "again". The third click, at 2000, comes 501 ms after
  // this one and is reported as a change although row 3 was selected all along.
  at(1499);
  click(40, y);
  at(2000);
  click(40, y);
  EXPECT_EQ(l->getSelected(), 3);
  EXPECT_EQ(parent->kinds(),
            (std::vector<int>{EGEK_LISTBOX_CHANGED, EGEK_LISTBOX_SELECTED_AGAIN, EGEK_LISTBOX_CHANGED}));

  // A drag onto another item selects it silently; its release soon after is "again".
  parent->notices.clear();
  // Far enough from the earlier clicks that they cannot make the coming release an "again".
  at(5000);
  mouse(40, y, EMIK_PRIMARY_PRESSED);
  mouse(40, 5 * 16 + 5, EMIK_MOVED);
  EXPECT_EQ(l->getSelected(), 5);
  EXPECT_TRUE(parent->notices.empty());
  at(5100);
  mouse(40, 5 * 16 + 5, EMIK_PRIMARY_RELEASED);
  EXPECT_EQ(parent->kinds(), std::vector<int>{EGEK_LISTBOX_SELECTED_AGAIN});
  // Return released says the same.
  keyStroke(EGKC_RETURN);
  EXPECT_EQ(parent->count(EGEK_LISTBOX_SELECTED_AGAIN), 2);
}

TEST_F(ListBoxTest, NavigationKeysClampAndNotifyChanges) {
  CGUIListBox* l = list(10);
  ASSERT_TRUE(gui()->setFocus(l));
  l->setSelected(0);
  // At the first item the key changes nothing, and a selection that does not move sends no notice.
  key(Up, true);
  EXPECT_EQ(l->getSelected(), 0);
  EXPECT_TRUE(parent->notices.empty());
  struct SCase {
    int key;
    int selected;
  };
  // A page is 100 / 16 = 6 rows.
  for (const SCase& c : {SCase{Down, 1}, SCase{PageDown, 7}, SCase{PageDown, 9}, SCase{PageUp, 3}, SCase{End, 9},
                         SCase{Home, 0}}) {
    SCOPED_TRACE(c.key);
    key(c.key, true);
    EXPECT_EQ(l->getSelected(), c.selected);
  }
  EXPECT_EQ(parent->count(EGEK_LISTBOX_CHANGED), 6);
  EXPECT_EQ(l->getScrollBar()->getPos(), 0);

  // An empty list keeps nothing selected.
  CGUIListBox* empty = list(0);
  // The keys follow the focus, so it must move to the new list; otherwise the first would take
  // them.
  ASSERT_TRUE(gui()->setFocus(empty));
  key(Down, true);
  EXPECT_EQ(empty->getSelected(), -1);
}

TEST_F(ListBoxTest, PageKeysWithoutRowsMoveOneItem) {
  CGUIListBox* l = list(5);
  // Without a font the rows have no height; a page is one item (it divided by zero).
  gui()->getSkin()->setFont(nullptr, EGDF_DEFAULT);
  // The list takes up the skin's new font when it is drawn; without this its rows would still be
  // 16 high.
  gui()->drawAll();
  ASSERT_EQ(l->getItemHeight(), 0);
  ASSERT_TRUE(gui()->setFocus(l));
  l->setSelected(1);
  key(PageDown, true);
  EXPECT_EQ(l->getSelected(), 2);
  key(PageUp, true);
  EXPECT_EQ(l->getSelected(), 1);
  EXPECT_FALSE(l->getScrollBar()->isVisible());
}

TEST_F(ListBoxTest, TypeAheadStepsThroughMatchesAndWraps) {
  CGUIListBox* l = static_cast<CGUIListBox*>(gui()->addListBox(core::rect<int>(0, 0, 120, 100), parent));
  for (const wchar_t* fruit : {L"apple", L"banana", L"cherry", L"blueberry"}) l->addItem(fruit);
  ASSERT_TRUE(gui()->setFocus(l));
  struct SStep {
    unsigned int time;
    wchar_t c;
    int selected;
  };
  // Each step goes on from the selection left by the one before, so their order matters. A gap of
  // 100 ms continues the typed text and one of 800 ms or more starts it anew.
  const SStep steps[] = {
      {1000, L'b', 1},  // banana
      {1100, L'b', 3},  // one b again: the next one, blueberry
      {1200, L'b', 1},  // and around to banana
      {2000, L'B', 3},  // after a pause, without regard to case: the next b, blueberry
      {3000, L'b', 1},  // from blueberry around to banana
      {4000, L'b', 3},  // b then l quickly, from banana: blueberry, kept by the l
      {4100, L'l', 3},
      {5000, L'x', 3},  // nothing matches: the selection stays
  };
  for (const SStep& s : steps) {
    SCOPED_TRACE(s.time);
    at(s.time);
    type(s.c);
    EXPECT_EQ(l->getSelected(), s.selected);
  }
  // The first six steps each move the selection. The l and the x leave it on blueberry and send
  // nothing.
  EXPECT_EQ(parent->count(EGEK_LISTBOX_CHANGED), 6);
  // The x came 900 ms after the l, so the earlier "bl" was dropped before it was stored.
  EXPECT_EQ(l->getKeyBuffer(), L"x");
  // Keys without a character go on.
  key(0x25, true);
  EXPECT_EQ(l->getSelected(), 3);
}

TEST_F(ListBoxTest, RemovalShiftsTheSelectionAndClearScrollsBack) {
  CGUIListBox* l = list(10);
  l->setSelected(5);
  l->removeItem(2);
  // The selection follows its item, not its index: "item 5" moved up from 5 to 4 when an item
  // before it went.
  EXPECT_EQ(l->getSelected(), 4);
  EXPECT_STREQ(l->getListItem(4), L"item 5");
  l->removeItem(4);
  EXPECT_EQ(l->getSelected(), -1);
  l->removeItem(0);
  // With nothing selected, removing an earlier item must not count -1 down to -2.
  EXPECT_EQ(l->getSelected(), -1);
  l->removeItem(100);
  // Three of the ten removals' targets existed, leaving seven; index 100 is ignored, and index 7
  // is now the first one past the end.
  EXPECT_EQ(l->getItemCount(), 7u);
  EXPECT_EQ(l->getListItem(7), nullptr);
  EXPECT_EQ(l->getIcon(7), -1);

  l->setSelected(6);
  // Seven rows are 7 x 16 = 112 high, so the last one is in view at 112 - 100 = 12.
  EXPECT_EQ(l->getScrollBar()->getPos(), 12);
  l->clear();
  EXPECT_EQ(l->getScrollBar()->getPos(), 0);
  EXPECT_EQ(l->getItemCount(), 0u);
}

TEST_F(ListBoxTest, OverrideColoursFallBackToTheSkin) {
  CGUIListBox* l = list(2);
  const video::SColor red(255, 0, 0, 255);
  l->setItemOverrideColor(0, red);
  // Given no kind, the call sets the colour for all kinds, while clearing with a kind takes back
  // that one alone.
  for (int kind = 0; kind < ELBC_COUNT; ++kind) EXPECT_TRUE(l->hasItemOverrideColor(0, EGUI_LISTBOX_COLOR(kind)));
  l->clearItemOverrideColor(0, ELBC_ICON);
  EXPECT_FALSE(l->hasItemOverrideColor(0, ELBC_ICON));
  EXPECT_EQ(l->getItemOverrideColor(0, ELBC_TEXT), red);
  EXPECT_FALSE(l->hasItemOverrideColor(1, ELBC_TEXT));
  EXPECT_FALSE(l->hasItemOverrideColor(9, ELBC_TEXT));
  l->setItemOverrideColor(9, red);  // ignored
  EXPECT_EQ(l->getItemDefaultColor(ELBC_TEXT_HIGHLIGHT), gui()->getSkin()->getColor(EGDC_HIGH_LIGHT_TEXT));
  // An item's override colours move with its text.
  l->swapItems(0, 1);
  EXPECT_TRUE(l->hasItemOverrideColor(1, ELBC_TEXT));
  EXPECT_STREQ(l->getListItem(0), L"item 1");
}

TEST_F(ListBoxTest, ItemsAreSavedUnderNumberedNamesAndOnlyThosePresentLoad) {
  CGUIListBox* l = list(3);
  l->setItemOverrideColor(1, ELBC_TEXT_HIGHLIGHT, video::SColor(1, 2, 3, 255));
  io::IAttributes* a = m_device->getFileSystem()->createEmptyAttributes(nullptr);
  l->serializeAttributes(a, nullptr);
  EXPECT_EQ(a->getInt("ItemCount"), 3);
  EXPECT_EQ(a->getStringW("text2"), L"item 2");
  EXPECT_TRUE(a->getBool("UseColTextHl1"));
  EXPECT_TRUE(a->existsAttribute("ColTextHl1"));
  // An override colour is written only for an item that has one, with the item's index at the end
  // of the name.
  EXPECT_FALSE(a->existsAttribute("ColTextHl0"));

  // A count far above the items present makes only those.
  a->setAttribute("ItemCount", 2000000000);
  CGUIListBox* loaded = list(0);
  loaded->deserializeAttributes(a, nullptr);
  EXPECT_EQ(loaded->getItemCount(), 3u);
  EXPECT_TRUE(loaded->hasItemOverrideColor(1, ELBC_TEXT_HIGHLIGHT));
  EXPECT_EQ(loaded->getItemOverrideColor(1, ELBC_TEXT_HIGHLIGHT), video::SColor(1, 2, 3, 255));
  EXPECT_FALSE(loaded->hasItemOverrideColor(0, ELBC_TEXT_HIGHLIGHT));
  a->drop();
}
