// The chase camera drawing a scene on Mesa through the game scene manager's drawAll: the
// player's car (a marker box) lands where glm::project puts it for preset 3, and preset 6
// hides it once no blend runs (and shows it again with the next preset).
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

#include "CameraFixture.h"
#include "engine/scene/SceneGLHelpers.h"
#include "engine/scene/SceneTestNodes.h"
#include "engine/video/gles2/GLDriverFixture.h"
#include "scene/nodes/CMeshSceneNode.h"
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

// The eight corners of a cube of half size h about c, as twelve triangles.
std::vector<float> cube(float h) {
  const float v[8][3] = {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h},
                         {-h, -h, h},  {h, -h, h},  {h, h, h},  {-h, h, h}};
  const int faces[6][4] = {{0, 1, 2, 3}, {5, 4, 7, 6}, {4, 0, 3, 7}, {1, 5, 6, 2}, {3, 2, 6, 7}, {4, 5, 1, 0}};
  std::vector<float> out;
  for (const auto& f : faces)
    for (const int i : {f[0], f[1], f[2], f[0], f[2], f[3]})
      for (int k = 0; k < 3; ++k) out.push_back(v[i][k]);
  return out;
}

class ChaseGLTest : public GLDriverFixture {
 protected:
  static constexpr int W = 240, H = 160;
  ChaseGLTest() {
    m_screenWidth = W;
    m_screenHeight = H;
  }
  void SetUp() override {
    GLDriverFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    seam::ResetAll();
    seam::ResetRenderSeams();
    seam::ResetCameraSeams();
    DeviceConfig::ResetForTests();
    Camera::s_pLastCamInfo = 0;
    CustomSceneManager::RegisterFrame = 0;
    m_drawer = new C2DDriver(driver());
    m_device->set2DDriver(m_drawer);
    smgr = new CustomSceneManager(driver(), nullptr, nullptr, nullptr, nullptr);
    m_device->borrowDriverAndScene(driver(), smgr);
    world.smgr = smgr;
    seam::SetCameraCars(&cars);
    seam::SetCameraWorld(&world);
    seam::SetMenus(&menus);
    boost::intrusive_ptr<CMaterial> red = material(program("tint", kestrtest::TintVertex, kestrtest::TintFragment));
    ASSERT_TRUE(red);
    kestrtest::setTint(*red, rgba(255, 0, 0, 255));
    marker = new scene::CMeshSceneNode(kestrtest::positionsMesh(driver(), cube(Half), red), -1, Car,
                                       core::quaternion(), vector3df(1, 1, 1));
    smgr->getRootSceneNode()->addChild(marker);
    marker->drop();
    marker->updateAbsolutePosition(false);
    cars.marker = marker;
    CarState& player = cars.players[0];
    player.position = player.node = Car;
    menus.cameraRow = 11;  // the race camera
    camera.reset(new Camera(nullptr));
    camera->Camera_Create();
  }
  void TearDown() override {
    camera.reset();
    if (m_device) m_device->borrowDriverAndScene(nullptr, nullptr);
    if (smgr) smgr->drop();
    if (m_device) m_device->set2DDriver(nullptr);
    if (m_drawer) m_drawer->drop();
    seam::ResetCameraSeams();
    seam::ResetRenderSeams();
    seam::ResetAll();
    DeviceConfig::ResetForTests();
    CustomSceneManager::RegisterFrame = 0;
    GLDriverFixture::TearDown();
  }
  std::vector<uint8_t> frame() {
    camera->Camera_Update(16);
    driver()->beginScene();
    driver()->clearBuffers(3);
    smgr->drawAll(nullptr, false, false);
    driver()->endScene();
    return readScreen();
  }
  // The red pixels' bounding box: left, top, right, bottom; none: left above right.
  static glm::ivec4 redBox(const std::vector<uint8_t>& pixels) {
    glm::ivec4 box(W, H, -1, -1);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        const uint8_t* p = &pixels[4 * (y * W + x)];
        if (p[0] > 200 && p[1] < 50 && p[2] < 50) box = glm::ivec4(std::min(box.x, x), std::min(box.y, y),
                                                                 std::max(box.z, x), std::max(box.w, y));
      }
    return box;
  }
  // glm's screen box of the cube's corners under the camera node's view.
  glm::vec4 projectedBox() const {
    scene::ICameraSceneNode* node = camera->GetCameraNode();
    glm::mat4 view = glm::lookAtRH(scenetest::toGlm(node->getAbsolutePosition()),
                                   scenetest::toGlm(node->getTarget()), scenetest::toGlm(node->getUpVector()));
    for (int c = 0; c < 4; ++c) view[c][2] = -view[c][2];
    const glm::mat4 projection = glm::perspectiveLH_NO(node->getFOV(), node->getAspectRatio(), 35.0f, 30000.0f);
    glm::vec4 box(1e9f, 1e9f, -1e9f, -1e9f);
    for (int i = 0; i < 8; ++i) {
      const glm::vec3 corner(Car.X + (i & 1 ? Half : -Half), Car.Y + (i & 2 ? Half : -Half),
                             Car.Z + (i & 4 ? Half : -Half));
      const glm::vec3 w = glm::project(corner, view, projection, glm::vec4(0, 0, W, H));
      const float y = H - w.y;  // from the top
      box = glm::vec4(std::min(box.x, w.x), std::min(box.y, y), std::max(box.z, w.x), std::max(box.w, y));
    }
    return box;
  }

  const vector3df Car = vector3df(40, 60, 900);
  const float Half = 60;
  C2DDriver* m_drawer = nullptr;
  CustomSceneManager* smgr = nullptr;
  scene::CMeshSceneNode* marker = nullptr;
  MarkerCars cars;
  cameratest::RecordingWorld world;
  cameratest::TestMenus menus;
  std::unique_ptr<Camera> camera;
};

TEST_F(ChaseGLTest, PresetThreeShowsTheCarWhereGlmProjectsItAndPresetSixHidesIt) {
  frame();
  const std::vector<uint8_t> shown = frame();
  const glm::ivec4 red = redBox(shown);
  const glm::vec4 expected = projectedBox();
  ASSERT_LE(red.x, red.z) << "the marker is drawn";
  // Pixel centres inside the projected box: the first and last covered columns and rows.
  EXPECT_NEAR(red.x + 0.5f, expected.x, 1.0f);
  EXPECT_NEAR(red.z + 0.5f, expected.z, 1.0f);
  EXPECT_NEAR(red.y + 0.5f, expected.y, 1.0f);
  EXPECT_NEAR(red.w + 0.5f, expected.w, 1.0f);
  EXPECT_GT(red.z - red.x, 5);

  // Preset 6 while a blend from preset 3 runs: the car stays until the blend has ended.
  camera->StartBlend(6, 32);
  const glm::ivec4 blending = redBox(frame());
  EXPECT_LE(blending.x, blending.z) << "still drawn while the blend runs";
  frame();
  frame();
  EXPECT_FALSE(marker->isVisible());
  const glm::ivec4 hidden = redBox(frame());
  EXPECT_GT(hidden.x, hidden.z) << "nothing red once hidden";
  // The next preset shows it at once.
  camera->SetCamPosConfigIndex(3);
  EXPECT_TRUE(marker->isVisible());
  frame();
  EXPECT_LE(redBox(frame()).x, redBox(frame()).z);
}

}  // namespace
}  // namespace test
}  // namespace video
}  // namespace strova
