// Laying a text field's text out into glyph records: runs of plain text (or the HTML
// reader's runs and pictures) placed glyph after glyph on pen lines, broken at line breaks,
// wrapped at the box's width and aligned line by line.
#include <cstring>

#include "base/bx_log.h"
#include "base/utf8.h"
#include "swfcore/as/player.h"
#include "swfcore/display/root.h"
#include "swfcore/movie/bitmap_character.h"
#include "swfcore/movie/font.h"
#include "swfcore/movie/texture_substitution.h"
#include "swfcore/player_context.h"
#include "swfcore/render/render_cache.h"
#include "swfcore/render_handler.h"
#include "swfcore/text/edit_text_character.h"
#include "swfcore/text/glyph.h"
#include "swfcore/text/glyph_provider.h"

namespace swfcore {

namespace {

// The glyph code of a character no font can hold (a noncharacter, never decoded from text).
const uint16_t kNoCharacterCode = 0xFFFF;

// Twips to a signed 32-bit run size, saturated.
int run_size(float twips) {
  // Saturates because casting a float outside the int range is undefined; NaN becomes 0.
  if (!(twips == twips)) return 0;
  if (twips >= 2147483520.0f) return 2147483647;
  if (twips <= -2147483520.0f) return -2147483647 - 1;
  return static_cast<int>(twips);
}

// Without a player, context or provider the scale is 1, which leaves the division in append_text
// without effect.
float provider_scale(player* owner) {
  player_context* context = owner ? owner->get_context() : nullptr;
  if (!context || !context->m_glyph_provider) return 1.0f;
  return context->m_glyph_provider->m_scale;
}

// The rectangle only grows, so format_text has to reset it before a layout.
void take_in(rect* r, float x, float y) {
  if (x < r->m_x_min) r->m_x_min = x;
  if (x > r->m_x_max) r->m_x_max = x;
  if (y < r->m_y_min) r->m_y_min = y;
  if (y > r->m_y_max) r->m_y_max = y;
}

// Step 1 of a run or picture: the last record's style carried on; a baseline B below the
// line's lowers the whole line to it.
void start_record(array<text_glyph_record>& records, text_glyph_record* r, float baseline) {
  r->m_style.m_y_offset = baseline;
  if (records.size() == 0) return;
  text_glyph_record& last = records.back();
  r->m_style = last.m_style;
  // A higher baseline is ignored: after a run at 480, one that would sit at 240 on the same line
  // is put at 480 too, so that small and large text share a baseline.
  if (!(baseline > last.m_style.m_y_offset)) return;
  // Equal offsets mark the records of one line. The exact float comparison holds because offsets
  // within a line are copied from record to record, not worked out again.
  const float old = last.m_style.m_y_offset;
  for (int i = records.size() - 1; i >= 0 && records[i].m_style.m_y_offset == old; --i)
    records[i].m_style.m_y_offset = baseline;
  r->m_style.m_y_offset = baseline;
}

}  // namespace

// Rebuilds the whole layout from the text: pen, line start, wrap point and bounds are reset first,
// because append_text and append_image carry them on from one run to the next.
void edit_text_character::format_text(bool html) {
  // The recorded draws belong to the old glyph records, so both generations are overwritten before
  // anything new is laid out.
  m_render_cache->m_glyph_cache_generation = ~0ull;
  m_render_cache->m_bitmap_glyph_cache_generation = ~0ull;
  // The glyph arrays of the records laid out last keep their room for the next layout.
  for (int i = 0; i < m_glyph_records.size(); ++i) {
    m_spare_glyphs.push_back(array<glyph>());
    // Swapping with the empty array just added moves the glyphs over without copying them; this
    // has to happen before the records are dropped below.
    m_spare_glyphs.back().swap(m_glyph_records[i].m_glyphs);
    m_spare_glyphs.back().resize(0);  // the room only: no glyph (nor its picture) is held
  }
  m_glyph_records.resize(0);
  m_pen_x = m_pen_y = 0;
  m_line_start = 0;
  m_wrap_record = 0;
  // -1 means that the line has no space to wrap at yet.
  m_wrap_glyph = -1;
  reset_bounding_box(0, 0);
  // Leaves a field without a font with no records and empty bounds, rather than with its last
  // layout.
  if (!m_font) return;
  if (html) {
    html_reader reader;
    reader.parse(this);
    reader.m_stack.resize(0);
  } else {
    text_attributes plain;
    plain.m_font = m_font;
    plain.m_size = run_size(m_text_height);
    plain.m_color = m_color;
    plain.m_underline = false;
    append_text(m_text, plain, false);
  }
  // The last line has no break after it to align it, so that is done here.
  align_line(m_alignment, m_line_start, m_pen_x);
  if (m_def && !m_def->m_multiline && m_glyph_records.size() >= 2) {
    // Starting at 0, the search ignores negative baselines.
    float m = 0;
    for (int i = 0; i < m_glyph_records.size(); ++i) {
      const text_style& st = m_glyph_records[i].m_style;
      if (st.m_has_y_offset && st.m_y_offset > m) m = st.m_y_offset;
    }
    const text_style& first = m_glyph_records[0].m_style;
    // Worked out before the loop below moves the first record. With the first baseline at 240, a
    // text height of 240 and the lowest baseline at 480, d is 240 - 120 - 240 = -120, and every
    // baseline moves up by 120.
    const float d = first.m_y_offset - 0.5f * first.m_text_height - 0.5f * m;
    for (int i = 0; i < m_glyph_records.size(); ++i)
      if (m_glyph_records[i].m_style.m_has_y_offset) m_glyph_records[i].m_style.m_y_offset += d;
  }
  root* r = get_parent() ? get_root() : nullptr;
  if (r && r->m_auto_load_glyphs_enabled) preload_glyphs();
}

// The record joins the field's records with its glyphs, and the record being laid out
// takes a spare glyph array in their place: no glyph array is copied.
void edit_text_character::push_record(text_glyph_record& r) {
  m_glyph_records.push_back(text_glyph_record());
  text_glyph_record& added = m_glyph_records.back();
  added.m_style = r.m_style;
  added.m_glyphs.swap(r.m_glyphs);
  if (m_spare_glyphs.size() > 0) {
    r.m_glyphs.swap(m_spare_glyphs.back());
    m_spare_glyphs.pop_back();
  }
}

// Lays one run from the pen onwards and leaves the pen at its end, so that the next run or picture
// continues there. Broken and wrapped lines are pushed as records on the way, the last piece at
// the end.
void edit_text_character::append_text(const bx_string& run, const text_attributes& a, bool html) {
  font* f = a.m_font.get_ptr();
  if (!f) return;
  const float size = static_cast<float>(a.m_size);
  // Turns font units into twips: at size 240 and scale 1, s is 240 / 1024, so an advance of 512
  // makes 120 twips. Fonts with zones are divided by a further 20.
  float s = size / (1024.0f * provider_scale(get_player()));
  if (f->has_zones()) s /= 20.0f;
  const float units = f->get_units_per_em();
  float line_height = units != 0 ? size * (f->get_height() / units) : 0.0f;
  // Falls back to the text size if the font gives no height, so that lines do not land on top of
  // each other.
  if (line_height == 0) line_height = size;
  const float gap = m_leading + s * f->m_leading;
  const float baseline = m_pen_y + size + (f->m_leading - f->m_descent) * s;
  // The 80 twips taken off must agree with those in align_line, or wrapped lines would be aligned
  // to another width: a box of 2000 with no right margin wraps at 1920.
  const float wrap_limit = (m_def ? m_def->m_rect.m_x_max - m_def->m_rect.m_x_min : 0.0f) - m_right_margin - 80.0f;
  const float paragraph = m_left_margin + m_indent > 0 ? m_left_margin + m_indent : 0.0f;
  const int pixel_size = text_pixel_size(size);

  // The record being laid out is the field's own, so that its glyph array keeps its room
  // from one layout to the next (a HUD field's text changes frame after frame).
  text_glyph_record& r = m_layout_record;
  r.m_style = text_style();
  r.m_glyphs.resize(0);
  // Must come before the assignments below: it copies the last record's whole style, of which only
  // the baseline is meant to stay.
  start_record(m_glyph_records, &r, baseline);
  r.m_style.m_font = a.m_font;
  r.m_style.m_x_offset = paragraph + m_pen_x;
  r.m_style.m_text_height = size;
  r.m_style.m_color = a.m_color;
  r.m_style.m_underline = a.m_underline;
  r.m_style.m_has_x_offset = r.m_style.m_has_y_offset = r.m_style.m_font_by_id = true;
  // Kept so that restart can give each further line the run's own style with just its position
  // changed.
  const text_style attributes = r.m_style;
  float x = r.m_style.m_x_offset, y = r.m_style.m_y_offset;
  const float x0 = x, y0 = y;
  m_cursor_x = x0;
  m_cursor_y = y0;
  int counter = 0;
  // Starts afresh in each run, so no kerning pair is formed from characters of two runs.
  int previous = -1;
  auto restart = [&](float rx, float ry) {
    r.m_glyphs.resize(0);
    r.m_style = attributes;
    r.m_style.m_x_offset = rx;
    r.m_style.m_y_offset = ry;
  };

  const char* cursor = run.c_str();
  for (;;) {
    uint32_t c = decode_next_unicode_character(&cursor);
    if (c == 0) break;
    // Fonts hold glyphs and kerning pairs for 16-bit codes only: a code beyond them has
    // neither, and must not stand for the character of its low 16 bits.
    const bool beyond_fonts = c > 0xFFFF;
    if (!beyond_fonts && previous <= 0xFFFF) x += f->get_kerning_adjustment(previous, static_cast<int>(c)) * s;
    int next_previous = static_cast<int>(c);
    if (c == 10 || c == 13) {
      // CR LF makes one break: the LF is skipped and, through continue, not counted for the cursor
      // either. Setting previous to 10 lets another LF after it break the line again.
      if (c == 10 && previous == 13) {
        previous = 10;
        continue;
      }
      push_record(r);
      // Aligns from m_line_start to the last record, so the finished line must already be pushed
      // and the next one must not.
      align_line(m_alignment, m_line_start, x);
      x = paragraph;
      y += line_height + gap;
      restart(x, y);
      m_wrap_glyph = -1;
      m_line_start = m_wrap_record = m_glyph_records.size();
    } else if (c == 8) {
      // The last glyph stays in the record but gives its width back, so the next one is placed
      // over it; with its advance at 0, a second such character takes nothing more off.
      if (r.m_glyphs.size() > 0) {
        x -= r.m_glyphs.back().m_advance;
        r.m_glyphs.back().m_advance = 0;
      }
    } else {
      uint16_t g = beyond_fonts ? kNoCharacterCode : static_cast<uint16_t>(c);
      float factor = 1.0f;
      if (c == 32 || c == 17) {
        // Remembers the space as the wrap point by the index its record will have once pushed.
        // Code 17 is a wrap point too, but its factor of 0 gives it no width.
        m_wrap_record = m_glyph_records.size();
        m_wrap_glyph = r.m_glyphs.size();
        g = 32;
        factor = c == 32 ? 1.0f : 0.0f;
        next_previous = 32;
      } else if (c == 160) {
        g = 32;
        next_previous = 32;
      } else if (c == '&' && html && std::strncmp(cursor, "nbsp;", 5) == 0) {
        // The decoder has already passed the ampersand, so only the five characters after it are
        // compared and skipped.
        cursor += 5;
        g = 32;
        next_previous = 32;
      }
      glyph gl;
      const bool found = !beyond_fonts && pixel_size >= 1 && f->get_glyph(&gl, g, pixel_size);
      if (!found && s_log_count < kMaxMissingGlyphLogs) {
        ++s_log_count;
        log_error(
            "edit_text_character::display() -- missing glyph for char %d -- make sure character shapes for font %s are "
            "being exported into your SWF file!\n",
            static_cast<int>(c), f->m_name.c_str());
      }
      gl.m_advance = (gl.m_advance + m_letter_spacing) * factor * s;
      gl.m_code = g;
      gl.m_size = static_cast<uint16_t>(pixel_size);
      // A character without a glyph still gets its entry, so indices into the record keep step
      // with the text.
      r.m_glyphs.push_back(gl);
      const float next_x = x + gl.m_advance;
      // A glyph ending exactly on the limit wraps: with a limit of 1920, an advance of 120 from
      // 1800 goes to the next line.
      if (wrap_limit > next_x) {
        x = next_x;
      } else {
        // The glyph that did not fit is already in this record, so the record is pushed whole and
        // the tail is then moved from it into the new line.
        push_record(r);
        y += line_height + gap;
        // A wrapped line starts at the left margin alone; the indent applies only after a real
        // break.
        x = m_left_margin;
        restart(x, y);
        const int last = m_glyph_records.size() - 1;
        text_glyph_record& wrapped = m_glyph_records[last];
        float w = next_x;
        // A word longer than the line has no space to break at, so only the glyph that overflowed
        // moves down.
        if (m_wrap_glyph == -1) {
          const glyph moved = wrapped.m_glyphs.back();
          r.m_glyphs.push_back(moved);
          x += moved.m_advance;
          w -= moved.m_advance;
          wrapped.m_glyphs.pop_back();
        } else {
          // If the last space lies in an earlier record of the line, this whole record moves down;
          // otherwise only what follows the space does.
          const bool here = m_wrap_record == last;
          if (m_wrap_record >= 0 && m_wrap_record <= last && m_wrap_glyph < m_glyph_records[m_wrap_record].m_glyphs.size())
            w -= m_glyph_records[m_wrap_record].m_glyphs[m_wrap_glyph].m_advance;
          // Take "ab cd" with advances of 100 and a limit of 450: d ends at 500, c and d move, the
          // space is dropped, the old record keeps two glyphs and w falls from 500 to 200.
          for (int k = here ? m_wrap_glyph + 1 : 0; k < wrapped.m_glyphs.size(); ++k) {
            r.m_glyphs.push_back(wrapped.m_glyphs[k]);
            x += wrapped.m_glyphs[k].m_advance;
            w -= wrapped.m_glyphs[k].m_advance;
          }
          const int keep = here ? m_wrap_glyph : 0;
          if (keep < wrapped.m_glyphs.size()) wrapped.m_glyphs.resize(keep);
        }
        align_line(m_alignment, m_line_start, w);
        m_wrap_glyph = -1;
        m_line_start = m_wrap_record = m_glyph_records.size();
      }
    }
    // Read after any wrapping, so the cursor follows a glyph moved to the next line; with m_cursor
    // at 0 it stays at the run's start.
    if (counter < m_cursor) {
      m_cursor_x = x;
      m_cursor_y = y;
    }
    ++counter;
    take_in(&m_text_bounds, x, y + f->m_descent * s);
    previous = next_previous;
  }
  m_cursor_x += f->m_leading * s;
  // Takes off what the baseline added to the pen, which brings the cursor from the baseline up to
  // the top of the line.
  m_cursor_y -= size + (f->m_leading - f->m_descent) * s;
  push_record(r);
  r.m_style = text_style();  // holds no font between layouts
  r.m_glyphs.resize(0);
  // The pen advances by the distance covered, as x0 already includes the paragraph's margin and
  // indent.
  m_pen_x += x - x0;
  m_pen_y += y - y0;
}

void edit_text_character::align_line(int alignment, int first_record, float width) {
  if (alignment == edit_text_character_def::ALIGN_LEFT || !m_def) return;
  const float space = (m_def->m_rect.m_x_max - m_def->m_rect.m_x_min) - m_right_margin - width - 80.0f;
  float shift = 0;
  if (alignment == edit_text_character_def::ALIGN_RIGHT) shift = space;
  else if (alignment == edit_text_character_def::ALIGN_CENTER) shift = space * 0.5f;
  for (int i = first_record < 0 ? 0 : first_record; i < m_glyph_records.size(); ++i)
    if (m_glyph_records[i].m_style.m_has_x_offset) m_glyph_records[i].m_style.m_x_offset += shift;
  m_cursor_x += shift;
}

// An exported bitmap comes before the loader callback; if neither yields a picture, nothing is
// added and the pen stays put.
void edit_text_character::append_image(const bx_string& source, int width, int height) {
  smart_ptr<bitmap_info> picture;
  bitmap_character* exported = cast_to<bitmap_character>(find_exported_resource(source));
  if (exported) {
    picture = exported->get_bitmap_info();
  } else if (get_texture_loader_callback() && s_render_handler) {
    strova::video::ITexture* texture = get_texture_loader_callback()(source.c_str(), width, height);
    if (texture) picture = s_render_handler->create_bitmap_info_texture(texture);
  }
  if (!picture) return;
  // Sizes not given are taken from the picture, but only after the loader was asked with the
  // original values.
  if (width <= 0) width = picture->get_width();
  if (height <= 0) height = picture->get_height();
  glyph gl;
  gl.m_advance = static_cast<float>(width) * 20.0f;
  gl.m_bitmap = picture;
  gl.m_bounds = rect(0, static_cast<float>(width) * 20.0f, 0, static_cast<float>(height) * 20.0f);
  gl.m_size = 1024;
  gl.m_index = -1;
  gl.m_code = 65535;
  gl.m_kind = glyph::INLINE_PICTURE;
  text_glyph_record r;
  // The picture stands on the baseline, so one taller than the line so far lowers the whole line.
  start_record(m_glyph_records, &r, static_cast<float>(height) * 20.0f + m_pen_y);
  const float paragraph = m_left_margin + m_indent > 0 ? m_left_margin + m_indent : 0.0f;
  r.m_style.m_x_offset = paragraph + m_pen_x;
  // start_record has carried over the previous run's style, so font, colour and underline are
  // replaced here.
  r.m_style.m_font = nullptr;
  r.m_style.m_color = rgba(255, 255, 255, 255);
  r.m_style.m_underline = false;
  r.m_style.m_text_height = 1024.0f;
  r.m_style.m_has_x_offset = r.m_style.m_has_y_offset = true;
  r.m_style.m_font_by_id = false;
  r.m_glyphs.push_back(gl);
  push_record(r);
  // The picture itself is not tested against the wrap limit; text after it wraps from the advanced
  // pen.
  m_pen_x += static_cast<float>(width) * 20.0f;
}

}  // namespace swfcore
