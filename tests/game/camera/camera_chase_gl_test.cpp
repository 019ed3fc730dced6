// The chase camera drawing a scene on Mesa through the game scene manager's drawAll: the
// player's car (the asset writer's scene, its green quad the marker) lands where
// glm::project puts it for preset 3, and preset 6 hides it once no blend runs (and shows
// it again with the next preset).
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

#include "CameraFixture.h"
#include "engine/scene/SceneGLHelpers.h"
#include "engine/scene/SceneTestNodes.h"
#include "collada/database/CColladaDatabase.h"
#include "collada/nodes/CRootSceneNode.h"
#include "engine/collada/AssetGLFixture.h"
#include "support/AssetSceneWriter.h"
#include "video/driver/C2DDriver.h"

namespace strova {
namespace video {
namespace test {
namespace {

using cameratest::CarState;
using core::vector3df;

// The player's car is the marker node: visibility goes to the node.
class MarkerCars : public cameratest::RecordingCars {
 public:
  scene::ISceneNode* marker = nullptr;
  void SetVisible(LogicCar* car, bool visible) override {
    RecordingCars::SetVisible(car, visible);
    if (marker) marker->setVisible(visible);
  }
};

class ChaseGLTest : public AssetGLFixture {
 protected:
  static constexpr int W = 240, H = 160;
  ChaseGLTest() {
    m_screenWidth = W;
    m_screenHeight = H;
  }
  void writeData() override {
    m_data.write("scene.bdae", kestrtest::assetSceneBytes());
    const kestrtest::SAssetScene scene;
    m_data.write("tex.tga", kestrtest::solidTga(scene.TextureColour));
  }
  void SetUp() override {
    AssetGLFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    CameraWorld::Install(nullptr);
    CameraCars::Install(nullptr);
    DeviceConfig::ResetForTests();
    Camera::s_pLastCamInfo = 0;
    CustomSceneManager::RegisterFrame = 0;
    m_drawer = new C2DDriver(driver());
    m_device->set2DDriver(m_drawer);
    smgr->drop();  // the fixture's engine manager gives way to the game's
    game = new CustomSceneManager(driver(), nullptr, nullptr, nullptr, nullptr);
    smgr = game;
    world.smgr = game;
    CameraCars::Install(&cars);
    CameraWorld::Install(&world);
    SetCameraMenus(&menus);
    collada::CColladaDatabase db("scene.bdae");
    ASSERT_TRUE(db.getResFile());
    marker = db.constructScene(driver());
    ASSERT_NE(marker, nullptr);
    marker->setPosition(Car);
    marker->setScale(vector3df(Scale, Scale, Scale));
    game->getRootSceneNode()->addChild(marker);
    marker->drop();
    marker->updateAbsolutePosition(true);
    cars.marker = marker;
    CarState& player = cars.players[0];
    player.position = player.node = Car;
    menus.cameraRow = 11;  // the race camera
    camera.reset(new Camera(nullptr));
    camera->Camera_Create();
  }
  void TearDown() override {
    camera.reset();
    if (m_device) m_device->set2DDriver(nullptr);
    if (m_drawer) m_drawer->drop();
    SetCameraMenus(nullptr);
    CameraWorld::Install(nullptr);
    CameraCars::Install(nullptr);
    DeviceConfig::ResetForTests();
    CustomSceneManager::RegisterFrame = 0;
    AssetGLFixture::TearDown();
  }
  std::vector<uint8_t> frame() {
    camera->Camera_Update(16);
    driver()->beginScene();
    driver()->clearBuffers(3);
    game->drawAll(nullptr, false, false);
    driver()->endScene();
    return readScreen();
  }
  // The green quad's pixels' bounding box: left, top, right, bottom; none: left above right.
  static glm::ivec4 greenBox(const std::vector<uint8_t>& pixels) {
    glm::ivec4 box(W, H, -1, -1);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        const uint8_t* p = &pixels[4 * (y * W + x)];
        if (p[0] < 50 && p[1] > 200 && p[2] < 50) box = glm::ivec4(std::min(box.x, x), std::min(box.y, y),
                                                                 std::max(box.z, x), std::max(box.w, y));
      }
    return box;
  }
  // glm's screen box of the green quad (x 0.25 to 2, y -1 to 1 of the scene) under the
  // camera node's view.
  glm::vec4 projectedBox() const {
    scene::ICameraSceneNode* node = camera->GetCameraNode();
    glm::mat4 view = glm::lookAtRH(scenetest::toGlm(node->getAbsolutePosition()),
                                   scenetest::toGlm(node->getTarget()), scenetest::toGlm(node->getUpVector()));
    for (int c = 0; c < 4; ++c) view[c][2] = -view[c][2];
    const glm::mat4 projection = glm::perspectiveLH_NO(node->getFOV(), node->getAspectRatio(), 35.0f, 30000.0f);
    glm::vec4 box(1e9f, 1e9f, -1e9f, -1e9f);
    for (int i = 0; i < 4; ++i) {
      const glm::vec3 corner(Car.X + Scale * (i & 1 ? 2.0f : 0.25f), Car.Y + Scale * (i & 2 ? 1.0f : -1.0f), Car.Z);
      const glm::vec3 w = glm::project(corner, view, projection, glm::vec4(0, 0, W, H));
      const float y = H - w.y;  // from the top
      box = glm::vec4(std::min(box.x, w.x), std::min(box.y, y), std::max(box.z, w.x), std::max(box.w, y));
    }
    return box;
  }

  const vector3df Car = vector3df(40, 60, 900);
  const float Scale = 40;
  C2DDriver* m_drawer = nullptr;
  CustomSceneManager* game = nullptr;
  collada::CRootSceneNode* marker = nullptr;
  MarkerCars cars;
  cameratest::RecordingWorld world;
  cameratest::TestMenus menus;
  std::unique_ptr<Camera> camera;
};

TEST_F(ChaseGLTest, PresetThreeShowsTheCarWhereGlmProjectsItAndPresetSixHidesIt) {
  frame();
  const std::vector<uint8_t> shown = frame();
  const glm::ivec4 green = greenBox(shown);
  const glm::vec4 expected = projectedBox();
  ASSERT_LE(green.x, green.z) << "the marker is drawn";
  // Pixel centres inside the projected box: the first and last covered columns and rows.
  EXPECT_NEAR(green.x + 0.5f, expected.x, 1.0f);
  EXPECT_NEAR(green.z + 0.5f, expected.z, 1.0f);
  EXPECT_NEAR(green.y + 0.5f, expected.y, 1.0f);
  EXPECT_NEAR(green.w + 0.5f, expected.w, 1.0f);
  EXPECT_GT(green.z - green.x, 5);

  // Preset 6 while a blend from preset 3 runs: the car stays until the blend has ended.
  camera->StartBlend(6, 32);
  const glm::ivec4 blending = greenBox(frame());
  EXPECT_LE(blending.x, blending.z) << "still drawn while the blend runs";
  frame();
  frame();
  EXPECT_FALSE(marker->isVisible());
  const glm::ivec4 hidden = greenBox(frame());
  EXPECT_GT(hidden.x, hidden.z) << "nothing red once hidden";
  // The next preset shows it at once.
  camera->SetCamPosConfigIndex(3);
  EXPECT_TRUE(marker->isVisible());
  frame();
  EXPECT_LE(greenBox(frame()).x, greenBox(frame()).z);
}

}  // namespace
}  // namespace test
}  // namespace video
}  // namespace strova
