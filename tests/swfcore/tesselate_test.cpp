// Shape tessellation against cairo: the triangles that GLU makes for a fill style cover what
// cairo fills for the same outlines with the even-odd rule (quadratics drawn as their exact
// cubics), and flattened curves stay within the tolerance of their curves.
#include <gtest/gtest.h>
#include <kestrhost/log_capture.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "cairo_quadratic.h"
#include "swfcore/tessellate/curve_flatten.h"
#include "swfcore/shape/execute_tesselate.h"
#include "swfcore/shape/final_shape.h"
#include "swfcore/shape/mesh_set.h"
#include "swfcore/shape/tesselator_accepter.h"
#include "swfcore/shape/triangle_intersector.h"

using namespace swfcore;

namespace {

// Tessellation is judged here by painting. A Contour is turned into paths, execute_tesselate fills
// a mesh_set from them, and the resulting triangles go onto one Canvas while cairo fills the same
// Contour on a second. The two are then compared pixel by pixel, leaving out a narrow band along
// the outline where rounding and flattening may differ. Other tests skip the painting and look at
// line strips, merged segments, flattened points or index lists directly. Coordinates are in
// pixels, so an outline that is to be compared must fit in the kSize square.
const int kSize = 200;

// A closed outline: start point and edges (control equal to anchor for straight ones).
struct Contour {
  float x, y;
  std::vector<edge> edges;
};

// Each arc is one quadratic, so few arcs bulge past the nominal radius. With r = 80 and 3 arcs, rc
// is 80 / cos 60° = 160 and the middle of an arc lies at radius 100, which from the centre
// (100,100) just reaches the canvas edge at x = 0. Use at least 3 arcs: with 2 the tangents are
// parallel and the cosine is practically zero.
Contour circle(float cx, float cy, float r, int arcs, bool clockwise = false) {
  Contour c;
  c.x = cx + r;
  c.y = cy;
  const double step = (clockwise ? -2.0 : 2.0) * M_PI / arcs;
  for (int i = 1; i <= arcs; ++i) {
    double a1 = step * i, am = step * (i - 0.5);
    double rc = r / std::cos(step / 2);  // the control point where the tangents meet
    // The last anchor copies the start point, because the cosine and sine of a full turn may round
    // to a slightly different float and leave the outline open.
    float ax = i == arcs ? c.x : static_cast<float>(cx + r * std::cos(a1));
    float ay = i == arcs ? c.y : static_cast<float>(cy + r * std::sin(a1));
    c.edges.push_back(edge(static_cast<float>(cx + rc * std::cos(am)), static_cast<float>(cy + rc * std::sin(am)), ax, ay));
  }
  return c;
}

// Needs at least one point. The index runs up to pts.size() and wraps by the modulus, so the last
// edge leads back to the first point and callers don't repeat it.
Contour polygon(const std::vector<std::pair<float, float>>& pts) {
  Contour c;
  c.x = pts[0].first;
  c.y = pts[0].second;
  for (size_t i = 1; i <= pts.size(); ++i) {
    const auto& p = pts[i % pts.size()];
    c.edges.push_back(edge(p.first, p.second, p.first, p.second));
  }
  return c;
}

// Style numbers in a path count from 1 and 0 means none, while the meshes and strips that come out
// are numbered from 0.
path whole_path(const Contour& c, int left, int right, int line) {
  path p(c.x, c.y, left, right, line);
  for (const edge& e : c.edges) p.m_edges.push_back(e);
  return p;
}

// Each edge as a path of its own, every other one reversed and naming the fill on its other
// side, starting at a random edge of the outline, or in random order.
void add_pieces(array<path>& paths, const Contour& c, int fill, std::mt19937& rng, bool shuffled) {
  std::vector<path> pieces;
  float px = c.x, py = c.y;
  for (size_t i = 0; i < c.edges.size(); ++i) {
    const edge& e = c.edges[i];
    path p;
    if (i % 2 == 0) {
      p = path(px, py, fill, 0, 0);
      p.m_edges.push_back(e);
    } else {
      // A reversed piece starts at the edge's anchor and ends at the previous point. Turning it
      // round swaps its sides, so the fill moves from left to right to stay on the same side of
      // the outline.
      p = path(e.m_anchor_x, e.m_anchor_y, 0, fill, 0);
      // A straight edge is one whose control equals its anchor. After the reversal the anchor is
      // the previous point, so the control has to move there too; the old control would be the
      // piece's own start.
      p.m_edges.push_back(edge(e.is_straight() ? px : e.m_control_x, e.is_straight() ? py : e.m_control_y, px, py));
    }
    pieces.push_back(p);
    px = e.m_anchor_x;
    py = e.m_anchor_y;
  }
  if (shuffled) {
    std::shuffle(pieces.begin(), pieces.end(), rng);
  } else {
    // The contour needs at least one edge, as the modulus would otherwise divide by zero.
    std::rotate(pieces.begin(), pieces.begin() + rng() % pieces.size(), pieces.end());
  }
  for (const path& p : pieces) paths.push_back(p);
}

// Owns the surface and its context, and is passed by reference because a copy would release both a
// second time. A new image surface is zeroed, and without antialiasing a pixel is either covered
// or not, so at() can answer yes or no.
struct Canvas {
  cairo_surface_t* surface;
  cairo_t* cr;
  Canvas() {
    surface = cairo_image_surface_create(CAIRO_FORMAT_A8, kSize, kSize);
    cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  }
  ~Canvas() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  bool at(int x, int y) {
    // cairo may hold back drawing, so the surface is flushed before its bytes are read directly.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // Rows lie a stride apart, which cairo chooses and which need not equal the width.
    return data[y * cairo_image_surface_get_stride(surface) + x] != 0;
  }
};

void trace(cairo_t* cr, const Contour& c) { test::cairo_trace_edges(cr, c.x, c.y, c.edges); }

// The contours are gathered in one path and filled once, so that the even-odd rule counts
// crossings over the whole set. A circle inside a square is then a hole; filled one after the
// other, the circle would be painted over the square.
void fill_even_odd(Canvas& canvas, const std::vector<Contour>& contours) {
  for (const Contour& c : contours) trace(canvas.cr, c);
  cairo_set_fill_rule(canvas.cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_fill(canvas.cr);
}

// cairo_fill clears the path, so each triangle is painted separately and the canvas gathers their
// union. The direction in which a triangle turns therefore doesn't matter.
void fill_triangle(Canvas& canvas, float x0, float y0, float x1, float y1, float x2, float y2) {
  cairo_move_to(canvas.cr, x0, y0);
  cairo_line_to(canvas.cr, x1, y1);
  cairo_line_to(canvas.cr, x2, y2);
  cairo_close_path(canvas.cr);
  cairo_fill(canvas.cr);
}

// The ASSERT macros return from this helper only. After a failure the calling test goes on with a
// canvas that is blank or partly painted.
void fill_mesh(Canvas& canvas, const mesh* m) {
  ASSERT_NE(m, nullptr);
  const array<float>& v = m->m_list_coords;
  const array<uint16_t>& ix = m->m_list_indices;
  ASSERT_EQ(ix.size() % 3, 0);
  for (int i = 0; i + 2 < ix.size(); i += 3) {
    int a = ix[i], b = ix[i + 1], c = ix[i + 2];
    // Vertex n has its coordinates at 2n and 2n + 1, so a triangle whose largest index is 3 needs
    // v[7], that is at least 8 floats.
    ASSERT_LT(std::max(a, std::max(b, c)) * 2 + 1, v.size());
    fill_triangle(canvas, v[a * 2], v[a * 2 + 1], v[b * 2], v[b * 2 + 1], v[c * 2], v[c * 2 + 1]);
  }
}

// Gives 201 points per edge, with joints listed twice. Straight edges use the same formula; as
// their control equals their anchor, the points stay on the line but crowd toward its end. A 160
// pixel side starts with steps of about 1.6 pixels, which the allowance in the coverage comparison
// has to absorb.
std::vector<std::pair<double, double>> outline_samples(const std::vector<Contour>& contours) {
  std::vector<std::pair<double, double>> out;
  for (const Contour& c : contours) {
    double x0 = c.x, y0 = c.y;
    for (const edge& e : c.edges) {
      for (int k = 0; k <= 200; ++k) {
        double t = k / 200.0, u = 1 - t;
        out.push_back({u * u * x0 + 2 * u * t * e.m_control_x + t * t * e.m_anchor_x,
                       u * u * y0 + 2 * u * t * e.m_control_y + t * t * e.m_anchor_y});
      }
      x0 = e.m_anchor_x;
      y0 = e.m_anchor_y;
    }
  }
  return out;
}

// The two coverages agree except at pixels whose centre lies within `near` of the outline,
// and the region is not empty.
void expect_same_coverage(Canvas& got, Canvas& want, const std::vector<Contour>& contours, double near,
                          const char* what) {
  // Distances are measured to sample points rather than to the true curve, and only for pixels
  // that differ, since each of those scans the whole list.
  std::vector<std::pair<double, double>> samples = outline_samples(contours);
  int covered = 0, far_mismatches = 0;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      bool w = want.at(x, y);
      covered += w;
      if (w == got.at(x, y)) continue;
      double best = 1e30;
      // Half a pixel is added because a pixel's centre, not its corner, decides whether cairo
      // covers it.
      for (const auto& s : samples) best = std::min(best, std::hypot(s.first - (x + 0.5), s.second - (y + 0.5)));
      if (best > near) ++far_mismatches;
    }
  }
  // Two blank canvases would agree everywhere, so the expected area must have some size for the
  // comparison to mean anything.
  EXPECT_GT(covered, 200) << what;
  EXPECT_EQ(far_mismatches, 0) << what;
}

