// The sample garage's camera clips through the scene's own animator: each clip carries
// "camera02_node" linearly from its start pose to its end pose and stops at its end, and
// "Camera02_UpNode" stays 1000 above the camera, so the menus' camera keeps upright; menu
// 10's camera plays its move from the desk to the car selection on them.
#include <gtest/gtest.h>

#include <string>

#include "game/camera/Camera.h"
#include "game/render/CustomAnimator.h"
#include "menu/CameraInfo.h"
#include "platform/state/StateStack.h"
#include "game/scene/MenuScene.h"
#include "game/render/SceneHelper.h"
#include "game/scene/TrackSceneFixture.h"
#include "scene/ICameraSceneNode.h"
#include "scene/ISceneNode.h"
#include "support/game/TrackSamples.h"

using strova::core::vector3df;

namespace {

class GarageCameraTest : public tracktest::TrackSceneTest {
 protected:
  void animate(unsigned dt) {
    time += dt;
    root()->onAnimate(time);
    root()->updateAbsolutePosition(true);
  }
  unsigned time = 0;
};

vector3df Mix(const float* a, const float* b, float f) {
  return vector3df(a[0] + (b[0] - a[0]) * f, a[1] + (b[1] - a[1]) * f, a[2] + (b[2] - a[2]) * f);
}

}  // namespace

TEST_F(GarageCameraTest, EachCameraClipCarriesTheCameraFromItsStartPoseToItsEndPose) {
  folder.write("Garage.bdae", kestrtest::garageSceneBytes());
  MenuScene garage("Garage.bdae");
  ASSERT_NE(garage.m_sceneNode, nullptr);
  ASSERT_NE(garage.m_animator, nullptr) << "the garage file has its clips";
  strova::scene::ISceneNode* camera = SceneHelper::FindNodeByName(root(), "camera02_node");
  strova::scene::ISceneNode* up = SceneHelper::FindNodeByName(root(), "Camera02_UpNode");
  ASSERT_NE(camera, nullptr);
  ASSERT_NE(up, nullptr) << "the up node is kept apart from the baked scenery";
  EXPECT_FALSE(garage.m_animator->setAnimation("camera02_idle05", false, false)) << "not in the sample";
  for (const kestrtest::SGarageCameraClip& clip : kestrtest::GarageCameraClips()) {
    SCOPED_TRACE(clip.Name);
    ASSERT_TRUE(garage.m_animator->setAnimation(clip.Name, false, false));
    animate(0);
    for (int step = 0; step <= 4; ++step) {
      if (step > 0) animate(250);
      const vector3df expected = Mix(clip.From, clip.To, step / 4.0f);
      EXPECT_LT(camera->getAbsolutePosition().getDistanceFrom(expected), 0.05f) << "at " << 250 * step << " ms";
      EXPECT_LT((up->getAbsolutePosition() - camera->getAbsolutePosition()).getDistanceFrom(vector3df(0, 1000, 0)), 0.05f);
    }
    EXPECT_TRUE(garage.m_animator->isAnimEnded());
    animate(500);
    EXPECT_LT(camera->getAbsolutePosition().getDistanceFrom(Mix(clip.From, clip.To, 1)), 0.05f) << "held at the end";
  }
}

// Menu 10 after the quick-race desk (camera row 3): the scene's camera plays the move to the
// car-selection pose (row 4) along its clip, upright, and after the move's end the idle pose.
TEST_F(GarageCameraTest, MenuTensCameraMovesFromTheDeskToTheCarSelectionPose) {
  folder.write("Garage.bdae", kestrtest::garageSceneBytes());
  MenuScene garage("Garage.bdae");
  ASSERT_NE(garage.m_animator, nullptr);
  garage.SceneCreateCamera();
  Camera* camera = garage.GetCamera();
  ASSERT_NE(camera, nullptr);
  Game::GetStateStack()->m_currentMenu = eMenus(10);
  Camera::s_pLastCamInfo = 3;
  camera->Camera_Create();
  ASSERT_NE(camera->m_transitionInfo, nullptr);
  EXPECT_STREQ(camera->m_transitionInfo->animName, "camera02_anim03");
  ASSERT_NE(camera->GetCameraNode(), nullptr);
  const kestrtest::SGarageCameraClip* move = nullptr;
  for (const kestrtest::SGarageCameraClip& clip : kestrtest::GarageCameraClips())
    if (std::string(clip.Name) == "camera02_anim03") move = &clip;
  ASSERT_NE(move, nullptr);
  animate(0);
  for (int step = 1; step <= 4; ++step) {
    animate(250);
    camera->Camera_Update(16);
    const vector3df expected = Mix(move->From, move->To, step / 4.0f);
    EXPECT_LT(camera->GetCameraNode()->getAbsolutePosition().getDistanceFrom(expected), 0.05f) << 250 * step << " ms";
    vector3df upward = camera->GetCameraNode()->getUpVector();
    EXPECT_LT(upward.normalize().getDistanceFrom(vector3df(0, 1, 0)), 1e-4f);
  }
  ASSERT_TRUE(garage.m_animator->isAnimEnded());
  garage.OnTransitionCamAnimEnd();
  camera->Camera_PreUpdate(16);
  EXPECT_EQ(camera->m_camInfo, &aCamInfoData[4]);
  EXPECT_STREQ(camera->m_camInfo->animName, "camera02_idle04");
  animate(16);
  camera->Camera_Update(16);
  EXPECT_LT(camera->GetCameraNode()->getAbsolutePosition().getDistanceFrom(Mix(move->From, move->To, 1)), 0.05f) << "the idle pose";
}
