// The car on the floor: wheels landing or falling, off-ground bits, landing kicks after
// long flights, the camera's landing shake, the smoothing ring, the suspension spring and
// the two-wheeler rider's cycle.
#include <gtest/gtest.h>

#include <cmath>

#include "CarPhysicsFixture.h"
#include "platform/hub/Game.h"
#include "support/game/CameraScene.h"

using strova::core::vector3df;

namespace {

struct CarGroundTest : kestrtest::CarPhysicsTest {
  PhysicCar* grounded(int ms) {
    PhysicCar* car = make(CONTROL_AI);
    place(car, vector3df(0, 0, 0), 0);
    car->SetPhysicsTimeFactor(ms);
    return car;
  }
  // Both axles' rings hold a fall speed giving the fall distance per step, with no gravity.
  static void fallBy(PhysicCar* car, float distance) {
    car->m_gravityForce[1] = car->m_gravityForce[4] = 0;
    for (AxleFallRing& ring : car->m_axleFallSpeed)
      ring.m_values[ring.m_index] = distance / (WORLD_UNITS_PER_METRE * car->m_stepSeconds);
  }
};

}  // namespace

TEST_F(CarGroundTest, AWheelLandsWithinTheFallDistanceAndOtherwiseKeepsFalling) {
  const struct {
    float above;
    bool lands;
  } cases[] = {{0.5f, true}, {3.0f, false}, {0.6f + 73.6f * 0.016f - 0.01f, true}, {-1.0f, true}};
  for (const auto& c : cases) {
    PhysicCar* car = grounded(16);
    fallBy(car, 0.6f);
    for (PhysicWheel& w : car->m_wheels) w.m_contactPoint.Y = c.above;
    car->UpdateGroundPosition(false, false);
    for (const PhysicWheel& w : car->m_wheels) {
      EXPECT_EQ(w.m_onGround, c.lands) << c.above;
      EXPECT_FLOAT_EQ(w.m_contactPoint.Y, c.lands ? 0.0f : c.above - 0.6f) << c.above;
      EXPECT_EQ(w.m_surfaceKind, c.lands ? 0 : 11);
    }
    EXPECT_EQ((car->m_flags & PhysicCar::FLAG_AIRBORNE) == PhysicCar::FLAG_AIRBORNE, !c.lands) << c.above;
  }
}

TEST_F(CarGroundTest, AnAirborneCarClearsItsSurfaceFlags) {
  PhysicCar* car = grounded(16);
  car->UpdateRoadSurface();
  EXPECT_TRUE(car->m_flags & 0x4);  // kind 0 under the wheels
  fallBy(car, 0.1f);
  for (PhysicWheel& w : car->m_wheels) w.m_contactPoint.Y = 50;
  car->UpdateGroundPosition(false, false);
  car->UpdateRoadSurface();
  EXPECT_EQ(car->m_flags & PhysicCar::FLAG_AIRBORNE, PhysicCar::FLAG_AIRBORNE);
  EXPECT_EQ(car->m_flags & 0x3ffc, 0u);
  EXPECT_FLOAT_EQ(car->m_groundHeight, 49.9f);
}

// Two wheels that hung off the floor's edge on a floor 400 units below come back over the
// edge: they are lifted onto the floor, and the car stays on it. A floor that rose under a
// moving wheel by less than the wheel moved across it is a slope, whose rise the axle keeps
// as its vertical speed (it is what carries a car off the top of a ramp).
TEST_F(CarGroundTest, AWheelBackOverALedgeIsLiftedOntoItWithoutAThrowUpwards) {
  const struct {
    float below;  // how far under the floor the hanging wheels were
    float moved;  // how far each wheel moved across the floor in the step
    bool keepsRise;
  } cases[] = {{400, 0, false}, {400, 20, false}, {10, 20, true}};
  for (const auto& c : cases) {
    PhysicCar* car = grounded(16);
    car->UpdateGravity(false);
    for (int i : {1, 3}) {
      car->m_wheels[i].m_contactPoint.Y = -c.below;
      car->m_wheels[i].m_contactPoint.Z += c.moved;  // the contact holds the point negated
    }
    car->UpdateGroundPosition(false, false);
    for (const PhysicWheel& w : car->m_wheels) EXPECT_FLOAT_EQ(w.m_contactPoint.Y, 0.0f) << c.below;
    const float rise = car->m_axleFallSpeed[0].m_values[car->m_axleFallSpeed[0].m_index];
    if (c.keepsRise) {
      EXPECT_LT(rise, 0.0f) << "the slope's rise is an upward speed";
      continue;
    }
    float highest = 0;
    for (int n = 0; n < 60; ++n) {
      car->UpdateGravity(false);
      car->UpdateGroundPosition(false, false);
      highest = std::fmax(highest, car->m_groundHeight);
      EXPECT_FALSE(car->IsAirborne()) << c.below << " step " << n;
    }
    EXPECT_LT(highest, 1.0f) << c.below << " " << c.moved;
  }
}

