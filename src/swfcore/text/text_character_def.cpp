/*
 * Turns static text tags into records of one style and its glyphs, and draws them through
 * display_glyph_records. The loader reads the id, lets the definition read the rest of the body
 * and then registers it with the movie. In the body, style records and glyph runs alternate, and
 * the running style is copied into each run's record.
 */
#include "swfcore/text/text_character_def.h"

#include "base/bx_alloc.h"
#include "base/bx_assert.h"
#include "base/bx_log.h"
#include "swfcore/movie/movie_definition.h"
#include "swfcore/stream.h"
#include "swfcore/text/display_glyph_records.h"
#include "swfcore/text/text_loaders.h"
#include "swfcore/text/text_stream.h"

namespace swfcore {

// A failed lookup leaves the font null, so a later call tries again; a null movie ends in the same
// logged error.
void text_style::resolve_font(movie_definition_sub* m) {
  if (m_font.get_ptr() || !m_font_by_id) return;
  BX_ASSERT(m_font_id >= 0);
  if (m) m_font = m->get_font(m_font_id);
  if (!m_font.get_ptr()) log_error("error: text style with undefined font; font_id = %d\n", m_font_id);
}

void csm_settings::read(stream* in, int tag_type) {
  BX_ASSERT(tag_type == 74);
  if (!in) return;
  m_use_flash_type = in->read_uint(2) != 0;
  m_grid_fit = static_cast<int32_t>(in->read_uint(3));
  in->read_uint(3);
  // The bit fields above fill one byte (2 + 3 + 3 bits); the rest is two 4-byte floats and a byte.
  // A shorter tag leaves thickness and sharpness as they were.
  if (bytes_left_in_tag(in) < 9) return;
  m_thickness = in->read_float();
  m_sharpness = in->read_float();
  in->read_u8();
}

text_character_def::text_character_def(player* owner, movie_definition_sub* m)
    : character_def(owner), m_root_def(m) {
  BX_ASSERT(m);
}

text_character_def::~text_character_def() {}

namespace {

// A style record's fields after its flags byte; false when the tag ends inside it.
bool read_style(stream* in, int tag_type, uint8_t flags, text_style* style) {
  const bool has_font = (flags & 0x08) != 0;
  const bool has_color = (flags & 0x04) != 0;
  const bool has_y = (flags & 0x02) != 0;
  const bool has_x = (flags & 0x01) != 0;
  // The font's 4 bytes are its id and its height. With all four flags set, tag 33 needs 4 + 4 + 2
  // + 2 = 12 bytes and tag 11 needs 11.
  const int needed = (has_font ? 4 : 0) + (has_color ? (tag_type == 33 ? 4 : 3) : 0) + (has_x ? 2 : 0) + (has_y ? 2 : 0);
  if (bytes_left_in_tag(in) < needed) return false;
  if (has_font) style->m_font_id = in->read_u16();
  if (has_color) {
    if (tag_type == 33) {
      style->m_color.read_rgba(in);
    } else {
      style->m_color.read_rgb(in);
    }
  }
  // Offsets are reset by each style record, whereas a font, colour or height that the record omits
  // keeps its earlier value.
  style->m_has_x_offset = has_x;
  style->m_x_offset = has_x ? static_cast<float>(in->read_s16()) : 0.0f;
  style->m_has_y_offset = has_y;
  style->m_y_offset = has_y ? static_cast<float>(in->read_s16()) : 0.0f;
  // The height belongs to the font flag but is stored after the offsets, so it must be read last.
  if (has_font) style->m_text_height = static_cast<float>(in->read_u16());
  return true;
}

}  // namespace

void text_character_def::read(stream* in, int tag_type, movie_definition_sub* m) {
  BX_ASSERT(m);
  BX_ASSERT(tag_type == 11 || tag_type == 33);
  if (!in) return;
  m_rect.read(in);
  m_matrix.read(in);
  if (bytes_left_in_tag(in) < 2) return;
  const int glyph_bits = in->read_u8();
  const int advance_bits = in->read_u8();
  // The stream reads fields of at most 32 bits: wider ones make the records unreadable.
  if (glyph_bits > 32 || advance_bits > 32) {
    log_error("error: text glyph fields of %d and %d bits\n", glyph_bits, advance_bits);
    return;
  }
  // Declared outside the loop so that one style record can build on the one before it.
  text_style style;
  bool last_was_style = false;
  while (bytes_left_in_tag(in) > 0) {
    // Glyph fields can end in the middle of a byte, while the next record starts on a whole one.
    in->align();
    const uint8_t first = in->read_u8();
    if (first == 0) break;
    if (!last_was_style) {
      if (!read_style(in, tag_type, first, &style)) break;
      last_was_style = true;
      continue;
    }
    m_records.resize(m_records.size() + 1);
    text_glyph_record& record = m_records.back();
    record.m_style = style;
    // Each glyph takes glyph_bits + advance_bits bits; a count the tag cannot hold is cut.
    int count = first;
    const int bits = glyph_bits + advance_bits;
    if (bits > 0) {
      // With 10 bytes left and 7 + 9 bits per glyph, at most 80 / 16 = 5 glyphs fit. Zero-width
      // fields skip this limit, but the count comes from one byte and cannot pass 255.
      const int most = static_cast<int>((static_cast<int64_t>(bytes_left_in_tag(in)) * 8) / bits);
      if (count > most) count = most;
    }
    record.m_glyphs.resize(count);
    for (int i = 0; i < count; ++i) {
      // The index is kept as a signed 16-bit value, so 0xFFFF becomes -1.
      record.m_glyphs[i].m_index = static_cast<int16_t>(static_cast<uint16_t>(in->read_uint(glyph_bits)));
      record.m_glyphs[i].m_advance = static_cast<float>(in->read_sint(advance_bits));
    }
    last_was_style = false;
  }
}

void text_character_def::display(character* instance) {
  display_glyph_records(&m_matrix, instance, m_records, m_root_def, nullptr, 0, 0, 0);
}

void text_character_def::get_bound(rect* bound) {
  if (bound) *bound = m_rect;
}

void text_character_def::csm_textsetting(stream* in, int tag_type) { m_csm.read(in, tag_type); }

void define_text_loader(stream* in, int tag_type, movie_definition_sub* m) {
  if (!in || !m) return;
  const int id = in->read_u16();
  smart_ptr<text_character_def> def(new (swf::MEMHINT_DEFAULT) text_character_def(m->get_player(), m));
  def->read(in, tag_type, m);
  // Reached even when read stopped early, so the id then names a text with the records read so
  // far.
  m->add_character(id, def.get_ptr());
}

}  // namespace swfcore
