// Stencil shadows on Mesa: a quad held above a floor under a point light, drawn by drawAll
// frame after frame with the shadow material of the shipped "ShadowVolume.bdae". The floor
// darkens by the scene's shadow colour exactly where glm projects the quad's shadow, for
// depth-pass and depth-fail volumes, and nowhere else.
#include <GLES2/gl2.h>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <cstring>
#include <string>

#include "collada/file/CResFileManager.h"
#include "engine/scene/SceneGLHelpers.h"
#include "engine/video/gles2/GLDriverFixture.h"
#include "io/IFileSystem.h"
#include "scene/nodes/CAnimatedMeshSceneNode.h"
#include "scene/CCameraSceneNode.h"
#include "scene/nodes/CLightSceneNode.h"
#include "scene/mesh/CMeshBuffer.h"
#include "scene/nodes/CMeshSceneNode.h"
#include "scene/CSceneManager.h"
#include "scene/nodes/CShadowVolumeSceneNode.h"
#include "scene/mesh/SAnimatedMesh.h"
#include "support/ShadowVolumeEffectWriter.h"
#include "support/TempDataFolder.h"
#include "support/scene/CTestMesh.h"
#include "video/EShaderParameterTypes.h"
#include "video/material/CMaterialRenderer.h"
#include "video/material/ColladaDatabaseHooks.h"

namespace strova {
namespace video {
namespace test {
namespace {

using boost::intrusive_ptr;
using core::vector3df;
using kestrtest::engineView;
using kestrtest::TintFragment;
using kestrtest::TintVertex;

// Adds to the GL driver fixture a temporary data folder with the shadow effect, a collada file
// manager and a scene manager. The folder is a member, so it is removed only after TearDown has
// moved the working directory back out of it.
class ShadowVolumeGLTest : public GLDriverFixture {
 protected:
  void SetUp() override {
    GLDriverFixture::SetUp();
    // The base set-up may skip or fail, and the steps below need its device and driver.
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(kestrtest::writeShadowVolumeEffect(m_data.path()));
    io::IFileSystem* fs = m_device->getFileSystem();
    ASSERT_NE(nullptr, fs);
    // An empty saved directory means there is nothing to restore, and TearDown then leaves the
    // working directory alone.
    if (const char* directory = fs->getWorkingDirectory()) m_savedDirectory = directory;
    ASSERT_TRUE(fs->changeWorkingDirectoryTo(m_data.path().c_str()));
    m_files = collada::createResFileManager(m_device);
    smgr = new scene::CSceneManager(driver(), nullptr, nullptr, nullptr);
  }
  // Runs after a skipped or failed SetUp too, hence the null checks. The scene manager goes first,
  // since it was built on the driver that the base class tears down later.
  void TearDown() override {
    if (smgr) smgr->drop();
    smgr = nullptr;
    collada::dropResFileManager(m_files);
    // Must come before the base TearDown, while the device and its file system are still there.
    if (m_device && !m_savedDirectory.empty())
      m_device->getFileSystem()->changeWorkingDirectoryTo(m_savedDirectory.c_str());
    GLDriverFixture::TearDown();
    detail::resetColladaDatabaseHooks();
  }

  // One buffer of triangles in a driver buffer, drawn with one colour.
  intrusive_ptr<kestrtest::CTestMesh> tinted(const std::vector<float>& positions, uint32_t tint) {
    // Gives a null mesh when the material could not be made.
    intrusive_ptr<CMaterial> m = material(program("tint", TintVertex, TintFragment));
    if (!m) return nullptr;
    kestrtest::setTint(*m, tint);
    return kestrtest::positionsMesh(driver(), positions, m);
  }

  glm::vec2 project(const glm::mat4& viewProjection, const glm::vec3& p) const {
    return kestrtest::projectToScreen(viewProjection, p, Width, Height);
  }

  std::vector<uint8_t> frame() {
    EXPECT_TRUE(kestrtest::runAndDrawFrame(m_device, smgr, driver(), 7));
    return readScreen();
  }

