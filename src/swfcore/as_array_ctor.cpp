/*
 * Builds the array of a script call in one of three ways: from a count and values on the
 * environment's stack, from a single length argument, or from the arguments themselves.
 */
#include "base/bx_assert.h"
#include "swfcore/action_objects.h"
#include "swfcore/as_array.h"
#include "swfcore/as_c_function.h"
#include "swfcore/as_environment.h"

namespace swfcore {

void as_global_array_ctor(const fn_call& fn) {
  as_environment* env = fn.env;
  smart_ptr<as_array> made(new (swf::MEMHINT_DEFAULT) as_array(env ? env->get_player() : nullptr));
  as_value ctor;
  ctor.set_as_c_function(&as_global_array_ctor);
  made->set_ctor(ctor);
  if (env && fn.nargs == -1 && fn.first_arg_bottom_index == -1) {
    int count = env->stack_size() > 0 ? number_to_int32(env->pop().to_number()) : 0;
    // The count is already popped, so stack_size() covers the elements alone: a count of 5 over 3
    // values becomes 3. The loop then makes the topmost value element 0.
    if (count > env->stack_size()) count = env->stack_size();
    for (int i = 0; i < count; ++i) made->push(env->pop());
  } else if (fn.nargs == 1) {
    int count = number_to_int32(fn.arg(0).to_number());
    // A length beyond the expected indexes would ask for gigabytes: it is cut there.
    BX_ASSERT(count <= as_array::kExpectedMaxIndex + 1);
    if (count > as_array::kExpectedMaxIndex + 1) count = as_array::kExpectedMaxIndex + 1;
    if (count > 0) made->m_values.resize(count);
  } else {
    for (int i = 0; i < fn.nargs; ++i) made->push(fn.arg(i));
  }
  if (fn.result) fn.result->set_as_object(made.get_ptr());
}

}  // namespace swfcore
