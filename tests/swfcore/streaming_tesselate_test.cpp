// The streaming tessellators fed by a shape of the test's own through the tesselating_shape
// interface: trapezoids and ear-clipped triangles cover what GLU covers under the odd
// winding rule, and the edge cases of their sweeps and joins.
#include <gtest/gtest.h>
#include <kestrhost/log_capture.h>

#include <map>
#include <random>
#include <vector>

#include "polygon_fixture.h"
#include "swfcore/tessellate/curve_flatten.h"
#include "swfcore/tessellate/mesh_accepter.h"
#include "swfcore/tessellate/tesselate_trapezoids.h"
#include "swfcore/tessellate/tesselate_triangles.h"
#include "swfcore/tessellate/tesselating_shape.h"
#include "swfcore/tessellate/trapezoid_accepter.h"

using namespace swfcore;
using kestrtest::Outline;

namespace {

// One edge as control point then anchor, in the order add_curve_segment takes them. It starts
// where the previous edge ended, or at the path's own x, y for the first edge.
struct TestEdge {
  float cx, cy, ax, ay;
};

// Styles 1-based, 0 for none, as a shape's paths carry them.
struct TestPath {
  float x, y;
  int left, right, line;
  std::vector<TestEdge> edges;
  // When true, feed ignores every other field of the path and uses it only to close the current
  // shape and open another.
  bool new_shape;
};

// Takes a flat list of x, y pairs: the first pair is the start and each later pair ends one edge,
// so ten floats make four edges. xy needs at least one pair. The outline is not closed here; a
// caller that wants it closed repeats the first point, as kSquare does.
TestPath straight(const std::vector<float>& xy, int left, int right, int line = 0) {
  TestPath p{xy[0], xy[1], left, right, line, {}, false};
  // Control and anchor are the same point, which is how a straight edge is expressed to an
  // interface that takes curves.
  for (size_t i = 2; i + 1 < xy.size(); i += 2) p.edges.push_back({xy[i], xy[i + 1], xy[i], xy[i + 1]});
  return p;
}

TestPath new_shape_marker() { return TestPath{0, 0, 0, 0, 0, {}, true}; }

// Feeds its paths the way a shape definition does.
class TestShape : public tesselate::tesselating_shape {
 public:
  std::vector<TestPath> paths;

  void tesselate(float tolerance, tesselate::trapezoid_accepter* accepter) const override {
    feed<Trapezoids>(tolerance, accepter);
  }
  void tesselate_new(float tolerance, tesselate_new::mesh_accepter* accepter) const override {
    feed<Triangles>(tolerance, accepter);
  }

 private:
  // Both tessellators are free functions of the same names in different namespaces. These two
  // structs turn each set into a type, so that one feed template drives both with the same calls
  // in the same order.
  struct Trapezoids {
    static void begin_shape(tesselate::trapezoid_accepter* a, float t) { tesselate::begin_shape(a, t); }
    static void begin_path(int l, int r, int s, float x, float y) { tesselate::begin_path(l, r, s, x, y); }
    static void add_curve_segment(float cx, float cy, float ax, float ay) { tesselate::add_curve_segment(cx, cy, ax, ay); }
    static void end_path() { tesselate::end_path(); }
    static void end_shape() { tesselate::end_shape(); }
  };
  struct Triangles {
    static void begin_shape(tesselate_new::mesh_accepter* a, float t) { tesselate_new::begin_shape(a, t); }
    static void begin_path(int l, int r, int s, float x, float y) { tesselate_new::begin_path(l, r, s, x, y); }
    static void add_curve_segment(float cx, float cy, float ax, float ay) {
      tesselate_new::add_curve_segment(cx, cy, ax, ay);
    }
    static void end_path() { tesselate_new::end_path(); }
    static void end_shape() { tesselate_new::end_shape(); }
  };

