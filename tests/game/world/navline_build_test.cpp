// Building the navigation lines from a level scene written by the scene-file writer and
// loaded by the engine's asset loading on the null driver, then completing them over a
// recording collision double.
#include <gtest/gtest.h>
#include <unistd.h>

#include <kestrhost/log_capture.h>

#include "DeviceServiceHooks.h"
#include "IDevice.h"
#include "NavLineTestLines.h"
#include "collada/database/CColladaDatabase.h"
#include "collada/file/ResFile.h"
#include "collada/nodes/CRootSceneNode.h"
#include "createDevice.h"
#include "io/IFileSystem.h"
#include "scene/ISceneNode.h"
#include "support/TempDataFolder.h"
#include "support/game/SampleTrackScene.h"

using namespace strova;
using core::vector3df;
using kestrtest::SSplineLine;
using navtest::addLine;

namespace {

// Each test gets its own null device, manager and collision double. SetUp points the device's file
// system at a temporary folder, and load() writes a scene there and reads it back through the
// asset database. The tests then run the manager's two steps themselves: NavLineInitPreCollInit
// takes the lines out of the scene, and NavLineInitPostCollInit computes their lanes through the
// collision double.
struct NavLineBuildTest : ::testing::Test {
  kestrtest::TempDataFolder data;
  std::string savedDirectory;
  IDevice* device = nullptr;
  NavLineManager manager;
  navtest::RecordingCollision collision;

  void SetUp() override {
    char cwd[4096];
    // TearDown goes back to this directory before the TempDataFolder member is destroyed. If
    // getcwd fails, "/" still gives that chdir a target.
    savedDirectory = getcwd(cwd, sizeof(cwd)) ? cwd : "/";
    // Hooks and file statics outlive a single device, so they are reset before the new one is
    // created. What an earlier test in the same process left there then has no say here.
    strova::detail::resetDeviceServiceHooks();
    res::File::resetStatics();
    device = createDevice(video::EDT_NULL, core::dimension2d<int>(64, 64), 16, false, true, false, nullptr);
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(device->getFileSystem()->changeWorkingDirectoryTo(data.path().c_str()));
    manager.SetCollision(&collision);
  }
  void TearDown() override {
    // gtest runs TearDown even after a fatal failure in SetUp, so the device may still be null
    // below. The lines are let go first, while the device is alive.
    manager.Uninit();
    if (device) device->drop();
    if (chdir(savedDirectory.c_str()) != 0) ADD_FAILURE() << "working directory";
  }
  // Returns null when the database has no file behind it. Otherwise the caller holds a reference
  // to the scene and ends it with drop(). The database is a local, so the scene is used after it
  // is gone.
  scene::ISceneNode* load(const std::vector<unsigned char>& bytes) {
    data.write("level.bdae", bytes);
    collada::CColladaDatabase db("level.bdae");
    if (!db.getResFile()) return nullptr;
    return db.constructScene(device->getVideoDriver());
  }
};

// Each point is computed from the start rather than from its predecessor, so rounding does not
// build up. A step of 1000 and a count of 5 give 0 to 4000, and a count of 0 gives no points.
std::vector<vector3df> straight(vector3df from, vector3df step, int count) {
  std::vector<vector3df> points;
  for (int i = 0; i < count; ++i) points.push_back(from + step * static_cast<float>(i));
  return points;
}

// A rectangle loop: along +x at z = 0 from 0 to 20000, back along -x at z = 10000.
std::vector<vector3df> rectangle() {
  // This gives 42 points. Index i up to 20 lies at x = 1000 * i, index 21 is (20000, 0, 10000) and
  // index 41 is (0, 0, 10000). The two short sides have no points between their corners, so
  // segments 21 and 0 are 10000 long. Later tests rely on point 3 being at x = 3000.
  std::vector<vector3df> points = straight(vector3df(0, 0, 0), vector3df(1000, 0, 0), 21);
  for (const vector3df& p : straight(vector3df(20000, 0, 10000), vector3df(-1000, 0, 0), 21)) points.push_back(p);
  return points;
}

}  // namespace

