// Mesh viewers drawing through a driver that keeps each draw: the buffers of the frame the
// virtual time names, in the viewer's viewport clipped to its parent, with the world
// transformation the identity and the target's viewport restored after.
#include <gtest/gtest.h>

#include <vector>

#include "engine/video/material/RendererFixture.h"
#include "gui/IGUIEnvironment.h"
#include "gui/IGUIMeshViewer.h"
#include "gui/IGUIStaticText.h"
#include "io/IFileSystem.h"
#include "os/Timer.h"
#include "scene/mesh/CMeshBuffer.h"
#include "scene/mesh/SAnimatedMesh.h"
#include "support/scene/CTestMesh.h"
#include "support/video/CRecordingVideoDriver.h"
#include "video/IRenderTarget.h"

namespace strova {
namespace gui {
namespace test {
namespace {

// Each draw call is stored with its buffer and with the viewport and world transformation in force
// at that moment, and nothing is rendered. The fixture puts this driver in place of the one its
// base class made, gives it a 64 x 64 target and stops the virtual clock at 1234 ms, so the frame
// shown is known in advance. The test then draws the whole GUI and reads the records. Buffers are
// kept as plain pointers, so the meshes must outlive the records.
class ViewportDrawDriver : public kestrtest::CRecordingVideoDriver {
 public:
  void draw(const boost::intrusive_ptr<const video::CVertexStreams>&, const video::CPrimitiveStream&,
            video::CDriverBinding**, const scene::CMeshBuffer* buffer) override {
    // Viewport and transformation are copied here because the viewer changes the viewport only
    // while it draws; after drawAll() it could no longer be read.
    Draws.push_back({buffer, getCurrentRenderTarget()->getViewport(), getTransform(video::ETS_WORLD)});
  }
  struct SDraw {
    const scene::CMeshBuffer* Buffer;
    core::rect<int> Viewport;
    core::CMatrix4<float> World;
  };
  std::vector<SDraw> Draws;
};

// A 64 x 64 target standing for the screen.
class CScreenTarget : public video::IRenderTarget {
 public:
  explicit CScreenTarget(video::IVideoDriver* d) : IRenderTarget(d, core::dimension2d<int>(64, 64)) {}
  bool bind() override { return true; }
  void unbind() override {}
};

class MeshViewerDrawTest : public video::test::RendererFixture {
 protected:
  void SetUp() override {
    RendererFixture::SetUp();
    // The parameter manager goes before the driver is replaced, and a new one is made on the new
    // driver, since a manager is built with a pointer to its driver.
    m_globals->clearParameters();
    m_globals.reset();
    // m_driver owns the object; draws is a second pointer to it for reaching the records.
    draws = new ViewportDrawDriver();
    m_driver.reset(draws);
    m_globals.reset(new video::CGlobalMaterialParameterManager(m_driver.get()));
    m_driver->setGlobalParameterManager(m_globals.get());
    screen = new CScreenTarget(m_driver.get());
    draws->currentTarget = screen.get();
    os::Timer::setTime(1234);
    os::Timer::stopTimer();
    m_gui = createGUIEnvironment(boost::intrusive_ptr<io::IFileSystem>(io::createFileSystem()), m_driver.get(), nullptr);
    ASSERT_NE(m_gui, nullptr);
    m_gui->drawAll();
  }
  void TearDown() override {
    // The GUI goes while the driver still exists, and the driver's target is cleared before the
    // fixture lets go of it. The checks matter because TearDown() also runs after a failed
    // assertion in SetUp().
    if (m_gui) m_gui->drop();
    if (draws) draws->currentTarget = nullptr;
    screen = nullptr;
    // The timer is shared by the whole process, so leaving it stopped would affect later tests.
    os::Timer::startTimer();
    RendererFixture::TearDown();
  }
  IGUIEnvironment* m_gui = nullptr;
  ViewportDrawDriver* draws = nullptr;
  boost::intrusive_ptr<video::IRenderTarget> screen;
};

TEST_F(MeshViewerDrawTest, TenFramesAt1234MsDrawFrameOneInsideTheClippedFrame) {
  video::IRenderTarget* target = m_driver->getCurrentRenderTarget();
  ASSERT_NE(target, nullptr);
  boost::intrusive_ptr<scene::SAnimatedMesh> animated(new scene::SAnimatedMesh());
  std::vector<boost::intrusive_ptr<kestrtest::CTestMesh>> frames;
  for (int i = 0; i < 10; ++i) {
    // The frames have equal geometry but separate buffers, so a buffer's address tells which frame
    // was drawn.
    boost::intrusive_ptr<kestrtest::CTestMesh> m = new kestrtest::CTestMesh();
    m->addBuffer(kestrtest::triangleBuffer({0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 1, 2}), nullptr);
    m->addBuffer(kestrtest::triangleBuffer({0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 1, 2}), nullptr);
    frames.push_back(m);
    animated->addMesh(m);
  }
  IGUIElement* parent = m_gui->addStaticText(L"", core::rect<int>(0, 0, 30, 40), false, false, nullptr, -1, false);
  IGUIMeshViewer* v = m_gui->addMeshViewer(core::rect<int>(4, 6, 40, 28), parent);
  v->setMesh(animated);
  const core::rect<int> before = target->getViewport();
  core::CMatrix4<float> moved;
  // Any world transformation other than the identity will do: the identity recorded later must
  // then have been set during the draw.
  moved[12] = 5.0f;
  m_driver->setTransform(video::ETS_WORLD, moved);
  m_gui->drawAll();
  ASSERT_EQ(draws->Draws.size(), 2u);
  // 1234 / 20 is 61, and 61 modulo 10 frames is 1.
  EXPECT_EQ(draws->Draws[0].Buffer, frames[1]->getMeshBuffer(0).get());
  EXPECT_EQ(draws->Draws[1].Buffer, frames[1]->getMeshBuffer(1).get());
  // (5, 7, 39, 27) cut at the parent's right edge.
  EXPECT_EQ(draws->Draws[0].Viewport, core::rect<int>(5, 7, 30, 27));
  EXPECT_TRUE(draws->Draws[0].World.isIdentity());
  EXPECT_EQ(target->getViewport(), before);

  // 1414 / 20 is 70, which wraps to frame 0.
  os::Timer::setTime(1234 + 20 * 9);
  draws->Draws.clear();
  m_gui->drawAll();
  ASSERT_EQ(draws->Draws.size(), 2u);
  EXPECT_EQ(draws->Draws[0].Buffer, frames[0]->getMeshBuffer(0).get());
}

}  // namespace
}  // namespace test
}  // namespace gui
}  // namespace strova
