// The terrain drawn by drawAll on Mesa, frame after frame of the run loop with a moving
// camera: its patches at mixed levels cover exactly the square glm projects, with no gap.
#include <GLES2/gl2.h>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <cstring>
#include <set>

#include "engine/scene/SceneGLHelpers.h"
#include "engine/video/gles2/GLDriverFixture.h"
#include "io/CFileSystem.h"
#include "io/IFileSystem.h"
#include "io/IReadFile.h"
#include "scene/CCameraSceneNode.h"
#include "scene/CSceneManager.h"
#include "scene/nodes/CTerrainSceneNode.h"
#include "support/TempDataFolder.h"
#include "support/video/ImageTools.h"
#include "video/EMaterialTypes.h"
#include "video/EShaderParameterTypes.h"
#include "video/driver/C2DDriver.h"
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

// The database hooks are plain functions without access to the fixture, so the renderers they hand
// out are kept here. TearDown must clear them, or they would outlive the driver they were made
// for.
intrusive_ptr<CMaterialRenderer> g_textured, g_untextured;
// Only the address is used, as a handle that is not null. The value is never read.
int g_effectsFile;

collada::CColladaDatabase* openEffects(const char*, collada::CColladaFactory*) {
  return reinterpret_cast<collada::CColladaDatabase*>(&g_effectsFile);
}
// There is nothing to free, because openEffects only hands out the address of a global.
void closeEffects(collada::CColladaDatabase*) {}
intrusive_ptr<CMaterialRenderer> constructEffect(collada::CColladaDatabase*, IVideoDriver*, const char* name,
                                                 scene::ISceneNode*) {
  const char* const* names = getStringsInternal(static_cast<E_MATERIAL_TYPE*>(nullptr));
  // The 2D driver's untextured material is recognised by its name. A request for any other name
  // gets the textured renderer.
  if (std::strcmp(name, names[C2DDriver::UntexturedMaterialType]) == 0) return g_untextured;
  return g_textured;
}

// Sets up a real GLES2 driver with a 2D driver and a scene manager, so that a frame can be run and
// drawn as in the program and then read back from the screen.
class TerrainDrawGLTest : public GLDriverFixture {
 protected:
  void SetUp() override {
    GLDriverFixture::SetUp();
    // A skip or fatal failure in the base SetUp only leaves that function, so it has to be asked
    // for here. TearDown still runs afterwards, which is why it checks its pointers for null.
    if (IsSkipped() || HasFatalFailure()) return;
    if (kestrtest::imageMagickConvert().empty()) GTEST_SKIP() << "ImageMagick convert";
    io::CFileSystem::resetProcessState();
    // The 2D materials neither test nor write depth.
    detail::renderpass::SRenderState noDepth;
    noDepth.DepthTestEnable = 0;
    noDepth.DepthMask = 0;
    intrusive_ptr<CMaterial> textured =
        material(program("textured2d", TexturedVertex, TexturedFragment), noDepth, nullptr, "textured2d");
    intrusive_ptr<CMaterial> colour =
        material(program("colour2d", ColourVertex, ColourFragment), noDepth, nullptr, "colour2d");
    ASSERT_TRUE(textured && colour);
    g_textured = textured->Renderer;
    g_untextured = colour->Renderer;
    // The hooks are in place before the 2D driver is built, so that an effect it asks for comes
    // from the functions above.
    detail::SColladaDatabaseHooks& effects = detail::colladaDatabaseHooks();
    effects.open = &openEffects;
    effects.close = &closeEffects;
    effects.constructEffect = &constructEffect;
    m_drawer = new C2DDriver(driver());
    m_device->set2DDriver(m_drawer);
    fs = io::createFileSystem();
    smgr = new scene::CSceneManager(driver(), fs, nullptr, nullptr);
  }
  void TearDown() override {
    if (smgr) smgr->drop();
    smgr = nullptr;
    fs = nullptr;
    // The device is told to forget the 2D driver before the fixture drops its reference to it.
    if (m_device) m_device->set2DDriver(nullptr);
    if (m_drawer) m_drawer->drop();
    m_drawer = nullptr;
    g_textured = g_untextured = nullptr;
    GLDriverFixture::TearDown();
    detail::resetColladaDatabaseHooks();
    io::CFileSystem::resetProcessState();
  }

  glm::vec2 project(const glm::mat4& viewProjection, const glm::vec3& p) const {
    return kestrtest::projectToScreen(viewProjection, p, Width, Height);
  }
  std::vector<uint8_t> frame() {
    EXPECT_TRUE(kestrtest::runAndDrawFrame(m_device, smgr, driver(), 3));
    return readScreen();
  }

  kestrtest::TempDataFolder folder;
  intrusive_ptr<io::IFileSystem> fs;
  scene::CSceneManager* smgr = nullptr;
  C2DDriver* m_drawer = nullptr;
};

// Signed distance of a point from the edges of a convex screen polygon: positive inside.
float insideBy(const glm::vec2 (&q)[4], float x, float y) {
  // This is the shoelace sum, twice the signed area. Its sign tells which way the corners run, so
  // the result is positive inside for either winding. The corners must be given in order round the
  // polygon.
  float area = 0;
  for (int i = 0; i < 4; ++i) area += q[i].x * q[(i + 1) % 4].y - q[(i + 1) % 4].x * q[i].y;
  float worst = 1e9f;
  // The cross product divided by the edge length is the distance from the edge's line, and the
  // smallest one wins. For the square (0,0), (10,0), (10,10), (0,10) and the point (3,5) the four
  // distances are 5, 7, 5 and 3, so the result is 3.
  for (int i = 0; i < 4; ++i) {
    const glm::vec2 a = q[i], b = q[(i + 1) % 4];
    const float cross = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
    worst = std::min(worst, (area > 0 ? cross : -cross) / glm::length(b - a));
  }
  return worst;
}