TEST_F(NavLineBuildTest, TheSampleLevelFillsTheFixedSlotsThenThePatternLines) {
  kestrtest::SampleTrackGeometry track;
  scene::ISceneNode* level = load(kestrtest::sampleLevelSceneBytes(track));
  ASSERT_NE(level, nullptr);
  const std::vector<SSplineLine> lines = kestrtest::sampleNavigationLines(track);
  manager.NavLineInitPreCollInit(level);
  ASSERT_EQ(manager.GetNavLineCount(), 10);
  const char* names[] = {"CENTER_ROUTE",        "camera_customspline", "start0_customspline", "start1_customspline",
                         "start2_customspline", "start3_customspline", "start4_customspline", "start5_customspline",
                         "traffic_a",           "short_customspline"};
  const eNavLineType types[] = {NAVLINE_CENTER_ROUTE, NAVLINE_CAMERA, NAVLINE_START, NAVLINE_START, NAVLINE_START,
                                NAVLINE_START,        NAVLINE_START,  NAVLINE_START, NAVLINE_TRAFFIC,
                                NAVLINE_CUSTOM_SPLINE};
  // The index counts within one type, not over the slots: start0 sits in slot 2 with index 0 and
  // start5 in slot 7 with index 5.
  const int typeIndexes[] = {0, 0, 0, 1, 2, 3, 4, 5, 0, 0};
  for (int slot = 0; slot < 10; ++slot) {
    const NavLine* line = manager.GetNavLine(slot);
    ASSERT_NE(line, nullptr) << slot;
    EXPECT_EQ(line->m_name, names[slot]);
    EXPECT_EQ(line->m_type, types[slot]);
    EXPECT_EQ(line->m_typeIndex, typeIndexes[slot]);
    EXPECT_EQ(line->m_index, slot);
    // The spline nodes are gone from the scene; the rest stays.
    EXPECT_EQ(level->getSceneNodeFromName(names[slot]), nullptr);
  }
  EXPECT_NE(level->getSceneNodeFromName("LOD_low"), nullptr);
  // Points in vertex order; the custom spline has two more, its ends on the centre route.
  const NavLine* centre = manager.GetNavLine(0);
  EXPECT_EQ(centre->m_points, lines[0].Points);
  const NavLine* shortcut = manager.GetNavLine(9);
  const std::vector<vector3df>& own = lines[9].Points;
  // The two joined ends sit around the spline's own vertices, which is why own[k] is found at
  // m_points[k + 1] below.
  ASSERT_EQ(shortcut->m_pointCount, own.size() + 2);
  for (size_t k = 0; k < own.size(); ++k) EXPECT_EQ(shortcut->m_points[k + 1], own[k]);
  // GetClosestSegmentToPos gives a segment as (end point, start point). The entry takes the start
  // of the segment nearest the first vertex, and the exit takes the end of the one nearest the
  // last vertex, so the shortcut leaves the route behind its own start and rejoins it ahead of its
  // own end.
  EXPECT_EQ(shortcut->m_entryPoint, manager.GetClosestSegmentToPos(0, own.front()).second);
  EXPECT_EQ(shortcut->m_exitPoint, manager.GetClosestSegmentToPos(0, own.back()).first);
  EXPECT_EQ(shortcut->m_points.front(), centre->m_points[shortcut->m_entryPoint]);
  EXPECT_EQ(shortcut->m_points.back(), centre->m_points[shortcut->m_exitPoint]);
  EXPECT_EQ(shortcut->m_entryPoint, 7);
  EXPECT_EQ(shortcut->m_exitPoint, 24);
  EXPECT_FALSE(manager.GetNavLine(8)->m_despawnAtEnd);  // a loop beside the road
  EXPECT_EQ(shortcut->m_shortcutChance, 50);
  EXPECT_EQ(manager.GetNavLine(8)->m_maxTrafficCars, -1);
  level->drop();
}

