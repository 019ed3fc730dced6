// A lost OpenGL context and the resume sequence of the application (reset the texture
// loader, re-initialise the driver, reload texture data one texture per frame) on a real
// EGL context destroyed and made anew, with the driver's texture manager.
#include <GLES2/gl2.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/video/gles2/GLDriverFixture.h"
#include "engine/video/RecordingLogger.h"
#include "video/texture/CTextureManager.h"

namespace strova {
namespace video {
namespace test {
namespace {

class ContextLossTest : public GLDriverFixture {
 protected:
  void TearDown() override {
    m_mesh.reset();
    m_primitives.IndexBuffer.reset();
    GLDriverFixture::TearDown();
  }

  // A 2 x 2 RGBA texture (with client data when keepData is set) in the driver's texture
  // manager under its name, with source as its file.
  ITexture* addTexture(const char* name, const uint32_t texels[4], const char* source, bool keepData = true) {
    STextureDesc desc;
    desc.PixelFormat = EPF_R8G8B8A8;
    desc.Width = 2;
    desc.Height = 2;
    boost::intrusive_ptr<ITexture> t = driver()->createTexture(name, desc);
    if (!t) return nullptr;
    t->setMinFilter(ETFT_NEAREST);
    t->setMagFilter(ETFT_NEAREST);
    t->setWrap(ETC_CLAMP_TO_EDGE);
    if (keepData) {
      void* p = t->map(EBMA_WRITE, ETCMF_POSITIVE_X, 0);
      if (p) std::memcpy(p, texels, 16);
      t->unmap();
    }
    if (driver()->getTextureManager()->addTexture(t, EPF_R8G8B8A8, source) == CTextureManager::InvalidId) return nullptr;
    return t.get();
  }

  // A mesh of two indexed triangles over the whole screen whose buffers dropped their
  // client copies after the upload: only the driver's own copies can bring them back.
  void makeMesh() {
    const uint32_t white[4] = {~0u, ~0u, ~0u, ~0u};
    m_mesh = streams(quad(-1, 1, 1, -1, white));
    const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    unsigned char* data = new unsigned char[sizeof(indices)];
    std::memcpy(data, indices, sizeof(indices));
    m_primitives.IndexBuffer = driver()->createBuffer(EBT_INDEX, EBU_STATIC, sizeof(indices), data, true);
    m_primitives.IndexCount = 6;
    m_primitives.VertexEnd = 4;
    m_primitives.IndexType = EIT_16BIT;
    m_primitives.PrimitiveType = EPT_TRIANGLES;
    static_cast<COpenGLES2Driver::CBuffer*>(m_mesh->getStreams()[0].Buffer.get())->bind(true);
    static_cast<COpenGLES2Driver::CBuffer*>(m_primitives.IndexBuffer.get())->bind(true);
  }

  std::vector<uint8_t> drawFrame(const boost::intrusive_ptr<CMaterial>& m) {
    driver()->beginScene();
    driver()->clearBuffers(3);
    driver()->setMaterial(m, 0, nullptr);
    driver()->draw(m_mesh, m_primitives, nullptr, nullptr);
    driver()->endScene();
    return readScreen();
  }

  // What the application does on every resume.
  int resume() {
    driver()->resetTexturesLoader();
    EXPECT_TRUE(driver()->ReinitDriver());
    int frames = 1;
    while (driver()->reloadTexturesData()) ++frames;
    return frames;
  }

