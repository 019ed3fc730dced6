// Tab controls drawn on Mesa and read back against the skin drawing the parts at the
// places they must take: tabs on top with the widened active tab, and tabs at the bottom
// whose edge line ends at the control's right edge.
#include <gtest/gtest.h>

#include <vector>

#include "GuiGLFixture.h"
#include "gui/CGUITabControl.h"
#include "gui/IGUIEnvironment.h"
#include "gui/IGUIFont.h"
#include "gui/IGUISkin.h"
#include "gui/IGUITab.h"
#include "io/IFileSystem.h"
#include "os/Timer.h"
#include "video/driver/C2DDriver.h"

namespace strova {
namespace gui {
namespace test {
namespace {

class TabControlGLTest : public GuiGLFixture {};

TEST_F(TabControlGLTest, TabsOnTopWidenTheActiveTab) {
  IGUISkin* skin = m_gui->getSkin();
  CGUITabControl* c =
      static_cast<CGUITabControl*>(m_gui->addTabControl(core::rect<int>(2, 2, 40, 30), nullptr, true, true, -1));
  c->setTabHeight(8);
  c->addTab(L"A");
  IGUIFont* font = skin->getFont(EGDF_DEFAULT);
  ASSERT_NE(font, nullptr);
  const std::vector<uint8_t> drawn = frame2D(true, [&] { m_gui->drawAll(); });
  const core::rect<int> clip(2, 2, 40, 30);
  const int w = font->getDimension(L"A").Width + 20;
  const std::vector<uint8_t> expected = frame2D(true, [&] {
    const core::rect<int> tab(4 - 2, 4 - 2, 4 + w + 2, 4 + 8);
    skin->draw3DTabButton(c, true, tab, &clip, EGUIA_UPPERLEFT);
    font->draw(L"A", tab, c->getTab(0)->getTextColor(), true, true, &clip);
    const video::SColor edge = skin->getColor(EGDC_3D_HIGH_LIGHT);
    skin->draw2DRectangle(c, edge, core::rect<int>(2, 11, tab.UpperLeftCorner.X - 1, 12), &clip);
    skin->draw2DRectangle(c, edge, core::rect<int>(tab.LowerRightCorner.X, 11, 40, 12), &clip);
    skin->draw3DTabBody(c, true, true, core::rect<int>(2, 2, 40, 30), &clip, 8, EGUIA_UPPERLEFT);
  });
  EXPECT_EQ(drawn, expected);
}

TEST_F(TabControlGLTest, TabsAtTheBottomEndTheirEdgeLineAtTheRightEdge) {
  IGUISkin* skin = m_gui->getSkin();
  CGUITabControl* c =
      static_cast<CGUITabControl*>(m_gui->addTabControl(core::rect<int>(2, 2, 40, 30), nullptr, false, true, -1));
  c->setTabHeight(8);
  c->setTabVerticalAlignment(EGUIA_LOWERRIGHT);
  const core::rect<int> clip = c->getAbsoluteClippingRect();
  const std::vector<uint8_t> drawn = frame2D(true, [&] { m_gui->drawAll(); });
  const std::vector<uint8_t> expected = frame2D(true, [&] {
    const core::rect<int> a(2, 2, 40, 30);
    video::C2DDriver::draw2DRectangle(driver(), skin->getColor(EGDC_3D_HIGH_LIGHT), a, &clip);
    // The row runs from 30 - 1 - 8 = 21; the line lies just above it.
    skin->draw2DRectangle(c, skin->getColor(EGDC_3D_DARK_SHADOW), core::rect<int>(2, 20, 40, 21), &clip);
    skin->draw3DTabBody(c, true, false, a, &clip, 8, EGUIA_LOWERRIGHT);
  });
  EXPECT_EQ(drawn, expected);
}

}  // namespace
}  // namespace test
}  // namespace gui
}  // namespace strova