TEST_F(NavLineBuildTest, PatternsRepeatsCaseAndDespawnDistance) {
  std::vector<SSplineLine> lines = {
      {"center_route", rectangle()},  // found without regard to case
      {"traffic_near", {vector3df(0, 0, 0), vector3df(500, 0, 0), vector3df(1000, 0, 0)}},
      {"traffic_far", {vector3df(0, 0, 0), vector3df(500, 0, 0), vector3df(1000.01f, 0, 0)}},
      {"x_traffic_customspline", {vector3df(0, 0, 0), vector3df(0, 0, 500)}},
      {"traffic_near", {vector3df(9, 9, 9)}},         // a repeat: ignored
      {"start0_customspline", {vector3df(1, 1, 1)}},  // a fixed name: only once
      {"ramp_customspline", {vector3df(3000, 0, 200), vector3df(5000, 0, 300), vector3df(7000, 0, 200)}},
      {"scenery", {vector3df(0, 0, 0)}},
  };
  scene::ISceneNode* level = load(kestrtest::splineSceneBytes("lines", lines));
  ASSERT_NE(level, nullptr);
  scene::ISceneNode* near = level->getSceneNodeFromName("traffic_near");
  ASSERT_NE(near, nullptr);
  // The build takes this node out of the scene, and a later lookup by name would find nothing. The
  // extra reference keeps the pointer usable for the flag check after the build.
  near->grab();
  ASSERT_TRUE(near->getFlags() & scene::ESNF_ANIMATED);
  manager.NavLineInitPreCollInit(level);
  EXPECT_FALSE(near->getFlags() & scene::ESNF_ANIMATED);
  near->drop();
  // The count reaches past the highest used slot and includes empty ones. Slots 0 to 7 stay
  // reserved for the fixed names even when the level lacks them, so the three traffic lines take 8
  // to 10 and the ramp takes 11.
  ASSERT_EQ(manager.GetNavLineCount(), 12);
  EXPECT_EQ(manager.GetNavLine(0)->m_name, "center_route");
  EXPECT_EQ(manager.GetNavLine(1), nullptr);  // no camera spline in this level
  EXPECT_EQ(manager.GetNavLine(2)->m_points, std::vector<vector3df>{vector3df(1, 1, 1)});
  EXPECT_EQ(manager.GetNavLine(3), nullptr);
  EXPECT_EQ(manager.GetNavLine(8)->m_name, "traffic_near");
  // Three points show that the first node of this name was kept; the repeat has a single vertex at
  // (9, 9, 9).
  EXPECT_EQ(manager.GetNavLine(8)->m_points.size(), 3u);
  // The limit is strict: a gap of 1000 leaves the flag off, and the slightly longer line in slot 9
  // turns it on.
  EXPECT_FALSE(manager.GetNavLine(8)->m_despawnAtEnd);  // exactly 1000 apart
  EXPECT_TRUE(manager.GetNavLine(9)->m_despawnAtEnd);   // 1000.01 apart
  // This name fits both the traffic and the custom spline pattern, and traffic wins. It is the
  // third traffic line, hence type index 2.
  EXPECT_EQ(manager.GetNavLine(10)->m_type, NAVLINE_TRAFFIC);
  EXPECT_EQ(manager.GetNavLine(10)->m_typeIndex, 2);
  const NavLine* ramp = manager.GetNavLine(11);
  EXPECT_EQ(ramp->m_type, NAVLINE_CUSTOM_SPLINE);
  ASSERT_EQ(ramp->m_pointCount, 5u);
  // The ramp's first vertex, (3000, 0, 200), is equally near segments 3 and 4, and the lower one
  // wins, so the entry is its start, point 2. The last vertex at x = 7000 ties between segments 7
  // and 8, and the exit is the end of segment 7.
  EXPECT_EQ(ramp->m_entryPoint, 2);
  EXPECT_EQ(ramp->m_exitPoint, 7);
  EXPECT_EQ(ramp->m_points[0], vector3df(2000, 0, 0));
  EXPECT_EQ(ramp->m_points[4], vector3df(7000, 0, 0));
  EXPECT_NE(level->getSceneNodeFromName("scenery"), nullptr);
  level->drop();
}

