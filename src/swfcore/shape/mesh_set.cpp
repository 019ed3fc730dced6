/*
 * Builds, owns and draws the triangles and strokes of a tessellated shape. A layer has to be
 * opened with new_layer before meshes or line strips can be added, because the building calls work
 * on the last one. A mesh's position in its layer is also the index of its fill style, whereas a
 * line strip carries its style index with it. Drawing sets the transforms once, then lets each
 * piece apply its style before its geometry goes to the render handler.
 */
#include "swfcore/shape/mesh_set.h"

#include "base/bx_alloc.h"
#include "base/bx_assert.h"
#include "swfcore/shape/base_styles.h"
#include "swfcore/shape/execute_tesselate.h"
#include "swfcore/shape/fill_style.h"
#include "swfcore/shape/line_style.h"
#include "swfcore/render_handler.h"
#include "swfcore/shape/shape_character_def.h"

namespace swfcore {

void mesh::set_tri_strip(const point pts[], int count) {
  m_strip_coords.resize(count * 2);
  // The size is checked after each resize, and nothing is written unless the array really has the
  // requested length.
  if (m_strip_coords.size() != count * 2) return;
  for (int i = 0; i < count; ++i) {
    m_strip_coords[i * 2] = pts[i].m_x;
    m_strip_coords[i * 2 + 1] = pts[i].m_y;
  }
}

void mesh::set_triangles(const float coords[], int coord_count, const uint16_t indices[], int index_count) {
  // The base counts floats, not vertices. Since the whole list is drawn in one call, the caller's
  // indices must already allow for earlier vertices: with 8 floats (4 vertices) present, the first
  // appended vertex is index 4.
  int base = m_list_coords.size();
  m_list_coords.resize(base + coord_count);
  if (m_list_coords.size() == base + coord_count) {
    for (int i = 0; i < coord_count; ++i) m_list_coords[base + i] = coords[i];
  }
  int ibase = m_list_indices.size();
  m_list_indices.resize(ibase + index_count);
  if (m_list_indices.size() == ibase + index_count) {
    for (int i = 0; i < index_count; ++i) m_list_indices[ibase + i] = indices[i];
  }
}

void mesh::display(const base_fill_style& style, float ratio) const {
  // Strip and list are independent, and either may be empty; an empty one is skipped together with
  // its style's apply.
  if (m_strip_coords.size() > 0) {
    style.apply(0, ratio);
    if (s_render_handler) s_render_handler->draw_mesh_strip(m_strip_coords.data(), m_strip_coords.size() / 2);
  }
  if (m_list_coords.size() > 0) {
    style.apply(0, ratio);
    if (s_render_handler) {
      s_render_handler->draw_triangle_list(m_list_coords.data(), m_list_coords.size() / 2, m_list_indices.data(),
                                           m_list_indices.size());
    }
  }
}

void line_strip::display(const base_line_style& style, float ratio) const {
  BX_ASSERT(m_coords.size() >= 2);
  BX_ASSERT((m_coords.size() & 1) == 0);
  style.apply(ratio);
  if (s_render_handler) s_render_handler->draw_line_strip(m_coords.data(), m_coords.size() / 2);
}

line_strip::line_strip(int style, const point coords[], int coord_count) : m_style(style) {
  BX_ASSERT(style >= 0);
  BX_ASSERT(coords != nullptr);
  BX_ASSERT(coord_count > 1);
  if (coords == nullptr || coord_count < 0) return;
  // coord_count counts points, so 3 points become 6 floats, x before y.
  m_coords.resize(coord_count * 2);
  if (m_coords.size() != coord_count * 2) return;
  for (int i = 0; i < coord_count; ++i) {
    m_coords[i * 2] = coords[i].m_x;
    m_coords[i * 2 + 1] = coords[i].m_y;
  }
}

mesh_set::mesh_set(float error_tolerance) : m_error_tolerance(error_tolerance) {}

mesh_set::mesh_set(const tesselate::tesselating_shape* shape, float error_tolerance)
    : m_error_tolerance(error_tolerance) {
  // The tessellation needs the full shape definition, so the shape passed in must be a
  // shape_character_def.
  const shape_character_def* def = dynamic_cast<const shape_character_def*>(shape);
  BX_ASSERT(def != nullptr);
  execute_tesselate(this, def, error_tolerance);
}

void mesh_set::display(const matrix& mat, const cxform& cx, const array<fill_style>& fills,
                       const array<line_style>& lines) const {
  BX_ASSERT(m_error_tolerance > 0);
  if (s_render_handler) {
    s_render_handler->set_matrix(mat);
    s_render_handler->set_cxform(cx);
  }
  for (int i = 0; i < m_layers.size(); ++i) {
    const layer& l = *m_layers[i];
    for (int j = 0; j < l.m_meshes.size(); ++j) {
      // A null slot is a fill style that this layer does not use.
      if (l.m_meshes[j] == nullptr) continue;
      BX_ASSERT(j < fills.size());
      if (j < fills.size()) l.m_meshes[j]->display(fills[j], 1.0f);
    }
    // Strokes come after all the meshes of their layer and so lie over its fills; the next layer
    // is then drawn over both.
    for (int j = 0; j < l.m_line_strips.size(); ++j) {
      const line_strip* strip = l.m_line_strips[j];
      BX_ASSERT(strip->m_style >= 0 && strip->m_style < lines.size());
      if (strip->m_style >= 0 && strip->m_style < lines.size()) strip->display(lines[strip->m_style], 1.0f);
    }
  }
}

// The set owns its layers and everything in them. Null mesh slots need no test, as deleting null
// does nothing.
mesh_set::~mesh_set() {
  for (int i = 0; i < m_layers.size(); ++i) {
    layer* l = m_layers[i];
    for (int j = 0; j < l->m_meshes.size(); ++j) delete l->m_meshes[j];
    for (int j = 0; j < l->m_line_strips.size(); ++j) delete l->m_line_strips[j];
    delete l;
  }
}

void mesh_set::new_layer() { m_layers.push_back(new (swf::MEMHINT_DEFAULT) layer()); }

void mesh_set::expand_styles_to_include(int style) {
  BX_ASSERT(style >= 0 && style <= 9999);
  BX_ASSERT(m_layers.size() > 0);
  // Styles up to 9999 give at most 10000 slots, the same limit that input_cached_data puts on a
  // stored layer; change the two together.
  if (style < 0 || style > 9999 || m_layers.size() == 0) return;
  array<mesh*>& meshes = m_layers.back()->m_meshes;
  if (meshes.size() < style + 1) {
    int old = meshes.size();
    meshes.resize(style + 1);
    if (meshes.size() != style + 1) return;
    // Slots that were skipped over stay null: asking for style 3 in an empty layer leaves 0 to 2
    // null and creates a mesh only in slot 3.
    for (int i = old; i <= style; ++i) meshes[i] = nullptr;
  }
  if (meshes[style] == nullptr) meshes[style] = new (swf::MEMHINT_DEFAULT) mesh();
}

mesh* mesh_set::get_mutable_mesh(int style) {
  expand_styles_to_include(style);
  // The expansion may have refused the style or failed to grow the array, so the slot is checked
  // again before it is read.
  if (style < 0 || m_layers.size() == 0 || style >= m_layers.back()->m_meshes.size()) return nullptr;
  return m_layers.back()->m_meshes[style];
}

void mesh_set::set_tri_strip(int style, const point pts[], int count) {
  mesh* m = get_mutable_mesh(style);
  if (m != nullptr) m->set_tri_strip(pts, count);
}

void mesh_set::add_line_strip(int style, const point coords[], int coord_count) {
  BX_ASSERT(style >= 0 && style < 1000);
  BX_ASSERT(coords != nullptr);
  BX_ASSERT(coord_count > 1);
  BX_ASSERT(m_layers.size() > 0);
  // The style range 0..999 and the minimum of two points match what input_cached_data accepts; a
  // strip outside them could be written to a cache but not read back.
  if (style < 0 || style >= 1000 || coords == nullptr || coord_count < 2 || m_layers.size() == 0) return;
  m_layers.back()->m_line_strips.push_back(new (swf::MEMHINT_DEFAULT) line_strip(style, coords, coord_count));
}

}  // namespace swfcore
