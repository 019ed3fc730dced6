/*
 * Puts questions with known answers to the scene's collision manager: where a moving ellipsoid
 * comes to rest, what a segment hits first, how screen and world positions convert, and which node
 * a ray picks. Triangles reach the manager through a selector, either the plain list defined here
 * or an octree. Random segments are checked against a brute-force search and projections against
 * glm, while the other cases use worked numbers. The picking test animates the scene after placing
 * nodes and before asking. Selectors are created with one reference, which the test drops when
 * done.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <glm/gtc/matrix_transform.hpp>
#include <random>
#include <vector>

#include "CameraFixture.h"
#include "SelectorMeshes.h"
#include "scene/select/COctTreeTriangleSelector.h"
#include "scene/select/CSceneCollisionManager.h"
#include "scene/ITriangleSelector.h"

using namespace scenetest;
using strova::core::line3df;
using strova::core::position2d;
using strova::core::triangle3df;
using strova::scene::CSceneCollisionManager;
using strova::scene::ISceneNode;

namespace {

// World-space triangles; the box query hands out those not wholly beyond the box on one
// side of an axis, through the caller's matrix.
class ListSelector : public strova::scene::ITriangleSelector {
 public:
  int getTriangleCount() const override { return static_cast<int>(Triangles.size()); }
  // Stops at size triangles, so a buffer that is too small gets a truncated list. The number
  // written is both returned and left in count.
  int getTriangles(triangle3df* out, int size, int& count, const CMatrix4<float>* transform) const override {
    count = 0;
    for (const triangle3df& t : Triangles) {
      if (count >= size) break;
      out[count++] = transformed(t, transform);
    }
    return count;
  }
  // The box is compared with the stored triangles before the matrix is applied, so it must be in
  // their space. Rejected triangles take no room in the buffer, since the size limit counts the
  // kept ones.
  int getTriangles(triangle3df* out, int size, int& count, const aabbox3df& box,
                   const CMatrix4<float>* transform) const override {
    ++BoxQueries;
    count = 0;
    for (const triangle3df& t : Triangles) {
      if (count >= size) break;
      if (outside(t, box)) continue;
      out[count++] = transformed(t, transform);
    }
    return count;
  }
  // The line is ignored and the whole list is handed out; the manager then has to do the exact
  // test itself.
  int getTriangles(triangle3df* out, int size, int& count, const line3df&,
                   const CMatrix4<float>* transform) const override {
    return getTriangles(out, size, count, transform);
  }

  std::vector<triangle3df> Triangles;
  mutable int BoxQueries = 0;

 private:
  // Rejects a triangle only when its three corners lie beyond the same face. With a box from -1 to
  // 1, corners (3,0,0), (0,3,0) and (3,3,0) are kept although the triangle misses the box, because
  // no single axis separates them. A corner exactly on a face counts as inside, as the comparisons
  // are strict.
  static bool outside(const triangle3df& t, const aabbox3df& b) {
    const vector3df p[3] = {t.pointA, t.pointB, t.pointC};
    auto all = [&](auto pred) { return pred(p[0]) && pred(p[1]) && pred(p[2]); };
    return all([&](const vector3df& v) { return v.X < b.MinEdge.X; }) ||
           all([&](const vector3df& v) { return v.Y < b.MinEdge.Y; }) ||
           all([&](const vector3df& v) { return v.Z < b.MinEdge.Z; }) ||
           all([&](const vector3df& v) { return v.X > b.MaxEdge.X; }) ||
           all([&](const vector3df& v) { return v.Y > b.MaxEdge.Y; }) ||
           all([&](const vector3df& v) { return v.Z > b.MaxEdge.Z; });
  }
  // The triangle is taken by value, so the stored list keeps its own coordinates whatever matrix
  // the caller passes.
  static triangle3df transformed(triangle3df t, const CMatrix4<float>* m) {
    if (m && !m->getDefinitelyIdentityMatrix()) {
      m->transformVect(t.pointA);
      m->transformVect(t.pointB);
      m->transformVect(t.pointC);
    }
    return t;
  }
};

using CollisionTest = CameraFixture;

CSceneCollisionManager* collisions(strova::scene::CSceneManager* smgr) { return smgr->getSceneCollisionManager(); }

TEST_F(CollisionTest, EllipsoidSlides) {
  // Winding decides which side is solid. Here (B - A) x (C - A) points to -z and the ellipsoid
  // arrives from +z, so the solid side is opposite that product. Exchanging the last two corners,
  // as in swapped, turns it round.
  const triangle3df ground(vector3df(-5, -5, 0), vector3df(0, 5, 0), vector3df(5, -5, 0));
  const triangle3df swapped(vector3df(-5, -5, 0), vector3df(5, -5, 0), vector3df(0, 5, 0));
  struct Case {
    const char* name;
    triangle3df triangle;
    vector3df radius;
    vector3df expected;
  };
  // Each case starts at z = 3 and moves by -2, so an unhindered run ends at 1. Radius 1 stops at 1
  // plus the sliding distance 0.0005. With radius 2 along z the stop is worked out in units of the
  // radius, so the gap doubles too: 2 * 1.0005 = 2.001. With radius 0.5 contact would come near
  // 0.5, which the move never reaches.
  const Case cases[] = {
      {"onto a facing plane", ground, vector3df(1, 1, 1), vector3df(0, 0, 1.0005f)},
      {"a plane facing away is ignored", swapped, vector3df(1, 1, 1), vector3df(0, 0, 1)},
      {"a zero radius leaves the start", ground, vector3df(1, 0, 1), vector3df(0, 0, 3)},
      {"an ellipsoid twice as tall", ground, vector3df(1, 1, 2), vector3df(0, 0, 2.001f)},
      {"a flat ellipsoid stops short of the plane", ground, vector3df(1, 1, 0.5f), vector3df(0, 0, 1)},
  };
  for (const Case& c : cases) {
    ListSelector* selector = new ListSelector();
    selector->Triangles = {c.triangle};
    triangle3df hit;
    bool falling = true;
    const vector3df result = collisions(smgr)->getCollisionResultPosition(
        selector, vector3df(0, 0, 3), c.radius, vector3df(0, 0, -2), hit, falling, 0.0005f, vector3df(0, 0, 0));
    EXPECT_NEAR(result.X, c.expected.X, 1e-5) << c.name;
    EXPECT_NEAR(result.Y, c.expected.Y, 1e-5) << c.name;
    EXPECT_NEAR(result.Z, c.expected.Z, 1e-5) << c.name;
    selector->drop();
  }
  triangle3df hit;
  bool falling = false;
  // Without a selector the start comes back and the velocity is not added: z stays 3 instead of
  // becoming 1.
  EXPECT_EQ(
      collisions(smgr)->getCollisionResultPosition(nullptr, vector3df(1, 2, 3), vector3df(1, 1, 1), vector3df(0, 0, -2),
                                                   hit, falling, 0.0005f, vector3df(0, 0, 0)),
      vector3df(1, 2, 3));
}

TEST_F(CollisionTest, GravityTellsFallingAndReportsTheGroundInWorldUnits) {
  ListSelector* selector = new ListSelector();
  // Ground in the plane y = 0, facing up (+y), scaled by the radii on the way.
  selector->Triangles = {triangle3df(vector3df(-50, 0, -50), vector3df(50, 0, -50), vector3df(0, 0, 50))};
  triangle3df hit;
  // Starts as true, so the check below shows that the call cleared it.
  bool falling = true;
  const vector3df radius(2, 1, 2);
  // The sideways step gives x = 1, and gravity would lower y from 1.5 to 0.5. The ground stops it
  // at the vertical radius 1 plus 0.0005. The radii 2, 1 and 2 scale these corners without
  // rounding, which lets the reported triangle be compared exactly.
  vector3df result = collisions(smgr)->getCollisionResultPosition(
      selector, vector3df(0, 1.5f, 0), radius, vector3df(1, 0, 0), hit, falling, 0.0005f, vector3df(0, -1, 0));
  EXPECT_FALSE(falling);
  EXPECT_EQ(hit, selector->Triangles[0]);
  EXPECT_NEAR(result.Y, 1.0005f, 1e-4);
  EXPECT_NEAR(result.X, 1.0f, 1e-4);

  selector->Triangles.clear();  // nothing below
  // With an empty list both movements are applied in full: x = 0 + 1 and y = 1.5 - 1.
  result = collisions(smgr)->getCollisionResultPosition(selector, vector3df(0, 1.5f, 0), radius, vector3df(1, 0, 0),
                                                        hit, falling, 0.0005f, vector3df(0, -1, 0));
  EXPECT_TRUE(falling);
  EXPECT_EQ(result, vector3df(1, 0.5f, 0));
  selector->drop();
}

TEST_F(CollisionTest, ASlideThatKeepsFindingContactsStopsAtDepthSix) {
  // A narrow V-shaped trough: every slide step hits the other wall again.
  ListSelector* selector = new ListSelector();
  // Each wall goes in twice with opposite windings, so it is solid from both sides and the test
  // does not hang on which way it faces.
  for (int i = 0; i < 2; ++i) {
    const float s = i == 0 ? 1.0f : -1.0f;
    selector->Triangles.push_back(
        triangle3df(vector3df(0, 0, -100), vector3df(s * 100, 100.5f, 0), vector3df(0, 0, 100)));
    selector->Triangles.push_back(
        triangle3df(vector3df(0, 0, 100), vector3df(s * 100, 100.5f, 0), vector3df(0, 0, -100)));
  }
  // collideWithWorld is called directly here, so its working data is filled by hand. With radii of
  // 1, ellipsoid space and world space coincide and the same position and velocity serve for both.
  CSceneCollisionManager::SCollisionData data;
  data.eRadius = vector3df(1, 1, 1);
  data.R3Position = vector3df(0, 3, 0);
  data.R3Velocity = vector3df(0, -50, 0);
  data.slidingSpeed = 0.0005f;
  data.selector = selector;
  const vector3df end = collisions(smgr)->collideWithWorld(0, data, vector3df(0, 3, 0), vector3df(0, -50, 0));
  // It comes to rest between the walls, far above where the velocity alone would take it.
  EXPECT_GT(end.Y, 1.0f);
  // The walls rise by 1.005 per unit of x, so a unit sphere touching both has its centre at about
  // sqrt(1 + 1.005 * 1.005) = 1.418. The bounds leave room for the sliding distance; velocity
  // alone would end at -47.
  EXPECT_LT(end.Y, 3.0f);
  EXPECT_GE(data.triangleHits, 2);
  // At depth 6 the position comes back without the velocity.
  EXPECT_EQ(collisions(smgr)->collideWithWorld(6, data, vector3df(1, 2, 3), vector3df(5, 5, 5)), vector3df(1, 2, 3));
  selector->drop();
}

TEST_F(CollisionTest, LowestRootsAndSegmentClipping) {
  float root = -1;
  EXPECT_TRUE(CSceneCollisionManager::getLowestRoot(1, -3, 2, 5, &root));  // roots 1 and 2
  EXPECT_EQ(root, 1.0f);
  EXPECT_TRUE(CSceneCollisionManager::getLowestRoot(1, -3, 2, 1.5f, &root));
  EXPECT_EQ(root, 1.0f);
  EXPECT_TRUE(CSceneCollisionManager::getLowestRoot(1, 1, -2, 5, &root));  // roots -2 and 1
  EXPECT_EQ(root, 1.0f);
  // The limit is exclusive: the smallest root is exactly 1, so a limit of 1 finds nothing. The
  // next equation, x * x + 1 = 0, has no real root.
  EXPECT_FALSE(CSceneCollisionManager::getLowestRoot(1, -3, 2, 1.0f, &root));
  EXPECT_FALSE(CSceneCollisionManager::getLowestRoot(1, 0, 1, 5, &root));

  const aabbox3df box(-1, -1, -1, 1, 1, 1);
  EXPECT_TRUE(CSceneCollisionManager::segmentCrossesBox(line3df(-5, 0, 0, 5, 0, 0), box));
  EXPECT_TRUE(CSceneCollisionManager::segmentCrossesBox(line3df(5, 0, 0, -5, 0, 0), box));
  // A segment of zero length inside the box counts as crossing it.
  EXPECT_TRUE(CSceneCollisionManager::segmentCrossesBox(line3df(0, 0, 0, 0, 0, 0), box));
  EXPECT_FALSE(CSceneCollisionManager::segmentCrossesBox(line3df(2, 0, 0, 5, 0, 0), box));
  EXPECT_FALSE(CSceneCollisionManager::segmentCrossesBox(line3df(-5, 3, 0, 5, 3.5f, 0), box));
  // The ranges of segment and box overlap on each axis, so comparing ranges is not enough. At x =
  // -1 the segment is already at y = 2, above the box's top of 1.
  EXPECT_FALSE(CSceneCollisionManager::segmentCrossesBox(line3df(-3, 0, 0, 0, 3, 0), box));  // misses the corner
}

// The nearest hit of a segment, by testing every triangle.
bool bruteForceNearest(const std::vector<triangle3df>& triangles, const line3df& ray, vector3df& point) {
  // Each triangle's plane is cut first and the cut then tested against the three edges. If nothing
  // is hit, point keeps the caller's value.
  bool found = false;
  float nearest = FLT_MAX;
  for (const triangle3df& t : triangles) {
    glm::vec3 a = toGlm(t.pointA), b = toGlm(t.pointB), c = toGlm(t.pointC);
    const glm::vec3 s = toGlm(ray.start), d = toGlm(ray.end) - s;
    const glm::vec3 n = glm::cross(b - a, c - a);
    const float denominator = glm::dot(n, d);
    // The threshold is scaled by both lengths, so it measures the angle to the plane and not the
    // size of the triangle or segment.
    if (std::fabs(denominator) < 1e-6f * glm::length(n) * glm::length(d)) continue;
    const float u = glm::dot(n, a - s) / denominator;
    if (u <= 0 || u >= 1) continue;
    const glm::vec3 p = s + d * u;
    // Only the signs matter, so n need not be normalised. The ray's direction plays no part in
    // them, so triangles count from both sides, and a point on an edge is a hit.
    const float w0 = glm::dot(glm::cross(b - a, p - a), n), w1 = glm::dot(glm::cross(c - b, p - b), n),
                w2 = glm::dot(glm::cross(a - c, p - c), n);
    if (w0 < 0 || w1 < 0 || w2 < 0) continue;
    const float distance = glm::dot(p - s, p - s);
    if (distance < nearest) {
      nearest = distance;
      point = vector3df(p.x, p.y, p.z);
      found = true;
    }
  }
  return found;
}

TEST_F(CollisionTest, CollisionPointsAreTheNearestHits) {
  std::mt19937 rng(21);
  std::uniform_real_distribution<float> coordinate(-20, 20);
  ListSelector* selector = new ListSelector();
  for (int i = 0; i < 300; ++i) {
    // Corners lie within 4 of the centre on two axes (20 * 0.2), giving small triangles scattered
    // through the space the rays cross.
    const vector3df centre(coordinate(rng), coordinate(rng), coordinate(rng));
    selector->Triangles.push_back(triangle3df(centre + vector3df(coordinate(rng), coordinate(rng), 0) * 0.2f,
                                              centre + vector3df(0, coordinate(rng), coordinate(rng)) * 0.2f,
                                              centre + vector3df(coordinate(rng), 0, coordinate(rng)) * 0.2f));
  }
  int hits = 0;
  for (int r = 0; r < 300; ++r) {
    const line3df ray(vector3df(coordinate(rng), coordinate(rng), coordinate(rng)),
                      vector3df(coordinate(rng), coordinate(rng), coordinate(rng)));
    vector3df expected, point;
    triangle3df triangle;
    const bool expectHit = bruteForceNearest(selector->Triangles, ray, expected);
    const bool hit = collisions(smgr)->getCollisionPoint(ray, selector, point, triangle);
    EXPECT_EQ(hit, expectHit) << r;
    if (hit && expectHit) {
      ++hits;
      EXPECT_NEAR(point.X, expected.X, 1e-3) << r;
      EXPECT_NEAR(point.Y, expected.Y, 1e-3) << r;
      EXPECT_NEAR(point.Z, expected.Z, 1e-3) << r;
    }
  }
  // Guards against a run where both searches mostly agree on finding nothing.
  EXPECT_GT(hits, 30);
  // A recognisable value, to show that a null selector leaves the output point alone.
  vector3df untouched(7, 7, 7);
  triangle3df triangle;
  EXPECT_FALSE(collisions(smgr)->getCollisionPoint(line3df(0, 0, 0, 1, 1, 1), nullptr, untouched, triangle));
  EXPECT_EQ(untouched, vector3df(7, 7, 7));
  selector->drop();
}

TEST_F(CollisionTest, ProjectedPointsMatchGlmProject) {
  makeActiveCamera(vector3df(3, 4, -20), vector3df(0, 1, 5), 1.1f, 800.0f / 600.0f, 1.0f, 500.0f);
  const glm::mat4 view = glmView(vector3df(3, 4, -20), vector3df(0, 1, 5), vector3df(0, 1, 0));
  const glm::mat4 projection = glm::perspectiveLH_ZO(1.1f, 800.0f / 600.0f, 1.0f, 500.0f);
  std::mt19937 rng(2);
  std::uniform_real_distribution<float> coordinate(-15, 15);
  for (int i = 0; i < 200; ++i) {
    // The shift puts z between -5 and 25, so the points lie ahead of the camera at z = -20.
    const vector3df p(coordinate(rng), coordinate(rng), coordinate(rng) + 10);
    const glm::vec3 window = glm::projectZO(toGlm(p), view, projection, glm::vec4(0, 0, 800, 600));
    const position2d<int> screen = collisions(smgr)->getScreenCoordinatesFrom3DPosition(p, nullptr);
    // The tolerance of just over one pixel allows for the conversion to whole pixels.
    EXPECT_NEAR(screen.X, window.x, 1.01) << i;
    EXPECT_NEAR(screen.Y, 600 - window.y, 1.01) << i;  // rows grow downwards here
  }
  EXPECT_EQ(collisions(smgr)->getScreenCoordinatesFrom3DPosition(vector3df(3, 4, -40), nullptr),
            position2d<int>(-10000, -10000));  // behind the camera
  // A w just above 0 throws the point far off the screen: the coordinates stay within the
  // int range.
  strova::scene::ICameraSceneNode* camera = smgr->getActiveCamera();
  // The last diagonal entry leaves w at 1e-30, so dividing by it gives values far beyond the int
  // range. The checks accept either end, whichever the sign leads to.
  const CMatrix4<float> nearlyFlat(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1e-30f, false);
  camera->setProjectionMatrix(nearlyFlat, false);
  const position2d<int> edge = collisions(smgr)->getScreenCoordinatesFrom3DPosition(vector3df(50, 60, 70), nullptr);
  EXPECT_TRUE(edge.X > 2000000000 || edge.X < -2000000000) << edge.X;
  EXPECT_TRUE(edge.Y > 2000000000 || edge.Y < -2000000000) << edge.Y;
  // With no camera passed and none active, the point gets -1000, distinct from the -10000 used
  // behind the camera, and the ray is a zero segment at the origin.
  smgr->setActiveCamera(nullptr);
  EXPECT_EQ(collisions(smgr)->getScreenCoordinatesFrom3DPosition(vector3df(0, 0, 0), nullptr),
            position2d<int>(-1000, -1000));
  EXPECT_EQ(collisions(smgr)->getRayFromScreenCoordinates(position2d<int>(1, 1), nullptr), line3df(0, 0, 0, 0, 0, 0));
}

TEST_F(CollisionTest, ScreenRaysStartAtThePerspectiveCamera) {
  strova::scene::CCameraSceneNode* camera =
      makeActiveCamera(vector3df(0, 0, 0), vector3df(0, 0, 1), 1.5707964f, 800.0f / 600.0f, 1.0f, 100.0f);
  const line3df centre = collisions(smgr)->getRayFromScreenCoordinates(position2d<int>(400, 300), nullptr);
  EXPECT_EQ(centre.start, vector3df(0, 0, 0));
  EXPECT_NEAR(centre.end.X, 0, 1e-3);
  EXPECT_NEAR(centre.end.Y, 0, 1e-3);
  EXPECT_NEAR(centre.end.Z, 100, 1e-2);
  // The pixel a point projects to gives a ray through that point.
  const vector3df p(10, -5, 40);
  const position2d<int> pixel = collisions(smgr)->getScreenCoordinatesFrom3DPosition(p, camera);
  const line3df ray = collisions(smgr)->getRayFromScreenCoordinates(pixel, camera);
  const vector3df direction = (ray.end - ray.start).normalize();
  const vector3df toPoint = (p - ray.start).normalize();
  // Rounding to a whole pixel bends the ray slightly, so the directions need only agree to within
  // about 0.8 degrees.
  EXPECT_GT(direction.dotProduct(toPoint), 0.9999f);
  // An orthographic camera's rays start on the near side, spread over the view.
  camera->setProjectionMatrix(CMatrix4<float>(), true);
  camera->setMAG(10.0f);
  camera->onRegisterSceneNode();
  // Pixel (0, 0) is the top left corner. A magnification of 10 puts it 10 up from the centre, and
  // the aspect ratio 800 / 600 puts it 13.33 to the side.
  const line3df corner = collisions(smgr)->getRayFromScreenCoordinates(position2d<int>(0, 0), camera);
  // View x runs along forward x up, which is world -x for this camera.
  EXPECT_NEAR(corner.start.X, 10 * 800.0f / 600.0f, 1e-3);
  EXPECT_NEAR(corner.start.Y, 10, 1e-3);
  EXPECT_NEAR(corner.start.Z, 0, 1e-3);
}

TEST_F(CollisionTest, PickingByBoxesWithIdMasksAndTies) {
  // The camera is a node too, boxed by its frustum: kept out as a debug object.
  makeActiveCamera(vector3df(0, 0, -10), vector3df(0, 0, 0), 1.0f, 800.0f / 600.0f, 1.0f, 100.0f)
      ->setIsDebugObject(true);
  // Along the ray the nodes stand at z = -6 (debug), -5 (hidden), 0 (near), 10 (far) and 20
  // (child). Their IDs are bit masks: child, with 4 | 8, answers to a mask of 4 as well as 8, and
  // a mask of 0 filters nothing.
  TestNode* near = addNode(1, nullptr, vector3df(0, 0, 0));
  TestNode* far = addNode(4, nullptr, vector3df(0, 0, 10));
  TestNode* child = addNode(4 | 8, near, vector3df(0, 0, 20));  // under near, at z = 20
  TestNode* hidden = addNode(4, nullptr, vector3df(0, 0, -5));
  hidden->setVisible(false);
  TestNode* debug = addNode(2, nullptr, vector3df(0, 0, -6));
  debug->setIsDebugObject(true);
  // Positions were only just set, so the scene is animated once before the rays are cast.
  smgr->getRootSceneNode()->onAnimate(0);
  const line3df ray(0, 0, -50, 0, 0, 100);
  CSceneCollisionManager* c = collisions(smgr);
  // With the flag false debug objects take part and the one at -6 wins; with it true the pick is
  // near. The hidden node at -5 is chosen in neither case.
  EXPECT_EQ(c->getSceneNodeFromRayBB(ray, 0, false, nullptr), debug);
  EXPECT_EQ(c->getSceneNodeFromRayBB(ray, 0, true, nullptr), near);
  EXPECT_EQ(c->getSceneNodeFromRayBB(ray, 4, true, nullptr), far);  // near is passed, its child still reached
  EXPECT_EQ(c->getSceneNodeFromRayBB(ray, 8, true, nullptr), child);
  EXPECT_EQ(c->getSceneNodeFromRayBB(line3df(5, 5, -50, 5, 5, 100), 0, true, nullptr), nullptr);
  EXPECT_EQ(c->getSceneNodeFromRayBB(ray, 0, true, near), child);  // the root is never a candidate
  // Equal distances: the first in traversal order stays.
  TestNode* twin = addNode(16, nullptr, vector3df(0, 0, 10));
  // Now twin matches the mask 4 at the same distance as far. A later candidate must therefore be
  // strictly nearer to replace the one already found.
  twin->setID(4);
  smgr->getRootSceneNode()->onAnimate(0);
  EXPECT_EQ(c->getSceneNodeFromRayBB(ray, 4, true, nullptr), far);
  // Through the camera's line of sight and the screen centre.
  EXPECT_EQ(c->getSceneNodeFromCameraBB(smgr->getActiveCamera(), 0, true), near);
  EXPECT_EQ(c->getSceneNodeFromCameraBB(nullptr, 0, true), nullptr);
  EXPECT_EQ(c->getSceneNodeFromScreenCoordinatesBB(position2d<int>(400, 300), 0, true), near);
  // A node without an inverse is skipped with its subtree.
  TestNode* flat = addNode(32, nullptr, vector3df(0, 0, -8));
  // A zero scale on y flattens the matrix, so the ray cannot be taken into the node's space. The
  // child has the same ID 32 and must not be found either.
  flat->setScale(vector3df(1, 0, 1));
  TestNode* underFlat = addNode(32, flat, vector3df(0, 0, 0));
  (void)underFlat;
  smgr->getRootSceneNode()->onAnimate(0);
  EXPECT_EQ(c->getSceneNodeFromRayBB(ray, 32, true, nullptr), nullptr);
}

// The same questions over a real octree of the triangles of a mesh.
TEST_F(CollisionTest, CollisionsOverAnOctTreeSelector) {
  std::mt19937 rng(22);
  std::uniform_real_distribution<float> coordinate(-20, 20);
  std::vector<triangle3df> list;
  for (int i = 0; i < 600; ++i) {
    const vector3df centre(coordinate(rng), coordinate(rng), coordinate(rng));
    list.push_back(triangle3df(centre + vector3df(coordinate(rng), coordinate(rng), 0) * 0.2f,
                               centre + vector3df(0, coordinate(rng), coordinate(rng)) * 0.2f,
                               centre + vector3df(coordinate(rng), 0, coordinate(rng)) * 0.2f));
  }
  // The mesh handle is a temporary released at the end of this statement, so the selector itself
  // has to keep whatever it needs for later queries.
  strova::scene::COctTreeTriangleSelector* tree =
      new strova::scene::COctTreeTriangleSelector(meshOfTriangles(list).get(), nullptr, 8, false);
  // Makes sure the tree really split, so that the rays below test its descent and not one big
  // leaf.
  ASSERT_GT(tree->getNodeCount(), 8);
  int hits = 0;
  for (int r = 0; r < 300; ++r) {
    const line3df ray(vector3df(coordinate(rng), coordinate(rng), coordinate(rng)),
                      vector3df(coordinate(rng), coordinate(rng), coordinate(rng)));
    vector3df expected, point;
    triangle3df triangle;
    // The expected hit comes from the original list, so a triangle the tree loses or fails to
    // visit shows up as a mismatch.
    const bool expectHit = bruteForceNearest(list, ray, expected);
    const bool hit = collisions(smgr)->getCollisionPoint(ray, tree, point, triangle);
    EXPECT_EQ(hit, expectHit) << r;
    if (hit && expectHit) {
      ++hits;
      EXPECT_NEAR(point.X, expected.X, 1e-3) << r;
      EXPECT_NEAR(point.Y, expected.Y, 1e-3) << r;
      EXPECT_NEAR(point.Z, expected.Z, 1e-3) << r;
    }
  }
  EXPECT_GT(hits, 30);
  tree->drop();

  // Ground in the plane y = 0, split over a grid of cells, wound as the ground above.
  std::vector<triangle3df> ground;
  for (int x = -5; x < 5; ++x)
    for (int z = -5; z < 5; ++z) {
      const float x0 = x * 10.0f, z0 = z * 10.0f;
      // Both halves of a cell are wound alike. For this one (10,0,0) x (0,0,10) gives (0,-100,0),
      // pointing to -y, which makes the ground solid from above.
      ground.push_back(triangle3df(vector3df(x0, 0, z0), vector3df(x0 + 10, 0, z0), vector3df(x0, 0, z0 + 10)));
      ground.push_back(
          triangle3df(vector3df(x0 + 10, 0, z0), vector3df(x0 + 10, 0, z0 + 10), vector3df(x0, 0, z0 + 10)));
    }
  tree = new strova::scene::COctTreeTriangleSelector(meshOfTriangles(ground).get(), nullptr, 4, false);
  triangle3df hit;
  bool falling = true;
  // The ellipsoid ends over (4, 4), inside the cell from 0 to 10. There x + z = 8 is below 10, so
  // the contact falls in the cell's first triangle.
  const vector3df result = collisions(smgr)->getCollisionResultPosition(
      tree, vector3df(3, 1.5f, 4), vector3df(2, 1, 2), vector3df(1, 0, 0), hit, falling, 0.0005f, vector3df(0, -1, 0));
  EXPECT_FALSE(falling);
  EXPECT_NEAR(result.Y, 1.0005f, 1e-4);
  EXPECT_NEAR(result.X, 4.0f, 1e-4);
  EXPECT_EQ(hit.getNormal().normalize().Y, -1.0f);
  tree->drop();
}

}  // namespace
