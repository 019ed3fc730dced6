// The trapezoid tessellator: a shape fed path by path and edge by edge. Every edge is kept
// as a straight segment with its fill styles on either side; at the end of the shape the
// segments are swept from top to bottom into horizontal slabs, and each slab gives the
// trapezoids between neighbouring segments to the accepter. Stroked paths go to it as
// polylines when they end.
//
//   begin_shape(accepter, tolerance);
//   begin_path(left, right, line, x, y); add_line_segment / add_curve_segment ...; end_path();
//   ... end_shape();
//
// Style indices are 0-based, -1 for none. The state is global: one shape at a time, on one
// thread.
#pragma once

#include "swfcore/point.h"
#include "swfcore/tessellate/trapezoid_accepter.h"

namespace swfcore {
namespace tesselate {

// One straight edge, its top not below its bottom (y grows downwards).
struct fill_segment {
  point m_top;
  point m_bottom;
  int m_left_style;
  int m_right_style;
  int m_line_style;

  fill_segment() : m_left_style(-1), m_right_style(-1), m_line_style(-1) {}
  fill_segment(const point& a, const point& b, int left, int right, int line);
  float get_height() const;
};

// The sweep's orders: by top y then height, and by top x then bottom x.
bool compare_segment_y(const fill_segment& a, const fill_segment& b);
bool compare_segment_x(const fill_segment& a, const fill_segment& b);

void begin_shape(trapezoid_accepter* accepter, float error_tolerance);
void begin_path(int left_style, int right_style, int line_style, float x, float y);
void add_line_segment(float x, float y);
// A curve whose control point is its anchor is a straight edge.
void add_curve_segment(float cx, float cy, float ax, float ay);
void end_path();
void end_shape();

// Forgets any shape in progress (for tests).
void reset_state();

}  // namespace tesselate
}  // namespace swfcore
