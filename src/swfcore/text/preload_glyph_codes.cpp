/*
 * Walks a list of character codes, asks the font for each glyph and then asks the cache whose
 * texture holds that glyph for its region. The context supplies up to two caches, one for
 * device-font glyphs and one for bitmap glyphs. The filter is turned into padding once, before the
 * loop, and is used for device glyphs alone.
 */
#include "swfcore/effect.h"
#include "swfcore/movie/font.h"
#include "swfcore/player_context.h"
#include "swfcore/text/bitmap_glyph_provider.h"
#include "swfcore/text/display_glyph_records.h"
#include "swfcore/text/glyph.h"
#include "swfcore/text/glyph_provider.h"
#include "swfcore/text/glyph_texture_cache.h"

namespace swfcore {

namespace {

// The padding a filter asks of a device-font glyph: glows by their larger blur, drop
// shadows and blurs by both; any other filter pads nothing.
glyph_texture_cache::filter_info filter_padding(const filter* flt) {
  glyph_texture_cache::filter_info info;
  if (!flt) return info;
  if (flt->m_id == filter::GLOW) {
    const float larger = flt->m_blur_x > flt->m_blur_y ? flt->m_blur_x : flt->m_blur_y;
    info.glow = static_cast<uint8_t>(static_cast<unsigned>(larger));
  } else if (flt->m_id == filter::DROP_SHADOW || flt->m_id == filter::BLUR) {
    info.blur_x = static_cast<uint8_t>(static_cast<unsigned>(flt->m_blur_x));
    info.blur_y = static_cast<uint8_t>(static_cast<unsigned>(flt->m_blur_y));
  }
  return info;
}

}  // namespace

int preload_glyph_codes(player_context* context, const uint16_t* codes, int count, font* f, int size,
                        const filter* flt) {
  // The result counts codes handled, not glyphs found: a code the font lacks still counts, and so
  // does the whole list when the context, codes or font is null.
  if (count <= 0) return 0;
  if (!context || !codes || !f) return count;
  glyph_texture_cache* device_cache = context->m_glyph_provider ? context->m_glyph_provider->m_glyph_cache : nullptr;
  bitmap_glyph_texture_cache* bitmap_cache =
      context->m_bitmap_glyph_provider ? context->m_bitmap_glyph_provider->m_glyph_cache : nullptr;
  const glyph_texture_cache::filter_info padding = filter_padding(flt);
  glyph g;
  g.m_size = static_cast<uint16_t>(size);
  for (int i = 0; i < count; ++i) {
    g.m_code = codes[i];
    if (!f->get_glyph(&g, codes[i], size)) continue;
    if (!device_cache && !bitmap_cache) continue;
    // The cell is never read afterwards; the region calls are made for what they do in the cache.
    rect cell;
    // The glyph's bitmap tells its origin: if it is the device cache's own texture, that cache is
    // asked, otherwise the bitmap cache, if there is one.
    if (device_cache && g.m_bitmap.get_ptr() == device_cache->get_bitmap()) {
      device_cache->get_glyph_region(g.m_code, g.m_entity, size, padding, cell);
    } else if (bitmap_cache) {
      bitmap_cache->get_glyph_region(g.m_code, g.m_entity, size, cell);
    }
  }
  g.m_bitmap = nullptr;
  return count;
}

}  // namespace swfcore
