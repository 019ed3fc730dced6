// Tab controls: the arrow buttons' place, pages by number with empty places, the row that
// overflows and scrolls, the hit test on release through the device's run loop, removal
// and renumbering, and the attributes of controls and pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "WidgetFixture.h"
#include "gui/CGUITab.h"
#include "gui/CGUISkin.h"
#include "gui/CGUITabControl.h"
#include "gui/IGUIButton.h"
#include "gui/IGUIEnvironment.h"
#include "gui/IGUIFont.h"
#include "gui/IGUISkin.h"
#include "io/IAttributes.h"
#include "io/IFileSystem.h"
#include "support/TempDataFolder.h"

using namespace strova;
using namespace strova::gui;

namespace {

class TabControlTest : public test::WidgetTest {
 protected:
  // A control 300 x 200 at (0, 0) with tab height 32 and arrow side 18.
  CGUITabControl* control(int width = 300) {
    // The sizes are set before the control is made, so that it starts with them: the tab height
    // comes out as 30 + 2 and the arrow side as 18.
    IGUISkin* skin = gui()->getSkin();
    skin->setSize(EGDS_BUTTON_HEIGHT, 30);
    skin->setSize(EGDS_WINDOW_BUTTON_WIDTH, 18);
    return static_cast<CGUITabControl*>(
        gui()->addTabControl(core::rect<int>(0, 0, width, 200), parent, false, true, 3));
  }
  // The width of a tab is its caption's width plus 20. The row starts at x = 2, so the tests find
  // the edge between the first two tabs at 2 + width(first caption).
  int width(const wchar_t* caption) const {
    return gui()->getSkin()->getFont(EGDF_DEFAULT)->getDimension(caption).Width + 20;
  }
  // A page made the way a GUI file makes it: created under the control, then its attributes.
  IGUITab* loadPage(CGUITabControl* c, int number, bool visible) {
    // The page first takes a place of its own under the control. Reading the changed attributes
    // back then moves it to the wanted number, and a visible page also becomes the active one.
    IGUITab* page = gui()->addTab(core::rect<int>(0, 0, 100, 100), c, -1);
    io::IAttributes* a = m_device->getFileSystem()->createEmptyAttributes(nullptr);
    page->serializeAttributes(a, nullptr);
    a->setAttribute("TabNumber", number);
    a->setAttribute("Visible", visible);
    page->deserializeAttributes(a, nullptr);
    // The attributes belong to the caller that created them, so they are dropped here once the
    // page has read them.
    a->drop();
    return page;
  }
  kestrtest::TempDataFolder data;
};

// The environment's own skin kind, keeping the rectangles it is asked to fill.
class CRectangleKeepingSkin : public CGUISkin {
 public:
  CRectangleKeepingSkin(video::IVideoDriver* driver, IGUIFont* font) : CGUISkin(EGST_WINDOWS_METALLIC, driver) {
    setFont(font, EGDF_DEFAULT);
  }
  // The rectangle is kept as asked for, before any clipping, so a line that runs too far is
  // noticed even where the clip would hide the excess.
  void draw2DRectangle(IGUIElement* element, const video::SColor& color, const core::rect<int>& pos,
                       const core::rect<int>* clip) override {
    rectangles.push_back(pos);
    CGUISkin::draw2DRectangle(element, color, pos, clip);
  }
  std::vector<core::rect<int>> rectangles;
};

}  // namespace

TEST_F(TabControlTest, TheBottomEdgeLineEndsAtTheControlsRightEdge) {
  // The font is fetched from the current skin before setSkin replaces it, since a skin made here
  // has no other source for one.
  CRectangleKeepingSkin* skin =
      new CRectangleKeepingSkin(gui()->getVideoDriver(), gui()->getSkin()->getFont(EGDF_DEFAULT));
  gui()->setSkin(skin);
  // Gives up the test's own reference. The pointer is still read below, so it stays valid only as
  // long as the environment keeps this skin.
  skin->drop();
  CGUITabControl* c =
      static_cast<CGUITabControl*>(gui()->addTabControl(core::rect<int>(10, 10, 110, 90), parent, false, true, 3));
  c->setTabHeight(20);
  c->setTabVerticalAlignment(EGUIA_LOWERRIGHT);
  gui()->drawAll();
  // No page: the line runs across the control just above the row (90 - 1 - 20 = 69).
  const core::rect<int> line(10, 68, 110, 69);
  EXPECT_EQ(std::count(skin->rectangles.begin(), skin->rectangles.end(), line), 1);
  // This holds for each fill made through the skin during the draw, not just for the edge line.
  for (const core::rect<int>& r : skin->rectangles) EXPECT_LE(r.LowerRightCorner.X, 110);
}

