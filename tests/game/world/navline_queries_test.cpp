// The navigation-line queries: every query on random closed and open lines checked by a
// float32 model written from their formulas (python3 + numpy), and the edge cases that
// pin the conventions (wrap, corner wedge, ties, lanes, moves that end on a point).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>

#include "NavLineTestLines.h"
#include "support/TempDataFolder.h"

using navtest::addLine;
using strova::core::vector3df;

namespace {

// The tests put lines straight into slots, without a device or a scene. Queries that need only the
// points work at once; a test that reads lanes or lengths calls complete() first.
struct NavLineQueriesTest : ::testing::Test {
  NavLineManager manager;
  navtest::RecordingCollision collision;

  void TearDown() override { manager.Uninit(); }
  // Call this after the lines are added, since it works on those the manager holds at that moment.
  // The collision double has to be set before the lanes are computed.
  void complete() {
    manager.SetCollision(&collision);
    manager.NavLineInitPostCollInit();
  }
  // The unit square loop of side 1000 at height 0 (P1 raised by lift), driven
  // counter-clockwise seen from above with +z to the left.
  NavLine* square(float lift = 0) {
    return addLine(manager, 0, NAVLINE_CENTER_ROUTE,
                   {vector3df(0, 0, 0), vector3df(1000, lift, 0), vector3df(1000, 0, 1000), vector3df(0, 0, 1000)});
  }
};

// Angles rise evenly, so points keep their order around the loop while the radius varies by up to
// 30 percent: a radius of 9000 gives 6300 to 11700. The first point is not repeated at the end;
// the closing segment is implied.
std::vector<vector3df> closedLine(std::mt19937& rng, int n, float radius) {
  std::uniform_real_distribution<float> noise(-0.3f, 0.3f), height(-200, 600);
  std::vector<vector3df> points;
  for (int i = 0; i < n; ++i) {
    const float a = 6.2831855f * static_cast<float>(i) / static_cast<float>(n);
    const float r = radius * (1 + noise(rng));
    points.push_back(vector3df(r * std::cos(a), height(rng), r * std::sin(a)));
  }
  return points;
}

// A random walk that turns by at most 1.2 radians per point, with steps of 0.3 to 1.5 times the
// given length: 700 gives 210 to 1050. Each point is stored before the move, so the line starts at
// (1000, 0, -500).
std::vector<vector3df> openLine(std::mt19937& rng, int n, float step) {
  std::uniform_real_distribution<float> turn(-1.2f, 1.2f), len(0.3f, 1.5f), dy(-40, 40);
  std::vector<vector3df> points;
  vector3df p(1000, 0, -500);
  float heading = 0.3f;
  for (int i = 0; i < n; ++i) {
    points.push_back(p);
    heading += turn(rng);
    const float l = step * len(rng);
    p += vector3df(l * std::cos(heading), dy(rng), l * std::sin(heading));
  }
  return points;
}

// Writes a JSON array; the number of digits comes from the stream, so the caller sets the
// precision.
void writeVector(std::ostream& out, const vector3df& v) { out << "[" << v.X << "," << v.Y << "," << v.Z << "]"; }

}  // namespace

