// The race chase camera: a scripted car (speed ramp to 450, drift, nitro level 2 and a
// power boost, reversing, spring kicks, blends, a look-at point, walls and floors, tilt)
// over 600 frames against a numpy model written from the camera's rules; and the rules
// one by one where a single number shows them.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "CameraFixture.h"
#include "platform/hub/GameHeaderCamera.h"
#include "support/TempDataFolder.h"
#include "scene/ICameraSceneNode.h"

using namespace cameratest;

namespace {

const float kDeg = 3.14159265358979f / 180.0f;

void put(std::ostream& out, const vector3df& v) { out << "[" << v.X << "," << v.Y << "," << v.Z << "]"; }
// The order is X, Y, Z, W, with the scalar part last; the model has to read it the same way.
void put(std::ostream& out, const quaternion& q) { out << "[" << q.X << "," << q.Y << "," << q.Z << "," << q.W << "]"; }

class ChaseTest : public CameraTest {
 protected:
  strova::scene::ICameraSceneNode* node() { return camera->GetCameraNode(); }
};

// The scripted car of frame f.
void scriptCar(int f, CarState& car) {
  // The heading swings by up to 0.3 radians either way. The rotation below is the same angle about
  // Y, written with half angles as quaternions need.
  const float yaw = 0.3f * std::sin(f / 50.0f);
  car.yaw = yaw;
  car.rotation = quaternion(0, std::sin(yaw / 2), 0, std::cos(yaw / 2));
  // The path is a curve of its own and not the sum of the speeds: the car moves 3 units along -Z
  // per frame even while the speed is negative.
  car.position = vector3df(300 * std::sin(f / 100.0f), 5 * std::sin(f / 30.0f), -3.0f * f);
  car.node = car.position;
  // Speed reaches 450 at frame 299 (450 x 299 / 299), holds to 399, falls to 9 at frame 449, is
  // -60 up to 519 and then 200.
  if (f < 300)
    car.speed = 450.0f * f / 299;
  else if (f < 400)
    car.speed = 450;
  else if (f < 450)
    car.speed = 450.0f * (450 - f) / 50;
  else if (f < 520)
    car.speed = -60;
  else
    car.speed = 200;
  // While reversing the car also slides sideways, so its direction of travel is not simply
  // opposite to its heading.
  car.ownVelocity = f >= 450 && f < 520 ? vector3df(15, 0, -60) : vector3df(0, 0, car.speed);
  car.drift = f >= 150 && f < 250 ? 20 * std::sin((f - 150) / 30.0f) : 0;
  car.steeringRatio = std::fabs(0.5f * std::sin(f / 40.0f));
  car.steeringAngle = std::sin(f / 40.0f);
  // The boost starts as the speed passes 300 (450 x 200 / 299 is about 301) and lasts to frame
  // 329, where the nitro time is 129 x 16 = 2064 ms.
  car.boosting = f >= 200 && f < 330;
  car.nitroLevel = 2;
  car.nitroTime = car.boosting ? static_cast<unsigned>((f - 200) * 16) : 0;
  // Raised on a single frame, because the camera counts it down afterwards; setting it on each
  // frame would keep refilling it.
  if (f == 340) {
    car.powerBoost = true;
    car.powerCountdown = 100;
  }
}

TEST_F(ChaseTest, ScriptedRaceMatchesTheModel) {
  world.tiltSteering = true;
  world.calibration = 5;
  world.trueDt = 16;
  Camera* race = raceCamera();
  CarState& car = cars.players[0];
  // Seeded after the camera is created, so draws made during creation cannot shift the sequence.
  // The seed goes into the file, and the model starts from the same state.
  Camera::SetRandomSeed(12345);
  std::ostringstream out;
  // Nine significant digits are enough to read a float back exactly, so the text adds no error to
  // the comparison.
  out.precision(9);
  out << "{\"seed\":" << Camera::GetRandomSeed() << ",\"frames\":[";
  for (int f = 0; f < 600; ++f) {
    // Comes first in the frame, because the wall point and floor height below are placed relative
    // to the car's new position.
    scriptCar(f, car);
    vector3df kick;
    if (f == 100) kick = vector3df(25, 300, 40);
    if (f == 420) kick = vector3df(0, 0, -60);
    // Added to the velocity instead of assigned, so a kick joins whatever swing is still running.
    race->m_springX.m_velocity += kick.X;
    race->m_springY.m_velocity += kick.Y;
    race->m_springZ.m_velocity += kick.Z;
    int blendTo = -1, blendMs = 0;
    // At 16 ms a frame the first blend takes 62.5 frames, so the wall hits (380 to 385) and the
    // floor hits (390 to 410) fall inside it. The second takes about 31 and runs while the car
    // reverses.
    if (f == 360) blendTo = 4, blendMs = 1000;
    if (f == 470) blendTo = 3, blendMs = 500;
    if (blendTo >= 0) race->StartBlend(blendTo, blendMs);
    // Assigned on each frame, so the point is cleared again from frame 560 on.
    race->m_lookAtPoint = f >= 540 && f < 560 ? vector3df(100, 0, -2000) : vector3df();
    world.wallHit = f >= 380 && f < 386;
    world.wallPoint = car.position + vector3df(30, 0, 40);
    world.floorHit = f >= 390 && f < 411;
    world.floorHeight = car.position.Y + 10;
    world.acceleration = vector3df(0.3f * std::sin(f / 60.0f), 0.5f + 0.2f * std::cos(f / 45.0f), 0.8f);
    // The inputs are written before Camera_Update because the update changes some of them: the
    // power boost and its countdown must be the values the camera started the frame with.
    out << (f ? "," : "") << "{\"dt\":16,\"pos\":";
    put(out, car.position);
    out << ",\"rot\":";
    put(out, car.rotation);
    out << ",\"speed\":" << car.speed << ",\"own\":";
    put(out, car.ownVelocity);
    out << ",\"drift\":" << car.drift << ",\"ratio\":" << car.steeringRatio << ",\"steer\":" << car.steeringAngle
        << ",\"maxSpeed\":" << car.maxSpeed << ",\"yaw\":" << car.yaw << ",\"boost\":" << car.boosting
        << ",\"level\":" << car.nitroLevel << ",\"nitroTime\":" << car.nitroTime
        << ",\"powerBoost\":" << car.powerBoost << ",\"countdown\":" << car.powerCountdown << ",\"kick\":";
    put(out, kick);
    // A blendTo of -1 tells the model that no blend starts in this frame.
    out << ",\"blendTo\":" << blendTo << ",\"blendMs\":" << blendMs << ",\"lookAt\":";
    put(out, race->m_lookAtPoint);
    out << ",\"wall\":" << world.wallHit << ",\"wallPoint\":";
    put(out, world.wallPoint);
    out << ",\"floor\":" << world.floorHit << ",\"floorHeight\":" << world.floorHeight << ",\"accel\":";
    put(out, world.acceleration);
    race->Camera_Update(16);
    out << ",\"outPos\":";
    put(out, node()->getPosition());
    out << ",\"outTarget\":";
    put(out, node()->getTarget());
    out << ",\"outUp\":";
    put(out, node()->getUpVector());
    // The seed after each frame shows a missing or extra random draw in the frame where it
    // happens, not later as an unexplained drift in position.
    out << ",\"outFov\":" << node()->getFOV() << ",\"springs\":[" << race->m_springX.m_position << ","
        << race->m_springY.m_position << "," << race->m_springZ.m_position << "],\"tilt\":" << race->m_tilt
        << ",\"seedAfter\":" << Camera::GetRandomSeed() << "}";
  }
  out << "]}";
  EXPECT_EQ(car.powerBoost, false);  // run down by the camera
  kestrtest::TempDataFolder folder;
  const std::string path = folder.file("chase.json");
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // the model opens it.
  std::ofstream(path) << out.str();
  EXPECT_EQ(kestrtest::runCommand("/usr/bin/python3 " KESTR_SOURCE_DIR "/tests/game/camera/oracles/chase_model.py '" +
                                  path + "'"),
            0);
}

TEST_F(ChaseTest, FieldOfViewWidensWithSpeedAndPullsTheCameraForward) {
  Camera* race = raceCamera();
  CarState& car = cars.players[0];
  car.speed = 400;
  int frames = 0;
  // The offset grows by 0.25 a frame, and 35 / 0.25 = 140 frames. The limit of 1000 ends the loop
  // if the offset stops short of 35, so the test fails instead of hanging.
  while (race->m_fovOffset < 35 && frames < 1000) {
    race->Camera_Update(16);
    ++frames;
  }
  EXPECT_EQ(frames, 140);
  EXPECT_NEAR(node()->getFOV(), (60 + 35) * kDeg, 1e-5);
  // Without springs or jitter (speed 300 and below) the pull is 3.6 x 35 = 126 along z.
  car.speed = 160;
  // Slowing down takes the offset back by the same step, 35 - 0.25 = 34.75, not at once.
  race->Camera_Update(16);
  EXPECT_FLOAT_EQ(race->m_fovOffset, 34.75f);
  // Race kind 1 (before the start) keeps the offset at 0.
  menus.raceKind = 1;
  // Here the offset drops straight from 34.75 to 0 in one frame, without steps.
  race->Camera_Update(16);
  EXPECT_EQ(race->m_fovOffset, 0);
  EXPECT_NEAR(node()->getFOV(), 60 * kDeg, 1e-6);
}

TEST_F(ChaseTest, ThePullIsOneHundredTwentySixUnitsAtFullOffset) {
  Camera* race = raceCamera();
  race->SetCamPosConfigIndex(5);  // no springs
  CarState& car = cars.players[0];
  race->m_fovOffset = 35;
  // The speed has to stay high: at a low one the offset would lose a step before it is used, and
  // the pull would be 3.6 x 34.75 = 125.1.
  car.speed = 400;
  race->m_jitterTimer = 5;  // no new jitter target this frame
  race->Camera_Update(16);
  // The preset's z of -440 pulled 3.6 x 35 = 126 units towards the car.
  EXPECT_NEAR(node()->getPosition().Z, -440 + 126, 1e-3);
}

TEST_F(ChaseTest, NitroOffsetMovesInStepsOfSevenAndAHalf) {
  Camera* race = raceCamera();
  CarState& car = cars.players[0];
  car.boosting = true;
  car.nitroLevel = 2;
  race->Camera_Update(16);
  // At level 2 the offset heads for -10. The first step covers 7.5, the second stops at the target
  // instead of overshooting to -15; on release it goes back through -2.5 to 0 in the same way.
  EXPECT_EQ(race->m_nitroOffset, vector3df(0, 0, -7.5f));
  race->Camera_Update(16);
  EXPECT_EQ(race->m_nitroOffset, vector3df(0, 0, -10));
  car.boosting = false;
  race->Camera_Update(16);
  EXPECT_EQ(race->m_nitroOffset, vector3df(0, 0, -2.5f));
  race->Camera_Update(16);
  EXPECT_EQ(race->m_nitroOffset, vector3df(0, 0, 0));
}

TEST_F(ChaseTest, JitterIsZeroBelowThreeHundredAndHalfAtThreeFifty) {
  Camera* race = raceCamera();
  CarState& car = cars.players[0];
  car.speed = 299;
  for (int i = 0; i < 6; ++i) race->Camera_Update(16);
  EXPECT_EQ(race->m_jitter, vector3df());
  car.speed = 350;
  // An expired timer makes the next update draw a new target, so the seed set below is used in
  // that very frame.
  race->m_jitterTimer = 0;
  Camera::SetRandomSeed(77);
  unsigned seed = 77;
  // Repeats the camera's generator: 32-bit arithmetic that wraps, whose upper 16 bits are scaled
  // by 1/65535 to the range 0 to 1 and then to -a to a. Upper bits of 0 give -a, 65535 gives a.
  auto draw = [&seed](float a) {
    seed = seed * 1664525u + 1013904223u;
    return 2 * a * static_cast<float>(seed >> 16) * 1.5259022e-05f - a;
  };
  race->Camera_Update(16);
  // The order X, Y, Z matters. Y has a range of 0 and yields 0, but its draw still moves the seed
  // on, so leaving it out would give Z the wrong number.
  const float x = draw(4.5f), y = draw(0), z = draw(3);
  EXPECT_FLOAT_EQ(race->m_jitterTo.X, x);
  EXPECT_FLOAT_EQ(race->m_jitterTo.Y, y);
  EXPECT_FLOAT_EQ(race->m_jitterTo.Z, z);
  EXPECT_LE(std::fabs(x), 4.5f);
  race->Camera_Update(16);  // reached on the frame after
  EXPECT_EQ(race->m_jitter, race->m_jitterTo);
}

TEST_F(ChaseTest, SpringsMoveTheCameraOnlyWithPresetsThatUseThem) {
  Camera* race = raceCamera();
  race->SetCamPosConfigIndex(5);
  race->Camera_Update(16);
  const vector3df still = node()->getPosition();
  race->m_springY.m_velocity = 500;
  race->Camera_Update(16);
  EXPECT_EQ(node()->getPosition(), still);
  // Under preset 5 the spring is not merely ignored but stands still: a velocity of 500 has not
  // moved its position.
  EXPECT_EQ(race->m_springY.m_position, 0);
  race->SetCamPosConfigIndex(3);
  // Clears the velocity given above; otherwise it would act as soon as preset 3 uses the springs
  // and spoil the base position.
  race->ResetCamSpring();
  race->Camera_Update(16);
  const vector3df base = node()->getPosition();
  race->m_springY.m_velocity = 500;
  race->Camera_Update(16);
  EXPECT_GT(race->m_springY.m_position, 0);
  // The camera moves by the clamped value of the spring, which can be smaller than its raw
  // position.
  EXPECT_NEAR(node()->getPosition().Y - base.Y, race->m_springY.Clamped(), 1e-3);
}

TEST_F(ChaseTest, ALookAtPointIsTheTargetWhateverThePreset) {
  Camera* race = raceCamera();
  cars.players[0].position = vector3df(10, 0, 10);
  for (const int preset : {3, 10, 16}) {
    race->SetCamPosConfigIndex(preset);
    race->m_lookAtPoint = vector3df(500, 20, -800);
    race->Camera_Update(16);
    // Exact equality: the point is used as given, neither smoothed over frames nor offset by the
    // car, which is why the car stands away from the origin.
    EXPECT_EQ(node()->getTarget(), vector3df(500, 20, -800));
  }
}

TEST_F(ChaseTest, ReversingTurnsTheHeadingOnlyAboveWalkingPace) {
  Camera* race = raceCamera();
  CarState& car = cars.players[0];
  car.speed = -10;
  car.ownVelocity = vector3df(0.5f, 0, -0.5f);  // |W|^2 = 0.5
  race->Camera_Update(16);
  EXPECT_FLOAT_EQ(race->m_heading.W, 1);  // weight 1 onto the car's own rotation
  // The squared speed is now 800 instead of 0.5, far enough above the threshold for the direction
  // of travel to count.
  car.ownVelocity = vector3df(20, 0, -20);
  race->Camera_Update(16);
  // The heading moves 0.35 of the way towards the direction of travel.
  EXPECT_LT(race->m_heading.W, 1);
  // W is the cosine of half the turn, so a value above 0.9 means less than about 52 degrees: the
  // heading has started to turn but has not jumped.
  EXPECT_GT(race->m_heading.W, 0.9f);
}

TEST_F(ChaseTest, TheWallPullsTheCameraInAndTheFloorLiftsItFiftyUnits) {
  Camera* race = raceCamera();
  race->SetCamPosConfigIndex(5);
  world.wallHit = true;
  world.wallPoint = vector3df(7, 999, -33);
  world.floorHit = true;
  world.floorHeight = 12;
  race->m_jitterTimer = 5;
  race->Camera_Update(16);
  // X and Z come from the wall point, while the height is the floor's 12 + 50 = 62. The wall's 999
  // would show up here if the floor were tested first or left out.
  EXPECT_EQ(node()->getPosition(), vector3df(7, 62, -33));
  ASSERT_FALSE(world.wallRays.empty());
  EXPECT_EQ(world.wallRays.back().start, vector3df(0, 0, 0));
}

TEST_F(ChaseTest, NoFollowedCarMeansNoFrame) {
  Camera* race = raceCamera();
  race->Camera_Update(16);
  const vector3df before = node()->getPosition();
  // There is no player 3, so the lookup gives null and the update must change nothing. Car 0 is
  // moved away to show that the camera does not fall back to it.
  race->m_carIndex = 3;
  race->m_fovOffset = 7;
  cars.players[0].position = vector3df(1000, 0, 0);
  race->Camera_Update(16);
  EXPECT_EQ(node()->getPosition(), before);
  EXPECT_EQ(race->m_fovOffset, 7);
  // The same index 3 is now looked up among the traffic cars, where one exists, so frames run
  // again.
  race->m_followTraffic = true;
  cars.traffic[3].position = vector3df(0, 0, 500);
  race->Camera_Update(16);
  EXPECT_NE(node()->getPosition(), before);
}

TEST_F(ChaseTest, NitroShakeFollowsBoostTimeAndSpeed) {
  Camera* race = raceCamera();
  CarState& car = cars.players[0];
  car.boosting = true;
  car.nitroLevel = 2;
  car.speed = 325;  // half the speed factor
  car.nitroTime = 750;
  const vector3df half = race->ComputeCameraShake(0);
  // 750 ms is half of the 1500 ms build-up, so X lies midway between 0.3 and 0.65, at 0.475, and
  // half the speed factor makes it 0.2375. Y is 0.5 x 2 = 1.
  EXPECT_FLOAT_EQ(half.X, 0.5f * (0.3f + (0.65f - 0.3f) * 0.5f));
  EXPECT_FLOAT_EQ(half.Y, 0.5f * (4 * 0.5f));
  car.nitroTime = 1501;
  // Past 1500 ms the vertical part is gone and X stays at its full 0.65, still halved by the
  // speed; level 1 has a full value of 0.5 instead.
  EXPECT_EQ(race->ComputeCameraShake(0), vector3df(0.5f * 0.65f, 0, 0));
  car.nitroLevel = 1;
  EXPECT_EQ(race->ComputeCameraShake(0), vector3df(0.5f * 0.5f, 0, 0));
  menus.raceKind = 1;
  EXPECT_EQ(race->ComputeCameraShake(0), vector3df());
}

TEST_F(ChaseTest, TiltFollowsTheAccelerometerWithADeadZoneAndARateLimit) {
  Camera* race = raceCamera();
  // 0.02 radians is about 1.15 degrees, so the tilt must not creep even over ten updates.
  world.acceleration = vector3df(0, std::sin(0.02f), std::cos(0.02f));  // inside 2 degrees
  for (int i = 0; i < 10; ++i) race->UpdateTilt(16);
  EXPECT_EQ(race->m_tilt, 0);
  world.gyroscope = true;
  world.gyroRoll = -1.5f;  // far beyond 30 degrees
  race->UpdateTilt(100);
  // 47 degrees a second over 100 ms is 4.7 degrees, or 0.082 radians. The next call could add 47
  // degrees, so there the 30-degree limit decides.
  EXPECT_NEAR(race->m_tilt, 0.08203048f, 1e-6);  // 47 degrees a second
  race->UpdateTilt(1000);
  EXPECT_NEAR(race->m_tilt, 0.5235988f, 1e-6);  // never beyond 30 degrees
  // The roll stays as it was; the other screen orientation alone turns its sign, so the tilt has
  // to cross from +30 to -30 degrees.
  world.orientation = 3;
  for (int i = 0; i < 200; ++i) race->UpdateTilt(16);
  // The step shrinks with the square of what is left: it settles slowly on -30 degrees.
  EXPECT_NEAR(race->m_tilt, -0.5235988f, 2e-3);
  // The limit is approached from above and must not be overshot, which the tolerance in the
  // previous check would let through.
  EXPECT_GE(race->m_tilt, -0.5235988f);
  menus.raceKind = 1;
  race->UpdateTilt(16);
  // Race kind 1 sets the tilt to 0 in a single update, with no rate limit, although the gyroscope
  // still reports a large roll.
  EXPECT_EQ(race->m_tilt, 0);
}

}  // namespace