// The two arrows take 45 pixels, two and a half times their side of 18. The left one starts at 300
// - 45 - 1 = 254, and the right one a pixel after its end, at 273. They are centred on the row: 32
// / 2 - 9 = 7.
TEST_F(TabControlTest, ArrowButtonsSitAtTheEndOfTheRow) {
  CGUITabControl* c = control();
  EXPECT_EQ(c->getTabHeight(), 32);
  EXPECT_EQ(c->getScrollButtonsWidth(), 45);
  EXPECT_EQ(c->getScrollLeftButton()->getRelativePosition(), core::rect<int>(254, 7, 272, 25));
  EXPECT_EQ(c->getScrollRightButton()->getRelativePosition(), core::rect<int>(273, 7, 291, 25));
  EXPECT_FALSE(c->getScrollLeftButton()->isVisible());
  EXPECT_TRUE(c->getScrollLeftButton()->isSubElement());
  c->setTabVerticalAlignment(EGUIA_LOWERRIGHT);
  // 200 - 16 - 9
  EXPECT_EQ(c->getScrollLeftButton()->getRelativePosition(), core::rect<int>(254, 175, 272, 193));
  EXPECT_EQ(c->getScrollRightButton()->getAlignTop(), EGUIA_LOWERRIGHT);
  EXPECT_EQ(c->getTabCount(), 0);
  EXPECT_EQ(c->getActiveTab(), -1);
}

// A page fills the control below the row with a margin of one pixel: 1 to 299 across and 32 to 199
// down. Adding pages is not reported to the parent, even though the first one becomes active.
TEST_F(TabControlTest, TheFirstPageIsActiveAndOnlyAnotherTabsClickIsReported) {
  CGUITabControl* c = control();
  IGUITab* first = c->addTab(L"one", 11);
  IGUITab* second = c->addTab(L"two", 12);
  EXPECT_EQ(first->getRelativePosition(), core::rect<int>(1, 32, 299, 199));
  EXPECT_EQ(first->getNumber(), 0);
  EXPECT_EQ(second->getNumber(), 1);
  EXPECT_EQ(c->getActiveTab(), 0);
  EXPECT_TRUE(first->isVisible());
  EXPECT_FALSE(second->isVisible());
  EXPECT_TRUE(parent->notices.empty());
  gui()->drawAll();
  const int x1 = 2 + width(L"one");
  click(5, 15);  // the active tab
  EXPECT_TRUE(parent->notices.empty());
  click(x1 + 3, 15);
  EXPECT_EQ(parent->kinds(), std::vector<int>{EGEK_TAB_CHANGED});
  EXPECT_EQ(c->getActiveTab(), 1);
  EXPECT_FALSE(first->isVisible());
  EXPECT_TRUE(second->isVisible());
  // Edges belong to the earlier tab; below the row nothing is hit.
  click(x1, 15);
  EXPECT_EQ(c->getActiveTab(), 0);
  click(5, 2 + 32 + 1);
  EXPECT_EQ(c->getActiveTab(), 0);
  // Numbers outside the pages are refused and leave the active tab alone. The two reports counted
  // below come from the clicks at x1 + 3 and x1.
  EXPECT_FALSE(c->setActiveTab(2));
  EXPECT_FALSE(c->setActiveTab(-1));
  EXPECT_EQ(parent->count(EGEK_TAB_CHANGED), 2);
}

