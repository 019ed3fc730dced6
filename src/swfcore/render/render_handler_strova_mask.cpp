// Masks in the depth buffer alone: each opened mask writes its region at a new depth with
// colour writes off, masked content then passes an "Equal" depth test. A mask inside another
// is intersected with the enclosing region on the CPU and only the intersection is written;
// when it closes, the enclosing region is written again at the current depth.
#include "swfcore/render/render_handler_strova.h"
#include "video/driver/C2DDriver.h"

namespace swfcore {

using boost::intrusive_ptr;
using namespace strova::video;

namespace {

const float MaskDepthStep = 0.001f;

// Depth test and writes, blending and the colour mask of one mask state.
void set_mask_settings(const intrusive_ptr<CMaterial>& material, bool writing) {
  setDepthTestEnable(material, true);
  setDepthFunc(material, writing ? ECF_LEQUAL : ECF_EQUAL);
  // Depth and colour writes are opposites: writing a mask changes depth alone, and masked content
  // changes colour alone, so drawing content never alters the region it is tested against.
  setDepthMask(material, writing);
  setBlendEnable(material, !writing);
  setColorMask(material, !writing, !writing, !writing, !writing);
}

}  // namespace

// State 0 is no mask, 1 writes a region and 2 draws masked content; another value changes nothing.
// The settings land on the material of the current blend mode, or on material 0 if that mode has
// none, so m_blend_mode must be set first.
void BufferedRenderer::applyMaskState(int state) {
  const intrusive_ptr<CMaterial>& material =
      (m_blend_mode >= 0 && m_blend_mode < BLEND_MODE_COUNT && m_blend_materials[m_blend_mode].m_material)
          ? m_blend_materials[m_blend_mode].m_material
          : m_blend_materials[0].m_material;
  switch (state) {
    case 0:
      setDepthTestEnable(material, false);
      setDepthMask(material, false);
      setColorMask(material, true, true, true, true);
      break;
    case 1:
      set_mask_settings(material, true);
      break;
    case 2:
      set_mask_settings(material, false);
      break;
    default:
      break;
  }
}

void render_handler_strova::apply_mask_state(int state) { m_batch.applyMaskState(state); }

void render_handler_strova::begin_submit_mask() {
  // Vertices queued earlier must be drawn before the depth and the material settings change.
  m_batch.flush();
  m_mask_depth += MaskDepthStep;
  ++m_mask_level;
  m_batch.m_blend_mode = MASK_BLEND_MODE;
  while (m_mask_triangles.size() < m_mask_level) m_mask_triangles.push_back(array<point>());
  apply_mask_state(1);
}

// Collects a mask's triangles as point triples in m_new_mask_triangles. At level 1 they are stored
// and false is returned; deeper, their intersection with the enclosing level is stored and true is
// returned, and end_submit_mask draws it.
bool render_handler_strova::process_mask_intersection(const Vertex* vertices, int count,
                                                      const unsigned short* indices, int index_count,
                                                      E_PRIMITIVE_TYPE type) {
  if (m_mask_level <= 0 || m_batch.m_blend_mode != MASK_BLEND_MODE || count <= 2) return false;
  m_new_mask_triangles.resize(0);
  // An index outside the vertices still yields a point, (0, 0), so the list stays in groups of
  // three.
  const auto corner = [&](int i) {
    if (i >= 0 && i < count) m_new_mask_triangles.push_back(point(vertices[i].m_x, vertices[i].m_y));
    else m_new_mask_triangles.push_back(point(0, 0));
  };
  if (type == EPT_TRIANGLE_STRIP && !indices) {
    for (int k = 2; k < count; ++k) {
      corner(k - 2);
      corner(k - 1);
      corner(k);
    }
  } else if (indices && index_count > 0) {
    for (int i = 0; i + 2 < index_count; i += 3) {
      corner(indices[i]);
      corner(indices[i + 1]);
      corner(indices[i + 2]);
    }
  } else {
    for (int i = 0; i + 2 < count; i += 3) {
      corner(i);
      corner(i + 1);
      corner(i + 2);
    }
  }
  array<point>& level = m_mask_triangles[m_mask_level - 1];
  if (m_mask_level == 1) {
    for (int i = 0; i < m_new_mask_triangles.size(); ++i) level.push_back(m_new_mask_triangles[i]);
    return false;
  }
  const array<point>& enclosing = m_mask_triangles[m_mask_level - 2];
  array<point> result;
  // Every new triangle meets every enclosing one: 2 against 3 makes 6 calls. The enclosing list is
  // itself already cut by the levels around it, so looking one level back is enough.
  for (int a = 0; a + 2 < m_new_mask_triangles.size(); a += 3) {
    for (int b = 0; b + 2 < enclosing.size(); b += 3) {
      result.resize(0);
      m_intersector.process(&m_new_mask_triangles[a], &enclosing[b], result);
      // The result is read as a strip: 5 points become 3 triangles, 9 points in the level's list;
      // fewer than 3 add nothing.
      for (int k = 2; k < result.size(); ++k) {
        level.push_back(result[k - 2]);
        level.push_back(result[k - 1]);
        level.push_back(result[k]);
      }
    }
  }
  return true;
}

void render_handler_strova::render_mask_intersection() {
  if (m_mask_level <= 0 || m_mask_level > m_mask_triangles.size()) return;
  m_no_bitmap.layout();
  if (m_batch.m_texture != m_no_bitmap.m_texture) {
    m_batch.flush();
    m_batch.m_texture = m_no_bitmap.m_texture;
  }
  const array<point>& level = m_mask_triangles[m_mask_level - 1];
  // The capacity must be settled before run_points is computed from it, since a run of 0 points
  // would never advance the loop below.
  if (m_scratch_capacity < INITIAL_SCRATCH_VERTICES) grow_scratch(INITIAL_SCRATCH_VERTICES);
  if (!m_scratch_vertices) return;
  // Whole triangles per run: the scratch array holds capacity / 3 of them.
  const int run_points = m_scratch_capacity / 3 * 3;
  for (int first = 0; first < level.size(); first += run_points) {
    const int n = level.size() - first < run_points ? level.size() - first : run_points;
    for (int i = 0; i < n; ++i) {
      Vertex& v = m_scratch_vertices[i];
      v.m_r = v.m_g = v.m_b = v.m_a = 255;
      v.m_x = level[first + i].m_x;
      v.m_y = level[first + i].m_y;
      v.m_z = m_mask_depth;
    }
    m_scratch_streams->setVertexCount(static_cast<unsigned int>(n));
    m_batch.queueBuffer(m_scratch_streams, EPT_TRIANGLES);
  }
  m_batch.flush();
}

void render_handler_strova::end_submit_mask() {
  // Without an open mask, the "Equal" test of masked content would hide everything after.
  if (m_mask_level <= 0) return;
  // A nested region has only been collected so far; it is drawn here while the mask-writing
  // settings still hold.
  if (m_mask_level > 1) render_mask_intersection();
  m_batch.flush();
  m_batch.m_blend_mode = 0;
  apply_mask_state(2);
}

void render_handler_strova::disable_mask() {
  m_batch.flush();
  if (m_mask_level <= 0) return;
  --m_mask_level;
  apply_mask_state(0);
  // After the decrement m_mask_level indexes the closed mask's own list, which is emptied but kept
  // for the next mask at that level.
  m_mask_triangles[m_mask_level].resize(0);
  if (m_mask_level == 0) return;
  const intrusive_ptr<CMaterial>& material = m_batch.current_material().m_material;
  // m_mask_depth is not stepped back: if the outer mask opened at 0.001 and the inner at 0.002,
  // the outer region is rewritten at 0.002.
  set_mask_settings(material, true);
  render_mask_intersection();
  set_mask_settings(material, false);
}

void render_handler_strova::set_blend_mode(blend_mode::id mode) {
  if (m_batch.m_blend_mode == MASK_BLEND_MODE) return;
  // Mask settings belong to a material, so the old mode's material is reset here and the new
  // mode's gets them below.
  if (m_mask_level > 0) {
    m_batch.flush();
    apply_mask_state(0);
  }
  if (static_cast<int32_t>(mode) != m_batch.m_blend_mode) m_batch.flush();
  m_batch.m_blend_mode = static_cast<int32_t>(mode);
  if (m_mask_level > 0) apply_mask_state(2);
}

}  // namespace swfcore
