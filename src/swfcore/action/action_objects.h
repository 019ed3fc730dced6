// The actions that reach beyond the value stack, in groups: variables, members and
// properties, objects and classes, calls, the timeline and sprites, targets and getURL.
// execute_object_action (action_run.h) hands each code to its group; a group answers
// false for a code that is not its own.
//
// Operands are read through the helpers below. A malformed block may ask for more operands
// than the stack holds: need() first fills the missing ones in below the bottom as
// undefined, so every action reads and pops only values that exist. Actions never keep a
// reference to a stack slot across a call: a call may grow the stack and move it.
#pragma once

#include <cmath>

#include "swfcore/action/action_operands.h"
#include "swfcore/action/action_run.h"
#include "swfcore/number_to_int.h"

namespace swfcore {

// The operand helpers of action_operands.h on the run's environment.
inline void need_operands(action_run& run, int count) { need_operands(run.m_env, count); }

// The value n places below the top (0 is the top); the caller made sure it exists.
inline as_value& operand(action_run& run, int n) { return operand(run.m_env, n); }

// Stores a result n places below the top. A bound property is read first into a value of
// its own: its getter may run on this very stack and move it.
inline void set_operand(action_run& run, int n, const as_value& value) {
  if (!value.is_property()) {
    need_operands(run, n + 1);
    operand(run, n) = value;
    return;
  }
  const as_value read(value);
  need_operands(run, n + 1);
  operand(run, n) = read;
}

// Removes count values from the top (never below the bottom).
inline void drop_operands(action_run& run, int count) { drop_operands(run.m_env, count); }

// A count read from the stack: a negative one is 0, and it takes at most the values that
// lie below the action's fixed operands (the fixed ones on top).
inline int available_count(action_run& run, int count, int fixed) {
  const int room = run.m_env->stack_size() - fixed;
  if (count < 0 || room <= 0) return 0;
  return count < room ? count : room;
}

inline int operand_int32(action_run& run, int n) { return to_int32(operand(run, n).to_number()); }

// The data of a record as a zero-terminated string inside the record: the text up to its
// terminator, or up to the record's end when the terminator is missing. Returns the
// offset just past the string (or the record's end).
int record_string(const action_run& run, int offset, bx_string* text);

bool execute_variable_action(action_run& run);
bool execute_member_action(action_run& run);
bool execute_class_action(action_run& run);
bool execute_call_action(action_run& run);
bool execute_timeline_action(action_run& run);
bool execute_target_action(action_run& run);

}  // namespace swfcore
