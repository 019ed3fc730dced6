// Context menus and the menu bar: layout from the menu font, highlighting that opens
// sub-menus at once, the answers of a click, a free-standing menu closing when it loses the
// focus, the bar's sub-menus opened, switched and closed through the device's run loop, and
// menus saved and loaded with their sub-menu links.
#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "gui/CGUIContextMenu.h"
#include "gui/CGUIMenu.h"
#include "gui/IGUIEnvironment.h"
#include "gui/IGUIFont.h"
#include "gui/IGUISkin.h"
#include "io/IAttributes.h"
#include "io/IFileSystem.h"
#include "support/TempDataFolder.h"

using namespace strova;
using namespace strova::gui;

namespace {

// The tests build menus under a parent widget that records the notices it gets, then drive them
// with pointer events aimed at rectangles the menus report themselves. Expected sizes come from
// the skin's menu font, so they hold for whatever font is loaded. A free-standing menu detaches
// from its parent once it closes, so a test that reads it afterwards grabs it first and drops it
// at the end. The pointer tests draw the GUI once after building the menus and before sending
// events.
class MenuTest : public test::WidgetTest {
 protected:
  IGUIFont* font() const { return gui()->getSkin()->getFont(EGDF_MENU); }
  // The rectangle is only 10 x 10, so a larger size seen later comes from the menu's own layout.
  // The pointer carries no reference for the caller.
  CGUIContextMenu* menu(int x = 20, int y = 20) {
    return static_cast<CGUIContextMenu*>(gui()->addContextMenu(core::rect<int>(x, y, x + 10, y + 10), parent, 4));
  }
  static core::position2d<int> middle(const core::rect<int>& r) {
    return core::position2d<int>((r.UpperLeftCorner.X + r.LowerRightCorner.X) / 2,
                                 (r.UpperLeftCorner.Y + r.LowerRightCorner.Y) / 2);
  }
  // The point is worked out from the current layout, so take it again after items change or the
  // menu moves. The item is dereferenced unchecked: i must be below the item count.
  core::position2d<int> itemMiddle(const CGUIContextMenu* m, unsigned int i) const {
    return middle(m->getHRect(*m->getItem(i), m->getAbsolutePosition()));
  }
  // The move comes first so that the item under the pointer is highlighted; the release then acts
  // on it. No press is sent, because the menus choose on the release.
  void releaseAt(const core::position2d<int>& p) {
    mouse(p.X, p.Y, EMIK_MOVED);
    mouse(p.X, p.Y, EMIK_PRIMARY_RELEASED);
  }
  kestrtest::TempDataFolder data;
};

}  // namespace

TEST_F(MenuTest, LayoutFromTheMenuFont) {
  ASSERT_NE(font(), nullptr);
  CGUIContextMenu* m = menu();
  // Creation alone widens the empty menu from 10 to 100 pixels, while the height is still 10.
  EXPECT_EQ(m->getRelativePosition(), core::rect<int>(20, 20, 120, 30));
  EXPECT_TRUE(gui()->hasFocus(m));
  EXPECT_TRUE(m->isNotClipped());
  const core::dimension2d<int> text = font()->getDimension(L"Open");
  // The width stays at 100 only while the text width plus 40 is below it; a wider font would break
  // the right edge of 120 expected next.
  ASSERT_LT(text.Width + 40, 100);
  m->addItem(L"Open", 1);
  // The height is 3 above the first item, the text and 5 below: a font 12 high gives a menu from y
  // 20 to y 40.
  EXPECT_EQ(m->getRelativePosition(), core::rect<int>(20, 20, 120, 20 + 3 + text.Height + 5));
  const core::rect<int> r = m->getRect(*m->getItem(0), m->getAbsolutePosition());
  EXPECT_EQ(r.UpperLeftCorner, core::position2d<int>(20 + 20, 20 + 3));
  m->addSeparator();
  m->addItem(L"Close", 2);
  const int close = font()->getDimension(L"Close").Height;
  // A separator takes 10 pixels whatever the font: with texts 12 high the sum is 3 + 12 + 10 + 12
  // + 5 = 42.
  EXPECT_EQ(m->getRelativePosition().getHeight(), 3 + text.Height + 10 + close + 5);
  // A long text widens the menu to its width + 40.
  const wchar_t* wide = L"A rather long menu item text";
  // The separator takes index 1, so "Close" is item 2.
  m->setItemText(2, wide);
  EXPECT_EQ(m->getRelativePosition().getWidth(), font()->getDimension(wide).Width + 40);
  // Index 3 is one past the last item. Each getter has its own answer for that: null, -1 or false.
  EXPECT_EQ(m->getItemText(3), nullptr);
  EXPECT_EQ(m->getItemCommandId(3), -1);
  EXPECT_FALSE(m->isItemEnabled(3));
  EXPECT_EQ(m->getSubMenu(3), nullptr);
}

