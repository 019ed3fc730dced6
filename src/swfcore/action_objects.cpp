/*
 * Declines every action code: the run is left untouched and the answer is false.
 */
#include "swfcore/action_run.h"

namespace swfcore {

bool execute_object_action(action_run& run) {
  (void)run;
  return false;
}

}  // namespace swfcore