// One expected mesh: where to find it in the mesh_set, and the outlines which, taken together by
// the even-odd rule, bound its area.
struct Region {
  int layer;
  int style;  // 0-based
  std::vector<Contour> contours;
};

void expect_regions(const mesh_set& set, const std::vector<Region>& regions, float tolerance, const char* what) {
  for (const Region& r : regions) {
    ASSERT_LT(r.layer, set.get_layer_count()) << what;
    const mesh_set::layer& l = set.get_layer(r.layer);
    ASSERT_LT(r.style, l.m_meshes.size()) << what;
    // Each region gets new canvases, so that a mesh put under the wrong style can't be hidden by a
    // neighbour's paint.
    Canvas got, want;
    fill_mesh(got, l.m_meshes[r.style]);
    fill_even_odd(want, r.contours);
    // Flattening may shift the boundary by up to the tolerance, and one more pixel covers
    // rasterisation and sample spacing. A tolerance of 0.5 leaves out pixels within 1.5 of the
    // outline.
    expect_same_coverage(got, want, r.contours, tolerance + 1.0, what);
  }
}

}  // namespace

TEST(Tesselate, FillsCoverWhatCairoFillsEvenOdd) {
  // The seed is fixed so that the shuffled orders, and with them any failure, repeat from run to
  // run.
  std::mt19937 rng(7);
  const float tol = 0.5f;
  struct Case {
    const char* name;
    int fills;
    std::vector<Region> regions;
    int in_pieces;  // 0 whole, 1 in order, 2 shuffled
  };
  // The points are visited so that the sides cross. The inner pentagon is wound twice, so the
  // even-odd rule leaves it empty where a non-zero rule would fill it.
  Contour star = polygon({{100, 10}, {153, 173}, {15, 72}, {185, 72}, {47, 173}});
  Contour square = polygon({{20, 20}, {180, 20}, {180, 180}, {20, 180}});
  std::vector<Case> cases = {
      {"curved circle", 1, {{0, 0, {circle(100, 100, 70, 8)}}}, 0},
      {"coarse arcs", 1, {{0, 0, {circle(100, 100, 80, 3)}}}, 0},
      {"square with a curved hole", 1, {{0, 0, {square, circle(100, 100, 40, 6, true)}}}, 0},
      {"self-crossing star", 1, {{0, 0, {star}}}, 0},
      {"two circles overlapping", 1, {{0, 0, {circle(80, 100, 50, 8), circle(120, 100, 50, 8)}}}, 0},
      {"circle from reversed pieces", 1, {{0, 0, {circle(100, 100, 70, 8)}}}, 1},
      {"hole from reversed pieces", 2, {{0, 1, {square, circle(100, 100, 50, 5)}}}, 1},
      // Edges that arrive out of order still close into their outlines.
      {"circle from shuffled pieces", 1, {{0, 0, {circle(100, 100, 70, 8)}}}, 2},
      {"hole from shuffled pieces", 1, {{0, 0, {square, circle(100, 100, 50, 6, true)}}}, 2},
      {"star from shuffled pieces", 1, {{0, 0, {star}}}, 2},
  };
  for (const Case& c : cases) {
   // Shuffled outlines are tried in several orders.
   for (int round = 0; round < (c.in_pieces == 2 ? 6 : 1); ++round) {
    array<path> paths;
    for (const Region& r : c.regions) {
      for (const Contour& k : r.contours) {
        if (c.in_pieces != 0) {
          add_pieces(paths, k, r.style + 1, rng, c.in_pieces == 2);
        } else {
          paths.push_back(whole_path(k, r.style + 1, 0, 0));
        }
      }
    }
    mesh_set set(tol);
    execute_tesselate(&set, c.fills, 0, paths, tol);
    ASSERT_EQ(set.get_layer_count(), 1) << c.name;
    expect_regions(set, c.regions, tol, c.name);
   }
  }
}