TEST_F(TabControlTest, OverflowShowsTheArrowsAndScrollingStopsAtBothEnds) {
  CGUITabControl* c = control();
  const wchar_t* caption = L"caption";
  const int w = width(caption);
  int count = 0;
  // Fill the row exactly: 2 + count * w stays within 300.
  while (2 + (count + 1) * w <= 300) {
    c->addTab(caption);
    ++count;
  }
  EXPECT_FALSE(c->isScrollControlShown());
  c->addTab(caption);
  ++count;
  EXPECT_TRUE(c->isScrollControlShown());
  EXPECT_TRUE(c->getScrollLeftButton()->isVisible());
  EXPECT_TRUE(c->getScrollRightButton()->isVisible());
  // The right arrow steps while the tabs from the first shown pass 300 - 45.
  int expected = 0;
  while (2 + (count - expected) * w > 300 - 45) ++expected;
  gui()->drawAll();
  const core::rect<int> right = c->getScrollRightButton()->getAbsolutePosition();
  // More clicks than there are tabs, to show that the row stops at its end and does not scroll on.
  for (int i = 0; i < count + 2; ++i) click((right.UpperLeftCorner.X + right.LowerRightCorner.X) / 2, (right.UpperLeftCorner.Y + right.LowerRightCorner.Y) / 2);
  EXPECT_EQ(c->getFirstVisibleTab(), expected);
  const core::rect<int> left = c->getScrollLeftButton()->getAbsolutePosition();
  click((left.UpperLeftCorner.X + left.LowerRightCorner.X) / 2, (left.UpperLeftCorner.Y + left.LowerRightCorner.Y) / 2);
  EXPECT_EQ(c->getFirstVisibleTab(), expected - 1);
  for (int i = 0; i < count + 2; ++i) click((left.UpperLeftCorner.X + left.LowerRightCorner.X) / 2, (left.UpperLeftCorner.Y + left.LowerRightCorner.Y) / 2);
  EXPECT_EQ(c->getFirstVisibleTab(), 0);
  // Fewer tabs again: with the first tab shown, the arrows go.
  c->removeChild(c->getTab(count - 1));
  EXPECT_FALSE(c->isScrollControlShown());
  EXPECT_TRUE(parent->notices.empty());
}

TEST_F(TabControlTest, APageNumberedPastTheEndPadsWithEmptyPlaces) {
  CGUITabControl* c = control();
  IGUITab* first = c->addTab(L"one");
  // The control has one page, so number 3 leaves places 1 and 2 empty. getTab returns null for
  // those, and callers walking the pages by number must expect it.
  IGUITab* third = loadPage(c, 3, false);
  ASSERT_EQ(c->getTabCount(), 4);
  EXPECT_EQ(c->getTab(1), nullptr);
  EXPECT_EQ(c->getTab(2), nullptr);
  EXPECT_EQ(c->getTab(3), third);
  EXPECT_TRUE(first->isVisible());
  EXPECT_FALSE(third->isVisible());
  // An empty place is a tab without a caption: it can be chosen and shows no page.
  gui()->drawAll();
  click(2 + width(L"one") + 5, 15);
  EXPECT_EQ(c->getActiveTab(), 1);
  EXPECT_FALSE(first->isVisible());
  EXPECT_FALSE(third->isVisible());
  // A page in a place already taken moves the earlier one to the end.
  IGUITab* again = loadPage(c, 3, true);
  EXPECT_EQ(c->getTab(3), again);
  EXPECT_EQ(c->getTab(4), third);
  EXPECT_EQ(third->getNumber(), 4);
  // The page was loaded as visible, so it takes over as the active one from the empty place 1.
  EXPECT_EQ(c->getActiveTab(), 3);
  EXPECT_TRUE(again->isVisible());
}

// Padding goes at most 256 places past the count. With one page, 258 lies 257 past it, so the page
// is appended as number 1 and a message is logged. With two pages the same 258 lies exactly 256
// past and is padded, which makes 259 places. A negative number is appended too.
TEST_F(TabControlTest, NumbersFarPastTheEndOrNegativeAreAppended) {
  CGUITabControl* c = control();
  c->addTab(L"one");
  IGUITab* far = loadPage(c, 1 + 256 + 1, false);
  EXPECT_EQ(c->getTabCount(), 2);
  EXPECT_EQ(c->getTab(1), far);
  EXPECT_EQ(far->getNumber(), 1);
  EXPECT_EQ(logged("Tab number 258"), 1);
  IGUITab* edge = loadPage(c, 2 + 256, false);  // exactly 256 past the count: padded
  EXPECT_EQ(c->getTabCount(), 259);
  EXPECT_EQ(c->getTab(258), edge);
  IGUITab* negative = loadPage(c, -7, false);
  EXPECT_EQ(c->getTab(259), negative);
  EXPECT_EQ(negative->getNumber(), 259);
}

