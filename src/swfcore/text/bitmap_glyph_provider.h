// The player context's source of bitmap fonts: finds the bitmap font file of a font name
// and style through the game's font table, makes one entity per file (shared by every name
// that leads to it) and remembers each answer by name and style, a missing file included.
// It owns the RGBA texture into which bitmap glyphs are copied when first displayed.
//
//   default_bitmap_glyph_provider provider(256, 256, true);   // 0 × 0: no glyph cache
//   bitmap_font_entity* e = provider.get_font_entity("Menu", true, false);   // key "MenuB"
//   rect place; float advance;
//   e->get_char_image('A', 20, &place, &advance);              // placement, once per size
//   rect r; provider.m_glyph_cache->get_glyph_region('A', e, 20, r);   // pixels, on display
#pragma once

#include <cstdint>

#include "base/bx_string.h"
#include "base/hash.h"
#include "base/ref_counted.h"
#include "swfcore/rect.h"
#include "swfcore/text/bitmap_font_entity.h"
#include "swfcore/text/texture_cache.h"

namespace swfcore {

class bitmap_glyph_texture_cache : public texture_cache {
 public:
  bitmap_glyph_texture_cache(int width, int height) : texture_cache(width, height, 4, false) {}

  // The key of a glyph of the entity: its serial, the code and the pixel size.
  static key glyph_key(const bitmap_font_entity* entity, uint16_t code, int size);
  // Places the glyph's image in the texture; false when it has none or nothing is free.
  bool add_glyph_region(uint16_t code, const void* entity, int size);
  // The pixel rectangle of the glyph's region, placing it first (flush, reset and retry
  // once when the texture is full); rect unchanged when it cannot be placed.
  void get_glyph_region(uint16_t code, const void* entity, int size, rect& out);
};

class bitmap_glyph_provider {
 public:
  SWF_PLAYER_ALLOCATED

  // A glyph cache of width × height pixels when both are above 0, else none.
  bitmap_glyph_provider(int cache_width, int cache_height, bool keep_in_memory);
  virtual ~bitmap_glyph_provider();
  bitmap_glyph_provider(const bitmap_glyph_provider&) = delete;
  bitmap_glyph_provider& operator=(const bitmap_glyph_provider&) = delete;

  // The entity of the name and style ("B" and "I" appended, compared without case), or
  // null; the provider keeps the reference.
  bitmap_font_entity* get_font_entity(const bx_string& name, bool bold, bool italic);
  // Empties the font table, releasing the entities, and resets the glyph cache.
  void clear_fonts();

  hash<bx_stringi, smart_ptr<bitmap_font_entity>, stringi_hash_functor> m_font_entities;
  bool m_keep_in_memory;
  bitmap_glyph_texture_cache* m_glyph_cache;  // owned, or null

 protected:
  virtual bitmap_font_entity* get_font_entity_impl(const bx_string& path) = 0;

 private:
  bitmap_font_entity* find_font_entity(const bx_string& name, bool bold, bool italic);
  // The last answer of get_font_entity(), valid until the table is emptied.
  bool m_has_last = false;
  bool m_last_bold = false, m_last_italic = false;
  bx_string m_last_name;
  bitmap_font_entity* m_last_entity = nullptr;
};

// The game's provider: its entities read GFNT files.
class default_bitmap_glyph_provider : public bitmap_glyph_provider {
 public:
  default_bitmap_glyph_provider(int cache_width, int cache_height, bool keep_in_memory)
      : bitmap_glyph_provider(cache_width, cache_height, keep_in_memory) {}

 protected:
  bitmap_font_entity* get_font_entity_impl(const bx_string& path) override;
};

}  // namespace swfcore