TEST_F(NavLineBuildTest, AMeshOfTwoBuffersGivesNoPointsAndACustomSplineWithoutCentreKeepsItsEnds) {
  // Two buffers of two vertices each. The split line still takes slot 8 although it ends up with
  // no points, so the lone spline lands in slot 9.
  kestrtest::SCollisionBuffer a, b;
  a.Positions = {0, 0, 0, 100, 0, 0};
  b.Positions = {0, 0, 50, 100, 0, 50};
  std::vector<kestrtest::SampleTrackGeometry::SPiece> pieces = {
      {"traffic_split", "", {a, b}},
      {"lone_customspline", "", {a}},
  };
  scene::ISceneNode* level = load(kestrtest::pieceSceneBytes("split", pieces));
  ASSERT_NE(level, nullptr);
  manager.NavLineInitPreCollInit(level);
  ASSERT_EQ(manager.GetNavLineCount(), 10);
  EXPECT_EQ(manager.GetNavLine(8)->m_pointCount, 0u);
  // Built before any centre route: its ends stay its own first and last vertices.
  const NavLine* lone = manager.GetNavLine(9);
  // Two vertices plus two ends: without a route to join, points 0 and 1 coincide, and so do points
  // 2 and 3. The entry and exit indexes stay at -1.
  ASSERT_EQ(lone->m_pointCount, 4u);
  EXPECT_EQ(lone->m_points[0], vector3df(0, 0, 0));
  EXPECT_EQ(lone->m_points[3], vector3df(100, 0, 0));
  EXPECT_EQ(lone->m_entryPoint, -1);
  EXPECT_EQ(lone->m_exitPoint, -1);
  manager.NavLineInitPostCollInit();  // skips empty slots and the line without points
  EXPECT_TRUE(manager.GetNavLine(8)->m_lanes[6].empty());
  EXPECT_EQ(manager.GetNavLine(9)->m_lanes[0].size(), 4u);
  level->drop();
}

TEST_F(NavLineBuildTest, MoreThanThirtyThreeLinesLeaveTheRestOutWithOneLogLine) {
  std::vector<SSplineLine> lines = {{"CENTER_ROUTE", rectangle()}};
  // With the 8 fixed slots reserved, traffic_0 goes to slot 8 and traffic_24 to slot 32, the last
  // one. That leaves traffic_25 to traffic_29 without a slot.
  for (int i = 0; i < 30; ++i) lines.push_back({"traffic_" + std::to_string(i), {vector3df(0, 0, float(i))}});
  scene::ISceneNode* level = load(kestrtest::splineSceneBytes("many", lines));
  ASSERT_NE(level, nullptr);
  kestrhost::LogCapture log;
  manager.NavLineInitPreCollInit(level);
  EXPECT_EQ(manager.GetNavLineCount(), NavLineManager::MAX_NAVLINES);
  EXPECT_EQ(manager.GetNavLine(32)->m_name, "traffic_24");
  int said = 0;
  // Each comparison adds 0 or 1, so this counts the manager's messages. Five lines are left out,
  // yet only the first of them is named.
  for (const kestrhost::LogLine& line : log.lines()) said += line.tag == "NavLineManager";
  EXPECT_EQ(said, 1);
  EXPECT_TRUE(log.contains("NavLineManager", "\"traffic_25\""));
  // The lines left out stay in the scene.
  EXPECT_NE(level->getSceneNodeFromName("traffic_29"), nullptr);
  manager.NavLineInitPostCollInit();
  level->drop();
}

