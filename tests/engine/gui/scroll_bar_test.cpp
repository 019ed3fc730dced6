// Scroll bars: the thumb's geometry, pointer mapping, arrows, keys, the wheel, tray steps
// in real time and thumb drags, as engine events through the device's run loop.
#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "gui/CGUIScrollBar.h"
#include "gui/IGUIButton.h"
#include "gui/IGUIEnvironment.h"
#include "io/IAttributes.h"
#include "io/IFileSystem.h"

using namespace strova;
using namespace strova::gui;

namespace {

class ScrollBarTest : public test::WidgetTest {
 protected:
  // The vertical bar of the examples: 16 x 200 at (0, 0), maximum 100.
  CGUIScrollBar* bar() {
    CGUIScrollBar* b = static_cast<CGUIScrollBar*>(gui()->addScrollBar(false, core::rect<int>(0, 0, 16, 200), parent, 4));
    gui()->drawAll();
    return b;
  }
};

}  // namespace

TEST_F(ScrollBarTest, TheThumbMovesAlongTheTrackBetweenTheArrows) {
  CGUIScrollBar* b = bar();
  struct SCase {
    int pos;
    int top;
  };
  for (const SCase& c : {SCase{50, 92}, SCase{0, 16}, SCase{100, 168}}) {
    SCOPED_TRACE(c.pos);
    b->setPos(c.pos);
    gui()->drawAll();
    EXPECT_EQ(b->getThumbRect(), core::rect<int>(0, c.top, 16, c.top + 16));
  }
  EXPECT_EQ(b->getThumbCentre(), 160);
  EXPECT_EQ(b->getUpButton()->getRelativePosition(), core::rect<int>(0, 0, 16, 16));
  EXPECT_EQ(b->getDownButton()->getRelativePosition(), core::rect<int>(0, 184, 16, 200));
  EXPECT_TRUE(b->getUpButton()->isSubElement());
  EXPECT_FALSE(b->getUpButton()->isTabStop());
  EXPECT_TRUE(b->isTabStop());
  // setPos sends nothing.
  EXPECT_TRUE(parent->notices.empty());
}

TEST_F(ScrollBarTest, PointerPositionsMapToTheirThumbsPosition) {
  CGUIScrollBar* b = bar();
  EXPECT_EQ(b->getPosFromMousePos(5, 24), 0);
  EXPECT_EQ(b->getPosFromMousePos(5, 176), 100);
  EXPECT_EQ(b->getPosFromMousePos(5, 8), -10);
  b->setPos(b->getPosFromMousePos(5, 8));
  EXPECT_EQ(b->getPos(), 0);

  // A bar no longer than three thicknesses has no track: every point is position 0 (the
  // division would flip the pointer's direction, a press near the start gave 300).
  CGUIScrollBar* stub = static_cast<CGUIScrollBar*>(gui()->addScrollBar(false, core::rect<int>(50, 0, 66, 40), parent));
  EXPECT_EQ(stub->getPosFromMousePos(55, 0), 0);
  EXPECT_EQ(stub->getPosFromMousePos(55, 39), 0);
  CGUIScrollBar* square = static_cast<CGUIScrollBar*>(gui()->addScrollBar(true, core::rect<int>(50, 50, 98, 66), parent));
  EXPECT_EQ(square->getPosFromMousePos(97, 55), 0);
  gui()->drawAll();
  EXPECT_EQ(square->getThumbCentre(), 8);
}

TEST_F(ScrollBarTest, MaximaOfZeroOrLessDisableTheArrows) {
  CGUIScrollBar* b = bar();
  b->setPos(40);
  for (int max : {0, -5}) {
    b->setMax(max);
    EXPECT_EQ(b->getMax(), 0);
    EXPECT_EQ(b->getPos(), 0);
    EXPECT_FALSE(b->getUpButton()->isEnabled());
    EXPECT_FALSE(b->getDownButton()->isEnabled());
  }
  b->setMax(30);
  EXPECT_TRUE(b->getDownButton()->isEnabled());
  b->setSmallStep(0);
  b->setLargeStep(-3);
  EXPECT_EQ(b->getSmallStep(), 10);
  EXPECT_EQ(b->getLargeStep(), 50);
}

TEST_F(ScrollBarTest, KeysStepAndNotifyOnlyOnChange) {
  CGUIScrollBar* b = bar();
  ASSERT_TRUE(gui()->setFocus(b));
  b->setPos(80);
  key(0x22, true);  // page down
  EXPECT_EQ(b->getPos(), 100);
  EXPECT_EQ(parent->count(EGEK_SCROLL_BAR_CHANGED), 1);
  key(0x22, true);
  EXPECT_EQ(parent->count(EGEK_SCROLL_BAR_CHANGED), 1);
  struct SCase {
    int key;
    int pos;
  };
  for (const SCase& c : {SCase{0x24, 0}, SCase{0x28, 10}, SCase{0x27, 20}, SCase{0x26, 10}, SCase{0x25, 0},
                         SCase{0x23, 100}, SCase{0x21, 50}}) {
    SCOPED_TRACE(c.key);
    key(c.key, true);
    EXPECT_EQ(b->getPos(), c.pos);
  }
  EXPECT_EQ(parent->count(EGEK_SCROLL_BAR_CHANGED), 8);
  key(0x22, false);  // releases go on
  EXPECT_EQ(b->getPos(), 50);
}

