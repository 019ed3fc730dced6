#include "swfcore/tessellate/tesselate_trapezoids.h"

#include <algorithm>
#include <cmath>

#include "base/array.h"
#include "swfcore/tessellate/curve_flatten.h"

namespace swfcore {
namespace tesselate {

namespace {

array<fill_segment> s_current_segments;
array<point> s_current_path;  // the polyline of the current path
point s_last_point;           // the pen
trapezoid_accepter* s_accepter = nullptr;
float s_tolerance = 1.0f;
int s_current_left_style = -1;
int s_current_right_style = -1;
int s_current_line_style = -1;
bool s_shape_has_fill = false;
bool s_shape_has_line = false;

// A total order on floats, a value that is not a number after all others, so that the
// sorts stay well defined on any input.
bool float_less(float a, float b) {
  if (std::isnan(a)) return false;
  if (std::isnan(b)) return true;
  return a < b;
}

void sort_segments(array<fill_segment>& segments, int first, int end,
                   bool (*less)(const fill_segment&, const fill_segment&)) {
  if (end - first > 1) std::sort(segments.data() + first, segments.data() + end, less);
}

// Cuts the slab y0 ... y1 off the edges first ... end - 1, which all start at y0 and reach
// y1, and gives the accepter the trapezoids between neighbouring edges of the slab.
void peel_off_and_emit(int first, int end, float y0, float y1) {
  BX_ASSERT(first < end);
  if (y0 == y1) return;
  array<fill_segment> slab;
  slab.reserve(end - first);
  for (int i = first; i < end; ++i) {
    fill_segment& e = s_current_segments[i];
    BX_ASSERT(e.m_top.m_y == y0);
    BX_ASSERT(e.m_bottom.m_y >= y1);
    const float height = e.get_height();
    const float x = height == 0 ? e.m_bottom.m_x
                                : e.m_top.m_x + (e.m_bottom.m_x - e.m_top.m_x) * (y1 - y0) / height;
    fill_segment piece = e;
    piece.m_bottom = point(x, y1);
    slab.push_back(piece);
    e.m_top = point(x, y1);
  }
  sort_segments(slab, 0, slab.size(), compare_segment_x);

  // Neighbours whose bottoms cross are uncrossed.
  for (int k = 0; k + 1 < slab.size(); ++k) {
    fill_segment& a = slab[k];
    fill_segment& b = slab[k + 1];
    if (!(a.m_bottom.m_x > b.m_bottom.m_x)) continue;
    const bool swap_styles = std::fabs(a.m_bottom.m_x - b.m_bottom.m_x) > std::fabs(a.m_top.m_x - b.m_top.m_x);
    std::swap(a.m_bottom.m_x, b.m_bottom.m_x);
    if (swap_styles) {
      std::swap(a.m_left_style, b.m_left_style);
      std::swap(a.m_right_style, b.m_right_style);
      std::swap(a.m_line_style, b.m_line_style);
    }
  }

  // Coincident neighbours with mirrored fills cancel.
  for (int k = 0; k + 1 < slab.size();) {
    const fill_segment& a = slab[k];
    const fill_segment& b = slab[k + 1];
    if (a.m_top.m_x == b.m_top.m_x && a.m_bottom.m_x == b.m_bottom.m_x && a.m_left_style == b.m_right_style &&
        a.m_right_style == b.m_left_style) {
      slab.remove(k + 1);
      slab.remove(k);
    } else {
      ++k;
    }
  }

  if (slab.size() == 0 || !s_accepter) return;
  const bool use_right = slab[0].m_left_style == -1 && slab[0].m_right_style >= 0;
  for (int k = 0; k + 1 < slab.size(); ++k) {
    const fill_segment& a = slab[k];
    const fill_segment& b = slab[k + 1];
    const int style = use_right ? a.m_right_style : a.m_left_style;
    if (style < 0) continue;
    trapezoid tr;
    tr.m_y_top = y0;
    tr.m_y_bottom = y1;
    tr.m_left_top_x = a.m_top.m_x;
    tr.m_left_bottom_x = a.m_bottom.m_x;
    tr.m_right_top_x = b.m_top.m_x;
    tr.m_right_bottom_x = b.m_bottom.m_x;
    s_accepter->emit_trapezoid(style, tr);
  }
}

// The sweep from top to bottom.
void output_current_segments() {
  const int count = s_current_segments.size();
  if (s_shape_has_fill && count > 0) {
    sort_segments(s_current_segments, 0, count, compare_segment_y);
    int base = 0;
    while (base < count) {
      const float y = s_current_segments[base].m_top.m_y;
      int next = base + 1;
      while (next < count && !(s_current_segments[next].m_top.m_y > y)) ++next;
      sort_segments(s_current_segments, base, next, compare_segment_y);
      if (next < count && s_current_segments[base].m_bottom.m_y > s_current_segments[next].m_top.m_y) {
        // The group's edges are cut where the next edge starts and join its group.
        const float y1 = s_current_segments[next].m_top.m_y;
        BX_ASSERT(y1 > y);
        peel_off_and_emit(base, next, y, y1);
      } else {
        const float y1 = s_current_segments[base].m_bottom.m_y;
        peel_off_and_emit(base, next, y, y1);
        // Edge base ends at y1 (it is the group's shortest); so may others.
        ++base;
        while (base < count && s_current_segments[base].m_bottom.m_y <= y1) ++base;
      }
    }
  }
  s_current_segments.resize(0);
  s_current_segments.reserve(0);
}

}  // namespace

fill_segment::fill_segment(const point& a, const point& b, int left, int right, int line)
    : m_top(a), m_bottom(b), m_left_style(left), m_right_style(right), m_line_style(line) {}

float fill_segment::get_height() const {
  const float height = m_bottom.m_y - m_top.m_y;
  BX_ASSERT(height >= 0);
  return height;
}

bool compare_segment_y(const fill_segment& a, const fill_segment& b) {
  if (float_less(a.m_top.m_y, b.m_top.m_y)) return true;
  if (float_less(b.m_top.m_y, a.m_top.m_y)) return false;
  const float ha = a.m_bottom.m_y - a.m_top.m_y;
  const float hb = b.m_bottom.m_y - b.m_top.m_y;
  if (float_less(ha, hb)) return true;
  if (float_less(hb, ha)) return false;
  // Heights that round to the same float still come in the order of their bottoms, which
  // the sweep relies on: the first edge of a group ends first.
  return float_less(a.m_bottom.m_y, b.m_bottom.m_y);
}

bool compare_segment_x(const fill_segment& a, const fill_segment& b) {
  if (float_less(a.m_top.m_x, b.m_top.m_x)) return true;
  if (float_less(b.m_top.m_x, a.m_top.m_x)) return false;
  return float_less(a.m_bottom.m_x, b.m_bottom.m_x);
}

void begin_shape(trapezoid_accepter* accepter, float error_tolerance) {
  BX_ASSERT(accepter);
  s_accepter = accepter;
  BX_ASSERT(s_current_segments.size() == 0);
  s_current_segments.clear();
  BX_ASSERT(s_current_path.size() == 0);
  s_current_path.clear();
  BX_ASSERT(error_tolerance > 0);
  s_tolerance = error_tolerance > 0 ? error_tolerance : 1.0f;
  s_current_left_style = -1;
  s_current_right_style = -1;
  s_current_line_style = -1;
  s_shape_has_fill = false;
  s_shape_has_line = false;
}

void begin_path(int left_style, int right_style, int line_style, float x, float y) {
  s_current_left_style = left_style;
  s_current_right_style = right_style;
  s_current_line_style = line_style;
  s_last_point = point(x, y);
  BX_ASSERT(s_current_path.size() == 0);
  s_current_path.clear();
  s_current_path.push_back(s_last_point);
  if (left_style != -1 || right_style != -1) s_shape_has_fill = true;
  if (line_style != -1) s_shape_has_line = true;
}

void add_line_segment(float x, float y) {
  const point to(x, y);
  if (y < s_last_point.m_y) {
    // Stored top down: the sides change places.
    s_current_segments.push_back(
        fill_segment(to, s_last_point, s_current_right_style, s_current_left_style, s_current_line_style));
  } else {
    s_current_segments.push_back(
        fill_segment(s_last_point, to, s_current_left_style, s_current_right_style, s_current_line_style));
  }
  s_last_point = to;
  s_current_path.push_back(to);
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
  if (s_current_line_style >= 0 && s_current_path.size() > 1 && s_accepter) {
    s_accepter->emit_line_strip(s_current_line_style, s_current_path.data(), s_current_path.size());
  }
  s_current_path.clear();
}

void end_shape() {
  output_current_segments();
  s_accepter = nullptr;
  s_current_path.resize(0);
  s_current_path.reserve(0);
}

void reset_state() {
  s_current_segments.resize(0);
  s_current_segments.reserve(0);
  s_current_path.resize(0);
  s_current_path.reserve(0);
  s_accepter = nullptr;
  s_tolerance = 1.0f;
  s_current_left_style = s_current_right_style = s_current_line_style = -1;
  s_shape_has_fill = s_shape_has_line = false;
}

}  // namespace tesselate
}  // namespace swfcore
