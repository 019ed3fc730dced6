// The pink wireframe fallback on Mesa: the OpenGL ES 2 driver's shader manager compiles
// the pink programs, and a quad drawn with the fallback renderer comes out as pink lines
// (OpenGL ES 2 has no polygon modes: the driver draws the line mode as line loops).
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>

#include "support/video/CHeadlessGLContext.h"
#include "video/gles2/CGLSLShaderManager.h"
#include "video/material/CMaterial.h"
#include "video/material/CMaterialRendererManager.h"
#include "video/gles2/COpenGLES2Driver.h"

using namespace strova;
using namespace strova::video;
using kestr::test::CHeadlessGLContext;

namespace {

class PinkFallbackGLTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::initSharedStringHeap(true);
    if (!context().ok()) GTEST_SKIP() << context().error();
    m_driver = new COpenGLES2Driver(nullptr);
    ASSERT_TRUE(m_driver->genericDriverInit(core::dimension2d<int>(64, 64), false));
    m_manager.reset(new CMaterialRendererManager(m_driver));
  }
  void TearDown() override {
    m_manager.reset();
    if (m_driver) m_driver->drop();
    core::initSharedStringHeap(false);
  }

  // One context for the program: Mesa's draw code keeps state that tearing the display
  // down between tests would leave behind as leaks of unloaded code.
  static CHeadlessGLContext& context() {
    static CHeadlessGLContext* shared = new CHeadlessGLContext(64, 64);
    return *shared;
  }
  COpenGLES2Driver* m_driver = nullptr;
  std::unique_ptr<CMaterialRendererManager> m_manager;
};

TEST_F(PinkFallbackGLTest, AQuadDrawnWithThePinkRendererReadsBackPinkLines) {
  boost::intrusive_ptr<CMaterialRenderer> pink = m_manager->createPinkWireFrameMaterialRenderer("Broken");
  ASSERT_TRUE(pink);
  ASSERT_EQ(pink->TechniqueCount, 1);
  EXPECT_STREQ(pink->Techniques[0].Name.get(), "invalid");
  const SRenderPass& pass = pink->Techniques[0].Passes[0];
  ASSERT_TRUE(pass.Shader);
  EXPECT_EQ(pass.Shader->getName(), "Pink Bad Shader");
  EXPECT_TRUE(pass.Shader->isValid());
  EXPECT_EQ(pass.RenderState.PolygonModeFront, EPM_LINE);
  // The GL program has no colour uniform: no parameter to set.
  EXPECT_EQ(pink->ParameterCount, 0);

  boost::intrusive_ptr<CMaterial> material = CMaterial::allocate(pink, nullptr, 0);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  m_driver->setMaterial(material, 0, nullptr);
  const SColor white[4] = {SColor(0xffffffff), SColor(0xffffffff), SColor(0xffffffff), SColor(0xffffffff)};
  m_driver->drawFullScreenQuad(white);
  glFinish();
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  std::vector<unsigned char> frame(64 * 64 * 4);
  glReadPixels(0, 0, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, frame.data());
  auto at = [&](int x, int y) { return &frame[(y * 64 + x) * 4]; };
  auto isPink = [&](int x, int y) {
    const unsigned char* p = at(x, y);
    return std::abs(p[0] - 204) <= 1 && std::abs(p[1] - 77) <= 1 && std::abs(p[2] - 128) <= 1 && p[3] == 255;
  };
  // The strip's two triangles are drawn as line loops: their shared edge runs from the
  // upper left to the lower right corner, one pink pixel per column.
  for (int x = 4; x < 60; ++x) {
    const int y = 63 - x;
    EXPECT_TRUE(isPink(x, y) || isPink(x, y - 1) || isPink(x, y + 1)) << x;
  }
  // Away from the edges the clear colour stays.
  for (const auto& p : {std::make_pair(20, 20), std::make_pair(40, 44), std::make_pair(32, 10)}) {
    const unsigned char* c = at(p.first, p.second);
    EXPECT_EQ(c[0] + c[1] + c[2], 0) << p.first << "," << p.second;
  }
}

TEST_F(PinkFallbackGLTest, ARendererWithoutTechniquesGetsTheCompiledPinkTechnique) {
  ASSERT_TRUE(m_manager->beginMaterialRenderer("Empty", true));
  const uint16_t id = m_manager->endMaterialRenderer();
  const boost::intrusive_ptr<CMaterialRenderer>& r = m_manager->getMaterialRenderers().get(id);
  ASSERT_TRUE(r);
  ASSERT_EQ(r->TechniqueCount, 1);
  EXPECT_STREQ(r->Techniques[0].Name.get(), "**invalid**");
  // One program, shared by every pink pass.
  EXPECT_EQ(r->Techniques[0].Passes[0].Shader, m_manager->createPinkWireFrameShader());
}

}  // namespace
