/*
 * Parses font tags into glyph outlines, a map from character code to glyph index, advances,
 * kerning pairs and alignment zones. The defining tag must come first, because its glyph count
 * sizes the tables that the later font-info and zone tags fill. Counts taken from the file are cut
 * to what the tag can still hold, and a tag that ends early leaves the remaining tables empty or
 * at their defaults. Lookups afterwards only read these tables.
 */
#include "swfcore/movie/font.h"

#include "base/bx_alloc.h"
#include "base/bx_assert.h"
#include "swfcore/movie/movie_definition.h"
#include "swfcore/rect.h"
#include "swfcore/shape/shape_character_def.h"
#include "swfcore/stream.h"
#include "swfcore/text/text_stream.h"

namespace swfcore {

// The starting name matters because the oldest defining tag, 10, carries none. Such a font keeps
// this name until a font-info tag replaces it.
font::font(player* owner)
    : character_def(owner),
      m_name("Times New Roman"),
      m_owning_movie(nullptr),
      m_small_text(false),
      m_shift_jis(false),
      m_ansi(true),
      m_italic(false),
      m_bold(false),
      m_wide_codes(false),
      m_ascent(0.0f),
      m_descent(0.0f),
      m_leading(0.0f),
      m_csm_table_hint(0) {}

font::~font() {}

void font::read(stream* in, int tag_type, movie_definition_sub* m) {
  m_owning_movie = m;
  if (tag_type != 10 && tag_type != 48 && tag_type != 75) {
    BX_ASSERT(tag_type == 10 || tag_type == 48 || tag_type == 75);
    return;
  }
  if (!in || !m) return;
  if (tag_type == 10) {
    read_define_font(in, m);
  } else {
    read_define_font2(in, tag_type, m);
  }
}

namespace {

// Reads the outline of each glyph at base + its offset; false when an offset leads out of
// the tag (the reading of the tag then ends).
bool read_shapes(stream* in, int base, const array<uint32_t>& offsets, int shape_type, movie_definition_sub* m,
                 array<smart_ptr<shape_character_def> >* glyphs) {
  const int end = in->get_tag_end_position();
  for (int i = 0; i < offsets.size(); ++i) {
    // The sum is taken in 64 bits because a 32-bit offset from the file could overflow an int.
    // Glyphs must already have a slot for each offset; on a bad offset the outlines read so far
    // stay and the later slots remain null.
    const int64_t at = static_cast<int64_t>(base) + offsets[i];
    if (at >= end) return false;
    in->set_position(static_cast<int>(at));
    shape_character_def* shape = new (swf::MEMHINT_DEFAULT) shape_character_def(m->get_player());
    (*glyphs)[i] = shape;
    shape->read(in, shape_type, false, m);
  }
  return true;
}

}  // namespace

void font::read_define_font(stream* in, movie_definition_sub* m) {
  // Taken before the first offset is read, since the offsets count from the start of the table
  // itself.
  const int base = in->get_position();
  if (bytes_left_in_tag(in) < 2) return;
  // The first offset is also the table's length in bytes. A value of 8 means 4 glyphs, and because
  // this entry has been consumed, three more follow.
  const int first = in->read_u16();
  // The offset table ends where the first shape starts; it cannot be longer than the tag.
  int count = first / 2;
  // The 2 bytes already read are added back: with 10 bytes left, at most 6 entries can exist.
  const int most = (bytes_left_in_tag(in) + 2) / 2;
  if (count > most) count = most;
  array<uint32_t> offsets;
  if (count > 0) {
    offsets.resize(count);
    offsets[0] = static_cast<uint32_t>(first);
    for (int i = 1; i < count; ++i) offsets[i] = in->read_u16();
  }
  m_glyphs.resize(count);
  // When the movie does not want outlines, the glyph array still gets its full count with null
  // entries, because the code table and zones are sized by it.
  if (m->get_create_font_shapes() == 0) read_shapes(in, base, offsets, 2, m, &m_glyphs);
}

void font::read_define_font2(stream* in, int tag_type, movie_definition_sub* m) {
  (void)tag_type;
  // The eight flags are read one bit at a time, so the order of these statements is the layout of
  // the byte and must not change.
  const bool has_layout = in->read_uint(1) != 0;
  m_shift_jis = in->read_uint(1) != 0;
  m_small_text = in->read_uint(1) != 0;
  m_ansi = in->read_uint(1) != 0;
  const bool wide_offsets = in->read_uint(1) != 0;
  m_wide_codes = in->read_uint(1) != 0;
  m_italic = in->read_uint(1) != 0;
  m_bold = in->read_uint(1) != 0;
  in->read_u8();  // language code
  const int name_length = bounded_count(in, in->read_u8(), 1);
  in->read_string_with_length(name_length, &m_name);
  if (bytes_left_in_tag(in) < 2) return;
  const int offset_bytes = wide_offsets ? 4 : 2;
  // The offsets and the code table offset must fit in what is left of the tag.
  int count = in->read_u16();
  // Glyph offsets and the code table offset both count from here, just behind the glyph count.
  const int base = in->get_position();
  // One offset's worth of bytes is held back for the code table offset. With 2-byte offsets and 20
  // bytes left, at most 9 glyphs fit. The result can turn negative in a very short tag, which the
  // next line maps to 0.
  const int most = (bytes_left_in_tag(in) - offset_bytes) / offset_bytes;
  if (count > most) count = most > 0 ? most : 0;
  array<uint32_t> offsets;
  offsets.resize(count);
  for (int i = 0; i < count; ++i) offsets[i] = wide_offsets ? in->read_u32() : in->read_u16();
  if (bytes_left_in_tag(in) < offset_bytes) {
    m_glyphs.resize(count);
    return;
  }
  const uint32_t code_table_offset = wide_offsets ? in->read_u32() : in->read_u16();
  m_glyphs.resize(count);
  const int64_t code_table = static_cast<int64_t>(base) + code_table_offset;
  if (m->get_create_font_shapes() == 0) {
    if (!read_shapes(in, base, offsets, 22, m, &m_glyphs)) return;
    // After the last outline the stream has to stand exactly on the code table. If it does not,
    // the outlines are kept, but codes and layout are not read.
    if (in->get_position() != code_table) return;
  } else {
    // Compared in 64 bits before the cast to int, so a huge offset cannot wrap to a valid
    // position.
    if (code_table >= in->get_tag_end_position()) return;
    in->set_position(static_cast<int>(code_table));
  }
  // The layout directly follows the code table, so the codes must be consumed first even if only
  // the layout matters.
  read_code_table(in);
  if (has_layout) read_layout(in);
}

void font::read_layout(stream* in) {
  const int count = m_glyphs.size();
  // Ascent, descent, leading, the advances and at least a 1-byte bound per glyph.
  if (bytes_left_in_tag(in) < 6 + 3 * count) return;
  m_ascent = static_cast<float>(in->read_s16());
  m_descent = static_cast<float>(in->read_s16());
  m_leading = static_cast<float>(in->read_s16());
  m_advance_table.resize(count);
  for (int i = 0; i < count; ++i) m_advance_table[i] = static_cast<float>(in->read_s16());
  // Glyph bounds vary in length, so they are parsed only to reach the kerning table, and their
  // values are thrown away.
  rect dropped;
  for (int i = 0; i < count && bytes_left_in_tag(in) > 0; ++i) dropped.read(in);
  if (bytes_left_in_tag(in) < 2) return;
  const int code_bytes = m_wide_codes ? 2 : 1;
  // A pair takes 6 bytes with wide codes and 4 with narrow ones.
  const int kerning_count = bounded_count(in, in->read_u16(), 2 * code_bytes + 2);
  for (int i = 0; i < kerning_count; ++i) {
    kerning_pair k;
    k.char0 = m_wide_codes ? in->read_u16() : in->read_u8();
    k.char1 = m_wide_codes ? in->read_u16() : in->read_u8();
    const float adjustment = static_cast<float>(in->read_s16());
    m_kerning_pairs.set(k, adjustment);
  }
}

void font::read_code_table(stream* in) {
  // The table is meant to be filled once, either by the defining tag or by a later font-info tag.
  // Both m_wide_codes and the glyph count must be set before this call, as they fix the entry size
  // and the number of entries.
  BX_ASSERT(m_code_table.size() == 0);
  const int code_bytes = m_wide_codes ? 2 : 1;
  // A table that runs past the tag end is read no further than the tag holds.
  const int count = bounded_count(in, m_glyphs.size(), code_bytes);
  for (int i = 0; i < count; ++i) {
    if (m_wide_codes) {
      m_code_table.set(in->read_u16(), static_cast<int16_t>(i));
    } else {
      m_code_table.add(in->read_u8(), static_cast<int16_t>(i));
    }
  }
}

void font::read_font_info(stream* in, int tag_type) {
  BX_ASSERT(tag_type == 13 || tag_type == 62);
  if (!in) return;
  const int name_length = bounded_count(in, in->read_u8(), 1);
  in->read_string_with_length(name_length, &m_name);
  if (bytes_left_in_tag(in) < 1) return;
  const uint8_t flags = in->read_u8();
  m_small_text = (flags & 0x20) != 0;
  m_shift_jis = (flags & 0x10) != 0;
  m_ansi = (flags & 0x08) != 0;
  m_italic = (flags & 0x04) != 0;
  m_bold = (flags & 0x02) != 0;
  m_wide_codes = (flags & 0x01) != 0;
  // This byte has to be consumed, or it would be taken for the start of the first character code.
  if (tag_type == 62) in->read_u8();  // language code
  read_code_table(in);
}

void font::read_font_alignzones(stream* in, int tag_type) {
  BX_ASSERT(tag_type == 73);
  if (!in) return;
  // Two bits carry the hint, and the next read discards the other six to finish the byte.
  m_csm_table_hint = static_cast<uint8_t>(in->read_uint(2));
  in->read_uint(6);
  // One record per glyph, in glyph order. If the tag ends early, the remaining records keep their
  // defaults.
  m_zone_table.resize(m_glyphs.size());
  for (int i = 0; i < m_zone_table.size(); ++i) {
    if (bytes_left_in_tag(in) < 1) break;
    zone_record& record = m_zone_table[i];
    // Each zone is two 16-bit floats, hence 4 bytes.
    const int k = bounded_count(in, in->read_u8(), 4);
    record.m_zone_data.resize(k);
    for (int j = 0; j < k; ++j) {
      record.m_zone_data[j].alignment_coordinate = in->read_float16();
      record.m_zone_data[j].range = in->read_float16();
    }
    if (bytes_left_in_tag(in) < 1) break;
    const uint8_t mask = in->read_u8();
    record.m_zone_mask_y = (mask & 0x02) != 0;
    record.m_zone_mask_x = (mask & 0x01) != 0;
  }
}

// Null is also the answer for a valid index whose outline was not read, so callers must check the
// result even within range.
shape_character_def* font::get_glyph_by_index(int index) const {
  BX_ASSERT(index >= 0);
  if (index < 0 || index >= m_glyphs.size()) return nullptr;
  return m_glyphs[index].get_ptr();
}

// Both codes are cut to 16 bits to match the stored keys. The order matters: the pair (A, V) is a
// different entry from (V, A).
float font::get_kerning_adjustment(int last_code, int code) const {
  kerning_pair k;
  k.char0 = static_cast<uint16_t>(last_code);
  k.char1 = static_cast<uint16_t>(code);
  float adjustment = 0.0f;
  return m_kerning_pairs.get(k, &adjustment) ? adjustment : 0.0f;
}

// Takes over the name, style flags and vertical metrics only. Glyphs, codes, advances, kerning,
// zones and the owning movie are not copied.
void font::copy_from(const font& other) {
  if (&other.m_name != &m_name) m_name = other.m_name;
  m_csm_table_hint = other.m_csm_table_hint;
  m_ascent = other.m_ascent;
  m_descent = other.m_descent;
  m_leading = other.m_leading;
  m_small_text = other.m_small_text;
  m_shift_jis = other.m_shift_jis;
  m_ansi = other.m_ansi;
  m_italic = other.m_italic;
  m_bold = other.m_bold;
  m_wide_codes = other.m_wide_codes;
}

}  // namespace swfcore
