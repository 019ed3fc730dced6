// The display attitude of the car's node against rotations built with glm from the same
// formulas, and the display pitch and roll with the surface tremble.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "CarTestFixture.h"
#include "scene/nodes/CEmptySceneNode.h"

namespace {

using cartest::CarTest;
using strova::core::quaternion;
using strova::core::vector3df;

// Builds the expected attitude of a car from single-axis glm rotations and compares it with what
// the car code writes to its node or returns. The tests go from the full node placement, through
// the cases that leave the node alone, to the bank and tilt rotation, and then to the display
// angles that are limited over time and disturbed by the surface. They set the car's fields
// directly and call one step at a time, so a result depends on values left by earlier calls on the
// same car. In the glm products the rightmost rotation acts first, so the order of factors is part
// of what is checked.
glm::quat qx(float a) { return glm::angleAxis(a, glm::vec3(1, 0, 0)); }
glm::quat qy(float a) { return glm::angleAxis(a, glm::vec3(0, 1, 0)); }
glm::quat qz(float a) { return glm::angleAxis(a, glm::vec3(0, 0, 1)); }

// Equal as rotations (q and -q are the same rotation).
void expectSame(const quaternion& q, const glm::quat& g, float tol, int i) {
  // A negative dot product means the two quaternions lie on opposite signs, so the expected one is
  // flipped before the components are compared one by one.
  const float dot = q.X * g.x + q.Y * g.y + q.Z * g.z + q.W * g.w;
  const float s = dot < 0 ? -1.0f : 1.0f;
  EXPECT_NEAR(q.X, s * g.x, tol) << i;
  EXPECT_NEAR(q.Y, s * g.y, tol) << i;
  EXPECT_NEAR(q.Z, s * g.z, tol) << i;
  EXPECT_NEAR(q.W, s * g.w, tol) << i;
}

struct CarAttitudeTest : CarTest {
  // An empty node is enough, since the tests only read back the position and rotation written to
  // it.
  RaceCar* withNode(eControlType type) {
    RaceCar* car = race(1, type);
    car->m_node = new strova::scene::CEmptySceneNode(1);
    return car;
  }
};

TEST_F(CarAttitudeTest, NodeRotationsMatchGlmForRandomBodies) {
  // The fixed seed repeats the same bodies in every run; adding or moving a draw changes all
  // bodies after it.
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> angle(-3.1f, 3.1f), small(-0.4f, 0.4f);
  RaceCar* car = withNode(CONTROL_AI);
  RaceCar* own = withNode(CONTROL_KEEP);
  for (int i = 0; i < 1000; ++i) {
    RaceCar* c = i % 4 == 3 ? own : car;
    const float rx = small(rng), ry = angle(rng), rz = small(rng);
    c->m_rotation = vector3df(rx, ry, rz);
    c->m_pitch = small(rng), c->m_roll = small(rng);
    c->m_driftVisualAngle = small(rng) * 60;
    // The periods 4, 5 and 7 share no factor, so every mix of car, crash and two wheels occurs
    // within 140 rounds; round 35, for instance, is the CONTROL_KEEP car crashed on two wheels.
    const bool crash = i % 5 == 0, moto = i % 7 == 0;
    c->m_collisionFlags = crash ? PhysicCar::COLLISION_CRASH_MODE : 0u;
    c->m_carFeatures = moto ? PhysicCar::FEATURE_TWO_WHEELS : 0u;
    c->m_riderAngle = small(rng);
    c->m_position = vector3df(angle(rng) * 100, angle(rng) * 10, angle(rng) * 100);
    glm::quat t;
    // Crash mode is tested first and so wins over the control type. It yaws between pitch and
    // roll, whereas the other two yaw first; only the last case takes m_pitch and m_roll in place
    // of the body's own angles.
    if (crash)
      t = qz(-rz) * qy(-ry) * qx(-rx);
    else if (c == own)
      t = qz(-rz) * qx(-rx) * qy(-ry);
    else
      t = qz(c->m_roll) * qx(-c->m_pitch) * qy(-ry);
    glm::quat o = qy(c->m_driftVisualAngle * 3.14159265f / 180.0f);
    if (moto) o = qx(c->m_riderAngle) * o;
    const glm::quat target = o * t;
    // Right after a reset the node jumps; the next placement covers a quarter.
    c->m_resetDisplay = true;  // as ResetPhysicValues leaves it
    // The same two cars serve all rounds, so without the jump the attitude left by the previous
    // round would be blended in.
    c->UpdateNodePosAndRot();
    expectSame(c->m_node->getRotation(), target, 2e-5f, i);
    const float lift = moto ? std::sin(c->m_riderAngle) * c->m_lengthBack : 0.0f;
    EXPECT_NEAR(c->m_node->getPosition().Y, c->m_position.Y + lift, 1e-3f) << i;
    // The real rotation takes the offset out: the attitude without drift and rider.
    expectSame(c->GetRotationReal(), t, 3e-5f, i);
    const glm::quat start = target;
    c->m_rotation.Y += 0.8f;
    const glm::quat next = o * (crash ? qz(-rz) * qy(-c->m_rotation.Y) * qx(-rx)
                                      : (c == own ? qz(-rz) * qx(-rx) * qy(-c->m_rotation.Y)
                                                  : qz(c->m_roll) * qx(-c->m_pitch) * qy(-c->m_rotation.Y)));
    c->UpdateNodePosAndRot();
    // Only the yaw changed, so start and next are 0.8 radians apart in each of the three orders
    // and a quarter step turns the node by 0.2 radians.
    expectSame(c->m_node->getRotation(), glm::slerp(start, glm::dot(start, next) < 0 ? -next : next, 0.25f), 1e-4f, i);
  }
}

TEST_F(CarAttitudeTest, DisplayCarsAndCrashAnimationsAreNotPlaced) {
  RaceCar* shown = withNode(CONTROL_DISPLAY);
  RaceCar* crashing = withNode(CONTROL_AI);
  crashing->m_crashAnim = 2;
  for (RaceCar* c : {shown, crashing}) {
    // These values differ from the node's initial ones, so a placement by mistake would show in
    // either check.
    c->m_rotation = vector3df(0, 1, 0);
    c->m_position = vector3df(5, 5, 5);
    c->UpdateNodePosAndRot();
    EXPECT_EQ(c->m_node->getRotation(), quaternion(0, 0, 0, 1));
    EXPECT_EQ(c->m_node->getPosition(), vector3df(0, 0, 0));
  }
  // A four-wheeled car without drift: the offset is the identity.
  RaceCar* car = withNode(CONTROL_AI);
  car->m_rotation = vector3df(0, 1, 0);
  car->UpdateNodePosAndRot();
  EXPECT_EQ(car->GetRotationReal(), car->m_node->getRotation());
  EXPECT_EQ(car->GetRotationReal(), car->GetRotationReal());
}

// On four wheels the result is the body angle minus the car angle: 0.3 - 0.1 = 0.2 in pitch and
// -0.2 - 0.05 = -0.25 in roll, with m_tilt and m_bodyLean ignored. Two-wheelers and traffic cars
// use those two fields directly. The first flag switches the pitch part, the second the roll part.
TEST_F(CarAttitudeTest, BankTiltByModel) {
  RaceCar* car = race(1, CONTROL_AI);
  car->m_bodyPitch = 0.3f, car->m_pitch = 0.1f, car->m_bodyRoll = -0.2f, car->m_roll = 0.05f;
  car->m_tilt = 0.7f, car->m_bodyLean = 0.6f;
  quaternion q;
  car->GetBankTiltRotation(q, true, true);
  expectSame(q, qx(0.2f) * qz(-0.25f), 1e-6f, 0);
  car->GetBankTiltRotation(q, false, true);
  expectSame(q, qz(-0.25f), 1e-6f, 1);
  car->GetBankTiltRotation(q, false, false);
  EXPECT_EQ(q, quaternion(0, 0, 0, 1));
  car->m_carFeatures = PhysicCar::FEATURE_TWO_WHEELS;
  car->GetBankTiltRotation(q, true, true);
  expectSame(q, qx(0.7f) * qz(0.6f), 1e-6f, 2);
  TrafficCar* traffic = trafficCar(0);
  traffic->m_tilt = 0.1f, traffic->m_bodyLean = 0.2f;
  traffic->GetBankTiltRotation(q, true, false);
  expectSame(q, qx(0.1f), 1e-6f, 3);
}

TEST_F(CarAttitudeTest, DisplayAnglesAreRateLimitedAndClamped) {
  RaceCar* car = race(1, CONTROL_AI);
  // Attribute 8 divides the transfer and the side slip, so scaling the inputs by it makes the test
  // independent of the sample car's mass.
  const float mass = car->m_attributes[8];
  car->m_longTransfer = 100 * mass;  // far beyond the clamp
  float pitch = 0, roll = 0;
  car->ComputeDisplayCarAngle(20, pitch, roll);
  EXPECT_NEAR(car->m_displayPitch, 20 * 0.0010471976f, 1e-7f);  // 1.2 degrees in 20 ms
  EXPECT_NEAR(pitch, car->m_displayPitch * (1 - car->m_attributes[41]), 1e-7f);
  RaceCar* slip = race(2, CONTROL_AI);
  slip->m_sideSlip = 3.0f * slip->m_attributes[8];  // settles at 3 per unit mass, beyond the clamp
  slip->ComputeDisplayCarAngle(20, pitch, roll);
  EXPECT_NEAR(slip->m_displayRoll, -20 * 0.00069813174f, 1e-7f);  // 0.8 degrees
  // Base roll -16 degrees plus the -2 degree kick, times the height weight of A(7).
  const float h = slip->m_attributes[7];
  // The weight rises from 0.2 at a height of 0.2 to 1 at 0.6; a height of 0.4 gives 0.6.
  const float w = h < 0.2f ? 0.2f : h > 0.6f ? 1.0f : (h - 0.2f) * 2.0f + 0.2f;
  // At the rate checked above a 40 ms call moves at most 1.6 degrees, so even the full 18 degrees
  // are reached in 12 calls and the rest show that the angle holds.
  for (int i = 0; i < 100; ++i) slip->ComputeDisplayCarAngle(40, pitch, roll);
  EXPECT_NEAR(slip->m_displayRoll, -(0.27925268f + 0.034906585f) * w, 1e-5f);
}

TEST_F(CarAttitudeTest, AStandingCarOnAHalfSurfaceRollsWithoutTremble) {
  RaceCar* car = race(1, CONTROL_AI);
  car->m_flags = 0x10;  // kind 3 under some wheel
  // Wheels 0 and 2 form one side, so the kind differs between the sides but not between front and
  // rear: a 5 degree roll and no pitch.
  car->m_wheels[0].m_surfaceKind = car->m_wheels[2].m_surfaceKind = 3;
  car->m_wheels[1].m_surfaceKind = car->m_wheels[3].m_surfaceKind = 0;
  car->m_speed = 2;
  float pitch = 0, roll = 0;
  car->ComputeDisplayCarAngle(1, pitch, roll);
  EXPECT_FLOAT_EQ(car->m_trembleRoll, 0.08726647f);
  EXPECT_EQ(car->m_tremblePitch, 0.0f);
  EXPECT_EQ(car->m_trembleTimer, 40);
  // The modifier alone: front pair on kind 2 with a roll written as well.
  float r = 0, p = 0;
  car->m_flags = 0x20;
  // Wheels 0 and 1 now match as a pair, and so do 0 and 2, so both angles are written, the pitch
  // at a quarter of 5 degrees.
  car->m_wheels[0].m_surfaceKind = car->m_wheels[1].m_surfaceKind = car->m_wheels[2].m_surfaceKind = 2;
  car->m_wheels[3].m_surfaceKind = 0;
  car->ComputeDisplaySurfaceModifierCarAngle(r, p);
  EXPECT_FLOAT_EQ(r, 0.08726647f);
  EXPECT_FLOAT_EQ(p, -0.08726647f * 0.25f);
  car->m_flags = 0;
  // Starting from 1 shows that without a surface flag the outputs are left untouched, not cleared.
  r = p = 1;
  car->ComputeDisplaySurfaceModifierCarAngle(r, p);
  EXPECT_EQ(r, 1.0f);
  EXPECT_EQ(p, 1.0f);
  // Fast over kind 6 under wheel 0: a roll tremble between -5 degrees and 0.
  car->m_flags = 0x800;
  car->m_speed = 250;
  car->m_trembleTimer = 0;
  for (int i = 0; i < 50; ++i) {
    // Clearing the timer keeps the previous call's countdown out of this one; the roll is checked
    // against a range because its exact value is not fixed.
    car->m_trembleTimer = 0;
    car->ComputeDisplayCarAngle(1, pitch, roll);
    EXPECT_LE(car->m_trembleRoll, 0.0f);
    EXPECT_GE(car->m_trembleRoll, -0.08726647f);
  }
  quaternion q;
  car->GetSurfaceTrembleRotation(0, q, 0.0f);
  EXPECT_EQ(q, quaternion(0, 0, 0, 1));
}

}  // namespace
