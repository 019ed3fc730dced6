// The race pages' world on the game's own objects: the track operations and the race clock
// reach the current track scene (nothing without one); the race state's world reads the
// chase camera for the HUD size. The cars' world and the race state's world are both in
// reach of one file.
#include <gtest/gtest.h>

#include "../car/CarTestFixture.h"
#include "game/camera/Camera.h"
#include "game/car/RaceWorld.h"
#include "game/race/RaceStateWorld.h"
#include "game/race/RacePageWorld.h"
#include "game/scene/TrackScene.h"

namespace {

class RacePageWorldTest : public cartest::CarTest {
 protected:
  void TearDown() override {
    Game::SetScene(nullptr);
    delete scene;
    TrackScene::SetEffects(nullptr);
    TrackScene::SetRace(nullptr);
    CarTest::TearDown();
  }
  TrackScene* scene = nullptr;
};

}  // namespace

TEST_F(RacePageWorldTest, TrackOperationsReachTheCurrentTrackScene) {
  RacePageWorld::Install(nullptr);
  RacePageWorld& world = RacePageWorld::Current();
  // Outside a track scene every operation does nothing.
  world.ResetTrack();
  world.OnRaceStart();
  world.StartSceneChronometer();

  scene = new TrackScene(0);
  Game::SetScene(scene);
  Game::s_pInstance->m_laps = 3;
  EXPECT_FALSE(scene->m_chronometer.IsRunning());
  world.StartSceneChronometer();
  EXPECT_TRUE(scene->m_chronometer.IsRunning());
  world.OnRaceStart();
  EXPECT_EQ(scene->m_lapCompletions.size(), 3u);
  scene->m_adrenalineCount = 4;
  world.ResetTrack();
  EXPECT_EQ(scene->m_adrenalineCount, 0);
}

TEST_F(RacePageWorldTest, TheHudSizeReadsTheChaseCamerasDistanceSpring) {
  RaceStateWorld::Install(nullptr);
  RaceStateWorld& world = RaceStateWorld::Current();
  float v = 1, lo = 1, hi = 1;
  world.HudCameraValue(&v, &lo, &hi);  // no scene, no camera
  EXPECT_EQ(v, 0.0f);
  EXPECT_EQ(lo, 0.0f);
  EXPECT_EQ(hi, 0.0f);

  scene = new TrackScene(0);
  Game::SetScene(scene);
  scene->SceneCreateCamera();
  Camera* camera = Game::GetCamera();
  ASSERT_NE(camera, nullptr);
  camera->InitCamSpring();
  camera->m_springZ.m_position = 12.5f;
  world.HudCameraValue(&v, &lo, &hi);
  // The displacement and the range the chase camera clamps it to.
  EXPECT_EQ(v, 12.5f);
  EXPECT_EQ(lo, -60.0f);
  EXPECT_EQ(hi, 30.0f);
  camera->m_springZ.m_position = 100.0f;
  world.HudCameraValue(&v, &lo, &hi);
  EXPECT_EQ(v, 100.0f) << "clamping is the HUD's";
}
