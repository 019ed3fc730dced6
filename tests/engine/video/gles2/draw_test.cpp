// Drawing through the OpenGL ES 2 driver on Mesa, checked by reading the pixels back: the
// pass loop with its uniforms, the automatic parameters and the 2D path in a rotated
// orientation.
#include <GLES2/gl2.h>

#include <cstring>
#include <utility>

#include "core/vector4d.h"
#include "engine/video/gles2/GLDriverFixture.h"
#include "os/Timer.h"
#include "scene/mesh/CAppendMeshBuffer.h"
#include "video/gles2/CGLSLShader.h"
#include "video/CLight.h"
#include "video/CVertexAttributeMap.h"
#include "video/EShaderParameterTypes.h"
#include "video/shader/IBatchBaker.h"
#include "video/shader/IShaderManager.h"

namespace strova {
namespace video {
namespace test {
namespace {

// A tint from the material and the engine's time, both read back from the program.
const char* const TintVertex =
    "attribute vec3 position;\n"
    "uniform mat4 modelviewprojection;\n"
    "uniform float time;\n"
    "varying float vTime;\n"
    "void main() { vTime = time; gl_Position = modelviewprojection * vec4(position, 1.0); }\n";
const char* const TintFragment =
    "precision mediump float;\n"
    "uniform vec4 tint;\n"
    "varying float vTime;\n"
    "void main() { gl_FragColor = vec4(tint.rgb, min(1.0, tint.a + vTime)); }\n";

// Light quantities of a light bound as a whole; the colour keeps them all in use (a
// uniform that does not change the output is no active uniform at all).
const char* const LightVertex =
    "attribute vec3 position;\n"
    "uniform mat4 modelviewprojection;\n"
    "uniform vec4 lightPosition;\n"
    "uniform vec4 lightPositionOS;\n"
    "uniform vec3 lightDirection;\n"
    "varying vec4 vColor;\n"
    "void main() {\n"
    "  vColor = vec4(1.0) - 0.0001 * (lightPosition + lightPositionOS + vec4(lightDirection, 0.0));\n"
    "  gl_Position = modelviewprojection * vec4(position, 1.0);\n"
    "}\n";

const uint32_t Red = rgba(255, 0, 0, 255), Green = rgba(0, 255, 0, 255), Blue = rgba(0, 0, 255, 255),
               White = rgba(255, 255, 255, 255), Black = rgba(0, 0, 0, 255);

class DrawTest : public GLDriverFixture {};

TEST_F(DrawTest, AFullScreenQuadShowsItsCornerColours) {
  boost::intrusive_ptr<CMaterial> m = material(program("colour", ColourVertex, ColourFragment));
  ASSERT_TRUE(m);
  const uint32_t colours[4] = {Red, Green, Blue, White};  // left-top, left-bottom, right-top, right-bottom
  boost::intrusive_ptr<CVertexStreams> s = streams(quad(-1, 1, 1, -1, colours));
  driver()->beginScene();
  driver()->clearBuffers(3);
  driver()->setMaterial(m, 0, nullptr);
  driver()->draw(s, strip(4), nullptr, nullptr);
  driver()->endScene();

  const std::vector<uint8_t> screen = readScreen();
  // Corner pixel centres lie half a pixel inside: the colours there are all but pure.
  EXPECT_TRUE(near(Red, pixel(screen, Width, 0, 0), 8));
  EXPECT_TRUE(near(Green, pixel(screen, Width, 0, Height - 1), 8));
  EXPECT_TRUE(near(Blue, pixel(screen, Width, Width - 1, 0), 8));
  EXPECT_TRUE(near(White, pixel(screen, Width, Width - 1, Height - 1), 8));
  EXPECT_EQ(1u, driver()->getFrameStatistics().DrawCalls);
}

// The driver does not hold the materials it draws with: a material destroyed after drawing
// is forgotten, and the next 2D rectangle (which reads the current material's texture)
// does not reach into it.
TEST_F(DrawTest, AMaterialDestroyedAfterDrawingIsForgotten) {
  boost::intrusive_ptr<CMaterial> m = material(program("colour", ColourVertex, ColourFragment));
  ASSERT_TRUE(m);
  const uint32_t colours[4] = {Red, Red, Red, Red};
  boost::intrusive_ptr<CVertexStreams> s = streams(quad(-1, 1, 1, -1, colours));
  driver()->beginScene();
  driver()->clearBuffers(3);
  driver()->setMaterial(m, 0, nullptr);
  driver()->draw(s, strip(4), nullptr, nullptr);
  EXPECT_EQ(driver()->getCurrentMaterial(), m.get());
  m.reset();
  EXPECT_EQ(driver()->getCurrentMaterial(), nullptr);
  driver()->draw2DRectangle(core::rect<int>(0, 0, 4, 4), core::rect<int>(0, 0, 4, 4), nullptr, nullptr);
  driver()->endScene();
}

TEST_F(DrawTest, AMaterialUniformAndTheEngineTimeReachTheProgram) {
  static unsigned int wallMs = 100000;
  os::Timer::reset();  // whatever time earlier tests left behind
  os::Timer::setWallClock([](struct timeval* now) {
    now->tv_sec = wallMs / 1000;
    now->tv_usec = (wallMs % 1000) * 1000;
  });
  os::Timer::initTimer();
  boost::intrusive_ptr<IShader> shader = program("tint", TintVertex, TintFragment);
  boost::intrusive_ptr<CMaterial> m = material(shader);
  ASSERT_TRUE(m);
  const uint16_t tint = m->Renderer->getParameterID("tint");
  ASSERT_NE(0xffff, tint);
  ASSERT_TRUE(m->setParameter(tint, 0, core::vector4d<float>(0.25f, 0.5f, 0.75f, 1.0f)));
  wallMs += 1500;
  os::Timer::tick();

  const uint32_t colours[4] = {White, White, White, White};
  boost::intrusive_ptr<CVertexStreams> s = streams(quad(-1, 1, 1, -1, colours));
  driver()->beginScene();
  driver()->clearBuffers(3);
  driver()->setMaterial(m, 0, nullptr);
  driver()->draw(s, strip(4), nullptr, nullptr);
  driver()->endScene();

  const GLuint name = static_cast<CGLSLShader*>(shader.get())->getProgram();
  GLfloat value[4] = {0, 0, 0, 0};
  glGetUniformfv(name, glGetUniformLocation(name, "tint"), value);
  EXPECT_FLOAT_EQ(0.25f, value[0]);
  EXPECT_FLOAT_EQ(0.5f, value[1]);
  EXPECT_FLOAT_EQ(0.75f, value[2]);
  EXPECT_FLOAT_EQ(1.0f, value[3]);
  GLfloat time = 0;
  glGetUniformfv(name, glGetUniformLocation(name, "time"), &time);
  EXPECT_FLOAT_EQ(1.5f, time);
  const uint32_t centre = pixel(readScreen(), Width, Width / 2, Height / 2);
  EXPECT_TRUE(near(rgba(64, 128, 191, 255), centre, 1)) << std::hex << centre;
  os::Timer::setWallClock(nullptr);
  os::Timer::reset();
}

TEST_F(DrawTest, ARectangleIn2DAtOrientation90LandsOnTheRotatedPixels) {
  boost::intrusive_ptr<CMaterial> m = material(program("colour2d", ColourVertex, ColourFragment));
  ASSERT_TRUE(m);
  driver()->setOrientation(EOO_90);
  // The logical screen is the device's turned a quarter: 32 wide, 64 tall.
  ASSERT_EQ(Height, driver()->getFramebufferScreen()->getSize().Width);
  ASSERT_EQ(Width, driver()->getFramebufferScreen()->getSize().Height);
  driver()->beginScene();
  driver()->clearBuffers(3);
  driver()->beginScene2D();
  driver()->setMaterial(m, 0, nullptr);
  const SColor red(255, 0, 0, 255);
  const SColor colours[4] = {red, red, red, red};
  // Logical x 0..8, y 0..16.
  driver()->draw2DRectangle(core::rect<int>(0, 0, 8, 16), core::rect<int>(0, 0, 0, 0), colours, nullptr);
  driver()->endScene2D();
  driver()->endScene();

  // A logical pixel (x, y) shows at device column y, device row (counted from the top)
  // 32 - 1 - x: the rectangle covers columns 0..15 of the bottom 8 rows.
  const std::vector<uint8_t> screen = readScreen();
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) {
      const bool inside = x < 16 && y >= Height - 8;
      EXPECT_EQ(inside ? Red : Black, pixel(screen, Width, x, y)) << "device pixel " << x << ", " << y;
    }
}


TEST_F(DrawTest, ScaledAndOffsetPositionsDrawWhereThePlainOnesDo) {
  boost::intrusive_ptr<CMaterial> m = material(program("colour", ColourVertex, ColourFragment));
  const uint32_t colours[4] = {Red, Green, Blue, White};
  const std::vector<STestVertex> plain = quad(-1, 1, 1, -1, colours);
  driver()->beginScene();
  driver()->clearBuffers(3);
  driver()->setMaterial(m, 0, nullptr);
  driver()->draw(streams(plain), strip(4), nullptr, nullptr);
  const std::vector<uint8_t> expected = readScreen();

  // Stored as q with q * scale + offset = p.
  const core::vector3d<float> scaleOffsets[4] = {core::vector3d<float>(2.0f, 0.5f, 1.0f),
                                                 core::vector3d<float>(0.25f, -0.5f, 0.0f),
                                                 core::vector3d<float>(1, 1, 1), core::vector3d<float>(0, 0, 0)};
  std::vector<STestVertex> stored = plain;
  for (STestVertex& v : stored) {
    v.X = (v.X - 0.25f) / 2.0f;
    v.Y = (v.Y + 0.5f) / 0.5f;
  }
  driver()->clearBuffers(3);
  driver()->draw(streams(stored, AllStreams, scaleOffsets), strip(4), nullptr, nullptr);
  driver()->endScene();
  EXPECT_TRUE(expected == readScreen());
  EXPECT_TRUE(driver()->getTransformForShader(ETS_WORLD).isIdentity());
}

TEST_F(DrawTest, AnAttributeNoStreamFeedsReadsItsDefault) {
  boost::intrusive_ptr<CMaterial> m = material(program("colour", ColourVertex, ColourFragment));
  const uint32_t colours[4] = {Red, Red, Red, Red};
  driver()->beginScene();
  driver()->clearBuffers(3);
  driver()->setMaterial(m, 0, nullptr);
  driver()->draw(streams(quad(-1, 1, 1, -1, colours), 1u << EVA_POSITION), strip(4), nullptr, nullptr);
  driver()->endScene();
  EXPECT_EQ(White, pixel(readScreen(), Width, Width / 2, Height / 2));  // "Color0" defaults to white
}

// A scratch process buffer holds only the vertices it was asked for: its streams start
// that many vertices before its memory. Drawn from its first vertex on, the quad it was
// filled with shows, and nothing is read from before or past its memory.
TEST_F(DrawTest, AScratchProcessBufferOfLaterVerticesDrawsFromItsMemory) {
  boost::intrusive_ptr<CMaterial> m = material(program("colour", ColourVertex, ColourFragment));
  ASSERT_TRUE(m);
  const uint32_t blue[4] = {Blue, Blue, Blue, Blue};
  std::vector<STestVertex> vertices = quad(-1, 1, 1, -1, blue);
  const std::vector<STestVertex> more = quad(-1, 1, 1, -1, blue);
  vertices.insert(vertices.end(), more.begin(), more.end());
  const unsigned int mask = (1u << EVA_POSITION) | (1u << EVA_COLOR0);
  boost::intrusive_ptr<CVertexStreams> s = streams(vertices, mask);
  ASSERT_EQ(driver()->getProcessBuffer(EPBT_SCRATCH, 4, 8, mask, s, nullptr, false), EDAR_SUCCESS);
  const SVertexStream* position = s->getStream(EVA_POSITION);
  const SVertexStream* colour = s->getStream(EVA_COLOR0);
  ASSERT_TRUE(position->Buffer && position->Buffer == colour->Buffer);
  ASSERT_EQ(position->Buffer->getSize(), 4u * position->Stride);
  // The right half of the screen, red.
  const uint32_t red[4] = {Red, Red, Red, Red};
  const std::vector<STestVertex> right = quad(0, 1, 1, -1, red);
  unsigned char* data = static_cast<unsigned char*>(position->Buffer->map(EBMA_WRITE));
  ASSERT_NE(data, nullptr);
  for (unsigned int v = 4; v < 8; ++v) {
    const STestVertex& r = right[v - 4];
    std::memcpy(data + static_cast<uint32_t>(position->Offset + v * position->Stride), &r.X, 12);
    std::memcpy(data + static_cast<uint32_t>(colour->Offset + v * colour->Stride), &r.R, 4);
  }
  position->Buffer->unmap();
  CPrimitiveStream primitives = strip(4);
  primitives.VertexStart = 4;
  primitives.VertexEnd = 8;
  driver()->setClearColor(SColor(Black));
  driver()->beginScene();
  driver()->clearBuffers(3);
  driver()->setMaterial(m, 0, nullptr);
  driver()->draw(s, primitives, nullptr, nullptr);
  driver()->endScene();
  driver()->releaseProcessBuffer(EPBT_SCRATCH, s, 4, mask, nullptr);
  const std::vector<uint8_t> screen = readScreen();
  EXPECT_EQ(Red, pixel(screen, Width, 3 * Width / 4, Height / 2));
  EXPECT_EQ(Black, pixel(screen, Width, Width / 4, Height / 2));
}

TEST_F(DrawTest, PolygonModeLineDrawsOneLineLoopPerTriangle) {
  detail::renderpass::SRenderState lines;
  lines.PolygonModeFront = EPM_LINE;
  boost::intrusive_ptr<CMaterial> m = material(program("colour", ColourVertex, ColourFragment), lines);
  const uint32_t colours[4] = {White, White, White, White};
  std::vector<STestVertex> triangles;
  for (float left : {-0.9f, -0.3f, 0.3f}) {
    const std::vector<STestVertex> q = quad(left, 0.8f, left + 0.5f, -0.8f, colours);
    triangles.insert(triangles.end(), q.begin(), q.begin() + 3);
  }
  CPrimitiveStream p = strip(9);
  p.PrimitiveType = EPT_TRIANGLES;
  driver()->beginScene();
  driver()->clearBuffers(3);
  driver()->setMaterial(m, 0, nullptr);
  calls().clear();
  driver()->draw(streams(triangles), p, nullptr, nullptr);
  driver()->endScene();
  EXPECT_EQ(3u, calls().count("glDrawArrays"));
  const std::vector<uint8_t> screen = readScreen();
  // The left edge of the first triangle is drawn, its inside is not.
  EXPECT_EQ(White, pixel(screen, Width, static_cast<int>((1 - 0.9f) / 2 * Width), Height / 2));
  EXPECT_EQ(Black, pixel(screen, Width, static_cast<int>((1 - 0.75f) / 2 * Width), Height / 2));
}

TEST_F(DrawTest, UnindexedQuadsDrawAfterAnIndexedDrawLeftItsBufferBound) {
  boost::intrusive_ptr<CMaterial> m = material(program("colour", ColourVertex, ColourFragment));
  const uint32_t colours[4] = {Blue, Blue, Blue, Blue};
  const uint16_t indices[3] = {0, 1, 2};
  unsigned char* data = new unsigned char[sizeof(indices)];
  std::memcpy(data, indices, sizeof(indices));
  CPrimitiveStream indexed = strip(3);
  indexed.IndexBuffer = driver()->createBuffer(EBT_INDEX, EBU_STATIC, sizeof(indices), data, true);
  indexed.IndexType = EIT_16BIT;
  indexed.PrimitiveType = EPT_TRIANGLES;
  // Quads are given corner by corner around the rectangle.
  std::vector<STestVertex> corners = quad(-1, 1, 1, -1, colours);
  std::swap(corners[2], corners[3]);
  CPrimitiveStream quads = strip(4);
  quads.PrimitiveType = EPT_QUADS;
  driver()->beginScene();
  driver()->clearBuffers(3);
  driver()->setMaterial(m, 0, nullptr);
  driver()->draw(streams(quad(-1, 1, 0, 0, colours)), indexed, nullptr, nullptr);
  driver()->draw(streams(corners), quads, nullptr, nullptr);
  driver()->endScene();
  const std::vector<uint8_t> screen = readScreen();
  for (int y = 0; y < Height; y += 7)
    for (int x = 0; x < Width; x += 7) ASSERT_EQ(Blue, pixel(screen, Width, x, y)) << x << ", " << y;
}

// A quad strip of two quads side by side: drawn without indices (as triangles the driver
// builds) it covers the same pixels as drawn with indices (as a triangle strip).
TEST_F(DrawTest, UnindexedAndIndexedQuadStripsCoverTheSamePixels) {
  boost::intrusive_ptr<CMaterial> m = material(program("colour", ColourVertex, ColourFragment));
  ASSERT_TRUE(m);
  const uint32_t colours[4] = {Green, Green, Green, Green};
  // Pairs across the strip, left to right: top, bottom of each column.
  std::vector<STestVertex> left = quad(-1, 0.5f, 0, -0.5f, colours);
  std::vector<STestVertex> right = quad(0, 0.5f, 1, -0.5f, colours);
  std::vector<STestVertex> vertices = {left[0], left[1], left[2], left[3], right[2], right[3]};
  CPrimitiveStream unindexed = strip(6);
  unindexed.PrimitiveType = EPT_QUAD_STRIP;
  const uint16_t indices[6] = {0, 1, 2, 3, 4, 5};
  unsigned char* data = new unsigned char[sizeof(indices)];
  std::memcpy(data, indices, sizeof(indices));
  CPrimitiveStream indexed = unindexed;
  indexed.IndexBuffer = driver()->createBuffer(EBT_INDEX, EBU_STATIC, sizeof(indices), data, true);
  indexed.IndexType = EIT_16BIT;

  std::vector<std::vector<uint8_t>> screens;
  for (const CPrimitiveStream* p : {&unindexed, &indexed}) {
    driver()->beginScene();
    driver()->clearBuffers(3);
    driver()->setMaterial(m, 0, nullptr);
    driver()->draw(streams(vertices), *p, nullptr, nullptr);
    driver()->endScene();
    screens.push_back(readScreen());
  }
  // The strip covers the middle half of the rows, across the whole width.
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) {
      const bool inside = y >= Height / 4 && y < 3 * Height / 4;
      ASSERT_EQ(inside ? Green : Black, pixel(screens[0], Width, x, y)) << "unindexed " << x << ", " << y;
      ASSERT_EQ(inside ? Green : Black, pixel(screens[1], Width, x, y)) << "indexed " << x << ", " << y;
    }
}

// The pixels of the current off-screen target, row 0 at the bottom, as OpenGL reads them.
std::vector<uint8_t> readTarget(int width, int height) {
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  return rgba;
}

// An off-screen target keeps its own viewport rectangle: the screen's viewport of the same
// logical rectangle stands elsewhere on the surface (rows counted from the bottom of the
// screen, or shifted by the screen area's border), and must not be taken as the target's.
TEST_F(DrawTest, AnOffscreenTargetGetsItsOwnViewportAfterTheScreensSameRectangle) {
  boost::intrusive_ptr<CMaterial> m = material(program("colour", ColourVertex, ColourFragment));
  ASSERT_TRUE(m);
  const uint32_t greens[4] = {Green, Green, Green, Green};
  struct SCase {
    const char* name;
    core::rect<int> area;      // the screen's area on the 64 x 32 surface
    core::rect<int> viewport;  // the screen's viewport in that area
    int side;                  // the target's width; its height is the viewport's
  };
  const SCase cases[] = {
      {"screen viewport 16 x 16 at the top left", core::rect<int>(0, 0, Width, Height), core::rect<int>(0, 0, 16, 16), 16},
      {"letter-boxed screen with an area-sized target", core::rect<int>(16, 0, 48, Height),
       core::rect<int>(0, 0, 32, Height), 32},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    const int w = c.side, h = c.viewport.getHeight();
    STextureDesc desc;
    desc.PixelFormat = EPF_R8G8B8A8;
    desc.Width = static_cast<uint32_t>(w);
    desc.Height = static_cast<uint32_t>(h);
    desc.IsRenderTarget = true;
    boost::intrusive_ptr<ITexture> canvas = driver()->createTexture("canvas", desc);
    ASSERT_TRUE(canvas);
    boost::intrusive_ptr<IRenderTarget> target = driver()->createRenderTarget(canvas, 0);
    ASSERT_TRUE(target);

    driver()->setFramebufferScreen(c.area);
    driver()->beginScene();
    driver()->clearBuffers(3);
    driver()->getFramebufferScreen()->setViewport(c.viewport);
    driver()->pushRenderTarget(target);
    driver()->clearBuffers(3);
    driver()->setMaterial(m, 0, nullptr);
    driver()->draw(streams(quad(-1, 1, 1, -1, greens)), strip(4), nullptr, nullptr);
    driver()->flush();
    const std::vector<uint8_t> drawn = readTarget(w, h);
    driver()->popRenderTarget();
    driver()->endScene();
    for (int y = 0; y < h; y += 3)
      for (int x = 0; x < w; x += 3) ASSERT_EQ(Green, pixel(drawn, w, x, y)) << x << ", " << y;
    driver()->setFramebufferScreen(core::rect<int>(0, 0, Width, Height));
    driver()->getFramebufferScreen()->setViewport(core::rect<int>(0, 0, Width, Height));
  }
}

TEST_F(DrawTest, LightQuantitiesFollowTheLightAndTheModel) {
  boost::intrusive_ptr<IShader> shader = program("light", LightVertex, ColourFragment);
  // The three uniforms all take the one light.
  boost::intrusive_ptr<CMaterial> m = material(shader, detail::renderpass::SRenderState(), [](SShaderParameterDef& d) {
    d.Type = EPST_LIGHT;
    d.ValueType = ESPVT_LIGHT;
  });
  ASSERT_TRUE(m);
  boost::intrusive_ptr<CLight> light = CLight::allocate();
  core::CMatrix4<float> placement;
  placement.setTranslation(core::vector3d<float>(1, 2, 3));
  placement[8] = 0.0f, placement[9] = 0.6f, placement[10] = 0.8f;
  light->setAbsoluteTransformation(placement);
  for (uint16_t id = 0; id < m->Renderer->ParameterCount; ++id) ASSERT_TRUE(m->setParameter(id, 0, light));
  core::CMatrix4<float> model;
  model.setTranslation(core::vector3d<float>(1, 0, 0));
  driver()->setTransform(ETS_WORLD, model);

  const uint32_t colours[4] = {White, White, White, White};
  const GLuint name = static_cast<CGLSLShader*>(shader.get())->getProgram();
  struct Case {
    uint16_t Type;
    float Position[4], PositionOS[4];
  } cases[] = {{ELT_POINT, {1, 2, 3, 1}, {0, 2, 3, 1}},
               // Directional: the direction, rotated only (normalised) in object space.
               {ELT_DIRECTIONAL, {0, 0.6f, 0.8f, 0}, {0, 0.6f, 0.8f, 0}}};
  for (const Case& c : cases) {
    light->Type = c.Type;
    m->setDirty();
    driver()->beginScene();
    driver()->setMaterial(m, 0, nullptr);
    driver()->draw(streams(quad(-1, 1, 1, -1, colours)), strip(4), nullptr, nullptr);
    driver()->endScene();
    GLfloat position[4], positionOS[4], direction[3];
    glGetUniformfv(name, glGetUniformLocation(name, "lightPosition"), position);
    glGetUniformfv(name, glGetUniformLocation(name, "lightPositionOS"), positionOS);
    glGetUniformfv(name, glGetUniformLocation(name, "lightDirection"), direction);
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(c.Position[i], position[i], 1e-6f) << "type " << c.Type << " component " << i;
      EXPECT_NEAR(c.PositionOS[i], positionOS[i], 1e-6f) << "type " << c.Type << " component " << i;
    }
    EXPECT_FLOAT_EQ(0.6f, direction[1]);
    EXPECT_FLOAT_EQ(0.8f, direction[2]);
  }
}

// The screen area covers the upper half of the 64 x 32 surface: OpenGL counts rows from the
// bottom of the whole surface, so the area's rows lie above the border's. Then the area
// moves to the lower half, keeping its size.
TEST_F(DrawTest, AScreenAreaClearsAndDrawsOnlyItsOwnRowsAlsoAfterItMoved) {
  boost::intrusive_ptr<CMaterial> m = material(program("area", ColourVertex, ColourFragment));
  ASSERT_TRUE(m);
  driver()->setFramebufferScreen(core::rect<int>(0, 0, Width, Height / 2));
  driver()->setClearColor(SColor(255, 0, 0, 255));
  driver()->beginScene();
  driver()->clearBuffers(3);
  std::vector<uint8_t> screen = readScreen();
  EXPECT_EQ(Red, pixel(screen, Width, Width / 2, Height / 4));
  EXPECT_EQ(Black & 0x00ffffffu, pixel(screen, Width, Width / 2, 3 * Height / 4) & 0x00ffffffu);

  const uint32_t green[4] = {Green, Green, Green, Green};
  driver()->setMaterial(m, 0, nullptr);
  driver()->draw(streams(quad(-1, 1, 1, -1, green)), strip(4), nullptr, nullptr);
  driver()->endScene();
  screen = readScreen();
  EXPECT_EQ(Green, pixel(screen, Width, Width / 2, Height / 4));
  EXPECT_EQ(Black & 0x00ffffffu, pixel(screen, Width, Width / 2, 3 * Height / 4) & 0x00ffffffu);

  driver()->setFramebufferScreen(core::rect<int>(0, Height / 2, Width, Height));
  driver()->beginScene();
  driver()->clearBuffers(3);
  screen = readScreen();
  EXPECT_EQ(Black & 0x00ffffffu, pixel(screen, Width, Width / 2, Height / 4) & 0x00ffffffu);
  EXPECT_EQ(Red, pixel(screen, Width, Width / 2, 3 * Height / 4));
  driver()->setMaterial(m, 0, nullptr);
  driver()->draw(streams(quad(-1, 1, 1, -1, green)), strip(4), nullptr, nullptr);
  driver()->endScene();
  screen = readScreen();
  EXPECT_EQ(Black & 0x00ffffffu, pixel(screen, Width, Width / 2, Height / 4) & 0x00ffffffu);
  EXPECT_EQ(Green, pixel(screen, Width, Width / 2, 3 * Height / 4));
  driver()->setClearColor(SColor(0, 0, 0, 255));
}

// A baker for quads given as triangle strips: each bake writes the next quad of its list
// (clip-space corners and colours) into the append buffer as two triangles.
class QuadBaker : public IBatchBaker {
 public:
  explicit QuadBaker(const boost::intrusive_ptr<CMaterial>& material) : m_material(material) {
    unsigned char entries[EVA_COUNT];
    for (unsigned char& e : entries) e = 255;
    entries[EVA_POSITION] = EVA_POSITION;
    entries[EVA_COLOR0] = EVA_COLOR0;
    m_map = new CVertexAttributeMap(entries);
  }
  void bake(const boost::intrusive_ptr<const CVertexStreams>&, const CPrimitiveStream&, const CMaterial*, uint8_t,
            const unsigned char*, const boost::intrusive_ptr<CVertexStreams>&, CPrimitiveStream&,
            const boost::intrusive_ptr<CMaterial>&, const boost::intrusive_ptr<CVertexAttributeMap>&, IVideoDriver*,
            unsigned int, unsigned int, unsigned int, unsigned int, unsigned int vertexOffset,
            unsigned int triangleOffset, unsigned int) override {
    ASSERT_LT(m_next, Quads.size());
    ASSERT_TRUE(m_buffer && m_buffer->isMapped());
    const std::vector<STestVertex>& q = Quads[m_next++];
    uint8_t* vertices = static_cast<uint8_t*>(m_buffer->MappedVertices) + 16 * vertexOffset;
    for (const STestVertex& v : q) {
      std::memcpy(vertices, &v.X, 12);
      std::memcpy(vertices + 12, &v.R, 4);
      vertices += 16;
    }
    uint16_t* indices = static_cast<uint16_t*>(m_buffer->MappedIndices) + 3 * triangleOffset;
    const uint16_t strip[6] = {0, 1, 2, 2, 1, 3};
    for (uint16_t i : strip) *indices++ = static_cast<uint16_t>(vertexOffset + i);
  }
  boost::intrusive_ptr<CMaterial> getBatchMaterial(const boost::intrusive_ptr<CMaterial>&, uint8_t) const override {
    return m_material;
  }
  const boost::intrusive_ptr<CVertexAttributeMap>& getVertexAttributeMap() const override { return m_map; }
  void configureAppendBuffer(scene::CAppendMeshBuffer& buffer) const override {
    if (m_buffer == &buffer && buffer.VertexStride == 16) return;
    buffer.reset();
    buffer.configureStream(EVA_POSITION, 0, EVAVT_FLOAT, 3);
    buffer.configureStream(EVA_COLOR0, 12, EVAVT_UBYTE, 4);
    buffer.adjustStride(16);
    m_buffer = &buffer;
  }
  bool isCompatible(const boost::intrusive_ptr<CMaterial>& material, uint8_t) const override {
    return material && material->Renderer == m_material->Renderer;
  }

