/*
 * Finds the font entity for a name and style and copies bitmap glyphs into one shared texture on
 * demand. A font request tries the last answer, then the table, and only then asks the game for a
 * file. A glyph request looks up its region by key and, if placing the glyph fails, empties the
 * texture and tries once more. Entity serials are part of the keys, so glyphs of several fonts
 * share the texture.
 */
#include "swfcore/text/bitmap_glyph_provider.h"

#include <cstring>

#include "base/bx_assert.h"
#include "swfcore/render_handler.h"
#include "swfcore/text/font_file.h"

namespace swfcore {

namespace {
const char kAssertFile[] = "src/swfcore/swfcore_bitmapfont";
}

texture_cache::key bitmap_glyph_texture_cache::glyph_key(const bitmap_font_entity* entity, uint16_t code, int size) {
  key k;
  // The id holds the serial in bits 0 to 31, the code in 32 to 47 and the size's low byte from 48.
  // Sizes 44 and 300 therefore give the same id; params, with 16 bits of the size, differs.
  const uint64_t serial = entity ? entity->get_serial() : 0;
  const uint64_t pixel_size = static_cast<uint16_t>(size);
  k.id = serial | (uint64_t(code) << 32) | ((pixel_size & 0xFFu) << 48);
  k.params = pixel_size << 32;
  return k;
}

bool bitmap_glyph_texture_cache::add_glyph_region(uint16_t code, const void* entity, int size) {
  bitmap_font_entity* source = static_cast<bitmap_font_entity*>(const_cast<void*>(entity));
  // Locking comes first because the pixels are written through m_locked_pixels.
  lock_for_writing();
  if (!source || !m_locked_pixels) return false;
  bitmap_glyph_data data;
  bitmap_glyph_metrics metrics;
  // Done before a region is taken, so a glyph without an image uses up no space.
  if (!source->get_char_image(&data, code, size, &metrics)) return false;
  int w = data.width + 1, h = data.height + 1;
  get_region_size_requirement(w, h);
  region* r = find_available_region(w, h);
  if (!r) return false;
  take_region(r, glyph_key(source, code, size));
  const int x = region_x(r), y = region_y(r);
  if (CELL * r->width != w || CELL * r->height != h) assert_failed(kAssertFile, "add_glyph_region", 339);
  const size_t stride = 4u * static_cast<size_t>(texture_width());
  // In a texture 256 wide, x 16 and y 8 start at byte 4 × (16 + 8 × 256) = 8256.
  unsigned char* destination = m_locked_pixels + 4u * (static_cast<size_t>(x) + static_cast<size_t>(y) * texture_width());
  // The whole region is cleared, spare column and row included, or pixels of an earlier glyph
  // could remain around the new one.
  for (int row = 0; row < h; ++row) std::memset(destination + row * stride, 0, 4u * static_cast<size_t>(w));
  const unsigned char* pixels = reinterpret_cast<const unsigned char*>(data.pixels);
  for (int row = 0; row < data.height; ++row)
    std::memcpy(destination + row * stride, pixels + static_cast<size_t>(row) * data.pitch, 4u * static_cast<size_t>(data.width));
  return true;
}

void bitmap_glyph_texture_cache::get_glyph_region(uint16_t code, const void* entity, int size, rect& out) {
  const key k = glyph_key(static_cast<const bitmap_font_entity*>(entity), code, size);
  int index = m_used_regions.find_index(k);
  if (index < 0) {
    if (!add_glyph_region(code, entity, size)) {
      // Drawing still queued may use the current regions, so it is flushed before reset() gives
      // them up. Rectangles returned earlier no longer hold after this.
      if (s_render_handler) s_render_handler->flush();
      reset();
      add_glyph_region(code, entity, size);
    }
    index = m_used_regions.find_index(k);
    if (index < 0) {
      assert_failed(kAssertFile, "get_glyph_region", 388);
      // out stays as the caller set it, which lets draw_image_glyph() detect the failure by its
      // negative rectangle.
      return;
    }
  }
  const region* r = m_used_regions.E(index).second;
  if (!r) return;
  const float x = static_cast<float>(region_x(r)), y = static_cast<float>(region_y(r));
  out = rect(x, x + CELL * r->width, y, y + CELL * r->height);
}

bitmap_glyph_provider::bitmap_glyph_provider(int cache_width, int cache_height, bool keep_in_memory)
    : m_keep_in_memory(keep_in_memory), m_glyph_cache(nullptr) {
  if (cache_width > 0 && cache_height > 0)
    m_glyph_cache = new (swf::MEMHINT_DEFAULT) bitmap_glyph_texture_cache(cache_width, cache_height);
}

bitmap_glyph_provider::~bitmap_glyph_provider() {
  // Entities keep an unowned pointer to the provider, so one referenced elsewhere must not be
  // asked for glyphs after this.
  m_has_last = false;
  m_font_entities.clear();
  if (!m_glyph_cache) return;
  m_glyph_cache->reset();
  delete m_glyph_cache;
  m_glyph_cache = nullptr;
}

void bitmap_glyph_provider::clear_fonts() {
  // m_last_entity is a bare pointer and would dangle once the table lets go of its entities.
  m_has_last = false;
  m_font_entities.clear();
  if (m_glyph_cache) m_glyph_cache->reset();
}

bitmap_font_entity* bitmap_glyph_provider::get_font_entity(const bx_string& name, bool bold, bool italic) {
  // Text is laid out asking for the same font again and again: the last answer is kept
  // (the table keeps its entity), so that no key is built for it.
  if (m_has_last && m_last_bold == bold && m_last_italic == italic && m_last_name == name) return m_last_entity;
  bitmap_font_entity* entity = find_font_entity(name, bold, italic);
  m_last_name = name;
  m_last_bold = bold;
  m_last_italic = italic;
  m_last_entity = entity;
  m_has_last = true;
  return entity;
}

bitmap_font_entity* bitmap_glyph_provider::find_font_entity(const bx_string& name, bool bold, bool italic) {
  bx_stringi key;
  key = name;
  if (bold) key += "B";
  if (italic) key += "I";
  smart_ptr<bitmap_font_entity> found;
  // A stored null is an answer too: no bitmap font for this name and style.
  if (m_font_entities.get(key, &found)) return found.get_ptr();
  char path[FONTFILE_PATH_SIZE];
  smart_ptr<bitmap_font_entity> entity;
  if (ask_game_fontfile(name.c_str(), bold, italic, path) && (std::strstr(path, ".fnt") || std::strstr(path, ".FNT"))) {
    // Compares paths so that names leading to one file share an entity, and with it the serial and
    // the glyphs in the texture. The scan runs only for a key not yet in the table.
    for (auto it = m_font_entities.begin(); !it.at_end(); ++it) {
      if (it->second && it->second->m_name == path) {
        entity = it->second;
        break;
      }
    }
    if (!entity) entity = get_font_entity_impl(bx_string(path));
  }
  m_font_entities.set(key, entity);
  return entity.get_ptr();
}

bitmap_font_entity* default_bitmap_glyph_provider::get_font_entity_impl(const bx_string& path) {
  // Returned even if the file failed to load; such an entity is kept in the table and has no
  // glyphs.
  return new (swf::MEMHINT_DEFAULT) default_bitmap_font_entity(this, path);
}

}  // namespace swfcore