// The active index stays 1 while the page behind it changes: d moves down from 2 to 1 and takes
// that number.
TEST_F(TabControlTest, RemovingTheActivePageRenumbersTheRestAndKeepsTheIndex) {
  CGUITabControl* c = control();
  c->addTab(L"a");
  IGUITab* b = c->addTab(L"b");
  IGUITab* d = c->addTab(L"d");
  c->setActiveTab(1);
  b->remove();
  EXPECT_EQ(c->getTabCount(), 2);
  EXPECT_EQ(c->getActiveTab(), 1);
  EXPECT_EQ(c->getTab(1), d);
  EXPECT_EQ(d->getNumber(), 1);
  EXPECT_EQ(c->getChildren().size(), 4u);  // two pages, two arrows
}

TEST_F(TabControlTest, SavedAndLoadedControlKeepsItsPages) {
  CGUITabControl* c = control();
  c->setTabVerticalAlignment(EGUIA_LOWERRIGHT);
  IGUITab* p0 = c->addTab(L"zero");
  c->addTab(L"one");
  p0->setDrawBackground(true);
  p0->setBackgroundColor(video::SColor(1, 2, 3, 4));
  c->setActiveTab(1);
  ASSERT_TRUE(gui()->saveGUI("tabs.xml", c));
  // The saved control goes first, so that the single child found after loading can only be the
  // loaded one.
  c->remove();
  ASSERT_TRUE(gui()->loadGUI("tabs.xml", parent));
  ASSERT_EQ(parent->getChildren().size(), 1u);
  // The type is checked before the cast below, which does no check of its own.
  ASSERT_EQ(parent->getChildren().front()->getType(), EGUIET_TAB_CONTROL);
  CGUITabControl* loaded = static_cast<CGUITabControl*>(parent->getChildren().front());
  ASSERT_EQ(loaded->getTabCount(), 2);
  // The active tab and the visibility of the pages must agree after loading: page 1 is active and
  // shown, page 0 is hidden.
  EXPECT_EQ(loaded->getActiveTab(), 1);
  EXPECT_EQ(loaded->getTabVerticalAlignment(), EGUIA_LOWERRIGHT);
  EXPECT_STREQ(loaded->getTab(0)->getText(), L"zero");
  EXPECT_TRUE(loaded->getTab(0)->isDrawingBackground());
  EXPECT_EQ(loaded->getTab(0)->getBackgroundColor(), video::SColor(1, 2, 3, 4));
  EXPECT_FALSE(loaded->getTab(0)->isVisible());
  EXPECT_TRUE(loaded->getTab(1)->isVisible());
}

// With no skin to ask, the arrow side is 16: the arrows take 40 pixels, the left one starts at 300
// - 40 - 1 = 259, and its top is at 32 / 2 - 8 = 8. Callers of addTab must allow for null here.
TEST_F(TabControlTest, WithoutASkinNoPageIsMadeAndNothingIsDrawn) {
  gui()->setSkin(nullptr);
  CGUITabControl* c =
      static_cast<CGUITabControl*>(gui()->addTabControl(core::rect<int>(0, 0, 300, 200), parent, true, true, 3));
  EXPECT_EQ(c->getTabHeight(), 32);
  EXPECT_EQ(c->getScrollButtonsWidth(), 40);
  EXPECT_EQ(c->getScrollLeftButton()->getRelativePosition(), core::rect<int>(259, 8, 275, 24));
  EXPECT_EQ(c->addTab(L"x"), nullptr);
  EXPECT_EQ(c->getTabCount(), 0);
  // Nothing is checked after these two calls; drawing and clicking without a skin or a page only
  // have to return.
  gui()->drawAll();
  click(10, 10);
}