  std::vector<std::vector<STestVertex>> Quads;

 private:
  boost::intrusive_ptr<CMaterial> m_material;
  boost::intrusive_ptr<CVertexAttributeMap> m_map;
  std::size_t m_next = 0;
  mutable scene::CAppendMeshBuffer* m_buffer = nullptr;
};

TEST_F(DrawTest, BatchedQuadsWaitForTheSceneEndAndDrawAsOne) {
  boost::intrusive_ptr<IShader> shader = program("batched", ColourVertex, ColourFragment);
  boost::intrusive_ptr<CMaterial> m = material(shader);
  ASSERT_TRUE(m);
  boost::intrusive_ptr<QuadBaker> baker(new QuadBaker(m));
  const uint32_t red[4] = {Red, Red, Red, Red}, green[4] = {Green, Green, Green, Green};
  baker->Quads = {quad(-1, 1, 0, -1, red), quad(0, 1, 1, -1, green)};
  driver()->getShaderManager()->getShaderCollection().getProperties(shader->getID()).BatchBaker = baker;

  driver()->setOption(IVideoDriver::EVDO_BATCHING, true);
  driver()->beginScene();
  driver()->clearBuffers(3);
  driver()->setMaterial(m, 0, nullptr);
  calls().clear();
  driver()->draw(streams(baker->Quads[0]), strip(4), nullptr, nullptr);
  driver()->draw(streams(baker->Quads[1]), strip(4), nullptr, nullptr);
  EXPECT_EQ(0u, calls().count("glDrawElements") + calls().count("glDrawArrays"));
  driver()->endScene();
  EXPECT_EQ(1u, calls().count("glDrawElements"));
  EXPECT_EQ(0u, calls().count("glDrawArrays"));
  driver()->setOption(IVideoDriver::EVDO_BATCHING, false);

  const std::vector<uint8_t> screen = readScreen();
  EXPECT_EQ(Red, pixel(screen, Width, Width / 4, Height / 2));
  EXPECT_EQ(Green, pixel(screen, Width, 3 * Width / 4, Height / 2));
  driver()->getShaderManager()->getShaderCollection().getProperties(shader->getID()).BatchBaker.reset();
}

// With batching on, a material whose program has no baker draws at its draw call: the
// batch pending before it goes first, the batch after it waits for the scene's end.
TEST_F(DrawTest, ABakerlessDrawBetweenBatchesGoesOutAtOnceInOrder) {
  boost::intrusive_ptr<IShader> shader = program("batched", ColourVertex, ColourFragment);
  boost::intrusive_ptr<CMaterial> batched = material(shader);
  // A program outside the driver's shader manager has no baker.
  const char* vertexTexts[] = {ColourVertex, nullptr};
  const char* fragmentTexts[] = {ColourFragment, nullptr};
  boost::intrusive_ptr<CGLSLShaderCode> vertex(new CGLSLShaderCode("plain", vertexTexts, 4, driver(), true));
  boost::intrusive_ptr<CGLSLShaderCode> fragment(new CGLSLShaderCode("plain", fragmentTexts, 14, driver(), true));
  boost::intrusive_ptr<IShader> plainShader(new CGLSLShader(0, "plain", vertex, fragment, driver(), true));
  boost::intrusive_ptr<CMaterial> plain = material(plainShader);
  ASSERT_TRUE(batched && plain);
  ASSERT_FALSE(plainShader->getBatchBaker());
  boost::intrusive_ptr<QuadBaker> baker(new QuadBaker(batched));
  const uint32_t red[4] = {Red, Red, Red, Red}, green[4] = {Green, Green, Green, Green};
  const uint32_t blue[4] = {Blue, Blue, Blue, Blue};
  const float third = 1.0f / 3.0f;
  baker->Quads = {quad(-1, 1, -third, -1, red), quad(third, 1, 1, -1, green)};
  driver()->getShaderManager()->getShaderCollection().getProperties(shader->getID()).BatchBaker = baker;

  driver()->setOption(IVideoDriver::EVDO_BATCHING, true);
  driver()->beginScene();
  driver()->clearBuffers(3);
  calls().clear();
  driver()->setMaterial(batched, 0, nullptr);
  driver()->draw(streams(baker->Quads[0]), strip(4), nullptr, nullptr);
  EXPECT_EQ(0u, calls().count("glDrawElements") + calls().count("glDrawArrays"));
  driver()->setMaterial(plain, 0, nullptr);
  driver()->draw(streams(quad(-third, 1, third, -1, blue)), strip(4), nullptr, nullptr);
  driver()->draw(streams(quad(-third, 1, third, -1, blue)), strip(4), nullptr, nullptr);
  EXPECT_EQ(1u, calls().count("glDrawElements"));
  EXPECT_EQ(2u, calls().count("glDrawArrays"));
  driver()->setMaterial(batched, 0, nullptr);
  driver()->draw(streams(baker->Quads[1]), strip(4), nullptr, nullptr);
  EXPECT_EQ(1u, calls().count("glDrawElements"));
  driver()->endScene();
  EXPECT_EQ(2u, calls().count("glDrawElements"));
  EXPECT_EQ(2u, calls().count("glDrawArrays"));
  driver()->setOption(IVideoDriver::EVDO_BATCHING, false);

  const std::vector<uint8_t> screen = readScreen();
  EXPECT_EQ(Red, pixel(screen, Width, Width / 6, Height / 2));
  EXPECT_EQ(Blue, pixel(screen, Width, Width / 2, Height / 2));
  EXPECT_EQ(Green, pixel(screen, Width, 5 * Width / 6, Height / 2));
  driver()->getShaderManager()->getShaderCollection().getProperties(shader->getID()).BatchBaker.reset();
}

}  // namespace
}  // namespace test
}  // namespace video
}  // namespace strova