TEST_F(MenuTest, ClickAnswersAndAFreeStandingMenuClosing) {
  CGUIContextMenu* m = menu();
  m->addItem(L"Open", 1);
  m->addSeparator();
  m->addItem(L"Gone", 3, false);
  // Choosing an item detaches the menu from its parent; without this reference the later reads
  // could touch a freed object.
  m->grab();
  gui()->drawAll();
  const core::position2d<int> separator = itemMiddle(m, 1);
  releaseAt(separator);
  // A separator can be highlighted and so becomes the selected item, yet a click on it chooses
  // nothing.
  EXPECT_EQ(m->getSelectedItem(), 1);
  // Asked directly because a release through the run loop hides the answer: 2 is a click inside
  // that chooses nothing, 0 further down is a click outside.
  EXPECT_EQ(m->sendClick(separator), 2);
  releaseAt(itemMiddle(m, 2));
  EXPECT_EQ(m->sendClick(itemMiddle(m, 2)), 2);
  EXPECT_EQ(m->getParent(), parent);
  EXPECT_TRUE(parent->notices.empty());

  releaseAt(itemMiddle(m, 0));
  EXPECT_EQ(parent->kinds(), std::vector<int>{EGEK_MENU_ITEM_SELECTED});
  EXPECT_EQ(parent->notices[0].caller, m);
  EXPECT_EQ(m->getItemCommandId(static_cast<unsigned int>(m->getSelectedItem())), 1);
  EXPECT_EQ(m->getParent(), nullptr);  // chosen: the focus went and the menu with it
  m->drop();

  CGUIContextMenu* other = menu();
  other->addItem(L"Open", 1);
  other->grab();
  gui()->drawAll();
  EXPECT_EQ(other->sendClick(core::position2d<int>(300, 200)), 0);
  // A release outside closes the menu without a notice: the count stays at the one sent by the
  // first menu.
  releaseAt(core::position2d<int>(300, 200));
  EXPECT_EQ(other->getParent(), nullptr);
  EXPECT_EQ(parent->notices.size(), 1u);
  other->drop();
}

TEST_F(MenuTest, SubMenusOpenAtOnceBesideTheirItem) {
  CGUIContextMenu* m = menu();
  m->addItem(L"Open", 1);
  // The fourth argument asks for a sub-menu, and the returned index is what getSubMenu() takes.
  const unsigned int recent = m->addItem(L"Recent", 2, true, true);
  CGUIContextMenu* sub = static_cast<CGUIContextMenu*>(m->getSubMenu(recent));
  ASSERT_NE(sub, nullptr);
  // The sub-menu's ID is the item's command ID, 2, not its index, 1.
  EXPECT_EQ(sub->getID(), 2);
  EXPECT_FALSE(sub->isVisible());
  EXPECT_FALSE(sub->isFocusAllowed());
  sub->addItem(L"a.txt", 7);
  sub->addItem(L"b.txt", 8);
  m->recalculateSize();
  const int w = m->getRelativePosition().getWidth();
  // The sub-menu overlaps its parent's right edge by 5 pixels, so a menu 100 wide puts it at x 95,
  // level with the item that opens it.
  EXPECT_EQ(sub->getRelativePosition().UpperLeftCorner,
            core::position2d<int>(w - 5, m->getItem(recent)->offset));
  gui()->drawAll();
  const core::position2d<int> p = itemMiddle(m, recent);
  mouse(p.X, p.Y, EMIK_MOVED);
  EXPECT_TRUE(sub->isVisible());
  EXPECT_EQ(m->sendClick(p), 2);  // an item with a sub-menu chooses nothing
  const core::position2d<int> b = itemMiddle(sub, 1);
  m->grab();  // the choice closes the menu
  releaseAt(b);
  EXPECT_EQ(parent->kinds(), std::vector<int>{EGEK_MENU_ITEM_SELECTED});
  // The caller is the sub-menu that holds the chosen item, not the outer menu, so a handler reads
  // the selected index from the caller.
  EXPECT_EQ(parent->notices[0].caller, sub);
  EXPECT_EQ(sub->getSelectedItem(), 1);
  EXPECT_EQ(m->getParent(), nullptr);
  m->drop();
}

