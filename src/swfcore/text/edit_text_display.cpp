// Drawing a text field: its box, its glyph records (or their recorded draws), filter
// copies when no filter engine runs, the input cursor; and preloading its glyphs.
#include <cmath>

#include "swfcore/as/player.h"
#include "swfcore/display/root.h"
#include "swfcore/player_context.h"
#include "swfcore/render/render_cache.h"
#include "swfcore/render_handler.h"
#include "swfcore/text/display_glyph_records.h"
#include "swfcore/text/edit_text_character.h"
#include "swfcore/text/filter_engine.h"
#include "swfcore/text/glyph_provider.h"

namespace swfcore {

namespace {

float finite_or_zero(float v) { return std::isfinite(v) ? v : 0.0f; }

// The test is written as "not greater than 0" so that NaN also returns 0; the cast then sees only
// values below 255, for which it is defined.
uint8_t to_byte(float v) {
  if (!(v > 0)) return 0;
  if (v >= 255.0f) return 255;
  return static_cast<uint8_t>(v);
}

// 2147483520 is the largest float below 2^31, so anything from there up is saturated rather than
// cast out of range; v == v fails for NaN alone.
int truncate(float v) {
  if (!(v == v)) return 0;
  if (v >= 2147483520.0f) return 2147483647;
  if (v <= -2147483520.0f) return -2147483647 - 1;
  return static_cast<int>(v);
}

// The filter list of the field or of its nearest ancestor that has one.
const array<filter>* find_filters(character* ch) {
  // Lists are not merged: a field with a filter of its own takes nothing from its ancestors.
  for (character* c = ch; c; c = c->get_parent())
    if (c->get_effect().m_filters.size() > 0) return &c->get_effect().m_filters;
  return nullptr;
}

rgba filter_rgba(const filter_color& c) { return rgba(c.m_r, c.m_g, c.m_b, c.m_a); }

}  // namespace

void edit_text_character::draw_box() {
  const rect& b = m_def->m_rect;
  s_render_handler->set_matrix(get_world_matrix());
  s_render_handler->set_cxform(get_world_cxform());
  s_render_handler->fill_style_color(0, m_background_color);
  // A strip wants its corners in zigzag order, both y_min ones and then both y_max ones; the
  // outline below goes round the box and repeats its first corner to close it.
  const float strip[8] = {b.m_x_min, b.m_y_min, b.m_x_max, b.m_y_min, b.m_x_min, b.m_y_max, b.m_x_max, b.m_y_max};
  s_render_handler->draw_mesh_strip(strip, 4);
  s_render_handler->fill_style_disable(0);
  s_render_handler->line_style_color(rgba(0, 0, 0, 255));
  s_render_handler->line_style_width(0);
  const float outline[10] = {b.m_x_min, b.m_y_min, b.m_x_max, b.m_y_min, b.m_x_max,
                             b.m_y_max, b.m_x_min, b.m_y_max, b.m_x_min, b.m_y_min};
  s_render_handler->draw_line_strip(outline, 5);
}

void edit_text_character::draw_text() {
  movie_definition_sub* movie = m_def->m_root_def;
  bool plain = true;
  const array<filter>* filters = filter_engine::s_instance ? nullptr : find_filters(this);
  if (filters) {
    // Drawn from last to first, so that the first filter's copy lies over the others, and the
    // plain text over them all.
    for (int i = filters->size() - 1; i >= 0; --i) {
      const filter& flt = (*filters)[i];
      matrix shift;
      const rgba color = filter_rgba(flt.m_color);
      if (flt.m_id == filter::DROP_SHADOW) {
        const int bx = truncate(flt.m_blur_x), by = truncate(flt.m_blur_y);
        // Pixels to twips: blur 4, distance 10 and angle 0 give (-4 + 10) * 20 = 120 twips along
        // x.
        shift.m_[0][2] = finite_or_zero((-bx + flt.m_distance * std::cos(flt.m_angle)) * 20.0f);
        shift.m_[1][2] = finite_or_zero((-by + flt.m_distance * std::sin(flt.m_angle)) * 20.0f);
        display_glyph_records(&shift, this, m_glyph_records, movie, &color, 0, static_cast<uint8_t>(bx),
                              static_cast<uint8_t>(by));
      } else if (flt.m_id == filter::BLUR) {
        const uint8_t bx = to_byte(flt.m_blur_x), by = to_byte(flt.m_blur_y);
        // A blur of no size draws no copy and leaves plain set, so the sharp text still appears.
        if (bx == 0 && by == 0) continue;
        shift.m_[0][2] = -bx * 20.0f;
        shift.m_[1][2] = -by * 20.0f;
        display_glyph_records(&shift, this, m_glyph_records, movie, nullptr, 0, bx, by);
        // The blurred copy stands in for the text itself, while shadows and glows lie under it and
        // leave plain alone.
        plain = false;
      } else if (flt.m_id == filter::GLOW) {
        // Strength 10 keeps the colour's alpha: alpha 200 at strength 5 gives 100, and at strength
        // 20 it gives 400, capped to 255.
        int alpha = truncate(flt.m_color.m_a * (flt.m_strength / 10.0f));
        if (alpha > 254) alpha = 255;
        if (alpha <= 0) continue;
        rgba glow_color = color;
        glow_color.m_a = static_cast<uint8_t>(alpha);
        const int bx = truncate(flt.m_blur_x), by = truncate(flt.m_blur_y);
        shift.m_[0][2] = finite_or_zero(-bx * 20.0f);
        shift.m_[1][2] = finite_or_zero(-by * 20.0f);
        const uint8_t glow = to_byte(flt.m_blur_x > flt.m_blur_y ? flt.m_blur_x : flt.m_blur_y);
        display_glyph_records(&shift, this, m_glyph_records, movie, &glow_color, glow, 0, 0);
      }
    }
  }
  if (plain && m_glyph_records.size() > 0)
    display_glyph_records(nullptr, this, m_glyph_records, movie, nullptr, 0, 0, 0);
}

void edit_text_character::display() {
  if (!m_def) return;
  root* r = get_parent() ? get_root() : nullptr;
  // While the buffered texts are being flushed the field must draw itself; without that test it
  // would only queue itself again. A field with no parent has no root here and is drawn at once,
  // as when filter_engine::render has detached it.
  if (r && r->m_text_buffering_enabled && !r->m_flushing_text) {
    r->m_buffered_texts.push_back(smart_ptr<character>(this));
    return;
  }
  if (!s_render_handler) return;
  if (m_def->m_border) draw_box();
  player* owner = get_player();
  player_context* context = owner ? owner->get_context() : nullptr;
  const bool unit_scale = context && context->m_glyph_provider && context->m_glyph_provider->m_scale == 1.0f;
  s_render_handler->set_snap_to_pixels(unit_scale && m_def->m_csm.m_grid_fit != 0);
  const bool caching = owner && owner->m_render_caching;
  if (caching && m_render_cache->is_valid(this)) {
    s_render_handler->draw(m_render_cache);
  } else {
    // Draws are recorded only between these two calls. The box before them and the cursor after
    // them stay out of the recording and are drawn afresh each time; leaving the cache set would
    // let later draws into it.
    if (caching) s_render_handler->set_render_cache(m_render_cache);
    draw_text();
    if (caching) s_render_handler->set_render_cache(nullptr);
  }
  if (m_has_focus) show_cursor();
  if (get_custom() && get_custom()->m_display_callback) do_display_callback();
}

void edit_text_character::preload_glyphs(const filter* flt) {
  player* owner = get_player();
  player_context* context = owner ? owner->get_context() : nullptr;
  array<uint16_t> codes;
  for (int i = 0; i < m_glyph_records.size(); ++i) {
    const text_glyph_record& record = m_glyph_records[i];
    // Also keeps &codes[0] below from being taken on an empty array.
    if (record.m_glyphs.size() == 0) continue;
    codes.resize(record.m_glyphs.size());
    for (int k = 0; k < record.m_glyphs.size(); ++k) codes[k] = record.m_glyphs[k].m_code;
    preload_glyph_codes(context, &codes[0], codes.size(), record.m_style.m_font.get_ptr(),
                        text_pixel_size(record.m_style.m_text_height), flt);
  }
}

// Goes through the field's own filters only, not an ancestor's as find_filters does; the closing
// call with null asks for the unfiltered glyphs.
void edit_text_character::preload_glyphs() {
  const array<filter>& filters = get_effect().m_filters;
  for (int i = 0; i < filters.size(); ++i) preload_glyphs(&filters[i]);
  preload_glyphs(nullptr);
}

}  // namespace swfcore
