// Operand access for the operator actions. The actions read their operands from the top of
// the environment's stack (depth 0 is the top). A hand-made or damaged block may run an
// action on a stack holding fewer values than it reads: the missing operands are taken as
// undefined values lying below the bottom, so no action reads or pops past the stack.
//
//   need_operands(env, 2);                          // top and second exist from here on
//   operand(env, 1).set_double(a + b);  drop_operands(env, 1);
#pragma once

#include "swfcore/as/as_environment.h"
#include "swfcore/as/as_value.h"

namespace swfcore {

// Makes the stack hold at least n values, adding undefined ones below the bottom.
inline void need_operands(as_environment* env, int n) {
  array<as_value>& stack = env->m_stack;
  const int missing = n - stack.size();
  if (missing <= 0) return;
  const int old_size = stack.size();
  stack.resize(n);
  if (stack.size() != n) return;
  for (int i = old_size - 1; i >= 0; --i) stack[i + missing] = stack[i];
  for (int i = 0; i < missing; ++i) stack[i].set_undefined();
}

// The value at a depth the caller made sure exists.
inline as_value& operand(as_environment* env, int depth) { return env->m_stack[env->m_stack.size() - 1 - depth]; }

// Removes n values from the top (never below the bottom).
inline void drop_operands(as_environment* env, int n) {
  array<as_value>& stack = env->m_stack;
  if (n <= 0) return;
  stack.resize(n < stack.size() ? stack.size() - n : 0);
}

// A comparison's result in second's slot; top goes.
inline void boolean_into_second(as_environment* env, bool r) {
  operand(env, 1).set_bool(r);
  drop_operands(env, 1);
}

}  // namespace swfcore