TEST_F(NavLineBuildTest, LanesDropOnTheFloorAndMeetTheWalls) {
  std::vector<SSplineLine> lines = {
      {"CENTER_ROUTE", rectangle()},
      {"traffic_side", straight(vector3df(0, 0, -600), vector3df(1000, 0, 0), 5)},
  };
  scene::ISceneNode* level = load(kestrtest::splineSceneBytes("lanes", lines));
  ASSERT_NE(level, nullptr);
  manager.NavLineInitPreCollInit(level);
  // Floor near both straights only, rising with x.
  collision.floor = [](float x, float z, float& h) {
    // At point 5 of the first straight, x = 5000 gives a height of 60, the value expected further
    // down.
    h = 10 + x * 0.01f;
    // Lanes lie 250 apart with lane 6 on the line. On the first straight lane 10 at z = 1000 still
    // has floor, while lanes 11 and 12 at 1250 and 1500 have none. Lane 0 at z = -1500 has floor
    // too.
    return z < 1100 || z > 8900;
  };
  // Puts one wall beside point 3, parallel to the line from x = 2500 to 3500, and computes the
  // lanes again. This relies on NavLineInitPostCollInit being repeatable, with each run replacing
  // the earlier results.
  const auto validAt3 = [&](float wallZ) {
    collision.walls = {{2500, wallZ, 3500, wallZ}};
    manager.NavLineInitPostCollInit();
    return manager.GetNavLine(0)->m_lanes[LANE_CENTER][3].m_isValid;
  };
  EXPECT_FALSE(validAt3(200));  // within 250 of the line's side
  EXPECT_TRUE(validAt3(300));
  EXPECT_FALSE(validAt3(-200));  // the other side
  const NavLine* centre = manager.GetNavLine(0);
  // With the wall 300 out, lane 7 (250 out) meets it; lane 5 is clear.
  collision.walls = {{2500, 300, 3500, 300}};
  manager.NavLineInitPostCollInit();
  // The side rays reach 250 both ways. From lane 7 they cover z = 0 to 500 and cross the wall at
  // 300; from lane 5 they cover -500 to 0.
  EXPECT_FALSE(centre->m_lanes[7][3].m_isValid);
  EXPECT_TRUE(centre->m_lanes[5][3].m_isValid);
  // Segment c runs from point c - 1 to point c. On the centre route, segment 3 therefore needs
  // lane 5 to be valid at points 2, 3 and 4.
  EXPECT_TRUE(manager.IsCurrentLaneValid(0, 3, 5));
  EXPECT_FALSE(manager.IsCurrentLaneValid(0, 4, 7));  // point 3 is its start
  EXPECT_FALSE(manager.IsCurrentLaneValid(0, 2, 7));  // the centre route also needs next(c)
  // Heights from the floor; lanes without floor are invalid with lane 6's height.
  EXPECT_FLOAT_EQ(centre->m_lanes[6][5].m_position.Y, 10 + 50.0f);
  EXPECT_NEAR(centre->m_lanes[9][5].m_position.Z, 750, 1e-3);
  EXPECT_FALSE(centre->m_lanes[12][5].m_isValid);
  EXPECT_FALSE(centre->m_lanes[11][5].m_isValid);
  EXPECT_FLOAT_EQ(centre->m_lanes[12][5].m_position.Y, centre->m_lanes[6][5].m_position.Y);
  EXPECT_TRUE(centre->m_lanes[0][5].m_isValid);
  // A traffic line computes only its own lane.
  const NavLine* side = manager.GetNavLine(8);
  for (int k = 0; k < LANE_COUNT; ++k)
    for (unsigned j = 0; j < side->m_pointCount; ++j) {
      // The other lanes still have one entry per point, but these keep an invalid flag and a zero
      // position, so the flag must be read before the position.
      if (k == LANE_CENTER) continue;
      EXPECT_FALSE(side->m_lanes[k][j].m_isValid);
      EXPECT_EQ(side->m_lanes[k][j].m_position, vector3df());
    }
  EXPECT_TRUE(side->m_lanes[LANE_CENTER][1].m_isValid);
  // The centre route's nearest-point maps.
  ASSERT_EQ(centre->m_trafficPointsNearby.size(), centre->m_pointCount);
  // Point 2 of the side line, (2000, 0, -600), lies straight across from point 2 of the route.
  ASSERT_EQ(centre->m_trafficPointsNearby[2].size(), 1u);
  EXPECT_EQ(centre->m_trafficPointsNearby[2][0].m_line, 8);
  EXPECT_EQ(centre->m_trafficPointsNearby[2][0].m_point, 2);
  // This scene has no camera line, so the camera map has entries for the route's points but
  // nothing in them.
  EXPECT_TRUE(centre->m_cameraPointsNearby[2].empty());
  EXPECT_TRUE(side->m_trafficPointsNearby.empty());
  level->drop();
}

