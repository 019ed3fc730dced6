// The styles and draw calls of the engine render handler: CPU transforms into the scratch
// array, then the batch (lines at once).
#include <cmath>

#include "swfcore/render/render_cache.h"
#include "swfcore/render/render_handler_strova.h"
#include "video/driver/C2DDriver.h"

namespace swfcore {

using boost::intrusive_ptr;
using namespace strova::video;

namespace {

void set_colour(render_handler_strova::Vertex& v, const rgba& c) {
  v.m_r = c.m_r;
  v.m_g = c.m_g;
  v.m_b = c.m_b;
  v.m_a = c.m_a;
}

// The pointer is borrowed, and null for a null bitmap. The cast relies on the bitmap being one of
// this back end's own, as the create_bitmap_info functions make them.
ITexture* texture_of(bitmap_info* bitmap) {
  return bitmap ? static_cast<bitmap_info_ogl*>(bitmap)->m_texture.get() : nullptr;
}

void set_clamp(ITexture* texture, E_TEXTURE_CLAMP wrap) {
  if (!texture) return;
  texture->setWrapS(wrap);
  texture->setWrapT(wrap);
}

// Whole pixels: (integer part + 10) / 20 x 20, dividing toward zero.
float snap(float twips) { return static_cast<float>((static_cast<int>(twips) + 10) / 20 * 20); }

}  // namespace

// Column 0 of the transform holds the multipliers and column 1 the offsets. The fraction is cut
// off: a multiplier of 0.5 gives 127.
void render_handler_strova::fill_style::take_cxform(const cxform& cx) {
  m_bitmap_cxform = cx;
  // Clamped before the conversions below, because a float outside the byte's range has no defined
  // conversion to uint8_t.
  m_bitmap_cxform.clamp();
  const float(&m)[4][2] = m_bitmap_cxform.m_;
  m_color.m_r = static_cast<uint8_t>(255 * m[0][0]);
  m_color.m_g = static_cast<uint8_t>(255 * m[1][0]);
  m_color.m_b = static_cast<uint8_t>(255 * m[2][0]);
  m_color.m_a = static_cast<uint8_t>(255 * m[3][0]);
  m_has_additive = m[0][1] > 1.0f || m[1][1] > 1.0f || m[2][1] > 1.0f || m[3][1] > 1.0f;
}

void render_handler_strova::fill_style::apply(IVideoDriver*, BufferedRenderer& batch, Vertex* vertices,
                                              int count) const {
  // With no style or no bitmap, the batch keeps the texture it had.
  if (m_mode != NONE && m_bitmap) {
    // Laid out before the texture is read, so that the comparison with the batch's texture sees
    // the current one.
    m_bitmap->layout();
    ITexture* texture = texture_of(m_bitmap);
    if (texture != batch.m_texture.get()) batch.flush();
    batch.m_texture = texture;
  }
  if (m_mode == SOLID) {
    // Every texel of the white texture is the same, so one corner serves all vertices.
    for (int i = 0; i < count; ++i) vertices[i].m_u = vertices[i].m_v = 0.0f;
  } else if (m_mode == BITMAP_REPEAT || m_mode == BITMAP_CLAMP) {
    set_clamp(texture_of(m_bitmap), m_mode == BITMAP_REPEAT ? ETC_REPEAT : ETC_CLAMP_TO_EDGE);
    // The bitmap matrix yields texels; dividing by the size gives texture coordinates, so texel 64
    // of a bitmap 128 wide becomes 0.5. Without a bitmap the divisor is 1.
    const float w = m_bitmap ? static_cast<float>(m_bitmap->get_width()) : 1.0f;
    const float h = m_bitmap ? static_cast<float>(m_bitmap->get_height()) : 1.0f;
    const float(&b)[2][3] = m_bitmap_matrix.m_;
    for (int i = 0; i < count; ++i) {
      const float x = vertices[i].m_x, y = vertices[i].m_y;
      vertices[i].m_u = (b[0][0] * x + b[0][1] * y + b[0][2]) / w;
      vertices[i].m_v = (b[1][0] * x + b[1][1] * y + b[1][2]) / h;
    }
  }
  for (int i = 0; i < count; ++i) set_colour(vertices[i], m_color);
}

void render_handler_strova::fill_style_disable(int fill_side) {
  if (fill_side >= 0 && fill_side < 2) m_fill_styles[fill_side].m_mode = fill_style::NONE;
}

// The colour transform is applied now, not when drawing, so set_cxform must come before the style
// call; a later change leaves this style as it was.
void render_handler_strova::fill_style_color(int fill_side, const rgba& color) {
  if (fill_side < 0 || fill_side >= 2) return;
  fill_style& style = m_fill_styles[fill_side];
  style.m_bitmap = &m_no_bitmap;
  style.m_bitmap_matrix = matrix();
  style.take_cxform(m_cxform);
  style.m_mode = fill_style::SOLID;
  // Must follow take_cxform, which fills m_color with the bare multipliers.
  style.m_color = m_cxform.transform(color);
}

void render_handler_strova::fill_style_bitmap(int fill_side, bitmap_info* bitmap, const matrix& m,
                                              bitmap_wrap_mode wrap) {
  if (fill_side < 0 || fill_side >= 2) return;
  fill_style& style = m_fill_styles[fill_side];
  style.m_mode = wrap == WRAP_REPEAT ? fill_style::BITMAP_REPEAT : fill_style::BITMAP_CLAMP;
  style.m_bitmap = bitmap;
  style.m_bitmap_matrix = m;
  // The multipliers become the vertex colour that tints the bitmap. As with solid fills, the
  // transform current at this call is the one used.
  style.take_cxform(m_cxform);
}

void render_handler_strova::line_style_color(rgba color) {
  m_line_style.m_mode = fill_style::SOLID;
  m_line_style.m_color = m_cxform.transform(color);
}

void render_handler_strova::draw_mesh_strip(const void* coords, int vertex_count) {
  draw_mesh_primitive(EPT_TRIANGLE_STRIP, coords, vertex_count, nullptr, 0);
}

void render_handler_strova::draw_triangle_list(const void* coords, int vertex_count, const unsigned short* indices,
                                               int index_count) {
  draw_mesh_primitive(EPT_TRIANGLES, coords, vertex_count, indices, index_count);
}

// The coordinates are x, y pairs of floats. The vertices are filled in geometry coordinates,
// styled, moved into movie coordinates, offered to the mask collection and, unless it takes them,
// queued.
void render_handler_strova::draw_mesh_primitive(E_PRIMITIVE_TYPE type, const void* coords, int count,
                                                const unsigned short* indices, int index_count) {
  if (m_fill_styles[0].m_color.m_a == 0 || !coords || count <= 0) return;
  if (count + 2 > m_scratch_capacity) grow_scratch(count + 2);
  if (!m_scratch_vertices) return;
  const float* xy = static_cast<const float*>(coords);
  for (int i = 0; i < count; ++i) {
    m_scratch_vertices[i].m_x = xy[2 * i];
    m_scratch_vertices[i].m_y = xy[2 * i + 1];
    // The depth of the current mask, which masked content must match exactly to pass the "Equal"
    // test.
    m_scratch_vertices[i].m_z = m_mask_depth;
  }
  // Before the matrix, since the bitmap matrix expects geometry coordinates; the other way round,
  // the texture would be misplaced whenever m_matrix is not the identity.
  m_fill_styles[0].apply(m_driver, m_batch, m_scratch_vertices, count);
  const float(&t)[2][3] = m_matrix.m_;
  for (int i = 0; i < count; ++i) {
    const float x = m_scratch_vertices[i].m_x, y = m_scratch_vertices[i].m_y;
    m_scratch_vertices[i].m_x = t[0][0] * x + t[0][1] * y + t[0][2];
    m_scratch_vertices[i].m_y = t[1][0] * x + t[1][1] * y + t[1][2];
  }
  // The batch gets no vertex count as an argument, so the stream has to carry it.
  m_scratch_streams->setVertexCount(static_cast<unsigned int>(count));
  // Runs on transformed vertices, so mask triangles are gathered in movie coordinates whatever
  // matrix each shape had.
  if (process_mask_intersection(m_scratch_vertices, count, indices, index_count, type)) return;
  // Indices mean a triangle list; a strip comes with null indices and is queued under its own
  // type.
  if (indices && index_count > 0)
    m_batch.queueIndexedTriangles(m_scratch_streams, indices, index_count);
  else
    m_batch.queueBuffer(m_scratch_streams, type);
}

void render_handler_strova::draw_line_strip(const void* coords, int count) {
  if (!coords || count <= 0) return;
  // The line is drawn at once, so whatever was queued earlier must reach the target first, or it
  // would cover the line.
  m_batch.flush();
  const float(&t)[2][3] = m_matrix.m_;
  // The sum of the lengths of the matrix's two rows; the 0.5 below makes it their mean, and the 20
  // turns twips into pixels. Under the identity the sum is 2, so a width of 40 twips gives 2
  // pixels, and 10 twips gives 0.5, raised to 1.
  const float scale = std::sqrt(t[0][0] * t[0][0] + t[0][1] * t[0][1]) + std::sqrt(t[1][0] * t[1][0] + t[1][1] * t[1][1]);
  float width = scale * m_line_style.m_width * 0.5f / 20.0f;
  if (width < 1.0f) width = 1.0f;
  const BufferedRenderer::BlendMaterial& record = m_batch.current_material();
  if (record.m_material) {
    setLineWidth(record.m_material, width);
    m_no_bitmap.layout();
    // The colour parameter too, as a flush sets it for the white texture: left as the last
    // batch had it, a line after a colour texture (or first in a frame) draws black.
    BufferedRenderer::bind_texture(record, m_no_bitmap.m_texture);
  }
  // Set after the width and texture above, so the driver receives the material with both in place.
  // With no material, null goes in with 255 as the technique.
  if (m_driver) m_driver->setMaterial(record.m_material, record.m_material ? record.m_material->getTechnique() : 255,
                                      nullptr);
  if (count > m_scratch_capacity) grow_scratch(count);
  if (!m_scratch_vertices) return;
  const float* xy = static_cast<const float*>(coords);
  for (int i = 0; i < count; ++i) {
    Vertex& v = m_scratch_vertices[i];
    v.m_u = v.m_v = 0.0f;
    set_colour(v, m_line_style.m_color);
    v.m_x = t[0][0] * xy[2 * i] + t[0][1] * xy[2 * i + 1] + t[0][2];
    v.m_y = t[1][0] * xy[2 * i] + t[1][1] * xy[2 * i + 1] + t[1][2];
    v.m_z = m_mask_depth;
  }
  m_scratch_streams->setVertexCount(static_cast<unsigned int>(count));
  CPrimitiveStream lines;
  // The count is of vertices, not segments: a strip of 5 points draws 4 joined lines.
  lines.IndexCount = static_cast<unsigned int>(count);
  lines.VertexStart = 0;
  lines.VertexEnd = static_cast<unsigned int>(count);
  lines.IndexType = 0xff;
  lines.PrimitiveType = EPT_LINE_STRIP;
  if (m_driver) m_driver->draw(m_scratch_streams, lines, nullptr, nullptr);
}

// draw_bitmap asks for the layout; a replay does not, as its bitmaps were laid out when the quads
// were recorded. Layout comes before the texture is read, and the flush before the texture is
// replaced, so queued quads keep theirs.
void render_handler_strova::use_texture(bitmap_info* bitmap, bool lay_out) {
  if (lay_out && bitmap) bitmap->layout();
  ITexture* texture = texture_of(bitmap);
  if (lay_out) set_clamp(texture, ETC_CLAMP);
  if (texture != m_batch.m_texture.get()) m_batch.flush();
  m_batch.m_texture = texture;
}

void render_handler_strova::draw_bitmap(const matrix& m, bitmap_info* bitmap, const rect& coords, const rect& uv,
                                        rgba color) {
  // A fully transparent quad is neither drawn nor recorded.
  if (color.m_a == 0) return;
  point p[4];
  m.transform(&p[0], point(coords.m_x_min, coords.m_y_min));
  m.transform(&p[1], point(coords.m_x_max, coords.m_y_min));
  m.transform(&p[2], point(coords.m_x_min, coords.m_y_max));
  // An affine matrix turns a rectangle into a parallelogram, so the fourth corner follows from the
  // other three: (0, 0), (100, 0) and (0, 40) give (100, 40).
  p[3] = point(p[1].m_x + p[2].m_x - p[0].m_x, p[1].m_y + p[2].m_y - p[0].m_y);
  use_texture(bitmap, true);
  if (m_scratch_capacity < 4) grow_scratch(4);
  if (!m_scratch_vertices) return;
  const float us[4] = {uv.m_x_min, uv.m_x_max, uv.m_x_min, uv.m_x_max};
  const float vs[4] = {uv.m_y_min, uv.m_y_min, uv.m_y_max, uv.m_y_max};
  for (int i = 0; i < 4; ++i) {
    Vertex& v = m_scratch_vertices[i];
    // Snapping moves each corner to a multiple of 20 twips: 27 becomes 37 / 20 * 20 = 20, and 30
    // becomes 40. Division toward zero shifts negatives: -27 becomes 0 and -35 becomes -20.
    v.m_x = m_snap_to_pixels ? snap(p[i].m_x) : p[i].m_x;
    v.m_y = m_snap_to_pixels ? snap(p[i].m_y) : p[i].m_y;
    v.m_z = m_mask_depth;
    v.m_u = us[i];
    v.m_v = vs[i];
    set_colour(v, color);
  }
  // Two triangles sharing the edge from corner 1 to corner 2, matching the corner order of p, us
  // and vs.
  static const unsigned short quad[6] = {0, 1, 2, 1, 2, 3};
  m_scratch_streams->setVertexCount(4);
  if (!process_mask_intersection(m_scratch_vertices, 4, quad, 6, EPT_TRIANGLES))
    m_batch.queueIndexedTriangles(m_scratch_streams, quad, 6);
  // The quad is recorded even if the mask collection took it. The scratch vertices are already
  // transformed and snapped, so a replay needs neither the matrix nor the snapping.
  if (!m_render_cache) return;
  render_cache::entry e;
  e.m_bitmap = bitmap;
  e.m_color = color;
  // Both starts are read before their lists grow. For the third quad the first index is 12 and the
  // first vertex 8, while the stored indices stay 0 to 3.
  e.m_first_index = m_render_cache->m_indices.size();
  for (unsigned short i : quad) m_render_cache->m_indices.push_back(i);
  e.m_first_vertex = m_render_cache->m_coords.size();
  for (int i = 0; i < 4; ++i) {
    const Vertex& v = m_scratch_vertices[i];
    m_render_cache->m_coords.push_back(strova::core::vector3df(v.m_x, v.m_y, v.m_z));
    m_render_cache->m_uvs.push_back(strova::core::vector2df(v.m_u, v.m_v));
  }
  e.m_vertex_count = 4;
  e.m_index_count = 6;
  m_render_cache->m_entries.push_back(e);
  m_render_cache->m_kept = false;
}

namespace {

// The vertices of a recorded entry: its positions and texture coordinates, its colour.
void fill_recorded(render_handler_strova::Vertex* out, const render_cache& cache, const render_cache::entry& e) {
  // Both lists are indexed at once, so the caller must have checked the entry's range, and out
  // needs room for all its vertices.
  const strova::core::vector3df* c = &cache.m_coords[e.m_first_vertex];
  const strova::core::vector2df* uv = &cache.m_uvs[e.m_first_vertex];
  for (int i = 0; i < e.m_vertex_count; ++i) {
    render_handler_strova::Vertex& v = out[i];
    v.m_x = c[i].X;
    v.m_y = c[i].Y;
    v.m_z = c[i].Z;
    v.m_u = uv[i].X;
    v.m_v = uv[i].Y;
    set_colour(v, e.m_color);
  }
}

// Whether every entry lies within the recorded lists with a run the batch can take: then
// the vertices, indices and runs are kept in the batch's form, made once here.
bool keep_vertices(render_cache& cache) {
  if (cache.m_kept) return true;
  int vertices = 0, indices = 0;
  for (int n = 0; n < cache.m_entries.size(); ++n) {
    const render_cache::entry& e = cache.m_entries[n];
    // All entries are checked before anything is written: one bad entry leaves the kept lists as
    // they were, and draw falls back to going entry by entry, where just the bad ones are skipped.
    if (e.m_vertex_count <= 0 || e.m_vertex_count > BufferedRenderer::MAX_BATCH_VERTICES || e.m_index_count < 0 ||
        e.m_first_vertex < 0 || e.m_first_vertex + e.m_vertex_count > cache.m_coords.size() ||
        e.m_first_vertex + e.m_vertex_count > cache.m_uvs.size() || e.m_first_index < 0 ||
        e.m_first_index + e.m_index_count > cache.m_indices.size())
      return false;
    vertices += e.m_vertex_count;
    indices += e.m_index_count;
  }
  // Sized in full before the pointers below are taken, because a later resize could move the
  // storage under them.
  cache.m_kept_vertices.resize(vertices);
  cache.m_kept_indices.resize(indices);
  cache.m_kept_runs.resize(0);
  render_handler_strova::Vertex* out = cache.m_kept_vertices.data();
  uint16_t* index = cache.m_kept_indices.data();
  int place = 0, taken = 0;
  for (int n = 0; n < cache.m_entries.size(); ++n) {
    const render_cache::entry& e = cache.m_entries[n];
    // A run ends where the bitmap differs from the previous entry's; runs are not merged across a
    // gap, which keeps the drawing order. Bitmaps A, A, B, A give three runs.
    if (n == 0 || e.m_bitmap != cache.m_kept_runs.back().m_bitmap) {
      render_cache::kept_run run;
      run.m_bitmap = e.m_bitmap;
      run.m_first_entry = n;
      run.m_first_vertex = place;
      run.m_first_index = taken;
      run.m_vertex_count = e.m_vertex_count;
      run.m_index_count = e.m_index_count;
      cache.m_kept_runs.push_back(run);
    }
    render_cache::kept_run& run = cache.m_kept_runs.back();
    ++run.m_entry_count;
    // Once set to -1, the counts stay there for the rest of the run, since no entry has a negative
    // count to match.
    if (run.m_vertex_count != e.m_vertex_count || run.m_index_count != e.m_index_count)
      run.m_vertex_count = run.m_index_count = -1;
    fill_recorded(out + place, cache, e);
    const uint16_t* from = &cache.m_indices[e.m_first_index];
    // Indices are rebased from the entry to the whole kept list: the second quad's 0 1 2 1 2 3
    // becomes 4 5 6 5 6 7. The cast wraps at 65536.
    for (int i = 0; i < e.m_index_count; ++i) *index++ = static_cast<uint16_t>(from[i] + place);
    place += e.m_vertex_count;
    taken += e.m_index_count;
  }
  cache.m_kept = true;
  return true;
}

}  // namespace

// Without a mask nothing can consume a run, so the kept vertices go straight into the
// batch, the entries of one bitmap at a time; the batch is the same as through the
// scratch array, and so is every draw.
void render_handler_strova::draw(render_cache* cache) {
  if (!cache) return;
  // Under a mask, keep_vertices is not even called, as the recorded depths are about to change.
  // Neither path reads the current matrix or colour transform: the quads replay where and as they
  // were recorded.
  if (m_mask_level <= 0 && keep_vertices(*cache)) {
    for (int n = 0; n < cache->m_kept_runs.size(); ++n) {
      const render_cache::kept_run& run = cache->m_kept_runs[n];
      use_texture(run.m_bitmap, false);
      m_batch.queueRecorded(*cache, run);
    }
    return;
  }
  for (int n = 0; n < cache->m_entries.size(); ++n) {
    const render_cache::entry& e = cache->m_entries[n];
    use_texture(e.m_bitmap, false);
    // An entry that reaches past the lists is skipped and the rest still replay. One with first
    // vertex 4 and count 4 needs at least 8 coordinates and 8 texture pairs.
    if (e.m_vertex_count <= 0 || e.m_first_vertex < 0 || e.m_first_vertex + e.m_vertex_count > cache->m_coords.size() ||
        e.m_first_vertex + e.m_vertex_count > cache->m_uvs.size() || e.m_first_index < 0 ||
        e.m_first_index + e.m_index_count > cache->m_indices.size())
      continue;
    const unsigned short* indices = &cache->m_indices[e.m_first_index];
    if (m_mask_level <= 0) {
      // Without a mask this is reached just when keep_vertices refused the recording. The vertices
      // are written straight into the batch; a null answer drops the entry.
      if (Vertex* out = m_batch.reserveIndexedTriangles(e.m_vertex_count, indices, e.m_index_count))
        fill_recorded(out, *cache, e);
      continue;
    }
    // The recorded depths change: the kept vertices are made again from them when next used.
    cache->m_kept = false;
    // The depth in the recording may belong to another mask, and the "Equal" test would reject it.
    // The new depth is written back into the recording, not just into the scratch copy.
    for (int i = 0; i < e.m_vertex_count; ++i) cache->m_coords[e.m_first_vertex + i].Z = m_mask_depth;
    if (e.m_vertex_count > m_scratch_capacity) grow_scratch(e.m_vertex_count);
    if (!m_scratch_vertices) return;
    // The mask collection reads a plain vertex array and may take the geometry over, so the entry
    // goes through the scratch array and is queued only if it was not taken.
    fill_recorded(m_scratch_vertices, *cache, e);
    m_scratch_streams->setVertexCount(static_cast<unsigned int>(e.m_vertex_count));
    if (!process_mask_intersection(m_scratch_vertices, e.m_vertex_count, indices, e.m_index_count, EPT_TRIANGLES))
      m_batch.queueIndexedTriangles(m_scratch_streams, indices, e.m_index_count);
  }
}

}  // namespace swfcore
