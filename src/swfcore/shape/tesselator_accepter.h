// One GLU polygon tessellator with the output it has collected, and the vertex pool whose
// addresses GLU holds while a polygon is open.
#pragma once

#include <GL/glu.h>

#include <cstdint>

#include "base/array.h"
#include "swfcore/point.h"

namespace swfcore {

class mesh_set;

// Vertices of three doubles handed to GLU. The first 8192 entries are the pool's own; when a
// polygon needs more, further blocks of the same size are added. No entry ever moves, so
// every address stays valid until the pool is reset; blocks are kept for reuse.
class tesselator_accepter_allocator {
 public:
  static constexpr int k_block_size = 8192;

  tesselator_accepter_allocator() : m_count(0) {}
  ~tesselator_accepter_allocator();
  tesselator_accepter_allocator(const tesselator_accepter_allocator&) = delete;
  tesselator_accepter_allocator& operator=(const tesselator_accepter_allocator&) = delete;

  double* allocate(double x, double y, double z);
  void reset() { m_count = 0; }
  int get_count() const { return m_count; }

 private:
  double m_entries[k_block_size][3];
  int m_count;
  // Blocks beyond the first, each k_block_size entries.
  array<double*> m_more;
};

extern tesselator_accepter_allocator s_tesselator_accepter_allocator;

class tesselator_accepter {
 public:
  // The most points one hand-over can index with 16-bit indices.
  static constexpr int k_max_indexed_points = 65536;

  tesselator_accepter(bool strips, bool boundary_only, bool overlap_only);
  ~tesselator_accepter();
  tesselator_accepter(const tesselator_accepter&) = delete;
  tesselator_accepter& operator=(const tesselator_accepter&) = delete;

  // Ends the polygon and hands what it produced to the mesh set for the style.
  void end_shape(mesh_set* set, int style);
  // Empties the three arrays for a new polygon.
  void clear_output();

  static void GLAPIENTRY callback_begin(GLenum type, void* data);
  static void GLAPIENTRY callback_vertex(void* vertex, void* data);
  static void GLAPIENTRY callback_combine(GLdouble coords[3], void* neighbours[4], GLfloat weights[4],
                                          void** out, void* data);
  static void GLAPIENTRY callback_error(GLenum code, void* data);
  static void GLAPIENTRY callback_end_tris(void* data);
  static void GLAPIENTRY callback_end_strip(void* data);

  // OpenGL numbering: 2 line loop, 3 line strip, 4 triangles, 5 triangle strip, 6 fan.
  int m_primitive;
  array<point> m_run_points;
  array<point> m_output_points;
  array<uint16_t> m_indices;
  bool m_boundary_only;
  bool m_strips;
  GLUtesselator* m_tess;
  // Runs were refused in this polygon because their indices would not fit in 16 bits.
  bool m_refused_runs;
};

}  // namespace swfcore
