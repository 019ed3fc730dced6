// Static texts (DefineText 11, DefineText2 33) and the records every text is drawn from: a
// style (font, colour, pen position, height, underline) followed by the glyphs drawn with
// it. Text fields build the same records when they lay out (display_glyph_records.h).
//
//   text_character_def* def = new text_character_def(player, movie);
//   def->read(in, 33, movie);         // the body after the character id
//   def->display(instance);           // every glyph through display_glyph_records
#pragma once

#include <cstdint>

#include "base/array.h"
#include "base/ref_counted.h"
#include "swfcore/matrix.h"
#include "swfcore/movie/character_def.h"
#include "swfcore/movie/font.h"
#include "swfcore/rect.h"
#include "swfcore/rgba.h"
#include "swfcore/text/glyph.h"

namespace swfcore {

class movie_definition_sub;

struct text_style {
  int32_t m_font_id = -1;
  smart_ptr<font> m_font;
  rgba m_color;  // opaque white
  bool m_underline = false;
  float m_x_offset = 0.0f;  // twips
  float m_y_offset = 0.0f;  // twips, the baseline
  float m_text_height = 1.0f;  // EM height, twips
  bool m_has_x_offset = false;
  bool m_has_y_offset = false;
  bool m_font_by_id = true;  // a missing font may be looked up by its id

  // Looks the font up by id when it is missing and may be; an unknown id is logged.
  void resolve_font(movie_definition_sub* m);
};

struct text_glyph_record {
  text_style m_style;
  array<glyph> m_glyphs;
};

// The CSMTextSettings values that static and edit texts store.
struct csm_settings {
  bool m_use_flash_type = false;
  int32_t m_grid_fit = 0;
  float m_thickness = 0.0f;
  float m_sharpness = 0.0f;

  // The tag 74 body after the text id.
  void read(stream* in, int tag_type);
};

class text_character_def : public character_def {
 public:
  text_character_def(player* owner, movie_definition_sub* m);
  ~text_character_def() override;

  // The body of a DefineText (11) or DefineText2 (33) after the character id. Every read
  // stops at the tag end; glyph or advance fields wider than 32 bits refuse the records.
  void read(stream* in, int tag_type, movie_definition_sub* m);
  void display(character* instance) override;
  void get_bound(rect* bound) override;
  void csm_textsetting(stream* in, int tag_type) override;

  movie_definition_sub* m_root_def;  // not counted
  rect m_rect;
  matrix m_matrix;
  array<text_glyph_record> m_records;
  csm_settings m_csm;
};

}  // namespace swfcore
