// The lens flare on Mesa through the game scene manager: its quads against glm (facing the
// camera, the same projected size near and far), the cosine limit, the halved alphas, the
// atlas colours read back where glm puts each element, one draw call and no allocation
// after construction.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "collada/file/CResFileManager.h"
#include "engine/video/gles2/GLDriverFixture.h"
#include "game/render/CustomSceneManager.h"
#include "game/render/LensFlareSceneNode.h"
#include "io/IFileSystem.h"
#include "scene/CCameraSceneNode.h"
#include "scene/SceneServiceHooks.h"
#include "support/DefaultEffectsWriter.h"
#include "support/GameEffectsWriter.h"
#include "support/PostEffectSamples.h"
#include "support/ThreadAllocations.h"
#include "support/TempDataFolder.h"
#include "support/video/CRecordingVideoDriver.h"
#include "video/texture/CTextureManager.h"

namespace strova {
namespace video {
namespace test {
namespace {

using core::vector3df;

glm::vec3 G(const vector3df& v) { return glm::vec3(v.X, v.Y, v.Z); }
glm::vec3 G(const float* p) { return glm::vec3(p[0], p[1], p[2]); }

class LensFlareGLTest : public GLDriverFixture {
 protected:
  static constexpr int W = 128, H = 128;
  static constexpr float Fov = 1.6f;
  LensFlareGLTest() {
    m_screenWidth = W;
    m_screenHeight = H;
  }
  void SetUp() override {
    GLDriverFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    scene::detail::resetSceneServiceHooks();
    CustomSceneManager::RegisterFrame = 0;
    ASSERT_TRUE(kestrtest::writeDefaultEffects(m_data.path()));
    ASSERT_TRUE(kestrtest::writeGameEffects(m_data.path()));
    ASSERT_TRUE(kestrtest::writePostEffectFiles(m_data.path()));
    // An atlas of four flat quarters in place of the sample's pictures: each element's
    // colour then tells which quarter its coordinates pick.
    m_data.write("lens_flare.tga", kestrtest::lensFlareQuartersTga());
    io::IFileSystem* fs = m_device->getFileSystem();
    if (const char* directory = fs->getWorkingDirectory()) m_savedDirectory = directory;
    ASSERT_TRUE(fs->changeWorkingDirectoryTo(m_data.path().c_str()));
    m_files = collada::createResFileManager(m_device);
    m_smgr = new CustomSceneManager(driver(), nullptr, nullptr, nullptr, nullptr);
    m_device->borrowDriverAndScene(driver(), m_smgr);
    m_camera = new scene::CCameraSceneNode(-1, vector3df(0, 0, 0), vector3df(0, 0, 100), false);
    m_smgr->getRootSceneNode()->addChild(m_camera);
    m_camera->drop();
    m_camera->setFOV(Fov);
    m_camera->setAspectRatio(1.0f);
    m_camera->setNearValue(1.0f);
    m_camera->setFarValue(5000.0f);
    m_camera->updateAbsolutePosition(false);
    m_smgr->setActiveCamera(m_camera);
  }
  void TearDown() override {
    if (m_device) m_device->borrowDriverAndScene(nullptr, nullptr);
    if (m_smgr) m_smgr->drop();
    if (m_files) collada::dropResFileManager(m_files);
    if (m_device && !m_savedDirectory.empty())
      m_device->getFileSystem()->changeWorkingDirectoryTo(m_savedDirectory.c_str());
    CustomSceneManager::RegisterFrame = 0;
    scene::detail::resetSceneServiceHooks();
    GLDriverFixture::TearDown();
  }
  LensFlareSceneNode* flare(const vector3df& sun, bool textured = true) {
    boost::intrusive_ptr<ITexture> atlas =
        textured ? driver()->getTextureManager()->getTexture("lens_flare.tga", nullptr) : nullptr;
    LensFlareSceneNode* node = new LensFlareSceneNode(driver(), atlas, sun);
    m_smgr->getRootSceneNode()->addChild(node);
    node->drop();
    return node;
  }
  std::vector<uint8_t> frame() {
    driver()->setClearColor(SColor(0, 0, 0, 255));
    driver()->beginScene();
    driver()->clearBuffers(3);
    m_smgr->drawAll(nullptr, false, false);
    driver()->endScene();
    return readScreen();
  }
  // A sun at distance d, angle a from the view axis toward +x.
  static vector3df sunAt(float d, float a) { return vector3df(d * std::sin(a), 0, d * std::cos(a)); }
  // glm's camera: right-handed look-at from the origin down +z.
  glm::vec3 toScreen(const glm::vec3& p) const {
    const glm::mat4 view = glm::lookAt(glm::vec3(0), glm::vec3(0, 0, 100), glm::vec3(0, 1, 0));
    const glm::mat4 projection = glm::perspective(Fov, 1.0f, 1.0f, 5000.0f);
    return glm::project(p, view, projection, glm::vec4(0, 0, W, H));
  }

