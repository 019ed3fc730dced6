/*
 * Checks the geometry and drawing helpers of the video driver: turning points, rectangles and
 * projection matrices between screen and device axes, keeping framebuffer size and viewport in
 * step, the render target stack, clipping, and the filling of quads, boxes and scratch buffers.
 * SizedDriver gives the orientation tests a known 480 by 320 surface, while the helper tests use
 * the plain recording driver and read its recorded draws. Tests that create a driver run between
 * the library's init and exit through the OrientationTest fixture, which HelperTest inherits. The
 * clipping and quad tests call static functions and need neither.
 */
#include <gtest/gtest.h>
#include <cstddef>
#include <cstring>

#include "EngineInit.h"
#include "support/video/CRecordingVideoDriver.h"
#include "video/CVertexStreams.h"
#include "video/EVertexAttributes.h"

using namespace strova;
using namespace strova::video;
using kestrtest::CRecordingVideoDriver;

namespace {

// A recording driver whose screen framebuffer has a chosen size and a stored viewport that covers
// it fully. The tests on resizing and turning depend on that full viewport, since they check that
// a full one stays full.
class SizedDriver : public CRecordingVideoDriver {
 public:
  explicit SizedDriver(int width = 480, int height = 320) : CRecordingVideoDriver(ERF_DRAWING) {
    IFramebuffer* f = getFramebufferScreen();
    f->setSize(core::dimension2d<int>(width, height));
    f->setStoredViewport(core::rect<int>(0, 0, width, height));
  }
  // Sets the orientation alone. setOrientation would also swap the framebuffer's width and height,
  // and the expected numbers of the conversion tests assume 480 by 320 in each orientation.
  void setOrientationDirectly(E_ORIENTATION o) { Orientation = o; }
};

class OrientationTest : public ::testing::Test {
 protected:
  void SetUp() override { strova::init(); }
  void TearDown() override { strova::exit(); }
};

TEST_F(OrientationTest, QuarterTurnPointExample) {
  SizedDriver driver;
  driver.setOrientationDirectly(EOO_90);
  int x = 10, y = 20;
  // A quarter turn makes the old y the new x and measures the new y back from the width: (10, 20)
  // becomes (20, 480 - 10) = (20, 470).
  driver.screen2DevicePos(x, y);
  EXPECT_EQ(x, 20);
  EXPECT_EQ(y, 470);
  driver.device2ScreenPos(x, y);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 20);
  float fx = 10.5f, fy = 20.0f;
  // The float overload must keep fractions: 480 - 10.5 = 469.5.
  driver.screen2DevicePos(fx, fy);
  EXPECT_FLOAT_EQ(fx, 20.0f);
  EXPECT_FLOAT_EQ(fy, 469.5f);
}

TEST_F(OrientationTest, EveryOrientationRoundTripsAndOrdersRectangles) {
  struct SCase {
    E_ORIENTATION o;
    int dx, dy;  // device position of screen point (10, 20) on a 480 x 320 surface
    core::rect<int> device;  // device rectangle of screen rectangle (10, 20, 110, 70)
  } cases[] = {
      {EOO_0, 10, 20, {10, 20, 110, 70}},
      {EOO_90, 20, 470, {20, 370, 70, 470}},
      {EOO_180, 470, 300, {370, 250, 470, 300}},
      {EOO_270, 300, 10, {250, 10, 300, 110}},
  };
  for (const SCase& c : cases) {
    SizedDriver driver;
    driver.setOrientationDirectly(c.o);
    int x = 10, y = 20;
    driver.screen2DevicePos(x, y);
    EXPECT_EQ(x, c.dx) << c.o;
    EXPECT_EQ(y, c.dy) << c.o;
    driver.device2ScreenPos(x, y);
    EXPECT_EQ(x, 10) << c.o;
    EXPECT_EQ(y, 20) << c.o;
    core::rect<int> r(10, 20, 110, 70);
    // Turning swaps which corner is upper left, so the corners must be sorted again. At 90 degrees
    // (10, 20) goes to (20, 470) and (110, 70) to (70, 370); the result has to run from y = 370 to
    // y = 470, or isValid below would fail.
    driver.screen2Device(r);
    EXPECT_EQ(r, c.device) << c.o;
    EXPECT_TRUE(r.isValid()) << c.o;
    driver.device2Screen(r);
    EXPECT_EQ(r, core::rect<int>(10, 20, 110, 70)) << c.o;
  }
}

