// A dynamic or input text field on the stage: the instance of an edit-text definition, or
// of a script's "TextField". It keeps its text as one UTF-8 string, binds it to a script
// variable, takes keyboard focus and key presses, and lays the text out into glyph records
// again on every change (format_text), which display draws.
//
//   character* field = player->create_edit_text_character(def, clip, 5);
//   field->set_member("text", as_value("Hello"));      // laid out, the bound variable written
//   field->on_event(event_id(event_id::SETFOCUS));      // input fields join the key listeners
//
// Positions are twips in the field's own coordinates, y down; a record's y offset is its
// baseline. The definition's border, multiline, word-wrap and read-only flags are shared
// by every instance of it: a property written through one shows in all.
#pragma once

#include <cstdint>

#include "base/array.h"
#include "base/bx_string.h"
#include "base/ref_counted.h"
#include "swfcore/as/as_string.h"
#include "swfcore/as/as_value.h"
#include "swfcore/display/character.h"
#include "swfcore/rect.h"
#include "swfcore/rgba.h"
#include "swfcore/text/edit_text_character_def.h"
#include "swfcore/text/html_reader.h"
#include "swfcore/text/text_character_def.h"

namespace swfcore {

class as_object;
class render_cache;
struct filter;

class edit_text_character : public character, public html_text_target {
 public:
  static constexpr int class_id = AS_EDIT_TEXT;
  // Missing-glyph messages per process.
  static constexpr int kMaxMissingGlyphLogs = 10;
  static int s_log_count;

  edit_text_character(player* owner, character* parent, edit_text_character_def* def, int id);
  ~edit_text_character() override;

  bool is(int id) const override { return id == AS_EDIT_TEXT || character::is(id); }
  void init();
  void recycle(character* parent, int id) override;

  // Script properties; every name also goes on to the character's own handling.
  using character::get_member;
  using character::set_member;
  bool get_member(const bx_stringi& name, as_value* result) override;
  bool set_member(const bx_stringi& name, const as_value& value) override;
  const char* to_string() override;
  void advance(float delta_seconds) override;

  // The text, equal texts doing nothing, cut to the definition's max length (whole UTF-8
  // characters); set_text_value also writes the given string to the bound variable.
  void set_text(const char* text, bool html);
  void set_text_value(const char* text, bool html);
  const bx_string& get_var_name() const { return m_def->m_variable_name; }
  const bx_string& get_text() const { return m_text; }

  bool on_event(const event_id& id) override;
  bool can_handle_mouse_event() override { return !m_def->m_readonly; }
  character* get_topmost_mouse_entity(float x, float y) override;
  bool hit_test(float x, float y) override;
  void show_cursor();
  root* get_root() override;
  character_def* get_character_def() override { return m_def.get_ptr(); }
  void update_world_matrix() override;
  void update_world_cxform() override;
  void reset_bounding_box(float x, float y);

  // Layout and display.
  void format_text(bool html);
  void append_text(const bx_string& run, const text_attributes& attributes, bool html) override;
  void append_image(const bx_string& source, int width, int height) override;
  void align_line(int alignment, int first_record, float width);
  void display() override;
  void preload_glyphs(const filter* flt);
  void preload_glyphs();

  // Formats: the TextFormat's members applied, the font rule, the layout again.
  void reset_format(as_object* format);

  // What the HTML reader reads.
  const bx_string& get_html_text() const override { return m_text; }
  font* get_html_font() const override { return m_font.get_ptr(); }
  float get_html_text_height() const override { return m_text_height; }
  rgba get_html_color() const override { return m_color; }
  player* get_html_player() const override { return get_player(); }

  smart_ptr<edit_text_character_def> m_def;
  array<text_glyph_record> m_glyph_records;
  render_cache* m_render_cache;  // owned
  rect m_text_bounds;
  bx_string m_text;
  bool m_has_focus = false;
  int32_t m_cursor = 0;
  float m_cursor_x = 0, m_cursor_y = 0;
  float m_pen_x = 0, m_pen_y = 0;
  int32_t m_line_start = 0;
  int32_t m_wrap_record = 0, m_wrap_glyph = -1;
  rgba m_color;
  float m_text_height = 0;
  smart_ptr<font> m_font;
  edit_text_character_def::alignment m_alignment = edit_text_character_def::ALIGN_LEFT;
  float m_left_margin = 0, m_right_margin = 0, m_indent = 0, m_leading = 0;
  float m_letter_spacing = 0;
  rgba m_background_color = rgba(255, 255, 255, 255);

 private:
  // The object and member name of the bound variable; false when there is none. The name
  // stays valid while the definition lives.
  bool find_variable(as_object** object, const bx_stringi** name);
  // The text of a number read from the bound variable: the last one formatted is kept, as
  // the same number comes back frame after frame.
  const bx_string& number_text(double number);
  bool set_focus();
  bool kill_focus();
  void key_press(int code);
  void call_focus_handler(const char* name);
  void draw_box();
  void draw_text();
  bool m_in_set_text_value = false;
  as_string* shared_text();
  bool m_reading_variable = false;
  smart_ptr<as_string> m_shared_text;  // see shared_text()
  text_glyph_record m_layout_record;     // see append_text()
  array<array<glyph>> m_spare_glyphs;    // see push_record()
  void push_record(text_glyph_record& r);
  // The bound variable's last string, kept for the next read (see to_string()).
  as_value m_variable_value;
  as_value m_variable_write;  // the last text written to the bound variable
  bool m_has_number_text = false;
  uint64_t m_number_bits = 0;
  bx_string m_number_text;
};

// The natives behind TextField's "getTextFormat" and "setTextFormat".
void get_textformat(const fn_call& fn);
void set_textformat(const fn_call& fn);

// The pixel size of a twips text height, truncated; 0 (no glyph) outside 1..65535.
int text_pixel_size(float twips);

}  // namespace swfcore
