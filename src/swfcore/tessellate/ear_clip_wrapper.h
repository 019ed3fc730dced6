// The working record of one ear-clip call: the vertex loops, the outlines as loaded, the
// reflex-vertex grid and the resume point of the ear search.
#pragma once

#include "base/array.h"
#include "swfcore/tessellate/ear_clip_triangulate.h"
#include "swfcore/tessellate/grid_index.h"

namespace swfcore {
namespace ear_clip_wrapper {

struct vec2 {
  float x;
  float y;
  vec2() : x(0), y(0) {}
  vec2(float x_, float y_) : x(x_), y(y_) {}
  bool operator==(const vec2& o) const { return x == o.x && y == o.y; }
  bool operator!=(const vec2& o) const { return !(*this == o); }
};

// cross(b - a, c - a) in double.
inline double cross(const vec2& a, const vec2& b, const vec2& c) {
  return (static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - a.y) -
         (static_cast<double>(b.y) - a.y) * (static_cast<double>(c.x) - a.x);
}

enum { k_live = 0, k_clipped = 2 };

struct poly_vert {
  vec2 m_pos;
  int m_next;
  int m_prev;
  int m_state;
  poly_vert() : m_next(-1), m_prev(-1), m_state(k_live) {}
  poly_vert(float x, float y) : m_pos(x, y), m_next(-1), m_prev(-1), m_state(k_live) {}
};

struct path_info {
  int m_begin;
  int m_end;
  int m_leftmost;
  path_info() : m_begin(-1), m_end(-1), m_leftmost(-1) {}
};

struct edge {
  int m_from;
  int m_to;
};

class tristate {
 public:
  tristate(ear_clip_triangulate::ear_clip_array_io* io, int halt_step, array<float>* debug_lines);
  ~tristate();

  // Loads the outlines, builds the reflex index and joins the holes; false when there is
  // nothing to triangulate.
  bool init();
  // Clips one ear and writes its triangle; false when a full scan finds none.
  bool find_and_clip_ear();
  // The remaining loop as debug lines.
  void fill_debug_out();

  int m_halt_step;
  array<float>* m_debug_lines;

 private:
  void load_outlines();
  void build_reflex_index();
  void sort_and_remap();
  void join_paths_into_one_poly();
  int find_valid_bridge_vert(int v, grid_index_box<bool>* edges);
  bool any_edge_intersects(const vec2& a, const vec2& b, grid_index_box<bool>* edges);
  void add_edge(grid_index_box<bool>* edges, int from, int to);

  int find_ear_vertex(int p, int t);
  bool any_reflex_vert_in_triangle(const vec2& a, const vec2& b, const vec2& c) const;
  void debug_mark_square(const vec2& a, const vec2& b, const vec2& c);
  void debug_mark_x(const vec2& a, const vec2& b, const vec2& c);
  void debug_mark_cross(const vec2& a, const vec2& b, const vec2& c);
  void debug_line(double x0, double y0, double x1, double y1);

  ear_clip_triangulate::ear_clip_array_io* m_io;
  array<poly_vert> m_verts;
  array<path_info> m_path_infos;
  int m_vert_estimate;
  index_box m_bound;
  int m_scan;
  grid_index_point<bool>* m_reflex_index;
};

}  // namespace ear_clip_wrapper
}  // namespace swfcore