TEST_F(MenuTest, TheBarOpensClosesAndSwitchesSubMenus) {
  CGUIMenu* bar = static_cast<CGUIMenu*>(gui()->addMenu(parent, 9));
  EXPECT_EQ(bar->getType(), EGUIET_MENU);
  // Unlike a context menu, the bar is clipped to its parent.
  EXPECT_FALSE(bar->isNotClipped());
  const unsigned int file = bar->addItem(L"File", 1, true, true);
  const unsigned int edit = bar->addItem(L"Edit", 2, true, true);
  CGUIContextMenu* fileMenu = static_cast<CGUIContextMenu*>(bar->getSubMenu(file));
  CGUIContextMenu* editMenu = static_cast<CGUIContextMenu*>(bar->getSubMenu(edit));
  fileMenu->addItem(L"Quit", 10);
  editMenu->addItem(L"Copy", 20);
  const int h = font()->getDimension(L"A").Height + 5;
  // The bar spans the parent's width of 320, and its height follows the font, not its entries.
  EXPECT_EQ(bar->getRelativePosition(), core::rect<int>(0, 0, 320, h));
  // In the bar an offset runs along x: a "File" 24 pixels wide puts "Edit" at 44.
  EXPECT_EQ(bar->getItem(edit)->offset, font()->getDimension(L"File").Width + 20);
  bar->recalculateSize();
  EXPECT_EQ(editMenu->getRelativePosition().UpperLeftCorner, core::position2d<int>(bar->getItem(edit)->offset, h));
  // Re-layouts of the bar keep the sub-menus' width.
  const int width = fileMenu->getRelativePosition().getWidth();
  // The text is the same each time, so any growth per layout would add up over the three rounds
  // and show.
  for (int i = 0; i < 3; ++i) bar->setItemText(file, L"File");
  EXPECT_EQ(fileMenu->getRelativePosition().getWidth(), width);

  gui()->drawAll();
  const core::position2d<int> f = middle(bar->getHRect(*bar->getItem(file), bar->getAbsolutePosition()));
  const core::position2d<int> e = middle(bar->getHRect(*bar->getItem(edit), bar->getAbsolutePosition()));
  // The first click opens the sub-menu, the second closes it, and the third opens it again so that
  // a mere move can switch to the neighbour.
  click(f.X, f.Y);
  EXPECT_TRUE(gui()->hasFocus(bar));
  EXPECT_TRUE(fileMenu->isVisible());
  click(f.X, f.Y);
  EXPECT_FALSE(fileMenu->isVisible());
  click(f.X, f.Y);
  mouse(e.X, e.Y, EMIK_MOVED);
  EXPECT_FALSE(fileMenu->isVisible());
  EXPECT_TRUE(editMenu->isVisible());
  gui()->drawAll();
  const core::position2d<int> copy = itemMiddle(editMenu, 0);
  mouse(copy.X, copy.Y, EMIK_MOVED);
  // The press must leave the sub-menu open, since the choice is made by the release.
  mouse(copy.X, copy.Y, EMIK_PRIMARY_PRESSED);
  mouse(copy.X, copy.Y, EMIK_PRIMARY_RELEASED);
  EXPECT_EQ(parent->kinds(), std::vector<int>{EGEK_MENU_ITEM_SELECTED});
  EXPECT_EQ(parent->notices[0].caller, editMenu);
  EXPECT_FALSE(editMenu->isVisible());
  EXPECT_FALSE(gui()->hasFocus(bar));
  EXPECT_EQ(bar->getParent(), parent);  // the bar stays
}

