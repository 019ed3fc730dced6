// The car's dynamics step: the frame of zero length, stopping in a forward gear, the
// torque curve read at the engine's limit, the turning switch, drive layouts, gears past
// the tables, remote corrections that are not finite, the speeds and nitro.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "CarPhysicsFixture.h"

using strova::core::vector3df;

namespace {

struct CarDynamicsTest : kestrtest::CarPhysicsTest {};

}  // namespace

TEST_F(CarDynamicsTest, AStepOfZeroMsOnlyStoresThePlayerFlag) {
  PhysicCar* car = make(CONTROL_PLAYER);
  place(car, vector3df(100, 0, 200), 0.5f);
  pedals(car, 100, 0);
  car->m_localVelocity.set(0, 0, 20);
  const vector3df position = car->m_position;
  const int rpm = car->m_rpm;
  car->UpdatePhysics(0, true);
  EXPECT_TRUE(car->IsPlayerCar());
  EXPECT_EQ(car->m_position, position);
  EXPECT_EQ(car->m_rpm, rpm);
  EXPECT_EQ(car->m_localVelocity, vector3df(0, 0, 20));
  EXPECT_EQ(car->m_speed, 0);
}

TEST_F(CarDynamicsTest, BrakingInAForwardGearStopsAtExactlyZero) {
  PhysicCar* car = make(CONTROL_AI);
  place(car, vector3df(0, 0, 0), 0);
  pedals(car, 100, 0);
  drive(car, 33, 60);
  ASSERT_GT(car->m_speed, 40);
  pedals(car, 0, 100);
  for (int i = 0; i < 300; ++i) {
    drive(car, 33, 1);
    ASSERT_GE(car->m_localVelocity.Z, 0) << "step " << i;
  }
  EXPECT_LT(car->m_speed, 0.01f);
  // A braking step larger than what is left of the speed stops the car at exactly 0, and
  // the side velocity with it; it does not roll backwards.
  car->m_localVelocity.set(0.5f, 0, 0.01f);
  car->m_speed = 30;  // the traction of the last step's speed
  drive(car, 33, 1);
  EXPECT_EQ(car->m_localVelocity.Z, 0);
  EXPECT_EQ(car->m_localVelocity.X, 0);
  drive(car, 33, 10);
  EXPECT_EQ(car->m_localVelocity.Z, 0);
  EXPECT_EQ(car->m_speed, 0);
  EXPECT_EQ(car->m_yawRate, 0);
  // Only reverse moves it backwards.
  car->m_inputFlags = PhysicCar::INPUT_REVERSE | PhysicCar::INPUT_ACCELERATE;
  car->SetCurrentThrottle(100);
  car->SetCurrentBrake(0);
  drive(car, 33, 30);
  EXPECT_EQ(car->m_gear, 0);
  EXPECT_LT(car->m_localVelocity.Z, 0);
}

TEST_F(CarDynamicsTest, TorqueAtTheEngineLimitReadsSamplesSixtyAndSixtyOne) {
  PhysicCar* car = make(CONTROL_AI);
  car->m_rawAttributes[CarAttributes::MAX_RPM] = 7000;
  for (int i = 0; i < car->m_torqueSampleCount; ++i) car->m_torqueCurve[i] = 100 + i;
  const struct {
    int rpm;
    float torque;  // (curve[i] f + curve[i+1] (100 - f)) x throttle / 10000, weights as written
  } cases[] = {
      {7000, 161.0f},                           // i 60, f 0: sample 61 alone
      {6950, (159.0f * 50 + 160.0f * 50) / 100},  // i 59, f 50
      {2000, 111.0f},                           // the lower limit: sample 11
  };
  for (const auto& c : cases) {
    car->SetPhysicsTimeFactor(33);
    car->m_rpm = c.rpm;
    car->m_wheelSpeed = 0;
    car->m_gear = 1;
    car->m_shiftTimer = 0;
    car->m_nitroLevel = NITRO_NONE;
    pedals(car, 100, 0);
    // The smoothed engine speed only falls: hold it with the wheel speed of this rpm.
    car->m_wheelSpeed = (static_cast<float>(c.rpm) + 0.5f) / car->m_gearRpmFactor[1];
    car->UpdateThrottle(false);
    ASSERT_EQ(car->m_rpm, c.rpm);
    EXPECT_FLOAT_EQ(car->m_engineTorque, c.torque) << c.rpm;
  }
  // The nitro adds its raw extra torque.
  car->m_rpm = 7000;
  car->m_wheelSpeed = 7000.5f / car->m_gearRpmFactor[1];
  car->m_nitroLevel = NITRO_LEVEL_2;
  car->UpdateThrottle(false);
  EXPECT_FLOAT_EQ(car->m_engineTorque, 161.0f + 120.0f);
}