TEST_F(OrientationTest, ProjectionFixUpRotatesTheProjectedPoint) {
  struct SCase {
    E_ORIENTATION o;
    float x, y;
  } cases[] = {{EOO_90, -2.0f, 1.0f}, {EOO_180, -1.0f, -2.0f}, {EOO_270, 2.0f, -1.0f}};
  for (const SCase& c : cases) {
    SizedDriver driver;
    driver.setOrientationDirectly(c.o);
    core::CMatrix4<float> m;
    m.makeIdentity();
    driver.fixUpProjectionMatrixOrientation(m);
    // The matrix carries a flag that says it is known to be the identity. The fix-up has to clear
    // it, or code that trusts the flag could skip the rotation.
    EXPECT_FALSE(m.getDefinitelyIdentityMatrix());
    // The logical point (1, 2).
    const float px = m[0] * 1.0f + m[4] * 2.0f + m[12];
    // Multiplies by hand: elements 0, 4 and 12 give the new x, and 1, 5 and 13 the new y, with the
    // translation in 12 and 13.
    const float py = m[1] * 1.0f + m[5] * 2.0f + m[13];
    EXPECT_FLOAT_EQ(px, c.x) << c.o;
    EXPECT_FLOAT_EQ(py, c.y) << c.o;
  }
  // Off-screen targets and orientation 0 keep the matrix.
  SizedDriver driver;
  core::CMatrix4<float> m;
  m.makeIdentity();
  driver.fixUpProjectionMatrixOrientation(m);
  EXPECT_TRUE(m.getDefinitelyIdentityMatrix());
}

TEST_F(OrientationTest, SetOrientationSwapsTheFramebufferAndKeepsAFullViewport) {
  SizedDriver driver;
  driver.setOrientation(EOO_0);  // the current one: nothing
  EXPECT_EQ(driver.getFramebufferScreen()->getSize(), core::dimension2d<int>(480, 320));
  driver.setOrientation(EOO_90);
  EXPECT_EQ(driver.getOrientation(), EOO_90);
  EXPECT_EQ(driver.getFramebufferScreen()->getSize(), core::dimension2d<int>(320, 480));
  EXPECT_EQ(driver.getFramebufferScreen()->getViewport(), core::rect<int>(0, 0, 320, 480));
  // Turning the screen leaves the changed flag clear, unlike setFramebufferScreen, after which it
  // is set.
  EXPECT_EQ(driver.getInternalFlags() & IVideoDriver::EVDIF_FRAMEBUFFER_SCREEN_CHANGED, 0u);
  // From 90 to 180 degrees is another quarter turn, so width and height swap again and return to
  // 480 by 320.
  driver.setOrientation(EOO_180);
  EXPECT_EQ(driver.getFramebufferScreen()->getSize(), core::dimension2d<int>(480, 320));
}