TEST(Tesselate, StylesSharingAnEdgeAndNewLayers) {
  // Two fill styles on either side of one curve, then a marker and a second sub-shape.
  const float tol = 0.25f;
  array<path> paths;
  // One edge bounds both fills. Its curve bulges to x = 125 at half height, with style 1 on the
  // side of smaller x and style 2 on the other. The two paths that follow are open by themselves
  // and close only if this edge is handed to both styles.
  path shared(100, 20, 1, 2, 0);
  shared.m_edges.push_back(edge(150, 100, 100, 180));
  paths.push_back(shared);
  path left(100, 180, 1, 0, 0);
  left.m_edges.push_back(edge(20, 180, 20, 180));
  left.m_edges.push_back(edge(20, 20, 20, 20));
  left.m_edges.push_back(edge(100, 20, 100, 20));
  paths.push_back(left);
  path right(100, 180, 0, 2, 0);
  right.m_edges.push_back(edge(180, 180, 180, 180));
  right.m_edges.push_back(edge(180, 20, 180, 20));
  right.m_edges.push_back(edge(100, 20, 100, 20));
  paths.push_back(right);
  path marker;
  // The marker has no edges and only separates: what follows it belongs to a second layer, whose
  // style numbers refer to meshes of its own.
  marker.m_new_shape = true;
  paths.push_back(marker);
  Contour blob = circle(60, 60, 30, 4);
  paths.push_back(whole_path(blob, 0, 2, 0));

  mesh_set set(tol);
  execute_tesselate(&set, 2, 0, paths, tol);
  ASSERT_EQ(set.get_layer_count(), 2);
  Contour a;
  a.x = 100, a.y = 20;
  // The expected outlines each repeat the shared curve and then walk their own three sides back to
  // the start.
  a.edges = {edge(150, 100, 100, 180), edge(20, 180, 20, 180), edge(20, 20, 20, 20), edge(100, 20, 100, 20)};
  Contour b;
  b.x = 100, b.y = 20;
  b.edges = {edge(150, 100, 100, 180), edge(180, 180, 180, 180), edge(180, 20, 180, 20), edge(100, 20, 100, 20)};
  expect_regions(set, {{0, 0, {a}}, {0, 1, {b}}, {1, 1, {blob}}}, tol, "shared edge");
  // The second layer holds only the style it uses.
  EXPECT_EQ(set.get_layer(1).m_meshes[0], nullptr);
  EXPECT_EQ(set.get_layer(0).m_line_strips.size(), 0);
}

