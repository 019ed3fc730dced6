// The collision store built from scene trees: loading order, switching by name, the floor
// range, floor rays in both modes, wheel points, wall rays and the line of sight, and
// scenes that lack a store.
#include <gtest/gtest.h>

#include <vector>

#include "game/collision/CCollisionManager.h"
#include <kestrhost/log_capture.h>
#include "support/game/CollisionMeshes.h"

using boost::intrusive_ptr;
using kestrtest::SCollisionBuffer;
using strova::core::line3df;
using strova::core::vector3df;
using strova::scene::ISceneNode;

namespace {

// A flat square floor at height y over x, z in [lo, hi], two triangles.
SCollisionBuffer floorSquare(float lo, float hi, float y, const char* material = "velmora") {
  SCollisionBuffer b;
  b.Positions = {lo, y, lo, hi, y, lo, hi, y, hi, lo, y, hi};
  b.Indices = {0, 1, 2, 0, 2, 3};
  b.Material = material;
  return b;
}

// A wall in the plane x = x0 facing +x (normal (c - a) x (b - a) of the stored, reversed
// triangle points along +x), z in [-50, 50], y in [0, 20].
SCollisionBuffer wallAt(float x0) {
  SCollisionBuffer b;
  b.Positions = {x0, 0, -50, x0, 0, 50, x0, 20, 50, x0, 20, -50};
  b.Indices = {2, 1, 0, 3, 2, 0};
  return b;
}

struct CollisionManagerTest : ::testing::Test {
  kestrtest::CCollisionMaterials materials;
  ISceneNode* root = nullptr;
  ISceneNode* level = nullptr;

  void SetUp() override {
    root = kestrtest::groupNode("collision");
    level = kestrtest::groupNode("level");
  }
  void TearDown() override {
    if (root) root->drop();
    if (level) level->drop();
  }
  // "name" holding a mesh node of the buffers, under parent.
  void add(ISceneNode* parent, const char* name, const std::vector<SCollisionBuffer>& buffers,
           const std::string& property = "") {
    ISceneNode* group = kestrtest::groupNode(name);
    kestrtest::attach(group, kestrtest::collisionMeshNode("mesh", materials.mesh(buffers), property));
    kestrtest::attach(parent, group);
  }
  void addMain() {
    add(root, "Collision_Floor", {floorSquare(-100, 100, 0)});
    add(root, "Collision_Wall", {wallAt(0)});
  }
  CCollisionManager* build() {
    root->grab();  // the manager takes over one reference
    return new CCollisionManager(root, level);
  }
};

}  // namespace

TEST_F(CollisionManagerTest, MainEntriesOnlyAndTheResetSparesThem) {
  addMain();
  CCollisionManager* m = build();
  ASSERT_EQ(m->GetFloorSelectors().size(), 1u);
  ASSERT_EQ(m->GetWallSelectors().size(), 1u);
  EXPECT_STREQ(m->GetFloorSelectors()[0].m_name, "Collision_Floor");
  // The main nodes are hidden and taken out of the scene.
  EXPECT_EQ(root->getSceneNodeFromName("Collision_Floor"), nullptr);
  m->ResetWallAndFloorCollisionState(false);
  EXPECT_TRUE(m->GetFloorSelectors()[0].m_enabled);
  EXPECT_TRUE(m->GetWallSelectors()[0].m_enabled);
  delete m;
}

TEST_F(CollisionManagerTest, DynamicPiecesLoadByNameAndSwitch) {
  addMain();
  add(root, "CollisionFloor_shortcut_a", {floorSquare(0, 10, 5)});
  add(root, "CollisionFloor_ramp", {floorSquare(20, 30, 5)});
  add(root, "xCollisionWall_Gate", {wallAt(5)});
  add(root, "collisionwall_lower", {wallAt(6)});
  add(root, "CollisionWall_gate", {wallAt(7)});
  CCollisionManager* m = build();
  const auto& floors = m->GetFloorSelectors();
  const auto& walls = m->GetWallSelectors();
  ASSERT_EQ(floors.size(), 3u);
  ASSERT_EQ(walls.size(), 3u);  // the lower-case name is not a dynamic wall
  EXPECT_TRUE(floors[1].m_enabled);   // shortcut: on from the start
  EXPECT_FALSE(floors[2].m_enabled);
  EXPECT_FALSE(walls[1].m_enabled);
  m->SetDynamicWallCollisionState("xcollisionwall_gate", true);
  EXPECT_TRUE(walls[1].m_enabled);
  EXPECT_FALSE(walls[2].m_enabled);
  m->SetDynamicWallCollisionState("COLLISIONWALL_GATE", true);
  EXPECT_TRUE(walls[2].m_enabled);
  m->SetDynamicWallCollisionState("nothing", false);
  m->SetDynamicFloorCollisionState("collisionfloor_ramp", true);
  EXPECT_TRUE(floors[2].m_enabled);
  m->ResetWallAndFloorCollisionState(false);
  EXPECT_TRUE(floors[0].m_enabled);
  EXPECT_TRUE(floors[1].m_enabled);
  EXPECT_FALSE(floors[2].m_enabled);
  EXPECT_TRUE(walls[0].m_enabled);
  EXPECT_FALSE(walls[1].m_enabled);
  EXPECT_FALSE(walls[2].m_enabled);
  delete m;
}

