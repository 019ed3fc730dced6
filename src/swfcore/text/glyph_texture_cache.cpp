/*
 * Answers where a glyph sits in the shared texture, rendering it there first when its key is not
 * yet registered. A miss passes from get_glyph_region to add_glyph_region, which sets the size on
 * the face and has FreeType render, and on to place, which takes a region, clears it and copies in
 * the plain, glowing or blurred coverage. The texture must be locked before pixels are written,
 * and buffered drawing flushed before a used region is overwritten. Filtered glyphs are built in
 * m_scratch, which the next filtered glyph overwrites.
 */
#include "swfcore/text/glyph_texture_cache.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include FT_BITMAP_H

#include "base/bx_assert.h"
#include "base/bx_log.h"
#include "swfcore/effect.h"
#include "swfcore/text/filter_engine.h"
#include "swfcore/render_handler.h"
#include "swfcore/text/glyph_provider.h"

namespace swfcore {

namespace {

const char kAssertFile[] = "src/swfcore/swfcore_freetype";

// A filter size in pixels at the provider's scale, as a byte (truncating).
int scaled_radius(uint8_t size, float scale) {
  const float v = static_cast<float>(size) * scale;
  // The negated test also sends NaN to 0. Size 10 at scale 1.5 gives 15; size 3 at 0.25 gives
  // 0.75, which truncates to 0 and so means no filter.
  if (!(v > 0.0f)) return 0;
  return v >= 255.0f ? 255 : static_cast<int>(v);
}

}  // namespace

glyph_texture_cache::glyph_texture_cache(int width, int height, glyph_provider* provider)
    : texture_cache(width, height, 1, false), m_provider(provider) {}

glyph_texture_cache::~glyph_texture_cache() {
  m_scratch.clear();
  m_scratch.reserve(0);
}

// The face enters by its serial, not its address. The id holds just the low byte of the size, so
// sizes 44 and 300 share it (300 & 0xFF is 44) and are told apart by params, which carries 16 bits
// of the size.
texture_cache::key glyph_texture_cache::glyph_key(const face_entity* entity, uint16_t code, int size,
                                                  const filter_info& filter) {
  key k;
  const uint64_t serial = entity ? entity->get_serial() : 0;
  const uint64_t pixel_size = static_cast<uint16_t>(size);
  k.id = serial | (uint64_t(code) << 32) | ((pixel_size & 0xFFu) << 48);
  k.params = uint64_t(filter.glow) | (uint64_t(filter.blur_y) << 8) | (uint64_t(filter.blur_x) << 16) |
             (pixel_size << 32);
  return k;
}

void glyph_texture_cache::get_glyph_region(uint16_t code, const void* entity, int size, const filter_info& filter,
                                           rect& out) {
  // The caller's pointer may outlive its face, so it is not dereferenced until the provider
  // confirms it.
  face_entity* face = m_provider ? m_provider->find_face_entity(entity) : nullptr;
  if (!face) {
    log_error("glyph %u of a released font face skipped\n", unsigned(code));
    return;
  }
  const int pixels = m_provider->render_size(size);
  if (pixels == 0) return;  // no pixels at this size: nothing to cache
  const key k = glyph_key(face, code, size, filter);
  int index = m_used_regions.find_index(k);
  if (index < 0) {
    // A glyph larger than the texture fits nowhere: no rendering, no reset.
    const bool can_fit = pixels <= std::max(texture_width(), texture_height());
    if (can_fit && !add_glyph_region(code, face, size, filter, false)) {
      // Buffered geometry may still sample the regions about to be reused, so it has to be drawn
      // before eviction overwrites their pixels.
      if (s_render_handler) s_render_handler->flush();
      if (!add_glyph_region(code, face, size, filter, true)) {
        reset();
        add_glyph_region(code, face, size, filter, false);
      }
    }
    // A successful render registers the key through take_region, while index still holds the
    // failed search.
    index = m_used_regions.find_index(k);
    if (index < 0) {
      assert_failed(kAssertFile, "get_glyph_region", 759);
      return;
    }
  }
  const region* r = m_used_regions.E(index).second;
  const float x = static_cast<float>(region_x(r)), y = static_cast<float>(region_y(r));
  // Region sizes count cells, hence CELL. The rectangle spans the whole region, filter margin and
  // empty edge included.
  out = rect(x, x + CELL * r->width, y, y + CELL * r->height);
}

bool glyph_texture_cache::convert_mono(FT_Library lib, const FT_Bitmap& source, FT_Bitmap* target) {
  // Alignment 1 makes the converted pitch equal the width, so the loop below can treat the pixels
  // as one run of rows * width bytes.
  if (!lib || FT_Bitmap_Convert(lib, &source, target, 1) != 0) return false;
  const size_t count = static_cast<size_t>(target->rows) * target->width;
  // The conversion yields 0 or 1 per pixel; negating 1 gives -1, which is 255 as a byte.
  for (size_t i = 0; i < count && target->buffer; ++i) target->buffer[i] = static_cast<uint8_t>(-target->buffer[i]);
  return true;
}

bool glyph_texture_cache::add_glyph_region(uint16_t code, face_entity* entity, int size, const filter_info& filter,
                                           bool evict) {
  lock_for_writing();
  if (!m_locked_pixels || !entity || !m_provider) return false;
  FT_Face face = entity->m_face;
  const int pixels = m_provider->render_size(size);
  // The face is shared between sizes and keeps the one set last, so the size must be set before
  // each load.
  if (pixels == 0 || FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels)) != 0) return false;
  if (FT_Load_Char(face, code, FT_LOAD_RENDER) != 0) return false;
  // This refers to the face's own glyph slot, which the next load on the face overwrites.
  const FT_Bitmap& rendered = face->glyph->bitmap;
  if (rendered.pixel_mode != FT_PIXEL_MODE_MONO) {
    if (rendered.pitch < 0) return false;  // rows from the bottom: not a coverage image we draw
    return place(code, entity, size, filter, evict, rendered);
  }
  FT_Bitmap converted;
  FT_Bitmap_New(&converted);
  const bool ok = convert_mono(m_provider->m_lib, rendered, &converted) &&
                  place(code, entity, size, filter, evict, converted);
  // Runs after success and failure alike: FT_Bitmap_New left a valid empty bitmap, even if the
  // conversion failed.
  FT_Bitmap_Done(m_provider->m_lib, &converted);
  return ok;
}