TEST(Tesselate, FourSidesInOrderBecomeOneClosedChain) {
  final_shape shape;
  const float sides[4][4] = {{0, 0, 1, 0}, {1, 0, 1, 1}, {1, 1, 0, 1}, {0, 1, 0, 0}};
  for (const auto& s : sides) {
    shape.m_current.m_points.push_back(point(s[0], s[1]));
    shape.m_current.m_points.push_back(point(s[2], s[3]));
    // A side that finds no neighbour is kept as a new segment, as happens with the first one. The
    // current points are then cleared, since the next side has to start from an empty list.
    if (!shape.merge_segment(&shape.m_current)) shape.m_segments.push_back(shape.m_current);
    shape.m_current.m_points.clear();
  }
  ASSERT_EQ(shape.m_segments.size(), 1);
  // Sides two and three are appended to the chain. The fourth, (0,1) to (0,0), fits at both ends;
  // it is put in front because the rule for a chain that starts where the new segment ends wins.
  // Hence the chain begins and ends at (0,1).
  const float want[5][2] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const array<point>& got = shape.m_segments[0].m_points;
  ASSERT_EQ(got.size(), 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(got[i].m_x, want[i][0]) << i;
    EXPECT_EQ(got[i].m_y, want[i][1]) << i;
  }

  // Tessellated, the square is two triangles.
  array<path> paths;
  for (const auto& s : sides) {
    path p(s[0], s[1], 1, 0, 0);
    p.m_edges.push_back(edge(s[2], s[3], s[2], s[3]));
    paths.push_back(p);
  }
  mesh_set set(1.0f);
  execute_tesselate(&set, 1, 0, paths, 1.0f);
  ASSERT_EQ(set.get_layer_count(), 1);
  ASSERT_EQ(set.get_layer(0).m_meshes.size(), 1);
  EXPECT_EQ(set.get_layer(0).m_meshes[0]->m_list_indices.size(), 6);
}