// The edge cases of the store as one table of queries over one scene.
TEST_F(CollisionManagerTest, EdgeCaseTable) {
  add(root, "Collision_Floor", {floorSquare(-100, 100, 12)});
  add(root, "Collision_Wall", {wallAt(0)});
  add(root, "CollisionFloor_bridge", {floorSquare(-10, 10, 22)});
  add(root, "CollisionWall_far", {wallAt(-2)});
  CCollisionManager* m = build();
  EXPECT_FLOAT_EQ(m->GetFloorRangeMin(), -38);
  EXPECT_FLOAT_EQ(m->GetFloorRangeMax(), 72);

  struct Ray {
    bool bridge, highest;
    float expected;
  } rays[] = {{false, true, 12}, {false, false, 12}, {true, true, 22}, {true, false, 22}};
  for (const Ray& r : rays) {
    m->SetDynamicFloorCollisionState("CollisionFloor_bridge", r.bridge);
    line3df segment(1, 70, 1, 1, -70, 1);
    vector3df p(1, 0, 1);
    TriangleSection s = {};
    ASSERT_TRUE(m->TestFloorRay(segment, p, true, &s, r.highest));
    EXPECT_FLOAT_EQ(p.Y, r.expected) << r.bridge << r.highest;
    EXPECT_FLOAT_EQ(s.m_triangle.pointA.Y, r.expected);
  }
  m->SetDynamicFloorCollisionState("CollisionFloor_bridge", false);

  // Point form: drops onto the floor at 12; without computing a height it only answers.
  vector3df p(50, 30, 50);
  EXPECT_TRUE(m->TestFloorRay(p, 5000, 5000, true, nullptr, true));
  EXPECT_FLOAT_EQ(p.Y, 12);
  p.Y = 30;
  EXPECT_TRUE(m->TestFloorRay(p, 5000, 5000, false, nullptr, true));
  EXPECT_FLOAT_EQ(p.Y, 30);
  p.set(500, 30, 500);  // beyond the floor: false and untouched
  EXPECT_FALSE(m->TestFloorRay(p, 5000, 5000, true, nullptr, true));
  EXPECT_FLOAT_EQ(p.Y, 30);

  // A wall facing +x at x 0 and a segment from (5, 1, 0) to (-3, 1, 0).
  CCollisionResult result;
  ASSERT_TRUE(m->TestWallRay(line3df(5, 1, 0, -3, 1, 0), result, false));
  EXPECT_EQ(result.m_point, vector3df(0, 1, 0));
  EXPECT_EQ(result.m_normal, vector3df(1, 0, 0));
  EXPECT_EQ(result.m_push, vector3df(3, 0, 0));
  // From behind the wall to its front: only with anyFacing.
  EXPECT_FALSE(m->TestWallRay(line3df(-1, 1, 0, 3, 1, 0), result, false));
  EXPECT_TRUE(m->TestWallRay(line3df(-1, 1, 0, 3, 1, 0), result, true));
  // Two walls on one segment, the farther one (the dynamic, gathered first) returned by
  // the segment form, the nearer by the point form.
  m->SetDynamicWallCollisionState("CollisionWall_far", true);
  ASSERT_TRUE(m->TestWallRay(line3df(5, 1, 0, -3, 1, 0), result, false));
  EXPECT_FLOAT_EQ(result.m_point.X, -2);
  vector3df hit, normal;
  ASSERT_TRUE(m->TestWallRay(vector3df(5, 1, 0), vector3df(-3, 1, 0), hit, normal, false));
  EXPECT_FLOAT_EQ(hit.X, 0);
  EXPECT_FLOAT_EQ(normal.X, 20 * 100);  // not normalised
  delete m;
}