  template <class T, class Accepter>
  void feed(float tolerance, Accepter* accepter) const {
    // The order is begin_shape, then begin_path, its segments and end_path for each path, then
    // end_shape. The functions take no shape object, so what they gather between these calls is
    // shared state and the order matters.
    T::begin_shape(accepter, tolerance);
    for (const TestPath& p : paths) {
      if (p.new_shape) {
        // The same accepter is passed again, so a recorder collects the results of both shapes
        // side by side.
        T::end_shape();
        T::begin_shape(accepter, tolerance);
        continue;
      }
      // Paths carry 1-based styles while the tessellators take 0-based ones, with -1 for none. A
      // path with left 0 and right 1 is passed as -1 and 0, which is why the tests ask for area(0)
      // when they wrote style 1.
      T::begin_path(p.left - 1, p.right - 1, p.line - 1, p.x, p.y);
      for (const TestEdge& e : p.edges) T::add_curve_segment(e.cx, e.cy, e.ax, e.ay);
      T::end_path();
    }
    // Runs even when paths is empty or ends with a marker, so the number of shapes is the number
    // of markers plus one.
    T::end_shape();
  }
};

// Plain pairs rather than points, so that whole strips can be compared with ==.
typedef std::vector<std::pair<float, float>> Strip;

class TrapezoidRecorder : public tesselate::trapezoid_accepter {
 public:
  std::vector<std::pair<int, tesselate::trapezoid>> trapezoids;
  std::vector<std::pair<int, Strip>> strips;

  void emit_trapezoid(int style, const tesselate::trapezoid& t) override { trapezoids.push_back({style, t}); }
  void emit_line_strip(int style, const point* points, int count) override {
    // The points are copied out, so the record does not depend on how long the caller's buffer
    // lives.
    Strip s;
    for (int i = 0; i < count; ++i) s.push_back({points[i].m_x, points[i].m_y});
    strips.push_back({style, s});
  }
  double area(int style) const {
    double sum = 0;
    for (const auto& st : trapezoids) {
      if (st.first != style) continue;
      const tesselate::trapezoid& t = st.second;
      // Height times the mean of the top and bottom widths; for the 10 by 10 square that is 10 *
      // (10 + 10) / 2 = 100. The result is signed, so a trapezoid that is upside down or has its
      // sides swapped lowers the sum instead of hiding in it.
      sum += (static_cast<double>(t.m_y_bottom) - t.m_y_top) *
             ((static_cast<double>(t.m_right_top_x) - t.m_left_top_x) + (t.m_right_bottom_x - t.m_left_bottom_x)) / 2;
    }
    return sum;
  }
};

class MeshRecorder : public tesselate_new::mesh_accepter {
 public:
  // One triangle list as delivered: the count given when it began, and all its points as a flat x,
  // y sequence, six floats to a triangle.
  struct List {
    int style;
    int announced;
    std::vector<float> coords;
  };
  std::vector<List> lists;
  std::vector<std::pair<int, Strip>> strips;
  int finished = 0;
  bool open = false;

  // The expectations in these callbacks check the order of calls in every test that uses the
  // recorder: a list may not begin inside another, and points and the end need an open list.
  void begin_triangle_list(int style, int count) override {
    EXPECT_FALSE(open);
    open = true;
    lists.push_back({style, count, {}});
  }
  void add_triangle_points(const point* points, int count) override {
    EXPECT_TRUE(open);
    // Here count is a number of points, not of triangles. Points are appended to the latest list,
    // so they may arrive in one call or in several.
    for (int i = 0; i < count; ++i) {
      lists.back().coords.push_back(points[i].m_x);
      lists.back().coords.push_back(points[i].m_y);
    }
  }
  void end_triangle_list() override {
    EXPECT_TRUE(open);
    open = false;
  }
  void emit_line_strip(int style, const point* points, int count) override {
    Strip s;
    for (int i = 0; i < count; ++i) s.push_back({points[i].m_x, points[i].m_y});
    strips.push_back({style, s});
  }
  void finish_shape() override { ++finished; }