  kestrtest::TempDataFolder m_data;
  std::string m_savedDirectory;
  collada::CResFileManager* m_files = nullptr;
  CustomSceneManager* m_smgr = nullptr;
  scene::CCameraSceneNode* m_camera = nullptr;
};

TEST_F(LensFlareGLTest, QuadsFaceTheCameraAndKeepTheirProjectedSize) {
  LensFlareSceneNode* node = flare(sunAt(10, 0.3f));
  frame();
  ASSERT_EQ(42u, node->lastIndexCount());
  std::vector<float> widths;
  for (float d : {10.0f, 1000.0f}) {
    node->m_sunPosition = sunAt(d, 0.3f);
    frame();
    const glm::vec3 centre = G(node->m_sunPosition);
    const glm::vec3 view(0, 0, 1);
    // The Part's corners, worked with glm: h along view x up, v along view x h.
    const glm::vec3 h = glm::normalize(glm::cross(view, glm::vec3(0, 1, 0))) * (d * 0.8f / 2);
    const glm::vec3 v = glm::normalize(glm::cross(view, h)) * (d * 0.8f / 2);
    const glm::vec3 expected[4] = {centre + h + v, centre + h - v, centre - h - v, centre - h + v};
    for (int c = 0; c < 4; ++c) {
      const glm::vec3 got = G(node->m_vertices[c].Position);
      EXPECT_NEAR(0.0f, glm::length(got - expected[c]), 1e-4f * d) << d << " corner " << c;
      EXPECT_NEAR(0.0f, glm::length(G(node->m_vertices[c].Normal) + view), 1e-6f);
    }
    // Facing the camera: both edges lie across the view direction.
    const glm::vec3 e1 = G(node->m_vertices[1].Position) - G(node->m_vertices[0].Position);
    const glm::vec3 e2 = G(node->m_vertices[3].Position) - G(node->m_vertices[0].Position);
    EXPECT_NEAR(0.0f, glm::dot(glm::normalize(e1), view), 1e-5f);
    EXPECT_NEAR(0.0f, glm::dot(glm::normalize(e2), view), 1e-5f);
    widths.push_back(toScreen(G(node->m_vertices[0].Position)).x - toScreen(G(node->m_vertices[3].Position)).x);
  }
  EXPECT_NEAR(widths[0], widths[1], 1e-3f * std::fabs(widths[0]));
}

TEST_F(LensFlareGLTest, TheFlareShowsOnlyWithinTheCosineLimit) {
  const float limit = 0.1f + Fov / 2;
  LensFlareSceneNode* node = flare(sunAt(500, limit - 0.002f));
  frame();
  EXPECT_EQ(42u, node->lastIndexCount());
  node->m_sunPosition = sunAt(500, limit + 0.002f);
  frame();
  EXPECT_EQ(6u, node->lastIndexCount());
  // The sun straight ahead: K is 0 and the ghosts stay at the sun.
  node->m_sunPosition = vector3df(0, 0, 300);
  frame();
  EXPECT_EQ(42u, node->lastIndexCount());
  for (int e = 3; e < 7; ++e) {
    glm::vec3 centre(0.0f);
    for (int c = 0; c < 4; ++c) centre += G(node->m_vertices[4 * e + c].Position) / 4.0f;
    EXPECT_NEAR(0.0f, glm::length(centre - glm::vec3(0, 0, 300)), 1e-3f) << e;
    EXPECT_TRUE(std::isfinite(node->m_vertices[4 * e].Position[0]));
  }
}

TEST_F(LensFlareGLTest, AlphasAreHalvedAndTheIndicesAndAtlasAreWrittenOnce) {
  EXPECT_EQ(127u, LensFlareSceneNode::elementColor(0).getAlpha());
  EXPECT_EQ(13u, LensFlareSceneNode::elementColor(3).getAlpha());
  EXPECT_EQ(SColor(153, 153, 204, 127), LensFlareSceneNode::elementColor(1));
  LensFlareSceneNode* node = flare(vector3df(0, 0, 100));
  EXPECT_EQ(LensFlareSceneNode::Type, node->getType());
  EXPECT_EQ(0x6c6c6962u, node->getType());
  EXPECT_EQ(core::aabbox3df(0, 0, 0, 0, 0, 0), node->getBoundingBox());
  const uint16_t first[12] = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(first[i], node->m_indices[i]);
  EXPECT_EQ(27, node->m_indices[41]);
  // Element 0's corners: (U high, V low), (high, high), (low, high), (low, low).
  const float uv[4][2] = {{0.5f, 0}, {0.5f, 0.5f}, {0, 0.5f}, {0, 0}};
  for (int c = 0; c < 4; ++c) {
    EXPECT_EQ(uv[c][0], node->m_vertices[c].TexCoord[0]);
    EXPECT_EQ(uv[c][1], node->m_vertices[c].TexCoord[1]);
  }
  // The buffers point at the node's own arrays.
  EXPECT_EQ(static_cast<void*>(node->m_indices), node->m_indexBuffer->getData());
  EXPECT_EQ(static_cast<void*>(node->m_vertices), node->m_streams->getStreams()[0].Buffer->getData());
  EXPECT_EQ(28u, node->m_streams->getVertexCount());
}

TEST_F(LensFlareGLTest, OneDrawPerFrame) {
  LensFlareSceneNode* node = flare(sunAt(400, 0.5f));
  frame();
  calls().clear();
  node->render(nullptr);
  EXPECT_EQ(1u, calls().count("glDrawElements"));
  EXPECT_EQ(0u, calls().count("glDrawArrays"));
  EXPECT_EQ(42u, node->lastIndexCount());
}

// Allocations counted on the null driver (Mesa and the GL call recorder allocate on their
// own): the node's frame allocates nothing.
TEST(LensFlareNodeTest, NoAllocationAfterConstruction) {
  if (!kestrtest::ThreadAllocations::available()) GTEST_SKIP() << "no sanitizer allocation hooks in this build";
  kestrtest::CRecordingVideoDriver* driver = new kestrtest::CRecordingVideoDriver();
  driver->onResize(core::dimension2d<int>(64, 64));
  CustomSceneManager* smgr = new CustomSceneManager(driver, nullptr, nullptr, nullptr, nullptr);
  scene::CCameraSceneNode* camera = new scene::CCameraSceneNode(-1, vector3df(0, 0, 0), vector3df(0, 0, 100), false);
  smgr->getRootSceneNode()->addChild(camera);
  camera->drop();
  smgr->setActiveCamera(camera);
  LensFlareSceneNode* node = new LensFlareSceneNode(driver, nullptr, vector3df(30, 10, 400));
  smgr->getRootSceneNode()->addChild(node);
  node->drop();
  node->render(nullptr);
  kestrtest::ThreadAllocations::start();
  for (int frame = 0; frame < 3; ++frame) {
    node->m_sunPosition = vector3df(30.0f * frame, 10, 400);
    node->render(nullptr);
  }
  EXPECT_EQ(0, kestrtest::ThreadAllocations::stop());
  EXPECT_EQ(42u, node->lastIndexCount());
  smgr->drop();
  driver->drop();
}

// The colour of one element's quad: the atlas quarter its coordinates pick times the
// element's colour, with the element's alpha.
glm::vec4 elementColour(const LensFlareSceneNode& node, int element) {
  const LensFlareSceneNode::SVertex& corner = node.m_vertices[4 * element + 2];  // (U low, V high)
  const int quarter = (corner.TexCoord[1] > 0.75f ? 2 : 0) + (corner.TexCoord[0] > 0.25f ? 1 : 0);
  const uint8_t* texel = kestrtest::LensFlareQuarters[quarter];
  const SColor c = LensFlareSceneNode::elementColor(element);
  return glm::vec4(texel[0] * c.getRed() / 255.0f, texel[1] * c.getGreen() / 255.0f, texel[2] * c.getBlue() / 255.0f,
                   c.getAlpha() / 255.0f);
}

// Whether the screen point lies inside the projected quad.
bool covers(const glm::vec2 q[4], const glm::vec2& p) {
  float sign = 0;
  for (int i = 0; i < 4; ++i) {
    const glm::vec2 a = q[i], b = q[(i + 1) % 4];
    const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    if (cross == 0) continue;
    if (sign == 0) sign = cross;
    if ((cross > 0) != (sign > 0)) return false;
  }
  return true;
}

TEST_F(LensFlareGLTest, TheAtlasColoursShowWhereGlmPutsEachElement) {
  LensFlareSceneNode* node = flare(sunAt(100, 0.6f));
  const std::vector<uint8_t> screen = frame();
  ASSERT_EQ(42u, node->lastIndexCount());
  glm::vec2 quads[7][4];
  glm::vec2 centres[7];
  for (int e = 0; e < 7; ++e) {
    centres[e] = glm::vec2(0);
    for (int c = 0; c < 4; ++c) {
      quads[e][c] = glm::vec2(toScreen(G(node->m_vertices[4 * e + c].Position)));
      centres[e] += quads[e][c] / 4.0f;
    }
  }
  int checked = 0;
  for (int e = 0; e < 7; ++e) {
    const glm::vec2 p = centres[e];
    if (p.x < 2 || p.y < 2 || p.x > W - 3 || p.y > H - 3) continue;
    // Added in index order over the black screen, each element weighted by its alpha.
    glm::vec3 expected(0);
    for (int k = 0; k < 7; ++k) {
      if (!covers(quads[k], p)) continue;
      const glm::vec4 c = elementColour(*node, k);
      expected = glm::min(glm::vec3(255), expected + glm::vec3(c) * c.a);
    }
    // glm's window y grows upward; the read-back's first row is the top.
    const int x = static_cast<int>(p.x), y = H - 1 - static_cast<int>(p.y);
    const uint32_t got = pixel(screen, W, x, y);
    const int r = got & 0xff, g = (got >> 8) & 0xff, b = (got >> 16) & 0xff;
    EXPECT_NEAR(expected.r, r, 3) << "element " << e << " at " << x << ", " << y;
    EXPECT_NEAR(expected.g, g, 3) << "element " << e;
    EXPECT_NEAR(expected.b, b, 3) << "element " << e;
    ++checked;
  }
  EXPECT_GE(checked, 6);
}

}  // namespace
}  // namespace test
}  // namespace video
}  // namespace strova