// Writes the lines, then 10000 random inputs for each of the five lines with the manager's
// answers, into one JSON file. The Python model works out the same answers from the points and
// reports through its exit code.
TEST_F(NavLineQueriesTest, EveryQueryAgreesWithTheModelOnRandomLines) {
  // A fixed seed repeats the same cases on each run with the same standard library. The
  // distributions may draw differently in another one.
  std::mt19937 rng(1190);
  addLine(manager, 0, NAVLINE_CENTER_ROUTE, closedLine(rng, 400, 9000));
  // With three points, the neighbours of a point are all the other points of the line, which puts
  // the wrap into each query.
  addLine(manager, 2, NAVLINE_START, closedLine(rng, 3, 500));
  addLine(manager, 8, NAVLINE_TRAFFIC, openLine(rng, 57, 700));
  NavLine* custom = addLine(manager, 9, NAVLINE_CUSTOM_SPLINE, openLine(rng, 150, 300));
  // This line was not joined to the route by a scene build, so its exit is set by hand to a point
  // of the 400-point route. The model reads it as "exit".
  custom->m_exitPoint = 123;
  // One segment whose points coincide horizontally (the second point only rises).
  std::vector<vector3df> stepped = openLine(rng, 7, 900);
  // Segment 4 gets a horizontal length of 0 but a real length of 80, the case where a projection
  // would divide by zero.
  stepped[4] = stepped[3] + vector3df(0, 80, 0);
  addLine(manager, 10, NAVLINE_TRAFFIC, stepped);
  complete();

  std::ostringstream out;
  // Nine significant digits bring a float back unchanged when it is read again, so the model
  // starts from exactly the same values.
  out.precision(9);
  out << "{\"lines\":[";
  const int slots[] = {0, 2, 8, 9, 10};
  for (int s = 0; s < 5; ++s) {
    const NavLine* line = manager.GetNavLine(slots[s]);
    out << (s ? "," : "") << "{\"slot\":" << slots[s] << ",\"type\":" << line->m_type << ",\"exit\":" << line->m_exitPoint
        << ",\"points\":[";
    for (unsigned i = 0; i < line->m_pointCount; ++i) {
      if (i) out << ",";
      writeVector(out, line->m_points[i]);
    }
    out << "]}";
  }
  out << "],\"cases\":[";
  bool first = true;
  for (const int slot : slots) {
    const NavLine* line = manager.GetNavLine(slot);
    const int n = static_cast<int>(line->m_pointCount);
    const float length = manager.GetNavLineLength(slot);
    float minX = 1e30f, maxX = -1e30f, minZ = 1e30f, maxZ = -1e30f;
    for (const vector3df& p : line->m_points) {
      minX = std::min(minX, p.X), maxX = std::max(maxX, p.X), minZ = std::min(minZ, p.Z), maxZ = std::max(maxZ, p.Z);
    }
    // Positions reach 2000 beyond the line's bounds on each side, so many are far from any
    // segment. The sideways range of 1600 goes just past the outer lanes, which lie 1500 out.
    std::uniform_real_distribution<float> x(minX - 2000, maxX + 2000), z(minZ - 2000, maxZ + 2000), y(-300, 900),
        unit(0, 1), side(-1600, 1600), frac(-1, 1);
    std::uniform_int_distribution<int> point(0, n - 1);
    for (int q = 0; q < 10000; ++q) {
      vector3df pos(x(rng), y(rng), z(rng));
      const float kind = unit(rng);
      // Some positions sit on a point or right beside the line, where ties and corner
      // wedges are decided.
      if (kind < 0.1f) pos = line->m_points[point(rng)];
      // The point is drawn independently of the position, so the queries also have to answer for
      // segments that the position is nowhere near.
      const int c = point(rng), b = point(rng);
      const float move = unit(rng);
      // Usually up to three average segments either way, so a move can cross several points. A
      // length of 4000 with 4 points would give -3000 to 3000.
      float distance = (unit(rng) * 2 - 1) * 3 * length / static_cast<float>(n);
      // A few moves go up to 1.2 times the whole length, which covers those longer than the line;
      // the next line makes a few others exactly 0.
      if (move < 0.03f) distance = (unit(rng) * 2 - 1) * 1.2f * length;
      if (move > 0.97f) distance = 0;
      // Uniform draws almost never hit 0, so the plain case without a sideways shift is picked on
      // purpose in about 30 percent of the cases. The fraction below is treated alike.
      const float lateral = unit(rng) < 0.3f ? 0 : side(rng);
      const float fraction = unit(rng) < 0.3f ? 0 : frac(rng);

      const std::pair<int, int> segment = manager.GetClosestSegmentToPos(slot, pos);
      const std::pair<float, float> ratios = manager.GetCurrentAndLastSegmentProjectionRatios(slot, c, pos);
      // AdvanceOnSpline changes the index it is given. The copy keeps c intact for the other
      // queries and for the record of the input.
      int advancedC = c;
      const vector3df advanced = manager.AdvanceOnSpline(slot, advancedC, pos, distance, lateral);
      out << (first ? "" : ",") << "{\"line\":" << slot << ",\"pos\":";
      first = false;
      writeVector(out, pos);
      out << ",\"c\":" << c << ",\"b\":" << b << ",\"distance\":" << distance << ",\"lateral\":" << lateral
          << ",\"fraction\":" << fraction << ",\"answers\":{";
      out << "\"closestPoint\":" << manager.GetClosestPointIndexToPos(slot, pos);
      out << ",\"closestSegment\":[" << segment.first << "," << segment.second << "]";
      out << ",\"updatePoint\":" << manager.UpdatePoint(slot, c, pos);
      out << ",\"onSegment\":" << (manager.IsOnCurrentSegment(slot, c, pos) ? "true" : "false");
      out << ",\"ratios\":[" << ratios.first << "," << ratios.second << "]";
      out << ",\"ratioBack\":" << manager.GetProjectionRatio(slot, c, false, pos);
      out << ",\"projected\":";
      writeVector(out, manager.GetProjectedTrackPosition(slot, c, pos, fraction));
      out << ",\"leftLoop\":" << manager.GetDistanceLeft(slot, c, pos, true);
      out << ",\"leftLast\":" << manager.GetDistanceLeft(slot, c, pos, false);
      out << ",\"leftOpen\":" << manager.GetDistanceLeftOpenSpline(slot, c, pos);
      out << ",\"leftReal\":" << manager.GetRealDistanceLeft(slot, c, pos);
      out << ",\"lateral\":" << manager.GetDistanceToNavLine(slot, c, pos);
      out << ",\"lane\":" << manager.GetClosestLane(slot, c, pos);
      out << ",\"segmentDistance\":" << manager.GetSegmentDistance(slot, c, b);
      out << ",\"advance\":";
      writeVector(out, advanced);
      out << ",\"advanceC\":" << advancedC;
      out << ",\"orientation\":";
      // Whether b is odd serves as a random flag. As b is already in the record, the model can
      // work it out without another field.
      writeVector(out, manager.GetProjectedTrackOrientation(slot, c, b % 2 == 1));
      out << "}}";
    }
  }
  out << "]}";
  kestrtest::TempDataFolder folder;
  const std::string path = folder.file("navlines.json");
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the script opens it.
  std::ofstream(path) << out.str();
  EXPECT_EQ(kestrtest::runCommand("/usr/bin/python3 " KESTR_SOURCE_DIR "/tests/game/world/oracles/navline_model.py '" +
                                  path + "'"),
            0);
}

