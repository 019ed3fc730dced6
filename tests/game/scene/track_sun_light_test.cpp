// The sun light's rotation onto +z and its matrix, against glm's shortest-arc quaternion
// and its quaternion-to-matrix conversion.
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>
#include <gtest/gtest.h>

#include "game/scene/TrackSunLight.h"

using strova::core::vector3df;

namespace {

// The two matrices are compared value by value. glm's quaternion constructor takes W first, and g
// is indexed column then row, so m[1] is held against column 1, row 0: m lists glm's matrix row by
// row.
void expectMatrixOf(const SunRotation& q, const strova::core::CMatrix4<float>& m) {
  const glm::mat4 g = glm::mat4_cast(glm::quat(q.W, q.X, q.Y, q.Z));
  for (int k = 0; k < 16; ++k) EXPECT_NEAR(m[k], g[k % 4][k / 4], 1e-5f) << k;
}

}  // namespace

TEST(TrackSunLight, RotationAndMatrixMatchGlm) {
  // The lengths differ widely because SunRotationFor gets the raw vector, while glm gets it
  // normalized. {5, 0, 0} lies at right angles to +z and {0, 1, -1} points 135 degrees away from
  // it.
  const vector3df directions[] = {{1, 2, 3}, {-50406, 84342, 291619}, {0.3f, -0.9f, -0.2f}, {5, 0, 0}, {0, 1, -1}};
  for (const vector3df& d : directions) {
    const SunRotation q = SunRotationFor(d);
    const glm::quat g = glm::rotation(glm::normalize(glm::vec3(d.X, d.Y, d.Z)), glm::vec3(0, 0, 1));
    // The sign counts too: a negated quaternion would describe the same turn but fail here.
    EXPECT_NEAR(q.X, g.x, 1e-5f);
    EXPECT_NEAR(q.Y, g.y, 1e-5f);
    EXPECT_NEAR(q.Z, g.z, 1e-5f);
    EXPECT_NEAR(q.W, g.w, 1e-5f);
    expectMatrixOf(q, SunMatrixFor(q));
    // The matrix turns the sun's direction onto +z.
    const glm::vec3 turned = glm::mat3_cast(glm::quat(q.W, q.X, q.Y, q.Z)) * glm::normalize(glm::vec3(d.X, d.Y, d.Z));
    EXPECT_NEAR(turned.z, 1.0f, 1e-5f);
  }
}

TEST(TrackSunLight, StraightUpIsTheIdentityAndStraightDownAHalfTurn) {
  const SunRotation up = SunRotationFor(vector3df(0, 0, 500));
  EXPECT_EQ(up.X, 0);
  EXPECT_EQ(up.W, 1);
  const strova::core::CMatrix4<float> identity = SunMatrixFor(up);
  for (int k = 0; k < 16; ++k) EXPECT_EQ(identity[k], k % 5 == 0 ? 1.0f : 0.0f) << k;

  // Opposite to +z the shortest arc has no single axis, so the expected half turn about -Y is
  // written out here instead of coming from glm::rotation.
  const SunRotation down = SunRotationFor(vector3df(0, 0, -7));
  EXPECT_EQ(down.X, 0.0f);
  EXPECT_EQ(down.Y, -1.0f);
  EXPECT_EQ(down.Z, 0.0f);
  EXPECT_EQ(down.W, -4.371139e-08f);
  expectMatrixOf(down, SunMatrixFor(down));
  const SunRotation zero = SunRotationFor(vector3df(0, 0, 0));
  EXPECT_FLOAT_EQ(zero.W, std::sqrt(2.0f) / 2.0f) << "a zero direction stays zero: the general case with z = 0";
}
