// The definition of a dynamic or input text field: its box, flags, font, size and colour,
// layout values, bound variable and initial text. Read from DefineEditText (37), or made
// at run time with only a size when a script or the game creates a text field.
//
//   edit_text_character_def* def = new edit_text_character_def(player, movie);
//   def->read(in, 37, movie);
//   edit_text_character_def* made = new edit_text_character_def(player, 100, 20);   // pixels
#pragma once

#include <cstdint>

#include "base/bx_string.h"
#include "base/ref_counted.h"
#include "swfcore/movie/character_def.h"
#include "swfcore/rect.h"
#include "swfcore/rgba.h"
#include "swfcore/text/text_character_def.h"

namespace swfcore {

class font;
class movie_definition_sub;

class edit_text_character_def : public character_def {
 public:
  // Any byte of the file is kept (values past 3 align as left); hence the fixed type.
  enum alignment : int { ALIGN_LEFT = 0, ALIGN_RIGHT = 1, ALIGN_CENTER = 2, ALIGN_JUSTIFY = 3 };

  edit_text_character_def(player* owner, movie_definition_sub* m);
  // Run time: a box of width × height pixels and a fresh font of the player.
  edit_text_character_def(player* owner, int width, int height);
  ~edit_text_character_def() override;

  // The body after the character id. Every read stops at the tag end.
  void read(stream* in, int tag_type, movie_definition_sub* m);
  void get_bound(rect* bound) override;
  // Looks the font up (when missing and there is a movie) and asks for a text field.
  character* create_character_instance(character* parent, int id) override;
  void csm_textsetting(stream* in, int tag_type) override;

  movie_definition_sub* m_root_def;  // not counted; none for run-time definitions
  rect m_rect;
  bx_string m_variable_name;
  // The variable name split into the target path and the member (none: the parent's),
  // split again only when the name is not the one last split.
  struct variable_ref {
    bx_string source;
    bool parsed = false;
    bool has_path = false;
    bx_string path;
    bx_stringi member;
  };
  const variable_ref& variable() const;
  mutable variable_ref m_variable_ref;
  bool m_word_wrap = false;
  bool m_multiline = false;
  bool m_password = false;
  bool m_readonly = false;
  bool m_auto_size = false;
  bool m_no_select = false;
  bool m_border = false;
  bool m_html = false;
  bool m_use_outlines = false;
  int32_t m_font_id = -1;
  font* m_font = nullptr;  // not counted: the movie's, or the run-time field's
  float m_text_height = 240.0f;
  rgba m_color = rgba(0, 0, 0, 255);
  int32_t m_max_length = 0;
  alignment m_alignment = ALIGN_LEFT;
  float m_left_margin = 0.0f;
  float m_right_margin = 0.0f;
  float m_indent = 0.0f;
  float m_leading = 0.0f;
  bx_string m_default_text;
  csm_settings m_csm;

  // The run-time definition's font, held here until the text field made from it takes it.
  smart_ptr<font> m_made_font;
};

}  // namespace swfcore
