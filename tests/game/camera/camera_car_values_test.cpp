// The car values the camera and the level objects read answer from a real race car: its
// body, lap, nitro tank, power-boost fields, rank and collision body.
#include <gtest/gtest.h>

#include "../car/CarTestFixture.h"
#include "game/camera/Camera.h"
#include "game/camera/CameraWorld.h"
#include "game/physics/CarBodyNeighbours.h"
#include "game/collision/CCollisionRecords.h"
#include "game/profile/ProfileManager.h"
#include "game/objects/ObjectWorld.h"
#include "game/render/SceneHelper.h"
#include "platform/input/Gyroscope.h"

namespace {

using strova::core::vector3df;

// With nothing installed, Current() answers from the game's real cars instead of a double. The
// slots are cleared before and after each test, so neither a double left by an earlier test nor
// one set here can leak into another.
struct CarValuesTest : cartest::CarTest {
  void SetUp() override {
    CarTest::SetUp();
    CameraWorld::Install(nullptr);
    CameraCars::Install(nullptr);
    ObjectWorld::Install(nullptr);
    ObjectCars::Install(nullptr);
  }
  void TearDown() override {
    CameraWorld::Install(nullptr);
    CameraCars::Install(nullptr);
    ObjectWorld::Install(nullptr);
    ObjectCars::Install(nullptr);
    CarTest::TearDown();
  }
};

TEST_F(CarValuesTest, TheObjectsAndTheCameraReadTheSameBody) {
  RaceCar* player = race(0, CONTROL_PLAYER);
  RaceCar* ai = race(1, CONTROL_AI);
  // The Y component is the heading; Heading and YawAngle below must both give back this 1.25.
  vector3df angles(0, 1.25f, 0);
  ai->PhysicSetup(vector3df(300, 20, -700), angles, false, true);
  // Set in the car's own frame, and OwnVelocity must return it unturned although the car is headed
  // at 1.25.
  ai->m_localVelocity = vector3df(1.5f, 0, 30);
  ai->m_gear = 3;
  ai->m_currentLap = 2;
  ai->m_targetNavPoint = 7;
  ObjectCars& objects = ObjectCars::Current();
  CameraCars& camera = CameraCars::Current();
  EXPECT_TRUE(objects.IsPlayerCar(player));
  EXPECT_FALSE(objects.IsPlayerCar(ai));
  EXPECT_EQ(objects.Position(ai), vector3df(300, 20, -700));
  EXPECT_EQ(camera.Position(ai), objects.Position(ai));
  EXPECT_FLOAT_EQ(objects.Heading(ai), 1.25f);
  EXPECT_FLOAT_EQ(camera.YawAngle(ai), 1.25f);
  EXPECT_EQ(objects.Gear(ai), 3);
  EXPECT_EQ(objects.CurrentLap(ai), 2);
  EXPECT_EQ(camera.NavPoint(ai), 7);
  EXPECT_EQ(camera.OwnVelocity(ai), vector3df(1.5f, 0, 30));
  EXPECT_FLOAT_EQ(objects.Speed(ai), ai->GetCurrentSpeed(false));
  EXPECT_FLOAT_EQ(camera.CurrentSpeed(ai), ai->GetCurrentSpeed(false));
  EXPECT_FLOAT_EQ(camera.MaxSpeed(ai), static_cast<float>(ai->m_topSpeed));
  // The local-to-world turn of the body: forward turned by the heading.
  const vector3df forward = camera.LocalToWorldVec(ai, vector3df(0, 0, 1));
  // Exact equality holds because both sides must come from the same computation; the length gets a
  // tolerance, since a rotation keeps a unit vector at length 1 only up to rounding.
  EXPECT_EQ(forward, ai->GetLocalToWorldVec(vector3df(0, 0, 1)));
  EXPECT_NEAR(forward.getLength(), 1.0f, 1e-4f);
}

TEST_F(CarValuesTest, APowerPadRaisesTheBoostTheChaseCameraRunsDown) {
  RaceCar* car = race(0, CONTROL_PLAYER);
  car->m_localVelocity = vector3df(0, 0, 20);
  ObjectCars::Current().StartPowerBoost(car, 2500);
  // 36 x 0.2777778 is 10, added along the direction of travel. The car moves at 20 along Z, so Z
  // becomes 30.
  ObjectCars::Current().AddAlongVelocity(car, 36 * 0.2777778f);
  EXPECT_NEAR(car->m_localVelocity.Z, 30.0f, 1e-4f);
  CameraCars& camera = CameraCars::Current();
  EXPECT_TRUE(camera.PowerBoost(car));
  EXPECT_EQ(camera.PowerBoostCountdown(car), 2500);
  // The countdown is signed and stored as given, without a stop at 0. It and the flag are separate
  // fields: lowering one does not clear the other, so both are set.
  camera.SetPowerBoostCountdown(car, -16);
  camera.SetPowerBoost(car, false);
  EXPECT_FALSE(car->m_powerBoost);
  EXPECT_EQ(car->m_powerBoostCountdown, -16);
}

TEST_F(CarValuesTest, NitroRankAndClockAreTheCarsOwn) {
  RaceCar* car = race(1, CONTROL_AI);
  ObjectCars::Current().SetNitro(car, 48.5f);
  EXPECT_FLOAT_EQ(car->m_nitroTank, 48.5f);
  EXPECT_FLOAT_EQ(ObjectCars::Current().Nitro(car), 48.5f);
  car->SetRank(3);
  // Compared with the helper's own text instead of a literal, so the test holds whatever wording
  // the ranks have.
  EXPECT_STREQ(ObjectCars::Current().RankText(car).c_str(), SceneHelper::RankToString(3).c_str());
  EXPECT_EQ(ObjectCars::Current().RaceTime(car), car->m_chrono.GetElapsedRaceTime());
  EXPECT_EQ(CameraCars::Current().IsNitroBoosting(car), car->IsNitroBoosting(false));
  EXPECT_EQ(CameraCars::Current().NitroLevel(car), car->GetNitroLevel(false));
  EXPECT_EQ(CameraCars::Current().NitroTime(car), static_cast<unsigned>(car->GetNitroTime()));
}

TEST_F(CarValuesTest, ATriggerBoxHitsTheCarOnlyWhereItsBodyIs) {
  RaceCar* car = race(0, CONTROL_PLAYER);
  vector3df angles(0, 0.5f, 0);
  car->PhysicSetup(vector3df(100, 0, 100), angles, false, true);
  // Has to follow PhysicSetup: the collision body is worked out from the car's placement, and the
  // box below is taken from it.
  car->ComputeCollisionBody();
  // A copy of the car's own body overlaps it whatever the car's size. Shifting the copy afterwards
  // leaves the car where it is, so the second answer depends on the distance alone.
  CCollisionBody box = car->m_collisionBody;
  EXPECT_TRUE(ObjectCars::Current().CollidesWithBox(car, box));
  box.m_center += vector3df(5000, 0, 5000);
  EXPECT_FALSE(ObjectCars::Current().CollidesWithBox(car, box));
}

TEST_F(CarValuesTest, TheCarPhysicsShakesTheCamerasSpringsByItsGains) {
  // With no substitute set, BodyCameraShakes() acts on the camera passed to it. The same reset at
  // the end keeps later tests from depending on this one.
  SetCarCameraShakes(nullptr);
  Camera camera(nullptr);
  CarCameraShakes& shakes = BodyCameraShakes();
  // The kick gain depends on the number passed: 1 gives 4, 2 gives 50, and 0 gives no kick.
  EXPECT_FLOAT_EQ(shakes.KickFactor(&camera, 1), 4.0f);
  EXPECT_FLOAT_EQ(shakes.KickFactor(&camera, 2), 50.0f);
  EXPECT_FLOAT_EQ(shakes.KickFactor(&camera, 0), 0.0f);
  EXPECT_FLOAT_EQ(shakes.SideShakeFactor(&camera), 6.0f);
  EXPECT_FLOAT_EQ(shakes.LandingFactor(&camera), 30.0f);
  // Vertical and side shakes add to the velocity already there, 2 + 3 = 5, while a landing shake
  // replaces it, so -9 remains and not -2. Mind the axes: the vertical shake goes to m_springZ,
  // the landing to m_springY.
  shakes.AddVerticalShake(&camera, 2.0f);
  shakes.AddVerticalShake(&camera, 3.0f);
  shakes.AddSideShake(&camera, -1.5f);
  shakes.SetLandingShake(&camera, 7.0f);
  shakes.SetLandingShake(&camera, -9.0f);
  EXPECT_FLOAT_EQ(camera.m_springZ.m_velocity, 5.0f);
  EXPECT_FLOAT_EQ(camera.m_springX.m_velocity, -1.5f);
  EXPECT_FLOAT_EQ(camera.m_springY.m_velocity, -9.0f);
  EXPECT_FLOAT_EQ(camera.m_springZ.m_position, 0.0f) << "only the camera integrates";
  SetCarCameraShakes(nullptr);
}

TEST_F(CarValuesTest, TheCrashSideIsTheBodysSideOfItsLine) {
  RaceCar* car = race(0, CONTROL_PLAYER);
  // A new car has no side yet, and 0 says so; a null car further down gets the same answer.
  EXPECT_EQ(CameraCars::Current().CrashSide(car), 0) << "before the first frame";
  for (int side : {1, -1}) {
    car->m_lineSide = side;
    EXPECT_EQ(CameraCars::Current().CrashSide(car), side);
  }
  // A traffic car goes through the same query as a race car, so the side has to be read from
  // something both kinds share.
  TrafficCar* traffic = trafficCar(0);
  traffic->m_lineSide = -1;
  EXPECT_EQ(CameraCars::Current().CrashSide(traffic), -1);
  EXPECT_EQ(CameraCars::Current().CrashSide(nullptr), 0);
}

TEST_F(CarValuesTest, TiltSteeringIsTheCurrentProfilesControlTypeAndTheGyroscopeTheHubsSwitch) {
  CameraWorld& world = CameraWorld::Current();
  ProfileManager* profiles = Game::GetProfileManager();
  // Fatal on purpose: the check below means nothing if a profile is already current.
  ASSERT_EQ(profiles->GetCurrentProfile(), nullptr);
  EXPECT_FALSE(world.TiltSteering()) << "no current profile";
  profiles->SetCurrentProfile(ProfileManager::PROFILE_MAIN);
  PlayerProfile* profile = profiles->GetCurrentProfile();
  ASSERT_NE(profile, nullptr);
  // Types 0 and 1 steer by tilt; 2 is the on-screen wheel, 3 the two buttons; others none.
  const struct {
    int type;
    bool tilt;
  } rows[] = {{0, true}, {1, true}, {2, false}, {3, false}, {4, false}, {-1, false}};
  // The type changes on the live profile between questions, so the world has to read it afresh
  // instead of keeping its first answer.
  for (const auto& row : rows) {
    profile->SetControlTypeUsed(row.type);
    EXPECT_EQ(world.TiltSteering(), row.tilt) << row.type;
  }
  EXPECT_FALSE(world.UseGyroscopeForTilt());
  // The switch belongs to the one shared Game instance, so it is put back afterwards; otherwise
  // later tests would run with the gyroscope on.
  Game::s_pInstance->m_useGyroscope = true;
  EXPECT_TRUE(world.UseGyroscopeForTilt());
  Game::s_pInstance->m_useGyroscope = false;
}

// The roll is the gyroscope's third pair; the look turns by the first two pairs' changes,
// and only when the hub's look switch is on.
TEST_F(CarValuesTest, TheCameraReadsTheHubsGyroscope) {
  CameraWorld& world = CameraWorld::Current();
  Gyroscope* gyroscope = Game::GetGyroscope();
  // Two samples are needed because the look is a difference between them: pitch 0.5 - 0.1 = 0.4
  // and yaw 0.9 - 0.3 = 0.6. The roll is no difference but the latest middle value, -0.4.
  gyroscope->moved(0, 0, 0, 0.1f, 0.2f, 0.3f);
  gyroscope->moved(0, 0, 0, 0.5f, -0.4f, 0.9f);
  EXPECT_FLOAT_EQ(world.GyroscopeRoll(), -0.4f);
  float pitch = 7, yaw = 7;
  // With the switch off the call must leave its arguments alone, which the starting value of 7
  // makes visible. It must not use up the change either, as the same two samples are read again
  // below.
  EXPECT_FALSE(world.GyroscopeLook(pitch, yaw));
  EXPECT_EQ(pitch, 7);
  Game::s_pInstance->m_useGyroscopeForLook = true;
  ASSERT_TRUE(world.GyroscopeLook(pitch, yaw));
  EXPECT_FLOAT_EQ(pitch, 0.4f);
  EXPECT_FLOAT_EQ(yaw, 0.6f);
  Game::s_pInstance->m_useGyroscopeForLook = false;
  // Two zero samples, so that the latest and the one before it are both zero and a later test sees
  // neither a roll nor a change.
  gyroscope->moved(0, 0, 0, 0, 0, 0);
  gyroscope->moved(0, 0, 0, 0, 0, 0);
}

}  // namespace
