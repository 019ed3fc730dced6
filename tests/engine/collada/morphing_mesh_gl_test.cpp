// The writer-made morph controller built by constructScene and drawn frame by frame
// through the device's run loop and the scene manager on Mesa: the blended quads land
// where glm projects the weighted sums of the written positions, with draw-time process
// buffers (the scene's own) and with persistent ones, and follow a weight change.
#include <GLES2/gl2.h>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "collada/database/CColladaDatabase.h"
#include "collada/nodes/CMeshSceneNode.h"
#include "collada/skin/CMorphingMesh.h"
#include "collada/file/CResFileManager.h"
#include "collada/nodes/CRootSceneNode.h"
#include "collada/database/ColladaNodeTypes.h"
#include "engine/scene/SceneGLHelpers.h"
#include "engine/collada/AssetGLFixture.h"
#include "engine/video/gles2/GLDriverFixture.h"
#include "io/IFileSystem.h"
#include "scene/CCameraSceneNode.h"
#include "scene/CSceneManager.h"
#include "support/AssetSceneWriter.h"
#include "support/DefaultEffectsWriter.h"
#include "support/EngineLogCapture.h"
#include "support/TempDataFolder.h"

namespace strova {
namespace video {
namespace test {
namespace {

using boost::intrusive_ptr;

// The written quads' corners (x0, x1 of each group; y -1..1, z 0) and what the two
// targets make of a point: "quads_a" doubles it, "quads_b" moves it up by 0.5.
const float QuadX[2][2] = {{-2.0f, -0.25f}, {0.25f, 2.0f}};
glm::vec3 targetA(const glm::vec3& p) { return 2.0f * p; }
glm::vec3 targetB(const glm::vec3& p) { return p + glm::vec3(0, 0.5f, 0); }

class MorphingMeshGLTest : public AssetGLFixture {
 protected:
  // The scene of the morph controller (method 0 normalised, else relative) under the
  // scene manager's root, seen by a camera at (0, 0, -5).
  void build(uint32_t method) {
    kestrtest::SAssetScene scene;
    scene.Morph.Enabled = true;
    scene.Morph.Method = method;
    m_data.write("morph.bdae", kestrtest::assetSceneBytes(scene));
    m_data.write("tex.tga", kestrtest::solidTga(scene.TextureColour));
    db.reset(new collada::CColladaDatabase("morph.bdae"));
    ASSERT_TRUE(db->getResFile());
    root = db->constructScene(driver());
    ASSERT_NE(root, nullptr);
    smgr->getRootSceneNode()->addChild(root);
    root->drop();
    morph = static_cast<collada::CMorphingMesh*>(root->getMorphingMesh("morph_q"));
    ASSERT_NE(morph, nullptr);
    camera = new scene::CCameraSceneNode(-1, core::vector3df(0, 0, -5), core::vector3df(0, 0, 0), false);
    smgr->getRootSceneNode()->addChild(camera);
    camera->drop();
    smgr->setActiveCamera(camera);
  }
  void TearDown() override {
    if (root) root->remove();
    root = nullptr;
    db.reset();
    AssetGLFixture::TearDown();
  }