TEST(Tesselate, MergeRulesJoinAndReverse) {
  // s is always (5,5)-(6,6); t is chosen so that each rule matches in turn.
  struct Case {
    std::vector<point> t;
    std::vector<point> joined;
  };
  std::vector<Case> cases = {
      {{{6, 6}, {7, 7}}, {{5, 5}, {6, 6}, {7, 7}}},           // t starts where s ends
      {{{7, 7}, {6, 6}}, {{7, 7}, {6, 6}, {5, 5}}},           // both end at one point
      {{{4, 4}, {5, 5}}, {{4, 4}, {5, 5}, {6, 6}}},           // t ends where s starts
      {{{5, 5}, {4, 4}}, {{6, 6}, {5, 5}, {4, 4}}},           // both start at one point
  };
  // The stored segment keeps its direction in each case and s is reversed where needed. The shared
  // point is kept once, so two segments of 2 points give 3.
  for (size_t k = 0; k < cases.size(); ++k) {
    final_shape shape;
    final_shape::segment t;
    for (const point& p : cases[k].t) t.m_points.push_back(p);
    shape.m_segments.push_back(t);
    final_shape::segment s;
    s.m_points.push_back(point(5, 5));
    s.m_points.push_back(point(6, 6));
    ASSERT_TRUE(shape.merge_segment(&s)) << k;
    const array<point>& got = shape.m_segments[0].m_points;
    ASSERT_EQ(got.size(), static_cast<int>(cases[k].joined.size())) << k;
    for (int i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].m_x, cases[k].joined[i].m_x) << k << " " << i;
      EXPECT_EQ(got[i].m_y, cases[k].joined[i].m_y) << k << " " << i;
    }
  }
  final_shape lonely;
  final_shape::segment apart;
  apart.m_points.push_back(point(0, 0));
  apart.m_points.push_back(point(1, 0));
  lonely.m_segments.push_back(apart);
  final_shape::segment s;
  s.m_points.push_back(point(5, 5));
  s.m_points.push_back(point(6, 6));
  EXPECT_FALSE(lonely.merge_segment(&s));
}

namespace {

// The projection is clamped to the segment's ends. A segment of no length counts as its point a,
// which avoids a division by zero; such segments do occur, because outline_samples lists joints
// twice.
double distance_to_segment(double px, double py, const point& a, const point& b) {
  double dx = b.m_x - a.m_x, dy = b.m_y - a.m_y;
  double len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? std::clamp(((px - a.m_x) * dx + (py - a.m_y) * dy) / len2, 0.0, 1.0) : 0.0;
  return std::hypot(px - (a.m_x + t * dx), py - (a.m_y + t * dy));
}

}  // namespace

TEST(Tesselate, LineStripsLieWithinTheToleranceOfTheirCurves) {
  Contour ring = circle(100, 100, 80, 5);
  // Starts above any real count so that the first tolerance passes. The tolerances must stay in
  // rising order, as each count is compared with the one before.
  int last_count = 1 << 30;
  for (float tol : {0.05f, 0.5f, 4.0f}) {
    array<path> paths;
    paths.push_back(whole_path(ring, 0, 0, 1));
    mesh_set set(tol);
    execute_tesselate(&set, 0, 1, paths, tol);
    ASSERT_EQ(set.get_layer(0).m_line_strips.size(), 1);
    const line_strip* strip = set.get_layer(0).m_line_strips[0];
    EXPECT_EQ(strip->m_style, 0);
    std::vector<point> pts;
    for (int i = 0; i + 1 < strip->m_coords.size(); i += 2) pts.push_back(point(strip->m_coords[i], strip->m_coords[i + 1]));
    std::vector<std::pair<double, double>> curve = outline_samples({ring});
    // Every curve point is near the polyline, every polyline point is on the curve.
    double worst = 0;
    // For each point of the curve the nearest piece of the polyline is taken, and the worst of
    // these distances is the flattening error.
    for (const auto& s : curve) {
      double best = 1e30;
      for (size_t i = 0; i + 1 < pts.size(); ++i) best = std::min(best, distance_to_segment(s.first, s.second, pts[i], pts[i + 1]));
      worst = std::max(worst, best);
    }
    EXPECT_LT(worst, tol) << tol;
    for (const point& p : pts) {
      double best = 1e30;
      for (size_t i = 0; i + 1 < curve.size(); ++i) {
        point a(static_cast<float>(curve[i].first), static_cast<float>(curve[i].second));
        point b(static_cast<float>(curve[i + 1].first), static_cast<float>(curve[i + 1].second));
        best = std::min(best, distance_to_segment(p.m_x, p.m_y, a, b));
      }
      // The curve is itself replaced by chords between samples here. For these arcs that costs
      // about 0.0004 pixels, so 0.01 leaves room for float rounding and still catches a point off
      // the curve.
      EXPECT_LT(best, 0.01) << tol;
    }
    // Coarser tolerances take fewer points: the subdivision stops where the curve is flat.
    EXPECT_LT(static_cast<int>(pts.size()), last_count) << tol;
    last_count = static_cast<int>(pts.size());
  }
}