  double area(int style) const {
    double sum = 0;
    for (const List& l : lists) {
      if (l.style != style) continue;
      // The announced count is in triangles, so the list must hold exactly six floats for each of
      // them.
      EXPECT_EQ(l.coords.size(), static_cast<size_t>(l.announced) * 6);
      for (size_t i = 0; i + 5 < l.coords.size(); i += 6) {
        const float* k = &l.coords[i];
        // Half the absolute cross product, so the winding of a triangle does not matter.
        // Overlapping triangles are counted twice and make the area too large, which the
        // comparisons then show.
        sum += std::fabs(kestrtest::triangleCross(k[0], k[1], k[2], k[3], k[4], k[5])) / 2;
      }
    }
    return sum;
  }
};

// The outlines cut into one to four paths each, each path given forward with the fill on
// its right or backward with the fill on its left.
std::vector<TestPath> as_pieces(const std::vector<Outline>& outlines, int style, std::mt19937& rng) {
  std::vector<TestPath> paths;
  for (const Outline& o : outlines) {
    // An outline holds its corners without repeating the first one; the k % n below closes it.
    const int n = static_cast<int>(o.size() / 2);
    std::vector<int> cuts = {0};
    for (int k = 1; k < n; ++k) {
      // Each corner is a cut with a chance of one in four. The leading 0 counts towards the limit
      // of four entries, so there are at most four pieces once n is added.
      if (rng() % 4 == 0 && cuts.size() < 4) cuts.push_back(k);
    }
    cuts.push_back(n);
    for (size_t c = 0; c + 1 < cuts.size(); ++c) {
      std::vector<float> xy;
      // The end is inclusive, so neighbouring pieces share their cut point exactly. For the last
      // piece k reaches n, which wraps to corner 0 and closes the outline.
      for (int k = cuts[c]; k <= cuts[c + 1]; ++k) {
        xy.push_back(o[2 * (k % n)]);
        xy.push_back(o[2 * (k % n) + 1]);
      }
      if (rng() % 2) {
        std::vector<float> back;
        // Walks back pair by pair, keeping x before y. k is unsigned, and the test k >= 2 stops
        // the loop before k - 2 could wrap.
        for (size_t k = xy.size(); k >= 2; k -= 2) {
          back.push_back(xy[k - 2]);
          back.push_back(xy[k - 1]);
        }
        // Reversing the direction and moving the fill to the other side cancel out, so the filled
        // side stays the same as in the forward form.
        paths.push_back(straight(back, style, 0));
      } else {
        paths.push_back(straight(xy, 0, style));
      }
    }
  }
  return paths;
}

class StreamingTesselate : public ::testing::Test {
 protected:
  // The tessellators keep their state outside any object, so both are reset to keep one test from
  // affecting the next.
  void SetUp() override {
    tesselate::reset_state();
    tesselate_new::reset_state();
  }
};

// With y pointing down, the first edge runs right along the top and the inside lies to its right.
// kSquareBack visits the same corners in reverse, which puts the inside on its left.
const std::vector<float> kSquare = {0, 0, 10, 0, 10, 10, 0, 10, 0, 0};
const std::vector<float> kSquareBack = {0, 0, 0, 10, 10, 10, 10, 0, 0, 0};

}  // namespace

