// Ear-clip triangulation: the triangles cover exactly the polygon, holes left out, as the
// shoelace formula and GLU's odd winding rule measure it; the grids behind the search.
#include <gtest/gtest.h>
#include <kestrhost/log_capture.h>

#include <random>
#include <vector>

#include "polygon_fixture.h"
#include "swfcore/tessellate/ear_clip_triangulate.h"
#include "swfcore/tessellate/grid_index.h"

using namespace swfcore;
using kestrtest::Outline;

namespace {

struct Triangulation {
  std::vector<float> coords;
  std::vector<float> debug;
  int triangles() const { return static_cast<int>(coords.size() / 6); }
  double area() const {
    double sum = 0;
    for (size_t i = 0; i + 5 < coords.size(); i += 6) {
      sum += std::fabs(kestrtest::triangleCross(coords[i], coords[i + 1], coords[i + 2], coords[i + 3], coords[i + 4],
                                                coords[i + 5])) /
             2;
    }
    return sum;
  }
};

Triangulation triangulate(const std::vector<Outline>& outlines, int halt = -1, bool debug = false) {
  std::vector<array<float>> paths(outlines.size());
  for (size_t i = 0; i < outlines.size(); ++i) {
    for (float f : outlines[i]) paths[i].push_back(f);
  }
  array<float> result, lines;
  ear_clip_triangulate::compute(&result, static_cast<int>(paths.size()), paths.empty() ? nullptr : paths.data(), halt,
                                debug ? &lines : nullptr);
  Triangulation t;
  t.coords.assign(result.data(), result.data() + result.size());
  t.debug.assign(lines.data(), lines.data() + lines.size());
  return t;
}

const Outline kSquare10 = {0, 0, 10, 0, 10, 10, 0, 10};

}  // namespace

TEST(EarClip, Cases) {
  struct Case {
    const char* name;
    std::vector<Outline> outlines;
    int min_triangles, max_triangles;
    double area;
    bool asserts;
  };
  const std::vector<Case> cases = {
      {"square", {kSquare10}, 2, 2, 100, false},
      {"square with a hole", {kSquare10, {3, 3, 3, 7, 7, 7, 7, 3}}, 8, 8, 84, false},
      {"two holes", {{0, 0, 20, 0, 20, 10, 0, 10}, {3, 3, 3, 7, 7, 7, 7, 3}, {13, 3, 13, 7, 17, 7, 17, 3}}, 14, 14, 168,
       false},
      // The holes given first still join the outline holding the leftmost vertex.
      {"holes before the outline", {{13, 3, 13, 7, 17, 7, 17, 3}, {3, 3, 3, 7, 7, 7, 7, 3}, {0, 0, 20, 0, 20, 10, 0, 10}},
       14, 14, 168, false},
      {"one vertex", {{5, 5}}, 0, 0, 0, false},
      {"two vertices", {{0, 0, 10, 10}}, 0, 0, 0, false},
      {"collinear", {{0, 0, 5, 5, 10, 10}}, 0, 0, 0, false},
      // The sort leaves the two copies of the corner in either order: one more triangle of
      // no area, or none.
      {"repeated corner", {{0, 0, 10, 0, 10, 0, 10, 10, 0, 10}}, 2, 3, 100, false},
      {"no outlines", {}, 0, 0, 0, false},
      {"empty outlines", {{}, {}}, 0, 0, 0, false},
      {"arrow with a reflex corner", {{0, 5, 10, 0, 4, 5, 10, 10}}, 2, 2, 20, false},
      // The unpaired last coordinate is left out, not read past the outline.
      {"odd float count", {{0, 0, 10, 0, 10, 10, 0, 10, 20}}, 2, 2, 100, true},
  };
  for (const Case& c : cases) {
    kestrhost::LogCapture log;
    Triangulation t = triangulate(c.outlines);
    EXPECT_GE(t.triangles(), c.min_triangles) << c.name;
    EXPECT_LE(t.triangles(), c.max_triangles) << c.name;
    EXPECT_NEAR(t.area(), c.area, 1e-9) << c.name;
    EXPECT_EQ(log.contains("ASSERT", ""), c.asserts) << c.name;
    for (int i = 0; i < t.triangles(); ++i) {
      const float* k = &t.coords[i * 6];
      double cx = (k[0] + k[2] + k[4]) / 3.0, cy = (k[1] + k[3] + k[5]) / 3.0;
      // No triangle turns backwards, and none lies in a hole.
      EXPECT_GE(kestrtest::triangleCross(k[0], k[1], k[2], k[3], k[4], k[5]), 0) << c.name;
      if (kestrtest::triangleCross(k[0], k[1], k[2], k[3], k[4], k[5]) > 0) {
        EXPECT_TRUE(kestrtest::insideEvenOdd(c.outlines, cx, cy)) << c.name << " triangle " << i;
      }
    }
  }
}

