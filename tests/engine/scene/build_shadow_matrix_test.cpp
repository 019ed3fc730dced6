// The planar shadow projection: every point goes, along the ray from the light, onto the
// plane, for random lights, planes (through the origin or not) and points, against glm's
// ray and plane intersection.
#include <gtest/gtest.h>

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtx/intersect.hpp>
#include <random>

#include "scene/buildShadowMatrix.h"

namespace {

using strova::core::CMatrix4;
using strova::core::plane3df;
using strova::core::vector3df;

glm::vec3 G(const vector3df& v) { return glm::vec3(v.X, v.Y, v.Z); }

// The point through the matrix, divided by its w.
glm::vec3 project(const CMatrix4<float>& m, const glm::vec3& p) {
  glm::vec4 out(0.0f);
  for (int r = 0; r < 4; ++r) out[r] = m[r] * p.x + m[4 + r] * p.y + m[8 + r] * p.z + m[12 + r];
  return glm::vec3(out) / out.w;
}

TEST(BuildShadowMatrixTest, PointsGoOntoThePlaneAlongTheLightsRay) {
  std::mt19937 random(1234);
  std::uniform_real_distribution<float> coordinate(-50.0f, 50.0f);
  int checked = 0;
  for (int i = 0; i < 500; ++i) {
    const vector3df light(coordinate(random), 100.0f + coordinate(random) + 50.0f, coordinate(random));
    vector3df normal(coordinate(random), coordinate(random) + 60.0f, coordinate(random));
    const vector3df onPlane(coordinate(random), coordinate(random) * 0.2f, coordinate(random));
    const vector3df point(coordinate(random), coordinate(random) * 0.2f + 20.0f, coordinate(random));
    // The plane as the game makes it: an unnormalised normal and D = -n . p.
    const plane3df plane(normal, -normal.dotProduct(onPlane));
    glm::vec3 n = glm::normalize(G(normal));
    const glm::vec3 direction = glm::normalize(G(point) - G(light));
    if (std::fabs(glm::dot(direction, n)) < 0.05f) continue;  // nearly along the plane
    float distance = 0.0f;
    if (!glm::intersectRayPlane(G(light), direction, G(onPlane), n, distance)) continue;
    const glm::vec3 expected = G(light) + direction * distance;
    CMatrix4<float> m;
    strova::core::buildShadowMatrix(m, light, plane);
    const glm::vec3 got = project(m, G(point));
    const float scale = std::max(1.0f, glm::length(expected));
    EXPECT_NEAR(expected.x, got.x, 1e-4f * scale) << i;
    EXPECT_NEAR(expected.y, got.y, 1e-4f * scale) << i;
    EXPECT_NEAR(expected.z, got.z, 1e-4f * scale) << i;
    ++checked;
  }
  EXPECT_GT(checked, 400);
}

TEST(BuildShadowMatrixTest, TheHorizontalPlaneAtAHeightFlattensOntoThatHeight) {
  CMatrix4<float> m;
  strova::core::buildShadowMatrix(m, vector3df(300, 900, -200), plane3df(vector3df(0, 2, 0), -2 * 7.5f));
  for (const glm::vec3& p : {glm::vec3(0, 10, 0), glm::vec3(4, 8, -3), glm::vec3(-20, 30, 12)})
    EXPECT_NEAR(7.5f, project(m, p).y, 1e-4f);
  // The light's own weights through the origin plane: the Part's listed elements.
  CMatrix4<float> o;
  strova::core::buildShadowMatrix(o, vector3df(1, 10, 2), plane3df(vector3df(0, 1, 0), 0));
  const float d = 10;
  const float expected[16] = {d, 0, 0, 0, -1, d - 10, -2, -1, 0, 0, d, 0, 0, 0, 0, d};
  for (int k = 0; k < 16; ++k) EXPECT_FLOAT_EQ(expected[k], o[k]) << k;
}

}  // namespace