  // Draws a frame with target weights a and b and checks both groups' morphed quads on
  // the screen: inside each (a quarter in from its corners) the group's colour, just
  // outside its top and its outer side the clear colour.
  void expectMorphedFrame(float a, float b, bool relative) {
    SCOPED_TRACE(testing::Message() << "weights " << a << " " << b);
    morph->getTargets()[1].Weight = a;
    morph->getTargets()[2].Weight = b;
    morph->setRemorphMask(~0u);
    EXPECT_TRUE(kestrtest::runAndDrawFrame(m_device, smgr, driver(), 3));
    const std::vector<uint8_t> screen = readScreen();
    const glm::mat4 viewProjection =
        glm::perspectiveLH_ZO(camera->getFOV(), camera->getAspectRatio(), camera->getNearValue(),
                              camera->getFarValue()) *
        kestrtest::engineView(glm::vec3(0, 0, -5), glm::vec3(0, 0, 0));
    const float base = relative ? 1.0f : 1.0f - a - b;
    auto blend = [&](const glm::vec3& p) { return base * p + a * targetA(p) + b * targetB(p); };
    const kestrtest::SAssetScene written;
    const uint8_t* t = written.TextureColour;
    const uint32_t colours[2] = {rgba(t[0], t[1], t[2], 255), rgba(0, 255, 0, 255)};
    const uint32_t Clear = rgba(0, 0, 64, 255);
    for (int g = 0; g < 2; ++g) {
      SCOPED_TRACE(g);
      // The blend is affine in the point, and the quads face the camera: their corners
      // project to the corners of an upright screen rectangle.
      const glm::vec2 a0 = kestrtest::projectToScreen(viewProjection, blend(glm::vec3(QuadX[g][0], -1, 0)), Width, Height);
      const glm::vec2 a1 = kestrtest::projectToScreen(viewProjection, blend(glm::vec3(QuadX[g][1], 1, 0)), Width, Height);
      const glm::vec2 lo = glm::min(a0, a1), hi = glm::max(a0, a1);
      const glm::vec2 mid = 0.5f * (lo + hi);
      // A pixel whose centre lies 1.5 pixels inside each edge, and one beyond the edges
      // that face no other quad (top, bottom, the outer side).
      const float outerX = g == 0 ? a0.x : a1.x, out = outerX == lo.x ? -1.0f : 1.0f;
      const glm::vec2 inside[] = {mid, {lo.x + 1.5f, mid.y}, {hi.x - 1.5f, mid.y}, {mid.x, lo.y + 1.5f},
                                  {mid.x, hi.y - 1.5f}};
      const glm::vec2 outside[] = {{mid.x, lo.y - 1.5f}, {mid.x, hi.y + 1.5f}, {outerX + 1.5f * out, mid.y}};
      for (const glm::vec2& at : inside) {
        const uint32_t got = pixel(screen, Width, int(at.x), int(at.y));
        EXPECT_TRUE(near(got, colours[g], 1)) << std::hex << got << " at " << at.x << "," << at.y;
      }
      for (const glm::vec2& at : outside) {
        if (at.x < 0 || at.y < 0 || at.x >= Width || at.y >= Height) continue;
        const uint32_t got = pixel(screen, Width, int(at.x), int(at.y));
        EXPECT_TRUE(near(got, Clear, 1)) << std::hex << got << " at " << at.x << "," << at.y;
      }
    }
  }

  std::unique_ptr<collada::CColladaDatabase> db;
  collada::CRootSceneNode* root = nullptr;
  collada::CMorphingMesh* morph = nullptr;
  scene::CCameraSceneNode* camera = nullptr;
};

TEST_F(MorphingMeshGLTest, DrawTimeProcessBuffersDrawTheBlendAndFollowWeightChanges) {
  build(0);
  if (HasFatalFailure()) return;
  // The scene builds its meshes without persistent process buffers.
  ASSERT_EQ(morph->getProcessBufferMask(), 0u);
  expectMorphedFrame(0.25f, 0.5f, false);
  expectMorphedFrame(0.0f, 0.0f, false);
  expectMorphedFrame(-0.25f, 1.0f, false);
  // Each draw gave its scratch buffer back.
  EXPECT_EQ(morph->getProcessBufferMask(), 0u);
}

TEST_F(MorphingMeshGLTest, PersistentProcessBuffersBlendAgainAfterAWeightChange) {
  build(0);
  if (HasFatalFailure()) return;
  morph->init(driver(), false);
  ASSERT_EQ(morph->getProcessBufferMask(), 3u);
  expectMorphedFrame(0.25f, 0.5f, false);
  expectMorphedFrame(0.5f, 0.0f, false);
  EXPECT_EQ(morph->getProcessBufferMask(), 3u);
  EXPECT_EQ(morph->getRemorphMask(), ~3u);
}

TEST_F(MorphingMeshGLTest, TheRelativeMethodDrawsTheBasePlusTheWeightedTargets) {
  build(1);
  if (HasFatalFailure()) return;
  expectMorphedFrame(0.25f, -0.25f, true);
  expectMorphedFrame(0.0f, 0.5f, true);
}

}  // namespace
}  // namespace test
}  // namespace video
}  // namespace strova
