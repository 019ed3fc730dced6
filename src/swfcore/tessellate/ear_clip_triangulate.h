// Ear-clip triangulation of a polygon given as closed outlines: the outer outline and its
// holes. Holes are joined to the polygon by bridge edges into one vertex loop, which is then
// cut into triangles ear by ear. A grid over the reflex vertices and one over the edges keep
// each geometric test to the cells under it.
//
// Outlines are x0, y0, x1, y1, ... without a repeated closing point. The outer outline's
// convex corners (p, q, r) have cross(q - p, r - p) > 0 (clockwise on screen, y down), holes
// run the other way: outlines that keep their fill on their right-hand side do.
//
// Each call keeps its state in its own working record: calls on separate arrays may run on
// different threads.
#pragma once

#include "base/array.h"

namespace swfcore {
namespace ear_clip_triangulate {

// Appends the triangles to result, six floats each (x, y of three corners). An outline set
// that cannot be fully triangulated yields the triangles found before the search ran out.
// debug_halt_step > 0 stops after that many clipped ears and writes the remaining loop into
// debug_lines; debug_lines, when given, receives the marks of rejected ears as line
// segments (four floats each). An outline with an odd float count ignores its last one.
void compute(array<float>* result, int path_count, const array<float>* paths, int debug_halt_step,
             array<float>* debug_lines);

// The caller's arrays as the triangulation reads and writes them.
class ear_clip_array_io {
 public:
  ear_clip_array_io(array<float>* result, int path_count, const array<float>* paths)
      : m_result(result), m_path_count(paths && path_count > 0 ? path_count : 0), m_paths(paths), m_next_path(0) {}

  int get_path_count() const { return m_path_count; }
  // The floats of all outlines together.
  long long get_total_float_count() const;
  // The outline under the cursor, and the cursor moved on; null when none is left.
  const array<float>* read_next_path();

  void reserve_triangles(int triangle_count);
  void add_triangle(float ax, float ay, float bx, float by, float cx, float cy);

  array<float>* m_result;
  int m_path_count;
  const array<float>* m_paths;
  int m_next_path;
};

}  // namespace ear_clip_triangulate
}  // namespace swfcore
