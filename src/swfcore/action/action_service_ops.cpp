#include <cstdint>

#include "base/bx_random.h"
#include "base/bx_timer.h"
#include "swfcore/action/action_operands.h"
#include "swfcore/action/action_operator_groups.h"
#include "swfcore/as/global_ctors.h"
#include "swfcore/number_to_int.h"
#include "swfcore/as/player.h"
#include "swfcore/sound_handler.h"

namespace swfcore {

namespace {

enum service_code { STOP_SOUNDS = 0x09, TRACE = 0x26, RANDOM = 0x30, GET_TIMER = 0x34 };

// The player's random generator modulo the top's integer, raised to 1 when below 1.
void random_number(as_environment* env) {
  need_operands(env, 1);
  int32_t n = to_int32(operand(env, 0).to_number());
  if (n < 1) n = 1;
  const uint32_t r = bx_random::next_random() % static_cast<uint32_t>(n);
  operand(env, 0).set_double(r);
}

// Milliseconds since the player set up its scripts; 0 without a player.
double elapsed_ms(const as_environment* env) {
  const player* owner = env->get_player();
  if (!owner) return 0;
  const uint64_t elapsed = bx_timer::get_ticks() - owner->get_start_time();
  return static_cast<double>(elapsed);
}

// The global trace native on the top slot itself, which it also gets as its result slot.
void trace(action_run& run) {
  as_environment* env = run.m_env;
  need_operands(env, 1);
  const int top = env->get_top_index();
  fn_call fn(&env->m_stack[top], nullptr, &run.m_undefined, env, 1, top, "trace");
  as_global_trace(fn);
  if (env->m_stack.size() > 0) drop_operands(env, 1);
}

}  // namespace

bool execute_service_action(action_run& run) {
  switch (run.m_code) {
    case RANDOM:
      random_number(run.m_env);
      return true;
    case GET_TIMER:
      run.m_env->push(as_value(elapsed_ms(run.m_env)));
      return true;
    case TRACE:
      trace(run);
      return true;
    case STOP_SOUNDS: {
      sound_handler* handler = get_sound_handler();
      if (handler) handler->stop_all_sounds();
      return true;
    }
    default:
      return false;
  }
}

}  // namespace swfcore