TEST(Tesselate, StrokesFillsAndTolerancesEdgeCases) {
  Contour ring = circle(100, 100, 50, 4);
  // Every stroked path with edges is one strip; a path without any style gives nothing; a
  // shape without fill styles still tessellates its strokes.
  array<path> paths;
  paths.push_back(whole_path(ring, 0, 0, 1));
  paths.push_back(whole_path(ring, 0, 0, 0));
  paths.push_back(path(5, 5, 0, 0, 1));  // no edges
  paths.push_back(whole_path(circle(50, 50, 20, 3), 0, 0, 2));
  mesh_set set(1.0f);
  execute_tesselate(&set, 0, 2, paths, 1.0f);
  ASSERT_EQ(set.get_layer_count(), 1);
  // The first and the last path give the strips, so strip 1 comes from the path with line style 2
  // and carries the 0-based style 1.
  ASSERT_EQ(set.get_layer(0).m_line_strips.size(), 2);
  EXPECT_EQ(set.get_layer(0).m_line_strips[1]->m_style, 1);
  EXPECT_EQ(set.get_layer(0).m_meshes.size(), 0);

  // A tolerance of 0, below 0 or not a number behaves as 1.0.
  auto strip_points = [&](float tol) {
    array<path> one;
    one.push_back(whole_path(ring, 0, 0, 1));
    mesh_set s(1.0f);
    execute_tesselate(&s, 0, 1, one, tol);
    return s.get_layer(0).m_line_strips[0]->m_coords.size();
  };
  int at_one = strip_points(1.0f);
  // Shows that the tolerance does change the count for this ring; without it the equalities below
  // would prove nothing.
  EXPECT_NE(strip_points(0.1f), at_one);
  EXPECT_EQ(strip_points(0.0f), at_one);
  EXPECT_EQ(strip_points(-3.0f), at_one);
  EXPECT_EQ(strip_points(std::numeric_limits<float>::quiet_NaN()), at_one);

  // A curve whose control point is its anchor, or whose deviation is below the tolerance, is
  // one straight edge.
  array<path> flat;
  path p(0, 0, 0, 0, 1);
  p.m_edges.push_back(edge(10, 10, 10, 10));
  // The control lies 0.2 off the chord, so the curve strays by half of that, 0.1, which is below
  // the tolerance of 1.0. The strip is then the start and two anchors: 3 points, 6 floats.
  p.m_edges.push_back(edge(15, 10.2f, 20, 10));
  flat.push_back(p);
  mesh_set fs(1.0f);
  execute_tesselate(&fs, 0, 1, flat, 1.0f);
  EXPECT_EQ(fs.get_layer(0).m_line_strips[0]->m_coords.size(), 6);
}

TEST(Tesselate, StylesThatNameNothingAreSkipped) {
  kestrhost::LogCapture capture;
  Contour ring = circle(100, 100, 60, 6);
  array<path> paths;
  // The left fill and the line name no style here but the right fill does, so the skipping has to
  // work per style and not drop the whole path. The second path has no usable style and must leave
  // no trace.
  paths.push_back(whole_path(ring, 7, 1, -1));
  paths.push_back(whole_path(circle(40, 40, 10, 4), -1, 0, 3));
  mesh_set set(0.5f);
  execute_tesselate(&set, 1, 1, paths, 0.5f);
  EXPECT_TRUE(capture.contains("ASSERT", "style_shape"));
  ASSERT_EQ(set.get_layer_count(), 1);
  EXPECT_EQ(set.get_layer(0).m_line_strips.size(), 0);
  ASSERT_EQ(set.get_layer(0).m_meshes.size(), 1);
  expect_regions(set, {{0, 0, {ring}}}, 0.5f, "valid right fill");
}

TEST(Tesselate, OutlinesBeyondThePoolBlockStillTessellate) {
  // 20000 vertices in one flush: more than the pool's first block holds.
  std::vector<std::pair<float, float>> pts;
  for (int i = 0; i < 20000; ++i) {
    double a = 2 * M_PI * i / 20000;
    // The radius swings between 35 and 85 in seven lobes, which keeps the outline on the canvas
    // and makes it far from convex.
    double r = 60 + 25 * std::sin(a * 7);
    pts.push_back({static_cast<float>(100 + r * std::cos(a)), static_cast<float>(100 + r * std::sin(a))});
  }
  Contour c = polygon(pts);
  array<path> paths;
  paths.push_back(whole_path(c, 1, 0, 0));
  mesh_set set(1.0f);
  execute_tesselate(&set, 1, 0, paths, 1.0f);
  // Makes sure the run really went beyond one block; if the block grows past this count, the
  // outline needs more points.
  EXPECT_GT(s_tesselator_accepter_allocator.get_count(), tesselator_accepter_allocator::k_block_size);
  // The outline has straight edges only, so nothing is allowed for flattening and just the one
  // pixel remains. Each differing pixel scans 20000 × 201 samples, so many mismatches make this
  // test slow.
  expect_regions(set, {{0, 0, {c}}}, 0.0f, "20000 vertices");
}

