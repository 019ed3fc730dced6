// One placed glyph: what a font hands out for a character code, what text records hold and
// what the glyph display draws. Copies share the image (a counted reference), so arrays of
// glyphs release the images of the elements they drop.
#pragma once

#include <cstdint>

#include "base/ref_counted.h"
#include "swfcore/bitmap_info.h"
#include "swfcore/rect.h"

namespace swfcore {

struct glyph {
  enum kind_code { FONT_GLYPH = 0, INLINE_PICTURE = 2 };

  float m_advance = 512.0f;      // twips, or font units straight from a font
  smart_ptr<bitmap_info> m_bitmap;  // the cache texture, the glyph's own image, or a picture
  rect m_bounds;                 // placement in fractions of the image's cell (see below)
  const void* m_entity = nullptr;  // the face or bitmap-font entity: identity only
  uint16_t m_size = 0;           // pixel size the image was made for (1024: a picture)
  int16_t m_index = -1;          // outline index in the font, -1 for none
  uint16_t m_code = 0;
  uint8_t m_kind = FONT_GLYPH;
};
// m_bounds of a font glyph image: x_min minus the image's left offset from the pen, x_max
// the image width, y_min the image's top above the baseline, y_max its height; of an inline
// picture: x_max and y_max its width and height in twips.

// A glyph's placement and advance, kept per code and size by both glyph providers.
struct glyph_entity {
  SWF_PLAYER_ALLOCATED
  smart_ptr<bitmap_info> m_bitmap;  // the glyph's own texture (device fonts without a cache)
  float m_advance = 0.0f;
  rect m_bounds;
};

// The glyph-entity key of both providers: code | (size << 16).
inline int glyph_entity_key(uint16_t code, int size) {
  return static_cast<int>(static_cast<uint32_t>(code) | (static_cast<uint32_t>(size) << 16));
}

}  // namespace swfcore