// A car far above the track, beyond the reach of its wheels' floor rays (10000 units down),
// finds no floor under any wheel: it falls until the rays reach the floor and lands on it,
// rather than taking its wheels' own heights for a floor and staying up there.
TEST_F(CarGroundTest, ACarAboveTheReachOfItsFloorRaysFallsBackOntoTheFloor) {
  PhysicCar* car = grounded(16);
  car->SetPhysicPosition(vector3df(0, 12000, 0));
  for (PhysicWheel& w : car->m_wheels) w.m_contactPoint.Y = 12000;
  pedals(car, 0, 0);
  int landedAt = -1;
  for (int n = 0; n < 1500 && landedAt < 0; ++n) {
    car->UpdatePhysics(16, false);
    if (n == 60) {
      EXPECT_LT(car->m_position.Y, 11900.0f) << "the car falls from the start";
    }
    if (!car->IsAirborne() && car->m_position.Y < 10) landedAt = n;
  }
  ASSERT_GE(landedAt, 0) << car->m_position.Y;
  EXPECT_NEAR(car->m_position.Y, 0.0f, 1.0f);
  for (const PhysicWheel& w : car->m_wheels) EXPECT_TRUE(w.m_onGround);
}

TEST_F(CarGroundTest, OnlyLongFlightsEndWithTheLandingKick) {
  const struct {
    int flightMs;
    bool kicks;
  } cases[] = {{1400, false}, {1500, false}, {1600, true}};
  for (const auto& c : cases) {
    PhysicCar* car = grounded(16);
    fallBy(car, 0.6f);
    for (PhysicWheel& w : car->m_wheels) {
      w.m_onGround = false;
      w.m_contactPoint.Y = 0.3f;
    }
    car->m_flags |= PhysicCar::FLAG_AIRBORNE;
    car->m_airTimeMs = c.flightMs;
    car->UpdateGroundPosition(false, false);
    EXPECT_EQ(car->m_wheels[0].m_offsetSpeed == -300000.0f, c.kicks) << c.flightMs;
    EXPECT_EQ(car->m_wheels[3].m_offsetSpeed == 300000.0f, c.kicks);
    EXPECT_EQ(car->m_landingTimerMs, c.kicks ? 2000 : 0);
  }
}

TEST_F(CarGroundTest, ThePlayersLandingShakesTheCameraOnceAfter800ms) {
  Camera gameCamera(nullptr);
  SetCarCameraShakes(&camera);  // the game camera installs its own shakes when made
  kestrtest::CameraScene scene(&gameCamera);
  Game::SetScene(&scene);
  const struct {
    int flightMs;
    int shakes;
  } cases[] = {{700, 0}, {900, 1}};
  for (const auto& c : cases) {
    camera.landings = 0;
    PhysicCar* car = grounded(16);
    car->m_isPlayer = true;
    fallBy(car, 0.6f);
    for (PhysicWheel& w : car->m_wheels) w.m_contactPoint.Y = 0.3f;
    car->m_flags |= PhysicCar::FLAG_AIRBORNE;
    car->m_airTimeMs = c.flightMs;
    car->UpdateGroundPosition(false, false);
    EXPECT_EQ(camera.landings, c.shakes) << c.flightMs;
    if (c.shakes) {
      EXPECT_EQ(car->m_landingShakeMs, 300 - 16);
    }
  }
  Game::SetScene(nullptr);
}

TEST_F(CarGroundTest, TheRingSmoothsWithWeightsOldestFirst) {
  PhysicCar* car = grounded(16);
  AxleFallRing& ring = car->m_axleFallSpeed[0];
  const float values[4] = {1, 2, 3, 4};  // index 3 is the newest
  for (int i = 0; i < 4; ++i) ring.m_values[i] = values[i];
  ring.m_index = 3;
  car->UpdateVerticalVelocity(0);
  EXPECT_FLOAT_EQ(ring.m_values[3], 0.05f * 1 + 0.1f * 2 + 0.25f * 3 + 0.6f * 4);
}