TEST(Tesselate, IndicesNeverWrapPastSixteenBits) {
  kestrhost::LogCapture capture;
  std::vector<std::pair<float, float>> pts;
  // A 16-bit index can name 65536 vertices, and this outline has more.
  for (int i = 0; i < 70000; ++i) {
    double a = 2 * M_PI * i / 70000;
    pts.push_back({static_cast<float>(100 + 90 * std::cos(a)), static_cast<float>(100 + 90 * std::sin(a))});
  }
  array<path> paths;
  paths.push_back(whole_path(polygon(pts), 1, 0, 0));
  mesh_set set(1.0f);
  execute_tesselate(&set, 1, 0, paths, 1.0f);
  EXPECT_TRUE(capture.contains("ASSERT", "callback_end_tris"));
  ASSERT_EQ(set.get_layer_count(), 1);
  // The test accepts that no mesh is kept for such an outline. The checks below apply only to
  // triangles that were kept.
  if (set.get_layer(0).m_meshes.size() == 0 || set.get_layer(0).m_meshes[0] == nullptr) return;
  const mesh* m = set.get_layer(0).m_meshes[0];
  // Runs are indexed in order: a triangle never names an index twice, and the smallest index
  // of each triangle never falls back.
  int last_min = 0;
  for (int i = 0; i + 2 < m->m_list_indices.size(); i += 3) {
    int a = m->m_list_indices[i], b = m->m_list_indices[i + 1], c = m->m_list_indices[i + 2];
    ASSERT_TRUE(a != b && b != c && a != c) << i;
    int lo = std::min(a, std::min(b, c));
    // Vertex 65536 cut to 16 bits would be 0, so a wrapped index shows up as a sudden fall of the
    // smallest index.
    ASSERT_GE(lo, last_min) << i;
    last_min = lo;
    ASSERT_LT(std::max(a, std::max(b, c)) * 2, m->m_list_coords.size());
  }
}

TEST(Tesselate, FlatteningEndsOnHugeAndNonFiniteCurves) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float c[6];
    float tolerance;
  };
  const Case cases[] = {
      {{0, 0, 3e38f, -3e38f, -3e38f, 3e38f}, 1e-30f},
      {{0, 0, nan, 5, 10, 0}, 1.0f},
      {{inf, 0, 5, 5, 10, 0}, 1.0f},
      {{0, 0, 5, 5, 10, 0}, nan},
  };
  for (const Case& k : cases) {
    int count = 0;
    float lx = 0, ly = 0;
    auto emit = [&](float x, float y) {
      ++count;
      lx = x;
      ly = y;
    };
    flatten_curve(k.c[0], k.c[1], k.c[2], k.c[3], k.c[4], k.c[5], curve_tolerance(k.tolerance), emit);
    EXPECT_GE(count, 1);
    // Each halving at most doubles the pieces and each piece emits its end point, so the depth
    // limit bounds the count even when the flatness test can never succeed.
    EXPECT_LE(count, 1 << k_max_curve_depth);
    // The final point must be the anchor itself, not a computed value. The anchors in the table
    // are ordinary numbers, since a NaN would not compare equal to itself.
    EXPECT_EQ(lx, k.c[4]);
    EXPECT_EQ(ly, k.c[5]);
  }
  // A tolerance that is not a number flattens as 1.0 does.
  final_shape a, b;
  a.m_tolerance = nan;
  b.m_tolerance = 1.0f;
  a.add_curve(0, 0, 50, 80, 100, 0);
  b.add_curve(0, 0, 50, 80, 100, 0);
  EXPECT_EQ(a.m_current.m_points.size(), b.m_current.m_points.size());
  // Rules out that both counts agree merely because neither curve was subdivided.
  EXPECT_GT(b.m_current.m_points.size(), 4);

  // Through the tessellator, a curve across the whole float range at a tiny tolerance ends.
  array<path> paths;
  path p(-3e38f, 0, 1, 0, 1);
  p.m_edges.push_back(edge(0, 3e38f, 3e38f, 0));
  p.m_edges.push_back(edge(-3e38f, 0, -3e38f, 0));
  paths.push_back(p);
  mesh_set set(1e-30f);
  execute_tesselate(&set, 1, 1, paths, 1e-30f);
  ASSERT_EQ(set.get_layer(0).m_line_strips.size(), 1);
  // The start, up to 2^k_max_curve_depth curve points and one straight edge make
  // 2^k_max_curve_depth + 2 points of two floats each, so the bound has one point to spare.
  EXPECT_LE(set.get_layer(0).m_line_strips[0]->m_coords.size(), 2 * ((1 << k_max_curve_depth) + 3));
}