TEST(EarClip, AppendsToTheResult) {
  std::vector<array<float>> paths(1);
  for (float f : kSquare10) paths[0].push_back(f);
  array<float> result;
  result.push_back(7);
  ear_clip_triangulate::compute(&result, 1, paths.data(), -1, nullptr);
  ASSERT_EQ(result.size(), 13);
  EXPECT_EQ(result[0], 7);
}

TEST(EarClip, RandomPolygonsWithHolesMatchShoelaceAndGlu) {
  for (unsigned seed = 1; seed <= 60; ++seed) {
    std::mt19937 rng(seed);
    std::vector<Outline> outlines = kestrtest::randomPolygonWithHoles(rng);
    size_t vertices = 0;
    for (const Outline& o : outlines) vertices += o.size() / 2;
    const double shoelace = kestrtest::shoelace(outlines);
    const double glu = kestrtest::GluOddArea::of(outlines);
    ASSERT_NEAR(shoelace, glu, 1e-6 * shoelace) << "seed " << seed;
    Triangulation t = triangulate(outlines);
    EXPECT_NEAR(t.area(), shoelace, 1e-6 * shoelace) << "seed " << seed;
    // Every vertex, bridge copies included, is cut off but the last two.
    EXPECT_EQ(t.triangles(), static_cast<int>(vertices + 2 * (outlines.size() - 1) - 2)) << "seed " << seed;
    for (int i = 0; i < t.triangles(); ++i) {
      const float* k = &t.coords[i * 6];
      const double cross = kestrtest::triangleCross(k[0], k[1], k[2], k[3], k[4], k[5]);
      EXPECT_GE(cross, 0) << "seed " << seed;
      if (cross > 0) {
        EXPECT_TRUE(kestrtest::insideEvenOdd(outlines, (k[0] + k[2] + k[4]) / 3.0, (k[1] + k[3] + k[5]) / 3.0))
            << "seed " << seed << " triangle " << i;
      }
    }
  }
}

TEST(EarClip, DebugHaltAndMarks) {
  // The arrow's leftmost ear holds the reflex corner (4, 5): the first search marks it with
  // a cross at the ear's centroid, then clips the ear at (10, 0).
  const std::vector<Outline> arrow = {{0, 5, 10, 0, 4, 5, 10, 10}};
  Triangulation halted = triangulate(arrow, 1, true);
  ASSERT_EQ(halted.triangles(), 1);
  EXPECT_EQ(halted.coords, (std::vector<float>{0, 5, 10, 0, 4, 5}));
  const float cx = static_cast<float>(20.0 / 3), cy = 5;
  // The cross, then both links of each of the three vertices left.
  ASSERT_EQ(halted.debug.size(), 8u + 3 * 2 * 4);
  EXPECT_EQ(std::vector<float>(halted.debug.begin(), halted.debug.begin() + 8),
            (std::vector<float>{cx, cy - 200, cx, cy + 200, cx - 200, cy, cx + 200, cy}));

  // Run to the end, the lines keep only what the last search marked: nothing.
  Triangulation full = triangulate(arrow, -1, true);
  EXPECT_EQ(full.triangles(), 2);
  EXPECT_TRUE(full.debug.empty());
}