bool glyph_texture_cache::place(uint16_t code, face_entity* entity, int size, const filter_info& filter, bool evict,
                                const FT_Bitmap& glyph) {
  const float scale = m_provider->m_scale;
  const int g = scaled_radius(filter.glow, scale);
  // Blurs wider than the kernel's largest radius are clamped to it.
  const int bx = std::min(scaled_radius(filter.blur_x, scale), filter_engine::MAX_RADIUS);
  const int by = std::min(scaled_radius(filter.blur_y, scale), filter_engine::MAX_RADIUS);
  // The extra 1 is the empty edge. Pitch 10, 12 rows and glow 3 ask for 10 + 1 + 6 = 17 by 12 + 1
  // + 6 = 19 pixels. A glow above 0 takes precedence over blur.
  int w = glyph.pitch + 1, h = static_cast<int>(glyph.rows) + 1;
  if (g > 0) {
    w += 2 * g;
    h += 2 * g;
  } else if (bx != 0 || by != 0) {
    w += 2 * bx;
    h += 2 * by;
  }
  // From here on w and h are the region's full size, a multiple of CELL; clearing and the scratch
  // images use these grown values.
  get_region_size_requirement(w, h);
  region* r = evict ? find_used_region(w, h) : find_available_region(w, h);
  if (!r) return false;
  take_region(r, glyph_key(entity, code, size, filter));
  const int x = region_x(r), y = region_y(r);
  if (CELL * r->width != w || CELL * r->height != h) assert_failed(kAssertFile, "add_glyph_region", 573);
  const size_t stride = static_cast<size_t>(m_bpp) * texture_width();
  unsigned char* destination = m_locked_pixels + static_cast<size_t>(m_bpp) * (x + static_cast<size_t>(texture_width()) * y);
  // An evicted region still holds its former glyph and the copy below does not reach the edges, so
  // all of it is cleared first.
  for (int row = 0; row < h; ++row) std::memset(destination + row * stride, 0, static_cast<size_t>(w) * m_bpp);
  source_image source;
  if (g > 0) {
    source = glow(glyph, g, w, h);
  } else if (bx != 0 || by != 0) {
    source = blur(glyph, bx, by, w, h);
  } else {
    source.pixels = glyph.buffer;
    source.pitch = glyph.pitch;
    source.rows = static_cast<int>(glyph.rows);
    source.columns = static_cast<int>(glyph.width);
  }
  // The pixels stay null when m_scratch could not be sized; the region is then left blank.
  for (int row = 0; row < source.rows && source.pixels; ++row) {
    const uint8_t* from = source.pixels + static_cast<size_t>(row) * source.pitch;
    unsigned char* to = destination + row * stride;
    if (m_bpp == 1) {
      std::memcpy(to, from, static_cast<size_t>(source.columns));
      continue;
    }
    for (int i = 0; i < source.columns; ++i) {
      to[4 * i] = 255;
      to[4 * i + 1] = 255;
      to[4 * i + 2] = 255;
      to[4 * i + 3] = from[i];
    }
  }
  return true;
}