TEST_F(NavLineQueriesTest, NeighboursWrapOnEveryLine) {
  addLine(manager, 8, NAVLINE_TRAFFIC, {vector3df(0, 0, 0), vector3df(100, 0, 0), vector3df(200, 0, 0)});
  addLine(manager, 9, NAVLINE_CUSTOM_SPLINE, {vector3df(0, 0, 0), vector3df(100, 0, 0)});
  for (const int slot : {8, 9}) {
    // The two-point line is the tightest case: its point 1 has point 0 as both next and previous
    // neighbour.
    const int last = static_cast<int>(manager.GetNavLine(slot)->m_pointCount) - 1;
    EXPECT_EQ(manager.GetNextPointIndex(slot, last), 0);
    EXPECT_EQ(manager.GetLastPointIndex(slot, 0), last);
    // The flag of GetPointIndex picks the direction: true gives the next point, false the previous
    // one.
    EXPECT_EQ(manager.GetPointIndex(slot, last, true), 0);
    EXPECT_EQ(manager.GetPointIndex(slot, 0, false), last);
  }
  // Segment 0 of an open line runs from its last point back to the first.
  EXPECT_EQ(manager.GetSegment(8, 0), vector3df(-200, 0, 0));
}

TEST_F(NavLineQueriesTest, SegmentDistancesAndDistancesLeft) {
  square(0);
  complete();
  EXPECT_FLOAT_EQ(manager.GetSegmentDistance(0, 3, 0), 1000);  // the closing segment
  // From a point to itself is 0, not a full lap. From 3 to 1 the way leads forward over the
  // closing segment, 1000 + 1000.
  EXPECT_FLOAT_EQ(manager.GetSegmentDistance(0, 2, 2), 0);
  EXPECT_FLOAT_EQ(manager.GetSegmentDistance(0, 3, 1), 2000);
  EXPECT_FLOAT_EQ(manager.GetNavLineLength(0), 4000);
  // The position is the start of segment 1. With true the way ends back at point 0, after four
  // sides; with false it ends at point 3, after three.
  EXPECT_FLOAT_EQ(manager.GetDistanceLeft(0, 1, vector3df(0, 0, 0), true), 4000);
  EXPECT_FLOAT_EQ(manager.GetDistanceLeft(0, 1, vector3df(0, 0, 0), false), 3000);
  // Open-line distances: to the last point.
  EXPECT_FLOAT_EQ(manager.GetDistanceLeftOpenSpline(0, 3, vector3df(400, 0, 1000)), 400);
  // On segment 2 at z = 300, 700 remain to its end, and segment 3 adds 1000.
  EXPECT_FLOAT_EQ(manager.GetDistanceLeftOpenSpline(0, 2, vector3df(1000, 0, 300)), 1700);
  // Segment 0 is the closing one, from (0, 0, 1000) down to the origin: 300 are left on it,
  // followed by the three sides to point 3.
  EXPECT_FLOAT_EQ(manager.GetDistanceLeftOpenSpline(0, 0, vector3df(0, 0, 300)), 3300);
}

