#include "swfcore/action/action_run.h"

#include "swfcore/as/action_buffer.h"

namespace swfcore {

action_run::action_run(action_buffer* block, as_environment* env, int start_pc, int exec_bytes, as_value* retval,
                       const with_stack& initial_with_stack, bool is_function2)
    : m_block(block),
      m_env(env),
      m_bytes(block ? block->get_bytes() : nullptr),
      m_stop_pc(start_pc + exec_bytes),
      m_pc(start_pc),
      m_next_pc(start_pc),
      m_code(0),
      m_length(0),
      m_data(nullptr),
      m_retval(retval),
      m_with_stack(initial_with_stack),
      m_entry_target(env ? env->get_target() : nullptr),
      m_is_function2(is_function2),
      m_finished(false) {
  m_null_object.set_as_object(nullptr);
}

}  // namespace swfcore