TEST_F(OrientationTest, FramebufferScreenIsClampedToTheSurface) {
  SizedDriver driver;
  // The request reaches past the surface on all four sides and is cut down to the whole 480 by
  // 320, which leaves no border.
  driver.setFramebufferScreen(core::rect<int>(-10, -10, 1000, 1000));
  IVideoDriver::IFramebuffer* f = driver.getFramebufferScreen();
  EXPECT_EQ(f->getSize(), core::dimension2d<int>(480, 320));
  EXPECT_EQ(f->Border, core::dimension2d<int>(0, 0));
  EXPECT_NE(driver.getInternalFlags() & IVideoDriver::EVDIF_FRAMEBUFFER_SCREEN_CHANGED, 0u);

  driver.setFramebufferScreen(core::rect<int>(40, 20, 440, 300));
  EXPECT_EQ(f->getSize(), core::dimension2d<int>(400, 280));
  // Border is the total that is lost on each axis, both sides together: 480 - 400 = 80 and 320 -
  // 280 = 40. Origin holds only the left and top part.
  EXPECT_EQ(f->Border, core::dimension2d<int>(80, 40));
  EXPECT_EQ(f->Origin, core::position2d<int>(40, 20));
  EXPECT_EQ(f->getViewport(), core::rect<int>(0, 0, 400, 280));  // was full, stays full
  // With a border, orientation 0 still converts: the origin moves the point.
  int x = 0, y = 0;
  driver.screen2DevicePos(x, y);
  EXPECT_EQ(x, 40);
  EXPECT_EQ(y, 20);
}

TEST_F(OrientationTest, ResizeKeepsAFullViewportFull) {
  SizedDriver driver;
  driver.onResize(core::dimension2d<int>(800, 480));
  EXPECT_EQ(driver.getFramebufferScreen()->getSize(), core::dimension2d<int>(800, 480));
  EXPECT_EQ(driver.getFramebufferScreen()->getViewport(), core::rect<int>(0, 0, 800, 480));
  driver.setOrientation(EOO_270);
  // The new size arrives in device axes. At 270 degrees these are swapped against the logical
  // ones, so 480 by 800 is stored as 800 by 480.
  driver.onResize(core::dimension2d<int>(480, 800));  // device axes: logical 800 x 480
  EXPECT_EQ(driver.getFramebufferScreen()->getSize(), core::dimension2d<int>(800, 480));
}

// A 64 by 64 render target that does no graphics work and counts how often the driver binds and
// unbinds it; bind reports success.
class CountingTarget : public IRenderTarget {
 public:
  explicit CountingTarget(IVideoDriver* d) : IRenderTarget(d, core::dimension2d<int>(64, 64)) {}
  bool bind() override {
    ++binds;
    return true;
  }
  void unbind() override { ++unbinds; }
  int binds = 0, unbinds = 0;
};

TEST_F(OrientationTest, RenderTargetStackKeepsTheScreenAtTheBottom) {
  SizedDriver driver;
  IRenderTarget* screen = driver.getFramebufferScreen();
  EXPECT_EQ(driver.popRenderTarget().get(), screen);  // only the screen: it stays
  EXPECT_EQ(driver.getRenderTargetCount(), 1u);

  // Declared after the driver, so this reference is released before the driver is destroyed.
  boost::intrusive_ptr<CountingTarget> target(new CountingTarget(&driver));
  driver.pushRenderTarget(target);
  EXPECT_EQ(target->binds, 1);
  EXPECT_EQ(driver.getCurrentRenderTarget(), target.get());
  // The pushing flag must not outlast the push.
  EXPECT_EQ(driver.getInternalFlags() & IVideoDriver::EVDIF_PUSHING_RENDER_TARGET, 0u);
  EXPECT_EQ(driver.popRenderTarget().get(), target.get());
  EXPECT_EQ(target->unbinds, 1);
  EXPECT_EQ(driver.getCurrentRenderTarget(), screen);
}

