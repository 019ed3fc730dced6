// The global Key object: its constants and the six natives scripts call on it.
#include "base/bx_assert.h"
#include "base/bx_log.h"
#include "swfcore/as/as_key.h"
#include "swfcore/as/classes/class_helpers.h"
#include "swfcore/as/global_ctors.h"

namespace swfcore {

namespace {

struct key_constant {
  const char* name;
  int code;
};

const key_constant kKeyConstants[] = {
    {"BACKSPACE", 8}, {"CAPSLOCK", 20}, {"CONTROL", 17}, {"DELETEKEY", 46}, {"DOWN", 40}, {"END", 35},
    {"ENTER", 13},    {"ESCAPE", 27},   {"HOME", 36},    {"INSERT", 45},    {"LEFT", 37}, {"PGDN", 34},
    {"PGUP", 33},     {"RIGHT", 39},    {"SHIFT", 16},   {"SPACE", 32},     {"TAB", 9},   {"UP", 38},
};

// The this object as the Key object; another object is the caller's fault and reads nothing.
as_key* key_this(const fn_call& fn) {
  as_key* key = cast_to<as_key>(fn.this_ptr);
  return key;
}

void key_add_listener(const fn_call& fn) {
  as_key* key = key_this(fn);
  BX_ASSERT(key);
  if (!key) return;
  if (fn.nargs < 1) {
    log_error("key_add_listener needs one argument (the listener object)\n");
    return;
  }
  as_object* listener_object = fn.arg(0).to_object();
  if (!listener_object) {
    log_error("key_add_listener passed a NULL object; ignored\n");
    return;
  }
  key->m_listeners.add(listener_object);
}

void key_remove_listener(const fn_call& fn) {
  as_key* key = key_this(fn);
  BX_ASSERT(key);
  if (!key) return;
  if (fn.nargs < 1) {
    log_error("key_remove_listener needs one argument (the listener object)\n");
    return;
  }
  as_object* listener_object = fn.arg(0).to_object();
  if (listener_object) key->m_listeners.remove(listener_object);
}

void key_is_down(const fn_call& fn) {
  as_key* key = key_this(fn);
  BX_ASSERT(key);
  if (!key) return;
  if (fn.nargs < 1) {
    log_error("key_is_down needs one argument (the key code)\n");
    return;
  }
  fn.result->set_bool(key->is_key_down(int_arg(fn, 0)));
}

void key_is_toggled(const fn_call& fn) {
  as_key* key = key_this(fn);
  BX_ASSERT(key);
  if (!key) return;
  fn.result->set_bool(false);
}

void key_get_code(const fn_call& fn) {
  as_key* key = key_this(fn);
  BX_ASSERT(key);
  if (!key) return;
  fn.result->set_double(key->get_last_key_pressed());
}

// A one-byte text of the low byte of the last code; undefined before any key.
void key_get_ascii(const fn_call& fn) {
  as_key* key = key_this(fn);
  BX_ASSERT(key);
  if (!key) return;
  const int code = key->get_last_key_pressed();
  if (code <= 0) return;
  const char text[2] = {static_cast<char>(code & 0xFF), 0};
  fn.result->set_string(text);
}

}  // namespace

as_object* key_init(player* p) {
  as_key* key = new (swf::MEMHINT_DEFAULT) as_key(p);
  key->m_members.set_raw_capacity(64);  // room for 48 members
  for (const key_constant& c : kKeyConstants) key->set_member(bx_stringi(c.name), as_value(c.code));
  builtin_native(key, "addListener", &key_add_listener);
  builtin_native(key, "getAscii", &key_get_ascii);
  builtin_native(key, "getCode", &key_get_code);
  builtin_native(key, "isDown", &key_is_down);
  builtin_native(key, "isToggled", &key_is_toggled);
  builtin_native(key, "removeListener", &key_remove_listener);
  return key;
}

}  // namespace swfcore
