// What the triangle-list tessellator hands its result to; callers supply the implementation.
#pragma once

#include "swfcore/point.h"

namespace swfcore {
namespace tesselate_new {

class mesh_accepter {
 public:
  virtual ~mesh_accepter() {}
  virtual void begin_triangle_list(int fill_style, int triangle_count) = 0;
  // Consecutive triples of points are triangles.
  virtual void add_triangle_points(const point* points, int point_count) = 0;
  virtual void end_triangle_list() = 0;
  virtual void emit_line_strip(int line_style, const point* points, int point_count) = 0;
  // Called once when the shape ends.
  virtual void finish_shape() = 0;
};

}  // namespace tesselate_new
}  // namespace swfcore
