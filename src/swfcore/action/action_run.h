// The state of one run of an action block, shared by the execution loop and the groups of
// actions it hands codes to. The loop decodes one action at a time: code, data and the
// offset of the next action, which a branching action may change.
//
//   action_run run(block, env, start_pc, exec_bytes, retval, initial_with_stack, is_function2);
//   ... run.pc = offset; run.code = bytes[offset]; ...
//   if (!execute_operator_action(run)) execute_object_action(run);
//
// Each group answers false for a code that is not its own and leaves the run untouched.
#pragma once

#include "base/bx_string.h"
#include "swfcore/as/as_environment.h"
#include "swfcore/as/as_value.h"

namespace swfcore {

class action_buffer;
class character;

struct action_run {
  action_run(action_buffer* block, as_environment* env, int start_pc, int exec_bytes, as_value* retval,
             const with_stack& initial_with_stack, bool is_function2);

  action_buffer* m_block;
  as_environment* m_env;
  const unsigned char* m_bytes;  // the block's bytes
  int m_stop_pc;                 // start offset + bytes to execute
  int m_pc;                      // offset of the current action's code
  int m_next_pc;                 // offset of the next action; branches and Return change it
  int m_code;                    // the current action code
  int m_length;                  // data length: 0 below 0x80
  const unsigned char* m_data;   // the data, m_pc + 3 (null below 0x80)
  as_value* m_retval;            // where Return stores its value; may be null
  with_stack m_with_stack;       // private, innermost last, at most 8 entries
  character* m_entry_target;     // the environment's target when the run began
  bool m_is_function2;           // registers from the innermost local frame
  bool m_finished;               // End: stop at once without restoring the target
  as_value m_undefined;          // result of failed lookups
  as_value m_null_object;        // "this" of plain calls: an OBJECT value with no object
  bx_string m_scratch;           // names and string results
};

// The operator actions (arithmetic, comparison, logic, string, conversion, bit and stack
// actions, random, timer, trace, stop-sounds). False when the code is not one of them.
bool execute_operator_action(action_run& run);

// Variables, members, objects, calls, targets, the timeline and getURL. False when the code
// is not one of them.
bool execute_object_action(action_run& run);

}  // namespace swfcore
