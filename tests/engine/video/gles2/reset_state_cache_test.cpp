// resetStateCache on Mesa: after it the next draw of the same material brings blending, the
// program and the textures back, read from OpenGL itself; and a draw that repeats the
// last one makes no state call that OpenGL already holds.
#include <GLES2/gl2.h>

#include <cstring>

#include "engine/video/gles2/GLDriverFixture.h"
#include "video/gles2/CGLSLShader.h"
#include "video/texture/CTextureManager.h"

namespace strova {
namespace video {
namespace test {
namespace {

GLint integer(GLenum name) {
  GLint value = -1;
  glGetIntegerv(name, &value);
  return value;
}

// What OpenGL holds that a draw of the textured, blended material sets.
struct SHeld {
  bool Blend;
  GLint SourceFactor, DestinationFactor, Program, Texture;
  bool operator==(const SHeld& o) const {
    return Blend == o.Blend && SourceFactor == o.SourceFactor && DestinationFactor == o.DestinationFactor &&
           Program == o.Program && Texture == o.Texture;
  }
};

SHeld held(GLenum unit) {
  SHeld h;
  h.Blend = glIsEnabled(GL_BLEND) == GL_TRUE;
  h.SourceFactor = integer(GL_BLEND_SRC_RGB);
  h.DestinationFactor = integer(GL_BLEND_DST_RGB);
  h.Program = integer(GL_CURRENT_PROGRAM);
  const GLint active = integer(GL_ACTIVE_TEXTURE);
  glActiveTexture(unit);
  h.Texture = integer(GL_TEXTURE_BINDING_2D);
  glActiveTexture(static_cast<GLenum>(active));
  return h;
}

class ResetStateCacheTest : public GLDriverFixture {
 protected:
  void SetUp() override {
    GLDriverFixture::SetUp();
    if (!driver()) return;
    STextureDesc desc;
    desc.PixelFormat = EPF_R8G8B8A8;
    desc.Width = 2;
    desc.Height = 2;
    m_texture = driver()->createTexture("reset.tga", desc);
    ASSERT_TRUE(m_texture);
    const uint32_t texels[4] = {rgba(255, 0, 0, 255), rgba(0, 255, 0, 255), rgba(0, 0, 255, 255), ~0u};
    void* p = m_texture->map(EBMA_WRITE, ETCMF_POSITIVE_X, 0);
    ASSERT_TRUE(p);
    std::memcpy(p, texels, sizeof(texels));
    m_texture->unmap();

    m_shader = program("reset", TexturedVertex, TexturedFragment);
    detail::renderpass::SRenderState state;
    state.BlendEnable = 1;
    state.BlendFactorSrc = EBF_SRC_ALPHA;
    state.BlendFactorDest = EBF_ONE_MINUS_SRC_ALPHA;
    m_material = material(m_shader, state);
    ASSERT_TRUE(m_material);
    ASSERT_TRUE(m_material->setParameter(m_material->Renderer->getParameterID("texture"), 0, m_texture));
    const uint32_t white[4] = {~0u, ~0u, ~0u, ~0u};
    m_streams = streams(quad(-1, 1, 1, -1, white));
  }

  void TearDown() override {
    m_streams.reset();
    m_material.reset();
    m_shader.reset();
    m_texture.reset();
    GLDriverFixture::TearDown();
  }

  void draw() {
    driver()->setMaterial(m_material, 0, nullptr);
    driver()->draw(m_streams, strip(4), nullptr, nullptr);
  }

  // The texture's unit: the one the sampler uniform names.
  GLenum unit() const {
    const GLuint name = static_cast<CGLSLShader*>(m_shader.get())->getProgram();
    GLint sampler = 0;
    glGetUniformiv(name, glGetUniformLocation(name, "texture"), &sampler);
    return static_cast<GLenum>(GL_TEXTURE0 + sampler);
  }

  boost::intrusive_ptr<ITexture> m_texture;
  boost::intrusive_ptr<IShader> m_shader;
  boost::intrusive_ptr<CMaterial> m_material;
  boost::intrusive_ptr<CVertexStreams> m_streams;
};

TEST_F(ResetStateCacheTest, TheSameMaterialAfterAResetSetsBlendingProgramAndTextureAgain) {
  if (!driver()) GTEST_SKIP() << "no headless OpenGL ES context";
  driver()->beginScene();
  draw();
  const SHeld before = held(unit());
  ASSERT_TRUE(before.Blend);
  ASSERT_EQ(GL_SRC_ALPHA, before.SourceFactor);
  ASSERT_EQ(GL_ONE_MINUS_SRC_ALPHA, before.DestinationFactor);
  ASSERT_EQ(static_cast<GLint>(static_cast<CGLSLShader*>(m_shader.get())->getProgram()), before.Program);
  ASSERT_NE(0, before.Texture);

  driver()->resetStateCache();
  const SHeld reset = held(unit());
  EXPECT_FALSE(reset.Blend);
  EXPECT_EQ(0, reset.Program);
  EXPECT_EQ(0, reset.Texture);
  EXPECT_EQ(nullptr, driver()->getLastCommittedMaterial());
  EXPECT_EQ(nullptr, driver()->getCurrentShader());

  draw();
  EXPECT_TRUE(before == held(unit()));
  driver()->endScene();
}

TEST_F(ResetStateCacheTest, ARepeatedDrawMakesNoRedundantStateCall) {
  if (!driver()) GTEST_SKIP() << "no headless OpenGL ES context";
  driver()->beginScene();
  draw();
  driver()->resetStateCache();
  draw();
  const SFrameStatistics afterReset = driver()->getFrameStatistics();
  draw();
  draw();
  const SFrameStatistics repeated = driver()->getFrameStatistics();
  driver()->endScene();
  EXPECT_EQ(0u, repeated.RedundantStateCalls);
  EXPECT_EQ(afterReset.StateChanges, repeated.StateChanges);
  EXPECT_EQ(4u, repeated.DrawCalls);
}

// Issuing the whole cache again without comparing repeats what OpenGL holds: each of
// those calls is counted as redundant, which is what the counter is for.
TEST_F(ResetStateCacheTest, IssuingTheCacheTwiceCountsTheSecondAsRedundant) {
  if (!driver()) GTEST_SKIP() << "no headless OpenGL ES context";
  driver()->resetStateCache();
  driver()->resetFrameStatistics();
  driver()->restoreRenderState();
  const SFrameStatistics once = driver()->getFrameStatistics();
  EXPECT_GT(once.StateChanges, 20u);
  EXPECT_EQ(once.StateChanges, once.RedundantStateCalls);
}

}  // namespace
}  // namespace test
}  // namespace video
}  // namespace strova