TEST(DriverClip, ClipsTheRightHalfAwayWithTextureAndColours) {
  core::rect<int> destination(0, 0, 100, 100);
  core::rect<float> source(0.0f, 0.0f, 1.0f, 1.0f);
  SColor colours[4] = {SColor(0, 0, 0, 255), SColor(0, 0, 0, 255), SColor(200, 100, 50, 255),
                       SColor(200, 100, 50, 255)};
  // The clip rectangle starts at x = 50, so the left half of the destination is removed; its right
  // edge at 200 lies beyond the destination and cuts nothing. The texture range shrinks in
  // proportion, from 0..1 to 0.5..1.
  EXPECT_TRUE(IVideoDriver::clip(destination, source, core::rect<int>(50, 0, 200, 100), colours));
  EXPECT_EQ(destination, core::rect<int>(50, 0, 100, 100));
  EXPECT_FLOAT_EQ(source.UpperLeftCorner.X, 0.5f);
  EXPECT_FLOAT_EQ(source.LowerRightCorner.X, 1.0f);
  // Colours 0 and 1 belong to the left edge, which moved halfway towards the right one: half of
  // (200, 100, 50) is (100, 50, 25). Colours 2 and 3 sit on the right edge, which did not move,
  // and keep their values.
  EXPECT_EQ(colours[0], SColor(100, 50, 25, 255));
  EXPECT_EQ(colours[1], SColor(100, 50, 25, 255));
  EXPECT_EQ(colours[2], SColor(200, 100, 50, 255));
  EXPECT_EQ(colours[3], SColor(200, 100, 50, 255));
}

TEST(DriverClip, EveryEdgeAndTheOutside) {
  core::rect<int> destination(0, 0, 100, 100);
  core::rect<float> source(0.0f, 0.0f, 100.0f, 100.0f);
  // Null colours are accepted when there is nothing to interpolate. Source and destination have
  // the same scale here, so both end up with the same numbers.
  EXPECT_TRUE(IVideoDriver::clip(destination, source, core::rect<int>(10, 20, 60, 80), nullptr));
  EXPECT_EQ(destination, core::rect<int>(10, 20, 60, 80));
  EXPECT_EQ(source, core::rect<float>(10.0f, 20.0f, 60.0f, 80.0f));

  core::rect<int> touching(0, 0, 10, 10);
  // Sharing just the corner point (10, 10) still counts as inside, although no area is left. The
  // next case starts at x = 11, beyond the right edge at 10, and is refused.
  EXPECT_TRUE(IVideoDriver::clip(touching, source, core::rect<int>(10, 10, 20, 20), nullptr));
  core::rect<int> outside(0, 0, 10, 10);
  EXPECT_FALSE(IVideoDriver::clip(outside, source, core::rect<int>(11, 0, 20, 10), nullptr));
}

// Adds nothing to the fixture; it groups the helper tests under their own name with the same init
// and exit.
class HelperTest : public OrientationTest {};