TEST_F(StreamingTesselate, RandomShapesCoverWhatGluCovers) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    // Seeded from the loop counter, so the seed printed with a failure is enough to rebuild its
    // shape.
    std::mt19937 rng(seed);
    std::vector<Outline> outlines = kestrtest::randomPolygonWithHoles(rng);
    const double glu = kestrtest::GluOddArea::of(outlines);
    TestShape shape;
    shape.paths = as_pieces(outlines, 1, rng);

    kestrhost::LogCapture log;
    TrapezoidRecorder trapezoids;
    shape.tesselate(1.0f, &trapezoids);
    // Both bounds are relative to the GLU area, and the one for trapezoids is a hundred times
    // looser than the one for triangles.
    EXPECT_NEAR(trapezoids.area(0), glu, 1e-4 * glu) << "seed " << seed;
    // Area is a signed sum, so errors could cancel in it. These checks look at each trapezoid
    // alone: top not below bottom, and left not past right at either end.
    for (const auto& t : trapezoids.trapezoids) {
      EXPECT_LE(t.second.m_y_top, t.second.m_y_bottom) << "seed " << seed;
      EXPECT_LE(t.second.m_left_top_x, t.second.m_right_top_x) << "seed " << seed;
      EXPECT_LE(t.second.m_left_bottom_x, t.second.m_right_bottom_x) << "seed " << seed;
    }

    MeshRecorder mesh;
    shape.tesselate_new(1.0f, &mesh);
    // All outlines of the one style go to one ear-clip call.
    ASSERT_EQ(mesh.lists.size(), 1u) << "seed " << seed;
    EXPECT_NEAR(mesh.area(0), glu, 1e-6 * glu) << "seed " << seed;
    EXPECT_EQ(mesh.finished, 1);
    EXPECT_FALSE(log.contains("ASSERT", "")) << "seed " << seed;
  }
}

TEST_F(StreamingTesselate, SelfCrossingOutlinesRaiseNoAssertion) {
  // Outlines that cross themselves and each other, turning either way: the sweep keeps its
  // order (no edge ends above where it starts) and every slab runs downwards.
  for (unsigned seed = 1; seed <= 30; ++seed) {
    std::mt19937 rng(seed);
    // A style of 0 means none, so an outline may lack a fill on either side or have no stroke.
    std::uniform_int_distribution<int> coord(0, 400), corners(3, 30), style(0, 2);
    TestShape shape;
    for (int o = 0; o < 3; ++o) {
      std::vector<float> xy;
      for (int k = corners(rng); k > 0; --k) {
        xy.push_back(static_cast<float>(coord(rng)));
        xy.push_back(static_cast<float>(coord(rng)));
      }
      // Repeats the first corner to close the outline.
      xy.push_back(xy[0]);
      xy.push_back(xy[1]);
      shape.paths.push_back(straight(xy, style(rng), style(rng), style(rng)));
    }
    kestrhost::LogCapture log;
    TrapezoidRecorder trapezoids;
    shape.tesselate(1.0f, &trapezoids);
    MeshRecorder mesh;
    shape.tesselate_new(1.0f, &mesh);
    EXPECT_FALSE(log.contains("ASSERT", "")) << "seed " << seed;
    EXPECT_FALSE(trapezoids.trapezoids.empty()) << "seed " << seed;
    for (const auto& t : trapezoids.trapezoids) {
      // Stricter than in the random test above: a slab of zero height fails here. Left and right
      // are compared at the top only.
      EXPECT_LT(t.second.m_y_top, t.second.m_y_bottom) << "seed " << seed;
      EXPECT_LE(t.second.m_left_top_x, t.second.m_right_top_x) << "seed " << seed;
    }
  }
}

