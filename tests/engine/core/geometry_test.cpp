/*
 * Checks the geometry types through small tables of hand-worked cases, plus one randomised
 * comparison with glm. The triangle tests cover containment and two segment queries that treat end
 * points and rejected input differently. The plane tests solve for the common point of three
 * planes, and the box and rectangle tests pin down growth, inclusive edges and repair. Out
 * parameters are preset to marker values where a test must show whether a failed call wrote to
 * them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/glm.hpp>
#include <random>

#include "core/aabbox3d.h"
#include "core/line3d.h"
#include "core/plane3d.h"
#include "core/rect.h"
#include "core/triangle3d.h"

using namespace strova::core;
typedef vector3d<float> V;

// Containment ignores the distance from the triangle's plane: the point 5 units above the face
// counts as inside, so a caller must check the plane separately. Edges and corners count as
// inside.
TEST(Triangle3d, SameSideAndInside) {
  const triangle3d<float> tri(V(0, 0, 0), V(1, 0, 0), V(0, 1, 0));
  struct Case {
    V p;
    bool inside;
  } cases[] = {
      {V(0.25f, 0.25f, 0), true}, {V(0, 0, 0), true},     {V(0.5f, 0.5f, 0), true},  // on an edge
      {V(1, 1, 0), false},        {V(-0.1f, 0.2f, 0), false}, {V(0.2f, 0.2f, 5), true},  // over the face
  };
  for (const Case& c : cases) EXPECT_EQ(tri.isPointInside(c.p), c.inside) << c.p.X << "," << c.p.Y;
  // A point on the line through a and b is on the same side as anything.
  EXPECT_TRUE(tri.isOnSameSide(V(2, 0, 0), V(0, -1, 0), V(0, 0, 0), V(1, 0, 0)));
  // These points lie on opposite sides of the x axis, the line through the last two arguments.
  EXPECT_FALSE(tri.isOnSameSide(V(0, 1, 0), V(0, -1, 0), V(0, 0, 0), V(1, 0, 0)));
}

TEST(Triangle3d, SegmentTests) {
  const triangle3d<float> tri(V(0, 0, 0), V(1, 0, 0), V(0, 1, 0));
  struct Case {
    const char* name;
    line3d<float> line;
    // The two queries differ when the segment ends exactly on the plane: the limited line accepts
    // that touch, while the segment query rejects it.
    bool limited, segment;
  } cases[] = {
      {"through", line3d<float>(V(0.2f, 0.2f, 1), V(0.2f, 0.2f, -1)), true, true},
      {"ends on the face", line3d<float>(V(0.2f, 0.2f, 1), V(0.2f, 0.2f, 0)), true, false},
      {"stops short", line3d<float>(V(0.2f, 0.2f, 2), V(0.2f, 0.2f, 1)), false, false},
      {"misses the triangle", line3d<float>(V(2, 2, 1), V(2, 2, -1)), false, false},
      {"parallel", line3d<float>(V(0.2f, 0.2f, 1), V(0.3f, 0.2f, 1)), false, false},
  };
  for (const Case& c : cases) {
    V hit(7, 7, 7);
    EXPECT_EQ(tri.getIntersectionWithLimitedLine(c.line, hit), c.limited) << c.name;
    // The segment query takes values derived from the line, so they must match it: squared length,
    // unit direction and bounding box.
    V dir = c.line.getVector();
    dir.normalize();
    // Starting from one end point matters, because a default box already spans -1 to 1 and would
    // stay too large.
    aabbox3d<float> box(c.line.start);
    box.addInternalPoint(c.line.end);
    EXPECT_EQ(tri.getIntersectionWithLineSegment(c.line, c.line.getLengthSQ(), dir, box, hit), c.segment) << c.name;
  }

  // The plane hit is written even when the point is outside the triangle.
  V hit;
  EXPECT_FALSE(tri.getIntersectionWithLimitedLine(line3d<float>(V(2, 2, 1), V(2, 2, -1)), hit));
  EXPECT_EQ(hit, V(2, 2, 0));

  // The box test rejects before any plane work: the out point stays untouched.
  const line3d<float> far(V(5, 5, 1), V(5, 5, -1));
  // This line crosses the triangle's plane at (5, 5, 0), so markers that survive show that no
  // plane hit was stored.
  hit.set(7, 7, 7);
  EXPECT_FALSE(tri.getIntersectionWithLineSegment(far, far.getLengthSQ(), V(0, 0, -1), aabbox3d<float>(V(4, 4, -1), V(6, 6, 1)), hit));
  EXPECT_EQ(hit, V(7, 7, 7));
}

// Random planes with normals of any length against glm's solve of the 3x3 system
// N * x = -D (rows the three normals).
TEST(Plane3d, ThreePlanesAgreeWithAnExactSolve) {
  // The fixed seed repeats the same sequence of systems on each run.
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> coord(-4.0f, 4.0f);
  int solved = 0;
  for (int i = 0; i < 500; ++i) {
    plane3d<float> p[3];
    for (plane3d<float>& plane : p) plane = plane3d<float>(V(coord(rng), coord(rng), coord(rng)), coord(rng));
    glm::dmat3 rows;
    // glm indexes the column first, so rows[c][r] puts normal r in row r. Stepping from Normal.X
    // relies on X, Y and Z being adjacent.
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) rows[c][r] = (&p[r].Normal.X)[c];
    const double det = glm::determinant(rows);
    if (std::fabs(det) < 0.5) continue;  // near-singular systems test rounding, not the rule
    // A plane holds the points where N * x + D = 0, which is why the right-hand side uses negated
    // distances.
    const glm::dvec3 expected = glm::inverse(rows) * glm::dvec3(-p[0].D, -p[1].D, -p[2].D);
    V out;
    ASSERT_TRUE(p[0].getIntersectionWithPlanes(p[1], p[2], out)) << i;
    // The tolerance grows with the distance of the solution from the origin, as float error does.
    const double scale = 1e-4 * (1.0 + glm::length(expected));
    EXPECT_NEAR(expected.x, out.X, scale) << i;
    EXPECT_NEAR(expected.y, out.Y, scale) << i;
    EXPECT_NEAR(expected.z, out.Z, scale) << i;
    ++solved;
  }
  // Guards against the determinant filter skipping so many systems that the test proves little.
  EXPECT_GT(solved, 300);
}

TEST(Plane3d, ThreePlanes) {
  struct Case {
    const char* name;
    // Planes are built either from a normal and D or from a point and a normal. In the tilted case
    // x = 1, then 0.6x + 0.8y = 0 gives y = -0.75, and 0.6y + 0.8z = 0 gives z = 0.5625.
    plane3d<float> a, b, c;
    bool found;
    V point;
  } cases[] = {
      {"axis planes", plane3d<float>(V(1, 0, 0), -1), plane3d<float>(V(0, 1, 0), -2), plane3d<float>(V(0, 0, 1), -3),
       true, V(1, 2, 3)},
      {"tilted", plane3d<float>(V(0, 0, 0), V(0.6f, 0.8f, 0)), plane3d<float>(V(0, 0, 0), V(0, 0.6f, 0.8f)),
       plane3d<float>(V(1, 1, 1), V(1, 0, 0)), true, V(1, -0.75f, 0.5625f)},
      // Normals that are not unit length: 2x = 2, 2y = 2, z = 1.
      {"scaled normals", plane3d<float>(V(2, 0, 0), -2), plane3d<float>(V(0, 2, 0), -2),
       plane3d<float>(V(0, 0, 1), -1), true, V(1, 1, 1)},
      {"first two parallel", plane3d<float>(V(1, 0, 0), -1), plane3d<float>(V(1, 0, 0), -2),
       plane3d<float>(V(0, 0, 1), 0), false, V()},
      {"third parallel to the common line", plane3d<float>(V(1, 0, 0), -1), plane3d<float>(V(0, 1, 0), -2),
       plane3d<float>(V(1, 0, 0), -5), false, V()},
  };
  for (const Case& c : cases) {
    V out(9, 9, 9);
    EXPECT_EQ(c.a.getIntersectionWithPlanes(c.b, c.c, out), c.found) << c.name;
    if (c.found) {
      EXPECT_NEAR(out.X, c.point.X, 1e-5f) << c.name;
      EXPECT_NEAR(out.Y, c.point.Y, 1e-5f) << c.name;
      EXPECT_NEAR(out.Z, c.point.Z, 1e-5f) << c.name;
      EXPECT_NEAR(c.a.getDistanceTo(out), 0.0f, 1e-5f);
      EXPECT_NEAR(c.b.getDistanceTo(out), 0.0f, 1e-5f);
      EXPECT_NEAR(c.c.getDistanceTo(out), 0.0f, 1e-5f);
    } else {
      // With no single common point, the out parameter must keep its marker values.
      EXPECT_EQ(out, V(9, 9, 9)) << c.name;
    }
  }
}

TEST(Aabbox3d, DefaultResetAndGrow) {
  aabbox3d<float> box;
  EXPECT_EQ(box.MinEdge, V(-1, -1, -1));
  EXPECT_EQ(box.MaxEdge, V(1, 1, 1));
  // Collapses the box to one point, which counts as empty; the growth below then depends only on
  // the points given.
  box.reset(V(2, 3, 4));
  EXPECT_TRUE(box.isEmpty());
  box.addInternalPoint(V(-1, 5, 4));
  box.addInternalPoint(0, 0, 10);
  EXPECT_EQ(box.MinEdge, V(-1, 0, 4));
  EXPECT_EQ(box.MaxEdge, V(2, 5, 10));
  EXPECT_EQ(box.getCenter(), V(0.5f, 2.5f, 7));
  // The maximum corner itself is inside, so the bounds are inclusive.
  EXPECT_TRUE(box.isPointInside(V(2, 5, 10)));
  EXPECT_FALSE(box.isPointInside(V(2.1f, 5, 10)));
}

TEST(Rect, SizeAndRepair) {
  // Left 10 exceeds right 4, so the rectangle is invalid; repair swaps only that pair, since 20
  // and 30 are already in order.
  rect<int> r(10, 20, 4, 30);
  EXPECT_FALSE(r.isValid());
  r.repair();
  EXPECT_EQ(r, rect<int>(4, 20, 10, 30));
  EXPECT_EQ(r.getSize(), dimension2d<int>(6, 10));
  EXPECT_EQ(rect<int>(position2d<int>(1, 2), dimension2d<int>(3, 4)).LowerRightCorner, position2d<int>(4, 6));
}
