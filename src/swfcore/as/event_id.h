// An event sent to a script object: its code (1 to 26; 0 is invalid), the key code of key
// events and an optional argument list; get_function_name gives the handler member's name.
#pragma once

#include <cstdint>

#include "base/array.h"
#include "base/bx_string.h"
#include "swfcore/as/as_value.h"

namespace swfcore {

struct event_id {
  enum id_code {
    INVALID = 0, PRESS, RELEASE, RELEASE_OUTSIDE, ROLL_OVER, ROLL_OUT, DRAG_OVER, DRAG_OUT, KEY_PRESS,
    INITIALIZE, LOAD, UNLOAD, ENTER_FRAME, MOUSE_DOWN, MOUSE_UP, MOUSE_MOVE, KEY_DOWN, KEY_UP, DATA,
    CONSTRUCT, SETFOCUS, KILLFOCUS, ON_LOAD_COMPLETE, ON_LOAD_ERROR, ON_LOAD_INIT, ON_LOAD_PROGRESS,
    ON_LOAD_START, EVENT_COUNT
  };

  uint8_t m_id;
  int m_key_code;
  const array<as_value>* m_args;  // not owned; null: no arguments

  event_id() : m_id(INVALID), m_key_code(0), m_args(nullptr) {}
  // A key code belongs to key presses alone: one with none, or another event with one, is
  // reported.
  explicit event_id(int id, int key_code = 0, const array<as_value>* args = nullptr);

  // The cached handler name; codes outside 1 to 26 are reported (27 and above give "INVALID").
  const bx_stringi& get_function_name() const;
};

extern const char* const s_function_names[event_id::EVENT_COUNT];
// Frees the cached handler names; the next get_function_name builds them again.
void clear_standard_fnames();

}  // namespace swfcore