TEST_F(StreamingTesselate, Cases) {
  struct Case {
    const char* name;
    std::vector<TestPath> paths;
    // Only the styles listed here are checked, so an empty map checks no area at all.
    std::map<int, double> areas;  // 0-based style -> area, from both tessellators
    int trapezoids;               // -1: not counted
    int triangle_lists;
  };
  // The hole takes 4 * 4 from 100 and leaves 84, though both outlines name the same style on their
  // right: the odd rule decides. For the shared edge, going down from (10, 0) to (10, 10) has
  // smaller x on its right, so style 1 fills the first square and style 2 on the left fills the
  // second.
  const std::vector<Case> cases = {
      {"square, fill on the right", {straight(kSquare, 0, 1)}, {{0, 100}}, 1, 1},
      {"square, fill on the left", {straight(kSquareBack, 1, 0)}, {{0, 100}}, 1, 1},
      // A seam traced both ways inside the square cancels in every slab.
      {"square with a doubled seam", {straight(kSquare, 0, 1), straight({5, 0, 5, 10}, 1, 1), straight({5, 10, 5, 0}, 1, 1)},
       {{0, 100}}, 1, 1},
      {"only a line style", {straight(kSquare, 0, 0, 1)}, {}, 0, 0},
      {"open outline", {straight({0, 0, 10, 0, 10, 10, 0, 10}, 0, 1)}, {{0, 0}}, -1, 0},
      {"two squares of one style", {straight(kSquare, 0, 1), straight({20, 0, 30, 0, 30, 10, 20, 10, 20, 0}, 0, 1)},
       {{0, 200}}, 2, 1},
      {"one outline from pieces", {straight({10, 10, 0, 10, 0, 0}, 0, 1), straight({10, 10, 10, 0}, 1, 0), straight({0, 0, 10, 0}, 0, 1)},
       {{0, 100}}, 1, 1},
      // The shared edge names both fills; each style gets its own square.
      {"two styles sharing an edge",
       {straight({10, 10, 0, 10, 0, 0, 10, 0}, 0, 1), straight({10, 0, 10, 10}, 2, 1),
        straight({10, 0, 20, 0, 20, 10, 10, 10}, 0, 2)},
       {{0, 100}, {1, 100}}, 2, 2},
      {"square with a hole", {straight(kSquare, 0, 1), straight({3, 3, 3, 7, 7, 7, 7, 3, 3, 3}, 0, 1)}, {{0, 84}}, -1, 1},
  };
  for (const Case& c : cases) {
    TestShape shape;
    shape.paths = c.paths;
    TrapezoidRecorder trapezoids;
    shape.tesselate(1.0f, &trapezoids);
    MeshRecorder mesh;
    shape.tesselate_new(1.0f, &mesh);
    // These bounds are absolute, since one case expects an area of zero and a relative bound would
    // allow no error there.
    for (const auto& a : c.areas) {
      EXPECT_NEAR(trapezoids.area(a.first), a.second, 1e-4) << c.name << " style " << a.first;
      EXPECT_NEAR(mesh.area(a.first), a.second, 1e-9) << c.name << " style " << a.first;
    }
    if (c.trapezoids >= 0) {
      EXPECT_EQ(static_cast<int>(trapezoids.trapezoids.size()), c.trapezoids) << c.name;
    }
    EXPECT_EQ(static_cast<int>(mesh.lists.size()), c.triangle_lists) << c.name;
    EXPECT_EQ(mesh.finished, 1) << c.name;
  }
}

TEST_F(StreamingTesselate, SquareGivesOneTrapezoidWhicheverSideItsFillIsOn) {
  // The same square in both directions must give the same single trapezoid, field for field. Its
  // corners are whole numbers that a float holds exactly, so the values are compared without a
  // tolerance.
  for (const TestPath& p : {straight(kSquare, 0, 1), straight(kSquareBack, 1, 0)}) {
    TestShape shape;
    shape.paths = {p};
    TrapezoidRecorder r;
    shape.tesselate(1.0f, &r);
    ASSERT_EQ(r.trapezoids.size(), 1u);
    const tesselate::trapezoid& t = r.trapezoids[0].second;
    EXPECT_EQ(r.trapezoids[0].first, 0);
    EXPECT_EQ(std::vector<float>({t.m_y_top, t.m_y_bottom, t.m_left_top_x, t.m_left_bottom_x, t.m_right_top_x,
                                  t.m_right_bottom_x}),
              std::vector<float>({0, 10, 0, 0, 10, 10}));
  }
}

