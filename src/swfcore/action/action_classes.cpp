// Objects and classes: object and array literals, construction by class name and by
// method, inheritance, the instance tests and the for-in enumerations.
#include "base/bx_assert.h"
#include "base/bx_log.h"
#include "swfcore/as/action_buffer.h"
#include "swfcore/action/action_objects.h"
#include "swfcore/as/as_c_function.h"
#include "swfcore/as/as_s_function.h"
#include "swfcore/as/call_method.h"
#include "swfcore/as/global_ctors.h"
#include "swfcore/as/player.h"

namespace swfcore {

namespace {

void stamp_alive(action_run& run, as_object* made) {
  player* owner = run.m_env->get_player();
  if (made && owner) made->set_alive_stamp(owner->get_current_stamp());
}

// A new object of a script class: its prototype made from the constructor's and linked
// back to it, the constructor run on it, and only then the constructor recorded.
as_value construct_with_script(action_run& run, const as_value& ctor, int nargs, const char* name) {
  as_environment* env = run.m_env;
  smart_ptr<as_object> made(new (swf::MEMHINT_DEFAULT) as_object(env->get_player()));
  as_object* proto = made->create_proto(ctor);
  if (proto) proto->m_this_ptr = made.get_ptr();
  const as_value this_value(made.get_ptr());
  call_method(ctor, env, this_value, nargs, env->get_top_index(), name);
  made->set_ctor(ctor);
  return this_value;
}

// A native constructor's answer, called with the null this.
as_value construct_with_native(action_run& run, const as_value& ctor, int nargs, const char* name) {
  return call_method(ctor, run.m_env, run.m_null_object, nargs, run.m_env->get_top_index(), name);
}

// 0x43: the pair count on top, then the pairs; the pair pushed last is stored first.
void declare_object(action_run& run) {
  need_operands(run, 1);
  const int count = operand_int32(run, 0);
  drop_operands(run, 1);
  const int pairs = available_count(run, count, 0) < count ? available_count(run, count, 0) / 2 : count;
  smart_ptr<as_object> made(new (swf::MEMHINT_DEFAULT) as_object(run.m_env->get_player()));
  for (int i = 0; i < pairs && run.m_env->stack_size() >= 2; ++i) {
    const as_value value = operand(run, 0);
    made->set_member(bx_stringi(operand(run, 1).to_string()), value);
    drop_operands(run, 2);
  }
  run.m_env->push(as_value(made.get_ptr()));
}

// 0x42: the Array constructor pops the count and the elements itself.
void declare_array(action_run& run) {
  as_value result;
  fn_call fn(&result, nullptr, &run.m_null_object, run.m_env, -1, -1, "array");
  as_global_array_ctor(fn);
  run.m_env->push(result);
}

// 0x40: arguments, count, class name on top.
void new_by_name(action_run& run) {
  as_environment* env = run.m_env;
  need_operands(run, 2);
  const as_value class_name = operand(run, 0);
  const int count = operand_int32(run, 1);
  drop_operands(run, 2);
  const int nargs = available_count(run, count, 0);
  bx_string buffer;
  const bx_string name(class_name.to_string(&buffer));
  const as_value ctor = env->get_variable(name, run.m_with_stack);
  as_value made;
  if (cast_to<as_c_function>(ctor.to_object())) {
    made = construct_with_native(run, ctor, nargs, "new");
  } else if (cast_to<as_s_function>(ctor.to_object())) {
    made = construct_with_script(run, ctor, nargs, name.c_str());
  } else {
    array<as_value> args;
    for (int i = 0; i < nargs; ++i) args.push_back(operand(run, i));
    smart_ptr<as_object> plugin(action_buffer::load_as_plugin(env->get_player(), bx_string(class_name.to_string()), args));
    if (plugin)
      made = as_value(plugin.get_ptr());
    else
      log_error("can't create object with unknown class '%s'\n", name.c_str());
  }
  stamp_alive(run, made.to_object());
  drop_operands(run, nargs);
  env->push(made);
}

// 0x53: arguments, count, object, method name on top.
void new_by_method(action_run& run) {
  as_environment* env = run.m_env;
  need_operands(run, 3);
  const as_value method = operand(run, 0);
  smart_ptr<as_object> base(operand(run, 1).to_object());
  const int count = operand_int32(run, 2);
  drop_operands(run, 3);
  const int nargs = available_count(run, count, 0);
  as_value made;
  if (cast_to<as_c_function>(method.to_object())) {
    made = as_value(construct_with_native(run, method, nargs, "???").to_object());
  } else if (cast_to<as_s_function>(method.to_object())) {
    made = construct_with_script(run, method, nargs, "???");
  } else if (base) {
    as_value ctor;
    if (base->get_member(bx_stringi(method.to_string()), &ctor)) {
      if (cast_to<as_s_function>(ctor.to_object()))
        made = construct_with_script(run, ctor, nargs, "???");
      else if (cast_to<as_c_function>(ctor.to_object()))
        made = as_value(construct_with_native(run, ctor, nargs, "???").to_object());
      else
        BX_ASSERT(false);  // the member is no constructor
    }
  }
  stamp_alive(run, made.to_object());
  drop_operands(run, nargs);
  if (made.to_object())
    env->push(made);
  else
    env->push(run.m_null_object);
}

// 0x69: subclass below, superclass on top.
void extends_action(action_run& run) {
  need_operands(run, 2);
  smart_ptr<as_object> subclass(operand(run, 1).to_object());
  smart_ptr<as_function> superclass(operand(run, 0).to_function());
  BX_ASSERT(subclass && superclass);
  if (subclass && superclass) {
    as_value super_prototype;
    superclass->get_member(bx_stringi("prototype"), &super_prototype);
    smart_ptr<as_object> prototype(new (swf::MEMHINT_DEFAULT) as_object(run.m_env->get_player()));
    prototype->m_proto = super_prototype.to_object();
    prototype->set_ctor(as_value(superclass.get_ptr()));
    subclass->set_member(bx_stringi("prototype"), as_value(prototype.get_ptr()));
  }
  drop_operands(run, 2);
}

// 0x54: object below, constructor on top.
void instance_of(action_run& run) {
  need_operands(run, 2);
  smart_ptr<as_function> ctor(operand(run, 0).to_function());
  const bool is = operand(run, 1).is_instance_of(ctor.get_ptr());
  operand(run, 1).set_bool(is);
  drop_operands(run, 1);
}

// 0x2B: constructor below, object on top; the object when it is an instance, else null.
void cast_object(action_run& run) {
  need_operands(run, 2);
  smart_ptr<as_object> object(operand(run, 0).to_object());
  smart_ptr<as_function> ctor(operand(run, 1).to_function());
  const bool is = object && object->is_instance_of(ctor.get_ptr());
  drop_operands(run, 1);
  operand(run, 0).set_as_object(is ? object.get_ptr() : nullptr);
}

// The null end marker, then the names of the object's enumerable members.
void enumerate_members(action_run& run, as_object* object) {
  smart_ptr<as_object> hold(object);
  action_buffer::enumerate(run.m_env, object);
}

}  // namespace

bool execute_class_action(action_run& run) {
  switch (run.m_code) {
    case 0x43:
      declare_object(run);
      return true;
    case 0x42:
      declare_array(run);
      return true;
    case 0x40:
      new_by_name(run);
      return true;
    case 0x53:
      new_by_method(run);
      return true;
    case 0x69:
      extends_action(run);
      return true;
    case 0x54:
      instance_of(run);
      return true;
    case 0x2B:
      cast_object(run);
      return true;
    case 0x46: {  // enumerate: a variable name on top
      need_operands(run, 1);
      run.m_scratch = operand(run, 0).to_string();
      const as_value v = run.m_env->get_variable(run.m_scratch, run.m_with_stack);
      drop_operands(run, 1);
      enumerate_members(run, v.to_object());
      return true;
    }
    case 0x55: {  // enum_object: an object value on top
      need_operands(run, 1);
      const as_value v = operand(run, 0);
      drop_operands(run, 1);
      enumerate_members(run, v.to_object());
      return true;
    }
    default:
      return false;
  }
}

}  // namespace swfcore