// Stamps the glyph at each offset of a square and keeps the brightest value per pixel, so
// overlapping stamps do not add up. The weight falls with |dx| + |dy|: for g = 2, t is 255 at the
// centre, 255 * 3 / 4 = 191 one step aside and 0 at (2, 2).
glyph_texture_cache::source_image glyph_texture_cache::glow(const FT_Bitmap& glyph, int g, int w, int h) {
  m_scratch.resize(w * h);
  source_image out;
  if (m_scratch.size() != w * h) return out;
  uint8_t* scratch = m_scratch.data();
  std::memset(scratch, 0, static_cast<size_t>(w) * h);
  const int rows = static_cast<int>(glyph.rows), columns = static_cast<int>(glyph.width);
  // Offsets run to 2g + 1, so the last column written is 2g + columns; it fits because w is at
  // least pitch + 1 + 2g. Rows fit the same way.
  for (int a = 2 * g + 1; a >= 0; --a) {
    for (int s = 2 * g + 1; s >= 0; --s) {
      const int dy = a - g, dx = s - g;
      const int t = std::min(255, std::max(0, 255 * (2 * g - std::abs(dx) - std::abs(dy)) / (2 * g)));
      const float f = static_cast<float>(sqrt_table[sqrt_table[t]]) / 255.0f;
      for (int j = 0; j < rows; ++j) {
        const uint8_t* line = glyph.buffer + static_cast<size_t>(j) * glyph.pitch;
        uint8_t* target = scratch + static_cast<size_t>(a + j) * w + s;
        for (int k = 0; k < columns; ++k) {
          const float v = std::floor(static_cast<float>(line[k]) * f);
          const uint8_t stamped = static_cast<uint8_t>(std::min(v, 255.0f));
          if (stamped > target[k]) target[k] = stamped;
        }
      }
    }
  }
  out.pixels = scratch;
  out.pitch = w;
  // Leaving out the last row and column keeps the region's edge empty even where the outermost
  // stamp reached it.
  out.rows = h - 1;
  out.columns = w - 1;
  return out;
}

// Copies the glyph to (bx, by) in a cleared image, so the blur has room to spread on each side,
// then filters it into a second image. Both lie in m_scratch, one after the other.
glyph_texture_cache::source_image glyph_texture_cache::blur(const FT_Bitmap& glyph, int bx, int by, int w, int h) {
  const int image = w * h;
  m_scratch.resize(2 * image);
  source_image out;
  if (m_scratch.size() != 2 * image) return out;
  // Taken after the resize, which may move the storage.
  uint8_t* first = m_scratch.data();
  uint8_t* second = first + image;
  std::memset(first, 0, 2 * static_cast<size_t>(image));
  filter_engine::raster from;
  from.m_data = glyph.buffer;
  from.m_width = static_cast<int>(glyph.width);
  from.m_height = static_cast<int>(glyph.rows);
  from.m_pitch = glyph.pitch;
  from.m_bpp = 1;
  filter_engine::raster at;
  at.m_data = first;
  at.m_x = bx;
  at.m_y = by;
  at.m_width = w - bx;
  at.m_height = h - by;
  at.m_pitch = w;
  at.m_bpp = 1;
  if (glyph.buffer) filter_engine::copy(from, at);
  filter blur_filter;
  blur_filter.m_id = filter::BLUR;
  blur_filter.m_blur_x = static_cast<float>(bx);
  blur_filter.m_blur_y = static_cast<float>(by);
  blur_filter.m_passes = 1;
  filter_engine::params p;
  p.m_filter = &blur_filter;
  p.m_src.m_data = first;
  p.m_dst.m_data = second;
  for (filter_engine::raster* r : {&p.m_src, &p.m_dst}) {
    r->m_width = w - 1;
    r->m_height = h - 1;
    r->m_pitch = w;
    r->m_bpp = 1;
  }
  filter_engine::apply(&p);
  out.pixels = p.m_dst.m_data;
  out.pitch = w;
  out.rows = h - 1;
  out.columns = w - 1;
  return out;
}

}  // namespace swfcore
