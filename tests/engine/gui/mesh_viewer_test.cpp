// Mesh viewers: the frame shown at the virtual time, events handed to the parent, and on
// Mesa the sunken frame read back against the skin drawing the same lines, clipped to the
// parent, with the render target's viewport the same after the mesh is drawn, and a cube
// in a one-colour material read back filling the viewport and nothing beyond it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include "WidgetFixture.h"
#include "GuiGLFixture.h"
#include "engine/scene/SceneGLHelpers.h"
#include "gui/CGUIMeshViewer.h"
#include "gui/IGUIEnvironment.h"
#include "gui/IGUISkin.h"
#include "gui/IGUIStaticText.h"
#include "io/IFileSystem.h"
#include "os/Timer.h"
#include "scene/mesh/GeometryCreator.h"
#include "scene/mesh/SAnimatedMesh.h"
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

// In 2D mode the driver projects one unit to one pixel from the viewport's top left (shifted
// by 0.375 pixel) and keeps only depths -1 to 1, so a cube drawn there as it is covers a pixel
// or two. The viewer's material widens x and y 32 times (and halves depth): a cube of edge 2
// about the origin then reaches 32 pixels right of and below the viewport's corner. The
// viewer at (20, 4)-(60, 30) has the viewport (21, 5)-(59, 29); its parent ends at x 40 and
// y 20, which leaves (21, 5)-(40, 20). Unclipped, the cube would cover the frame's top and
// left lines, its bottom line at y 29 and the screen beyond the parent up to x 52.
const char* const WideTintVertex =
    "attribute vec3 position;\n"
    "uniform mat4 modelviewprojection;\n"
    "void main() { gl_Position = modelviewprojection * vec4(position.xy * 32.0, position.z * 0.5, 1.0); }\n";

TEST_F(MeshViewerGLTest, ACubeFillsTheClippedViewportAndALater2DDrawLandsOnTheScreen) {
  const uint32_t Tint = video::test::rgba(0, 200, 90, 255);
  boost::intrusive_ptr<video::CMaterial> tint = material(program("widetint", WideTintVertex, kestrtest::TintFragment));
  ASSERT_NE(tint, nullptr);
  kestrtest::setTint(*tint, Tint);
  IGUIElement* parent = m_gui->addStaticText(L"", core::rect<int>(0, 0, 40, 20), false, false, nullptr, -1, false);
  IGUIMeshViewer* v = m_gui->addMeshViewer(core::rect<int>(20, 4, 60, 30), parent);
  // At 1234 ms frame 1 is shown; the other frames' cubes (edge 1) would end 16 pixels from
  // the viewport's corner, at x 37.
  boost::intrusive_ptr<scene::SAnimatedMesh> mesh(new scene::SAnimatedMesh());
  for (int i = 0; i < 10; ++i) mesh->addMesh(scene::createCubeMesh(1u, driver(), i == 1 ? 2.0f : 1.0f));
  v->setMesh(mesh);
  v->setMaterial(tint);
  IGUISkin* skin = m_gui->getSkin();
  video::IRenderTarget* target = driver()->getCurrentRenderTarget();
  ASSERT_NE(target, nullptr);
  const core::rect<int> before = target->getViewport();
  const video::SColor later(250, 40, 10, 255);
  const core::rect<int> laterRect(44, 12, 60, 30);
  const std::vector<uint8_t> drawn = frame2D(true, [&] {
    m_gui->drawAll();
    EXPECT_EQ(target->getViewport(), before);
    skin->draw2DRectangle(v, later, laterRect, nullptr);
  });
  const core::rect<int> clip(20, 4, 40, 20);
  const std::vector<uint8_t> expected = frame2D(true, [&] {
    skin->draw2DRectangle(v, skin->getColor(EGDC_3D_SHADOW), core::rect<int>(20, 4, 60, 5), &clip);
    skin->draw2DRectangle(v, skin->getColor(EGDC_3D_SHADOW), core::rect<int>(20, 4, 21, 30), &clip);
    skin->draw2DRectangle(v, skin->getColor(EGDC_3D_HIGH_LIGHT), core::rect<int>(59, 4, 60, 30), &clip);
    skin->draw2DRectangle(v, skin->getColor(EGDC_3D_HIGH_LIGHT), core::rect<int>(20, 29, 60, 30), &clip);
    skin->draw2DRectangle(v, later, laterRect, nullptr);
  });
  ASSERT_EQ(drawn.size(), expected.size());
  // The cube's colour on every pixel of the clipped viewport; everywhere else what the frame
  // and the later rectangle alone give.
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) {
      const uint32_t got = pixel(drawn, Width, x, y);
      const bool inside = x >= 21 && x < 40 && y >= 5 && y < 20;
      const uint32_t want = inside ? Tint : pixel(expected, Width, x, y);
      ASSERT_TRUE(near(got, want, 1)) << "pixel " << x << ", " << y << ": " << std::hex << got << " not " << want;
      if (!inside) {
        ASSERT_FALSE(near(got, Tint, 1)) << "cube pixel outside the clip at " << x << ", " << y;
      }
    }
  // The later rectangle in screen pixels, not squeezed into the viewer's viewport.
  EXPECT_TRUE(near(pixel(drawn, Width, 44, 12), video::test::rgba(250, 40, 10, 255), 1));
  EXPECT_TRUE(near(pixel(drawn, Width, 59, 29), video::test::rgba(250, 40, 10, 255), 1));
  EXPECT_FALSE(near(pixel(drawn, Width, 43, 12), video::test::rgba(250, 40, 10, 255), 1));
}

}  // namespace