  boost::intrusive_ptr<CVertexStreams> m_mesh;
  CPrimitiveStream m_primitives;
};

TEST_F(ContextLossTest, TheResumeSequenceDrawsTheSamePixelsAgainMeshesIncluded) {
  const uint32_t red = rgba(255, 0, 0, 255), green = rgba(0, 255, 0, 255), blue = rgba(0, 0, 255, 255),
                 yellow = rgba(255, 255, 0, 255);
  const uint32_t texels[4] = {red, green, blue, yellow};
  ITexture* checker = addTexture("checker.tga", texels, nullptr);
  ASSERT_TRUE(checker);
  boost::intrusive_ptr<CMaterial> m = material(program("textured", TexturedVertex, TexturedFragment));
  ASSERT_TRUE(m);
  ASSERT_TRUE(m->setParameter(m->Renderer->getParameterID("texture"), 0, boost::intrusive_ptr<ITexture>(checker)));
  makeMesh();
  ASSERT_EQ(nullptr, m_mesh->getStreams()[0].Buffer->getData());
  const std::vector<uint8_t> before = drawFrame(m);
  // The texels show in the quarters of the screen, the first row on top.
  EXPECT_EQ(red, pixel(before, Width, 1, 1));
  EXPECT_EQ(yellow, pixel(before, Width, Width - 2, Height - 2));

  ASSERT_TRUE(loseAndRestoreContext());
  // One frame per texture of the manager.
  EXPECT_EQ(static_cast<int>(driver()->getTextureManager()->getTextureCount()), resume());
  EXPECT_TRUE(before == drawFrame(m));
}

TEST_F(ContextLossTest, ABufferRecreatedAfterTheLossHoldsItsLatestData) {
  const uint32_t white[4] = {~0u, ~0u, ~0u, ~0u};
  const uint32_t texels[4] = {white[0], white[0], white[0], white[0]};
  ITexture* plain = addTexture("white.tga", texels, nullptr);
  boost::intrusive_ptr<CMaterial> m = material(program("latest", TexturedVertex, TexturedFragment));
  ASSERT_TRUE(plain && m);
  m->setParameter(m->Renderer->getParameterID("texture"), 0, boost::intrusive_ptr<ITexture>(plain));
  makeMesh();
  drawFrame(m);

  // A dynamic colour change after the first upload: the buffer's record follows it.
  const uint32_t blue[4] = {rgba(0, 0, 255, 255), rgba(0, 0, 255, 255), rgba(0, 0, 255, 255), rgba(0, 0, 255, 255)};
  const std::vector<STestVertex> vertices = quad(-1, 1, 1, -1, blue);
  boost::intrusive_ptr<CVertexStreams> recoloured = streams(vertices);
  IBuffer* buffer = recoloured->getStreams()[0].Buffer.get();
  m_mesh = recoloured;
  drawFrame(m);
  void* p = buffer->map(EBMA_WRITE);
  ASSERT_TRUE(p);
  std::vector<STestVertex> green = quad(-1, 1, 1, -1, blue);
  for (STestVertex& v : green) v.B = 0, v.G = 255;
  std::memcpy(p, green.data(), green.size() * sizeof(STestVertex));
  buffer->unmap();
  const std::vector<uint8_t> before = drawFrame(m);
  ASSERT_EQ(rgba(0, 255, 0, 255), pixel(before, Width, Width / 2, Height / 2));
  static_cast<COpenGLES2Driver::CBuffer*>(buffer)->bind(true);

  ASSERT_TRUE(loseAndRestoreContext());
  resume();
  EXPECT_EQ(rgba(0, 255, 0, 255), pixel(drawFrame(m), Width, Width / 2, Height / 2));
}

// A "System" buffer goes to OpenGL as static data; its record for a lost context keeps the
// usage OpenGL got, so the buffer comes back with its vertices.
TEST_F(ContextLossTest, ASystemUsageBufferComesBackWithItsData) {
  const uint32_t texels[4] = {~0u, ~0u, ~0u, ~0u};
  ITexture* plain = addTexture("white.tga", texels, nullptr);
  boost::intrusive_ptr<CMaterial> m = material(program("system", TexturedVertex, TexturedFragment));
  ASSERT_TRUE(plain && m);
  m->setParameter(m->Renderer->getParameterID("texture"), 0, boost::intrusive_ptr<ITexture>(plain));
  makeMesh();
  const uint32_t blue = rgba(0, 0, 255, 255);
  const uint32_t blues[4] = {blue, blue, blue, blue};
  m_mesh = streams(quad(-1, 1, 1, -1, blues), AllStreams, nullptr, EBU_SYSTEM);
  COpenGLES2Driver::CBuffer* buffer = static_cast<COpenGLES2Driver::CBuffer*>(m_mesh->getStreams()[0].Buffer.get());
  ASSERT_TRUE(buffer->bind(true));
  ASSERT_EQ(nullptr, buffer->getData());
  ASSERT_EQ(blue, pixel(drawFrame(m), Width, Width / 2, Height / 2));

  ASSERT_TRUE(loseAndRestoreContext());
  resume();
  EXPECT_EQ(blue, pixel(drawFrame(m), Width, Width / 2, Height / 2));
}

// A letter-boxed screen area (the middle half of the columns): after a resume its viewport
// is in force again, in OpenGL and on the pixels, so the borders stay black.
TEST_F(ContextLossTest, AfterAResumeAScreenAreaDrawsOnlyInsideItself) {
  const uint32_t texels[4] = {~0u, ~0u, ~0u, ~0u};
  ITexture* plain = addTexture("white.tga", texels, nullptr);
  boost::intrusive_ptr<CMaterial> m = material(program("area", TexturedVertex, TexturedFragment));
  ASSERT_TRUE(plain && m);
  m->setParameter(m->Renderer->getParameterID("texture"), 0, boost::intrusive_ptr<ITexture>(plain));
  makeMesh();
  driver()->setFramebufferScreen(core::rect<int>(Width / 4, 0, 3 * Width / 4, Height));
  const auto check = [&](const std::vector<uint8_t>& screen) {
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ((std::vector<GLint>{Width / 4, 0, Width / 2, Height}), std::vector<GLint>(viewport, viewport + 4));
    for (int x = 0; x < Width; x += 3) {
      const bool inside = x >= Width / 4 && x < 3 * Width / 4;
      EXPECT_EQ(inside ? ~0u : 0u, pixel(screen, Width, x, Height / 2) & (inside ? ~0u : 0x00ffffffu)) << x;
    }
  };
  {
    SCOPED_TRACE("before the loss");
    check(drawFrame(m));
  }
  ASSERT_TRUE(loseAndRestoreContext());
  resume();
  SCOPED_TRACE("after the resume");
  check(drawFrame(m));
}

TEST_F(ContextLossTest, ABufferMadeBeforeTheDriverIsReinitialisedLeavesTheOldBuffersData) {
  const uint32_t texels[4] = {~0u, ~0u, ~0u, ~0u};
  ITexture* plain = addTexture("white.tga", texels, nullptr);
  boost::intrusive_ptr<CMaterial> m = material(program("early", TexturedVertex, TexturedFragment));
  ASSERT_TRUE(plain && m);
  m->setParameter(m->Renderer->getParameterID("texture"), 0, boost::intrusive_ptr<ITexture>(plain));
  makeMesh();
  const std::vector<uint8_t> before = drawFrame(m);
  ASSERT_EQ(~0u, pixel(before, Width, Width / 2, Height / 2));
  const uint32_t oldName = static_cast<COpenGLES2Driver::CBuffer*>(m_mesh->getStreams()[0].Buffer.get())->getBufferName();

  ASSERT_TRUE(loseAndRestoreContext());
  // The loading screen uploads geometry of its own before the resume re-initialises the driver.
  const uint32_t blue = rgba(0, 0, 255, 255);
  const uint32_t blues[4] = {blue, blue, blue, blue};
  boost::intrusive_ptr<CVertexStreams> loading = streams(quad(-1, 1, 1, -1, blues));
  COpenGLES2Driver::CBuffer* early = static_cast<COpenGLES2Driver::CBuffer*>(loading->getStreams()[0].Buffer.get());
  ASSERT_TRUE(early->bind(true));
  EXPECT_NE(oldName, early->getBufferName());
  resume();
  EXPECT_TRUE(before == drawFrame(m));
}

TEST_F(ContextLossTest, ATextureMadeDuringTheReloadKeepsItsObjectWhenTheReloadReachesAnOldOne) {
  const uint32_t red = rgba(255, 0, 0, 255), green = rgba(0, 255, 0, 255);
  const uint32_t reds[4] = {red, red, red, red}, greens[4] = {green, green, green, green};
  ITexture* old = addTexture("a_old.tga", reds, nullptr);
  ASSERT_TRUE(old);
  old->bind(false);
  const uint32_t deadName = static_cast<COpenGLES2Driver::CTexture*>(old)->getTextureName();
  ASSERT_NE(0u, deadName);
  boost::intrusive_ptr<CMaterial> m = material(program("loading", TexturedVertex, TexturedFragment));
  ASSERT_TRUE(m);
  makeMesh();

  ASSERT_TRUE(loseAndRestoreContext());
  driver()->resetTexturesLoader();
  ASSERT_TRUE(driver()->ReinitDriver());
  // The loading screen makes a texture (outside the manager) before the reload reaches
  // the old one; its client copy goes after the upload.
  STextureDesc desc;
  desc.PixelFormat = EPF_R8G8B8A8;
  desc.Width = 2;
  desc.Height = 2;
  boost::intrusive_ptr<ITexture> fresh = driver()->createTexture("loading_screen", desc);
  ASSERT_TRUE(fresh);
  fresh->setMinFilter(ETFT_NEAREST);
  fresh->setMagFilter(ETFT_NEAREST);
  fresh->setWrap(ETC_CLAMP_TO_EDGE);
  std::memcpy(fresh->map(EBMA_WRITE, ETCMF_POSITIVE_X, 0), greens, 16);
  fresh->unmap();
  fresh->bind(true);
  ASSERT_EQ(nullptr, fresh->getClientData());
  const uint32_t freshName = static_cast<COpenGLES2Driver::CTexture*>(fresh.get())->getTextureName();
  EXPECT_NE(deadName, freshName);

  EXPECT_FALSE(driver()->reloadTexturesData());
  EXPECT_TRUE(glIsTexture(freshName));
  ASSERT_TRUE(m->setParameter(m->Renderer->getParameterID("texture"), 0, fresh));
  EXPECT_EQ(green, pixel(drawFrame(m), Width, Width / 2, Height / 2));
  ASSERT_TRUE(m->setParameter(m->Renderer->getParameterID("texture"), 0, boost::intrusive_ptr<ITexture>(old)));
  EXPECT_EQ(red, pixel(drawFrame(m), Width, Width / 2, Height / 2));
}

// A texture target of the screen's size with a depth render buffer, built by one push.
struct SBuiltTarget {
  boost::intrusive_ptr<ITexture> Canvas;
  boost::intrusive_ptr<IRenderBuffer> Depth;
  boost::intrusive_ptr<IMultipleRenderTarget> Target;
  uint32_t framebufferName() const {
    return static_cast<CCommonGLDriverBase::CRenderTargetBase*>(Target.get())->getFramebufferName();
  }
  uint32_t renderBufferName() const {
    return static_cast<CCommonGLDriverBase::CRenderBufferBase*>(Depth.get())->getRenderBufferName();
  }
};

TEST_F(ContextLossTest, RenderTargetsMadeAfterTheLossKeepTheirObjectsWhenOlderOnesGo) {
  const auto build = [this](SBuiltTarget& t) {
    STextureDesc desc;
    desc.PixelFormat = EPF_R8G8B8A8;
    desc.Width = Width;
    desc.Height = Height;
    desc.IsRenderTarget = true;
    t.Canvas = driver()->createTexture("canvas", desc);
    t.Depth = driver()->createRenderBuffer(core::dimension2d<int>(Width, Height), EPF_DEPTH16);
    t.Target = driver()->createMultipleRenderTarget();
    ASSERT_TRUE(t.Canvas && t.Depth && t.Target);
    ASSERT_TRUE(t.Target->addTarget(IRenderTarget::EAT_COLOR, t.Canvas, ETCMF_POSITIVE_X, 0));
    ASSERT_TRUE(t.Target->addTarget(IRenderTarget::EAT_DEPTH, t.Depth));
    driver()->beginScene();
    driver()->pushRenderTarget(t.Target);
    driver()->clearBuffers(3);
    driver()->popRenderTarget();
    driver()->endScene();
    ASSERT_NE(0u, t.framebufferName());
    ASSERT_NE(0u, t.renderBufferName());
  };
  SBuiltTarget old;
  build(old);
  ASSERT_TRUE(loseAndRestoreContext());
  resume();
  SBuiltTarget fresh;
  build(fresh);
  EXPECT_NE(old.framebufferName(), fresh.framebufferName());
  EXPECT_NE(old.renderBufferName(), fresh.renderBufferName());
  // The old target goes with its dead names; the new one keeps its objects.
  old = SBuiltTarget();
  EXPECT_TRUE(glIsFramebuffer(fresh.framebufferName()));
  EXPECT_TRUE(glIsRenderbuffer(fresh.renderBufferName()));
  EXPECT_TRUE(glIsTexture(static_cast<COpenGLES2Driver::CTexture*>(fresh.Canvas.get())->getTextureName()));
}

TEST_F(ContextLossTest, TexturesReloadOnePerCallInNameOrder) {
  ScopedRecordingLogger log;
  const uint32_t texels[4] = {~0u, ~0u, ~0u, ~0u};
  ITexture* hud = addTexture("Hud.tga", texels, "hud_source.tga", false);
  ITexture* kept = addTexture("a_kept.tga", texels, nullptr);
  ITexture* filed = addTexture("b_filed.tga", texels, "b_source.tga", false);
  ASSERT_TRUE(hud && kept && filed);
  ASSERT_EQ(3u, driver()->getTextureManager()->getTextureCount());
  for (ITexture* t : {hud, kept, filed}) driver()->setTexture(0, t, ETT_2D);
  ASSERT_TRUE(loseAndRestoreContext());

  driver()->resetTexturesLoader();
  ASSERT_TRUE(driver()->ReinitDriver());
  log.clear();
  // "Hud.tga" sorts first (upper case), then "a_kept.tga", then "b_filed.tga".
  EXPECT_TRUE(driver()->reloadTexturesData());
  EXPECT_FALSE(hud->isBound());  // on the reload list: made again at its next bind
  EXPECT_TRUE(driver()->reloadTexturesData());
  EXPECT_FALSE(kept->isBound());  // its client copy goes up again at its next bind
  EXPECT_NE(nullptr, kept->getClientData());
  EXPECT_FALSE(driver()->reloadTexturesData());
  // Both textures with a source were reloaded from it (the files are not there).
  std::vector<std::string> reloads;
  for (const auto& line : log.lines())
    if (line.second.find("could not reload texture data") != std::string::npos) reloads.push_back(line.second);
  EXPECT_EQ((std::vector<std::string>{"loading Hud.tga: could not reload texture data",
                                      "loading b_filed.tga: could not reload texture data"}),
            reloads);
  EXPECT_FALSE(driver()->reloadTexturesData());
}

}  // namespace
}  // namespace test
}  // namespace video
}  // namespace strova
