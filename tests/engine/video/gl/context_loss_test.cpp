// A lost OpenGL context and the resume sequence of the application (reset the texture
// loader, re-initialise the driver, reload texture data one texture per frame) on a real
// EGL context destroyed and made anew, with a recording double of the texture registry.
#include <GLES2/gl2.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/video/gl/GLDriverFixture.h"
#include "video/TextureManagerServiceHooks.h"
#include "video/VideoDriverServiceHooks.h"

namespace strova {
namespace video {
namespace test {
namespace {

const char* const TexturedVertex =
    "attribute vec3 position;\n"
    "attribute vec2 texcoord;\n"
    "attribute vec4 color;\n"
    "uniform mat4 modelviewprojection;\n"
    "varying vec2 vUV;\n"
    "varying vec4 vColor;\n"
    "void main() { vUV = texcoord; vColor = color; gl_Position = modelviewprojection * vec4(position, 1.0); }\n";
const char* const TexturedFragment =
    "precision mediump float;\n"
    "uniform sampler2D texture;\n"
    "varying vec2 vUV;\n"
    "varying vec4 vColor;\n"
    "void main() { gl_FragColor = texture2D(texture, vUV) * vColor; }\n";

// The texture registry as the driver sees it through its hooks: entries by id, walked in
// name order, each with a source file or none.
struct SRegistry {
  struct SEntry {
    std::string Name;
    ITexture* Texture;
    std::string Source;
    bool HasRecord;
  };
  std::vector<SEntry> Entries;  // index = id
  std::vector<std::string> Reloaded;

  std::vector<uint16_t> byName() const {
    std::vector<uint16_t> ids;
    for (uint16_t id = 0; id < Entries.size(); ++id) ids.push_back(id);
    std::sort(ids.begin(), ids.end(), [this](uint16_t a, uint16_t b) { return Entries[a].Name < Entries[b].Name; });
    return ids;
  }
};

SRegistry* g_registry = nullptr;
CTextureManager* manager() { return reinterpret_cast<CTextureManager*>(g_registry); }

void installRegistryHooks() {
  detail::SVideoDriverServiceHooks& driverHooks = detail::videoDriverServiceHooks();
  driverHooks.createTextureManager = [](IVideoDriver*) { return manager(); };
  driverHooks.deleteTextureManager = [](CTextureManager*) {};
  driverHooks.clearTextureDriverResources = [](CTextureManager*) {};
  driverHooks.removeUnusedTextures = [](CTextureManager*) {};
  detail::STextureManagerServiceHooks& hooks = detail::textureManagerServiceHooks();
  hooks.getTextureCount = [](CTextureManager*) { return static_cast<unsigned int>(g_registry->Entries.size()); };
  hooks.getNameIndexEntry = [](CTextureManager*, unsigned int position) -> uint16_t {
    const std::vector<uint16_t> ids = g_registry->byName();
    return position < ids.size() ? ids[position] : 0xffff;
  };
  hooks.getTexture = [](CTextureManager*, uint16_t id) -> ITexture* {
    return id < g_registry->Entries.size() ? g_registry->Entries[id].Texture : nullptr;
  };
  hooks.getTextureSource = [](CTextureManager*, uint16_t id) -> const char* {
    if (id >= g_registry->Entries.size() || !g_registry->Entries[id].HasRecord) return nullptr;
    return g_registry->Entries[id].Source.c_str();
  };
  hooks.reloadDataTexture = [](CTextureManager*, unsigned int, const char* name) {
    g_registry->Reloaded.push_back(name);
  };
}

class ContextLossTest : public GLDriverFixture {
 protected:
  void SetUp() override {
    g_registry = &m_registry;
    installRegistryHooks();
    GLDriverFixture::SetUp();
  }
  void TearDown() override {
    m_textures.clear();
    m_mesh.reset();
    m_primitives.IndexBuffer.reset();
    GLDriverFixture::TearDown();
    detail::resetVideoDriverServiceHooks();
    detail::resetTextureManagerServiceHooks();
    g_registry = nullptr;
  }

  // A 2 x 2 RGBA texture with client data, registered under name.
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
    m_textures.push_back(t);
    m_registry.Entries.push_back(SRegistry::SEntry{name, t.get(), source ? source : "", source != nullptr});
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

  SRegistry m_registry;
  std::vector<boost::intrusive_ptr<ITexture>> m_textures;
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
  EXPECT_EQ(1, resume());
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

TEST_F(ContextLossTest, TexturesReloadOnePerCallInNameOrder) {
  const uint32_t texels[4] = {~0u, ~0u, ~0u, ~0u};
  ITexture* hud = addTexture("Hud.tga", texels, "hud_source.tga", false);
  ITexture* kept = addTexture("a_kept.tga", texels, nullptr);
  ITexture* filed = addTexture("b_filed.tga", texels, "b_source.tga", false);
  ASSERT_TRUE(hud && kept && filed);
  for (ITexture* t : {hud, kept, filed}) driver()->setTexture(0, t, ETT_2D);
  ASSERT_TRUE(loseAndRestoreContext());

  driver()->resetTexturesLoader();
  ASSERT_TRUE(driver()->ReinitDriver());
  // "Hud.tga" sorts first (upper case), then "a_kept.tga", then "b_filed.tga".
  EXPECT_TRUE(driver()->reloadTexturesData());
  EXPECT_EQ(std::vector<std::string>{"Hud.tga"}, m_registry.Reloaded);
  EXPECT_FALSE(hud->isBound());  // on the reload list: made again at its next bind
  EXPECT_TRUE(driver()->reloadTexturesData());
  EXPECT_FALSE(kept->isBound());  // its client copy goes up again at its next bind
  EXPECT_NE(nullptr, kept->getClientData());
  EXPECT_FALSE(driver()->reloadTexturesData());
  EXPECT_EQ((std::vector<std::string>{"Hud.tga", "b_filed.tga"}), m_registry.Reloaded);
  EXPECT_FALSE(driver()->reloadTexturesData());
}

}  // namespace
}  // namespace test
}  // namespace video
}  // namespace strova
