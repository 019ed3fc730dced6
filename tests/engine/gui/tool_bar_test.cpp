// Tool bars: placement below the full-width bars, full width on resize, the image buttons'
// rectangles and the presses the bar swallows.
#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "gui/CGUIToolBar.h"
#include "gui/IGUIButton.h"
#include "gui/IGUIEnvironment.h"
#include "gui/IGUIFont.h"
#include "gui/IGUISkin.h"
#include "gui/IGUIStaticText.h"
#include "video/ITexture.h"
#include "video/driver/IVideoDriver.h"

using namespace strova;
using namespace strova::gui;

namespace {

// Bars and buttons are added through the environment and the bar, and the rectangles they were
// given are compared with values worked out from the menu height, the image size and the caption
// size. Placement depends on what was added before, so the order of the calls in each test
// matters. The last test hands events straight to the bar and reads only whether it took them.
class ToolBarTest : public test::WidgetTest {
 protected:
  boost::intrusive_ptr<video::ITexture> image(int w, int h) {
    video::STextureDesc desc;
    desc.PixelFormat = video::EPF_R8G8B8A8;
    desc.Width = w;
    desc.Height = h;
    // The name comes from the width alone, "tool16" for a 16 wide image, so images of equal width
    // would share one name.
    return m_device->getVideoDriver()->createTexture(("tool" + std::to_string(w)).c_str(), desc);
  }
  int menuHeight() const { return gui()->getSkin()->getSize(EGDS_MENU_HEIGHT); }
};

}  // namespace

TEST_F(ToolBarTest, BarsStackBelowTheFullWidthBarsAtTheTop) {
  IGUIElement* wide = gui()->addStaticText(L"", core::rect<int>(0, 0, 640, 400), false, true, parent);
  IGUIToolBar* first = gui()->addToolBar(wide, 1);
  EXPECT_EQ(first->getRelativePosition(), core::rect<int>(0, 0, 640, menuHeight()));
  IGUIToolBar* second = gui()->addToolBar(wide, 2);
  EXPECT_EQ(second->getRelativePosition(), core::rect<int>(0, menuHeight(), 640, 2 * menuHeight()));
  // A narrower element at the top is no bar.
  gui()->addStaticText(L"", core::rect<int>(0, 0, 300, 100), false, true, wide);
  IGUIToolBar* third = gui()->addToolBar(wide, 3);
  // The 300 wide element also lies at the top but is not counted, so the third bar follows
  // directly under the second.
  EXPECT_EQ(third->getRelativePosition().UpperLeftCorner.Y, 2 * menuHeight());

  // Narrowing the parent has to reach bars already placed: their right edge moves from 640 to 500
  // while the height stays.
  wide->setRelativePosition(core::rect<int>(0, 0, 500, 400));
  EXPECT_EQ(first->getRelativePosition(), core::rect<int>(0, 0, 500, menuHeight()));
  EXPECT_EQ(second->getAbsolutePosition().LowerRightCorner.X, 500);
}

TEST_F(ToolBarTest, ImageButtonsAreEightWiderAndStartThreeApart) {
  CGUIToolBar* bar = static_cast<CGUIToolBar*>(gui()->addToolBar(parent));
  boost::intrusive_ptr<video::ITexture> icon = image(16, 16);
  ASSERT_TRUE(icon);
  IGUIButton* b = bar->addButton(7, nullptr, L"tip", icon, nullptr, true, true);
  // The 16 wide image gives a button 24 wide, from x 8 to 32, and 22 high, from y 2 to 24.
  EXPECT_EQ(b->getRelativePosition(), core::rect<int>(8, 2, 32, 24));
  EXPECT_EQ(b->getParent(), bar);
  EXPECT_EQ(b->getID(), 7);
  EXPECT_TRUE(b->isPushButton());
  EXPECT_TRUE(b->isAlphaChannelUsed());
  EXPECT_EQ(b->getToolTipText(), L"tip");
  IGUIButton* c = bar->addButton(8, nullptr, nullptr, icon);
  // The first button ends at 32 and the gap is 3. This one then ends at 35 + 24 = 59, which puts
  // the caption button at 62.
  EXPECT_EQ(c->getRelativePosition().UpperLeftCorner.X, 35);

  // Without an image the caption gives the size (the rectangle was inverted and the next
  // button went back to x 3).
  IGUIFont* font = gui()->getSkin()->getFont(EGDF_BUTTON);
  ASSERT_NE(font, nullptr);
  const core::dimension2d<int> caption = font->getDimension(L"Save");
  IGUIButton* text = bar->addButton(9, L"Save");
  EXPECT_EQ(text->getRelativePosition(), core::rect<int>(62, 2, 62 + caption.Width + 8, caption.Height + 8));
  EXPECT_TRUE(text->getRelativePosition().isValid());
  IGUIButton* after = bar->addButton(10, nullptr, nullptr, icon);
  // The position follows from the right edge of the caption button, so a button without an image
  // must still have a proper width.
  EXPECT_EQ(after->getRelativePosition().UpperLeftCorner.X, 62 + caption.Width + 8 + 3);
}

// One event is reused and changed step by step, so each call differs from the one before only in
// the fields set just above it.
TEST_F(ToolBarTest, PressesOnTheBarAreSwallowedAndReleasesGoOn) {
  IGUIToolBar* bar = gui()->addToolBar(parent);
  SEvent e = SEvent();
  e.Kind = EEK_MOUSE_INPUT;
  e.MouseEvent.X = 200;
  e.MouseEvent.Y = 5;
  e.MouseEvent.EventType = EMIK_PRIMARY_PRESSED;
  EXPECT_TRUE(bar->onEvent(e));
  e.MouseEvent.EventType = EMIK_PRIMARY_RELEASED;
  EXPECT_FALSE(bar->onEvent(e));  // the parent does not take it
  e.MouseEvent.EventType = EMIK_PRIMARY_PRESSED;
  e.MouseEvent.Y = 100;
  // Y 100 lies below the bar, and a press outside its rectangle is not swallowed.
  EXPECT_FALSE(bar->onEvent(e));
  bar->setEnabled(false);
  e.MouseEvent.Y = 5;
  // The position is inside again, so only the disabled state can be why the press is let through.
  EXPECT_FALSE(bar->onEvent(e));
}
