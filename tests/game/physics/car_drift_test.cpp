// The player's drift: entry by steering ratio or buttons, the visual angle's rate, and the
// end rules (speed, brake after the grace time, counter-steering, the swing back with its
// kick).
#include <gtest/gtest.h>

#include <cmath>

#include "CarPhysicsFixture.h"

using strova::core::vector3df;

namespace {

struct CarDriftTest : kestrtest::CarPhysicsTest {
  // The player's car rolling straight at kmh with the steering at angle.
  PhysicCar* rolling(float kmh, float angle, eControlType control = CONTROL_PLAYER) {
    PhysicCar* car = make(control, true);
    place(car, vector3df(0, 0, 0), 0);
    car->m_localVelocity.set(0, 0, kmh / 3.6f);
    car->m_speed = kmh;
    car->m_gear = 5;  // no gearbox here: a gear that holds the speed under full throttle
    car->SetSteeringAngle(angle);
    return car;
  }
  // One normal step with the brake pressed: the entry test.
  static void pressBrake(PhysicCar* car) {
    pedals(car, 100, 20);
    car->UpdatePhysics(16, true);
  }
  static void onThrottle(PhysicCar* car, int ms, int total) {
    pedals(car, 100, 0);
    for (int t = 0; t < total; t += ms) car->UpdatePhysics(ms, true);
  }
  // The steering that makes GetSteeringAngle 0 in a drift to the positive side.
  float neutral() const { return -cars.maxSteer * 0.12f; }
};

}  // namespace

TEST_F(CarDriftTest, EntryNeedsBrakeSpeedRatioAndThePlayerControl) {
  const struct {
    float kmh, angle;
    eControlType control;
    int scheme;
    uint32_t buttons;
    bool drifts;
  } cases[] = {
      {60, 0.3f, CONTROL_PLAYER, 1, 0, true},    // ratio 0.6
      {60, 0.2f, CONTROL_PLAYER, 2, 0, false},   // ratio 0.4
      {39, 0.3f, CONTROL_PLAYER, 1, 0, false},   // too slow
      {60, 0.3f, CONTROL_AI, 1, 0, false},       // only the local player drifts
      {60, 0.0f, CONTROL_PLAYER, 0, 0x6, true},  // buttons: a steering button and the brake
      {60, 0.0f, CONTROL_PLAYER, 0, 0x4, false},
  };
  for (const auto& c : cases) {
    cars.scheme = c.scheme;
    cars.buttons = c.buttons;
    PhysicCar* car = rolling(c.kmh, c.angle, c.control);
    pressBrake(car);
    EXPECT_EQ((car->m_flags & PhysicCar::FLAG_DRIFT) != 0, c.drifts) << c.kmh << " " << c.angle << " " << c.scheme;
    EXPECT_TRUE(car->m_flags & PhysicCar::FLAG_DRIFT_USED || !c.drifts);
  }
}

TEST_F(CarDriftTest, OneDriftPerBrakePress) {
  PhysicCar* car = rolling(90, 0.3f);
  pressBrake(car);
  ASSERT_TRUE(car->m_flags & PhysicCar::FLAG_DRIFT);
  car->m_flags &= ~PhysicCar::FLAG_DRIFT;  // ended while the brake stays down
  car->m_localVelocity.set(0, 0, 25);
  pressBrake(car);
  EXPECT_FALSE(car->m_flags & PhysicCar::FLAG_DRIFT);
  pedals(car, 0, 0);
  car->UpdatePhysics(16, true);
  EXPECT_FALSE(car->m_flags & PhysicCar::FLAG_DRIFT_USED);
  pressBrake(car);
  EXPECT_TRUE(car->m_flags & PhysicCar::FLAG_DRIFT);
}

TEST_F(CarDriftTest, VisualAngleReachesFortyFiveAtEightyFiveDegreesPerSecond) {
  PhysicCar* car = rolling(100, 0.5f);
  car->m_flags |= PhysicCar::FLAG_DRIFT;
  car->m_driftDirection = 1;
  int ms = 0;
  while (car->m_driftVisualAngle > -45.0f && ms < 2000) {
    car->m_driftVisualAngle = car->ComputeVisualDriftRotation(1);
    ++ms;
  }
  EXPECT_EQ(ms, 530);  // 45 / 85 s: 529 ms are 44.965 degrees
  EXPECT_FLOAT_EQ(car->m_driftSteerGain, 0.12f);
  // No steering: 22 degrees; counter-steering: 22 degrees too.
  for (float angle : {neutral(), -0.4f}) {
    car->SetSteeringAngle(angle);
    for (int i = 0; i < 400; ++i) car->m_driftVisualAngle = car->ComputeVisualDriftRotation(1);
    EXPECT_FLOAT_EQ(car->m_driftVisualAngle, -22.0f) << angle;
  }
  // Ending: back at 22 / 280 degrees a millisecond.
  car->m_driftEnding = true;
  EXPECT_FLOAT_EQ(car->ComputeVisualDriftRotation(28), -22.0f + 2.2f);
}

