/*
 * Keeps a text field's string, its bound script variable, its cursor and its layout in step.
 * Script properties and edits go through set_text_value, which stores the text by way of set_text
 * and then offers it to the variable; set_text lays out again when the text differs. The other
 * direction runs through to_string, called by advance, which reads the variable and adopts its
 * text. Reading or writing the variable can run script that comes back into the same field, so
 * m_in_set_text_value and m_reading_variable mark the work under way. Cursor positions are byte
 * offsets into the UTF-8 text.
 */
#include "swfcore/text/edit_text_character.h"

#include <cstring>

#include "base/bx_alloc.h"
#include "base/bx_assert.h"
#include "base/bx_log.h"
#include "swfcore/as/as_environment.h"
#include "swfcore/as/builtin_methods.h"
#include "swfcore/as/call_method.h"
#include "swfcore/as/event_id.h"
#include "swfcore/as/player.h"
#include "swfcore/display/root.h"
#include "swfcore/movie/font.h"
#include "swfcore/number_to_int.h"
#include "swfcore/render/render_cache.h"
#include "swfcore/render_handler.h"
#include "swfcore/standard_member.h"

namespace swfcore {

int edit_text_character::s_log_count = 0;

namespace {

// The length of the longest prefix of text of at most limit bytes that ends on a whole
// UTF-8 character.
int whole_character_prefix(const char* text, int length, int limit) {
  if (limit >= length) return length;
  // text[cut] is the first byte left out, so a continuation byte there means the limit splits a
  // character. For "aé" (61 C3 A9) and limit 2, text[2] is A9, cut drops to 1 and the prefix is
  // "a".
  int cut = limit;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return cut;
}

// Bytes of the UTF-8 character that ends before index (at least 1 when index > 0).
int character_before(const bx_string& text, int index) {
  // Steps back over continuation bytes to the lead byte: in "aé" with index 3, start goes from 2
  // to 1 and the result is 2.
  int start = index - 1;
  while (start > 0 && (static_cast<unsigned char>(text.c_str()[start]) & 0xC0) == 0x80) --start;
  return index - start;
}

// Bytes of the UTF-8 character that starts at index, continuation bytes included.
int character_at(const bx_string& text, int index) {
  int end = index + 1;
  while (end < text.size() && (static_cast<unsigned char>(text.c_str()[end]) & 0xC0) == 0x80) ++end;
  return end - index;
}

// Unpacks a 0xRRGGBB number; bits above the low 24 are ignored and the colour is opaque. 0xFF8000
// gives 255, 128, 0.
rgba color_of(const as_value& value) {
  const int32_t n = to_int32(value.to_number());
  return rgba(static_cast<uint8_t>((n >> 16) & 255), static_cast<uint8_t>((n >> 8) & 255),
              static_cast<uint8_t>(n & 255), 255);
}

// The inverse of color_of, without alpha. The largest result, 16777215, is exact in a double.
double rgb_of(const rgba& c) { return c.m_r * 65536.0 + c.m_g * 256.0 + c.m_b; }

}  // namespace

edit_text_character::edit_text_character(player* owner, character* parent, edit_text_character_def* def, int id)
    : character(owner, parent, id, KIND_EDIT_TEXT), m_def(def), m_render_cache(new render_cache()) {
  BX_ASSERT(parent);
  BX_ASSERT(def);
  m_render_cache->m_glyph_cache_generation = ~0ull;
  m_render_cache->m_bitmap_glyph_cache_generation = ~0ull;
  // Comes last because it sets the text, which needs the definition and the parent in place. The
  // virtual to_string it calls resolves to this class's version during construction.
  init();
}

edit_text_character::~edit_text_character() {
  m_font = nullptr;
  delete m_render_cache;
  m_glyph_records.clear();
  m_def = nullptr;
}

// Serves both a new field and a recycled one, so state left from an earlier use has to be
// overwritten here.
void edit_text_character::init() {
  m_cursor_x = m_cursor_y = m_pen_x = m_pen_y = 0;
  m_line_start = 0;
  m_wrap_record = 0;
  m_wrap_glyph = -1;
  m_has_focus = false;
  m_cursor = 0;
  m_letter_spacing = 0;
  m_background_color = rgba(255, 255, 255, 255);
  if (!m_def) return;
  // The style is copied before any text is set, because the layout's HTML reader takes font,
  // height and colour from these members.
  m_color = m_def->m_color;
  m_text_height = m_def->m_text_height;
  m_font = m_def->m_font;
  m_alignment = m_def->m_alignment;
  m_left_margin = m_def->m_left_margin;
  m_right_margin = m_def->m_right_margin;
  m_indent = m_def->m_indent;
  m_leading = m_def->m_leading;
  // The default text goes in first, then to_string lets an existing variable replace it, then the
  // outcome is offered to the variable. With default "0" and a variable holding "7", the field
  // shows "7" and nothing is written; with no such variable, "0" is written to it.
  set_text(m_def->m_default_text.c_str(), false);
  bx_string current(to_string());
  set_text_value(current.c_str(), false);
  // A field bound to a variable has to be advanced, since advance is what polls the variable.
  set_need_advance(m_def->m_variable_name.size() > 0);
}

void edit_text_character::recycle(character* parent, int id) {
  // The base class receives the new parent first, because init resolves the bound variable
  // starting from get_parent().
  character::recycle(parent, id);
  init();
}

// Scripts read a field's text frame after frame: they get one shared string of it, made
// again only when the text changed since (written in place while nothing else holds it).
as_string* edit_text_character::shared_text() {
  if (m_shared_text && m_shared_text->m_string == m_text) return m_shared_text.get_ptr();
  // A count of 1 means that the field alone holds the string. Otherwise a script may have kept the
  // old text, and writing in place would change it under that script.
  if (m_shared_text && m_shared_text->get_ref_count() == 1)
    m_shared_text->m_string = m_text;
  else
    m_shared_text = new (swf::MEMHINT_DEFAULT) as_string(m_text);
  return m_shared_text.get_ptr();
}

// The field's own properties come first, then the built-in text field methods, then the
// character's members. For the properties handled here a null result is allowed: the value lands
// in scratch and the call just tells that the name exists.
bool edit_text_character::get_member(const bx_stringi& name, as_value* result) {
  as_value scratch;
  as_value* out = result ? result : &scratch;
  switch (get_standard_member(name)) {
    case M_TEXT:
    case M_HTMLTEXT:
      out->set_string(shared_text());
      return true;
    case M_TEXTWIDTH:
      // Bounds are in twips, 20 to the pixel: a text 1000 twips wide reads as 50.
      out->set_double((m_text_bounds.m_x_max - m_text_bounds.m_x_min) / 20.0f);
      return true;
    case M_TEXTHEIGHT:
      out->set_double((m_text_bounds.m_y_max - m_text_bounds.m_y_min) / 20.0f);
      return true;
    case M_TEXTCOLOR:
      out->set_double(rgb_of(m_color));
      return true;
    case M_BORDER:
      out->set_bool(m_def && m_def->m_border);
      return true;
    case M_MULTILINE:
      out->set_bool(m_def && m_def->m_multiline);
      return true;
    case M_WORDWRAP:
      out->set_bool(m_def && m_def->m_word_wrap);
      return true;
    case M_TYPE:
      // The condition groups as (m_def && m_readonly), so a field without a definition reads as
      // "input".
      out->set_string(m_def && m_def->m_readonly ? "dynamic" : "input");
      return true;
    case M_BACKGROUNDCOLOR:
      out->set_double(rgb_of(m_background_color));
      return true;
    default:
      break;
  }
  if (get_builtin(BUILTIN_EDIT_TEXT_METHOD, name, result)) return true;
  return character::get_member(name, result);
}

// Applies the properties the field knows, then hands every name on to the character; the return
// value is the character's answer alone.
bool edit_text_character::set_member(const bx_stringi& name, const as_value& value) {
  bx_string buffer;
  switch (get_standard_member(name)) {
    case M_TEXT:
      set_text_value(value.to_string(&buffer).c_str(), false);
      break;
    case M_HTMLTEXT:
      set_text_value(value.to_string(&buffer).c_str(), true);
      break;
    case M_TEXTCOLOR:
      m_color = color_of(value);
      format_text(false);
      break;
    case M_BORDER:
      if (m_def) m_def->m_border = value.to_bool();
      format_text(false);
      break;
    case M_MULTILINE:
      if (m_def) m_def->m_multiline = value.to_bool();
      format_text(false);
      break;
    case M_WORDWRAP:
      if (m_def) m_def->m_word_wrap = value.to_bool();
      format_text(false);
      break;
    case M_TYPE: {
      // A word other than these two leaves the type as it was.
      const bx_stringi type(value.to_string(&buffer).c_str());
      if (m_def && type == "input") m_def->m_readonly = false;
      else if (m_def && type == "dynamic") m_def->m_readonly = true;
      break;
    }
    case M_BACKGROUNDCOLOR:
      m_background_color = color_of(value);
      format_text(false);
      break;
    default:
      break;
  }
  return character::set_member(name, value);
}

// Resolves the target anew on each call, so a path follows whatever object it leads to at that
// moment. A name without a path is a member of the parent itself.
bool edit_text_character::find_variable(as_object** object, const bx_stringi** name) {
  if (!m_def || m_def->m_variable_name.size() == 0) return false;
  character* parent = get_parent();
  if (!parent) return false;
  const edit_text_character_def::variable_ref& ref = m_def->variable();
  *object = ref.has_path ? parent->find_target(ref.path.c_str()) : parent;
  *name = &ref.member;
  return *object != nullptr;
}

const bx_string& edit_text_character::number_text(double number) {
  uint64_t bits;
  std::memcpy(&bits, &number, sizeof bits);
  // Comparing bits instead of values lets a NaN match itself and keeps 0 and -0 apart. The
  // separate flag is needed because the bits of 0.0 equal the initial m_number_bits.
  if (!m_has_number_text || bits != m_number_bits) {
    char text[50];
    format_number(number, text, sizeof text);
    m_number_text = text;
    m_number_bits = bits;
    m_has_number_text = true;
  }
  return m_number_text;
}

// Brings the text up to date from the variable before returning it. The pointer leads into m_text,
// so a caller that goes on to change the text must copy it first, as init does.
const char* edit_text_character::to_string() {
  as_object* object = nullptr;
  const bx_stringi* name = nullptr;
  if (find_variable(&object, &name)) {
    // The variable is read into a value kept from the last frame, so that reading the same
    // string again reuses its text buffer; a getter reading this field again meanwhile
    // reads into a value of its own.
    as_value nested;
    as_value& value = m_reading_variable ? nested : m_variable_value;
    const bool outer = !m_reading_variable;
    m_reading_variable = true;
    // A variable that holds this very field is skipped, as the field cannot take its text from
    // itself.
    if (object->get_member(*name, &value) && value.to_object() != this) {
      bx_string buffer;
      const bx_string& text = value.is_number() ? number_text(value.to_number()) : value.to_string(&buffer);
      // Uses set_text and not set_text_value: the text has just come from the variable and need
      // not be written back.
      if (!(text == m_text)) set_text(text.c_str(), false);
    }
    // A nested read leaves the flag alone, since the outer one is still using m_variable_value.
    if (outer) m_reading_variable = false;
    // Only an owned string stays between frames: it holds nothing but its text.
    if (value.get_type() != as_value::OWNED_STRING) value.set_undefined();
  }
  return m_text.c_str();
}

// Called for its side effect: a changed variable shows up in the field on the next advance.
void edit_text_character::advance(float) { to_string(); }

void edit_text_character::set_text(const char* text, bool html) {
  // Equal text returns before any layout, even if html differs. The pointer test also covers a
  // caller passing the field's own buffer.
  if (!text || text == m_text.c_str() || m_text == text) return;
  m_text = text;
  const int max_length = m_def ? m_def->m_max_length : 0;
  // The maximum counts bytes, and 0 means no limit. With a maximum of 5, "abcdé" has 6 bytes and
  // its last character would be split, so "abcd" remains.
  if (max_length > 0 && m_text.size() > max_length)
    m_text.resize(whole_character_prefix(m_text.c_str(), m_text.size(), max_length));
  format_text(html);
}

// A field already writing its variable is not re-entered, and a field whose text did not
// change writes its variable only when the variable holds another text: two fields bound
// to each other's text would recurse without end otherwise.
void edit_text_character::set_text_value(const char* text, bool html) {
  if (!text || m_in_set_text_value) return;
  m_in_set_text_value = true;
  // Both copies are taken before set_text runs: text may point into a buffer that it changes, and
  // the old text is needed to tell whether anything changed.
  const bx_string given(text);
  const bx_string before(m_text);
  set_text(given.c_str(), html);
  as_object* object = nullptr;
  const bx_stringi* name = nullptr;
  if (find_variable(&object, &name)) {
    // The name points into the definition's split variable name, which script run by the member
    // calls below could cause to be split again, so a copy is used.
    const bx_stringi member(*name);
    bool write = !(before == m_text);
    if (!write) {
      // Read into the value kept for reading the variable (see to_string()).
      as_value nested;
      as_value& current = m_reading_variable ? nested : m_variable_value;
      const bool outer = !m_reading_variable;
      m_reading_variable = true;
      bx_string buffer;
      // Reached when the field's text stayed the same: a missing variable or one with another text
      // is still written.
      write = !object->get_member(member, &current) || !(current.to_string(&buffer) == given);
      if (outer) m_reading_variable = false;
      if (current.get_type() != as_value::OWNED_STRING) current.set_undefined();
    }
    if (write) {
      // The text goes out in a string kept for it, whose buffer the next write reuses.
      m_variable_write.set_string(given.c_str());
      object->set_member(member, m_variable_write);
    }
  }
  // Every path past the guard must reach this line; an early return added above would leave the
  // field refusing all later set_text_value calls.
  m_in_set_text_value = false;
}

// Read-only fields and fields without a definition ignore events. A key press is handled but still
// reported as false.
bool edit_text_character::on_event(const event_id& id) {
  if (!m_def || m_def->m_readonly) return false;
  switch (id.m_id) {
    case event_id::SETFOCUS:
      return set_focus();
    case event_id::KILLFOCUS:
      return kill_focus();
    case event_id::KEY_PRESS:
      key_press(id.m_key_code);
      return false;
    default:
      return false;
  }
}

// Finds the handler through get_member and calls it with the field as this and one undefined
// argument. A field without such a member simply goes on.
void edit_text_character::call_focus_handler(const char* name) {
  as_value method;
  if (!get_member(bx_stringi(name), &method)) return;
  player* owner = get_player();
  if (!owner) return;
  as_environment env(owner);
  env.push(as_value());
  swfcore::call_method(method, &env, as_value(static_cast<as_object*>(this)), 1, env.get_top_index(), "???");
}

// A field without a living parent (a script's "TextField") has no root to join: it takes
// no focus.
bool edit_text_character::set_focus() {
  if (!get_parent()) return false;
  root* r = get_root();
  if (!r) return false;
  // Done before the focus test, so a repeated focus event makes the field the active entity again
  // without a second handler call or listener entry.
  r->set_active_entity(this);
  if (m_has_focus) return true;
  call_focus_handler("onSetFocus");
  r->m_keypress_listener.add(this);
  m_has_focus = true;
  // Measured after the handler has run, so text that onSetFocus put in is counted and the cursor
  // lands at its end.
  m_cursor = m_text.size();
  format_text(false);
  return true;
}

bool edit_text_character::kill_focus() {
  if (!m_has_focus) return true;
  call_focus_handler("onKillFocus");
  m_has_focus = false;
  // get_root asserts a parent, so a field that has lost its parent gives up focus without asking
  // for the root.
  root* r = get_parent() ? get_root() : nullptr;
  if (r) r->m_keypress_listener.remove(this);
  format_text(false);
  return true;
}

// Editing erases whole UTF-8 characters; any other code goes in as one byte.
void edit_text_character::key_press(int code) {
  bx_string copy(m_text);
  const int length = copy.size();
  // The text may have been replaced by a script or the variable since the last key, so the offset
  // is brought back into 0..length before it is used.
  if (m_cursor > length) m_cursor = length;
  if (m_cursor < 0) m_cursor = 0;
  switch (code) {
    case 8:
      if (m_cursor > 0) {
        const int n = character_before(copy, m_cursor);
        copy.erase(m_cursor - n, n);
        // The cursor moves before set_text_value, because the new text is laid out inside that
        // call. Erasing "é" from "aé" takes the cursor from 3 to 1.
        m_cursor -= n;
        set_text_value(copy.c_str(), false);
      }
      break;
    case 46:
      if (m_cursor < length) {
        // The cursor stays where it is, as the text after the erased character moves up to it.
        copy.erase(m_cursor, character_at(copy, m_cursor));
        set_text_value(copy.c_str(), false);
      }
      break;
    case 37:
      if (m_cursor > 0) m_cursor -= character_before(copy, m_cursor);
      format_text(false);
      break;
    case 39:
      if (m_cursor < length) m_cursor += character_at(copy, m_cursor);
      format_text(false);
      break;
    case 34:
    case 36:
    case 38:
      m_cursor = 0;
      format_text(false);
      break;
    case 33:
    case 35:
    case 40:
      m_cursor = length;
      format_text(false);
      break;
    default:
      copy.insert(m_cursor, static_cast<char>(code));
      ++m_cursor;
      set_text_value(copy.c_str(), false);
      break;
  }
}

// Takes the point back through the field's matrix and tests it against the definition's box, edges
// included. With a matrix that shifts by 100 in x, the point (150, 10) is tested as (50, 10).
character* edit_text_character::get_topmost_mouse_entity(float x, float y) {
  if (!get_visible() || !m_def) return nullptr;
  matrix inverse;
  inverse.set_inverse(get_matrix());
  point local;
  inverse.transform(&local, point(x, y));
  const rect& box = m_def->m_rect;
  if (local.m_x >= box.m_x_min && local.m_x <= box.m_x_max && local.m_y >= box.m_y_min && local.m_y <= box.m_y_max)
    return this;
  return nullptr;
}

bool edit_text_character::hit_test(float x, float y) { return get_topmost_mouse_entity(x, y) == this; }

void edit_text_character::show_cursor() {
  if (!s_render_handler) return;
  s_render_handler->set_matrix(get_world_matrix());
  s_render_handler->line_style_color(rgba(255, 0, 0, 255));
  s_render_handler->line_style_width(40.0f);
  // Two x, y pairs: a vertical line from the cursor position down by one text height, in the
  // field's own twips.
  const float coords[4] = {m_cursor_x, m_cursor_y, m_cursor_x, m_cursor_y + m_text_height};
  s_render_handler->draw_line_strip(coords, 2);
}

root* edit_text_character::get_root() {
  character* parent = get_parent();
  BX_ASSERT(parent);
  return parent ? parent->get_root() : nullptr;
}

void edit_text_character::update_world_matrix() {
  character::update_world_matrix();
  // Both generations return to the value the constructor gave them, the state of a render cache
  // not yet filled.
  m_render_cache->m_glyph_cache_generation = ~0ull;
  m_render_cache->m_bitmap_glyph_cache_generation = ~0ull;
}

void edit_text_character::update_world_cxform() {
  character::update_world_cxform();
  m_render_cache->m_glyph_cache_generation = ~0ull;
  m_render_cache->m_bitmap_glyph_cache_generation = ~0ull;
}

// rect takes both x limits, then both y limits, so this is an empty box at one point; textWidth
// and textHeight read 0 until it grows.
void edit_text_character::reset_bounding_box(float x, float y) { m_text_bounds = rect(x, x, y, y); }

int text_pixel_size(float twips) {
  const float pixels = twips / 20.0f;
  // Written as a negated comparison so that NaN also yields 0; the upper bound keeps the cast in
  // range. 250 twips are 12.5 pixels and give 12, while 19 twips give 0.
  if (!(pixels >= 1.0f) || pixels >= 65536.0f) return 0;
  return static_cast<int>(pixels);
}

}  // namespace swfcore