  kestrtest::TempDataFolder m_data;
  std::string m_savedDirectory;
  collada::CResFileManager* m_files = nullptr;
  scene::CSceneManager* smgr = nullptr;
};

// Signed distance of a point from a convex screen polygon's edges, smallest one: above 1
// the pixel lies inside by more than a pixel, below -1 outside.
float insideBy(const std::vector<glm::vec2>& poly, float x, float y) {
  // The shoelace sum is twice the signed area. Only its sign is used, to learn which way the
  // polygon winds on screen.
  float area = 0;
  for (size_t i = 0; i < poly.size(); ++i) {
    const glm::vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
    area += a.x * b.y - b.x * a.y;
  }
  float worst = 1e9f;
  for (size_t i = 0; i < poly.size(); ++i) {
    const glm::vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
    const float cross = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
    // The cross product over the edge length is the distance to that edge's line, made positive on
    // the inner side for either winding. In the square (0,0), (4,0), (4,4), (0,4) the point (1,2)
    // gets 2, 3, 2 and 1, so the result is 1. Two equal neighbouring corners would divide by zero.
    worst = std::min(worst, (area > 0 ? cross : -cross) / glm::length(b - a));
  }
  return worst;
}

// A horizontal square of half-size h at height y, as two triangles facing up.
std::vector<float> square(float h, float y) {
  // Both triangles share the diagonal from (-h, -h) to (h, h) and are written out as six vertices,
  // without indices.
  return {-h, y, -h, -h, y, h, h, y, h, -h, y, -h, h, y, h, h, y, -h};
}

TEST_F(ShadowVolumeGLTest, TheFloorDarkensWhereGlmProjectsTheShadow) {
  const uint32_t Floor = rgba(200, 200, 200, 255), Caster = rgba(220, 30, 30, 255);
  scene::CMeshSceneNode* floor = new scene::CMeshSceneNode(tinted(square(6, 0), Floor), -1, vector3df(0, 0, 0),
                                                           core::quaternion(), vector3df(1, 1, 1));
  smgr->getRootSceneNode()->addChild(floor);
  floor->drop();
  intrusive_ptr<scene::SAnimatedMesh> casterMesh = new scene::SAnimatedMesh();
  casterMesh->addMesh(tinted(square(2, 0), Caster));
  // The box is set by hand to the quad's own extent, flat in Y.
  casterMesh->setBoundingBox(core::aabbox3df(vector3df(-2, 0, -2), vector3df(2, 0, 2)));
  scene::CAnimatedMeshSceneNode* caster = new scene::CAnimatedMeshSceneNode(
      casterMesh, -1, vector3df(0, 2, 0), core::quaternion(), vector3df(1, 1, 1));
  smgr->getRootSceneNode()->addChild(caster);
  caster->drop();
  scene::CLightSceneNode* light = new scene::CLightSceneNode(-1, vector3df(0, 6, 0), SColorf(1, 1, 1), 100.0f);
  smgr->getRootSceneNode()->addChild(light);
  light->drop();
  scene::CCameraSceneNode* camera = new scene::CCameraSceneNode(-1, vector3df(0, 8, -5), vector3df(0, 0, 0), false);
  smgr->getRootSceneNode()->addChild(camera);
  camera->drop();
  smgr->setActiveCamera(camera);

  const SColor shade = smgr->getShadowColors()[0];
  const float a = shade.getAlpha() / 255.f;
  // The expected colour is the floor scaled by what the shadow's alpha lets through: an alpha of
  // 102 gives a = 0.4 and 200 * 0.6 = 120. The alpha byte is 0 because pixels are compared with
  // theirs masked off.
  const uint32_t Shadowed = rgba(uint32_t(std::lround(200 * (1 - a))), uint32_t(std::lround(200 * (1 - a))),
                                 uint32_t(std::lround(200 * (1 - a))), 0);
  // A fainter shadow would bring the dark and lit colours closer together. At 0.2 they are still
  // 200 and 160, far beyond the tolerances used below.
  ASSERT_GT(a, 0.2f);

  for (bool zfail : {false, true}) {
    SCOPED_TRACE(zfail ? "depth-fail" : "depth-pass");
    scene::IShadowVolumeSceneNode* shadow = caster->addShadowVolumeSceneNode(nullptr, -1, zfail, 40.0f);
    ASSERT_NE(shadow, nullptr);
    ASSERT_TRUE(scene::IShadowVolumeSceneNode::Material);
    // The second eye looks from another side while light and caster stay put, so the shadow must
    // remain in the same place on the floor.
    const glm::vec3 eyes[2] = {{0, 8, -5}, {1.5f, 7, -4.5f}};
    for (const glm::vec3& eye : eyes) {
      camera->setPosition(vector3df(eye.x, eye.y, eye.z));
      const std::vector<uint8_t> screen = frame();
      // One light in reach and one caster buffer make one volume.
      ASSERT_EQ(static_cast<scene::CShadowVolumeSceneNode*>(shadow)->getShadowVolumesUsed(), 1u);
      const glm::mat4 viewProjection = glm::perspectiveLH_ZO(camera->getFOV(), camera->getAspectRatio(),
                                                             camera->getNearValue(), camera->getFarValue()) *
                                       engineView(eye, glm::vec3(0, 0, 0));
      // The quad's corners seen from the light at height 6 land on the floor 1.5 times as
      // far out: its shadow is the square of half-size 3.
      std::vector<glm::vec2> shadowArea, casterArea, floorArea;
      for (glm::vec2 c : {glm::vec2(-6, -6), glm::vec2(6, -6), glm::vec2(6, 6), glm::vec2(-6, 6)})
        floorArea.push_back(project(viewProjection, glm::vec3(c.x, 0, c.y)));
      for (glm::vec2 c : {glm::vec2(-2, -2), glm::vec2(2, -2), glm::vec2(2, 2), glm::vec2(-2, 2)}) {
        const glm::vec3 corner(c.x, 2, c.y), lamp(0, 6, 0);
        // The ray from the lamp is stretched until its height is zero. For the corner (2, 2, 2)
        // the step (2, -4, 2) times 6 / 4 ends at (3, 0, 3).
        const glm::vec3 onFloor = lamp + (corner - lamp) * (lamp.y / (lamp.y - corner.y));
        shadowArea.push_back(project(viewProjection, onFloor));
        casterArea.push_back(project(viewProjection, corner));
      }
      int dark = 0, lit = 0, red = 0;
      for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
          // Coverage is decided at pixel centres, so the distances are measured from there.
          const float cx = x + 0.5f, cy = y + 0.5f;
          const uint32_t p = pixel(screen, Width, x, y) & 0xffffffu;
          const float inShadow = insideBy(shadowArea, cx, cy), onCaster = insideBy(casterArea, cx, cy);
          // The caster is tested first because it hides the floor and shadow behind it. Pixels
          // within one pixel of a deciding edge fall in no class, as rounding may put them on
          // either side.
          if (onCaster > 1) {
            ++red;
            EXPECT_TRUE(near(Caster & 0xffffffu, p, 2)) << x << "," << y << " " << std::hex << p;
          } else if (onCaster < -1 && inShadow > 1) {
            ++dark;
            EXPECT_TRUE(near(Shadowed, p, 2)) << x << "," << y << " " << std::hex << p;
          } else if (onCaster < -1 && inShadow < -1 && insideBy(floorArea, cx, cy) > 1) {
            // Being outside the shadow is not enough: the pixel must also lie on the floor, or the
            // background would be compared with the floor's colour.
            ++lit;
            EXPECT_TRUE(near(Floor & 0xffffffu, p, 1)) << x << "," << y << " " << std::hex << p;
          }
        }
      }
      // Without these minimum counts an empty class would pass, since its colour check would never
      // run.
      EXPECT_GT(dark, 20);
      EXPECT_GT(lit, 200);
      EXPECT_GT(red, 10);
      if (HasFailure()) {
        // On failure the red channel is printed as one digit per pixel: the floor's 200 becomes
        // 200 * 9 / 255 = 7 in whole numbers, and shadowed floor a lower digit.
        std::string map;
        for (int y = 0; y < Height; ++y, map += '\n')
          for (int x = 0; x < Width; ++x) map += "0123456789"[(pixel(screen, Width, x, y) & 255) * 9 / 255];
        GLint bits = 0;
        glGetIntegerv(GL_STENCIL_BITS, &bits);
        ADD_FAILURE() << "red channel by tenths:\n" << map << "stencil bits " << bits << " glEnable "
                      << calls().count("glEnable") << " glStencilOp " << calls().count("glStencilOp")
                      << " glStencilFunc " << calls().count("glStencilFunc") << " glDrawElements "
                      << calls().count("glDrawElements") << " glCullFace " << calls().count("glCullFace");
        // Stops at the first failing view, so the log holds one map.
        return;
      }
    }
    // Detached before the next pass adds its own, so that each pass draws a single kind of volume.
    EXPECT_TRUE(caster->removeChild(shadow));
    shadow->remove();
  }
}

}  // namespace
}  // namespace test
}  // namespace video
}  // namespace strova