TEST_F(HelperTest, EmptyScratchRangeTakesNothingFromThePool) {
  CRecordingVideoDriver driver(CRecordingVideoDriver::ERF_DRAWING);
  boost::intrusive_ptr<CVertexStreams> streams = CVertexStreams::allocate(1u);
  streams->getStream(EVA_POSITION)->ValueType = EVAVT_FLOAT;
  streams->getStream(EVA_POSITION)->ComponentCount = 3;
  // First equals end, so the range is empty; the call after it has a range of four but an empty
  // attribute mask. Both must report that nothing was done.
  EXPECT_EQ(driver.getProcessBuffer(EPBT_SCRATCH, 5, 5, 1u, streams, nullptr, false), EDAR_NOTHING);
  EXPECT_EQ(driver.getProcessBuffer(EPBT_SCRATCH, 0, 4, 0u, streams, nullptr, false), EDAR_NOTHING);
  driver.releaseProcessBuffer(EPBT_SCRATCH, streams, 0, 0u, nullptr);  // mask 0: nothing back

  // A real range: the position stream points at the buffer, vertex 2 at its start.
  EXPECT_EQ(driver.getProcessBuffer(EPBT_SCRATCH, 2, 6, 1u, streams, nullptr, false), EDAR_SUCCESS);
  const SVertexStream* position = streams->getStream(EVA_POSITION);
  ASSERT_TRUE(position->Buffer);
  // Vertices 2 to 5 make four, each of three floats: 4 * 12 = 48 bytes.
  EXPECT_EQ(position->Buffer->getSize(), 4u * 12u);
  EXPECT_EQ(position->Stride, 12);
  // Vertex numbers still count from the start of the mesh, so the offset is moved back by 2 * 12 =
  // 24 bytes and wraps as an unsigned value. Adding 24 for vertex 2 wraps around to 0, the start
  // of the buffer.
  EXPECT_EQ(position->Offset, static_cast<unsigned int>(-24));
  // The pool is empty now: the next scratch buffer is a new one.
  boost::intrusive_ptr<CVertexStreams> other = CVertexStreams::allocate(1u);
  other->getStream(EVA_POSITION)->ValueType = EVAVT_FLOAT;
  other->getStream(EVA_POSITION)->ComponentCount = 3;
  EXPECT_EQ(driver.getProcessBuffer(EPBT_SCRATCH, 0, 1, 1u, other, nullptr, false), EDAR_SUCCESS);
  EXPECT_NE(other->getStream(EVA_POSITION)->Buffer, position->Buffer);
  driver.releaseProcessBuffer(EPBT_SCRATCH, other, 0, 1u, nullptr);
  // The first vertex and mask repeat those of the matching getProcessBuffer call. Afterwards the
  // stream no longer refers to the buffer, and its offset is back at 0.
  driver.releaseProcessBuffer(EPBT_SCRATCH, streams, 2, 1u, nullptr);
  EXPECT_FALSE(streams->getStream(EVA_POSITION)->Buffer);
  EXPECT_EQ(streams->getStream(EVA_POSITION)->Offset, 0u);
}

TEST_F(HelperTest, FullScreenQuadRestoresTheMatrices) {
  CRecordingVideoDriver driver(CRecordingVideoDriver::ERF_DRAWING);
  core::CMatrix4<float> world;
  world.makeIdentity();
  // Element 12 is the x translation, a value that the quad must not be drawn with and that must be
  // there again afterwards.
  world[12] = 3.0f;
  driver.setTransform(ETS_WORLD, world);
  const SColor colours[4] = {SColor(1, 0, 0, 255), SColor(2, 0, 0, 255), SColor(3, 0, 0, 255),
                             SColor(4, 0, 0, 255)};
  driver.drawFullScreenQuad(colours);
  ASSERT_EQ(driver.draws.size(), 1u);
  const CRecordingVideoDriver::SDraw& d = driver.draws[0];
  EXPECT_EQ(d.vertexCount, 4u);
  EXPECT_EQ(d.primitives.PrimitiveType, EPT_TRIANGLE_STRIP);
  EXPECT_EQ(d.primitives.IndexCount, 4u);
  EXPECT_TRUE(d.world.getDefinitelyIdentityMatrix());
  // Four vertices of 16 bytes: 4 for the colour, then 12 for a position of three floats. Vertex 1
  // thus starts at byte 16 and its position at byte 20.
  ASSERT_EQ(d.vertexBytes.size(), 64u);
  float corner[3];
  std::memcpy(corner, &d.vertexBytes[16 + 4], 12);  // vertex 1: colour 1 at (-1, 1, 0)
  EXPECT_FLOAT_EQ(corner[0], -1.0f);
  EXPECT_FLOAT_EQ(corner[1], 1.0f);
  EXPECT_EQ(d.vertexBytes[16], 2);
  EXPECT_FLOAT_EQ(driver.getTransform(ETS_WORLD)[12], 3.0f);
}

