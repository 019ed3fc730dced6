// Mesh viewers: the frame shown at the virtual time, events handed to the parent, and on
// Mesa the sunken frame read back against the skin drawing the same lines, clipped to the
// parent, with the render target's viewport the same after the mesh is drawn.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include "WidgetFixture.h"
#include "GuiGLFixture.h"
#include "gui/CGUIMeshViewer.h"
#include "gui/IGUIEnvironment.h"
#include "gui/IGUISkin.h"
#include "gui/IGUIStaticText.h"
#include "io/IFileSystem.h"
#include "os/Timer.h"
#include "scene/GeometryCreator.h"
#include "scene/SAnimatedMesh.h"
#include "video/IRenderTarget.h"

using namespace strova;
using namespace strova::gui;

namespace {

class MeshViewerTest : public test::WidgetTest {};

TEST_F(MeshViewerTest, FramesAdvanceEvery20MsAndLoop) {
  EXPECT_EQ(CGUIMeshViewer::frameAt(1234, 10), 1);
  EXPECT_EQ(CGUIMeshViewer::frameAt(1234, 0), 0);
  EXPECT_EQ(CGUIMeshViewer::frameAt(19, 10), 0);
  EXPECT_EQ(CGUIMeshViewer::frameAt(20, 10), 1);
  EXPECT_EQ(CGUIMeshViewer::frameAt(199, 10), 9);
  EXPECT_EQ(CGUIMeshViewer::frameAt(200, 10), 0);
}

TEST_F(MeshViewerTest, EventsGoToTheParentAndTheMeshIsHeld) {
  IGUIMeshViewer* v = gui()->addMeshViewer(core::rect<int>(10, 10, 60, 40), parent, 3, L"preview");
  EXPECT_EQ(v->getType(), EGUIET_MESH_VIEWER);
  EXPECT_STREQ(v->getText(), L"preview");
  boost::intrusive_ptr<scene::IAnimatedMesh> mesh(new scene::SAnimatedMesh());
  v->setMesh(mesh);
  v->setMesh(v->getMesh());  // the same again stays
  EXPECT_EQ(v->getMesh(), mesh);
  parent->answer = true;
  SEvent e = SEvent();
  e.Kind = EEK_GUI;
  e.GUIEvent.Caller = v;
  e.GUIEvent.EventType = EGEK_CLOSED;
  EXPECT_TRUE(v->onEvent(e));
  EXPECT_EQ(parent->count(EGEK_CLOSED), 1);
  gui()->drawAll();
}

class MeshViewerGLTest : public test::GuiGLFixture {
 protected:
  MeshViewerGLTest() { m_startTime = 1234; }
};

TEST_F(MeshViewerGLTest, TheSunkenFrameIsClippedAndTheViewportRestored) {
  // The parent ends at x 30: the viewer's right part is cut off.
  IGUIElement* parent = m_gui->addStaticText(L"", core::rect<int>(0, 0, 30, 32), false, false, nullptr, -1, false);
  IGUIMeshViewer* v = m_gui->addMeshViewer(core::rect<int>(4, 4, 40, 28), parent);
  boost::intrusive_ptr<scene::SAnimatedMesh> mesh(new scene::SAnimatedMesh());
  for (int i = 0; i < 10; ++i) mesh->addMesh(scene::createCubeMesh(1u, driver(), 1.0f + i));
  v->setMesh(mesh);
  IGUISkin* skin = m_gui->getSkin();
  video::IRenderTarget* target = driver()->getCurrentRenderTarget();
  ASSERT_NE(target, nullptr);
  const core::rect<int> before = target->getViewport();
  const std::vector<uint8_t> drawn = frame2D(true, [&] {
    v->draw();
    EXPECT_EQ(target->getViewport(), before);
  });
  const core::rect<int> clip(4, 4, 30, 28);
  const std::vector<uint8_t> expected = frame2D(true, [&] {
    skin->draw2DRectangle(v, skin->getColor(EGDC_3D_SHADOW), core::rect<int>(4, 4, 40, 5), &clip);
    skin->draw2DRectangle(v, skin->getColor(EGDC_3D_SHADOW), core::rect<int>(4, 4, 5, 28), &clip);
    skin->draw2DRectangle(v, skin->getColor(EGDC_3D_HIGH_LIGHT), core::rect<int>(39, 4, 40, 28), &clip);
    skin->draw2DRectangle(v, skin->getColor(EGDC_3D_HIGH_LIGHT), core::rect<int>(4, 27, 40, 28), &clip);
  });
  ASSERT_EQ(drawn.size(), expected.size());
  // The frame's pixels match; the inside is the mesh's to fill.
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) {
      const bool inside = x >= 5 && x < 30 && y >= 5 && y < 27;
      if (inside) continue;
      for (int c = 0; c < 3; ++c) {
        const std::size_t i = static_cast<std::size_t>((y * Width + x) * 4 + c);
        ASSERT_EQ(drawn[i], expected[i]) << "pixel " << x << ", " << y;
      }
    }
}

}  // namespace