TEST_F(NavLineQueriesTest, TheCornerWedgeBelongsToTheCurrentSegment) {
  square(0);
  complete();
  // Outside the corner at point 1: before segment 2 and past the end of segment 1.
  const vector3df corner(1100, 0, -100);
  // The pair holds the ratio on the previous segment, then on the current one. Along +x the corner
  // lies at 1100 / 1000 = 1.1, and along +z at -100 / 1000 = -0.1, so it falls inside neither.
  const std::pair<float, float> r = manager.GetCurrentAndLastSegmentProjectionRatios(0, 2, corner);
  EXPECT_FLOAT_EQ(r.first, 1.1f);
  EXPECT_FLOAT_EQ(r.second, -0.1f);
  EXPECT_TRUE(manager.IsOnCurrentSegment(0, 2, corner));
  // Staying put matters here: neither segment contains the position, so stepping back to 1 would
  // only lead forward to 2 again.
  EXPECT_EQ(manager.UpdatePoint(0, 2, corner), 2);
  // Past a segment's end: one step on; before its start (and within the previous): back.
  EXPECT_EQ(manager.UpdatePoint(0, 1, vector3df(1100, 0, 500)), 2);
  EXPECT_EQ(manager.UpdatePoint(0, 1, vector3df(1000, 0, 500)), 1);  // exactly at the end: stays
  // The ratio on segment 2 is -0.05 and the one on segment 1 is 0.5. The previous segment really
  // contains the position, so the index goes back.
  EXPECT_EQ(manager.UpdatePoint(0, 2, vector3df(500, 0, -50)), 1);
}

TEST_F(NavLineQueriesTest, ClosestSegmentTiesKeepTheLowestIndex) {
  square(0);
  complete();
  // The centre of the square is on every segment, at the same distance from each end.
  EXPECT_EQ(manager.GetClosestSegmentToPos(0, vector3df(500, 0, 500)), std::make_pair(0, 3));
  // The four corners are equally far away, about 707, and the lowest index is kept.
  EXPECT_EQ(manager.GetClosestPointIndexToPos(0, vector3df(500, 0, 500)), 0);
  // The pair is (end, start) of a segment: this position is 10 away from segment 2, which runs
  // from point 1 to point 2.
  EXPECT_EQ(manager.GetClosestSegmentToPos(0, vector3df(990, 0, 600)), std::make_pair(2, 1));
}

// The lane is 6 + side / 250 rounded to the nearest, with halves going down, and held within 0 to
// 12. So 125 gives 6.5 and lane 6, -125 gives 5.5 and lane 5, and 2000 gives 14 and lane 12.
TEST_F(NavLineQueriesTest, ClosestLaneTable) {
  square(0);
  complete();
  const struct {
    float side;
    int lane;
  } cases[] = {{0, 6}, {125, 6}, {126, 7}, {-125, 5}, {-126, 5}, {2000, 12}, {-2000, 0}, {1374, 11}, {1376, 12}};
  for (const auto& k : cases) {
    const vector3df pos(500, 0, k.side);
    // On segment 1, driven towards +x, the left side is +z, so the signed distance equals z. It is
    // checked first because the lane follows from it.
    EXPECT_FLOAT_EQ(manager.GetDistanceToNavLine(0, 1, pos), k.side);
    EXPECT_EQ(manager.GetClosestLane(0, 1, pos), k.lane) << k.side;
  }
}

