// The rigid body: rotation and angle reduction, the accumulators, integration and the
// crash step, as tables of the edge cases and as a long script replayed by an
// independent float32 integrator; and its collision shape.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>

#include "game/collision/CCollidable.h"
#include "game/collision/CCollisionRecords.h"
#include "game/physics/PhysicObject.h"
#include "support/TempDataFolder.h"

using strova::core::vector3df;

namespace {
// Exercises PhysicObject and the collision shapes CCollidable and CCollisionBody directly, with no
// game or scene around them. The body tests that walk a table build a new body for each case, so
// forces left in one accumulator never reach the next. A step needs SetPhysicsTimeFactor first,
// because a body starts with a step length of 0. The last test runs one body through 600 steps,
// records each step's inputs and the resulting pose as JSON, and lets a Python script's exit
// status decide the result.
const float TWO_PI = 6.2831855f;
}

TEST(RigidBody, StartsAtRestAndDoesNotMoveWithoutAStep) {
  PhysicObject body;
  EXPECT_EQ(body.m_timeStep, 0);
  EXPECT_TRUE(body.m_collidable.m_dirtyFlags & CCollidable::DIRTY_ROTATION);
  body.m_velocity.set(10, 0, 0);
  body.AddForce(100, 0, 0, true, false);
  body.AddTorque(0, 1, 0, true);
  // With a step length of 0 the decaying force and torque must also come through whole, so their
  // decay has to depend on the step length and not on the number of calls.
  body.UpdatePhysics();
  EXPECT_EQ(body.m_position, vector3df(0, 0, 0));
  EXPECT_EQ(body.m_rotation, vector3df(0, 0, 0));
  EXPECT_EQ(body.m_decayingForce, vector3df(100, 0, 0));
  EXPECT_EQ(body.m_decayingTorque, vector3df(0, 1, 0));
}

TEST(RigidBody, AnglesAreReducedAndWrittenBack) {
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    // The range is half open: a full turn becomes 0, and -0.1 gains one turn to give about 6.183.
    // Infinities and NaN have no equivalent angle and become 0.
    float in, out;
  } cases[] = {{TWO_PI, 0}, {-0.1f, TWO_PI - 0.1f}, {1.0f, 1.0f}, {inf, 0}, {-inf, 0}, {std::nanf(""), 0}};
  for (const auto& c : cases) {
    PhysicObject body;
    vector3df angles(c.in, 0, 0);
    body.SetPhysicRotation(angles, false);
    // The argument is taken by reference and rewritten, so the caller, the body and its collidable
    // all end with the same reduced angle.
    EXPECT_FLOAT_EQ(angles.X, c.out) << c.in;
    EXPECT_FLOAT_EQ(body.m_rotation.X, c.out);
    EXPECT_FLOAT_EQ(body.m_collidable.m_rotation.X, c.out);
  }
  // Huge angles end, inside the range.
  for (float huge : {1e30f, -3e38f, 123456789.0f}) {
    // Near 1e30 neighbouring floats lie far more than a turn apart. A loop that subtracts one turn
    // at a time would never change the value, so it would hang here instead of failing.
    PhysicObject body;
    vector3df angles(huge, huge, huge);
    body.SetPhysicRotation(angles, true);
    EXPECT_GE(angles.Y, 0);
    EXPECT_LT(angles.Y, TWO_PI);
  }
}

TEST(RigidBody, YawOnlyMatrixKeepsPitchAndRollElsewhere) {
  PhysicObject body;
  vector3df angles(0.3f, 0.7f, 0.2f);
  // With true the matrix is built from the yaw alone: forward becomes (sin 0.7, 0, cos 0.7), about
  // (0.644, 0, 0.765), and the pitch of 0.3 adds no height.
  body.SetPhysicRotation(angles, true);
  const vector3df forward = body.GetLocalToWorldVec(vector3df(0, 0, 1));
  EXPECT_NEAR(forward.X, std::sin(0.7), 1e-6);
  EXPECT_FLOAT_EQ(forward.Y, 0);
  EXPECT_NEAR(forward.Z, std::cos(0.7), 1e-6);
  EXPECT_EQ(body.m_rotation, vector3df(0.3f, 0.7f, 0.2f));
  // The matrix caches whether it is an identity. A flag left set after the rotation is written
  // would let later operations treat the matrix as no rotation.
  EXPECT_FALSE(body.m_rotationMatrix.getDefinitelyIdentityMatrix());
  // The collision axes follow all three angles.
  body.m_collidable.ComputeCollisionBody();
  EXPECT_NE(body.m_collidable.m_axisForward.Y, 0);
  const vector3df back = body.GetWorldToLocalVec(forward);
  EXPECT_NEAR(back.Z, 1, 1e-6);
}

