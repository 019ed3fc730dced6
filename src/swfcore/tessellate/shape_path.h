// The outline of a shape: paths of straight and quadratic edges with their 1-based style
// indices (0 for none), in twips.
#pragma once

#include "base/array.h"
#include "swfcore/finite_guard.h"

namespace swfcore {

// A quadratic Bezier from the previous point through the control point to the anchor; a
// straight edge has its control point equal to its anchor. Coordinates that are not finite
// are stored as 0.
struct edge {
  float m_control_x;
  float m_control_y;
  float m_anchor_x;
  float m_anchor_y;

  edge() : m_control_x(0), m_control_y(0), m_anchor_x(0), m_anchor_y(0) {}
  edge(float cx, float cy, float ax, float ay)
      : m_control_x(infinite_to_fzero(cx)),
        m_control_y(infinite_to_fzero(cy)),
        m_anchor_x(infinite_to_fzero(ax)),
        m_anchor_y(infinite_to_fzero(ay)) {}

  bool is_straight() const { return m_control_x == m_anchor_x && m_control_y == m_anchor_y; }
};

struct path {
  int m_left_fill;
  int m_right_fill;
  int m_line_style;
  float m_start_x;
  float m_start_y;
  array<edge> m_edges;
  // A new layer of the shape begins with this path.
  bool m_new_shape;

  path() : m_left_fill(0), m_right_fill(0), m_line_style(0), m_start_x(0), m_start_y(0), m_new_shape(false) {}
  path(float ax, float ay, int fill0, int fill1, int line) : m_new_shape(false) { reset(ax, ay, fill0, fill1, line); }

  void reset(float ax, float ay, int fill0, int fill1, int line) {
    m_start_x = ax;
    m_start_y = ay;
    m_left_fill = fill0;
    m_right_fill = fill1;
    m_line_style = line;
    m_edges.clear();
  }
  bool is_empty() const { return m_edges.size() == 0; }
  // A hit at (x, y) of this path alone: an odd number of crossings of the ray toward +x.
  // A path without edges or with a negative left fill never hits.
  bool point_test(float x, float y) const;
  // Feeds the path to the streaming tessellator of the namespace that Tessellator names
  // (its begin_path, add_curve_segment, end_path), styles 0-based.
  template <class Tessellator>
  void tesselate() const {
    Tessellator::begin_path(m_left_fill - 1, m_right_fill - 1, m_line_style - 1, m_start_x, m_start_y);
    for (int i = 0; i < m_edges.size(); ++i) {
      const edge& e = m_edges[i];
      Tessellator::add_curve_segment(e.m_control_x, e.m_control_y, e.m_anchor_x, e.m_anchor_y);
    }
    Tessellator::end_path();
  }
};

}  // namespace swfcore