TEST_F(TerrainDrawGLTest, PatchesAtMixedLevelsCoverTheSquareGlmProjects) {
  const std::string path = folder.file("plain.png");
  ASSERT_EQ(kestrtest::runCommand(kestrtest::imageMagickConvert() + " -size 33x33 xc:gray -depth 8 " +
                                  kestrtest::shellQuote("PNG24:" + path)),
            0);
  // A flat square 64 x 64 at height 190 x 0.01, patches of 9 vertices.
  const float height = 1.9f;
  // The 33 pixels make 32 cells, and 32 * 2 gives the 64 units. Patches of 9 vertices span 8
  // cells, so there are 4 x 4 of them that can differ in level.
  scene::CTerrainSceneNode* terrain =
      new scene::CTerrainSceneNode(fs, -1, 0x60003, 5, scene::ETPS_9, vector3df(0, 0, 0), core::quaternion(),
                                   vector3df(2, 0.01f, 2));
  smgr->getRootSceneNode()->addChild(terrain);
  terrain->drop();
  io::IReadFile* file = fs->createAndOpenFile(path.c_str());
  ASSERT_TRUE(file);
  ASSERT_TRUE(terrain->loadHeightMap(file, SColor(255, 255, 255, 255), 0));
  file->drop();
  const uint32_t Tint = rgba(40, 200, 90, 255);
  intrusive_ptr<CMaterial> m = material(program("tint", TintVertex, TintFragment));
  ASSERT_TRUE(m);
  kestrtest::setTint(*m, Tint);
  terrain->getMesh()->setMaterial(0, m, nullptr);

  scene::CCameraSceneNode* camera =
      new scene::CCameraSceneNode(-1, vector3df(32, 30, -10), vector3df(32, 0, 40), false);
  smgr->getRootSceneNode()->addChild(camera);
  camera->drop();
  smgr->setActiveCamera(camera);

  // From each eye the four corners of the square lie in front of the camera; a corner behind it
  // would project to a meaningless point. For the first eye and the corner (0, 1.9, 0), the offset
  // (-32, -28.1, 10) times the view direction (0, -30, 50) is 843 + 500, which is positive.
  const glm::vec3 eyes[3] = {{32, 30, -10}, {20, 34, -14}, {44, 26, -6}};
  std::set<int> levelsSeen;
  for (int f = 0; f < 3; ++f) {
    SCOPED_TRACE(f);
    const glm::vec3 eye = eyes[f], target(32, 0, 40);
    camera->setPosition(vector3df(eye.x, eye.y, eye.z));
    camera->setTarget(vector3df(target.x, target.y, target.z));
    const std::vector<uint8_t> screen = frame();
    std::vector<int> levels;
    terrain->getCurrentLODOfPatches(levels);
    levelsSeen.insert(levels.begin(), levels.end());
    EXPECT_GT(terrain->getIndicesToRender(), 0);

    // Left-handed with depth from 0 to 1. Field of view, aspect ratio and depth range come from
    // the engine's camera, so only the matrix arithmetic is independent of the engine.
    const glm::mat4 viewProjection =
        glm::perspectiveLH_ZO(camera->getFOV(), camera->getAspectRatio(), camera->getNearValue(),
                              camera->getFarValue()) *
        engineView(eye, target);
    // The corners go round the square, as insideBy needs them.
    const glm::vec2 square[4] = {project(viewProjection, {0, height, 0}), project(viewProjection, {64, height, 0}),
                                 project(viewProjection, {64, height, 64}), project(viewProjection, {0, height, 64})};
    int inside = 0, outside = 0;
    for (int y = 0; y < Height; ++y)
      for (int x = 0; x < Width; ++x) {
        // Pixels are judged at their centres, hence the half. Those within one pixel of an edge
        // are not checked, because rounding may put them on either side.
        const float d = insideBy(square, x + 0.5f, y + 0.5f);
        const uint32_t p = pixel(screen, Width, x, y);
        if (d > 1) {
          ++inside;
          // Inside, the tolerance is a single step, so background showing through a gap between
          // patches fails. Outside, the wide tolerance of 40 also catches a tint that is only
          // roughly right.
          EXPECT_TRUE(near(p, Tint, 1)) << x << "," << y << " " << std::hex << p;
        } else if (d < -1) {
          ++outside;
          EXPECT_FALSE(near(p, Tint, 40)) << x << "," << y << " " << std::hex << p;
        }
      }
    // Without these minimum counts the pixel checks would also pass if the square were off the
    // screen or filled it.
    EXPECT_GT(inside, 200);
    EXPECT_GT(outside, 100);
  }
  // Near patches finer than far ones.
  EXPECT_GE(levelsSeen.size(), 2u);
  // A clone draws with the same material.
  scene::ISceneNode* copy = terrain->clone(nullptr);
  ASSERT_TRUE(copy);
  // The clone must hold the same material object. It has been added under the terrain's parent, so
  // it is not dropped here.
  EXPECT_EQ(copy->getMaterial(0), m);
  EXPECT_EQ(copy->getMaterialCount(), 1u);
}

}  // namespace
}  // namespace test
}  // namespace video
}  // namespace strova