TEST_F(CarDynamicsTest, TurningSwitchesToTheHighSpeedModelAtTwo) {
  PhysicCar* car = make(CONTROL_AI);
  const struct {
    float speed, wheelSpeed, localSpeed;
    uint32_t flags;
    bool high;
  } cases[] = {
      {2.0f, 2.0f, 2.0f, 0, true},
      {1.99f, 1.99f, 5.0f, 0, false},
      {1.0f, 1.0f, 5.0f, PhysicCar::FLAG_SLIDING, true},
      {50.0f, 10.0f, 1.99f, 0, false},
      {-2.0f, 0.0f, 2.0f, 0, true},
  };
  for (const auto& c : cases) {
    car->m_speed = c.speed;
    car->m_wheelSpeed = c.wheelSpeed;
    car->m_localVelocity.set(0, 0, c.localSpeed);
    car->m_flags = c.flags;
    EXPECT_EQ(car->TurnsAtHighSpeed(), c.high) << c.speed << " " << c.localSpeed;
  }
}

// A steering sine in the denormals makes the turning radius overflow: the car drives
// straight on instead of taking a side speed of infinity times zero.
TEST_F(CarDynamicsTest, ASteeringSineTooSmallForARadiusDrivesStraight) {
  PhysicCar* car = make(CONTROL_AI);
  car->m_speed = 6.4f;
  car->m_flags = 0;
  car->m_stepSeconds = 0.016f;
  car->m_steerSin = -1.5e-41f;
  car->UpdateTurning_HighSpeed();
  EXPECT_EQ(car->m_localVelocity.X, 0.0f);
  EXPECT_EQ(car->m_yawRate, 0.0f);
  EXPECT_EQ(car->m_sideSlip, 0.0f);
}

TEST_F(CarDynamicsTest, DriveLayoutsSplitTheTorque) {
  const struct {
    int layout;
    bool moves;
  } cases[] = {{0, true}, {1, true}, {2, true}, {3, false}, {-1, false}};
  for (const auto& c : cases) {
    kestrtest::SCarPhysics pack = kestrtest::sampleRaceCar();
    pack.Raw[CarAttributes::DRIVE_LAYOUT] = c.layout;
    writeCar(pack);
    PhysicCar* car = make(CONTROL_AI);
    ASSERT_NE(car, nullptr);
    place(car, vector3df(0, 0, 0), 0);
    pedals(car, 100, 0);
    drive(car, 33, 30);
    if (c.moves) {
      EXPECT_GT(car->m_speed, 10) << c.layout;
    } else {
      EXPECT_EQ(car->m_speed, 0) << c.layout;
      EXPECT_EQ(car->m_wheelSpeed, 0) << c.layout;
    }
  }
}

TEST_F(CarDynamicsTest, GearsPastTheTablesAreHeldAtSeven) {
  kestrtest::SCarPhysics pack = kestrtest::sampleRaceCar();
  pack.Raw[CarAttributes::TOP_GEAR] = 12;
  writeCar(pack);
  PhysicCar* car = make(CONTROL_AI);
  ASSERT_NE(car, nullptr);
  place(car, vector3df(0, 0, 0), 0);
  pedals(car, 100, 0);
  car->m_gear = 7;
  car->m_shiftTimer = 10;  // a change up from the last gear of the tables
  car->m_nitroLevel = NITRO_LEVEL_1;
  drive(car, 33, 5);
  EXPECT_EQ(car->m_gear, 7);
  car->m_gear = 11;  // a gear the car control could set from a bad pack
  drive(car, 33, 3);
  EXPECT_TRUE(std::isfinite(car->m_rpm));
  EXPECT_TRUE(std::isfinite(car->m_wheelSpeed));
}

TEST_F(CarDynamicsTest, RemoteCorrectionsSnapBlendAndRefuseNonFiniteValues) {
  PhysicCar* car = make(CONTROL_REMOTE_HUMAN);
  place(car, vector3df(0, 0, 0), 0);
  car->m_netCorrectionMs = 1000;
  car->m_netPosition.set(500, 0, 700);
  car->m_netYaw = 1.0f;
  drive(car, 33, 1);
  EXPECT_FLOAT_EQ(car->m_position.X, 500);
  EXPECT_FLOAT_EQ(car->m_position.Z, 700);
  EXPECT_FLOAT_EQ(car->m_rotation.Y, 1.0f);
  EXPECT_EQ(car->m_netCorrectionMs, 0);

  car->m_netCorrectionMs = 20;  // blends min(timer, ms) ms of the deltas
  car->m_netPositionDelta.set(1, 0, 0);
  car->m_netYawDelta = 0;
  const float x = car->m_position.X;
  drive(car, 33, 1);
  EXPECT_NEAR(car->m_position.X, x + 20, 1e-3);
  EXPECT_EQ(car->m_netCorrectionMs, 0);

  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (int which = 0; which < 2; ++which) {
    car->m_netCorrectionMs = 1000;
    car->m_netPosition = which == 0 ? vector3df(nan, 0, 0) : vector3df(1, 0, 1);
    car->m_netYaw = which == 1 ? std::numeric_limits<float>::infinity() : 0.0f;
    drive(car, 33, 2);
    EXPECT_TRUE(std::isfinite(car->m_position.X) && std::isfinite(car->m_position.Z)) << which;
    EXPECT_TRUE(std::isfinite(car->m_rotation.Y)) << which;
    EXPECT_EQ(car->m_netCorrectionMs, 0);
  }
}

