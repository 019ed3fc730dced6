// The base scene: its name and kind, its one camera and when the camera is set up again,
// the deferred set-up after a transition and its destruction in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../../platform/RecordingDriverInstall.h"
#include "game/camera/CameraFixture.h"
#include "game/render/CustomAnimator.h"
#include "game/scene/BaseScene.h"
#include "menu/CameraInfo.h"
#include "platform/Application.h"
#include "platform/hub/Game.h"

using namespace cameratest;

namespace {

class BaseSceneTest : public CameraTest {
 protected:
  void SetUp() override {
    CameraTest::SetUp();
    ResetBaseSceneStatics();
  }
  void TearDown() override {
    kestrtest::CRecordingVideoDriver::setLineSink(nullptr);
    ResetBaseSceneStatics();
    CameraTest::TearDown();
  }
  int createdCameras() {
    strova::core::vector<strova::scene::ISceneNode*> found;
    smgr->getSceneNodesFromType(strova::scene::ESNT_CAMERA, found);
    int count = 0;
    for (strova::scene::ISceneNode* node : found) count += std::string(node->getName()) == "createdCam";
    return count;
  }
  strova::scene::ISceneNode* addNode() { return smgr->addSceneNode("empty", smgr->getRootSceneNode()); }
};

// A hub whose device draws with the recording driver, its calls written into the list.
struct RecordingHub {
  explicit RecordingHub(std::vector<std::string>* lines) : install(lines) {
    Application::m_DriverType = 1;
    Game::CreateGame();
  }
  ~RecordingHub() {
    GameResetForTests();
    Application::m_DriverType = 0;
  }
  RecordingDriverInstall install;
};

TEST_F(BaseSceneTest, TheNameSaysWhetherItIsTheTrackScene) {
  {
    BaseScene track("TRACK_SCENE");
    EXPECT_TRUE(track.m_isTrackScene);
    EXPECT_STREQ(BaseScene::m_currentScene, "TRACK_SCENE");
    EXPECT_EQ(track.m_subStepDivisor, 1);
    EXPECT_EQ(track.GetCarCount(), -1);
    EXPECT_EQ(track.GetTrafficCount(), -1);
    EXPECT_EQ(track.GetCar(0), nullptr);
    EXPECT_EQ(track.GetSunPosition(), vector3df(0, 0, 0));
  }
  EXPECT_STREQ(BaseScene::m_currentScene, "NO_LOADED_SCENE");
  EXPECT_FALSE(BaseScene("TRACK_SCENE_2").m_isTrackScene);
  EXPECT_FALSE(BaseScene("track_scene").m_isTrackScene);
  const std::string longName(400, 'x');
  BaseScene menu(longName.c_str());
  EXPECT_EQ(std::string(BaseScene::m_currentScene), longName.substr(0, 255));
}

TEST_F(BaseSceneTest, CreatingTheCameraTwiceLeavesOne) {
  BaseScene scene("menu.bdae");
  menus.cameraRow = 11;
  cars.players[0];
  scene.SceneCreateCamera();
  ASSERT_NE(scene.GetCamera(), nullptr);
  scene.GetCamera()->Camera_Create();
  EXPECT_EQ(createdCameras(), 1);
  scene.SceneCreateCamera();
  EXPECT_EQ(createdCameras(), 0);  // the old camera went with its node
  EXPECT_NE(scene.GetCamera(), nullptr);
}

TEST_F(BaseSceneTest, TheCameraIsSetUpAgainOnlyForANewRowAScriptRowOrByForce) {
  BaseScene scene("menu.bdae");
  scene.SceneCreateCamera();
  Camera* camera = scene.GetCamera();
  menus.cameraRow = 0;
  scene.SceneResetCamera(true);
  EXPECT_EQ(camera->m_camInfo, nullptr);  // no row: untouched even by force
  menus.cameraRow = CAMERA_INFO_COUNT;
  scene.SceneOnMenuReset(true);
  EXPECT_EQ(camera->m_camInfo, nullptr);  // past the table: none
  menus.cameraRow = 1;
  scene.SceneOnMenuReset(false);
  ASSERT_EQ(camera->m_camInfo, &aCamInfoData[1]);
  strova::scene::ICameraSceneNode* node = camera->GetCameraNode();
  camera->m_roll = 9;  // set-up puts it back to 0
  scene.SceneResetCamera(false);
  EXPECT_EQ(camera->m_roll, 9);
  EXPECT_EQ(camera->GetCameraNode(), node);
  scene.SceneResetCamera(true);
  EXPECT_EQ(camera->m_roll, 0);
  // A row whose camera comes from a script is taken again every time.
  menus.cameraRow = 13;
  scene.SceneResetCamera(false);
  ASSERT_EQ(camera->m_camInfo, &aCamInfoData[13]);
  camera->m_roll = 9;
  scene.SceneResetCamera(false);
  EXPECT_EQ(camera->m_roll, 0);
}

TEST_F(BaseSceneTest, AnEndedTransitionSetsTheCameraUpAtTheNextPreUpdate) {
  BaseScene scene("menu.bdae");
  scene.SceneCreateCamera();
  menus.cameraRow = 11;
  cars.players[0];
  scene.OnTransitionCamAnimEnd();
  EXPECT_TRUE(scene.GetCamera()->m_initPending);
  EXPECT_EQ(scene.GetCamera()->GetCameraNode(), nullptr);
  scene.ScenePreUpdate(16);
  EXPECT_FALSE(scene.GetCamera()->m_initPending);
  EXPECT_NE(scene.GetCamera()->GetCameraNode(), nullptr);
}

TEST_F(BaseSceneTest, DestructionTakesTheSceneApartInOrder) {
  BaseScene* scene = new BaseScene("menu.bdae");
  scene->SceneCreateCamera();
  menus.cameraRow = 11;
  cars.players[0];
  scene->GetCamera()->Camera_Create();
  strova::scene::ISceneNode* sun = addNode();
  strova::scene::ISceneNode* level = addNode();
  strova::scene::ISceneNode* batches = addNode();
  strova::scene::ISceneNode* extra = addNode();
  strova::scene::ISceneNode* nitro = addNode();
  extra->grab();  // the scene's references
  nitro->grab();
  // Kept alive past the scene to look at them afterwards.
  for (strova::scene::ISceneNode* node : {sun, level, batches, extra, nitro}) node->grab();
  scene->m_sunLight = sun;
  scene->m_sceneNode = level;
  scene->m_batchGridNode = batches;
  scene->m_extraNode = extra;
  scene->m_nitroLineNode = nitro;
  scene->m_animator = new CustomAnimator();
  // The scene frees the unused textures of the hub's driver.
  std::vector<std::string> lines;
  RecordingHub hub(&lines);
  lines.clear();
  delete scene;
  EXPECT_STREQ(BaseScene::m_currentScene, "NO_LOADED_SCENE");
  EXPECT_EQ(createdCameras(), 0);
  EXPECT_EQ(smgr->getActiveCamera(), nullptr);
  for (strova::scene::ISceneNode* node : {sun, level, batches, extra, nitro}) {
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(node->getReferenceCount(), 1);  // only the test's own
    node->drop();
  }
  EXPECT_NE(std::find(lines.begin(), lines.end(), "removeUnused"), lines.end());
}

}  // namespace
