#include "swfcore/action/action_objects.h"

namespace swfcore {

int record_string(const action_run& run, int offset, bx_string* text) {
  const int end = run.m_length;
  int terminator = offset;
  while (terminator < end && run.m_data[terminator] != 0) ++terminator;
  text->resize(terminator > offset ? terminator - offset : 0);
  for (int i = offset; i < terminator; ++i) (*text)[i - offset] = static_cast<char>(run.m_data[i]);
  return terminator < end ? terminator + 1 : end;
}

bool execute_object_action(action_run& run) {
  if (!run.m_env) return false;
  return execute_variable_action(run) || execute_member_action(run) || execute_class_action(run) ||
         execute_call_action(run) || execute_timeline_action(run) || execute_target_action(run);
}

}  // namespace swfcore