namespace {

// Each point from the third on forms a triangle with the two before it: 5 points give 3 triangles,
// and fewer than 3 points paint nothing.
void fill_strip(Canvas& canvas, const array<point>& strip) {
  for (int i = 2; i < strip.size(); ++i) {
    fill_triangle(canvas, strip[i - 2].m_x, strip[i - 2].m_y, strip[i - 1].m_x, strip[i - 1].m_y, strip[i].m_x,
                  strip[i].m_y);
  }
}

Contour triangle_contour(const point t[3]) {
  return polygon({{t[0].m_x, t[0].m_y}, {t[1].m_x, t[1].m_y}, {t[2].m_x, t[2].m_y}});
}

}  // namespace

TEST(TriangleIntersector, StripCoversTheOverlap) {
  triangle_intersector intersector;
  array<point> strip;

  const point a[3] = {point(10, 10), point(60, 10), point(10, 60)};
  const point far[3] = {point(150, 150), point(190, 150), point(150, 190)};
  intersector.process(a, far, strip);
  EXPECT_EQ(strip.size(), 0);

  // The same triangle turning the other way: the overlap is the triangle.
  const point big[3] = {point(20, 20), point(180, 40), point(60, 170)};
  const point flipped[3] = {big[2], big[1], big[0]};
  intersector.process(big, flipped, strip);
  {
    Canvas got, want;
    fill_strip(got, strip);
    std::vector<Contour> outline = {triangle_contour(big)};
    fill_even_odd(want, outline);
    expect_same_coverage(got, want, outline, 1.0, "identical triangles");
  }

  std::mt19937 rng(11);
  // The margin of 5 pixels keeps the random triangles on the canvas.
  std::uniform_real_distribution<float> coord(5, 195);
  int overlapping = 0;
  for (int k = 0; k < 40; ++k) {
    point ta[3], tb[3];
    for (int i = 0; i < 3; ++i) {
      ta[i] = point(coord(rng), coord(rng));
      tb[i] = point(coord(rng), coord(rng));
    }
    // The same strip array serves every round, so process has to replace its contents; leftovers
    // of an earlier pair would be painted and counted as mismatches.
    intersector.process(ta, tb, strip);
    // cairo's overlap: the second triangle filled inside a clip of the first.
    Canvas got, want;
    fill_strip(got, strip);
    std::vector<Contour> outline = {triangle_contour(ta), triangle_contour(tb)};
    trace(want.cr, outline[0]);
    // cairo_clip also clears the path, so the second triangle starts a path of its own and is cut
    // to the first.
    cairo_clip(want.cr);
    trace(want.cr, outline[1]);
    cairo_fill(want.cr);
    // The comparison is written out here because expect_same_coverage demands a covered area of
    // more than 200 pixels, while random triangles may overlap less or not at all.
    int covered = 0, far_mismatches = 0;
    std::vector<std::pair<double, double>> samples = outline_samples(outline);
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        bool w = want.at(x, y);
        covered += w;
        if (w == got.at(x, y)) continue;
        double best = 1e30;
        for (const auto& s : samples) best = std::min(best, std::hypot(s.first - (x + 0.5), s.second - (y + 0.5)));
        if (best > 1.0) ++far_mismatches;
      }
    }
    if (covered > 0) ++overlapping;
    EXPECT_EQ(far_mismatches, 0) << k;
  }
  // Pairs that don't overlap pass with two blank canvases, so enough of the 40 must really
  // overlap.
  EXPECT_GT(overlapping, 10);
}

TEST(TriangleIntersector, FanOfThreeKeepsItsTriangle) {
  tesselator_accepter accepter(true, false, true);
  // The state is set by hand as if a fan had just been collected, so the end callback can be tried
  // without running the GLU tessellator.
  accepter.m_primitive = GL_TRIANGLE_FAN;
  accepter.m_run_points.push_back(point(0, 0));
  accepter.m_run_points.push_back(point(10, 0));
  accepter.m_run_points.push_back(point(0, 10));
  tesselator_accepter::callback_end_strip(&accepter);
  ASSERT_EQ(accepter.m_output_points.size(), 3);
  // Joined after earlier output, the joint repeats the last point and the fan's second.
  tesselator_accepter::callback_end_strip(&accepter);
  // The second call works on the same three run points: 3 points already out, 2 for the joint and
  // 3 for the fan again make 8. Repeated points give triangles without area, so a joint can link
  // two strips without painting between them.
  EXPECT_EQ(accepter.m_output_points.size(), 3 + 2 + 3);
}
