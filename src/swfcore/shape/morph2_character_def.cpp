#include "swfcore/shape/morph2_character_def.h"

#include <cfloat>
#include <cmath>

#include "base/bx_alloc.h"
#include "base/bx_assert.h"
#include "swfcore/display/character.h"
#include "swfcore/shape/mesh_set.h"
#include "swfcore/movie/movie_definition.h"
#include "swfcore/stream.h"

namespace swfcore {

morph2_character_def::morph2_character_def(player* owner)
    : shape_character_def(owner),
      m_start_shape(new (swf::MEMHINT_DEFAULT) shape_character_def(owner)),
      m_end_shape(new (swf::MEMHINT_DEFAULT) shape_character_def(owner)),
      m_end_edges_offset(0),
      m_fill_style_count(0),
      m_line_style_count(0),
      m_last_ratio(-1.0f),
      m_mesh(nullptr) {
  // The sub-shapes are owned here, not shared: this reference is the only one.
  m_start_shape->add_ref();
  m_end_shape->add_ref();
}

morph2_character_def::~morph2_character_def() {
  m_end_shape->drop_ref();
  m_start_shape->drop_ref();
  delete m_mesh;
}

namespace {

// The bytes left in the open tag, or -1 when no tag is open.
int bytes_left(stream* in) {
  if (in->get_open_tag_count() == 0) return -1;
  const int left = in->get_tag_end_position() - in->get_position();
  return left > 0 ? left : 0;
}

// A style count: a byte, or 255 and a UI16. Every style takes at least min_bytes of the
// tag, so a count the tag cannot hold is logged and cut to what it can.
int read_style_count(stream* in, int min_bytes) {
  int count = in->read_u8();
  if (count == 255) count = in->read_u16();
  const int left = bytes_left(in);
  if (left >= 0 && count > left / min_bytes) {
    BX_ASSERT(count <= left / min_bytes);
    count = left / min_bytes;
  }
  return count;
}

// One morph FILLSTYLE into a start and an end style.
void read_morph_fill(stream* in, int tag_type, movie_definition_sub* m, fill_style* a, fill_style* b) {
  const int type = in->read_u8();
  a->m_type = type;
  b->m_type = type;
  switch (type) {
    case fill_style::SOLID:
      a->m_color.read_rgba(in);
      b->m_color.read_rgba(in);
      return;
    case fill_style::LINEAR_GRADIENT:
    case fill_style::RADIAL_GRADIENT: {
      matrix start_matrix, end_matrix;
      start_matrix.read(in);
      end_matrix.read(in);
      a->m_gradient_matrix = fill_style::gradient_matrix_of(type, start_matrix);
      b->m_gradient_matrix = fill_style::gradient_matrix_of(type, end_matrix);
      const int count = in->read_u8();
      BX_ASSERT(count >= 1 && count <= 8);
      a->m_gradients.resize(count);
      b->m_gradients.resize(count);
      if (a->m_gradients.size() != count || b->m_gradients.size() != count) return;
      for (int j = 0; j < count; ++j) {
        a->m_gradients[j].read(in, tag_type);
        b->m_gradients[j].read(in, tag_type);
      }
      if (count >= 1) {
        a->m_color = a->m_gradients[0].m_color;
        b->m_color = b->m_gradients[0].m_color;
      }
      return;
    }
    case fill_style::REPEATING_BITMAP:
    case fill_style::CLIPPED_BITMAP:
    case fill_style::NON_SMOOTHED_REPEATING_BITMAP:
    case fill_style::NON_SMOOTHED_CLIPPED_BITMAP: {
      const int id = in->read_u16();
      bitmap_character_def* bitmap = m ? m->get_bitmap_character(id) : nullptr;
      a->m_bitmap_character = bitmap;
      b->m_bitmap_character = bitmap;
      matrix start_matrix, end_matrix;
      start_matrix.read(in);
      end_matrix.read(in);
      a->m_bitmap_matrix.set_inverse(start_matrix);
      b->m_bitmap_matrix.set_inverse(end_matrix);
      return;
    }
    default:
      // An unknown kind keeps its type and the defaults; nothing more is read for it.
      return;
  }
}

// One morph LINESTYLE (46) or LINESTYLE2 (84): only the widths and the colours are kept.
void read_morph_line(stream* in, int tag_type, movie_definition_sub* m, line_style* a, line_style* b) {
  a->m_width = in->read_u16();
  b->m_width = in->read_u16();
  if (tag_type != 46) {
    BX_ASSERT(tag_type == 84);
    in->read_uint(2);  // start cap
    const int join = static_cast<int>(in->read_uint(2));
    const bool has_fill = in->read_bool();
    in->read_uint(3);  // no horizontal scale, no vertical scale, pixel hinting
    const uint32_t reserved = in->read_uint(5);
    BX_ASSERT(reserved == 0);
    in->read_uint(1);  // no close
    in->read_uint(2);  // end cap
    if (join == 2) in->read_u16();  // miter limit
    if (has_fill) {
      fill_style dropped_start, dropped_end;
      read_morph_fill(in, tag_type, m, &dropped_start, &dropped_end);
      return;
    }
  }
  a->m_color.read_rgba(in);
  b->m_color.read_rgba(in);
}

}  // namespace

void morph2_character_def::read(stream* in, int tag_type, bool, movie_definition_sub* m) {
  if (!in) return;
  m_start_shape->m_bound.read(in);
  m_end_shape->m_bound.read(in);
  if (tag_type == 84) {
    rect dropped;
    dropped.read(in);  // start edge bounds
    dropped.read(in);  // end edge bounds
    // The flags start a byte of their own after the padded bound.
    in->align();
    const uint32_t reserved = in->read_uint(6);
    BX_ASSERT(reserved == 0);
    m_uses_non_scaling_strokes = in->read_bool();
    m_uses_scaling_strokes = in->read_bool();
  }
  m_end_edges_offset = in->read_u32();

  // A morph fill takes at least its type byte, a morph line its two widths.
  m_fill_style_count = read_style_count(in, 1);
  for (int i = 0; i < m_fill_style_count; ++i) {
    fill_style a, b;
    read_morph_fill(in, tag_type, m, &a, &b);
    m_start_shape->m_fill_styles.push_back(a);
    m_end_shape->m_fill_styles.push_back(b);
  }
  m_line_style_count = read_style_count(in, 4);
  for (int i = 0; i < m_line_style_count; ++i) {
    line_style a, b;
    read_morph_line(in, tag_type, m, &a, &b);
    m_start_shape->m_line_styles.push_back(a);
    m_end_shape->m_line_styles.push_back(b);
  }

  m_start_shape->read(in, tag_type, false, m);
  in->align();
  m_end_shape->read(in, tag_type, false, m);

  const array<fill_style>& start_fills = m_start_shape->m_fill_styles;
  const array<line_style>& start_lines = m_start_shape->m_line_styles;
  const array<path>& start_paths = m_start_shape->m_paths;
  BX_ASSERT(start_fills.size() == m_end_shape->m_fill_styles.size());
  BX_ASSERT(start_lines.size() == m_end_shape->m_line_styles.size());

  m_fill_styles.resize(start_fills.size());
  for (int i = 0; i < m_fill_styles.size(); ++i) m_fill_styles[i].m_gradients.resize(start_fills[i].m_gradients.size());
  m_line_styles.resize(start_lines.size());
  m_paths.resize(start_paths.size());
  int start_edges = 0, end_edges = 0;
  for (int i = 0; i < m_paths.size(); ++i) {
    m_paths[i].m_edges.resize(start_paths[i].m_edges.size());
    start_edges += start_paths[i].m_edges.size();
  }
  for (int i = 0; i < m_end_shape->m_paths.size(); ++i) end_edges += m_end_shape->m_paths[i].m_edges.size();
  BX_ASSERT(start_edges == end_edges);

  // Until the first display the morph answers the start shape's bound.
  m_bound = m_start_shape->m_bound;
}

namespace {

float lerp(float a, float b, float t) { return a + t * (b - a); }

// The end style paired with start style i: the end shape's, or the start style itself
// where the end shape has none that can pair with it (it has fewer styles, or one of
// another kind or gradient count), so that style is drawn as it starts.
const fill_style& paired_fill(const array<fill_style>& start, const array<fill_style>& end, int i) {
  if (i >= end.size()) return start[i];
  const fill_style& b = end[i];
  if (b.m_type != start[i].m_type || b.m_gradients.size() != start[i].m_gradients.size()) return start[i];
  return b;
}

}  // namespace

void morph2_character_def::interpolate(float t) {
  m_bound.set_lerp(m_start_shape->m_bound, m_end_shape->m_bound, t);

  const array<fill_style>& start_fills = m_start_shape->m_fill_styles;
  for (int i = 0; i < m_fill_styles.size() && i < start_fills.size(); ++i)
    m_fill_styles[i].set_lerp(start_fills[i], paired_fill(start_fills, m_end_shape->m_fill_styles, i), t);

  const array<line_style>& start_lines = m_start_shape->m_line_styles;
  const array<line_style>& end_lines = m_end_shape->m_line_styles;
  for (int i = 0; i < m_line_styles.size() && i < start_lines.size(); ++i) {
    const line_style& a = start_lines[i];
    const line_style& b = i < end_lines.size() ? end_lines[i] : a;
    float width = static_cast<float>(a.m_width) + t * (static_cast<float>(b.m_width) - a.m_width) + 0.5f;
    if (!(width >= 0.0f)) width = 0.0f;
    if (width > 65535.0f) width = 65535.0f;
    m_line_styles[i].m_width = static_cast<uint16_t>(width);
    m_line_styles[i].m_color.set_lerp(a.m_color, b.m_color, t);
  }

  // Edges pair in running order over the whole shape: edge j of the start shape meets
  // edge j of the end shape, however the two split them into paths. End paths without
  // edges hold none to pair with and are passed over. Where the end shape runs out, the
  // rest of the start shape is drawn as it starts.
  const array<path>& start_paths = m_start_shape->m_paths;
  const array<path>& end_paths = m_end_shape->m_paths;
  int n = 0, k = 0;
  for (int i = 0; i < m_paths.size() && i < start_paths.size(); ++i) {
    const path& p1 = start_paths[i];
    path& out = m_paths[i];
    out.m_left_fill = p1.m_right_fill;
    out.m_right_fill = p1.m_left_fill;
    out.m_line_style = p1.m_line_style;
    if (k == 0)
      while (n < end_paths.size() && end_paths[n].m_edges.size() == 0) ++n;
    if (n < end_paths.size()) {
      out.m_start_x = lerp(p1.m_start_x, end_paths[n].m_start_x, t);
      out.m_start_y = lerp(p1.m_start_y, end_paths[n].m_start_y, t);
    } else {
      out.m_start_x = p1.m_start_x;
      out.m_start_y = p1.m_start_y;
    }
    out.m_edges.resize(p1.m_edges.size());
    for (int j = 0; j < out.m_edges.size(); ++j) {
      const edge& e1 = p1.m_edges[j];
      if (k == 0)
        while (n < end_paths.size() && end_paths[n].m_edges.size() == 0) ++n;
      if (n >= end_paths.size()) {
        out.m_edges[j] = e1;
        continue;
      }
      const edge& e2 = end_paths[n].m_edges[k];
      out.m_edges[j] = edge(lerp(e1.m_control_x, e2.m_control_x, t), lerp(e1.m_control_y, e2.m_control_y, t),
                            lerp(e1.m_anchor_x, e2.m_anchor_x, t), lerp(e1.m_anchor_y, e2.m_anchor_y, t));
      if (++k >= end_paths[n].m_edges.size()) {
        k = 0;
        ++n;
      }
    }
  }
}

void morph2_character_def::display(character* instance) {
  if (!instance) return;
  const float t = instance->get_ratio();
  interpolate(t);

  const matrix world = instance->get_world_matrix();
  const cxform world_cx = instance->get_world_cxform();
  const float a = world.m_[0][0], b = world.m_[0][1], c = world.m_[1][0], d = world.m_[1][1];
  const float max_scale = std::sqrt(std::fmax(a * a + b * b, c * c + d * d));
  // Without a living parent the instance is drawn at pixel scale 1.
  character* parent = instance->get_parent();
  const float pixel_scale = parent ? parent->get_pixel_scale() : 1.0f;

  if (!(t == m_last_ratio && m_mesh)) {
    delete m_mesh;
    m_mesh = nullptr;
    m_last_ratio = t;
    float tolerance = (20.0f / max_scale) / pixel_scale * 0.75f;
    // A scale of 0 asks for no detail at all; a pixel scale that is not a number asks for
    // nothing sensible: both are tessellated as coarsely as a float allows.
    if (!(tolerance > 0) || !std::isfinite(tolerance)) tolerance = FLT_MAX;
    m_mesh = new (swf::MEMHINT_DEFAULT) mesh_set(this, tolerance);
  }
  m_mesh->display(world, world_cx, m_fill_styles, m_line_styles);
}

void define_shape_morph_loader(stream* in, int tag_type, movie_definition_sub* m) {
  BX_ASSERT(tag_type == 46 || tag_type == 84);
  if (!in || !m) return;
  const int id = in->read_u16();
  morph2_character_def* morph = new (swf::MEMHINT_DEFAULT) morph2_character_def(m->get_player());
  smart_ptr<morph2_character_def> hold(morph);
  morph->read(in, tag_type, true, m);
  m->add_character(id, morph);
}

}  // namespace swfcore
