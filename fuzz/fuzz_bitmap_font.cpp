// Bitmap font files (GFNT) from outside bytes: the entity reads header and table, then
// every code of the file is decoded, measured and placed into a small RGBA glyph cache, in
// both the in-memory and the file-backed form.
#include <cstddef>
#include <cstdint>

#include "TextFuzzFiles.h"
#include "swfcore/text/bitmap_font_entity.h"
#include "swfcore/text/bitmap_glyph_provider.h"

using namespace swfcore;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  textfuzz::setUp("fuzz.fnt");
  textfuzz::input().data = data;
  textfuzz::input().size = size;
  for (bool keep : {true, false}) {
    default_bitmap_glyph_provider provider(64, 64, keep);
    bitmap_font_entity* entity = provider.get_font_entity("Fuzz", false, false);
    auto* font = static_cast<default_bitmap_font_entity*>(entity);
    if (!font || !font->is_loaded()) continue;
    const uint32_t first = font->first_code();
    uint32_t count = font->glyph_count();
    if (count > 2048) count = 2048;
    for (uint32_t i = 0; i <= count; ++i) {
      const uint16_t code = static_cast<uint16_t>(first + i);
      for (int pixel_size : {12, 266}) {
        rect bounds;
        float advance;
        if (!entity->get_char_image(code, pixel_size, &bounds, &advance)) continue;
        rect region;
        provider.m_glyph_cache->get_glyph_region(code, entity, pixel_size, region);
      }
    }
  }
  return 0;
}
