// The collision store over the sample track: its pieces load as the track's scene names
// them, walls face the road, and floor heights at random points agree with a numpy
// ray/triangle intersection over the floor's triangles.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <tuple>
#include <random>
#include <sstream>

#include "game/collision/CCollisionManager.h"
#include "game/collision/CQuadTreeTriangleSelector.h"
#include "game/collision/CustomOctTreeTriangleSelector.h"
#include "game/world/NavLineTestLines.h"
#include "support/TempDataFolder.h"
#include "support/game/SampleTrackGeometry.h"

using strova::core::line3df;
using strova::core::vector3df;

namespace {

// Checks the collision store against the sample track built in memory: which pieces load and which
// start switched on, what surface and navigation line a floor hit reports, which way walls face,
// and whether ray and tree queries agree with independent calculations. Each test gets a fresh
// store from SetUp, so pieces one test switches on or off do not affect the next. The navigation
// lines are added before the store is built, since its floor sections carry line slots, and the
// store is deleted before the level scene it refers to.
struct SampleTrackTest : ::testing::Test {
  kestrtest::CCollisionMaterials materials;
  kestrtest::SampleTrackGeometry track;
  CCollisionManager* manager = nullptr;
  strova::scene::ISceneNode* level = nullptr;  // places the line-of-sight mesh: kept alive

