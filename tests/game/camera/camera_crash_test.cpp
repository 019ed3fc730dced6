// The crash camera: the view drawn once from the camera's generator (checked against a
// python LCG), the crash frame from the lane, and the eased blend over the crash time in
// real frame time.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "CameraFixture.h"
#include "game/world/NavLineTestLines.h"
#include "platform/hub/Game.h"
#include "platform/hub/GameHeaderCamera.h"
#include "scene/ICameraSceneNode.h"
#include "support/TempDataFolder.h"

using namespace cameratest;

namespace {

const float kDeg = 3.14159265358979f / 180.0f;

class CrashTest : public CameraTest {
 protected:
  void SetUp() override {
    CameraTest::SetUp();
    lines = NavLineManager::ManageInstance(false);
    lines->SetCollision(&collision);
    navtest::addLine(*lines, 0, NAVLINE_CENTER_ROUTE,
                     {vector3df(0, 0, -1000), vector3df(0, 0, 0), vector3df(0, 0, 1000), vector3df(0, 0, 2000)});
    lines->NavLineInitPostCollInit();
    CarState& car = cars.players[0];
    car.node = vector3df(0, 50, 0);
    car.altNode = vector3df(0, 80, 10);
    car.navPoint = 1;
  }
  void TearDown() override {
    lines->Uninit();
    NavLineManager::ManageInstance(true);
    CameraTest::TearDown();
  }
  strova::scene::ICameraSceneNode* node() { return camera->GetCameraNode(); }
  // The view point the crash camera settles on.
  vector3df view(const vector3df& focus) const {
    const float theta = camera->m_crashOrbit * kDeg;
    vector3df q = focus + camera->m_crashUp * camera->m_crashHeight + camera->m_crashDir * camera->m_crashDistance;
    const float dx = q.X - focus.X, dz = q.Z - focus.Z;
    return vector3df(focus.X + std::cos(theta) * dx - std::sin(theta) * dz, q.Y,
                     focus.Z + std::cos(theta) * dz + std::sin(theta) * dx);
  }
  NavLineManager* lines = nullptr;
  navtest::RecordingCollision collision;
};

TEST_F(CrashTest, TheViewIsDrawnOnceFromTheCamerasGenerator) {
  for (const int side : {1, -3}) {
    SCOPED_TRACE(side);
    Camera* race = raceCamera();
    cars.players[0].crashSide = side;
    race->Camera_InitCrashCamHQ(0, 2500, false, 2);
    EXPECT_EQ(race->m_raceCamState, 1);
    EXPECT_EQ(race->m_crashOtherIndex, 2);
    const unsigned seed = Camera::GetRandomSeed();
    race->Camera_Update(16);
    EXPECT_FALSE(race->m_crashPending);
    const unsigned after = Camera::GetRandomSeed();
    char command[512];
    std::snprintf(command, sizeof command, "/usr/bin/python3 %s/tests/game/camera/oracles/crash_draws.py %u %d %.9g %.9g %.9g %.9g %u",
                  KESTR_SOURCE_DIR, seed, side, race->m_crashDistance, race->m_crashOrbit, race->m_crashHeight,
                  race->m_crashRoll, after);
    EXPECT_EQ(kestrtest::runCommand(command), 0);
    EXPECT_GE(race->m_crashDistance, -1500);
    EXPECT_LE(race->m_crashDistance, -1000);
    EXPECT_EQ(race->m_crashFov, 20);
    // The lane runs along +z; the side follows the crash side's sign, the up is world up.
    EXPECT_EQ(race->m_crashDir, vector3df(0, 0, 1));
    EXPECT_EQ(race->m_crashSide, vector3df(side > 0 ? 1.0f : -1.0f, 0, 0));
    EXPECT_EQ(race->m_crashUp, vector3df(0, 1, 0));
    // Later frames draw nothing.
    race->Camera_Update(16);
    EXPECT_EQ(Camera::GetRandomSeed(), after);
  }
}

TEST_F(CrashTest, HalfwayThePositionIsThreeQuartersOfTheWayAndTheAimOnTheCarSinceAQuarter) {
  Camera* race = raceCamera();
  for (int i = 0; i < 5; ++i) race->Camera_Update(16);  // a chase view to start from
  const vector3df start = node()->getAbsolutePosition();
  const vector3df startTarget = node()->getTarget();
  const float startFov = node()->getFOV();
  world.trueDt = 25;
  race->Camera_InitCrashCamHQ(0, CRASHCAM_TOTAL_TIME, false, -1);
  const vector3df focus = cars.players[0].node;
  for (int frame = 1; frame <= 100; ++frame) {
    race->Camera_Update(5);  // slow motion: the page's frame time is a fifth of the real one
    const int blendTime = (frame - 1) * 25;
    const vector3df q = view(focus);
    if (blendTime == 1250) {
      const vector3df expected = start + (q - start) * 0.75f;
      EXPECT_NEAR(node()->getPosition().X, expected.X, 1e-2);
      EXPECT_NEAR(node()->getPosition().Y, expected.Y, 1e-2);
      EXPECT_NEAR(node()->getPosition().Z, expected.Z, 1e-2);
      EXPECT_NEAR(node()->getFOV(), (startFov / kDeg + (20 - startFov / kDeg) * 0.75f) * kDeg, 1e-4);
    }
    if (blendTime >= 625) {
      EXPECT_EQ(node()->getTarget(), focus) << frame;
    }
    if (blendTime == 600) {
      EXPECT_NE(node()->getTarget(), focus);
    }
    if (blendTime == 0) {
      EXPECT_EQ(node()->getTarget(), startTarget);
    }
  }
  // The whole crash time has passed in real time and the blend is over; from the next
  // frame on the view is held.
  EXPECT_EQ(race->m_crashTime, 2500);
  EXPECT_FALSE(race->IsBlendActive());
  race->Camera_Update(5);
  const vector3df q = view(focus);
  EXPECT_NEAR(node()->getPosition().X, q.X, 1e-3);
  EXPECT_NEAR(node()->getPosition().Z, q.Z, 1e-3);
  EXPECT_NEAR(node()->getFOV(), 20 * kDeg, 1e-6);
  const float roll = race->m_crashRoll * kDeg;
  EXPECT_NEAR(node()->getUpVector().X, -std::sin(roll), 1e-6);
  EXPECT_NEAR(node()->getUpVector().Y, std::cos(roll), 1e-6);
}

TEST_F(CrashTest, TheAlternativeFocusAndAZeroLaneStayQuiet) {
  Camera* race = raceCamera();
  race->Camera_InitCrashCamHQ(0, 0, true, -1);
  race->Camera_Update(16);
  EXPECT_EQ(node()->getTarget(), cars.players[0].altNode);
  // A car off every line: the lane direction is zero and so is the frame; the view is the
  // focus point itself, raised by nothing.
  cars.players[0].navLine = 5;
  race->Camera_InitCrashCamHQ(0, 0, false, -1);
  race->Camera_Update(16);
  EXPECT_EQ(race->m_crashDir, vector3df());
  EXPECT_EQ(race->m_crashSide, vector3df());
  EXPECT_EQ(race->m_crashUp, vector3df());
  EXPECT_EQ(node()->getPosition(), cars.players[0].node);
}

}  // namespace
