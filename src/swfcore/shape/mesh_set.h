// The tessellated form of a shape at one error tolerance: layers in drawing order, each with
// one triangle mesh per fill style and the polylines of its strokes. These are the building
// operations through which the tessellator fills a set.
#pragma once

#include <cstdint>

#include "base/array.h"
#include "swfcore/point.h"

namespace swfcore {

class base_fill_style;
class base_line_style;
class fill_style;
class line_style;
class bx_file;
struct cxform;
struct matrix;
namespace tesselate {
class tesselating_shape;
}

// One fill style within one layer: a triangle strip and an indexed triangle list, x and y
// per vertex.
class mesh {
 public:
  array<float> m_strip_coords;
  array<float> m_list_coords;
  array<uint16_t> m_list_indices;

  // Replaces the strip by the points.
  void set_tri_strip(const point pts[], int count);
  // Appends the coordinates and then the indices unchanged (no offset is added).
  void set_triangles(const float coords[], int coord_count, const uint16_t indices[], int index_count);
  // The strip, then the list, each after the style's apply for fill side 0.
  void display(const base_fill_style& style, float ratio) const;
};

class line_strip {
 public:
  line_strip() : m_style(-1) {}
  line_strip(int style, const point coords[], int coord_count);

  // The style's apply, then the handler's draw_line_strip.
  void display(const base_line_style& style, float ratio) const;

  int m_style;
  array<float> m_coords;
};

// The cache file's numbers: 4 bytes, little-endian. The reader answers false at the end of
// the data.
void put_cached_u32(bx_file* out, uint32_t v);
bool get_cached_u32(bx_file* in, uint32_t* v);

class mesh_set {
 public:
  struct layer {
    array<mesh*> m_meshes;
    array<line_strip*> m_line_strips;
  };

  explicit mesh_set(float error_tolerance);
  // Tessellates the shape (a shape definition) at the tolerance.
  mesh_set(const tesselate::tesselating_shape* shape, float error_tolerance);
  ~mesh_set();
  mesh_set(const mesh_set&) = delete;
  mesh_set& operator=(const mesh_set&) = delete;

  float get_error_tolerance() const { return m_error_tolerance; }
  int get_layer_count() const { return m_layers.size(); }
  const layer& get_layer(int index) const { return *m_layers[index]; }

  // Sets the handler's matrix and colour transform, then draws every layer in order: the
  // meshes with the fill style of their slot, the line strips with their own line style.
  void display(const matrix& mat, const cxform& cx, const array<fill_style>& fills,
               const array<line_style>& lines) const;

  // The set as stored in a movie's cache file: the tolerance, then per layer its mesh slots
  // (strip coordinates, list coordinates, list indices) and its line strips.
  void output_cached_data(bx_file* out) const;
  // Reads a set written by output_cached_data into this empty set; false, with a log line,
  // when the data ends early or does not describe a set that can be drawn.
  bool input_cached_data(bx_file* in);

  // All of these act on the last layer.
  void new_layer();
  void expand_styles_to_include(int style);
  mesh* get_mutable_mesh(int style);
  void set_tri_strip(int style, const point pts[], int count);
  void add_line_strip(int style, const point coords[], int coord_count);

 private:
  float m_error_tolerance;
  // Layers are held by pointer so the array can move them by their bytes.
  array<layer*> m_layers;
};

}  // namespace swfcore
