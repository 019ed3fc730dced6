#include "swfcore/action/action_operator_groups.h"

namespace swfcore {

bool execute_operator_action(action_run& run) {
  if (!run.m_env) return false;
  return execute_number_action(run) || execute_text_action(run) || execute_service_action(run);
}

}  // namespace swfcore
