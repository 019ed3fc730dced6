// The camera's numeric tools: the clamped interpolation with its exact cases, the spring's
// step (velocity clamped before, not after), and the quaternion turn, rotation and slerp
// against glm's quat in the engine's convention (the engine's matrix is the transpose of
// glm's, so the engine rotates by the conjugate).
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <random>

#include "game/camera/CameraMath.h"

namespace {

using strova::core::quaternion;
using strova::core::vector3df;

struct InterpolateCase {
  float a, b, t0, t, t1;
  bool eased;
  float expected;
};

TEST(CameraMathTest, InterpolateFloatClampCases) {
  const InterpolateCase cases[] = {
      {10, 20, 0, 5, 10, true, 17.5f},  {10, 20, 0, 5, 10, false, 15},   // the middle
      {10, 20, 0, -1, 10, true, 10},    {10, 20, 0, 11, 10, true, 20},   // outside
      {10, 20, 3, 7, 3, false, 10},     {10, 20, 3, 3.00005f, 3.00009f, false, 10},  // empty range
      {10, 20, 0, 0, 10, true, 10},     {10, 20, 0, 10, 10, true, 20},   // the ends
      {10, 20, 0, 2.5f, 10, true, 10 + 10 * 0.25f * 1.75f},              // u (2 - u)
      {10, 20, -20, -15, -10, true, 0}, // t0 = 2 t1 (negative ends): the parabola is degenerate
      {4, 8, -10, -5, 0, true, 0},      // t1 = 2 t1 at t1 = 0: the parabola has no third point
      {10, 20, 2, 6, 10, true, 0},      // the general parabola through (2, a), (10, b), (20, a)
  };
  for (const InterpolateCase& c : cases) {
    float expected = c.expected;
    if (c.t0 == 2 && c.t1 == 10) {
      const float t = c.t, t0 = c.t0, t1 = c.t1, t2 = 2 * c.t1;
      expected = c.a * (t - t1) * (t - t2) / ((t0 - t1) * (t0 - t2)) +
                 c.b * (t - t0) * (t - t2) / ((t1 - t0) * (t1 - t2)) + c.a * (t - t0) * (t - t1) / ((t2 - t0) * (t2 - t1));
    }
    EXPECT_FLOAT_EQ(InterpolateFloatClamp(c.a, c.b, c.t0, c.t, c.t1, c.eased), expected)
        << c.a << " " << c.b << " " << c.t0 << " " << c.t << " " << c.t1 << " " << c.eased;
  }
}

TEST(CameraMathTest, TheSpringClampsItsVelocityBeforeTheStepOnly) {
  Spring spring;
  spring.Set(90, 2.2f, 12, 100, 30, 60);
  spring.m_velocity = 1000;  // ten times the limit
  spring.RungeKutta4(0.016f);
  // The step starts from 100: a constant-velocity first guess moves 1.6 units.
  EXPECT_NEAR(spring.m_position, 1.6f, 0.1f);
  EXPECT_LT(spring.m_velocity, 100);
  spring.m_position = -100;
  EXPECT_EQ(spring.Clamped(), -60);  // the lower limit is a magnitude
  spring.m_position = 100;
  EXPECT_EQ(spring.Clamped(), 30);
  Spring fresh;
  EXPECT_EQ(fresh.m_mass, 0.2f);
  EXPECT_EQ(fresh.m_maxVelocity, 30);
  EXPECT_EQ(fresh.m_upperLimit, 10);
  EXPECT_EQ(fresh.m_lowerLimit, -10);
}

glm::quat toGlm(const quaternion& q) { return glm::quat(q.W, q.X, q.Y, q.Z); }
quaternion fromGlm(const glm::quat& q) { return quaternion(q.x, q.y, q.z, q.w); }

TEST(CameraMathTest, QuaternionRulesMatchGlmInTheEngineConvention) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> unit(-1, 1);
  for (int i = 0; i < 200; ++i) {
    const glm::quat g = glm::normalize(glm::quat(unit(random), unit(random), unit(random), unit(random)));
    const quaternion q = fromGlm(g);
    const vector3df v(unit(random) * 100, unit(random) * 100, unit(random) * 100);
    // Rotation: the engine's matrix is glm's transposed.
    const glm::vec3 rotated = glm::conjugate(g) * glm::vec3(v.X, v.Y, v.Z);
    const vector3df mine = cameramath::Rotate(q, v);
    EXPECT_NEAR(mine.X, rotated.x, 1e-3);
    EXPECT_NEAR(mine.Y, rotated.y, 1e-3);
    EXPECT_NEAR(mine.Z, rotated.z, 1e-3);
    // Turn: the product q r with r the axis-angle quaternion.
    const glm::vec3 axis = glm::normalize(glm::vec3(unit(random), unit(random), unit(random)));
    const float angle = unit(random) * 3;
    const glm::quat turned = g * glm::angleAxis(angle, axis);
    const quaternion t = cameramath::Turn(q, vector3df(axis.x, axis.y, axis.z), angle);
    EXPECT_NEAR(t.X, turned.x, 1e-5);
    EXPECT_NEAR(t.Y, turned.y, 1e-5);
    EXPECT_NEAR(t.Z, turned.z, 1e-5);
    EXPECT_NEAR(t.W, turned.w, 1e-5);
    // Slerp along the shorter arc.
    const glm::quat other = glm::normalize(glm::quat(unit(random), unit(random), unit(random), unit(random)));
    const float s = (unit(random) + 1) / 2;
    quaternion blended;
    blended.slerp(q, fromGlm(other), s);
    const glm::quat start = glm::dot(g, other) < 0 ? -g : g;
    glm::quat expected = glm::slerp(start, other, s);
    EXPECT_NEAR(std::fabs(glm::dot(toGlm(blended), expected)), 1.0f, 2e-3) << i;
  }
}

TEST(CameraMathTest, SwingTurnsAboutTheVertical) {
  const vector3df v = cameramath::Swing(vector3df(1, 5, 0), 3.14159265f / 2);
  EXPECT_NEAR(v.X, 0, 1e-6);
  EXPECT_EQ(v.Y, 5);
  EXPECT_NEAR(v.Z, 1, 1e-6);
}

}  // namespace