TEST_F(CarDynamicsTest, SpeedsAndNitro) {
  PhysicCar* car = make(CONTROL_AI);
  car->m_speed = 100;
  car->m_speedFactor = 1.1f;
  car->m_nitroSpeedFactor = 1.3f;
  const struct {
    eControlType control;
    int nitro;
    uint32_t input;
    bool boosting;
  } cases[] = {
      {CONTROL_AI, NITRO_NONE, PhysicCar::INPUT_ACCELERATE, false},
      {CONTROL_AI, NITRO_LEVEL_0, 0, false},
      {CONTROL_AI, NITRO_LEVEL_0, PhysicCar::INPUT_ACCELERATE, true},
      {CONTROL_REMOTE_HUMAN, NITRO_LEVEL_1, 0, true},
      {CONTROL_KEEP, NITRO_LEVEL_2, 0, true},
      {CONTROL_REMOTE_AI, NITRO_LEVEL_2, 0, false},
  };
  for (const auto& c : cases) {
    car->SetCarControlType(c.control);
    car->SetNitroLevel(static_cast<eNitroLevel>(c.nitro));
    car->m_inputFlags = c.input;
    EXPECT_EQ(car->IsNitroBoosting(), c.boosting) << c.control << " " << c.nitro;
    EXPECT_FLOAT_EQ(car->GetCurrentSpeed(true), 100);
    EXPECT_FLOAT_EQ(car->GetCurrentSpeed(false), c.boosting ? 130 : 110);
  }
  car->SetCurrentThrottle(150);
  car->SetCurrentBrake(-3);
  EXPECT_EQ(car->m_throttle, 100);
  EXPECT_EQ(car->m_brake, 0);
  car->ReverseThrottleAndBreak();
  EXPECT_EQ(car->m_throttle, 0);
  EXPECT_EQ(car->m_brake, 100);
}

TEST_F(CarDynamicsTest, TheChangeUpDropIsDrawnOncePerChange) {
  PhysicCar* car = make(CONTROL_AI);
  car->SetPhysicsTimeFactor(20);
  PhysicCar::SetRandomSeed(777);
  // getRand (-500, 499) from the same seed: two steps.
  uint32_t seed = 777;
  seed = seed * 1664525u + 1013904223u;
  seed = seed * 1664525u + 1013904223u;
  const int drop = -500 + static_cast<int>((seed >> 16) % 1000u) + 900;
  car->m_rpm = 6000;
  car->m_gear = 2;
  car->m_shiftTimer = 100;
  car->m_rpmDrop = -1;
  car->UpdateThrottle(false);
  EXPECT_EQ(car->m_rpmDrop, drop);
  EXPECT_EQ(car->m_rpm, 6000 - drop * 20 / 280);
  EXPECT_EQ(car->m_engineTorque, 0);  // no torque while changing
  const uint32_t after = PhysicCar::GetRandomSeed();
  for (int i = 0; i < 4; ++i) car->UpdateThrottle(false);
  EXPECT_EQ(PhysicCar::GetRandomSeed(), after);
  EXPECT_EQ(car->m_gear, 3);
  EXPECT_EQ(car->m_rpmDrop, -1);
  EXPECT_EQ(car->m_shiftTimer, 0);
}

TEST_F(CarDynamicsTest, TheLiteStepOnlyCarriesTheCarAlong) {
  PhysicCar* car = make(CONTROL_AI);
  place(car, vector3df(0, 0, 0), 0);
  car->m_localVelocity.set(0, 0, 10);
  car->m_carImpactPush = 1;
  car->UpdatePhysicsLite(33, false);
  const float m = car->m_attributes[CarAttributes::MASS], share = car->m_attributes[CarAttributes::FRONT_MASS_SHARE];
  EXPECT_FLOAT_EQ(car->m_gravityForce[1], -9.80665f * m * share);
  EXPECT_FLOAT_EQ(car->m_gravityForce[4], -9.80665f * m * (1 - share));
  EXPECT_EQ(car->m_gravityForce[2], 0);
  EXPECT_EQ(car->m_localVelocity, vector3df(0, 0, 10));  // no vehicle model
  EXPECT_NEAR(car->m_position.Z, 920 * 0.033f, 1e-3);
  EXPECT_NEAR(car->m_speed, 36, 1e-3);
  EXPECT_FLOAT_EQ(car->m_carImpactPush, 1 - 0.009f * 33);
  EXPECT_EQ(car->m_stepsPerSecond, 30);
  const vector3df before = car->m_position;
  car->UpdatePhysicsLite(0, false);
  EXPECT_EQ(car->m_position, before);
}