TEST_F(HelperTest, DebugBoxDrawsTwelveLines) {
  CRecordingVideoDriver driver(CRecordingVideoDriver::ERF_DRAWING);
  driver.draw3DBox(core::aabbox3d<float>(core::vector3d<float>(0, 0, 0), core::vector3d<float>(1, 2, 3)),
                   SColor(9, 9, 9, 255));
  ASSERT_EQ(driver.draws.size(), 1u);
  const CRecordingVideoDriver::SDraw& d = driver.draws[0];
  EXPECT_EQ(d.primitives.PrimitiveType, EPT_LINES);
  // A box has 12 edges with two indices each, and its 8 corners are shared between them. The first
  // and last index are checked to fix the edge order.
  EXPECT_EQ(d.primitives.IndexCount, 24u);
  EXPECT_EQ(d.vertexCount, 8u);
  ASSERT_EQ(d.indices.size(), 24u);
  EXPECT_EQ(d.indices[0], 5);
  EXPECT_EQ(d.indices[23], 4);
  float corner5[3];
  // The vertices are bare positions of 12 bytes, so corner 5 starts at byte 60.
  std::memcpy(corner5, &d.vertexBytes[5 * 12], 12);  // bits 2 and 0: max x, max y, min z
  EXPECT_FLOAT_EQ(corner5[0], 1.0f);
  EXPECT_FLOAT_EQ(corner5[1], 2.0f);
  EXPECT_FLOAT_EQ(corner5[2], 0.0f);

  driver.draw2DLines(nullptr, nullptr, nullptr, 0, 0);  // nothing to draw
  EXPECT_EQ(driver.draws.size(), 1u);
}

TEST(Driver2DQuad, VerticesAreFloatsInStripOrder) {
  S2DQuadVertex v[4];
  const SColor colours[4] = {SColor(1, 0, 0, 255), SColor(2, 0, 0, 255), SColor(3, 0, 0, 255),
                             SColor(4, 0, 0, 255)};
  IVideoDriver::fill2DQuad(v, core::rect<int>(10, 20, 42, 36), core::rect<float>(0.0f, 0.0f, 1.0f, 0.5f), colours);
  // The strip starts at the lower right corner and ends at the upper left. Input colours run
  // around the rectangle, so the strip takes them as 2, 3, 1, 0: the two triangles then share a
  // diagonal and cover the whole area.
  EXPECT_FLOAT_EQ(v[0].x, 42.0f);
  EXPECT_FLOAT_EQ(v[0].y, 36.0f);
  EXPECT_FLOAT_EQ(v[0].u, 1.0f);
  EXPECT_FLOAT_EQ(v[0].v, 0.5f);
  EXPECT_EQ(v[0].colour, colours[2]);
  EXPECT_EQ(v[1].colour, colours[3]);
  EXPECT_EQ(v[2].colour, colours[1]);
  EXPECT_FLOAT_EQ(v[3].x, 10.0f);
  EXPECT_FLOAT_EQ(v[3].y, 20.0f);
  EXPECT_EQ(v[3].colour, colours[0]);
  EXPECT_FLOAT_EQ(v[3].z, 0.0f);
}

TEST_F(HelperTest, TexturedSetDeclaresFloatPositions) {
  CRecordingVideoDriver driver(CRecordingVideoDriver::ERF_DRAWING);
  const SVertexStream* position = driver.getTexturedStreams()->getStream(EVA_POSITION);
  EXPECT_EQ(position->ValueType, EVAVT_FLOAT);
  EXPECT_EQ(position->ComponentCount, 3);
  // The stream declaration is compared with the struct itself. If a member of S2DQuadVertex moves
  // and the declaration does not follow, the vertices would be read from the wrong bytes.
  EXPECT_EQ(position->Offset, static_cast<unsigned int>(offsetof(S2DQuadVertex, x)));
  EXPECT_EQ(position->Stride, sizeof(S2DQuadVertex));
  EXPECT_EQ(driver.getTexturedStreams()->getStream(EVA_COLOR0)->Offset,
            static_cast<unsigned int>(offsetof(S2DQuadVertex, colour)));
}

}  // namespace
