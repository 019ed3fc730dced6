/*
 * Gathers one shape's paths as polylines and turns them into line strips and filled triangles for
 * an accepter. Edges extend the last part in the shared list from a shared pen position, with
 * curves flattened to lines first. Strips leave as each path ends, while the points are still in
 * drawn order; fills wait until the shape ends, because an outline may be spread over several
 * paths. Calls must therefore run shape, path, edges, path end, shape end.
 */
#include "swfcore/tessellate/tesselate_triangles.h"

#include "swfcore/tessellate/curve_flatten.h"
#include "swfcore/tessellate/ear_clip_triangulate.h"

namespace swfcore {
namespace tesselate_new {

namespace {

array<path_part> s_path_parts;
point s_last_point;  // the pen
mesh_accepter* s_accepter = nullptr;
float s_tolerance = 1.0f;

// Exact comparison without tolerance: ends that differ by the smallest amount do not join, and a
// NaN coordinate matches nothing, itself included.
bool same_point(const point& a, const point& b) { return a.m_x == b.m_x && a.m_y == b.m_y; }

void reverse_points(array<point>& points) {
  const int count = points.size();
  for (int i = 0; i < count / 2; ++i) {
    point t = points[i];
    points[i] = points[count - 1 - i];
    points[count - 1 - i] = t;
  }
}

// Every part with a fill on its left is turned (or, with a fill on both sides, copied
// turned) so that all fills lie on the right.
void move_fills_to_the_right() {
  // Copies appended below already have no left fill, so the loop stops at the original count.
  const int present = s_path_parts.size();
  for (int i = 0; i < present; ++i) {
    if (s_path_parts[i].m_left_style < 0) continue;
    if (s_path_parts[i].m_right_style == -1) {
      path_part& part = s_path_parts[i];
      // Walking the points backwards swaps the sides, so the style moves across with the reversal.
      part.m_right_style = part.m_left_style;
      part.m_left_style = -1;
      reverse_points(part.m_points);
    } else {
      // With left 2 and right 5, the original keeps 5 and a reversed copy takes 2. The copy has no
      // line style. Elements are indexed afresh because push_back may move the array.
      path_part copy;
      copy.m_right_style = s_path_parts[i].m_left_style;
      copy.m_points = s_path_parts[i].m_points;
      reverse_points(copy.m_points);
      s_path_parts[i].m_left_style = -1;
      s_path_parts.push_back(copy);
    }
  }
}

// Closes part n, or joins it end to end with another open part of its fill; false when
// nothing changed.
bool try_to_combine_path(int n) {
  path_part& part = s_path_parts[n];
  if (part.m_closed || part.m_right_style == -1 || part.m_points.size() == 0) return false;
  if (same_point(part.m_points[0], part.m_points.back())) {
    part.m_closed = true;
    return true;
  }
  for (int i = 0; i < s_path_parts.size(); ++i) {
    if (i == n) continue;
    path_part& other = s_path_parts[i];
    if (other.m_closed || other.m_right_style != part.m_right_style || other.m_points.size() == 0) continue;
    if (same_point(other.m_points[0], part.m_points.back())) {
      // Starts at 1 because the joint is in both parts: A B C and C D give A B C D.
      for (int k = 1; k < other.m_points.size(); ++k) part.m_points.push_back(other.m_points[k]);
      // Without a fill style the absorbed part is skipped by later joins and by the triangulation.
      other.m_right_style = -1;
      return true;
    }
    if (same_point(other.m_points.back(), part.m_points[0])) {
      for (int k = 1; k < part.m_points.size(); ++k) other.m_points.push_back(part.m_points[k]);
      part.m_right_style = -1;
      return true;
    }
  }
  return false;
}

// Starts over after every change. This ends because each success closes an open filled part or
// absorbs one.
void join_parts() {
  bool joined = true;
  while (joined) {
    joined = false;
    for (int n = 0; n < s_path_parts.size() && !joined; ++n) joined = try_to_combine_path(n);
  }
}

// A closed outline as x, y floats without its closing point.
void copy_points_into_array(array<float>* out, const array<point>& points) {
  BX_ASSERT(points.size() > 0 && same_point(points[0], points.back()));
  out->clear();
  // A path with no edges counts as closed and leaves an empty outline here.
  if (points.size() < 2) return;
  out->reserve(2 * (points.size() - 1));
  for (int i = 0; i + 1 < points.size(); ++i) {
    out->push_back(points[i].m_x);
    out->push_back(points[i].m_y);
  }
}

bool fillable(const path_part& part) {
  return !part.m_emitted && part.m_right_style != -1 && part.m_closed && part.m_points.size() > 0;
}

// The closed outlines of each fill style, one ear-clip call per style.
void triangulate_fills() {
  for (int i = 0; i < s_path_parts.size(); ++i) {
    if (!fillable(s_path_parts[i])) continue;
    const int style = s_path_parts[i].m_right_style;
    array<array<float> > outlines;
    for (int j = i; j < s_path_parts.size(); ++j) {
      path_part& part = s_path_parts[j];
      if (!fillable(part) || part.m_right_style != style) continue;
      // Marks the part as used, so the outer loop does not start its style again.
      part.m_emitted = true;
      outlines.resize(outlines.size() + 1);
      copy_points_into_array(&outlines.back(), part.m_points);
    }
    array<float> result;
    ear_clip_triangulate::compute(&result, outlines.size(), outlines.data(), -1, nullptr);
    if (result.size() == 0 || !s_accepter) continue;
    array<point> points;
    points.reserve(result.size() / 2);
    for (int k = 0; k + 1 < result.size(); k += 2) points.push_back(point(result[k], result[k + 1]));
    // Six floats make a triangle: 12 floats are 6 points and 2 triangles.
    s_accepter->begin_triangle_list(style, result.size() / 6);
    s_accepter->add_triangle_points(points.data(), points.size());
    s_accepter->end_triangle_list();
  }
}

}  // namespace

// The previous shape must have been ended or reset, since parts are not cleared here.
void begin_shape(mesh_accepter* accepter, float error_tolerance) {
  BX_ASSERT(accepter);
  BX_ASSERT(s_accepter == nullptr);
  BX_ASSERT(s_path_parts.size() == 0);
  s_accepter = accepter;
  BX_ASSERT(error_tolerance > 0);
  s_tolerance = error_tolerance > 0 ? error_tolerance : 1.0f;
}

void begin_path(int left_style, int right_style, int line_style, float x, float y) {
  path_part part;
  part.m_left_style = left_style;
  part.m_right_style = right_style;
  part.m_line_style = line_style;
  s_last_point = point(x, y);
  part.m_points.push_back(s_last_point);
  s_path_parts.push_back(part);
}

void add_line_segment(float x, float y) {
  s_last_point = point(x, y);
  BX_ASSERT(s_path_parts.size() > 0);
  if (s_path_parts.size() > 0) s_path_parts.back().m_points.push_back(s_last_point);
}

void add_curve_segment(float cx, float cy, float ax, float ay) {
  if (cx == ax && cy == ay) {
    add_line_segment(ax, ay);
    return;
  }
  auto emit = [](float x, float y) { add_line_segment(x, y); };
  flatten_curve(s_last_point.m_x, s_last_point.m_y, cx, cy, ax, ay, s_tolerance, emit);
}

void end_path() {
  if (s_path_parts.size() == 0 || !s_accepter) return;
  const path_part& part = s_path_parts.back();
  if (part.m_line_style >= 0 && part.m_points.size() >= 2) {
    s_accepter->emit_line_strip(part.m_line_style, part.m_points.data(), part.m_points.size());
  }
}

void end_shape() {
  // Joining compares right styles only, so the fills must be moved first; triangulation then takes
  // only parts that joining has closed.
  move_fills_to_the_right();
  join_parts();
  triangulate_fills();
  if (s_accepter) s_accepter->finish_shape();
  s_accepter = nullptr;
  s_path_parts.clear();
}

// Unlike end_shape, drops the parts without calling the accepter.
void reset_state() {
  s_path_parts.resize(0);
  s_path_parts.reserve(0);
  s_accepter = nullptr;
  s_tolerance = 1.0f;
}

}  // namespace tesselate_new
}  // namespace swfcore