TEST_F(ScrollBarTest, ArrowClicksNotifyEvenWithoutAChange) {
  CGUIScrollBar* b = bar();
  click(8, 8);  // the up arrow at position 0
  EXPECT_EQ(b->getPos(), 0);
  EXPECT_EQ(parent->count(EGEK_SCROLL_BAR_CHANGED), 1);
  click(8, 192);
  EXPECT_EQ(b->getPos(), 10);
  EXPECT_EQ(parent->count(EGEK_SCROLL_BAR_CHANGED), 2);
}

TEST_F(ScrollBarTest, TheWheelWorksOnlyWithTheFocus) {
  CGUIScrollBar* b = bar();
  b->setPos(50);
  mouse(8, 100, EMIK_WHEEL, 2.0f);
  EXPECT_EQ(b->getPos(), 50);
  ASSERT_TRUE(gui()->setFocus(b));
  mouse(8, 100, EMIK_WHEEL, 2.7f);  // truncated to 2 steps of 10, upwards
  EXPECT_EQ(b->getPos(), 30);
  mouse(8, 100, EMIK_WHEEL, -1.0e30f);
  EXPECT_EQ(b->getPos(), 100);
  EXPECT_EQ(parent->count(EGEK_SCROLL_BAR_CHANGED), 2);
}

TEST_F(ScrollBarTest, AHeldTrayPressStepsEvery200MsOfRealTimeAndStopsUnderThePointer) {
  CGUIScrollBar* b = bar();
  // Under y 150 lies position 82.
  ASSERT_EQ(b->getPosFromMousePos(8, 150), 82);
  mouse(8, 150, EMIK_PRIMARY_PRESSED);
  EXPECT_EQ(b->getPos(), 0);  // not yet
  gui()->drawAll();            // the first step at once
  EXPECT_EQ(b->getPos(), 50);
  realAt(1000200);
  gui()->drawAll();  // 200 ms is not later than the step
  EXPECT_EQ(b->getPos(), 50);
  realAt(1000201);
  gui()->drawAll();
  EXPECT_EQ(b->getPos(), 82);
  realAt(1000500);
  gui()->drawAll();
  EXPECT_EQ(b->getPos(), 82);
  EXPECT_EQ(parent->count(EGEK_SCROLL_BAR_CHANGED), 2);
  mouse(8, 150, EMIK_PRIMARY_RELEASED);
  realAt(1001000);
  gui()->drawAll();
  EXPECT_EQ(b->getPos(), 82);
}

TEST_F(ScrollBarTest, ThumbDragsFollowThePointerAndATrayPressTurnsIntoOne) {
  CGUIScrollBar* b = bar();
  mouse(8, 24, EMIK_PRIMARY_PRESSED);  // on the thumb at 16..32
  mouse(8, 100, EMIK_MOVED);
  EXPECT_EQ(b->getPos(), 50);
  mouse(300, 176, EMIK_MOVED);  // outside the bar: the thumb still follows
  EXPECT_EQ(b->getPos(), 100);
  mouse(300, 176, EMIK_PRIMARY_RELEASED);
  EXPECT_EQ(parent->count(EGEK_SCROLL_BAR_CHANGED), 2);

  b->setPos(0);
  gui()->drawAll();
  mouse(8, 150, EMIK_PRIMARY_PRESSED);  // on the tray
  mouse(8, 20, EMIK_MOVED);             // onto the thumb: now a drag
  EXPECT_EQ(b->getPos(), 0);
  mouse(8, 62, EMIK_MOVED);
  EXPECT_EQ(b->getPos(), 25);
}

TEST_F(ScrollBarTest, AttributesLoadTheMaximumBeforeTheValue) {
  CGUIScrollBar* b = bar();
  io::IAttributes* in = m_device->getFileSystem()->createEmptyAttributes(nullptr);
  b->serializeAttributes(in, nullptr);
  in->setAttribute("Max", 20);
  in->setAttribute("Value", 50);
  in->setAttribute("Horizontal", true);
  in->setAttribute("Rect", core::rect<int>(0, 0, 200, 16));
  b->deserializeAttributes(in, nullptr);
  EXPECT_EQ(b->getMax(), 20);
  EXPECT_EQ(b->getPos(), 20);
  EXPECT_TRUE(b->isHorizontal());
  EXPECT_EQ(b->getDownButton()->getRelativePosition(), core::rect<int>(184, 0, 200, 16));
  in->drop();
}
