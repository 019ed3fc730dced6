// Device fonts from outside bytes: the first four bytes choose a pixel size and a filter
// (glow, blur x, blur y), the rest is a font file opened by FreeType as a memory face; a
// set of codes is placed and rendered into the glyph cache, and drawn without a cache.
#include <cstddef>
#include <cstdint>

#include "TextFuzzFiles.h"
#include "swfcore/text/glyph_provider.h"
#include "swfcore/text/glyph_texture_cache.h"

using namespace swfcore;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  textfuzz::setUp("fuzz.ttf");
  textfuzz::input().data = data + 4;
  textfuzz::input().size = size - 4;
  const int pixel_size = static_cast<int8_t>(data[0]);  // negative and zero sizes included
  glyph_texture_cache::filter_info filter;
  filter.glow = data[1] % 8;
  filter.blur_x = data[2];
  filter.blur_y = data[3] % 16;
  const uint16_t codes[] = {'A', 'g', ' ', '@', 0x00E9, 0x20AC, 0xFFFF};
  for (int cached = 1; cached >= 0; --cached) {
    glyph_provider provider(cached ? 256 : 0, cached ? 256 : 0, true, 1.0f);
    face_entity* face = provider.get_face_entity("Fuzz", data[1] & 0x80, false);
    if (!face) continue;
    for (uint16_t code : codes) {
      rect bounds;
      float advance;
      if (!provider.get_char_image(code, "Fuzz", data[1] & 0x80, false, pixel_size, &bounds, &advance)) continue;
      if (!provider.m_glyph_cache) continue;
      rect region;
      provider.m_glyph_cache->get_glyph_region(code, face, pixel_size, filter, region);
    }
  }
  return 0;
}
