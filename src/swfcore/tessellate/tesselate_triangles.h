// The triangle-list tessellator: a shape fed path by path and edge by edge. Paths are kept
// whole, turned so that every fill lies on their right-hand side, joined end to end into
// closed outlines, and the closed outlines of each fill style are triangulated by the ear
// clip; triangles and polylines go to the accepter.
//
//   begin_shape(accepter, tolerance);
//   begin_path(left, right, line, x, y); add_line_segment / add_curve_segment ...; end_path();
//   ... end_shape();
//
// Style indices are 0-based, -1 for none. The state is global: one shape at a time, on one
// thread.
#pragma once

#include "base/array.h"
#include "swfcore/tessellate/mesh_accepter.h"
#include "swfcore/point.h"

namespace swfcore {
namespace tesselate_new {

struct path_part {
  int m_left_style;
  int m_right_style;
  int m_line_style;
  bool m_closed;
  bool m_emitted;
  array<point> m_points;
  path_part() : m_left_style(-1), m_right_style(-1), m_line_style(-1), m_closed(false), m_emitted(false) {}
};

void begin_shape(mesh_accepter* accepter, float error_tolerance);
void begin_path(int left_style, int right_style, int line_style, float x, float y);
void add_line_segment(float x, float y);
// A curve whose control point is its anchor is a straight edge.
void add_curve_segment(float cx, float cy, float ax, float ay);
void end_path();
void end_shape();

// Forgets any shape in progress (for tests).
void reset_state();

}  // namespace tesselate_new
}  // namespace swfcore