TEST(RigidBody, DecayingForceShrinksPerSecond) {
  // The length shrinks by 1000 per second and the direction stays: a 33 ms step takes 33 off, so
  // 100 becomes 67, (60, 0, 80) of length 100 is scaled by 0.67, and 20 stops at zero.
  const struct {
    vector3df force;
    vector3df after;
  } cases[] = {{vector3df(20, 0, 0), vector3df(0, 0, 0)},
               {vector3df(0, 0, 100), vector3df(0, 0, 67)},
               {vector3df(60, 0, 80), vector3df(60 * 0.67f, 0, 80 * 0.67f)}};
  for (const auto& c : cases) {
    PhysicObject body;
    body.SetPhysicsTimeFactor(33);
    body.AddForce(c.force, true, false);
    body.UpdatePhysics();
    EXPECT_NEAR(body.m_decayingForce.X, c.after.X, 1e-4);
    EXPECT_NEAR(body.m_decayingForce.Z, c.after.Z, 1e-4);
  }
}

TEST(RigidBody, KeepLargerReplacesOnlyWithALongerForce) {
  // The starting force (3, 4, 0) has length 5. A new force of length 5 does not replace it, one of
  // length 6 does, and in neither case are the two added.
  const struct {
    vector3df add;
    vector3df result;
  } cases[] = {{vector3df(1, 0, 0), vector3df(3, 4, 0)},
               {vector3df(0, 0, 5), vector3df(3, 4, 0)},
               {vector3df(0, 6, 0), vector3df(0, 6, 0)}};
  for (const auto& c : cases) {
    for (bool decaying : {true, false}) {
      PhysicObject body;
      body.AddForce(3, 4, 0, decaying, false);
      body.AddForce(c.add, decaying, true);
      EXPECT_EQ(decaying ? body.m_decayingForce : body.m_stepForce, c.result);
    }
  }
}

TEST(RigidBody, CrashStepFrictionSparesY) {
  // From (3, 40, -30) one step moves X and Z towards zero by 25 on the ground, 5 at a wall and 1
  // with neither, and stops at zero. X therefore ends at 0, 0 or 2.
  const struct {
    bool ground, wall;
    vector3df after;
    float torqueFactorX;
  } cases[] = {{true, false, vector3df(0, 40, -5), 50},
               {false, true, vector3df(0, 40, -25), 1},
               {false, false, vector3df(2, 40, -29), 1}};
  for (const auto& c : cases) {
    PhysicObject body;
    body.SetPhysicsTimeFactor(33);
    body.AddForce(3, 40, -30, true, false);
    body.AddTorque(1, 1, 1, true);
    body.UpdateCrashPhysics(c.ground, c.wall, false);
    EXPECT_EQ(body.m_decayingForce, c.after);
    // Only ground contact multiplies the torque loss by 50: 0.003 * 0.033 * 50 leaves 0.99505 of a
    // torque of 1.
    EXPECT_FLOAT_EQ(body.m_decayingTorque.X, 1 - 0.003f * 0.033f * c.torqueFactorX);
  }
  PhysicObject stopped;
  stopped.SetPhysicsTimeFactor(33);
  stopped.AddForce(100, 100, 100, true, false);
  stopped.AddTorque(1, 1, 1, true);
  // The third argument overrides the friction and clears both accumulators, Y included.
  stopped.UpdateCrashPhysics(true, false, true);
  EXPECT_EQ(stopped.m_decayingForce, vector3df(0, 0, 0));
  EXPECT_EQ(stopped.m_decayingTorque, vector3df(0, 0, 0));
}

TEST(RigidBody, DissipateNeverCrossesZero) {
  // The first row would leave 0.0005, yet 0 is expected: a remainder that small is snapped to
  // zero.
  const struct {
    float value, amount, result;
  } cases[] = {{0.0015f, 0.001f, 0}, {-0.5f, 1, 0}, {0, 1, 0}, {2, 0.5f, 1.5f}, {-2, 0.5f, -1.5f}};
  for (const auto& c : cases) {
    float v = c.value;
    PhysicObject::dissipate(v, c.amount);
    EXPECT_FLOAT_EQ(v, c.result) << c.value;
  }
}

TEST(CollisionShape, BoxRaisesOnlyTheFrontPositiveCorner) {
  CCollidable shape;
  shape.m_extentFront = 2;
  shape.m_extentBack = 1;
  shape.m_extentSidePos = shape.m_extentSideNeg = 1;
  shape.m_extentUp = 1;
  shape.m_dirtyFlags = CCollidable::DIRTY_SIZE | CCollidable::DIRTY_ROTATION;
  shape.ComputeCollisionBody();
  EXPECT_EQ(shape.m_axisForward, vector3df(0, 0, 1));
  EXPECT_EQ(shape.m_box.MinEdge, vector3df(-1, 0, -1));
  EXPECT_EQ(shape.m_box.MaxEdge, vector3df(1, 1, 2));
  // The radius reaches the farthest box corner, (1, 1, 2): the root of 1 + 1 + 4.
  EXPECT_FLOAT_EQ(shape.m_radius, std::sqrt(6.0f));
  EXPECT_EQ(shape.m_dirtyFlags, 0u);
  // Clear flags: nothing is recomputed.
  shape.m_extentFront = 50;
  shape.ComputeCollisionBody();
  EXPECT_EQ(shape.m_box.MaxEdge, vector3df(1, 1, 2));
  // Contact points in index order; the nearest one wins, the lower index on a tie.
  shape.m_dirtyFlags = CCollidable::DIRTY_WHEELS;
  // This recompute reads the extents again, so the 50 from the check above has to go first, or
  // contact point 0 would move to (1, 0, 50).
  shape.m_extentFront = 2;
  shape.ComputeCollisionBody();
  EXPECT_EQ(shape.m_contactPoints[0], vector3df(1, 0, 2));
  EXPECT_EQ(shape.m_contactPoints[3], vector3df(-1, 0, -1));
  EXPECT_EQ(shape.GetClosestContactPoint(vector3df(1, 0, 0.5f)), 0);  // 0 and 2 equally near
  EXPECT_EQ(shape.GetClosestContactPoint(vector3df(-5, 0, -5)), 3);
}

