// The collision store over the sample track: its pieces load as the track's scene names
// them, walls face the road, and floor heights at random points agree with a numpy
// ray/triangle intersection over the floor's triangles.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

#include "game/collision/CCollisionManager.h"
#include "game/collision/CustomOctTreeTriangleSelector.h"
#include "game/collision/NavLineLookup.h"
#include "support/TempDataFolder.h"
#include "support/game/SampleTrackGeometry.h"

using strova::core::line3df;
using strova::core::vector3df;

namespace {

struct SampleTrackTest : ::testing::Test {
  kestrtest::CCollisionMaterials materials;
  kestrtest::SampleTrackGeometry track;
  CCollisionManager* manager = nullptr;
  strova::scene::ISceneNode* level = nullptr;  // places the line-of-sight mesh: kept alive

  void SetUp() override {
    SetNavLineIndexLookup([](const char* name) { return std::string(name) == "CENTER_ROUTE" ? 0 : 7; });
    level = track.buildLevelScene(materials);
    manager = new CCollisionManager(track.buildCollisionScene(materials), level);
  }
  void TearDown() override {
    delete manager;
    level->drop();
    SetNavLineIndexLookup(nullptr);
  }
};

}  // namespace

TEST_F(SampleTrackTest, PiecesLoadByName) {
  ASSERT_EQ(manager->GetFloorSelectors().size(), 3u);
  ASSERT_EQ(manager->GetWallSelectors().size(), 2u);
  EXPECT_TRUE(manager->GetFloorSelectors()[1].m_enabled);  // the shortcut
  EXPECT_FALSE(manager->GetFloorSelectors()[2].m_enabled);
  EXPECT_FALSE(manager->GetWallSelectors()[1].m_enabled);
  // Surface groups along the road: the ice stretch, the grass verge, the killzone below.
  const struct {
    vector3df at;
    unsigned group;
  } probes[] = {{track.centre()[2], 0}, {track.centre()[14], 5}, {track.centre()[20] * 1.0f, 0}};
  for (const auto& p : probes) {
    vector3df point = p.at + vector3df(0, 50, 0);
    TriangleSection section = {};
    ASSERT_TRUE(manager->TestFloorRay(point, 500, 500, true, &section, true));
    EXPECT_EQ(section.m_groupId, p.group);
  }
  vector3df nowhere(0, 0, 0);  // the infield: only the killzone (and the shortcut, switched off)
  manager->SetDynamicFloorCollisionState("CollisionFloor_shortcut_a", false);
  TriangleSection section = {};
  ASSERT_TRUE(manager->TestFloorRay(nowhere, 1000, 1000, true, &section, true));
  EXPECT_EQ(section.m_groupId, 14u);
  EXPECT_FLOAT_EQ(nowhere.Y, -300);
}

TEST_F(SampleTrackTest, DynamicFloorsNameTheirNavigationLine) {
  // The main floor is placed by the collision root, which names no line; the shortcut's
  // node names "short_customspline" (7 in this test's lookup).
  for (const TriangleSection& s : manager->GetFloorSelectors()[0].m_selector->getSections())
    ASSERT_EQ(s.m_navLineIndex, 0);
  for (const TriangleSection& s : manager->GetFloorSelectors()[1].m_selector->getSections())
    ASSERT_EQ(s.m_navLineIndex, 7);
  vector3df onShortcut = track.centre()[8] * 0.5f + track.centre()[24] * 0.5f + vector3df(0, 50, 0);
  CCollidable body;
  body.m_center = onShortcut;
  ASSERT_TRUE(manager->TestFloorWithContactPoints(body, true, false, false));
  EXPECT_EQ(body.m_floorNavLines[0], 7);
  EXPECT_EQ(body.m_floorGroups[0], 7);  // gravel
}

TEST_F(SampleTrackTest, WallsFaceTheRoadAndTheGateCloses) {
  for (size_t i : {3u, 11u, 27u}) {
    const vector3df c = track.centre()[i] + vector3df(0, 50, 0);
    for (float sign : {-1.0f, 1.0f}) {
      const vector3df& next = track.centre()[(i + 1) % track.centre().size()];
      vector3df d(next.X - c.X, 0, next.Z - c.Z);
      d.normalize();
      const vector3df side(d.Z * sign, 0, -d.X * sign);
      CCollisionResult result;
      ASSERT_TRUE(manager->TestWallRay(line3df(c, c + side * 1500), result, false)) << i << " " << sign;
      EXPECT_LT(result.m_normal.dotProduct(side), 0);
    }
  }
  const vector3df before = track.centre()[31] + vector3df(0, 50, 0), after = track.centre()[1] + vector3df(0, 50, 0);
  CCollisionResult result;
  EXPECT_FALSE(manager->TestWallRay(line3df(before, after), result, true));
  manager->SetDynamicWallCollisionState("collisionwall_gate", true);
  EXPECT_TRUE(manager->TestWallRay(line3df(before, after), result, true));
  EXPECT_TRUE(manager->TestLODRay(vector3df(0, 50, 0), vector3df(9000, 50, 0)));
}

TEST_F(SampleTrackTest, FloorHeightsMatchNumpy) {
  manager->SetDynamicFloorCollisionState("CollisionFloor_shortcut_a", false);
  // Every triangle of the main floor, in world space.
  const CustomOctTreeTriangleSelector* floor = manager->GetFloorSelectors()[0].m_selector;
  std::ostringstream out;
  out.precision(9);
  out << "{\"triangles\":[";
  bool first = true;
  for (const TriangleSection& s : floor->getSections()) {
    const strova::core::triangle3df& t = s.m_triangle;
    out << (first ? "" : ",") << "[" << t.pointA.X << "," << t.pointA.Y << "," << t.pointA.Z << "," << t.pointB.X << ","
        << t.pointB.Y << "," << t.pointB.Z << "," << t.pointC.X << "," << t.pointC.Y << "," << t.pointC.Z << "]";
    first = false;
  }
  out << "],\"rays\":[";
  std::mt19937 rng(2000);
  std::uniform_real_distribution<float> x(-3800, 3800), z(-2800, 2800), y(-100, 300);
  for (int i = 0; i < 2000; ++i) {
    vector3df p(x(rng), y(rng), z(rng));
    const float top = std::min(p.Y + 5000, manager->GetFloorRangeMax());
    const float bottom = std::max(p.Y - 5000, manager->GetFloorRangeMin());
    const bool found = manager->TestFloorRay(p, 5000, 5000, true, nullptr, true);
    out << (i ? "," : "") << "[" << p.X << "," << p.Z << "," << top << "," << bottom << "," << (found ? 1 : 0) << ","
        << p.Y << "]";
  }
  out << "]}";
  kestrtest::TempDataFolder folder;
  const std::string path = folder.file("floor.json");
  std::ofstream(path) << out.str();
  EXPECT_EQ(kestrtest::runCommand("/usr/bin/python3 " KESTR_SOURCE_DIR
                                  "/tests/game/collision/oracles/floor_heights_oracle.py '" +
                                  path + "'"),
            0);
}
