// The overlap of two triangles as one triangle strip, cut by GLU: both triangles go in as
// contours turning the same way, and the overlap is where the winding number reaches two.
#pragma once

#include "base/array.h"
#include "swfcore/point.h"

namespace swfcore {

class tesselator_accepter;

class triangle_intersector {
 public:
  triangle_intersector();
  ~triangle_intersector();
  triangle_intersector(const triangle_intersector&) = delete;
  triangle_intersector& operator=(const triangle_intersector&) = delete;

  // result: a strip whose triangles (i-2, i-1, i) cover the area inside both a and b
  // (degenerate triangles included); empty when they do not overlap.
  void process(const point a[3], const point b[3], array<point>& result);

 private:
  tesselator_accepter* m_accepter;
};

}  // namespace swfcore
