/*
 * Draws the glyph records of a text for one character instance through the render handler. The
 * entry function collects matrix, colour transform, caches and paddings in a glyph_pass; the
 * records are then walked with a pen that each glyph's advance moves on. Each glyph becomes an
 * empty box, an outline shape, an inline picture or an image cut from a texture. Glyph geometry is
 * in units of 1024 to the text height, and the factor k brings it to the pen's units.
 */
#include "swfcore/text/display_glyph_records.h"

#include <cmath>
#include <new>

#include "base/bx_assert.h"
#include "swfcore/as/player.h"
#include "swfcore/cxform.h"
#include "swfcore/display/character.h"
#include "swfcore/finite_guard.h"
#include "swfcore/matrix.h"
#include "swfcore/player_context.h"
#include "swfcore/render_handler.h"
#include "swfcore/shape/fill_style.h"
#include "swfcore/shape/line_style.h"
#include "swfcore/shape/shape_character_def.h"
#include "swfcore/text/bitmap_glyph_provider.h"
#include "swfcore/text/glyph_provider.h"
#include "swfcore/text/glyph_texture_cache.h"

namespace swfcore {

// Five x, y points, the last repeating the first to close the box: 448 wide and 688 high. Negative
// y lies above the baseline.
const float display_glyph_records_data::s_empty_char_box[10] = {32, 32, 480, 32, 480, -656, 32, -656, 32, 32};

namespace {

// What one call draws with: the handler, the providers' caches and the scaled paddings.
struct glyph_pass {
  render_handler* handler = nullptr;
  glyph_texture_cache* device_cache = nullptr;
  bitmap_glyph_texture_cache* bitmap_cache = nullptr;
  // Stays 1 when the context has no glyph provider.
  float scale = 1.0f;
  uint8_t glow = 0, blur_x = 0, blur_y = 0;
  float glow_padding = 0, x_padding = 0, y_padding = 0;
  const array<fill_style>* fills = nullptr;
  const array<line_style>* lines = nullptr;
  cxform cx;
  float pixel_scale = 1.0f;
};

// The record's glyph matrix at the pen: base · translation(pen) · scale(k), guarded.
matrix glyph_matrix(const matrix& base, bool pure_translation, float pen_x, float pen_y, float k) {
  matrix m = base;
  // Shortcut for an unscaled, unrotated base: its off-diagonal entries are already 0, so only the
  // translation and the diagonal change. A base at x 100 with the pen at 30 and k 0.02 gives x 130
  // and scale 0.02.
  if (pure_translation) {
    m.m_[0][2] = infinite_to_fzero(m.m_[0][2] + pen_x);
    m.m_[1][2] = infinite_to_fzero(m.m_[1][2] + pen_y);
    m.m_[0][0] = infinite_to_fzero(k);
    m.m_[1][1] = infinite_to_fzero(k);
    return m;
  }
  // The pen moves before the scaling because it is not in glyph units; k touches only the 2 × 2
  // part, never the translation.
  m.concatenate_translation(pen_x, pen_y);
  for (int r = 0; r < 2; ++r) {
    for (int c = 0; c < 2; ++c) m.m_[r][c] = infinite_to_fzero(m.m_[r][c] * k);
  }
  return m;
}

// A negative m_x_min marks a rectangle that no look-up has filled.
bool is_region(const rect& r) { return r.m_x_min >= 0.0f; }

rect no_region() { return rect(-1.0f, -1.0f, -1.0f, -1.0f); }

// A glyph image cut from a cache texture or its own; nothing for a cell the cache could
// not give or a glyph of size 0.
void draw_image_glyph(const glyph_pass& pass, const glyph& g, const matrix& m, bool zones, const rgba& c) {
  const rect& b = g.m_bounds;
  // Size 0 must leave here, since the size is a divisor below.
  if (!(b.m_x_max > 0.0f && b.m_y_max > 0.0f) || g.m_size == 0) return;
  bitmap_info* bitmap = g.m_bitmap.get_ptr();
  // Still in fractions of the region, shifted so that the glyph's origin lies at 0: bounds of
  // 0.1875 and 0.9375 give -0.1875 to 0.75.
  rect quad(-b.m_x_min, b.m_x_max - b.m_x_min, -b.m_y_min, b.m_y_max - b.m_y_min);
  const float u = 1024.0f / static_cast<float>(g.m_size);
  rect uv;
  float w = 0.0f, h = 0.0f;
  const bool device = pass.device_cache && bitmap == pass.device_cache->get_bitmap();
  // No cache can have supplied this bitmap, so it is the glyph's own texture and the bounds are
  // already its texture coordinates. When a bitmap cache exists, any bitmap other than the device
  // cache's is taken to be from it.
  if ((!pass.device_cache && !pass.bitmap_cache) || (!device && !pass.bitmap_cache)) {
    uv = rect(0.0f, b.m_x_max, 0.0f, b.m_y_max);
    w = static_cast<float>(bitmap->get_width());
    h = static_cast<float>(bitmap->get_height());
  } else {
    rect cell = no_region();
    if (device) {
      // The unfiltered region is looked up even when a filter is on, because w and h must be the
      // size without padding.
      glyph_texture_cache::filter_info plain;
      pass.device_cache->get_glyph_region(g.m_code, g.m_entity, g.m_size, plain, cell);
    } else {
      pass.bitmap_cache->get_glyph_region(g.m_code, g.m_entity, g.m_size, cell);
    }
    if (!is_region(cell)) return;
    w = cell.m_x_max - cell.m_x_min;
    h = cell.m_y_max - cell.m_y_min;
    if (w <= 0.0f || h <= 0.0f) return;
    uv = rect(cell.m_x_min, cell.m_x_min + b.m_x_max * w, cell.m_y_min, cell.m_y_min + b.m_y_max * h);
    if (device && (pass.blur_x || pass.blur_y || pass.glow)) {
      glyph_texture_cache::filter_info filtered;
      float px = pass.glow_padding, py = pass.glow_padding;
      // Blur goes before glow: with both set, only the blurred image is requested.
      if (pass.blur_x || pass.blur_y) {
        filtered.blur_x = pass.blur_x;
        filtered.blur_y = pass.blur_y;
        px = pass.x_padding;
        py = pass.y_padding;
      } else {
        filtered.glow = pass.glow;
      }
      rect padded = no_region();
      pass.device_cache->get_glyph_region(g.m_code, g.m_entity, g.m_size, filtered, padded);
      if (!is_region(padded)) return;
      // With w 16, m_x_max 0.9375 and a padding of 4, 15 + 4 = 19 texels are cut out. The quad
      // grows by 4/16 to match; dividing by w is needed because sx multiplies by it again.
      uv = rect(padded.m_x_min, padded.m_x_min + b.m_x_max * w + px, padded.m_y_min,
                padded.m_y_min + b.m_y_max * h + py);
      quad.m_x_max += px / w;
      quad.m_y_max += py / h;
    }
    // The size is read after the look-ups, which may have remade the texture.
    const float tw = static_cast<float>(bitmap->get_width());
    const float th = static_cast<float>(bitmap->get_height());
    uv.m_x_min /= tw;
    uv.m_x_max /= tw;
    uv.m_y_min /= th;
    uv.m_y_max /= th;
  }
  // Undoes the division of k by 20 that draw_records() makes for fonts with zones, so the image
  // keeps its size.
  const float zone = zones ? 20.0f : 1.0f;
  // At size 20 u is 51.2; a region 16 wide gives sx 819.2, so -0.1875 to 0.75 becomes -153.6 to
  // 614.4.
  const float sx = u * w * zone, sy = u * h * zone;
  quad.m_x_min *= sx;
  quad.m_x_max *= sx;
  quad.m_y_min *= sy;
  quad.m_y_max *= sy;
  pass.handler->draw_bitmap(m, bitmap, quad, uv, c);
}

void draw_glyph(const glyph_pass& pass, const text_glyph_record& record, const glyph& g, const matrix& m, float k,
                const rgba& c) {
  render_handler* handler = pass.handler;
  font* f = record.m_style.m_font.get_ptr();
  // Neither an outline nor an image: the box stands in, and the underline is skipped too.
  if (g.m_index == -1 && !g.m_bitmap.get_ptr()) {
    handler->set_matrix(m);
    handler->line_style_color(c);
    handler->draw_line_strip(display_glyph_records_data::s_empty_char_box, 5);
    return;
  }
  if (record.m_style.m_underline) {
    // The advance is in pen units while the matrix scales by k, so it is divided by k first: 10 at
    // k 0.02 gives 500. The line lies 60 units below the baseline.
    const float line[4] = {0.0f, 60.0f, g.m_advance / k, 60.0f};
    handler->set_matrix(m);
    handler->line_style_color(c);
    handler->draw_line_strip(line, 2);
  }
  if (!g.m_bitmap.get_ptr()) {
    // Without a font, or with a negative index, there is no shape and nothing is drawn.
    shape_character_def* shape = (g.m_index >= 0 && f) ? f->get_glyph_by_index(g.m_index) : nullptr;
    if (shape) shape->display(m, pass.cx, pass.pixel_scale, *pass.fills, *pass.lines);
    return;
  }
  if (g.m_kind == glyph::INLINE_PICTURE) {
    // The whole bitmap is shown, standing on the baseline and reaching up by m_y_max.
    handler->draw_bitmap(m, g.m_bitmap.get_ptr(), rect(0.0f, g.m_bounds.m_x_max, -g.m_bounds.m_y_max, 0.0f),
                         rect(0.0f, 1.0f, 0.0f, 1.0f), c);
    return;
  }
  draw_image_glyph(pass, g, m, f && f->has_zones(), c);
}

// The record's draw colour: its colour through the transform, then the override's.
rgba draw_color(const rgba& color, const cxform& cx, const rgba* color_override) {
  rgba c = cx.transform(color);
  if (color_override) {
    c.m_r = color_override->m_r;
    c.m_g = color_override->m_g;
    c.m_b = color_override->m_b;
    // The override's alpha scales the transformed one instead of replacing it, so a faded instance
    // stays faded: 128 and 128 give 16384 / 255 = 64.
    c.m_a = static_cast<uint8_t>((static_cast<int>(c.m_a) * color_override->m_a) / 255);
  }
  return c;
}

void draw_records(glyph_pass& pass, fill_style& fill, const matrix& base, array<text_glyph_record>& records,
                  movie_definition_sub* m, const rgba* color_override) {
  const bool pure_translation =
      base.m_[0][0] == 1.0f && base.m_[1][1] == 1.0f && base.m_[0][1] == 0.0f && base.m_[1][0] == 0.0f;
  // The pen carries on from record to record; a record moves it only along the axes it has an
  // offset for.
  float pen_x = 0.0f, pen_y = 0.0f;
  for (int r = 0; r < records.size(); ++r) {
    text_glyph_record& record = records[r];
    text_style& style = record.m_style;
    if (!style.m_font.get_ptr() && style.m_font_by_id) {
      // style refers to the caller's record, so a font found here is still there at the next draw.
      // A record whose font cannot be resolved is skipped, offsets included.
      style.resolve_font(m);
      if (!style.m_font.get_ptr()) continue;
    }
    font* f = style.m_font.get_ptr();
    // A text height of 240 at scale 1 gives 0.234, or 0.0117 for a font with zones.
    float k = style.m_text_height / (1024.0f * pass.scale);
    if (f && f->has_zones()) k /= 20.0f;
    if (style.m_has_x_offset) pen_x = style.m_x_offset;
    if (style.m_has_y_offset) pen_y = style.m_y_offset;
    // fill is the one element of pass.fills, used by outline glyphs. It takes the untransformed
    // colour because shape->display() receives the transform separately.
    fill.m_color = style.m_color;
    const rgba c = draw_color(style.m_color, pass.cx, color_override);
    for (int i = 0; i < record.m_glyphs.size(); ++i) {
      const glyph& g = record.m_glyphs[i];
      draw_glyph(pass, record, g, glyph_matrix(base, pure_translation, pen_x, pen_y, k), k, c);
      pen_x += g.m_advance;
    }
  }
}

}  // namespace

void display_glyph_records(const matrix* extra, character* instance, array<text_glyph_record>& records,
                           movie_definition_sub* m, const rgba* color_override, uint8_t glow, uint8_t blur_x,
                           uint8_t blur_y) {
  if (!s_render_handler || !instance) return;
  player* owner = instance->get_player();
  BX_ASSERT(owner);
  if (!owner) return;
  glyph_pass pass;
  pass.handler = s_render_handler;
  if (player_context* context = owner->get_context()) {
    if (context->m_glyph_provider) {
      pass.scale = context->m_glyph_provider->m_scale;
      pass.device_cache = context->m_glyph_provider->m_glyph_cache;
    }
    if (context->m_bitmap_glyph_provider) pass.bitmap_cache = context->m_bitmap_glyph_provider->m_glyph_cache;
  }
  // The outline glyphs' styles live in this call's storage.
  alignas(fill_style) unsigned char fill_storage[sizeof(fill_style)];
  array<fill_style> fills(reinterpret_cast<fill_style*>(fill_storage), 1);
  fills.resize(1);
  array<line_style> lines(nullptr, 0);
  pass.fills = &fills;
  pass.lines = &lines;
  matrix base = instance->get_world_matrix();
  // extra is applied beneath the world matrix, in the instance's own space.
  if (extra) base.concatenate(*extra);
  pass.cx = instance->get_world_cxform();
  pass.pixel_scale = instance->get_pixel_scale();
  pass.glow = glow;
  pass.blur_x = blur_x;
  pass.blur_y = blur_y;
  // The paddings are in texels of the scaled glyph image: a blur of 3 at scale 2 gives 12.
  pass.glow_padding = 2.0f * glow * pass.scale;
  pass.x_padding = 2.0f * blur_x * pass.scale;
  pass.y_padding = 2.0f * blur_y * pass.scale;
  draw_records(pass, fills[0], base, records, m, color_override);
  // pass.fills points at this array, so nothing may draw with the pass from here on.
  fills.resize(0);
}

}  // namespace swfcore