TEST_F(NavLineQueriesTest, AdvanceOnSplineMoves) {
  square(50);
  complete();
  // Lengths along the line include height: with point 1 raised by 50, segments 1 and 2 are each
  // about 1001.25 long and the whole loop about 4002.5, so a move of 5000 exceeds it.
  const float rise = std::sqrt(1000.0f * 1000.0f + 50.0f * 50.0f);
  // The move of 0.7 * rise starts halfway along segment 1, uses 0.5 * rise to reach point 1 and
  // has 0.2 * rise left, a fifth of segment 2, hence z = 200. The move of -600 uses about 500.6 to
  // reach point 0 and goes the other 99.4 back along segment 0.
  const struct {
    int c;
    vector3df pos;
    float distance, lateral;
    vector3df want;
    int wantC;
  } cases[] = {
      // Longer than the line, or 0: only projected (and moved sideways).
      {1, vector3df(500, 7, 300), 5000, 0, vector3df(500, 7, 0), 1},
      {1, vector3df(500, 7, 300), 0, 100, vector3df(500, 7, 100), 1},
      // Inside the segment the height passed in stays.
      {3, vector3df(600, 7, 1000), 100, 0, vector3df(500, 7, 1000), 3},
      // Exactly to the segment end: the point is crossed.
      {3, vector3df(1000, 9, 1000), 1000, 0, vector3df(0, 0, 1000), 0},
      // Across point 1 (raised by 50): the height of the point crossed.
      {1, vector3df(500, 7, 0), 0.7f * rise, 0, vector3df(1000, 50, 200), 2},
      // Backwards past the start of segment 1.
      {1, vector3df(500, 0, 0), -600, 0, vector3df(0, 0, 600 - rise / 2), 0},
      // Sideways to the left of segment 3 (driving towards -x): +lateral is -z.
      {3, vector3df(500, 0, 1000), 0, 250, vector3df(500, 0, 750), 3},
  };
  for (const auto& k : cases) {
    // The index goes in as the current point and comes out as the one reached, so a copy is passed
    // and then compared.
    int c = k.c;
    const vector3df got = manager.AdvanceOnSpline(0, c, k.pos, k.distance, k.lateral);
    EXPECT_NEAR(got.X, k.want.X, 0.05f) << k.c << " " << k.distance;
    EXPECT_NEAR(got.Y, k.want.Y, 0.05f) << k.c << " " << k.distance;
    EXPECT_NEAR(got.Z, k.want.Z, 0.05f) << k.c << " " << k.distance;
    EXPECT_EQ(c, k.wantC) << k.c << " " << k.distance;
  }
}

TEST_F(NavLineQueriesTest, OrientationAndProjection) {
  addLine(manager, 0, NAVLINE_CENTER_ROUTE,
          {vector3df(0, 0, 0), vector3df(0, 0, 0), vector3df(300, 400, 0), vector3df(300, 400, 500)});
  complete();
  // Points 0 and 1 coincide, so segment 1 has no direction. The answer is a zero vector instead of
  // a division by zero.
  EXPECT_EQ(manager.GetProjectedTrackOrientation(0, 1, false), vector3df(0, 0, 0));
  // Segment 2 is (300, 400, 0) with length 500, so its direction is (0.6, 0.8, 0); the flag turns
  // it around.
  const vector3df v = manager.GetProjectedTrackOrientation(0, 2, true);
  EXPECT_FLOAT_EQ(v.X, -0.6f);
  EXPECT_FLOAT_EQ(v.Y, -0.8f);
  EXPECT_EQ(manager.GetProjectedTrackPosition(0, -1, vector3df(5, 6, 7), 0), vector3df(0, 6, 0));
  // The position lies halfway along segment 3 in z, and the fraction adds another half: 0.5 + 0.5
  // reaches its end at z = 500. The height of 6 comes from the position, not from the line.
  EXPECT_EQ(manager.GetProjectedTrackPosition(0, 3, vector3df(900, 6, 250), 0.5f), vector3df(300, 6, 500));
}

