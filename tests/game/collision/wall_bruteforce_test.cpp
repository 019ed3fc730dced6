// The wall and mesh responses on the sample track against a direct transcription that
// tries every wall triangle of the track (no quadtree) with the same box test, the
// gathered ones first in the store's order: on random car poses near the walls both agree
// on contact, on where the body ends up, on the averaged point and the summed normals.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "game/collision/CCollisionManager.h"
#include "game/collision/CQuadTreeTriangleSelector.h"
#include "game/world/NavLineManager.h"
#include "support/game/SampleTrackGeometry.h"

using strova::core::triangle3df;
using strova::core::vector3df;

namespace {

struct Frame {
  float m[9];
  vector3df c;
  vector3df toLocal(const vector3df& w) const {
    const vector3df v = w - c;
    return vector3df(m[0] * v.X + m[3] * v.Y + m[6] * v.Z, m[1] * v.X + m[4] * v.Y + m[7] * v.Z,
                     m[2] * v.X + m[5] * v.Y + m[8] * v.Z);
  }
  vector3df unrotate(const vector3df& v) const {
    return vector3df(m[0] * v.X + m[1] * v.Y + m[2] * v.Z, m[3] * v.X + m[4] * v.Y + m[5] * v.Z,
                     m[6] * v.X + m[7] * v.Y + m[8] * v.Z);
  }
};

struct Outcome {
  bool hit = false;
  int hits = 0;
  vector3df center, normal, point;
};

// Every triangle in the order given: the push moves the body (wall response) or not (mesh test).
Outcome direct(const std::vector<triangle3df>& triangles, CCollidable body, bool wall) {
  Outcome out;
  body.ComputeCollisionBody();
  Frame f;
  ComputeEulerRotation(wall ? vector3df(0, -(body.m_rotation.Y + body.m_rotationOffset.Y), 0)
                            : -(body.m_rotation + body.m_rotationOffset),
                       f.m);
  f.c = body.m_center;
  for (const triangle3df& t : triangles) {
    triangle3df local(f.toLocal(t.pointA), f.toLocal(t.pointB), f.toLocal(t.pointC));
    vector3df hit, push;
    const bool touched = wall ? CCollisionManager::CheckAxisAlignedBoxWithTriangle(body, &local, hit, push)
                              : CCollisionManager::CheckAxisAlignedBoxWithTriangle3D(body, &local, hit, push);
    if (!touched) continue;
    const vector3df n = (t.pointC - t.pointA).crossProduct(t.pointB - t.pointA);
    const vector3df world = f.unrotate(hit) + f.c;
    out.point = out.hit ? (world + out.point) / 2 : world;
    out.normal = out.hit ? out.normal + n : n;
    out.hit = true;
    ++out.hits;
    if (wall) {
      body.m_center += f.unrotate(push);
      body.m_dirtyFlags |= CCollidable::DIRTY_POSITION;
      body.ComputeCollisionBody();
      f.c = body.m_center;
    }
  }
  out.center = body.m_center;
  return out;
}

bool near(const vector3df& a, const vector3df& b, float tolerance) {
  return std::fabs(a.X - b.X) <= tolerance && std::fabs(a.Y - b.Y) <= tolerance && std::fabs(a.Z - b.Z) <= tolerance;
}

struct WallBruteForceTest : ::testing::Test {
  kestrtest::CCollisionMaterials materials;
  kestrtest::SampleTrackGeometry track;
  CCollisionManager* manager = nullptr;
  strova::scene::ISceneNode* level = nullptr;
  std::vector<triangle3df> walls;