TEST_F(StreamingTesselate, LineStrips) {
  // A stroked single point gives nothing; a stroked curve gives its start and the points the
  // shared flattening makes; a curve whose control is its anchor is one straight edge.
  TestShape shape;
  // The first path has a line style but no edges. The second has line style 2, so the one strip
  // expected below carries the 0-based style 1.
  shape.paths = {TestPath{5, 5, 0, 0, 1, {}, false}, TestPath{0, 0, 0, 0, 2, {{50, 100, 100, 0}, {100, 50, 100, 50}}, false}};
  // The second tolerance is not positive and exercises the fallback; the expected strip is then
  // flattened with 1.0.
  for (float tolerance : {0.5f, 0.0f}) {
    kestrhost::LogCapture log;
    Strip want = {{0, 0}};
    auto emit = [&want](float x, float y) { want.push_back({x, y}); };
    flatten_curve(0, 0, 50, 100, 100, 0, tolerance > 0 ? tolerance : 1.0f, emit);
    // The straight edge adds its anchor alone, with no points in between.
    want.push_back({100, 50});
    // Guards the comparison itself: besides the start and the last anchor, the curve must have
    // given at least five points, so a curve drawn as one line cannot pass.
    ASSERT_GT(want.size(), 6u);

    TrapezoidRecorder trapezoids;
    shape.tesselate(tolerance, &trapezoids);
    MeshRecorder mesh;
    shape.tesselate_new(tolerance, &mesh);
    for (const auto* strips : {&trapezoids.strips, &mesh.strips}) {
      ASSERT_EQ(strips->size(), 1u) << tolerance;
      EXPECT_EQ((*strips)[0].first, 1);
      EXPECT_EQ((*strips)[0].second, want) << tolerance;
    }
    EXPECT_TRUE(trapezoids.trapezoids.empty());
    // A tolerance that is not positive is reported and counts as 1.0.
    EXPECT_EQ(log.contains("ASSERT", "begin_shape"), tolerance <= 0);
  }
}

TEST_F(StreamingTesselate, NewShapeMarkerEndsTheShape) {
  TestShape shape;
  shape.paths = {straight(kSquare, 0, 1), new_shape_marker(), straight({20, 0, 30, 0, 30, 10, 20, 10, 20, 0}, 0, 1)};
  MeshRecorder mesh;
  shape.tesselate_new(1.0f, &mesh);
  EXPECT_EQ(mesh.finished, 2);
  ASSERT_EQ(mesh.lists.size(), 2u);
  // A square is two triangles. Both squares have the same style, yet they come in separate lists
  // because the marker ended the first shape; without a marker the table above expects a single
  // list.
  EXPECT_EQ(mesh.lists[0].announced, 2);
  EXPECT_EQ(mesh.lists[1].announced, 2);
  TrapezoidRecorder trapezoids;
  shape.tesselate(1.0f, &trapezoids);
  EXPECT_EQ(trapezoids.trapezoids.size(), 2u);
  // The recorder is not cleared between shapes, so both squares add up: 100 + 100.
  EXPECT_NEAR(trapezoids.area(0), 200, 1e-9);
}

TEST_F(StreamingTesselate, NullAccepterIsReported) {
  kestrhost::LogCapture log;
  TestShape shape;
  // The path has a fill and a stroke, so both kinds of output meet the null accepter.
  shape.paths = {straight(kSquare, 0, 1, 1)};
  shape.tesselate(1.0f, nullptr);
  shape.tesselate_new(1.0f, nullptr);
  EXPECT_TRUE(log.contains("ASSERT", "begin_shape"));
  // Nothing is left behind for the next shape.
  log.clear();
  // The log was cleared above, so the check below sees only what this third call reports.
  MeshRecorder mesh;
  shape.tesselate_new(1.0f, &mesh);
  EXPECT_FALSE(log.contains("ASSERT", ""));
  EXPECT_NEAR(mesh.area(0), 100, 1e-9);
}
