// Members and character properties: reads with the "__resolve" fallback, writes, and the
// numbered movie-clip properties of a target.
#include <cstdio>

#include "swfcore/action/action_objects.h"
#include "swfcore/as/as_array.h"
#include "swfcore/as/as_function.h"
#include "swfcore/as/call_method.h"
#include "swfcore/display/character.h"
#include "swfcore/as/property_numbers.h"

namespace swfcore {

namespace {

bool is_index(const as_value& v) { return v.is_number() && !std::isnan(v.to_number()); }

// An object's member by integer index: an array's element, else the member of that
// decimal name.
bool get_indexed_member(as_object* object, int index, as_value* result) {
  if (as_array* elements = cast_to<as_array>(object)) return elements->get_member(index, result);
  char name[16];
  std::snprintf(name, sizeof(name), "%d", index);
  return object->get_member(bx_stringi(name), result);
}

void set_indexed_member(as_object* object, int index, const as_value& value) {
  if (as_array* elements = cast_to<as_array>(object)) {
    elements->set_member(index, value);
    return;
  }
  char name[16];
  std::snprintf(name, sizeof(name), "%d", index);
  object->set_member(bx_stringi(name), value);
}

// 0x4E: object below, name on top; the result replaces the object.
void get_member_action(action_run& run) {
  need_operands(run, 2);
  as_environment* env = run.m_env;
  as_value result;
  if (as_object* object = operand(run, 1).to_object()) {
    smart_ptr<as_object> hold(object);
    operand(run, 1).set_undefined();
    if (is_index(operand(run, 0))) {
      get_indexed_member(object, operand_int32(run, 0), &result);
    } else {
      bx_string buffer;
      const bx_stringi name(operand(run, 0).to_string(&buffer));
      if (!object->get_member(name, &result)) {
        as_value resolve;
        as_function* handler = nullptr;
        if (object->get_member(bx_stringi("__resolve"), &resolve)) handler = resolve.to_function();
        if (handler) {
          smart_ptr<as_function> hold_handler(handler);
          as_value this_value(object);
          fn_call fn(&result, object, &this_value, env, 1, env->get_top_index(), "__resolve");
          (*handler)(fn);
        }
      }
    }
  } else {
    const as_value self = operand(run, 1);
    as_value found;
    if (self.get_member(bx_string(operand(run, 0).to_string()), &found)) {
      if (found.is_property())
        found.get_property(self, &result);
      else
        result = found;
    }
  }
  // A bound property's getter runs here, before the value enters its slot.
  set_operand(run, 1, result);
  drop_operands(run, 1);
}

// 0x4F: object, name, value from third to top. Only objects are written to.
void set_member_action(action_run& run) {
  need_operands(run, 3);
  if (as_object* object = operand(run, 2).to_object()) {
    smart_ptr<as_object> hold(object);
    const as_value value = operand(run, 0);
    if (is_index(operand(run, 1)))
      set_indexed_member(object, operand_int32(run, 1), value);
    else
      object->set_member(bx_stringi(operand(run, 1).to_string()), value);
  }
  drop_operands(run, 3);
}

// 0x22: target below, property number on top.
void get_property_action(action_run& run) {
  need_operands(run, 2);
  as_value result;
  if (character* ch = cast_to<character>(run.m_env->find_target(operand(run, 1)))) {
    smart_ptr<character> hold(ch);
    result = get_property(ch, operand_int32(run, 0));
  }
  set_operand(run, 1, result);
  drop_operands(run, 1);
}

// 0x23: target, property number, value from third to top.
void set_property_action(action_run& run) {
  need_operands(run, 3);
  if (character* ch = cast_to<character>(run.m_env->find_target(operand(run, 2)))) {
    smart_ptr<character> hold(ch);
    const as_value value = operand(run, 0);
    set_property(ch, operand_int32(run, 1), value);
  }
  drop_operands(run, 3);
}

}  // namespace

bool execute_member_action(action_run& run) {
  switch (run.m_code) {
    case 0x4E:
      get_member_action(run);
      return true;
    case 0x4F:
      set_member_action(run);
      return true;
    case 0x22:
      get_property_action(run);
      return true;
    case 0x23:
      set_property_action(run);
      return true;
    default:
      return false;
  }
}

}  // namespace swfcore
