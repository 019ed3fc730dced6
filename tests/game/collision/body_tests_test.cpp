// The collision manager's body tests: the swept interval overlap, the sphere pretest, the
// rectangle test (sides, shares, ties, contact corner; against a numpy separating-axis
// oracle on random pairs), the box-against-triangle tests and the wall and mesh responses.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <random>
#include <sstream>

#include "game/collision/CCollisionManager.h"
#include "support/TempDataFolder.h"
#include "support/game/CollisionMeshes.h"

using strova::core::triangle3df;
using strova::core::vector3df;

namespace {

CCollisionBody box(vector3df centre, float angle, float halfA, float halfB) {
  CCollisionBody b;
  b.SetBox(centre, vector3df(std::cos(angle), 0, std::sin(angle)), vector3df(-std::sin(angle), 0, std::cos(angle)),
           halfA, halfB);
  return b;
}

CCollidable shape(float front, float back, float sides, float up) {
  CCollidable c;
  c.m_extentFront = front;
  c.m_extentBack = back;
  c.m_extentSidePos = c.m_extentSideNeg = sides;
  c.m_extentUp = up;
  c.ComputeCollisionBody();
  return c;
}

}  // namespace

TEST(BodyTests, SweptSegmentOverlapTable) {
  const struct {
    float a0, a1, b0, b1, c0, c1;
    float result, depth;
  } cases[] = {
      {-5, 5, 4, 16, 4, 16, -9, 1},   // b on the positive side: a moves back by 1 + 8
      {-5, 5, -16, -4, -16, -4, 9, 1},
      {-5, 5, 6, 10, 6, 10, 0, -1},   // apart: depth untouched
      {-5, 5, 5, 9, 5, 9, -8, 0},     // touching meets, with the margin alone
      {-5, 5, 20, 30, -2, 8, -15, 7},  // swept through from the far side: cleared from the low end
  };
  for (const auto& c : cases) {
    float depth = -1;
    EXPECT_FLOAT_EQ(SweptSegmentOverlap(c.a0, c.a1, c.b0, c.b1, c.c0, c.c1, depth), c.result) << c.b0;
    EXPECT_FLOAT_EQ(depth, c.depth) << c.b0;
  }
}

TEST(BodyTests, SpheresTouchAtTheSumOfTheirRadii) {
  EXPECT_TRUE(CCollisionManager::TestSpheres(vector3df(0, 0, 0), 5, vector3df(10, 0, 0), 5));
  EXPECT_FALSE(CCollisionManager::TestSpheres(vector3df(0, 0, 0), 5, vector3df(10, 0, 0), 4.9f));
  EXPECT_FALSE(CCollisionManager::TestSpheres(vector3df(0, 0, 0), 5, vector3df(7, 8, 0), 5));  // 3D distance
  EXPECT_TRUE(CCollisionManager::TestSpheres(vector3df(0, 0, 0), 5, vector3df(6, 0, 8), 5));
}

TEST(BodyTests, SideBySideRectanglesArePushedApartByTheirShares) {
  const CCollisionBody a = box(vector3df(0, 0, 0), 0, 5, 5), b = box(vector3df(9, 0, 0), 0, 5, 5);
  vector3df pushA, pushB, contact, normal;
  int sideA = 0, sideB = 0;
  ASSERT_TRUE(CCollisionManager::CollideBodies(a, vector3df(0, 0, 0), 0.25f, b, vector3df(0, 0, 0), 0.75f, pushA,
                                               pushB, contact, sideA, sideB, normal));
  EXPECT_FLOAT_EQ(pushA.X, -9 * 0.25f);  // away from b
  EXPECT_FLOAT_EQ(pushB.X, 9 * 0.75f);   // away from a
  EXPECT_FLOAT_EQ(pushA.Z, 0);
  EXPECT_EQ(normal, vector3df(-1, 0, 0));
  EXPECT_EQ(sideA, 0x10);               // a's positive side of axis A
  EXPECT_EQ(sideB & 0x30, 0x20);        // b's negative side
  // The contact is b's corner on the chosen sides.
  EXPECT_FLOAT_EQ(contact.X, 4);
  // Apart along one axis: no contact.
  const CCollisionBody far = box(vector3df(10.5f, 0, 0), 0, 5, 5);
  EXPECT_FALSE(CCollisionManager::CollideBodies(a, vector3df(0, 0, 0), 0.5f, far, vector3df(0, 0, 0), 0.5f, pushA,
                                                pushB, contact, sideA, sideB, normal));
}

