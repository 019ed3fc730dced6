// The font's answers that reach the player context's glyph providers.
#include "swfcore/movie/font.h"

#include "swfcore/as/player.h"
#include "swfcore/player_context.h"
#include "swfcore/text/bitmap_glyph_provider.h"
#include "swfcore/text/glyph.h"
#include "swfcore/text/glyph_provider.h"

namespace swfcore {

namespace {

// The context of the font's player; null when the player is gone.
player_context* context_of(const font& f) {
  player* owner = f.get_player();
  return owner ? owner->get_context() : nullptr;
}

}  // namespace

// Asks three sources in turn: bitmap fonts, the device font, then the font's own code table. The
// first two succeed only with an image in m_bitmap; the last succeeds with an outline number in
// m_index and no new image.
bool font::get_glyph(glyph* g, uint16_t code, int size) const {
  g->m_advance = 512.0f;
  g->m_index = -1;
  // Only advances that do not come from the font's own advance table are scaled by this.
  const float zone_scale = has_zones() ? 20.0f : 1.0f;
  if (player_context* context = context_of(*this)) {
    if (bitmap_glyph_provider* bitmaps = context->m_bitmap_glyph_provider) {
      g->m_kind = glyph::FONT_GLYPH;
      bitmap_font_entity* entity = bitmaps->get_font_entity(m_name, m_bold, m_italic);
      g->m_entity = entity;
      if (entity) g->m_bitmap = entity->get_char_image(code, size, &g->m_bounds, &g->m_advance);
      if (entity && g->m_bitmap.get_ptr()) {
        g->m_advance *= zone_scale;
        return true;
      }
    }
    if (glyph_provider* device = context->m_glyph_provider) {
      g->m_kind = glyph::FONT_GLYPH;
      g->m_bitmap = device->get_char_image(code, m_name, m_bold, m_italic, size, &g->m_bounds, &g->m_advance);
      g->m_entity = device->get_face_entity(m_name, m_bold, m_italic);
      if (g->m_bitmap.get_ptr()) {
        g->m_advance *= zone_scale;
        return true;
      }
    }
  }
  int16_t index = -1;
  // An unknown code fails here, with m_index still -1.
  if (!m_code_table.get(code, &index)) return false;
  g->m_index = index;
  if (index >= 0 && index < m_advance_table.size()) {
    g->m_advance = m_advance_table[index];
  } else {
    // The font has the character but no advance for it. The 512 start value becomes 10240 in a
    // font with zones.
    g->m_advance *= zone_scale;
  }
  return true;
}

// Looks for a source in the same order as get_glyph, but by font rather than by character. The 1
// returned without a source keeps a division by the result harmless.
float font::get_units_per_em() const {
  player_context* context = context_of(*this);
  if (!context) return 1.0f;
  if (context->m_bitmap_glyph_provider && context->m_bitmap_glyph_provider->get_font_entity(m_name, m_bold, m_italic)) {
    return 1024.0f;
  }
  if (context->m_glyph_provider) {
    if (face_entity* face = context->m_glyph_provider->get_face_entity(m_name, m_bold, m_italic)) {
      return static_cast<float>(face->m_face->units_per_EM);
    }
  }
  return 1.0f;
}

float font::get_height() const {
  player_context* context = context_of(*this);
  if (!context) return 0.0f;
  if (context->m_bitmap_glyph_provider) {
    if (bitmap_font_entity* entity = context->m_bitmap_glyph_provider->get_font_entity(m_name, m_bold, m_italic)) {
      return 20.0f * entity->m_height_scale;
    }
  }
  if (context->m_glyph_provider) {
    if (face_entity* face = context->m_glyph_provider->get_face_entity(m_name, m_bold, m_italic)) {
      // FreeType's descender is normally negative, so subtracting adds it: 1900 and -500 give
      // 2400.
      return static_cast<float>(face->m_face->ascender - face->m_face->descender);
    }
  }
  return 0.0f;
}

}  // namespace swfcore
