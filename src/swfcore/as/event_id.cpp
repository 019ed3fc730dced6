/*
 * Checks new event ids and turns an event's code into the name of its handler member. The names
 * start in a constant table indexed by code; the first lookup copies them into one shared list,
 * and later lookups return references into it until clear_standard_fnames empties it.
 */
#include "swfcore/as/event_id.h"

#include "base/bx_assert.h"

namespace swfcore {

// The order must follow id_code, since the code is the index: PRESS is 1 and reads "onPress".
const char* const s_function_names[event_id::EVENT_COUNT] = {
    "INVALID",      "onPress",        "onRelease",     "onRelease_Outside", "onRoll_Over",     "onRoll_Out",
    "onDrag_Over",  "onDrag_Out",     "onKeyPress",    "onInitialize",      "onLoad",          "onUnload",
    "onEnterFrame", "onMouseDown",    "onMouseUp",     "onMouseMove",       "onKeyDown",       "onKeyUp",
    "onData",       "onConstruct",    "onSetFocus",    "onKillFocus",       "onLoadComplete",  "onLoadError",
    "onLoadInit",   "onLoadProgress", "onLoadStart"};

namespace {

array<bx_stringi>& fnames() {
  static array<bx_stringi>* s_fnames = new array<bx_stringi>;  // kept to process exit
  return *s_fnames;
}

}  // namespace

event_id::event_id(int id, int key_code, const array<as_value>* args)
    : m_id(static_cast<uint8_t>(id)), m_key_code(key_code), m_args(args) {
  BX_ASSERT((m_id == KEY_PRESS) == (m_key_code != 0));
}

const bx_stringi& event_id::get_function_name() const {
  BX_ASSERT(m_id > INVALID && m_id < EVENT_COUNT);
  array<bx_stringi>& names = fnames();
  if (names.size() == 0) {
    names.reserve(EVENT_COUNT);
    for (int i = 0; i < EVENT_COUNT; ++i) names.push_back(bx_stringi(s_function_names[i]));
  }
  // Codes beyond the table read its first entry: callers never go outside it.
  return names[m_id < EVENT_COUNT ? m_id : 0];
}

void clear_standard_fnames() {
  // References that get_function_name returned earlier must not be used after this.
  fnames().resize(0);
  fnames().reserve(0);
}

}  // namespace swfcore
