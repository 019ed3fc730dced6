#include <gtest/gtest.h>

#include <cmath>

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include "core/quaternion.h"
#include "math_test_support.h"

using strova::core::CMatrix4;
using strova::core::quaternion;
using strova::core::vector3d;
using kestrtest::toGlm;

namespace {

// Same rotation: equal up to sign.
void expectSameRotation(const quaternion& q, const glm::quat& g, float tolerance, const char* what) {
  const float sign = (q.X * g.x + q.Y * g.y + q.Z * g.z + q.W * g.w) < 0 ? -1.0f : 1.0f;
  EXPECT_NEAR(q.X, sign * g.x, tolerance) << what;
  EXPECT_NEAR(q.Y, sign * g.y, tolerance) << what;
  EXPECT_NEAR(q.Z, sign * g.z, tolerance) << what;
  EXPECT_NEAR(q.W, sign * g.w, tolerance) << what;
}

void expectQuat(const quaternion& q, float x, float y, float z, float w) {
  EXPECT_FLOAT_EQ(q.X, x);
  EXPECT_FLOAT_EQ(q.Y, y);
  EXPECT_FLOAT_EQ(q.Z, z);
  EXPECT_FLOAT_EQ(q.W, w);
}

}  // namespace

TEST(Quaternion, FromEulerAnglesAgreesWithGlm) {
  // glm's Euler constructor uses the same half-angle products.
  const vector3d<float> table[] = {
      {0, 0, 0}, {1.5707964f, 0, 0}, {0, 1.5707964f, 0}, {0, 0, 1.5707964f}, {0.3f, -1.2f, 2.5f},
      {3.1415927f, 0, 0}, {-0.7f, 0.2f, -3.0f}, {6.0f, 5.0f, -4.0f},
  };
  for (const vector3d<float>& e : table) {
    const quaternion q(e);
    const glm::quat g(glm::vec3(e.X, e.Y, e.Z));
    expectSameRotation(q, g, 1e-6f, "euler");
    EXPECT_NEAR(q.dotProduct(q), 1.0f, 1e-6f);
  }
}

TEST(Quaternion, MatrixIsTheTransposeOfGlms) {
  // The engine's quaternion matrix is the transpose of the column-vector rotation
  // matrix (M1 = 2(XY - WZ)); from a matrix, the trace method inverts exactly that.
  kestrtest::Random rng(2024);
  for (int n = 0; n < 200; ++n) {
    const quaternion q = kestrtest::randomUnitQuaternion(rng);
    CMatrix4<float> m;
    q.getMatrix(m);
    EXPECT_FALSE(m.getDefinitelyIdentityMatrix());
    const glm::mat4 expected = glm::transpose(glm::mat4_cast(toGlm(q)));
    EXPECT_LE(kestrtest::maxDifference(toGlm(m), expected), 1e-6f);

    quaternion back;
    back = m;
    expectSameRotation(back, toGlm(q), 1e-5f, "round trip");
    expectSameRotation(back, glm::quat_cast(glm::transpose(toGlm(m))), 1e-5f, "glm quat_cast");
  }
}

TEST(Quaternion, FromMatrixCoversEveryBranch) {
  // Half turns have trace -1: the largest diagonal element picks the branch.
  struct Case {
    const char* name;
    quaternion q;
  } cases[] = {
      {"trace positive", quaternion(0.1f, 0.2f, 0.3f, 0.927362f)},
      {"x largest", quaternion(1, 0, 0, 0)},
      {"y largest", quaternion(0, 1, 0, 0)},
      {"z largest", quaternion(0, 0, 1, 0)},
      {"x dominant", quaternion(0.9f, 0.3f, -0.2f, 0.1f).normalize()},
      {"y dominant", quaternion(-0.2f, 0.9f, 0.3f, 0.1f).normalize()},
      {"z dominant", quaternion(0.3f, -0.2f, 0.9f, 0.1f).normalize()},
  };
  for (const Case& c : cases) {
    quaternion back;
    back = c.q.getMatrix();
    expectSameRotation(back, toGlm(c.q), 1e-5f, c.name);
  }
  // Identity matrix gives the identity quaternion exactly.
  quaternion q(1, 2, 3, 4);
  q = CMatrix4<float>();
  expectQuat(q, 0, 0, 0, 1);
}

