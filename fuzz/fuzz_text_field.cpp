// A text field driven by a fuzzed list of operations: plain and HTML texts, key codes,
// focus events, formats (sizes, margins, alignments, fonts), box sizes and margins, each
// laid out again and displayed through a recording handler. No operation may read or
// write outside the field's text or records.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzInputReader.h"
#include "SwfFuzzPlayer.h"
#include "support/RecordingRenderHandler.h"
#include "swfcore/as/as_environment.h"
#include "swfcore/as/builtin_methods.h"
#include "swfcore/as/classes/as_textformat.h"
#include "swfcore/as/event_id.h"
#include "swfcore/text/edit_text_character.h"

using namespace swfcore;

namespace {

// Drives one edit text field through up to 64 operations read from the input, each starting from
// the state the earlier ones left. Some cases go through set_member, on_event or, in apply_format,
// the native format functions. Others write the members of the field or its shared definition
// directly and then call format_text, since a bare write lays nothing out. The player comes from
// fuzz_player and is not deleted here, so each run ends by dropping its own references and
// clearing the garbage.
class plain_parent : public character {
 public:
  explicit plain_parent(player* p) : character(p, nullptr, -1, KIND_GENERIC) {}
};

// Four lower-case names are mixed with an upper-case one and "middle", so the align member also
// gets text in another case and another word. apply_format indexes the list with % 6, which must
// follow its length.
const char* const kAligns[] = {"left", "right", "center", "justify", "CENTER", "middle"};
const char* const kMembers[] = {"size", "leftMargin", "rightMargin", "indent", "leading", "letterSpacing", "color",
                                "bold", "italic"};

void apply_format(edit_text_character* field, FuzzInputReader& in) {
  as_textformat* format = new (swf::MEMHINT_DEFAULT) as_textformat(field->get_player());
  smart_ptr<as_object> hold(format);
  const int count = in.byte() % 6;
  for (int i = 0; i < count; ++i) {
    // One byte picks the member in two steps: 20 % 11 is 9 and sets align, while 13 % 11 is 2, so
    // 13 % 9 picks entry 4, "leading". The second remainder keeps the index inside the nine names.
    const uint8_t which = in.byte();
    if (which % 11 == 9) {
      format->set_member(bx_stringi("align"), as_value(kAligns[in.byte() % 6]));
    } else if (which % 11 == 10) {
      format->set_member(bx_stringi("font"), as_value(in.text().c_str()));
    } else {
      format->set_member(bx_stringi(kMembers[which % 9]), as_value(in.number()));
    }
  }
  as_value result;
  as_value self(static_cast<as_object*>(field));
  as_environment env(field->get_player());
  // The format is pushed before the call is built, because fn_call takes the stack's top index as
  // the place of its first argument.
  env.push(as_value(static_cast<as_object*>(format)));
  fn_call set(&result, field, &self, &env, 1, env.get_top_index(), "setTextFormat");
  set_textformat(set);
  fn_call get(&result, field, &self, &env, 0, env.get_top_index(), "getTextFormat");
  get_textformat(get);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 14) return 0;
  player* p = fuzz_player();
  kestrtest::RecordingRenderHandler handler;
  kestrtest::InstalledRenderHandler installed(&handler);
  FuzzInputReader in(data, size);
  smart_ptr<character> parent(new (swf::MEMHINT_DEFAULT) plain_parent(p));
  smart_ptr<edit_text_character_def> def(new (swf::MEMHINT_DEFAULT) edit_text_character_def(p, 100, 20));
  // The second byte is read only when the first is a multiple of 4; otherwise the length is 0 and
  // the input moves on by one byte.
  def->m_max_length = in.byte() % 4 == 0 ? in.byte() : 0;
  def->m_variable_name = in.byte() % 2 ? "v" : "";
  smart_ptr<edit_text_character> field(new (swf::MEMHINT_DEFAULT) edit_text_character(p, parent.get_ptr(), def.get_ptr(), 0));
  // The counter is static and outlives the field, so it is put at its limit for this run and back
  // to 0 at the end.
  edit_text_character::s_log_count = edit_text_character::kMaxMissingGlyphLogs;
  for (int step = 0; step < 64 && in.more(); ++step) {
    switch (in.byte() % 12) {
      case 0:
        field->set_member(bx_stringi("text"), as_value(in.text().c_str()));
        break;
      case 1:
        field->set_member(bx_stringi("htmlText"), as_value(in.text().c_str()));
        break;
      case 2:
        // Key codes run from 1 to 255 and never reach 0: byte 254 gives 255, and byte 255 wraps to
        // 1.
        field->on_event(event_id(event_id::KEY_PRESS, 1 + in.byte() % 255));
        break;
      case 3:
        field->on_event(event_id(event_id::SETFOCUS));
        field->m_has_focus = in.byte() % 2 != 0;  // no stage here: focus set by hand as well
        break;
      case 4:
        field->on_event(event_id(event_id::KILLFOCUS));
        break;
      case 5:
        apply_format(field.get_ptr(), in);
        break;
      case 6:
        def->m_rect = rect(static_cast<float>(in.number()), static_cast<float>(in.number()), 0,
                           static_cast<float>(in.number()));
        field->format_text(false);
        break;
      case 7:
        field->m_left_margin = static_cast<float>(in.number());
        field->m_indent = static_cast<float>(in.number());
        field->m_right_margin = static_cast<float>(in.number());
        // Any byte is cast, so the alignment can hold a value that matches no enumerator.
        field->m_alignment = static_cast<edit_text_character_def::alignment>(in.byte());
        field->format_text(in.byte() % 2 != 0);
        break;
      case 8:
        field->display();
        break;
      case 9:
        field->set_member(bx_stringi(in.byte() % 2 ? "multiline" : "wordWrap"), as_value(in.byte() % 2 != 0));
        break;
      case 10:
        field->set_member(bx_stringi("textColor"), as_value(in.number()));
        // The cursor runs from -16 to 239, so it can stand before the text or beyond the end of a
        // short one.
        field->m_cursor = static_cast<int32_t>(in.byte()) - 16;
        field->format_text(false);
        break;
      case 11:
        field->set_member(bx_stringi("type"), as_value(in.text().c_str()));
        break;
    }
    // Text longer than 8192 is emptied after the step, which bounds the layout work of the steps
    // that follow.
    if (field->get_text().size() > 1 << 13) field->set_text_value("", false);
  }
  field->display();
  parent->set_member(bx_stringi("v"), as_value());
  edit_text_character::s_log_count = 0;
  // The local references go before the garbage is cleared, so none of them still holds an object
  // at that point.
  field = nullptr;
  def = nullptr;
  parent = nullptr;
  p->set_as_garbage();
  p->clear_garbage();
  return 0;
}
