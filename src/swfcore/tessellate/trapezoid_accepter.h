// What the trapezoid tessellator hands its result to; callers supply the implementation.
#pragma once

#include "swfcore/point.h"

namespace swfcore {
namespace tesselate {

// A trapezoid between two horizontal lines.
struct trapezoid {
  float m_y_top;
  float m_y_bottom;
  float m_left_top_x;
  float m_left_bottom_x;
  float m_right_top_x;
  float m_right_bottom_x;
};

class trapezoid_accepter {
 public:
  virtual ~trapezoid_accepter() {}
  virtual void emit_trapezoid(int fill_style, const trapezoid& tr) = 0;
  virtual void emit_line_strip(int line_style, const point* points, int point_count) = 0;
};

}  // namespace tesselate
}  // namespace swfcore