TEST_F(MenuTest, SavedAndLoadedMenusKeepItemsAndSubMenuLinks) {
  CGUIMenu* bar = static_cast<CGUIMenu*>(gui()->addMenu(parent, 9));
  bar->addItem(L"File", 1, true, true);
  // An entry without a sub-menu sits between two that have one, so links restored by counting
  // sub-menus instead of by item index would land on the wrong entry.
  bar->addItem(L"Help", 2, false, false, true);
  const unsigned int edit = bar->addItem(L"Edit", 3, true, true);
  CGUIContextMenu* editMenu = static_cast<CGUIContextMenu*>(bar->getSubMenu(edit));
  editMenu->addItem(L"Copy", 20, true, false, true);
  editMenu->addSeparator();
  editMenu->addItem(L"Paste", 21, false);
  ASSERT_TRUE(gui()->saveGUI("menu.xml", bar));
  bar->remove();
  ASSERT_TRUE(gui()->loadGUI("menu.xml", parent));
  ASSERT_EQ(parent->getChildren().size(), 1u);
  ASSERT_EQ(parent->getChildren().front()->getType(), EGUIET_MENU);
  CGUIMenu* loaded = static_cast<CGUIMenu*>(parent->getChildren().front());
  ASSERT_EQ(loaded->getItemCount(), 3u);
  EXPECT_STREQ(loaded->getItemText(1), L"Help");
  EXPECT_FALSE(loaded->isItemEnabled(1));
  EXPECT_TRUE(loaded->isItemChecked(1));
  EXPECT_EQ(loaded->getItemCommandId(2), 3);
  EXPECT_EQ(loaded->getSubMenu(1), nullptr);
  ASSERT_NE(loaded->getSubMenu(0), nullptr);
  CGUIContextMenu* sub = static_cast<CGUIContextMenu*>(loaded->getSubMenu(2));
  ASSERT_NE(sub, nullptr);
  EXPECT_FALSE(sub->isFocusAllowed());
  EXPECT_FALSE(sub->isVisible());
  ASSERT_EQ(sub->getItemCount(), 3u);
  EXPECT_STREQ(sub->getItemText(0), L"Copy");
  EXPECT_TRUE(sub->isItemChecked(0));
  EXPECT_EQ(sub->getItemCommandId(0), 20);
  EXPECT_TRUE(sub->getItem(1)->isSeparator);
  EXPECT_FALSE(sub->isItemEnabled(2));
  // A context menu added by hand takes the focus at once; a loaded sub-menu must not.
  EXPECT_FALSE(gui()->hasFocus(sub));

  // The count alone makes no items.
  io::IAttributes* a = m_device->getFileSystem()->createEmptyAttributes(nullptr);
  sub->serializeAttributes(a, nullptr);
  // The link is stored as the item's index in the bar: "Edit" is item 2.
  EXPECT_EQ(a->getInt("ParentItem"), 2);
  // Only three items have attributes, so loading has to end with them rather than trust the count.
  // The result of 3, not 6, also shows that the old items are replaced.
  a->setAttribute("ItemCount", 2000000000);
  sub->deserializeAttributes(a, nullptr);
  EXPECT_EQ(sub->getItemCount(), 3u);
  a->drop();
}

TEST_F(MenuTest, WithoutASkinMenusKeepTheirSizeAndDrawNothing) {
  gui()->setSkin(nullptr);
  CGUIContextMenu* m = menu();
  m->addItem(L"Open", 1, true, true);
  // With no skin there is no font to measure, so the rectangle stays 10 x 10 instead of widening
  // to 100.
  EXPECT_EQ(m->getRelativePosition(), core::rect<int>(20, 20, 30, 30));
  IGUIContextMenu* bar = gui()->addMenu(parent, 9);
  bar->addItem(L"File", 1, true, true);
  gui()->drawAll();
  // Nothing is expected of the clicks except that handling them gets by without a skin. The first
  // lands inside the context menu.
  click(25, 25);
  click(5, 5);
}