TEST(CollisionShape, BodyRectangles) {
  CCollisionBody body;
  body.SetBox(vector3df(1, 2, 3), vector3df(1, 0, 0), vector3df(0, 0, 1), 3, 4);
  EXPECT_FLOAT_EQ(body.m_radius, 5);
  body.SetBoxFromVertices(vector3df(10, 0, 3), vector3df(10, 0, -3), vector3df(-10, 0, 3), vector3df(-10, 0, -3));
  EXPECT_EQ(body.m_center, vector3df(0, 0, 0));
  EXPECT_FLOAT_EQ(body.m_halfA, 10);
  EXPECT_FLOAT_EQ(body.m_halfB, 3);
  // Axes derived from vertices have length 4096, not 1, so a projection onto one must be divided
  // by 4096 to give units.
  EXPECT_FLOAT_EQ(body.m_axisA.X, 4096);
  EXPECT_FLOAT_EQ(body.m_axisB.Z, 4096);
}

namespace {
std::string json(const vector3df& v) {
  std::ostringstream out;
  // Nine significant digits identify a float32 exactly, so the script reads back the same value;
  // the stream's default of six would not be enough.
  out.precision(9);
  out << "[" << v.X << "," << v.Y << "," << v.Z << "]";
  return out.str();
}
}  // namespace

TEST(RigidBody, ScriptMatchesTheFloat32Oracle) {
  // The seed is fixed, but the standard leaves the distributions' results to the library. The
  // script is therefore given the drawn values, not the seed.
  std::mt19937 rng(52);
  std::uniform_int_distribution<int> ms(10, 60), chance(0, 9);
  std::uniform_real_distribution<float> force(-400, 400), torque(-3, 3);
  PhysicObject body;
  const vector3df start(100, 5, -20);
  body.PhysicSetup(start, vector3df(0, 1, 0), false, true);
  body.m_velocity.set(30, 0, 15);
  std::ostringstream out;
  out.precision(9);
  out << "{\"start\":{\"position\":" << json(start) << ",\"rotation\":" << json(body.m_rotation)
      << ",\"velocity\":" << json(body.m_velocity) << "},\"steps\":[";
  for (int step = 0; step < 600; ++step) {
    const int stepMs = ms(rng);
    body.SetPhysicsTimeFactor(stepMs);
    out << (step ? "," : "") << "{\"ms\":" << stepMs << ",\"actions\":[";
    bool first = true;
    for (int a = 0; a < 3; ++a) {
      const int roll = chance(rng);
      // Rolls 0 to 2 are forces, 3 to 5 torques and 6 to 9 leave the slot empty. Even rolls decay,
      // and only roll 2 keeps the larger force.
      if (roll > 5) continue;
      const bool isForce = roll < 3;
      const bool decaying = roll % 2 == 0;
      const bool keepLarger = isForce && roll == 2;
      const vector3df v = isForce ? vector3df(force(rng), force(rng) * 0.1f, force(rng))
                                  : vector3df(torque(rng), torque(rng), torque(rng));
      if (isForce)
        body.AddForce(v, decaying, keepLarger);
      else
        body.AddTorque(v, decaying);
      out << (first ? "" : ",") << "[\"" << (isForce ? "F" : "T") << "\"," << v.X << "," << v.Y << "," << v.Z << ","
          << (decaying ? "true" : "false") << "," << (keepLarger ? "true" : "false") << "]";
      first = false;
    }
    body.UpdatePhysics();
    out << "],\"position\":" << json(body.m_position) << ",\"rotation\":" << json(body.m_rotation) << "}";
  }
  out << "]}";
  kestrtest::TempDataFolder folder;
  const std::string path = folder.file("rigid_body.json");
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the script opens it.
  std::ofstream(path) << out.str();
  EXPECT_EQ(kestrtest::runCommand("/usr/bin/python3 " KESTR_SOURCE_DIR
                                  "/tests/game/physics/oracles/rigid_body_oracle.py '" +
                                  path + "'"),
            0);
}