  void SetUp() override {
    NavLineManager::ManageInstance(true);  // no lines: every floor names line 0
    level = track.buildLevelScene(materials);
    manager = new CCollisionManager(track.buildCollisionScene(materials), level);
    CQuadTreeTriangleSelector* main = manager->GetWallSelectors()[0].m_selector;
    walls.resize(static_cast<size_t>(main->getTriangleCount()));
    int count = 0;
    main->getTriangles(walls.data(), static_cast<int>(walls.size()), count, nullptr);
    walls.resize(static_cast<size_t>(count));
  }
  void TearDown() override {
    delete manager;
    level->drop();
  }
  // The wall triangles whose bounds meet the body's box, found by trying every one: first
  // those the store gathers, in its order, then any the gather missed.
  std::vector<triangle3df> ordered(CCollidable& body) {
    body.ComputeCollisionBody();
    int count = 0;
    manager->GetWallCollisionTriangles(manager->m_wallTriangles, CCollisionManager::MAX_WALL_TRIANGLES, count,
                                       body.m_box, nullptr);
    std::vector<triangle3df> out(manager->m_wallTriangles, manager->m_wallTriangles + count);
    for (const triangle3df& t : walls) {
      strova::core::aabbox3df bounds(t.pointA);
      bounds.addInternalPoint(t.pointB);
      bounds.addInternalPoint(t.pointC);
      if (!bounds.intersectsWithBox(body.m_box)) continue;
      bool gathered = false;
      for (int i = 0; i < count && !gathered; ++i) gathered = manager->m_wallTriangles[i] == t;
      if (!gathered) out.push_back(t);
    }
    return out;
  }
  // A car-sized shape at a random place across the road and verges, near the walls.
  CCollidable pose(std::mt19937& rng, bool tilted) {
    std::uniform_int_distribution<size_t> point(0, track.centre().size() - 1);
    std::uniform_real_distribution<float> across(-2400, 2400), yaw(0, 6.2831855f), tilt(-0.3f, 0.3f), up(-20, 60);
    const size_t i = point(rng);
    const vector3df a = track.centre()[i], b = track.centre()[(i + 1) % track.centre().size()];
    vector3df side(b.Z - a.Z, 0, a.X - b.X);
    side.normalize();
    CCollidable c;
    c.m_extentFront = 215;
    c.m_extentBack = 205;
    c.m_extentSidePos = c.m_extentSideNeg = 88;
    c.m_extentUp = 128;
    c.m_center = a + side * across(rng) + vector3df(0, up(rng), 0);
    c.m_rotation.set(tilted ? tilt(rng) : 0, yaw(rng), tilted ? tilt(rng) : 0);
    c.m_dirtyFlags = 0xffff;
    return c;
  }
};

}  // namespace

TEST_F(WallBruteForceTest, WallResponseMatchesEveryTriangleTried) {
  ASSERT_GT(walls.size(), 100u);
  std::mt19937 rng(53);
  int contacts = 0;
  for (int n = 0; n < 500; ++n) {
    CCollidable body = pose(rng, false);
    const Outcome expected = direct(ordered(body), body, true);
    CCollisionResult result{};
    const bool hit = manager->TestWallHybrid(body, result, true);
    ASSERT_EQ(hit, expected.hit) << n;
    if (!hit) continue;
    ++contacts;
    EXPECT_TRUE(near(body.m_center, expected.center, 1e-3f)) << n;
    EXPECT_TRUE(near(result.m_normal, expected.normal, 1e-2f)) << n;
    EXPECT_TRUE(near(result.m_point, expected.point, 1e-3f)) << n;
  }
  EXPECT_GT(contacts, 50);
}

TEST_F(WallBruteForceTest, MeshTestMatchesEveryTriangleTried) {
  std::mt19937 rng(54);
  int contacts = 0;
  for (int n = 0; n < 500; ++n) {
    CCollidable body = pose(rng, true);
    const Outcome expected = direct(ordered(body), body, false);
    int count = 0;
    manager->GetWallCollisionTriangles(manager->m_wallTriangles, CCollisionManager::MAX_WALL_TRIANGLES, count,
                                       body.m_box, nullptr);
    CCollisionResult result{};
    const vector3df before = body.m_center;
    const bool hit = manager->TestMesh(manager->m_wallTriangles, count, body, result, false, 1);
    ASSERT_EQ(hit, expected.hit) << n;
    EXPECT_EQ(body.m_center, before);
    if (!hit) continue;
    ++contacts;
    EXPECT_TRUE(near(result.m_normal, expected.normal, 1e-2f)) << n;
    EXPECT_TRUE(near(result.m_point, expected.point, 1e-3f)) << n;
  }
  EXPECT_GT(contacts, 50);
}
