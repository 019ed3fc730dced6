// Quadratic outlines in cairo's paths: a quadratic Bezier is drawn as the cubic that is
// exactly it, so cairo fills the true curve the player's tessellation approximates.
#pragma once

#include <cairo.h>

namespace swfcore {
namespace test {

// From (x0, y0) through the control point (cx, cy) to (ax, ay).
inline void cairo_quadratic_to(cairo_t* cr, double x0, double y0, double cx, double cy, double ax, double ay) {
  cairo_curve_to(cr, x0 + 2.0 / 3 * (cx - x0), y0 + 2.0 / 3 * (cy - y0), ax + 2.0 / 3 * (cx - ax),
                 ay + 2.0 / 3 * (cy - ay), ax, ay);
}

// A closed path from (x0, y0) along edges with m_control_x/y and m_anchor_x/y (straight
// when the control point is the anchor).
template <class Edges>
void cairo_trace_edges(cairo_t* cr, double x0, double y0, const Edges& edges) {
  cairo_move_to(cr, x0, y0);
  for (int i = 0; i < static_cast<int>(edges.size()); ++i) {
    const auto& e = edges[i];
    if (e.is_straight())
      cairo_line_to(cr, e.m_anchor_x, e.m_anchor_y);
    else
      cairo_quadratic_to(cr, x0, y0, e.m_control_x, e.m_control_y, e.m_anchor_x, e.m_anchor_y);
    x0 = e.m_anchor_x;
    y0 = e.m_anchor_y;
  }
  cairo_close_path(cr);
}

}  // namespace test
}  // namespace swfcore