TEST(Quaternion, SlerpAgreesWithGlmAwayFromParallel) {
  kestrtest::Random rng(31337);
  int compared = 0;
  for (int n = 0; n < 300; ++n) {
    const quaternion a = kestrtest::randomUnitQuaternion(rng);
    const quaternion b = kestrtest::randomUnitQuaternion(rng);
    const float t = rng.uniform(0.0f, 1.0f);
    if (1.0f - std::fabs(a.dotProduct(b)) < 0.05f) continue;  // engine lerps there, glm does not
    quaternion r;
    r.slerp(a, b, t);
    // glm negates the second quaternion for the shorter arc, the engine the first:
    // the same rotation with the opposite sign.
    expectSameRotation(r, glm::slerp(toGlm(a), toGlm(b), t), 2e-5f, "slerp");
    ++compared;
  }
  EXPECT_GT(compared, 250);
}

TEST(Quaternion, SlerpEdgeCases) {
  const quaternion q = quaternion(0.2f, -0.4f, 0.1f, 0.8f).normalize();
  const quaternion minusQ = q * -1.0f;
  // q and -q: q is negated, the two are parallel, the linear branch gives -q.
  for (float t : {0.0f, 0.3f, 1.0f}) {
    quaternion r;
    r.slerp(q, minusQ, t);
    EXPECT_NEAR(r.X, minusQ.X, 1e-6f);
    EXPECT_NEAR(r.Y, minusQ.Y, 1e-6f);
    EXPECT_NEAR(r.Z, minusQ.Z, 1e-6f);
    EXPECT_NEAR(r.W, minusQ.W, 1e-6f);
  }
  // Nearly parallel: normalised linear interpolation.
  const quaternion a(0, 0, 0, 1);
  const quaternion b = quaternion(0.1f, 0, 0, 1).normalize();  // dot 0.995
  quaternion r;
  EXPECT_EQ(&r.slerp(a, b, 0.5f), &r);
  const quaternion lerp = (a * 0.5f + b * 0.5f).normalize();
  expectQuat(r, lerp.X, lerp.Y, lerp.Z, lerp.W);
  // Ends.
  r.slerp(quaternion(1, 0, 0, 0), quaternion(0, 1, 0, 0), 0.0f);
  expectQuat(r, 1, 0, 0, 0);
}

TEST(Quaternion, RotationFromTo) {
  // General directions agree with glm's shortest-arc rotation, which maps from onto to.
  const vector3d<float> pairs[][2] = {
      {{1, 0, 0}, {0, 1, 0}},      {{0, 0, 2}, {1, 1, 0}}, {{3, -1, 2}, {-1, 4, 0.5f}},
      {{1, 1, 1}, {-1, -1, 0.9f}}, {{0, 5, 0}, {0, 1, 1}},
  };
  for (const auto& p : pairs) {
    quaternion q;
    q.rotationFromTo(p[0], p[1]);
    const glm::vec3 f = glm::normalize(glm::vec3(p[0].X, p[0].Y, p[0].Z));
    const glm::vec3 t = glm::normalize(glm::vec3(p[1].X, p[1].Y, p[1].Z));
    expectSameRotation(q, glm::rotation(f, t), 1e-5f, "rotationFromTo");
    const glm::vec3 mapped = glm::rotate(toGlm(q), f);
    EXPECT_NEAR(glm::length(mapped - t), 0.0f, 1e-5f);
  }

  struct Case {
    vector3d<float> from, to;
    float x, y, z, w;
  } cases[] = {
      {{1, 0, 0}, {1, 0, 0}, 0, 0, 0, 1},                  // equal directions
      {{2, 2, 0}, {1, 1, 0}, 0, 0, 0, 1},                  // same direction, other length
      {{1, 0, 0}, {-1, 0, 0}, 0, 0, 1, -4.371139e-8f},     // fallback axis (1,0,0) x (0,1,0)
      {{0, 1, 0}, {0, -1, 0}, 0, 0, -1, -4.371139e-8f},    // (0,1,0) x (1,0,0)
      {{0, 0, 3}, {0, 0, -1}, 0, 1, 0, -4.371139e-8f},     // (0,0,3) x (1,0,0), normalised
  };
  for (const Case& c : cases) {
    quaternion q(9, 9, 9, 9);
    q.rotationFromTo(c.from, c.to);
    expectQuat(q, c.x, c.y, c.z, c.w);
  }
}