TEST(BodyTests, TheSmallestDepthWinsAndTiesGoToTheEarlierTest) {
  vector3df pushA, pushB, contact, normal;
  int sideA = 0, sideB = 0;
  // Deeper along x (depth 6) than along z (depth 2): the z axis (test 2) is chosen.
  const CCollisionBody a = box(vector3df(0, 0, 0), 0, 5, 5);
  ASSERT_TRUE(CCollisionManager::CollideBodies(a, vector3df(0, 0, 0), 1, box(vector3df(4, 0, 8), 0, 5, 5),
                                               vector3df(0, 0, 0), 0, pushA, pushB, contact, sideA, sideB, normal));
  EXPECT_FLOAT_EQ(pushA.Z, -10);
  EXPECT_EQ(sideA, 0x80);
  // Equal depths on both axes: test 1 (a's axis A) stays the candidate.
  ASSERT_TRUE(CCollisionManager::CollideBodies(a, vector3df(0, 0, 0), 1, box(vector3df(8, 0, 8), 0, 5, 5),
                                               vector3df(0, 0, 0), 0, pushA, pushB, contact, sideA, sideB, normal));
  EXPECT_FLOAT_EQ(pushA.X, -10);
  EXPECT_FLOAT_EQ(pushA.Z, 0);
}

TEST(BodyTests, RandomRectanglePairsAgreeWithASeparatingAxisOracle) {
  std::mt19937 rng(20261229);
  std::uniform_real_distribution<float> pos(-40, 40), angle(0, 6.2831855f), half(1, 25);
  std::ostringstream out;
  out.precision(9);
  int contacts = 0;
  for (int i = 0; i < 10000; ++i) {
    const CCollisionBody a = box(vector3df(pos(rng), 0, pos(rng)), angle(rng), half(rng), half(rng));
    const CCollisionBody b = box(vector3df(pos(rng), 0, pos(rng)), angle(rng), half(rng), half(rng));
    vector3df pushA, pushB, contact, normal;
    int sideA = 0, sideB = 0;
    const bool hit = CCollisionManager::CollideBodies(a, vector3df(0, 0, 0), 0.5f, b, vector3df(0, 0, 0), 0.5f, pushA,
                                                      pushB, contact, sideA, sideB, normal);
    contacts += hit;
    for (const CCollisionBody* r : {&a, &b})
      out << r->m_center.X << ' ' << r->m_center.Z << ' ' << r->m_axisA.X << ' ' << r->m_axisA.Z << ' '
          << r->m_axisB.X << ' ' << r->m_axisB.Z << ' ' << r->m_halfA << ' ' << r->m_halfB << ' ';
    out << (hit ? 1 : 0) << '\n';
  }
  EXPECT_GT(contacts, 1000);
  EXPECT_LT(contacts, 9000);
  kestrtest::TempDataFolder folder;
  const std::string path = folder.file("rectangles.txt");
  std::ofstream(path) << out.str();
  EXPECT_EQ(kestrtest::runCommand("/usr/bin/python3 " KESTR_SOURCE_DIR
                                  "/tests/game/collision/oracles/rectangles_sat.py '" + path + "'"),
            0);
}

TEST(BodyTests, BoxAgainstTriangleIgnoresCutsNearTheDiagonalStartsOnlyIn2D) {
  CCollidable body = shape(20, 20, 10, 10);
  // A wall across z = -19.5: the diagonals start at z = -20, so the cuts are 0.5 from their
  // starts along z (and further in x): the start rule needs the whole distance within 1.
  triangle3df nearStart(vector3df(-30, -5, -19.9f), vector3df(30, -5, -19.9f), vector3df(0, 30, -19.9f));
  vector3df hit, push;
  // The cut points of the 2D diagonals lie 0.1 along z and 0.05 along x from the starts.
  EXPECT_FALSE(CCollisionManager::CheckAxisAlignedBoxWithTriangle(body, &nearStart, hit, push));
  EXPECT_TRUE(CCollisionManager::CheckAxisAlignedBoxWithTriangle3D(body, &nearStart, hit, push));
  // Deeper in: the 2D test pushes horizontally by the distance from the end behind it.
  triangle3df wall(vector3df(-30, -5, 15), vector3df(30, -5, 15), vector3df(0, 30, 15));
  ASSERT_TRUE(CCollisionManager::CheckAxisAlignedBoxWithTriangle(body, &wall, hit, push));
  EXPECT_NEAR(std::fabs(push.Z), 5, 1e-4);
  EXPECT_EQ(push.Y, 0);
  // Boxes that do not meet.
  triangle3df away(vector3df(-30, -5, 50), vector3df(30, -5, 50), vector3df(0, 30, 50));
  EXPECT_FALSE(CCollisionManager::CheckAxisAlignedBoxWithTriangle(body, &away, hit, push));
  // A degenerate triangle is never hit.
  triangle3df flat(vector3df(0, 0, 0), vector3df(0, 0, 0), vector3df(0, 0, 0));
  EXPECT_FALSE(CCollisionManager::CheckAxisAlignedBoxWithTriangle3D(body, &flat, hit, push));
}

