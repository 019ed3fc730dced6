// Operand access for the operator actions. The actions read their operands from the top of
// the environment's stack (depth 0 is the top). A hand-made or damaged block may run an
// action on a stack holding fewer values than it reads: the missing operands are taken as
// undefined values lying below the bottom, so no action reads or pops past the stack.
//
//   need_operands(env, 2);                          // top and second exist from here on
//   operand(env, 1).set_double(a + b);  drop_operands(env, 1);
#pragma once

#include "swfcore/as_environment.h"
#include "swfcore/as_value.h"

namespace swfcore {

// Inserts undefined values under the bottom until the stack holds n values.
inline void need_operands(as_environment* env, int n) {
  while (env->m_stack.size() < n) env->m_stack.insert(0, as_value());
}

// The value at a depth the caller made sure exists.
inline as_value& operand(as_environment* env, int depth) { return env->m_stack[env->m_stack.size() - 1 - depth]; }

inline void drop_operands(as_environment* env, int n) { env->m_stack.resize(env->m_stack.size() - n); }

}  // namespace swfcore
