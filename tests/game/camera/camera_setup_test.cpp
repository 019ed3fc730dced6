// The camera's set-up by type on the null driver: the node it creates or finds, its near,
// far and field of view, the menu camera rows and their transitions with their sounds,
// the preset switch that hides the player's car, and the per-frame switch.
#include <gtest/gtest.h>

#include <cmath>

#include "CameraFixture.h"
#include "menu/CameraInfo.h"
#include "platform/hub/GameHeaderCamera.h"

using namespace cameratest;

namespace {

const float kDeg = 3.14159265358979f / 180.0f;

class CameraSetUpTest : public CameraTest {
 protected:
  // A scene-file camera under a node of that name.
  SceneFileCamera* addSceneFileCamera(const char* parentName) {
    strova::scene::ISceneNode* parent = smgr->addSceneNode("empty", smgr->getRootSceneNode());
    parent->setName(parentName);
    SceneFileCamera* node = new SceneFileCamera();
    parent->addChild(node);
    node->drop();
    return node;
  }
  int createdCameras() {
    strova::core::vector<strova::scene::ISceneNode*> found;
    smgr->getSceneNodesFromType(strova::scene::ESNT_CAMERA, found);
    int count = 0;
    for (strova::scene::ISceneNode* node : found) count += std::string(node->getName()) == "createdCam";
    return count;
  }
};

struct SetUpCase {
  int type;
  float fovDegrees;  // 0: the node's default
  float farValue;
  bool vecs;
};

TEST_F(CameraSetUpTest, EachTypeCreatesItsNodeWithItsClipPlanesAndFieldOfView) {
  DeviceConfig::s_nearClipDistance = 12.5f;
  world.track = 4;  // the track's far clip applies to the race camera
  const SetUpCase cases[] = {
      {0, 0, DEFAULT_FAR_CLIP_FIXED, true}, {2, 0, DEFAULT_FAR_CLIP_FIXED, false}, {3, 70, 30000, false},
      {4, 0, 20000, false},                  {5, 0, 100000, true},                  {6, 50, DEFAULT_FAR_CLIP_FIXED, false},
      {7, 70, 30000, false},                 {8, 50, DEFAULT_FAR_CLIP_FIXED, false},
  };
  const float defaultFov = strova::scene::CCameraSceneNode(-1, {}, {0, 0, 1}, false).getFOV();
  for (const SetUpCase& c : cases) {
    SCOPED_TRACE(c.type);
    makeCamera()->Camera_SetUp(c.type, true, nullptr, nullptr, nullptr, nullptr, nullptr, false);
    strova::scene::ICameraSceneNode* node = camera->GetCameraNode();
    ASSERT_NE(node, nullptr);
    EXPECT_STREQ(node->getName(), "createdCam");
    EXPECT_TRUE(camera->m_ownsNode);
    EXPECT_EQ(smgr->getActiveCamera(), node);
    EXPECT_FLOAT_EQ(node->getNearValue(), 12.5f);
    EXPECT_FLOAT_EQ(node->getFarValue(), c.farValue);
    EXPECT_NEAR(node->getFOV(), c.fovDegrees ? c.fovDegrees * kDeg : defaultFov, 1e-6);
    EXPECT_EQ(camera->m_type, c.type == 7 ? 3 : c.type);
    if (c.vecs) {
      // The free cameras take their orientation vectors from the node.
      const vector3df look = node->getTarget() - node->getPosition();
      EXPECT_LT(camera->m_forward.getDistanceFrom(vector3df(look).normalize()), 1e-6f);
      EXPECT_EQ(camera->m_up, vector3df(0, 1, 0));
    }
    EXPECT_EQ(createdCameras(), 1);
  }
  camera.reset();
  EXPECT_EQ(createdCameras(), 0);
  EXPECT_EQ(smgr->getActiveCamera(), nullptr);
}

TEST_F(CameraSetUpTest, TheOverviewCameraStartsHighAndTheScriptedOneStartsRecordZero) {
  makeCamera()->Camera_SetUp(5, true, nullptr, nullptr, nullptr, nullptr, nullptr, false);
  EXPECT_EQ(camera->GetCameraNode()->getPosition(), vector3df(0, 1000, 0));
  EXPECT_EQ(camera->GetCameraNode()->getUpVector(), vector3df(0, 1, 0));
  camera->Camera_SetUp(9, true, nullptr, nullptr, nullptr, nullptr, nullptr, false);
  // Without camera-script records the script has no shot and stays idle.
  EXPECT_EQ(camera->m_script.kind, 4);
  EXPECT_TRUE(camera->m_scriptRepeat);
  EXPECT_EQ(camera->GetCameraNode(), nullptr);  // the script supplies it
  EXPECT_EQ(createdCameras(), 0);
}

TEST_F(CameraSetUpTest, EnteringARaceGivesSeventyDegreesTheTrackFarClipAndTheDeviceNearClip) {
  world.track = 2;
  world.farClip = 45000;
  Camera* race = raceCamera();
  strova::scene::ICameraSceneNode* node = race->GetCameraNode();
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(race->m_type, 3);
  EXPECT_EQ(race->m_camInfo, &aCamInfoData[11]);
  EXPECT_EQ(Camera::s_pLastCamInfo, 11);
  EXPECT_FLOAT_EQ(node->getFarValue(), 45000);
  EXPECT_FLOAT_EQ(node->getNearValue(), 35.0f);
  // The set-up's own frame (frame time 0) ran the chase with preset 3: 60 degrees.
  EXPECT_NEAR(node->getFOV(), 60 * kDeg, 1e-6);
  race->Camera_SetUp(3, true, nullptr, nullptr, nullptr, nullptr, nullptr, false);
  EXPECT_EQ(createdCameras(), 1);
}

TEST_F(CameraSetUpTest, ASceneFileCameraIsFoundUnderItsNamedNode) {
  addSceneFileCamera("other_node");
  SceneFileCamera* wanted = addSceneFileCamera("camera02_node");
  strova::scene::ISceneNode* up = smgr->addSceneNode("empty", smgr->getRootSceneNode());
  up->setName("Camera02_UpNode");
  up->setPosition(vector3df(0, 50, 0));
  up->updateAbsolutePosition(false);
  menus.cameraRow = 1;
  makeCamera()->Camera_Create();
  EXPECT_EQ(camera->GetCameraNode(), wanted);
  EXPECT_FALSE(camera->m_ownsNode);
  EXPECT_EQ(camera->m_type, 1);
  EXPECT_EQ(smgr->getActiveCamera(), wanted);
  EXPECT_FLOAT_EQ(wanted->getFarValue(), DEFAULT_FAR_CLIP_FIXED);  // no track
  // The up vector points from the node to the up node.
  EXPECT_EQ(wanted->getUpVector(), vector3df(0, 50, 0));
  camera.reset();
  EXPECT_EQ(wanted->getReferenceCount(), 1);  // the scene's node stays
}

TEST_F(CameraSetUpTest, AMissingSceneFileCameraGetsACreatedOne) {
  menus.cameraRow = 1;
  makeCamera()->Camera_Create();
  ASSERT_NE(camera->GetCameraNode(), nullptr);
  EXPECT_STREQ(camera->GetCameraNode()->getName(), "createdCam");
  EXPECT_TRUE(camera->m_ownsNode);
}

TEST_F(CameraSetUpTest, AScriptCameraTakesItsNamesFromTheCutScene) {
  SceneFileCamera* scripted = addSceneFileCamera("cutscene_cam");
  addSceneFileCamera("camera02_node");
  world.cutSceneNode = "cutscene_cam";
  menus.cameraRow = 13;
  makeCamera()->Camera_Create();
  EXPECT_EQ(camera->GetCameraNode(), scripted);
  EXPECT_EQ(camera->m_upNode, nullptr);
}

struct TransitionCase {
  int from, to;
  int row;    // the transition row, 0 none
  int sound;  // 0 none
};

TEST_F(CameraSetUpTest, TransitionsPlayTheirRowsSound) {
  const TransitionCase cases[] = {
      {1, 2, 16, 626}, {2, 3, 17, 626}, {2, 6, 20, 626}, {3, 4, 22, 626}, {3, 2, 21, 627},
      {4, 3, 23, 627}, {6, 2, 26, 627}, {2, 5, 18, 0},   {5, 6, 27, 0},   {7, 2, 0, 0},
  };
  for (const TransitionCase& c : cases) {
    SCOPED_TRACE(c.row);
    world.sounds.clear();
    world.swfBegins = 0;
    Camera::s_pLastCamInfo = c.from;
    menus.cameraRow = c.to;
    makeCamera()->Camera_Create();
    EXPECT_EQ(camera->m_transitionInfo, c.row ? &aCamInfoData[c.row] : nullptr);
    EXPECT_EQ(camera->m_type, c.row ? -2 : 1);
    EXPECT_EQ(camera->m_camInfo, &aCamInfoData[c.row ? c.row : c.to]);
    EXPECT_EQ(world.sounds, c.sound ? std::vector<int>{c.sound} : std::vector<int>{});
    EXPECT_EQ(world.swfBegins, c.row ? 1 : 0);
    EXPECT_EQ(Camera::s_pLastCamInfo, c.to);
  }
}

TEST_F(CameraSetUpTest, RowsOutsideTheTableCountAsNone) {
  for (const int row : {0, -3, int(CAMERA_INFO_COUNT), 1000000}) {
    SCOPED_TRACE(row);
    menus.cameraRow = row;
    makeCamera()->Camera_Create();
    EXPECT_EQ(camera->GetCameraNode(), nullptr);
    EXPECT_EQ(camera->m_camInfo, nullptr);
  }
}

TEST_F(CameraSetUpTest, ThePreUpdateRunsTheDeferredSetUpOnce) {
  menus.cameraRow = 11;
  cars.players[0];
  makeCamera();
  camera->Camera_PreUpdate(16);
  EXPECT_EQ(camera->GetCameraNode(), nullptr);
  camera->m_initPending = true;
  camera->Camera_PreUpdate(16);
  EXPECT_FALSE(camera->m_initPending);
  ASSERT_NE(camera->GetCameraNode(), nullptr);
  EXPECT_EQ(camera->m_type, 3);
}

TEST_F(CameraSetUpTest, AnEndedAnimationIsReportedEveryFrame) {
  // Without an animator nothing is reported; the per-frame views go to their own code.
  menus.cameraRow = 1;
  makeCamera()->Camera_Create();
  camera->Camera_Update(16);
  EXPECT_TRUE(world.animEnds.empty());
  for (const int type : {0, 5, 2, 9}) {
    camera->m_type = type;
    camera->Camera_Update(16);
  }
  EXPECT_TRUE(world.animEnds.empty());
}

TEST_F(CameraSetUpTest, PresetSixHidesThePlayersCarOnlyOnceNoBlendRuns) {
  Camera* race = raceCamera();
  CarState& player = cars.players[0];
  EXPECT_TRUE(player.visible);
  race->StartBlend(6, 1000);
  EXPECT_TRUE(race->m_hideCarPending);
  world.trueDt = 400;
  race->Camera_Update(16);
  race->Camera_Update(16);
  EXPECT_TRUE(player.visible);  // 800 of 1000 ms
  race->Camera_Update(16);      // the blend ends in this frame
  EXPECT_TRUE(player.visible);
  race->Camera_Update(16);
  EXPECT_FALSE(player.visible);
  EXPECT_FALSE(race->m_hideCarPending);
  // Any other preset shows it at once.
  race->SetCamPosConfigIndex(4);
  EXPECT_TRUE(player.visible);
  EXPECT_FALSE(race->m_hideCarPending);
  // Outside the race state the preset changes and nothing else.
  world.stateName = "GS_MenuMain";
  race->SetCamPosConfigIndex(6);
  EXPECT_EQ(race->m_presetIndex, 6);
  EXPECT_FALSE(race->m_hideCarPending);
}

TEST_F(CameraSetUpTest, WithoutASceneTheCarsAnswerNoCar) {
  CameraCars::Install(nullptr);
  menus.cameraRow = 11;
  makeCamera()->Camera_Create();
  camera->Camera_Update(16);
  camera->Camera_Update(16);
  EXPECT_NE(camera->GetCameraNode(), nullptr);
  // Without a scene the game's cars answer no car and no car has a crash side.
  EXPECT_EQ(CameraCars::Current().Player(0), nullptr);
  EXPECT_EQ(CameraCars::Current().Traffic(0), nullptr);
  EXPECT_EQ(CameraCars::Current().CrashSide(nullptr), 0);
}

}  // namespace