TEST_F(CarGroundTest, TheOffsetSpringTakesOneRungeKuttaStep) {
  PhysicCar* car = grounded(16);
  for (PhysicWheel& w : car->m_wheels) {
    w.m_onGround = true;
    w.m_stiffness = 180;
    w.m_damping = 0;
    w.m_offset = 1;
    w.m_offsetSpeed = 0;
  }
  car->UpdateSuspension();
  // x'' = -(180 / 0.2) x: x = cos (30 t); one fourth-order step of 16 ms is within 1e-3.
  EXPECT_NEAR(car->m_wheels[0].m_offset, std::cos(30 * 0.016), 1e-3);
  EXPECT_NEAR(car->m_wheels[0].m_offsetSpeed, -30 * std::sin(30 * 0.016), 1e-2);
  // A car whose race car has not given its wheels a reference load has no heave spring,
  // rather than a heave of 0 / 0.
  for (int i = 0; i < 10; ++i) car->UpdateSuspension();
  for (const PhysicWheel& w : car->m_wheels) EXPECT_TRUE(std::isfinite(w.m_heave));
  EXPECT_TRUE(std::isfinite(car->m_suspensionHeight));
  EXPECT_TRUE(std::isfinite(car->m_bodyPitch));
}

TEST_F(CarGroundTest, TheRiderRisesHoldsAndFallsWhileTheNitroLasts) {
  PhysicCar* car = grounded(100);
  car->m_carFeatures = PhysicCar::FEATURE_TWO_WHEELS | PhysicCar::FEATURE_ANIMATED_DRIVER;
  car->SetNitroLevel(NITRO_LEVEL_0);
  const float pitch = 0.5235988f;
  // Per 100-ms step: state and the rider's angle after it.
  const struct {
    int state;
    float angle;
  } cycle[] = {
      {0, 0},  // the step that starts the cycle changes nothing else
      {0, 0}, {0, 0.2f * pitch}, {0, 0.4f * pitch}, {0, 0.6f * pitch}, {1, 0.8f * pitch},
      {1, pitch}, {1, pitch}, {1, pitch}, {1, pitch}, {1, pitch}, {1, pitch}, {1, pitch}, {1, pitch},
      {1, pitch}, {1, pitch}, {1, pitch}, {1, pitch}, {1, pitch}, {1, pitch}, {1, pitch}, {1, pitch},
      {1, pitch}, {1, pitch}, {1, pitch},
      {2, pitch},  // the hold ends and the fall starts in the same step
      {2, 0.8f * pitch}, {2, 0.6f * pitch}, {2, 0.4f * pitch}, {-1, 0},
      {0, 0},  // and again
  };
  int step = 0;
  for (const auto& c : cycle) {
    car->UpdateDriverAnimation();
    EXPECT_EQ(car->m_riderState, c.state) << "step " << step;
    EXPECT_NEAR(car->m_riderAngle, c.angle, 1e-6) << "step " << step;
    ++step;
  }
  // Losing the nitro while rising: the fall starts from the top with a full timer.
  car->UpdateDriverAnimation();
  car->UpdateDriverAnimation();
  ASSERT_EQ(car->m_riderState, 0);
  car->SetNitroLevel(NITRO_NONE);
  car->UpdateDriverAnimation();
  EXPECT_EQ(car->m_riderState, 2);
  EXPECT_NEAR(car->m_riderAngle, pitch, 1e-6);
  for (int i = 0; i < 5; ++i) car->UpdateDriverAnimation();
  EXPECT_EQ(car->m_riderState, -1);
  EXPECT_EQ(car->m_riderAngle, 0);
}

TEST_F(CarGroundTest, PitchAndRollComeFromTruncatedContactDifferences) {
  PhysicCar* car = grounded(16);
  // Front wheels 10.9 higher over a wheelbase: the difference is taken as 21 (2 x 10.9
  // truncated), the length as that of (0, 21, trunc (2 x the z gap)).
  const float front = 10.9f;
  car->m_wheels[0].m_contactPoint.Y = car->m_wheels[1].m_contactPoint.Y = front;
  car->m_wheels[2].m_contactPoint.Y = car->m_wheels[3].m_contactPoint.Y = 0;
  const vector3df f0 = car->m_wheels[0].m_contactPoint, f1 = car->m_wheels[1].m_contactPoint;
  const vector3df r0 = car->m_wheels[2].m_contactPoint, r1 = car->m_wheels[3].m_contactPoint;
  vector3df d = -((f0 + f1) - (r0 + r1));
  d.set(static_cast<float>(static_cast<int>(d.X)), static_cast<float>(static_cast<int>(d.Y)),
        static_cast<float>(static_cast<int>(d.Z)));
  car->UpdateGroundRotation();
  EXPECT_FLOAT_EQ(car->m_pitch, std::asin(d.Y / d.getLength()));
  EXPECT_EQ(car->m_roll, 0);
}
