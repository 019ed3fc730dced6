// TextField's getTextFormat and setTextFormat, the format applied to a whole field, and
// the script's "TextField" constructor.
#include "base/bx_alloc.h"
#include "base/bx_assert.h"
#include "swfcore/as/as_environment.h"
#include "swfcore/as/builtin_methods.h"
#include "swfcore/as/global_ctors.h"
#include "swfcore/as/player.h"
#include "swfcore/movie/font.h"
#include "swfcore/number_to_int.h"
#include "swfcore/text/edit_text_character.h"

namespace swfcore {

namespace {

// The index is the alignment value: get_textformat looks a name up by it and reset_format casts it
// back, so the order must match edit_text_character_def::alignment.
const char* const kAlignNames[4] = {"left", "right", "center", "justify"};

// Twips from a script's pixel number, saturated to what a float keeps finitely.
float twips_of(const as_value& v) {
  // Worked out in double, so that the product can be compared with the float limits before it is
  // narrowed: 12 pixels give 240 twips, NaN gives 0 and 1e300 gives 3.0e38.
  const double twips = v.to_number() * 20.0;
  if (!(twips == twips)) return 0.0f;
  if (twips > 3.0e38) return 3.0e38f;
  if (twips < -3.0e38) return -3.0e38f;
  return static_cast<float>(twips);
}

edit_text_character* field_of(const fn_call& fn) { return cast_to<edit_text_character>(fn.this_ptr); }

// With a player the member takes the player's constant string for the text; without one it is made
// from the text directly.
void set_shared(as_object* target, player* owner, const char* name, const char* text) {
  const bx_string* shared = owner ? owner->get_const_string(bx_string(text)) : nullptr;
  if (shared) target->set_member(bx_stringi(name), as_value(shared));
  else target->set_member(bx_stringi(name), as_value(text));
}

}  // namespace

void get_textformat(const fn_call& fn) {
  edit_text_character* field = field_of(fn);
  BX_ASSERT(field);
  // A this that is not a text field ends the call here, with fn.result untouched.
  if (!field) return;
  // The constructor leaves the new TextFormat in fn.result, where the next line picks it up; the
  // members set below therefore go straight into the call's return value.
  as_global_textformat_ctor(fn);
  as_object* format = fn.result->to_object();
  if (!format) return;
  player* owner = fn.get_player();
  format->set_member(bx_stringi("leftMargin"), as_value(field->m_left_margin / 20.0f));
  format->set_member(bx_stringi("indent"), as_value(field->m_indent / 20.0f));
  format->set_member(bx_stringi("rightMargin"), as_value(field->m_right_margin / 20.0f));
  format->set_member(bx_stringi("leading"), as_value(field->m_leading / 20.0f));
  format->set_member(bx_stringi("letterSpacing"), as_value(field->m_letter_spacing / 20.0f));
  const rgba& c = field->m_color;
  // Alpha takes the top byte and the word is then read as signed, so opaque colours come out
  // negative: opaque red is 0xFFFF0000, or -65536.
  const uint32_t argb = static_cast<uint32_t>(c.m_a) << 24 | static_cast<uint32_t>(c.m_r) << 16 |
                        static_cast<uint32_t>(c.m_g) << 8 | c.m_b;
  format->set_member(bx_stringi("color"), as_value(static_cast<double>(static_cast<int32_t>(argb))));
  format->set_member(bx_stringi("size"), as_value(field->m_text_height / 20.0f));
  const int align = field->m_alignment;
  // The range test guards the name table; an alignment outside it leaves the member as the
  // constructor made it.
  if (align >= 0 && align <= 3) set_shared(format, owner, "align", kAlignNames[align]);
  font* f = field->m_font.get_ptr();
  if (!f) return;  // a field without a font has no font members
  set_shared(format, owner, "font", f->m_name.c_str());
  format->set_member(bx_stringi("bold"), as_value(f->m_bold));
  format->set_member(bx_stringi("italic"), as_value(f->m_italic));
}

void set_textformat(const fn_call& fn) {
  edit_text_character* field = field_of(fn);
  BX_ASSERT(field);
  if (!field || fn.nargs != 1) return;
  as_object* format = fn.arg(0).to_object();
  if (!format || !format->is(AS_TEXTFORMAT)) {
    BX_ASSERT(false);  // reset_format takes only a TextFormat
    return;
  }
  field->reset_format(format);
}

// Only members the format has are applied; the rest of the field stays as it was. The text is laid
// out again at the end even if nothing changed, and as plain text, since format_text gets false.
void edit_text_character::reset_format(as_object* format) {
  if (!format) return;
  as_value v;
  if (format->get_member(bx_stringi("leftMargin"), &v)) m_left_margin = twips_of(v);
  if (format->get_member(bx_stringi("indent"), &v)) m_indent = twips_of(v);
  if (format->get_member(bx_stringi("rightMargin"), &v)) m_right_margin = twips_of(v);
  if (format->get_member(bx_stringi("leading"), &v)) m_leading = twips_of(v);
  if (format->get_member(bx_stringi("letterSpacing"), &v)) m_letter_spacing = twips_of(v);
  if (format->get_member(bx_stringi("color"), &v)) {
    const int32_t n = to_int32(v.to_number());
    // Bits above the low 24 are dropped and alpha becomes 255: the -65536 that get_textformat
    // reports for opaque red comes back as 255, 0, 0, 255.
    m_color = rgba(static_cast<uint8_t>((n >> 16) & 255), static_cast<uint8_t>((n >> 8) & 255),
                   static_cast<uint8_t>(n & 255), 255);
  }
  if (format->get_member(bx_stringi("size"), &v)) m_text_height = twips_of(v);
  if (format->get_member(bx_stringi("align"), &v)) {
    bx_string buffer;
    const bx_string& name = v.to_string(&buffer);
    // A name that is not in the table matches nothing and leaves the alignment alone.
    for (int i = 0; i < 4; ++i)
      if (name == kAlignNames[i]) m_alignment = static_cast<edit_text_character_def::alignment>(i);
  }
  // The font rule: a change of name, bold or italic takes the exported font of that name
  // (changed in place) or a fresh one. A field without a font gets one only when a font
  // member is given.
  bx_string name = m_font ? m_font->m_name : bx_string();
  // Starting from the current font lets one member change alone: a format holding only bold,
  // applied to an italic font, gives bold italic under the same name.
  bool bold = m_font && m_font->m_bold;
  bool italic = m_font && m_font->m_italic;
  bool given = false;
  bx_string buffer;
  if (format->get_member(bx_stringi("font"), &v)) {
    name = v.to_string(&buffer);
    given = true;
  }
  if (format->get_member(bx_stringi("bold"), &v)) {
    bold = v.to_bool();
    given = true;
  }
  if (format->get_member(bx_stringi("italic"), &v)) {
    italic = v.to_bool();
    given = true;
  }
  // For a field with a font, giving members equal to the present ones counts as no change, so the
  // font object is kept; without a font, any given member counts as a change.
  const bool same = m_font ? (italic == m_font->m_italic && bold == m_font->m_bold && name == m_font->m_name) : !given;
  if (!same) {
    font* exported = cast_to<font>(find_exported_resource(name));
    smart_ptr<font> next(exported);
    if (!next) next = new (swf::MEMHINT_DEFAULT) font(get_player());
    // On an exported font these writes reach every other holder of that font object, not just this
    // field.
    next->m_bold = bold;
    next->m_italic = italic;
    next->m_name = name;
    m_font = next;
  }
  format_text(false);
}

void as_global_textfield_ctor(const fn_call& fn) {
  player* owner = fn.env ? fn.env->get_player() : nullptr;
  BX_ASSERT(owner);  // get_player
  if (!owner) return;
  // The smart pointer keeps the new definition alive while the field is being built from it.
  smart_ptr<edit_text_character_def> def(new (swf::MEMHINT_DEFAULT) edit_text_character_def(owner, 0, 0));
  edit_text_character* field = new (swf::MEMHINT_DEFAULT) edit_text_character(owner, nullptr, def.get_ptr(), 0);
  fn.result->set_as_object(field);
}

// Both functions find their field through fn.this_ptr, so they belong in the method table of text
// fields.
void edit_text_methods_init() {
  builtin_table* table = new_standard_method_map(BUILTIN_EDIT_TEXT_METHOD);
  if (!table) return;
  as_value native;
  native.set_as_c_function(&set_textformat);
  table->set(bx_stringi("setTextFormat"), native);
  native.set_as_c_function(&get_textformat);
  table->set(bx_stringi("getTextFormat"), native);
}

}  // namespace swfcore