namespace {

struct WallResponseTest : ::testing::Test {
  kestrtest::CCollisionMaterials materials;
  CCollisionManager* manager = nullptr;
  strova::scene::ISceneNode* level = nullptr;

  void build(const std::vector<kestrtest::SCollisionBuffer>& walls) {
    strova::scene::ISceneNode* root = kestrtest::groupNode("collision");
    level = kestrtest::groupNode("level");
    kestrtest::SCollisionBuffer floor;
    floor.Positions = {-500, 0, -500, 500, 0, -500, 500, 0, 500, -500, 0, 500};
    floor.Indices = {0, 1, 2, 0, 2, 3};
    for (const char* name : {"Collision_Floor", "Collision_Wall"}) {
      strova::scene::ISceneNode* group = kestrtest::groupNode(name);
      kestrtest::attach(group, kestrtest::collisionMeshNode(
                                   "mesh", materials.mesh(std::string(name) == "Collision_Wall"
                                                              ? walls
                                                              : std::vector<kestrtest::SCollisionBuffer>{floor})));
      kestrtest::attach(root, group);
    }
    manager = new CCollisionManager(root, level);
  }
  void TearDown() override {
    delete manager;
    if (level) level->drop();
  }
};

// A wall in the plane x = x0 facing -x, z in [-200, 200].
kestrtest::SCollisionBuffer wallX(float x0) {
  kestrtest::SCollisionBuffer b;
  b.Positions = {x0, -50, -200, x0, -50, 200, x0, 100, 200, x0, 100, -200};
  b.Indices = {0, 1, 2, 0, 2, 3};
  return b;
}

// A wall in the plane z = z0 facing -z, x in [-200, 200].
kestrtest::SCollisionBuffer wallZ(float z0) {
  kestrtest::SCollisionBuffer b;
  b.Positions = {200, -50, z0, -200, -50, z0, -200, 100, z0, 200, 100, z0};
  b.Indices = {0, 1, 2, 0, 2, 3};
  return b;
}

}  // namespace

TEST_F(WallResponseTest, ACornerPushesByEachWallAndAveragesTheHits) {
  build({wallX(15), wallZ(25)});
  CCollidable body = shape(30, 30, 20, 20);
  CCollisionResult result{};
  ASSERT_TRUE(manager->TestWallHybrid(body, result, true));
  // Out of both walls: x by at least 5, z by at least 5.
  EXPECT_LE(body.m_center.X, -5 + 1e-3);
  EXPECT_LE(body.m_center.Z, -5 + 1e-3);
  EXPECT_NE(result.m_normal.X, 0);  // the summed, unnormalised normals of both walls
  EXPECT_NE(result.m_normal.Z, 0);
  // On the walls' planes now: touching moves it no further.
  const vector3df out = body.m_center;
  CCollisionResult again{};
  manager->TestWallHybrid(body, again, true);
  EXPECT_NEAR(body.m_center.X, out.X, 1e-3);
  EXPECT_NEAR(body.m_center.Z, out.Z, 1e-3);
}

TEST_F(WallResponseTest, TestMeshWithoutPushOnlyReports) {
  build({wallX(15)});
  CCollidable body = shape(30, 30, 20, 20);
  int count = 0;
  manager->GetWallCollisionTriangles(manager->m_wallTriangles, 100, count, body.m_box, nullptr);
  ASSERT_GT(count, 0);
  CCollisionResult result{};
  EXPECT_TRUE(manager->TestMesh(manager->m_wallTriangles, count, body, result, false, 1));
  EXPECT_EQ(body.m_center, vector3df(0, 0, 0));
  EXPECT_NEAR(result.m_point.X, 15, 1e-3);
  CCollisionResult pushed{};
  EXPECT_TRUE(manager->TestMesh(manager->m_wallTriangles, count, body, pushed, true, 0.5f));
  EXPECT_LT(body.m_center.X, 0);
}