TEST_F(NavLineQueriesTest, HorizontallyCoincidentPointsGiveZeroNotNaN) {
  // Points 1 and 2 differ only in height; points 2 and 3 are the same point.
  addLine(manager, 0, NAVLINE_CENTER_ROUTE,
          {vector3df(0, 0, 0), vector3df(500, 0, 0), vector3df(500, 90, 0), vector3df(500, 90, 0),
           vector3df(500, 0, 800)});
  complete();
  const vector3df pos(700, 3, 40);
  for (const int c : {2, 3}) {
    // Starting at c - 1 and looking forward names the same segment as c does, the one whose
    // horizontal length is 0.
    EXPECT_EQ(manager.GetProjectionRatio(0, c - 1, true, pos), 0.0f);
    EXPECT_EQ(manager.GetDistanceToNavLine(0, c, pos), 0.0f);
    EXPECT_FALSE(std::isnan(manager.GetDistanceLeft(0, c, pos, true)));
    int moved = c;
    // Segment 2 is 90 long through its height alone and segment 3 has no length at all. A move of
    // 300 has to get past both, whichever of the two it starts on.
    const vector3df a = manager.AdvanceOnSpline(0, moved, pos, 300, 100);
    EXPECT_FALSE(std::isnan(a.X) || std::isnan(a.Z));
  }
  // Lane positions are offset sideways from the segment's direction, so a segment without one
  // could spoil them as well.
  for (int j = 0; j < 5; ++j)
    for (int k = 0; k < LANE_COUNT; ++k) EXPECT_FALSE(std::isnan(manager.GetNavLine(0)->m_lanes[k][j].m_position.X));
}

TEST_F(NavLineQueriesTest, ALineWithoutPointsAnswersNone) {
  addLine(manager, 0, NAVLINE_CENTER_ROUTE, {});
  complete();
  const vector3df pos(1, 2, 3);
  for (const int slot : {0, 5, 40, -1}) {  // no points, an empty slot, outside the array
    EXPECT_EQ(manager.GetClosestPointIndexToPos(slot, pos), -1);
    EXPECT_EQ(manager.GetClosestSegmentToPos(slot, pos), std::make_pair(-1, -1));
    EXPECT_EQ(manager.GetNextPointIndex(slot, 0), -1);
    EXPECT_EQ(manager.GetLastPointIndex(slot, 0), -1);
    EXPECT_EQ(manager.UpdatePoint(slot, 0, pos), -1);
    // LANE_COUNT is one past the last lane and means that there is none, so a caller has to check
    // for it before using the result as an index.
    EXPECT_EQ(manager.GetClosestLane(slot, 0, pos), LANE_COUNT);
    EXPECT_FALSE(manager.IsCurrentLaneValid(slot, 0, 6));
    EXPECT_EQ(manager.GetDistanceLeft(slot, 0, pos, true), 0.0f);
    EXPECT_EQ(manager.GetRealDistanceLeft(slot, 0, pos), 0.0f);
    int c = 0;
    EXPECT_EQ(manager.AdvanceOnSpline(slot, c, pos, 10, 10), pos);
    // The zero vector is also a possible real point, so this answer alone does not tell that the
    // line or point is missing.
    EXPECT_EQ(manager.GetPoint(slot, 0), vector3df());
  }
}

TEST_F(NavLineQueriesTest, NamesTypesAndLifecycle) {
  addLine(manager, 0, NAVLINE_CENTER_ROUTE, {vector3df(0, 0, 0), vector3df(1, 0, 0)})->m_name = "CENTER_ROUTE";
  addLine(manager, 8, NAVLINE_TRAFFIC, {vector3df(0, 0, 0)})->m_name = "traffic_a";
  addLine(manager, 9, NAVLINE_TRAFFIC, {vector3df(0, 0, 0)})->m_name = "traffic_b";
  EXPECT_TRUE(manager.IsValid());
  EXPECT_EQ(manager.GetNavLineIndexByName("traffic_b"), 9);
  EXPECT_EQ(manager.GetNavLineIndexByName("TRAFFIC_B"), -1);  // exact bytes
  EXPECT_EQ(manager.GetNavLineIndexByName("traffic_"), -1);
  // The caller owns the returned list and deletes it, here through unique_ptr. The lines in it
  // stay the manager's, so its entries must not be used after Uninit below.
  std::unique_ptr<std::vector<NavLine*>> traffic(manager.GetFilteredLanes(NAVLINE_TRAFFIC));
  ASSERT_EQ(traffic->size(), 2u);
  EXPECT_EQ((*traffic)[0]->m_index, 8);
  // The type index counts the traffic lines in slot order, so the one in slot 9 is number 1.
  EXPECT_EQ((*traffic)[1]->m_typeIndex, 1);
  manager.Uninit();
  EXPECT_FALSE(manager.IsValid());
  EXPECT_EQ(manager.GetNavLine(8), nullptr);
  EXPECT_EQ(manager.GetTypeCount(NAVLINE_TRAFFIC), 0);
}
