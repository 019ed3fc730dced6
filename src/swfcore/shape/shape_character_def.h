// One vector shape of a movie: fill and line styles, the outline as paths of straight and
// quadratic edges (twips), the bounds, and the mesh sets it has been drawn from so far.
//
//   smart_ptr<shape_character_def> shape(new (swf::MEMHINT_DEFAULT) shape_character_def(p));
//   shape->read(in, tag_type, true, movie);             // loading thread, no GL
//   shape->display(world, cx, pixel_scale, shape->m_fill_styles, shape->m_line_styles);
//
// Drawing never tessellates per frame: a set is reused while the tolerance needed lies
// within a factor of 3 above its own, and a new set is built at 0.75 of the tolerance needed.
#pragma once

#include "base/array.h"
#include "swfcore/movie/character_def.h"
#include "swfcore/shape/fill_style.h"
#include "swfcore/shape/line_style.h"
#include "swfcore/rect.h"
#include "swfcore/tessellate/shape_path.h"
#include "swfcore/tessellate/tesselating_shape.h"

namespace swfcore {

class bx_file;
class character;
class mesh_set;
class movie_definition_sub;
class stream;
struct cxform;
struct matrix;

// The largest curve deviation, in screen pixels, that drawing accepts (initially 1.0).
extern float s_curve_max_pixel_error;
// Stores the value limited to 1e-6 .. 1e6.
void set_curve_max_pixel_error(float pixel_error);
float get_curve_max_pixel_error();

class shape_character_def : public character_def, public tesselate::tesselating_shape {
 public:
  explicit shape_character_def(player* owner);
  ~shape_character_def() override;
  shape_character_def(const shape_character_def&) = delete;

  // The tag body after the character id. Glyph outlines are read with with_style false
  // (no bounds, no style arrays). Bad data is logged and reading goes on.
  void read(stream* in, int tag_type, bool with_style, movie_definition_sub* m);

  // Draws for an instance: its world matrix and colour transform, its parent's pixel scale.
  void display(character* instance) override;
  // Picks or builds the cached mesh set that suits the matrix's scale and draws it with the
  // given styles (text passes its own).
  void display(const matrix& mat, const cxform& cx, float pixel_scale, const array<fill_style>& fill_styles,
               const array<line_style>& line_styles) const;
  bool point_test_local(float x, float y) override;
  void get_bound(rect* bound) override;
  // The box of every start point and anchor (control points left out); with no paths
  // x min = y min = 1e10, x max = y max = -1e10.
  void compute_bound(rect* bound) const;
  character* create_character_instance(character* parent, int id) override;
  void output_cached_data(bx_file* out, const cache_options& options) override;
  void input_cached_data(bx_file* in) override;

  void tesselate(float error_tolerance, tesselate::trapezoid_accepter* accepter) const override;
  void tesselate_new(float error_tolerance, tesselate_new::mesh_accepter* accepter) const override;

  // Deletes every cached mesh set.
  void flush_cache();
  // Coarsest set first; removes nothing.
  void sort_and_clean_meshes() const;
  // 1 when a's tolerance is smaller than b's, -1 when larger, 0 when equal.
  static int sort_by_decreasing_error(const mesh_set* a, const mesh_set* b);

  // Copies styles, paths, both bounds and both stroke flags; the cache stays as it is.
  shape_character_def& operator=(const shape_character_def& other);

  int get_cached_mesh_count() const { return m_cached_meshes.size(); }
  const mesh_set* get_cached_mesh(int index) const { return m_cached_meshes[index]; }

  array<fill_style> m_fill_styles;
  array<line_style> m_line_styles;
  array<path> m_paths;
  rect m_bound;
  rect m_edge_bound;
  bool m_uses_non_scaling_strokes;
  bool m_uses_scaling_strokes;
  // Sorted by decreasing error tolerance; drawing adds to it.
  mutable array<mesh_set*> m_cached_meshes;
};

}  // namespace swfcore
