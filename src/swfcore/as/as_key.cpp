/*
 * Keeps one bit per held key and tells the listeners only after the bit and the last code are
 * stored, so a listener that asks sees the new state.
 */
#include "swfcore/as/as_key.h"

#include <cstring>

#include "swfcore/as/event_id.h"

namespace swfcore {

as_key::as_key(player* p) : as_object(p), m_last_key_pressed(0) { std::memset(m_keymap, 0, sizeof(m_keymap)); }

void as_key::set_key_down(int code) {
  if (code < 0 || code > kMaxKeyCode) return;
  m_last_key_pressed = code;
  // Code 37 is bit 5 of byte 4, and code 222 is bit 6 of byte 27, the last.
  m_keymap[code >> 3] = static_cast<uint8_t>(m_keymap[code >> 3] | (1 << (code & 7)));
  m_listeners.notify(event_id(event_id::KEY_DOWN));
}

void as_key::set_key_up(int code) {
  if (code < 0 || code > kMaxKeyCode) return;
  m_last_key_pressed = code;
  m_keymap[code >> 3] = static_cast<uint8_t>(m_keymap[code >> 3] & ~(1 << (code & 7)));
  m_listeners.notify(event_id(event_id::KEY_UP));
}

bool as_key::is_key_down(int code) const {
  if (code < 0 || code > kMaxKeyCode) return false;
  return (m_keymap[code >> 3] >> (code & 7)) & 1;
}

}  // namespace swfcore
