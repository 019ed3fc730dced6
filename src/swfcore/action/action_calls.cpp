// Function and method calls. The arguments stay where the block pushed them, argument 0
// right below the call's fixed operands; the callee reads them in place.
#include <cstring>

#include "base/bx_log.h"
#include "swfcore/action/action_objects.h"
#include "swfcore/as/as_function.h"
#include "swfcore/as/call_method.h"
#include "swfcore/display/character.h"

namespace swfcore {

namespace {

// 0x3D: arguments, count, then the function name or the function value on top.
void call_function(action_run& run) {
  as_environment* env = run.m_env;
  need_operands(run, 2);
  as_value this_value = run.m_null_object;
  bx_string name("?");
  as_value function;
  smart_ptr<character> held_target;
  bool target_held = false;
  if (operand(run, 0).is_string()) {
    name = operand(run, 0).to_string();
    int with_index = -1;
    function = env->get_variable(name, run.m_with_stack, &with_index);
    // A function found through a with object that is a character runs with that character as the
    // target. The previous target is held by a smart pointer so that it survives the call and can
    // be restored at the end.
    if (with_index >= 0 && with_index < run.m_with_stack.size()) {
      held_target = env->get_target();
      target_held = true;
      if (character* ch = cast_to<character>(run.m_with_stack[with_index].m_object.get_ptr())) env->set_target(ch);
    }
    smart_ptr<as_object> object(function.to_object());
    as_value ctor;
    // A name that resolves to an object carrying a constructor calls that constructor. Only
    // "super" also makes the object the this value and prepares its prototype first; other names
    // keep the null this.
    if (object && object->get_ctor(&ctor)) {
      if (std::strcmp(name.c_str(), "super") == 0) {
        this_value = as_value(object.get_ptr());
        object->create_proto(ctor);
      }
      function = ctor;
    }
    if (!function.is_function()) log_error("error in call_function: '%s' is not a function\n", name.c_str());
  } else {
    function = operand(run, 0);
  }
  const int nargs = available_count(run, operand_int32(run, 1), 2);
  // Argument 0 lies two below the top, under the name and the count. With 3 arguments the call
  // occupies 5 slots; dropping 4 leaves one, which the result overwrites, so nothing needs
  // pushing.
  const as_value result = call_method(function, env, this_value, nargs, env->get_top_index() - 2, name.c_str());
  drop_operands(run, nargs + 1);
  set_operand(run, 0, result);
  if (target_held) env->set_target(held_target.get_ptr());
}

// 0x52: arguments, count, object, then the method name on top.
void call_method_action(action_run& run) {
  as_environment* env = run.m_env;
  need_operands(run, 3);
  const int nargs = available_count(run, operand_int32(run, 2), 3);
  // A name that is not a string becomes empty, which leads to the constructor branch below unless
  // get_member finds something under the empty name.
  const bx_string name(operand(run, 0).is_string() ? operand(run, 0).to_string() : "");
  const bool name_given = !operand(run, 0).is_undefined();
  const as_value self = operand(run, 1);
  const int first_arg = env->get_top_index() - 3;
  as_value result;
  as_value method;
  if (self.get_member(name, &method)) {
    if (method.is_property()) {
      // A getter's method: read through the object it is bound to, or with this value.
      as_value read;
      if (method.get_property_target())
        read = method;
      else
        method.get_property(self, &read);
      method = read;
    }
    result = call_method(method, env, self, nargs, first_arg, name.c_str());
  } else if (name_given && name.size() > 0) {
    log_error("error: can't find method %s\n", name.c_str());
  } else if (as_object* object = self.to_object()) {
    // The called code may release other references to the object, so this one keeps it alive until
    // the branch ends. A function is called directly; an object with m_this_ptr set, as
    // construct_with_script does for prototypes, has its constructor run on self.
    smart_ptr<as_object> hold(object);
    as_value ctor;
    if (object->is(AS_FUNCTION)) {
      result = call_method(self, env, self, nargs, first_arg, name.c_str());
    } else if (object->m_this_ptr.get_ptr()) {
      if (object->get_ctor(&ctor)) {
        object->create_proto(ctor);
        result = call_method(ctor, env, self, nargs, first_arg, name.c_str());
      }
    } else {
      log_error("error: call_method can't call constructor 0x%p.%s\n", static_cast<void*>(object), name.c_str());
    }
  }
  // Failed lookups reach this point too, so the arguments, count, object and name are always
  // replaced by exactly one value.
  drop_operands(run, nargs + 2);
  set_operand(run, 0, result);
}

}  // namespace

bool execute_call_action(action_run& run) {
  switch (run.m_code) {
    case 0x3D:
      call_function(run);
      return true;
    case 0x52:
      call_method_action(run);
      return true;
    default:
      return false;
  }
}

}  // namespace swfcore