TEST_F(CarDriftTest, TheBrakeEndsTheDriftOnlyAfterTheGraceTime) {
  PhysicCar* car = rolling(150, 0.35f);
  pressBrake(car);
  ASSERT_TRUE(car->m_flags & PhysicCar::FLAG_DRIFT);
  onThrottle(car, 10, 500);
  pressBrake(car);  // 516 ms of drift: not yet
  EXPECT_FALSE(car->m_driftEnding);
  onThrottle(car, 10, 330);
  ASSERT_FALSE(car->m_driftEnding);
  ASSERT_LE(car->m_driftTimeMs, 850);
  pressBrake(car);
  EXPECT_TRUE(car->m_driftEnding);
  EXPECT_GT(car->m_speed, 40);
}

TEST_F(CarDriftTest, CounterSteeringEndsTheDriftAfter266ms) {
  const struct {
    int scheme;
    uint32_t buttons;
    int endsAfter;
  } cases[] = {{1, 0, 266}, {0, 0x6, 300}};
  for (const auto& c : cases) {
    cars.scheme = c.scheme;
    cars.buttons = c.buttons;
    PhysicCar* car = rolling(150, 0.35f);
    pressBrake(car);
    ASSERT_TRUE(car->m_flags & PhysicCar::FLAG_DRIFT);
    onThrottle(car, 10, 860);
    ASSERT_FALSE(car->m_driftEnding);
    car->SetSteeringAngle(-0.3f);
    int counted = 0;
    while (!car->m_driftEnding && counted < 1000) {
      car->UpdatePhysics(1, true);
      ++counted;
    }
    EXPECT_EQ(counted, c.endsAfter) << c.scheme;
    EXPECT_EQ(car->m_driftCounterSteerMs, c.endsAfter);
  }
}

TEST_F(CarDriftTest, ASlowDriftEndsAfterTheSwingBackWithASmallKick) {
  const struct {
    float kmh;
    float kick;
  } cases[] = {{41, 10}, {150, 60}};
  for (const auto& c : cases) {
    PhysicCar* car = rolling(c.kmh, 0.35f);
    for (PhysicWheel& w : car->m_wheels) w.m_speedLimit = 1e9f;  // springs keep every kick
    pressBrake(car);
    ASSERT_TRUE(car->m_flags & PhysicCar::FLAG_DRIFT) << c.kmh;
    onThrottle(car, 10, 20);  // the drift direction is taken in its first step
    ASSERT_EQ(car->m_driftDirection, 1);
    const bool slow = c.kmh < 100;
    // Slow: straight on, the engine brakes the car below 40. Fast: a little steering into
    // the drift (its steering kick lands on the same wheels) and an end rule's request.
    car->SetSteeringAngle(slow ? neutral() : 0.05f);
    if (slow) {
      pedals(car, 0, 0);
    } else {
      onThrottle(car, 10, 300);
      car->m_driftEnding = true;
    }
    int steps = 0;
    float before = 0;
    while ((car->m_flags & PhysicCar::FLAG_DRIFT) && steps < 500) {
      before = car->m_wheels[0].m_offsetSpeed - car->m_wheels[1].m_offsetSpeed;
      car->UpdatePhysics(10, true);
      ++steps;
    }
    ASSERT_FALSE(car->m_flags & PhysicCar::FLAG_DRIFT) << c.kmh;
    EXPECT_GE(car->m_driftVisualAngle, 0);  // swung back past zero
    const float kick = car->m_wheels[0].m_offsetSpeed - car->m_wheels[1].m_offsetSpeed - before;
    if (slow) {
      // Out of the drift, the stored steering leans the body the other way in the same step.
      const float lean = std::fmin(car->m_speed / (265 * 0.5f), 1.0f) * 0.12f * 25;
      EXPECT_NEAR(kick, 10 - lean, 1e-3);
      EXPECT_EQ(car->m_driftEntrySin, 0);
      EXPECT_LT(car->m_speed, 40);
    } else {
      EXPECT_GE(kick, 60);
      EXPECT_LT(kick, 61);
      EXPECT_NE(car->m_driftEntrySin, 0);
    }
  }
}

TEST_F(CarDriftTest, DriftYawIsClampedAndCounterSteerTorqueIsCut) {
  PhysicCar* car = rolling(150, 0.35f);
  pressBrake(car);
  ASSERT_TRUE(car->m_flags & PhysicCar::FLAG_DRIFT);
  car->SetPhysicsTimeFactor(10);
  car->m_yawRate = 50;
  const float yaw = car->m_rotation.Y;
  car->PostUpdatePhysics(10);
  float turned = car->m_rotation.Y - yaw;
  EXPECT_NEAR(turned, 5.585054f * 0.01f, 1e-5);
  // Counter-steering: the factor 0 takes the whole torque away.
  car->m_driftVisualAngle = -20;
  car->SetSteeringAngle(-0.3f);
  ASSERT_TRUE(car->IsDriftCounterSteer());
  const float yaw2 = car->m_rotation.Y;
  car->PostUpdatePhysics(10);
  EXPECT_NEAR(car->m_rotation.Y, yaw2, 1e-6);
}
