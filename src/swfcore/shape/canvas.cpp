/*
 * Turns drawing calls into the style arrays and edge lists of a shape. Fill and line calls append
 * a style and start a path; line_to and curve_to add edges to the current path through
 * append_edge, which also grows the bound. The pen, the current path and the current styles carry
 * over from call to call: path -1 means none is open, and style 0 means no style. Changes to the
 * outline are followed by flush_cache, so meshes made from the old paths are not reused.
 */
#include "swfcore/shape/canvas.h"

#include <cmath>

#include "base/bx_assert.h"
#include "swfcore/shape/fill_style.h"
#include "swfcore/finite_guard.h"
#include "swfcore/shape/line_style.h"

namespace swfcore {

canvas::canvas(player* owner)
    : shape_character_def(owner), m_pen_x(0), m_pen_y(0), m_current_fill(0), m_current_line(0), m_current_path(-1) {}

canvas::~canvas() {}

void canvas::begin_fill(const rgba& color) {
  fill_style fill;
  fill.m_color = color;
  m_fill_styles.push_back(fill);
  // The size after the push is the new style's 1-based index: the first fill gets 1.
  m_current_fill = m_fill_styles.size();
  add_path(true);
}

void canvas::end_fill() {
  if (m_current_path >= 0) {
    // close_path does not drop the cached meshes itself, so the edge count before and after tells
    // whether it added a closing edge.
    const int before = m_current_path < m_paths.size() ? m_paths[m_current_path].m_edges.size() : 0;
    close_path();
    const int after = m_current_path < m_paths.size() ? m_paths[m_current_path].m_edges.size() : 0;
    if (after != before) flush_cache();
  }
  m_current_path = -1;
  m_current_fill = 0;
}

void canvas::set_line_style(uint16_t width, const rgba& color) {
  line_style line;
  line.m_width = width;
  line.m_color = color;
  m_line_styles.push_back(line);
  m_current_line = m_line_styles.size();
  add_path(false);
}

void canvas::move_to(float x, float y) {
  if (x == m_pen_x && y == m_pen_y) return;
  m_pen_x = x;
  m_pen_y = y;
  add_path(false);
}

void canvas::line_to(float x, float y) {
  // After end_fill no path is open; the new one must start at the old pen position, so it is added
  // before the pen moves.
  if (m_current_path < 0) add_path(true);
  m_pen_x = x;
  m_pen_y = y;
  append_edge(edge(x, y, x, y));
  flush_cache();
}

void canvas::curve_to(float control_x, float control_y, float anchor_x, float anchor_y) {
  if (m_current_path < 0) add_path(true);
  m_pen_x = anchor_x;
  m_pen_y = anchor_y;
  append_edge(edge(control_x, control_y, anchor_x, anchor_y));
  flush_cache();
}

void canvas::add_path(bool new_shape) {
  if (m_current_path >= 0 && m_current_fill > 0) close_path();
  // The pen keeps what it was given; the path starts at its finite form, as edges do.
  path p(infinite_to_fzero(m_pen_x), infinite_to_fzero(m_pen_y), m_current_fill, 0, m_current_line);
  p.m_new_shape = new_shape;
  m_paths.push_back(p);
  m_current_path = m_paths.size() - 1;
  // This follows the push because include_point recognises the drawing's first point by a single
  // path without edges.
  include_point(p.m_start_x, p.m_start_y);
  flush_cache();
}

void canvas::close_path() {
  BX_ASSERT(m_current_path >= 0 && m_current_path < m_paths.size());
  if (m_current_path < 0 || m_current_path >= m_paths.size()) return;
  path& p = m_paths[m_current_path];
  if (p.m_edges.size() == 0) return;
  const edge& last = p.m_edges.back();
  if (last.m_anchor_x != p.m_start_x || last.m_anchor_y != p.m_start_y)
    p.m_edges.push_back(edge(p.m_start_x, p.m_start_y, p.m_start_x, p.m_start_y));
}

void canvas::copy_drawing(const canvas& other) {
  if (&other == this) return;
  shape_character_def::operator=(other);
  m_pen_x = other.m_pen_x;
  m_pen_y = other.m_pen_y;
  m_current_fill = other.m_current_fill;
  m_current_line = other.m_current_line;
  m_current_path = other.m_current_path;
  // The copied paths are not those the old meshes were made from.
  flush_cache();
}

void canvas::append_edge(const edge& e) {
  BX_ASSERT(m_current_path >= 0 && m_current_path < m_paths.size());
  if (m_current_path < 0 || m_current_path >= m_paths.size()) return;
  path& p = m_paths[m_current_path];
  // The edge starts at the previous anchor, or at the path's start when it is the first, and this
  // must be read before the push.
  float x0 = p.m_start_x, y0 = p.m_start_y;
  if (p.m_edges.size() > 0) {
    x0 = p.m_edges.back().m_anchor_x;
    y0 = p.m_edges.back().m_anchor_y;
  }
  p.m_edges.push_back(e);
  include_point(e.m_anchor_x, e.m_anchor_y);
  if (e.is_straight()) return;
  // A curve reaches past its end points where its derivative crosses zero, on each axis.
  const float ends[2][3] = {{x0, e.m_control_x, e.m_anchor_x}, {y0, e.m_control_y, e.m_anchor_y}};
  for (int axis = 0; axis < 2; ++axis) {
    const double p0 = ends[axis][0], c = ends[axis][1], p1 = ends[axis][2];
    const double denominator = p0 - 2 * c + p1;
    // Zero means the control lies midway on this axis, so there is no turning point. For 0, 100, 0
    // the denominator is -200, t is 0.5 and the curve reaches 50.
    if (denominator == 0) continue;
    const double t = (p0 - c) / denominator;
    if (!(t > 0 && t < 1)) continue;
    const double u = 1 - t;
    double v[2];
    for (int k = 0; k < 2; ++k) {
      const double q0 = ends[k][0], qc = ends[k][1], q1 = ends[k][2];
      v[k] = u * u * q0 + 2 * u * t * qc + t * t * q1;
    }
    include_point(static_cast<float>(v[0]), static_cast<float>(v[1]));
  }
}

void canvas::include_point(float x, float y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  // The drawing's first point is the start of its first path.
  if (m_paths.size() == 1 && m_paths[0].m_edges.size() == 0) {
    m_bound.m_x_min = m_bound.m_x_max = x;
    m_bound.m_y_min = m_bound.m_y_max = y;
    return;
  }
  if (x < m_bound.m_x_min) m_bound.m_x_min = x;
  if (x > m_bound.m_x_max) m_bound.m_x_max = x;
  if (y < m_bound.m_y_min) m_bound.m_y_min = y;
  if (y > m_bound.m_y_max) m_bound.m_y_max = y;
}

}  // namespace swfcore
