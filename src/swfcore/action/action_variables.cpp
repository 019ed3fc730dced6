// Variables and locals: reads and writes by name through the environment (paths, the
// with-stack, locals, the target, the special names, the global object), locals of the
// running call, and the two deletes.
#include "swfcore/action/action_objects.h"

#include "swfcore/as/as_object.h"

namespace swfcore {

namespace {

// 0x3A: the name on top, the object below; the member stays in the table as undefined.
void delete_member(action_run& run) {
  need_operands(run, 2);
  run.m_scratch = operand(run, 0).to_string();
  drop_operands(run, 1);
  bool deleted = false;
  as_object* object = operand(run, 0).to_object();
  if (object) {
    smart_ptr<as_object> hold(object);
    const bx_stringi name(run.m_scratch);
    as_value found;
    if (object->get_member(name, &found)) {
      object->set_member(name, as_value());
      deleted = true;
    }
  }
  operand(run, 0).set_bool(deleted);
}

// 0x3B: a variable name on top. Only a local (of any running call) or a member of the
// target is cleared; a name that reads undefined, or lives only on the with-stack or in
// the global object, answers false.
void delete_variable(action_run& run) {
  need_operands(run, 1);
  run.m_scratch = operand(run, 0).to_string();
  as_environment* env = run.m_env;
  bool deleted = false;
  if (!env->get_variable_raw(run.m_scratch, run.m_with_stack).is_undefined()) {
    const int local = env->find_local(run.m_scratch, true);
    const bx_stringi name(run.m_scratch);
    if (local >= 0) {
      env->m_local_frames[local].m_value.set_undefined();
      deleted = true;
    } else if (as_value found; env->get_member(name, &found)) {
      env->set_member(name, as_value());
      deleted = true;
    }
  }
  operand(run, 0).set_bool(deleted);
}

}  // namespace

bool execute_variable_action(action_run& run) {
  as_environment* env = run.m_env;
  switch (run.m_code) {
    case 0x1C: {  // get_var
      need_operands(run, 1);
      run.m_scratch = operand(run, 0).to_string();
      set_operand(run, 0, env->get_variable(run.m_scratch, run.m_with_stack));
      return true;
    }
    case 0x1D: {  // set_var
      need_operands(run, 2);
      run.m_scratch = operand(run, 1).to_string();
      as_value value = operand(run, 0);
      env->set_variable(run.m_scratch, value, run.m_with_stack);
      drop_operands(run, 2);
      return true;
    }
    case 0x3C: {  // set_local
      need_operands(run, 2);
      run.m_scratch = operand(run, 1).to_string();
      as_value value = operand(run, 0);
      env->set_local(run.m_scratch, value);
      drop_operands(run, 2);
      return true;
    }
    case 0x41:  // decl_local
      need_operands(run, 1);
      run.m_scratch = operand(run, 0).to_string();
      env->declare_local(run.m_scratch);
      drop_operands(run, 1);
      return true;
    case 0x3A:
      delete_member(run);
      return true;
    case 0x3B:
      delete_variable(run);
      return true;
    default:
      return false;
  }
}

}  // namespace swfcore
