/*
 * Builds the definition that text field instances take their starting text, style and box from,
 * either out of a DefineEditText tag or from a pixel size. The loader reads the id, lets read fill
 * in the rest and registers the result with the movie. Reading keeps just the font's id; the font
 * itself is looked up when an instance is created. The bound variable's name is likewise split on
 * demand and the result kept.
 */
#include "swfcore/text/edit_text_character_def.h"

#include "base/bx_alloc.h"
#include "base/bx_assert.h"
#include "base/bx_log.h"
#include "swfcore/movie/font.h"
#include "swfcore/movie/movie_definition.h"
#include "swfcore/stream.h"
#include "swfcore/as/as_environment.h"
#include "swfcore/as/player.h"
#include "swfcore/text/html_reader.h"
#include "swfcore/text/text_loaders.h"
#include "swfcore/text/text_stream.h"

namespace swfcore {

edit_text_character_def::edit_text_character_def(player* owner, movie_definition_sub* m)
    : character_def(owner), m_root_def(m) {
  BX_ASSERT(m);
}

edit_text_character_def::edit_text_character_def(player* owner, int width, int height)
    : character_def(owner), m_root_def(nullptr) {
  // Pixels become twips: 100 by 20 gives a box of 2000 by 400.
  m_rect = rect(0.0f, static_cast<float>(width) * 20.0f, 0.0f, static_cast<float>(height) * 20.0f);
  // m_made_font holds the reference that keeps the font alive; m_font is a plain pointer to the
  // same object.
  m_made_font = new (swf::MEMHINT_DEFAULT) font(owner);
  m_font = m_made_font.get_ptr();
}

edit_text_character_def::~edit_text_character_def() {}

const edit_text_character_def::variable_ref& edit_text_character_def::variable() const {
  variable_ref& ref = m_variable_ref;
  // The parsed flag matters for an empty name, which would match the empty source before any split
  // had been made.
  if (ref.parsed && ref.source == m_variable_name) return ref;
  ref.source = m_variable_name;
  ref.parsed = true;
  bx_string member;
  ref.has_path = as_environment::parse_path(m_variable_name, &ref.path, &member);
  // Clears whatever path an earlier name left in the kept result.
  if (!ref.has_path) ref.path = "";
  ref.member = ref.has_path ? member : m_variable_name;
  return ref;
}

// Fields are read in the order the tag stores them. A tag that ends early stops the reading, and
// the members not reached keep their defaults.
void edit_text_character_def::read(stream* in, int tag_type, movie_definition_sub* m) {
  BX_ASSERT(m);
  BX_ASSERT(tag_type == 37);
  if (!in) return;
  m_rect.read(in);
  // The rectangle is packed in bits, so the flags start at the next whole byte.
  in->align();
  // The sixteen one-bit reads below take exactly these two bytes.
  if (bytes_left_in_tag(in) < 2) return;
  const bool has_text = in->read_uint(1) != 0;
  m_word_wrap = in->read_uint(1) != 0;
  m_multiline = in->read_uint(1) != 0;
  m_password = in->read_uint(1) != 0;
  m_readonly = in->read_uint(1) != 0;
  const bool has_color = in->read_uint(1) != 0;
  const bool has_max_length = in->read_uint(1) != 0;
  const bool has_font = in->read_uint(1) != 0;
  in->read_uint(1);  // reserved: no font class name follows
  m_auto_size = in->read_uint(1) != 0;
  const bool has_layout = in->read_uint(1) != 0;
  m_no_select = in->read_uint(1) != 0;
  m_border = in->read_uint(1) != 0;
  in->read_uint(1);  // reserved
  m_html = in->read_uint(1) != 0;
  m_use_outlines = in->read_uint(1) != 0;
  if (has_font) {
    if (bytes_left_in_tag(in) < 4) return;
    m_font_id = in->read_u16();
    m_text_height = static_cast<float>(in->read_u16());
  }
  if (has_color) {
    if (bytes_left_in_tag(in) < 4) return;
    m_color.read_rgba(in);
  }
  if (has_max_length) {
    if (bytes_left_in_tag(in) < 2) return;
    m_max_length = in->read_u16();
  }
  if (has_layout) {
    // One byte of alignment and four 16-bit values make 9. Margins are unsigned, while indent and
    // leading may be negative.
    if (bytes_left_in_tag(in) < 9) return;
    m_alignment = static_cast<alignment>(in->read_u8());
    m_left_margin = static_cast<float>(in->read_u16());
    m_right_margin = static_cast<float>(in->read_u16());
    m_indent = static_cast<float>(in->read_s16());
    m_leading = static_cast<float>(in->read_s16());
  }
  // The variable name has no flag of its own and is read each time; the initial text follows it
  // when has_text is set.
  read_tag_string(in, &m_variable_name);
  if (has_text) {
    read_tag_string(in, &m_default_text);
    // Applied whatever m_html says; init later sets the result as plain text.
    removeHTML(&m_default_text);
  }
}

void edit_text_character_def::get_bound(rect* bound) {
  if (bound) *bound = m_rect;
}

character* edit_text_character_def::create_character_instance(character* parent, int id) {
  // Tried again for each new instance while the font is missing. A failed lookup is logged, and
  // the field is still created.
  if (!m_font && m_root_def) {
    m_font = m_root_def->get_font(m_font_id);
    if (!m_font) log_error("error: text style with undefined font; font_id = %d\n", m_font_id);
  }
  player* owner = get_player();
  return owner ? owner->create_edit_text_character(this, parent, id) : nullptr;
}

void edit_text_character_def::csm_textsetting(stream* in, int tag_type) { m_csm.read(in, tag_type); }

void define_edit_text_loader(stream* in, int tag_type, movie_definition_sub* m) {
  if (!in || !m) return;
  // The id stands ahead of the body that read expects, so it is taken off the stream first.
  const int id = in->read_u16();
  smart_ptr<edit_text_character_def> def(new (swf::MEMHINT_DEFAULT) edit_text_character_def(m->get_player(), m));
  def->read(in, tag_type, m);
  m->add_character(id, def.get_ptr());
}

}  // namespace swfcore