TEST(GridIndex, PickGoodGridSize) {
  struct Case {
    float w, h;
    int items;
    int x, y;
  };
  const Case cases[] = {
      {100, 100, 100, 7, 7},     // sqrt(100) * 0.707
      {200, 50, 100, 28, 1},     // 10 * 4 * 0.707, 10 * 0.25 * 0.707
      {100, 100, 0, 1, 1},       {100, 100, -5, 1, 1},
      {100, 0, 100, 49, 1},      // 100 * 0.707 squared
      {0, 100, 10, 1, 4},        {0, 0, 10, 1, 4},
      {100, 0, 1000, 256, 1},    // clamped
      {10, 10, 1000000, 256, 256}, {1e6f, 1e-6f, 4, 256, 1},
  };
  for (const Case& c : cases) {
    int x = 0, y = 0;
    grid_index_pick_good_grid_size(&x, &y, index_box(index_point(0, 0), index_point(c.w, c.h)), c.items,
                                   0.707f);
    EXPECT_EQ(x, c.x) << c.w << "x" << c.h << " " << c.items;
    EXPECT_EQ(y, c.y) << c.w << "x" << c.h << " " << c.items;
  }
}

TEST(GridIndex, BoxQueryReturnsEachEntryOnce) {
  grid_index_box<bool> grid(index_box(index_point(0, 0), index_point(100, 100)), 4, 4);
  grid.add(index_box(index_point(0, 0), index_point(100, 100)), true);  // in all sixteen cells
  grid.add(index_box(index_point(10, 10), index_point(60, 20)), false); // in three
  grid.add(index_box(index_point(80, 80), index_point(90, 90)), false); // in one
  auto query = [&grid](const index_box& box) {
    std::vector<int> seen;
    for (grid_index_box<bool>::iterator it = grid.begin(box); !it.at_end(); it.advance()) {
      seen.push_back(static_cast<int>(&*it - grid.m_entries.data()));
    }
    std::sort(seen.begin(), seen.end());
    return seen;
  };
  const index_box all(index_point(0, 0), index_point(100, 100));
  EXPECT_EQ(query(all), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(query(all), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(grid.m_query_counter, 2);
  EXPECT_EQ(query(index_box(index_point(30, 10), index_point(40, 30))), (std::vector<int>{0, 1}));
  // Coming round to -1, the counter starts again at 1 with every stamp cleared, so entries
  // stamped 1 long ago are returned again.
  grid.m_query_counter = -1;
  for (int i = 0; i < grid.m_entries.size(); ++i) grid.m_entries[i].m_stamp = 1;
  EXPECT_EQ(query(all), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(grid.m_query_counter, 1);
  // A query outside the bound is clamped to the border cells.
  EXPECT_EQ(query(index_box(index_point(200, 200), index_point(300, 300))), (std::vector<int>{0, 2}));
}

TEST(GridIndex, PointQueryVisitsTheCellsUnderTheBox) {
  grid_index_point<bool> grid(index_box(index_point(0, 0), index_point(100, 100)), 4, 4);
  grid.add(index_point(10, 10), false);
  grid.add(index_point(12, 12), false);  // the same cell: returned first
  grid.add(index_point(60, 10), false);
  grid.add(index_point(90, 90), false);
  std::vector<float> xs;
  for (grid_index_point<bool>::iterator it = grid.begin(index_box(index_point(0, 0), index_point(70, 20)));
       !it.at_end(); it.advance()) {
    xs.push_back(it->m_location.x);
  }
  EXPECT_EQ(xs, (std::vector<float>{12, 10, 60}));
  // Cell coordinates: truncated, clamped, and cell 0 for a zero extent.
  EXPECT_EQ(grid_cell_coord(49.9f, 0, 100, 4), 1);
  EXPECT_EQ(grid_cell_coord(-5, 0, 100, 4), 0);
  EXPECT_EQ(grid_cell_coord(100, 0, 100, 4), 3);
  EXPECT_EQ(grid_cell_coord(7, 5, 5, 4), 0);
}
