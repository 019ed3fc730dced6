// The device-font glyph cache: renders FreeType glyphs, plain, glowing or blurred, into
// regions of one shared alpha texture, once per face, code, pixel size and filter.
//
//   glyph_texture_cache::filter_info plain;                  // (glow, blur_x, blur_y) = 0
//   rect r;
//   cache->get_glyph_region(code, glyph.m_entity, glyph.m_size, plain, r);   // texture pixels
//
// A miss renders into a free region; when none fits, buffered geometry is flushed and the
// oldest-rendered region large enough is evicted; when none is, the cache resets and tries
// once more. Every region keeps at least its last column and row empty.
#pragma once

#include <cstdint>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "base/array.h"
#include "swfcore/rect.h"
#include "swfcore/text/texture_cache.h"

namespace swfcore {

class face_entity;
class glyph_provider;

class glyph_texture_cache : public texture_cache {
 public:
  struct filter_info {
    uint8_t glow = 0;    // glow radius in pixels at glyph scale 1
    uint8_t blur_x = 0;  // blur sizes in pixels at glyph scale 1
    uint8_t blur_y = 0;
  };

  // width × height alpha pixels; the provider lends FreeType's library and the glyph scale.
  glyph_texture_cache(int width, int height, glyph_provider* provider);
  ~glyph_texture_cache() override;

  // id: face serial | code << 32 | (size & 0xFF) << 48;
  // params: glow | blur_y << 8 | blur_x << 16 | size << 32.
  static key glyph_key(const face_entity* entity, uint16_t code, int size, const filter_info& filter);
  // Makes sure the glyph is in the texture and gives its region's pixel rectangle; out is
  // unchanged when it cannot be placed, or when the provider no longer holds the entity.
  void get_glyph_region(uint16_t code, const void* entity, int size, const filter_info& filter, rect& out);
  // Renders the glyph into a new region (evicting when asked); true on success.
  bool add_glyph_region(uint16_t code, face_entity* entity, int size, const filter_info& filter, bool evict);

  // The 8-bit coverage of a monochrome bitmap into target (made by the caller with
  // FT_Bitmap_New): 0 and 255 only.
  static bool convert_mono(FT_Library lib, const FT_Bitmap& source, FT_Bitmap* target);

  array<uint8_t> m_scratch;   // working pixels of filtered glyphs; only grows
  glyph_provider* m_provider;  // not owned

 private:
  struct source_image {
    const uint8_t* pixels = nullptr;
    int pitch = 0;
    int rows = 0;
    int columns = 0;
  };
  source_image glow(const FT_Bitmap& glyph, int g, int w, int h);
  source_image blur(const FT_Bitmap& glyph, int bx, int by, int w, int h);
  bool place(uint16_t code, face_entity* entity, int size, const filter_info& filter, bool evict,
             const FT_Bitmap& glyph);
};

}  // namespace swfcore
