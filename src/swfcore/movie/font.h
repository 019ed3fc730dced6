// A font of a movie: its name and style (which select device and bitmap fonts), and the
// tables its tags carry: glyph outlines, the code table, advances, kerning and alignment
// zones. Text is drawn from the player context's glyph providers whenever they serve the
// name; the font's own tables are the last resort.
//
//   font* f = new font(player);        // "Times New Roman", ansi, empty tables
//   f->read(in, 48, movie);            // a DefineFont2 body after the font id
//   glyph g; f->get_glyph(&g, 'A', 12);
//
// A font whose zone table is not empty uses an EM square of 20480 units (DefineFont3)
// instead of 1024. The methods that reach the glyph providers and shapes live in the
// text layer (text/font.cpp).
#pragma once

#include <cstdint>

#include "base/array.h"
#include "base/bx_string.h"
#include "base/hash.h"
#include "base/ref_counted.h"
#include "swfcore/movie/character_def.h"

namespace swfcore {

class movie_definition_sub;
class shape_character_def;
struct glyph;

class font : public character_def {
 public:
  static constexpr int class_id = AS_FONT;

  // A code's home slot is the code itself masked by the table size.
  template <class T>
  struct simple_code_hash {
    int operator()(const T& key) const { return static_cast<int>(key); }
  };

  struct kerning_pair {
    uint16_t char0 = 0;  // left
    uint16_t char1 = 0;  // right
    bool operator==(const kerning_pair& k) const { return char0 == k.char0 && char1 == k.char1; }
  };

  struct zone_record {
    struct zone_data {
      float alignment_coordinate = 0.0f;
      float range = 0.0f;
    };
    array<zone_data> m_zone_data;
    bool m_zone_mask_y = false;
    bool m_zone_mask_x = false;
  };

  explicit font(player* owner);
  ~font() override;

  bool is(int id) const override { return id == AS_FONT || character_def::is(id); }

  // The body of a DefineFont (10), DefineFont2 (48) or DefineFont3 (75) after the font id.
  void read(stream* in, int tag_type, movie_definition_sub* m);
  // DefineFontInfo (13) or DefineFontInfo2 (62) after the font id.
  void read_font_info(stream* in, int tag_type);
  // DefineFontAlignZones (73) after the font id.
  void read_font_alignzones(stream* in, int tag_type);
  // One code per glyph, 16 or 8 bits by m_wide_codes.
  void read_code_table(stream* in);

  // The glyph of the code: the bitmap provider, then FreeType, then the code table; false
  // when none of them has it.
  bool get_glyph(glyph* g, uint16_t code, int size) const;
  // The outline of the index (no reference taken), or null.
  shape_character_def* get_glyph_by_index(int index) const;
  float get_kerning_adjustment(int last_code, int code) const;
  float get_units_per_em() const;
  float get_height() const;
  // The style of another font; outlines and tables stay.
  void copy_from(const font& other);

  bool has_zones() const { return m_zone_table.size() > 0; }
  int get_glyph_count() const { return m_glyphs.size(); }

  array<smart_ptr<shape_character_def> > m_glyphs;
  bx_string m_name;
  movie_definition_sub* m_owning_movie;  // not owned
  bool m_small_text;
  bool m_shift_jis;
  bool m_ansi;
  bool m_italic;
  bool m_bold;
  bool m_wide_codes;
  hash<uint16_t, int16_t, simple_code_hash<uint16_t> > m_code_table;
  float m_ascent;
  float m_descent;
  float m_leading;
  array<float> m_advance_table;
  hash<kerning_pair, float, fixed_size_hash<kerning_pair> > m_kerning_pairs;
  uint8_t m_csm_table_hint;
  array<zone_record> m_zone_table;

 private:
  void read_define_font(stream* in, movie_definition_sub* m);
  void read_define_font2(stream* in, int tag_type, movie_definition_sub* m);
  void read_layout(stream* in);
};

}  // namespace swfcore
