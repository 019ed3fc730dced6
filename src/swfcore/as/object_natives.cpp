/*
 * Connects script calls to an object's properties, watches and member table, and for class
 * registration to an exported definition. The natives that produce a boolean answer false when the
 * argument count is wrong. Where the receiver or target could lose its last reference during the
 * work, a local smart pointer holds it.
 */
#include "swfcore/as/object_natives.h"

#include "base/bx_assert.h"
#include "base/bx_log.h"
#include "swfcore/as/as_function.h"
#include "swfcore/as/as_object.h"
#include "swfcore/display/character.h"
#include "swfcore/movie/character_def.h"
#include "swfcore/class_id.h"

namespace swfcore {

namespace {

// The methods' checks report under this file's historical name and lines.
const char kAssertFile[] = "swfcore_object";

// Reports a missing receiver as a failed assertion under the given function name and line, then
// returns false. Callers test it before the argument count, so a missing receiver is reported even
// when the count is wrong as well.
bool has_this(const fn_call& fn, const char* function, unsigned line) {
  if (fn.this_ptr) return true;
  assert_failed(kAssertFile, function, line);
  return false;
}

}  // namespace

void as_object_addproperty(const fn_call& fn) {
  if (!has_this(fn, "as_object_addproperty", 26) || fn.nargs != 3) {
    fn.result->set_bool(false);
    return;
  }
  // A fresh copy: set_member interns the name on its first store.
  bx_stringi name(fn.arg(0).to_bx_string());
  smart_ptr<as_property> property(new (swf::MEMHINT_DEFAULT) as_property(fn.arg(1), fn.arg(2)));
  as_value value;
  value.set_property(property.get_ptr());
  // Keeps the receiver alive until the store has finished, whatever references the store releases.
  smart_ptr<as_object> hold(fn.this_ptr);
  fn.this_ptr->builtin_member(name, value);
  fn.result->set_bool(true);
}

void as_object_hasownproperty(const fn_call& fn) {
  if (!has_this(fn, "as_object_hasownproperty", 73) || fn.nargs != 1) {
    fn.result->set_bool(false);
    return;
  }
  const bx_string& name = fn.arg(0).to_bx_string();
  // Only the index is looked at, not the value, so a member that holds undefined still counts as
  // present.
  const bool found = fn.this_ptr->m_members.find_index(stringi_pointer(&name)) >= 0;
  fn.result->set_bool(found);
}

void as_object_watch(const fn_call& fn) {
  if (!has_this(fn, "as_object_watch", 94) || fn.nargs < 2) {
    fn.result->set_bool(false);
    return;
  }
  bx_string name(fn.arg(0).to_bx_string());
  smart_ptr<as_function> callback(fn.arg(1).to_function());
  as_value user_data;
  if (fn.nargs >= 3) user_data = fn.arg(2);
  smart_ptr<as_object> hold(fn.this_ptr);
  const bool watched = fn.this_ptr->watch(name, callback.get_ptr(), user_data);
  fn.result->set_bool(watched);
}

void as_object_unwatch(const fn_call& fn) {
  if (!has_this(fn, "as_object_unwatch", 111) || fn.nargs != 1) {
    fn.result->set_bool(false);
    return;
  }
  bx_string name(fn.arg(0).to_bx_string());
  const bool removed = fn.this_ptr->unwatch(name);
  fn.result->set_bool(removed);
}

void as_object_registerclass(const fn_call& fn) {
  // Stored first so that every early return below leaves false as the answer; it becomes true only
  // once both the definition and a constructor function are found.
  fn.result->set_bool(false);
  if (fn.nargs != 2) return;
  character* target = fn.env ? fn.env->get_target() : nullptr;
  if (!target) return;
  const bx_string& name = fn.arg(0).to_bx_string();
  smart_ptr<character> hold(target);
  character_def* def = target->find_exported_resource(name);
  if (!def) {
    log_error("can't find exported resource '%s'\n", name.c_str());
    return;
  }
  const as_value& ctor = fn.arg(1);
  as_object* object = ctor.to_object();
  if (!object || !object->is(AS_FUNCTION)) return;
  // Copied before the result is written, so the constructor registered below stays intact even if
  // the result shares storage with the argument.
  as_value copy(ctor);
  fn.result->set_bool(true);
  def->set_registered_class_constructor(copy);
}

void as_object_add_event_listener(const fn_call& fn) { has_this(fn, "as_object_add_event_listener", 141); }

void as_object_dump(const fn_call& fn) {
  if (!fn.this_ptr) return;
  bx_string indent;
  fn.this_ptr->dump(indent);
}

}  // namespace swfcore