TEST_F(NavLineBuildTest, TheSevenValidityTestsInOrderWithTheirRays) {
  addLine(manager, 0, NAVLINE_CENTER_ROUTE, rectangle());
  manager.NavLineInitPostCollInit();
  const unsigned n = manager.GetNavLine(0)->m_pointCount;
  // One floor ray per lane point sets the heights; the validity tests then add two floor rays and
  // five wall rays for each. With 42 points and 13 lanes that makes 1638 floor rays and 2730 wall
  // rays.
  ASSERT_EQ(collision.floorRays.size(), 13u * n + 13u * n * 2);
  ASSERT_EQ(collision.wallRays.size(), 13u * n * 5);
  // Lane 8 (500 to the left) at point 3, heading along +x.
  const unsigned k = 8, j = 3;
  const vector3df A(3000, 0, 500), B(4000, 0, 500);
  // The height rays come first and are skipped. The rest run lane by lane, point by point: lane 8,
  // point 3 is entry 8 * 42 + 3 = 339, so its first floor ray is 546 + 678 = 1224.
  EXPECT_EQ(collision.floorRays[13 * n + 2 * (k * n + j)], A);
  EXPECT_EQ(collision.floorRays[13 * n + 2 * (k * n + j) + 1], B);
  // This points into the recorder's own storage, so nothing may record another ray while it is in
  // use.
  const strova::core::line3df* rays = &collision.wallRays[5 * (k * n + j)];
  EXPECT_EQ(rays[0].start, A);
  EXPECT_EQ(rays[0].end, B);
  const vector3df firstSide(A.X + 250 * 6.123234e-17f, 0, 250);  // towards -z
  // The tiny X terms vanish in float next to 3000. In effect the two side rays run from z = 500 to
  // 250 and to 750 at an unchanged X.
  const vector3df otherSide(A.X - 250 * 6.123234e-17f + 250 * 1.2246469e-16f, 0, 750);
  EXPECT_EQ(rays[1].start, A);
  EXPECT_FLOAT_EQ(rays[1].end.X, firstSide.X);
  EXPECT_FLOAT_EQ(rays[1].end.Z, firstSide.Z);
  EXPECT_FLOAT_EQ(rays[2].end.X, otherSide.X);
  EXPECT_FLOAT_EQ(rays[2].end.Z, otherSide.Z);
  // The last two rays run alongside the first, shifted 40 to either side of z = 500.
  EXPECT_NEAR(rays[3].start.Z, 540, 1e-3);
  EXPECT_NEAR(rays[3].end.Z, 540, 1e-3);
  EXPECT_FLOAT_EQ(rays[3].end.X, 4000);
  EXPECT_NEAR(rays[4].start.Z, 460, 1e-3);
}

TEST_F(NavLineBuildTest, CustomSplineLanesTurnAroundAtItsFirstPoint) {
  addLine(manager, 0, NAVLINE_CENTER_ROUTE, rectangle());
  // The points are handed over directly, so the ends on the route are written out here instead of
  // being joined by the scene build.
  NavLine* ramp = addLine(manager, 9, NAVLINE_CUSTOM_SPLINE,
                          {vector3df(2000, 0, 0), vector3df(3000, 0, 200), vector3df(5000, 0, 300), vector3df(8000, 0, 0)});
  manager.NavLineInitPostCollInit();
  // Segment 0 runs from the exit point back to the entry point: the offset is negated
  // there so lane 12 stays on the same side.
  EXPECT_GT(ramp->m_lanes[12][0].m_position.Z, 1000);
  // At point 1 the spline already heads towards +x, where the left side is +z without any
  // negation. Lane 12 lies 1500 out, so 1000 leaves room for the slant of the segment.
  EXPECT_GT(ramp->m_lanes[12][1].m_position.Z, 1000);
  EXPECT_LT(ramp->m_lanes[0][0].m_position.Z, -1000);
}
