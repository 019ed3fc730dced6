// The options page in a race on the sample track with a real player car: the camera type
// and the car's own catalogue column (a two-wheeler's is 1) pick the preset, and the chase
// camera then moves from the old preset's offset behind the car to the new preset's over
// the 1000 ms transition.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "../../game/car/SampleTrackRaceFixture.h"
#include "support/CarSceneWriter.h"
#include "support/game/RaceFrameDriver.h"
#include "game/camera/Camera.h"
#include "game/camera/CameraMath.h"
#include "game/car/CarControl.h"
#include "game/car/CarQuaternion.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileManager.h"
#include "game/race/GS_Race.h"
#include "game/scene/BaseScene.h"
#include "game/scene/TrackScene.h"
#include "menu/FlashDataBase.h"
#include "menu/pages/GP_Option.h"
#include "platform/hub/GameHeaderCamera.h"
#include "platform/state/StateStack.h"
#include "scene/ICameraSceneNode.h"

namespace {

using strova::core::vector3df;

class OptionsRaceCameraTest : public cartest::SampleTrackRaceTest {
 protected:
  void SetUp() override {
    SampleTrackRaceTest::SetUp();
    if (HasFatalFailure()) return;
    // The car's own scene: its node carries the rotation the chase camera follows.
    kestrtest::writeSampleCarFiles(folder.path(), "AstonMartin_DBSVolante_2010");
    ProfileManager* profiles = Game::GetProfileManager();
    profiles->m_currentSlot = ProfileManager::PROFILE_MAIN;
    profile = profiles->GetCurrentProfile();
    profile->Init(false);
  }
  void TearDown() override {
    // The cars are the fixture's; the scene goes before the state, so that leaving the race
    // frees nothing of it.
    if (scene) scene->m_raceCars.clear();
    Game::SetScene(nullptr);
    Game::GetStateStack()->PopAllStates();
    raceState.reset();
    delete scene;
    scene = nullptr;
    Game::s_nTrueDT = 0;
    SampleTrackRaceTest::TearDown();
  }
  // The player's car on the sample track's first straight, along it, held at rest: no
  // input and no automatic throttle.
  RaceCar* playerOnTrack() {
    const auto& c = track.centre();
    const size_t n = c.size();
    const vector3df dir = c[0] - c[n - 2];
    RaceCar* car = race(0, CONTROL_AI);
    car->SetCarControlType(CONTROL_KEEP);
    CarControlSettings s;
    s.m_steeringType = 0;
    s.m_throttleType = 0;
    car->GetCarControl()->SetCarControlSettings(s);
    car->GetCarControl()->SetInputFlags(0);
    setOnFloor(car, c[n - 2] + dir * 0.5f, std::atan2(dir.X, dir.Z));
    return car;
  }
  // The node's position and target relative to the car, in the axes of the car's drawn
  // rotation (the frame of the presets' offsets).
  vector3df inCarAxes(RaceCar* car, const vector3df& world) const {
    return cameramath::Rotate(QuatConj(car->GetRotationReal()), world - car->m_position);
  }
  // Less the chase springs' part, which the car's suspension keeps moving while it sits on
  // its wheels (presets with the springs flag).
  vector3df eye(RaceCar* car) const {
    vector3df at = inCarAxes(car, camera->GetCameraNode()->getAbsolutePosition());
    if (aCamPosData[camera->m_presetIndex].springs == 1)
      at -= vector3df(camera->m_springX.Clamped(), camera->m_springY.Clamped(), camera->m_springZ.Clamped());
    return at;
  }
  vector3df aim(RaceCar* car) const {
    vector3df at = inCarAxes(car, camera->GetCameraNode()->getTarget());
    if (aCamPosData[camera->m_presetIndex].springs == 1)
      at.Y += std::max(-12.0f, std::min(1.1f * camera->m_springZ.Clamped(), 12.0f));
    return at;
  }
  // One race frame: the car, then the chase camera.
  void frame() {
    drive->run(33);
    camera->Camera_UpdateRaceCam(33);
  }
  static void expectNear(const vector3df& got, const vector3df& want, const char* what) {
    EXPECT_NEAR(got.X, want.X, 0.5f) << what;
    EXPECT_NEAR(got.Y, want.Y, 0.5f) << what;
    EXPECT_NEAR(got.Z, want.Z, 0.5f) << what;
  }

  PlayerProfile* profile = nullptr;
  TrackScene* scene = nullptr;
  Camera* camera = nullptr;
  std::unique_ptr<GS_Race> raceState;
  std::unique_ptr<kestrtest::RaceFrameDriver> drive;
};

}  // namespace

TEST_F(OptionsRaceCameraTest, TheCarsColumnPicksThePresetAndTheChaseMovesFromTheOldOffsetToTheNew) {
  const struct Case {
    int column;  // the car's catalogue info field 13
    int cameraType;
    int from, to;
  } cases[] = {{0, 2, 3, 4}, {1, 2, 4, 3}, {1, 1, 3, 32}, {0, 1, 32, 3}, {1, 0, 3, 6}};
  RaceCar* player = playerOnTrack();
  scene = new TrackScene(0);
  scene->m_raceCars.push_back(player);
  scene->SceneCreateCamera();
  camera = scene->GetCamera();
  Game::SetScene(scene);
  raceState.reset(new GS_Race());
  raceState->m_trackScene = scene;
  Game::GetStateStack()->PushState(raceState.get());
  camera->Camera_SetUp(3, true, nullptr, nullptr, nullptr, nullptr, nullptr, false);
  ASSERT_NE(camera->GetCameraNode(), nullptr);
  Game::s_nTrueDT = 33;
  drive.reset(new kestrtest::RaceFrameDriver({player}));
  for (int ms = 0; ms < 2000; ms += 33) frame();  // the car settles on its wheels
  FlashDataBase* db = Game::GetFlashDB();
  ASSERT_NE(db, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "column " << c.column << " camera type " << c.cameraType);
    Game::GetCarMgr()->SetCarInfo(player->BaseCar::m_carIndex, 13, c.column);
    camera->SetCamPosConfigIndex(c.from);
    frame();
    expectNear(eye(player), aCamPosData[c.from].position, "before the options");

    for (int label = 1; label <= 5; ++label) db->WriteToDB<double>(label, 100);
    db->WriteToDB<int>(55, c.cameraType);
    db->WriteToDB<int>(43, profile->GetControlTypeUsed());
    GP_Option::SetOptionsFromFlash();
    EXPECT_EQ(camera->m_presetIndex, c.to);
    EXPECT_EQ(camera->m_blendDuration, 1000);

    // The first chase frame of the transition stands at the preset left, the frames after
    // it come nearer the new one, and from 1000 ms on the camera holds the new offset.
    frame();
    expectNear(eye(player), aCamPosData[c.from].position, "the transition's first frame");
    expectNear(aim(player), aCamPosData[c.from].target, "the transition's first frame");
    float left = (eye(player) - aCamPosData[c.to].position).getLength();
    for (int ms = 33; ms < 1000; ms += 33) {
      frame();
      const float now = (eye(player) - aCamPosData[c.to].position).getLength();
      EXPECT_LE(now, left + 1e-3f) << ms << " ms";
      left = now;
    }
    frame();
    EXPECT_FALSE(camera->IsBlendActive());
    expectNear(eye(player), aCamPosData[c.to].position, "after the transition");
    expectNear(aim(player), aCamPosData[c.to].target, "after the transition");
  }
}