  void SetUp() override {
    // The track's lines: "CENTER_ROUTE" in slot 0, the shortcut's in slot 7.
    NavLineManager* lines = NavLineManager::ManageInstance(false);
    navtest::addLine(*lines, 0, NAVLINE_CENTER_ROUTE, {vector3df(0, 0, 0), vector3df(100, 0, 0)})->m_name =
        "CENTER_ROUTE";
    navtest::addLine(*lines, 7, NAVLINE_CUSTOM_SPLINE, {vector3df(0, 0, 0), vector3df(100, 0, 0)})->m_name =
        "short_customspline";
    level = track.buildLevelScene(materials);
    manager = new CCollisionManager(track.buildCollisionScene(materials), level);
  }
  void TearDown() override {
    delete manager;
    level->drop();
    NavLineManager::ManageInstance(true);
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
  // The ray starts at height 0 and reaches 1000, so the killzone 300 below is well inside it, and
  // nowhere.Y is overwritten with the height found.
  ASSERT_TRUE(manager->TestFloorRay(nowhere, 1000, 1000, true, &section, true));
  EXPECT_EQ(section.m_groupId, 14u);
  EXPECT_FLOAT_EQ(nowhere.Y, -300);
}

TEST_F(SampleTrackTest, DynamicFloorsNameTheirNavigationLine) {
  // The main floor is placed by the collision root, which names no line; the shortcut's
  // node names "short_customspline" (slot 7 of this test's lines).
  for (const TriangleSection& s : manager->GetFloorSelectors()[0].m_selector->getSections())
    ASSERT_EQ(s.m_navLineIndex, 0);
  for (const TriangleSection& s : manager->GetFloorSelectors()[1].m_selector->getSections())
    ASSERT_EQ(s.m_navLineIndex, 7);
  vector3df onShortcut = track.shortcut()[track.shortcut().size() / 2] + vector3df(0, 50, 0);
  CCollidable body;
  body.m_center = onShortcut;
  ASSERT_TRUE(manager->TestFloorWithContactPoints(body, true, false, false));
  // The two sevens are unrelated: this one is the slot SetUp gave the shortcut's line, the next is
  // a surface group. Moving the line to another slot changes only this one.
  EXPECT_EQ(body.m_floorNavLines[0], 7);
  EXPECT_EQ(body.m_floorGroups[0], 7);  // gravel
}

TEST_F(SampleTrackTest, WallsFaceTheRoadAndTheGateCloses) {
  for (size_t i : {3u, 16u, 27u}) {
    const vector3df c = track.centre()[i] + vector3df(0, 50, 0);
    for (float sign : {-1.0f, 1.0f}) {
      const vector3df& next = track.centre()[(i + 1) % track.centre().size()];
      vector3df d(next.X - c.X, 0, next.Z - c.Z);
      d.normalize();
      // A level quarter turn of the road direction: for d = (1, 0, 0), sign 1 gives (0, 0, -1) and
      // sign -1 gives (0, 0, 1), so both roadsides are tried.
      const vector3df side(d.Z * sign, 0, -d.X * sign);
      CCollisionResult result;
      ASSERT_TRUE(manager->TestWallRay(line3df(c, c + side * 3000), result, false)) << i << " " << sign;
      // A negative product means the normal points back against the ray, toward the road; only the
      // sign counts, so the normal's length does not matter.
      EXPECT_LT(result.m_normal.dotProduct(side), 0);
    }
  }
  const vector3df before = track.centre()[31] + vector3df(0, 50, 0), after = track.centre()[1] + vector3df(0, 50, 0);
  CCollisionResult result;
  EXPECT_FALSE(manager->TestWallRay(line3df(before, after), result, true));
  // The ray and its arguments are the same before and after this call, so the change from miss to
  // hit can come only from the gate.
  manager->SetDynamicWallCollisionState("collisionwall_gate", true);
  EXPECT_TRUE(manager->TestWallRay(line3df(before, after), result, true));
  EXPECT_TRUE(manager->TestLODRay(vector3df(0, 50, 0), vector3df(40000, 50, 0)));
}

TEST_F(SampleTrackTest, FloorHeightsMatchNumpy) {
  // Only the main floor's triangles are exported below, so a hit on the shortcut would give a
  // height the oracle cannot know. The third floor is already off after loading.
  manager->SetDynamicFloorCollisionState("CollisionFloor_shortcut_a", false);
  // Every triangle of the main floor, in world space.
  const CustomOctTreeTriangleSelector* floor = manager->GetFloorSelectors()[0].m_selector;
  std::ostringstream out;
  // Nine significant digits let a float survive the trip through decimal text unchanged, so the
  // oracle works on the same triangles.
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
  std::uniform_real_distribution<float> x(-38000, 38000), z(-28000, 28000), y(-100, 300);
  for (int i = 0; i < 2000; ++i) {
    vector3df p(x(rng), y(rng), z(rng));
    // Both ends are taken before the call, because TestFloorRay overwrites p.Y. A start at 100
    // asks for 5100 down to -4900, and the store's floor range then cuts each end that lies beyond
    // it.
    const float top = std::min(p.Y + 5000, manager->GetFloorRangeMax());
    const float bottom = std::max(p.Y - 5000, manager->GetFloorRangeMin());
    const bool found = manager->TestFloorRay(p, 5000, 5000, true, nullptr, true);
    out << (i ? "," : "") << "[" << p.X << "," << p.Z << "," << top << "," << bottom << "," << (found ? 1 : 0) << ","
        << p.Y << "]";
  }
  out << "]}";
  kestrtest::TempDataFolder folder;
  const std::string path = folder.file("floor.json");
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the script opens the file.
  std::ofstream(path) << out.str();
  EXPECT_EQ(kestrtest::runCommand("/usr/bin/python3 " KESTR_SOURCE_DIR
                                  "/tests/game/collision/oracles/floor_heights_oracle.py '" +
                                  path + "'"),
            0);
}

TEST_F(SampleTrackTest, SelectorsMatchFlatLoopsOnTheSampleTrack) {
  // 1000 random segments and boxes over the sample floor and walls: the octree returns
  // exactly what a flat loop with the same exact test returns; the quadtree's candidates
  // hold every wall triangle a segment meets and every triangle not beyond a box face.
  const CustomOctTreeTriangleSelector* floor = manager->GetFloorSelectors()[0].m_selector;
  const CQuadTreeTriangleSelector* walls = manager->GetWallSelectors()[0].m_selector;
  const auto& sections = floor->getSections();
  const auto& triangles = walls->getStoredTriangles();
  std::vector<TriangleSection> out(sections.size());
  // A wall triangle comes back once for each leaf that lists it, and a query stops when the array
  // is full, so there is room for eight copies of each on average.
  std::vector<strova::core::triangle3df> wallOut(triangles.size() * 8);
  std::mt19937 rng(1000);
  std::uniform_real_distribution<float> x(-40000, 40000), y(-350, 400), z(-30000, 30000), extent(0, 6000);
  auto sortedKeys = [](std::vector<std::tuple<float, float, float, float>> v) {
    std::sort(v.begin(), v.end());
    return v;
  };
  auto keyOf = [](const strova::core::triangle3df& t) {
    // Four of the nine coordinates stand for a triangle, so two that share all four count as the
    // same one.
    return std::make_tuple(t.pointA.X, t.pointA.Z, t.pointB.X, t.pointC.Z);
  };
  for (int q = 0; q < 1000; ++q) {
    const vector3df a(x(rng), y(rng), z(rng)), b(x(rng), y(rng), z(rng));
    // Odd rounds use a vertical segment mirrored about height 0, such as 200 down to -200, the way
    // floor rays run; even rounds join two random points.
    const line3df segment(a, q % 2 ? vector3df(a.X, -a.Y, a.Z) : b);
    int n = 0;
    const_cast<CustomOctTreeTriangleSelector*>(floor)->getTriangles(out.data(), static_cast<int>(out.size()), n,
                                                                    segment, nullptr);
    std::vector<std::tuple<float, float, float, float>> got, want;
    for (int i = 0; i < n; ++i) got.push_back(keyOf(out[static_cast<size_t>(i)].m_triangle));
    vector3df dir = segment.getVector();
    // A vertical segment that starts at height 0 has no length, and then there is no direction to
    // normalize.
    if (dir.getLengthSQ() != 0) dir.normalize();
    strova::core::aabbox3df box(segment.start);
    box.addInternalPoint(segment.end);
    vector3df hit;
    for (const TriangleSection& t : sections)
      if (t.m_triangle.getIntersectionWithLineSegment(segment, segment.getLengthSQ(), dir, box, hit))
        want.push_back(keyOf(t.m_triangle));
    ASSERT_EQ(sortedKeys(got), sortedKeys(want)) << q;

    walls->getTriangles(wallOut.data(), static_cast<int>(wallOut.size()), n, segment, nullptr);
    got.clear();
    want.clear();
    // The quadtree returns candidates, not hits, so the exact test is applied to them before
    // comparing.
    for (int i = 0; i < n; ++i)
      if (wallOut[static_cast<size_t>(i)].getIntersectionWithLimitedLine(segment, hit))
        got.push_back(keyOf(wallOut[static_cast<size_t>(i)]));
    for (const auto& t : triangles)
      if (t.getIntersectionWithLimitedLine(segment, hit)) want.push_back(keyOf(t));
    got = sortedKeys(got);
    got.erase(std::unique(got.begin(), got.end()), got.end());
    ASSERT_EQ(got, sortedKeys(want)) << q;

    strova::core::aabbox3df query(a);
    query.addInternalPoint(a + vector3df(extent(rng), extent(rng) * 0.3f, extent(rng)));
    walls->getTrianglesExt(wallOut.data(), static_cast<int>(wallOut.size()), n, query, nullptr);
    got.clear();
    want.clear();
    for (int i = 0; i < n; ++i) got.push_back(keyOf(wallOut[static_cast<size_t>(i)]));
    got = sortedKeys(got);
    got.erase(std::unique(got.begin(), got.end()), got.end());
    strova::core::triangle3df probe[1];
    // This is a per-axis test, not an exact overlap: with the box spanning X 0 to 100, corners at
    // X 120, 150 and 130 rule a triangle out, while 90, 150 and 130 keep it unless Y or Z does. A
    // slanted triangle passing a box corner can be kept without touching the box.
    for (const auto& t : triangles) {
      // A triangle not wholly beyond one face of the query box.
      const bool outside =
          (t.pointA.X < query.MinEdge.X && t.pointB.X < query.MinEdge.X && t.pointC.X < query.MinEdge.X) ||
          (t.pointA.X > query.MaxEdge.X && t.pointB.X > query.MaxEdge.X && t.pointC.X > query.MaxEdge.X) ||
          (t.pointA.Y < query.MinEdge.Y && t.pointB.Y < query.MinEdge.Y && t.pointC.Y < query.MinEdge.Y) ||
          (t.pointA.Y > query.MaxEdge.Y && t.pointB.Y > query.MaxEdge.Y && t.pointC.Y > query.MaxEdge.Y) ||
          (t.pointA.Z < query.MinEdge.Z && t.pointB.Z < query.MinEdge.Z && t.pointC.Z < query.MinEdge.Z) ||
          (t.pointA.Z > query.MaxEdge.Z && t.pointB.Z > query.MaxEdge.Z && t.pointC.Z > query.MaxEdge.Z);
      if (!outside) want.push_back(keyOf(t));
    }
    (void)probe;
    want = sortedKeys(want);
    // Unlike the segment check, both lists are reduced to distinct keys here, so this compares
    // which triangles come back and not how often.
    want.erase(std::unique(want.begin(), want.end()), want.end());
    ASSERT_EQ(got, want) << "box " << q;
  }
}
