// The groups of operator actions behind execute_operator_action. Each answers false for a
// code that is not its own and then leaves the run untouched.
#pragma once

#include "swfcore/action/action_run.h"

namespace swfcore {

// Arithmetic, number conversion, comparison, logic, bit and stack actions.
bool execute_number_action(action_run& run);
// String actions, text conversion, type_of and the typed addition.
bool execute_text_action(action_run& run);
// random, get_timer, trace and stop_sounds.
bool execute_service_action(action_run& run);

}  // namespace swfcore
