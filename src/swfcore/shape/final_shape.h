// The collector of one fill or line style while a shape is tessellated: the style's outline
// as chains of points, handed to a GLU tessellator at each flush.
#pragma once

#include "base/array.h"
#include "swfcore/point.h"

namespace swfcore {

class mesh_set;
class tesselator_accepter;

class final_shape {
 public:
  struct segment {
    array<point> m_points;
    void reverse();
  };

  final_shape() : m_is_line(false), m_style(0), m_tolerance(0) {}

  // Flattens the curve into the current chain; the start point is not appended.
  void add_curve(float x0, float y0, float cx, float cy, float x1, float y1);
  // Appends one point to the current chain.
  void add_point(const point& p);
  // Joins s with the first other segment that it touches end to end, then keeps joining the
  // grown chain while it is open and meets another; false when s touches none.
  bool merge_segment(segment* s);
  // Feeds every segment to the accepter's tessellator and hands the result to the set.
  void flush(mesh_set* set, tesselator_accepter& accepter);

  bool m_is_line;
  int m_style;
  float m_tolerance;
  array<segment> m_segments;
  segment m_current;
  point m_last_point;

 private:
  // One join of s into the first segment it touches; that segment's index, or -1.
  int join_once(segment* s);
};

}  // namespace swfcore