TEST_F(CollisionManagerTest, FloorRangeGrowsWithAFloorHigherUp) {
  add(root, "Collision_Floor", {floorSquare(-10, 10, 100), floorSquare(-10, 10, 120)});
  add(root, "Collision_Wall", {wallAt(0)});
  CCollisionManager* m = build();
  EXPECT_FLOAT_EQ(m->GetFloorRangeMin(), 0);
  EXPECT_FLOAT_EQ(m->GetFloorRangeMax(), 170);
  // From 150 with 5000 above, the ray starts at 170 and finds the upper floor first.
  vector3df p(0.5f, 150, 0.5f);
  EXPECT_TRUE(m->TestFloorRay(p, 5000, 5000, true, nullptr, true));
  EXPECT_FLOAT_EQ(p.Y, 120);
  delete m;
}

TEST_F(CollisionManagerTest, WheelPointsCarryTheLastFoundRecord) {
  SCollisionBuffer ice = floorSquare(-100, 0, 3, "ice");
  ice.Colours = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
  add(root, "Collision_Floor", {ice});
  add(root, "Collision_Wall", {wallAt(500)});
  CCollisionManager* m = build();
  CCollidable body;
  body.m_center.set(0, 10, -50);
  body.m_wheelFront = body.m_wheelBack = 10;
  body.m_wheelSidePos = body.m_wheelSideNeg = 10;
  body.m_dirtyFlags = 0xffff;
  // Side axis +x: points 0 and 2 at x 10 (off the floor), 1 and 3 at x -10 (on it).
  ASSERT_TRUE(m->TestFloorWithContactPoints(body, true, false, false));
  EXPECT_EQ(body.m_floorGroups[0], 0);  // nothing found yet: the zeroed record
  EXPECT_EQ(body.m_floorGroups[1], 5);
  EXPECT_EQ(body.m_floorGroups[2], 5);  // carried from wheel 1
  EXPECT_FLOAT_EQ(body.m_floorColors[2].X, 0.99609375f);
  EXPECT_FLOAT_EQ(body.m_wheelPoints[1].Y, 3);
  EXPECT_FLOAT_EQ(body.m_wheelPoints[3].Y, 3);
  EXPECT_FLOAT_EQ(body.m_wheelPoints[0].Y, 10);  // no floor: unchanged
  delete m;
}

TEST_F(CollisionManagerTest, LineOfSightThroughTheLowDetailMesh) {
  addMain();
  add(level, "LOD_low", {wallAt(30)});
  CCollisionManager* m = build();
  EXPECT_TRUE(m->TestLODRay(vector3df(40, 5, 0), vector3df(20, 5, 0)));
  EXPECT_FALSE(m->TestLODRay(vector3df(40, 5, 0), vector3df(35, 5, 0)));
  delete m;
}

TEST_F(CollisionManagerTest, MissingStoresAreSkippedAndFindNothing) {
  kestrhost::LogCapture log;
  add(root, "CollisionFloor_lonely", {});  // a group whose mesh has no triangles
  ISceneNode* noMesh = kestrtest::groupNode("CollisionWall_empty");
  kestrtest::attach(root, noMesh);
  CCollisionManager* m = build();
  EXPECT_EQ(m->GetWallSelectors().size(), 0u);
  vector3df p(0, 5, 0);
  EXPECT_FALSE(m->TestFloorRay(p, 100, 100, true, nullptr, true));
  CCollisionResult result;
  EXPECT_FALSE(m->TestWallRay(line3df(5, 1, 0, -3, 1, 0), result, false));
  EXPECT_FALSE(m->TestLODRay(vector3df(40, 5, 0), vector3df(20, 5, 0)));
  CCollidable body;
  EXPECT_FALSE(m->TestFloorWithContactPoints(body, true, true, false));
  EXPECT_TRUE(log.contains("CollisionManager", "no \"Collision_Floor\" mesh"));
  EXPECT_TRUE(log.contains("CollisionManager", "no \"Collision_Wall\" mesh"));
  EXPECT_TRUE(log.contains("CollisionManager", "dynamic wall \"CollisionWall_empty\" has no mesh"));
  EXPECT_TRUE(log.contains("CollisionManager", "no \"LOD_low\" mesh"));
  // The reset spares no entry when there is no main floor.
  m->SetDynamicFloorCollisionState("CollisionFloor_lonely", true);
  m->ResetWallAndFloorCollisionState(false);
  ASSERT_EQ(m->GetFloorSelectors().size(), 1u);
  EXPECT_FALSE(m->GetFloorSelectors()[0].m_enabled);
  delete m;
  CCollisionManager* none = new CCollisionManager(nullptr, nullptr);
  EXPECT_FALSE(none->TestFloorRay(p, true));
  delete none;
}
