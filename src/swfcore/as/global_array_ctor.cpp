/*
 * Builds an array for the three ways a script can ask for one: a literal taken off the operand
 * stack, a single length, or a list of elements. A smart pointer holds the new array while it is
 * filled, until the result takes it.
 */
#include "base/bx_assert.h"
#include "base/bx_log.h"
#include "swfcore/as/as_array.h"
#include "swfcore/as/as_environment.h"
#include "swfcore/as/global_ctors.h"
#include "swfcore/number_to_int.h"

namespace swfcore {

namespace {

// The count, then that many values, popped from the stack; never more than it holds.
void pop_literal(as_environment* env, as_array* a) {
  if (!env || env->stack_size() == 0) return;
  int count = to_int32(env->pop().to_number());
  // The count itself is already popped, so with 3 values left a count of 5 becomes 3; a negative
  // count runs no iteration.
  if (count > env->stack_size()) count = env->stack_size();
  for (int i = 0; i < count; ++i) a->push(env->pop());
}

void make_length(int n, as_array* a) {
  if (n <= 0) return;
  BX_ASSERT(n <= as_array::kExpectedMaxIndex + 1);
  if (n > as_array::kMaxLength) {
    log_error("Array(%d): length refused, the array stays empty\n", n);
    return;
  }
  a->m_values.resize(n);
}

}  // namespace

void as_global_array_ctor(const fn_call& fn) {
  smart_ptr<as_array> a(new (swf::MEMHINT_DEFAULT) as_array(fn.get_player()));
  if (fn.nargs == -1 && fn.first_arg_bottom_index == -1) {
    pop_literal(fn.env, a.get_ptr());
  } else if (fn.nargs == 1) {
    make_length(to_int32(fn.arg(0).to_number()), a.get_ptr());
  } else {
    for (int i = 0; i < fn.nargs; ++i) a->push(fn.arg(i));
  }
  fn.result->set_as_object(a.get_ptr());
}

}  // namespace swfcore
