// A script function: a stretch of an action block made by DefineFunction, DefineFunction2
// or a clip event handler. A call opens a frame of locals (and, for DefineFunction2, of
// registers) on the environment it runs in, binds the arguments and implicit variables,
// runs the body through the block's interpreter and cuts everything back afterwards.
//
// Calls nest through getters, setters, watches and method calls; past kMaxCallDepth nested
// script calls a call logs, runs nothing and leaves the result undefined, so a runaway
// recursion cannot overflow the native stack.
#pragma once

#include <cstdint>

#include "base/array.h"
#include "base/bx_string.h"
#include "swfcore/as/action_buffer.h"
#include "swfcore/as/as_function.h"

namespace swfcore {

class as_s_function : public as_function {
 public:
  static constexpr int class_id = AS_S_FUNCTION;
  static constexpr int kMaxCallDepth = 200;

  enum function2_flag {
    PRELOAD_THIS = 0x0001,
    SUPPRESS_THIS = 0x0002,
    PRELOAD_ARGUMENTS = 0x0004,
    SUPPRESS_ARGUMENTS = 0x0008,
    PRELOAD_SUPER = 0x0010,
    SUPPRESS_SUPER = 0x0020,
    PRELOAD_ROOT = 0x0040,
    PRELOAD_PARENT = 0x0080,
    PRELOAD_GLOBAL = 0x0100
  };

  struct arg_spec {
    int m_register;  // 0: passed as a local variable
    bx_string m_name;
  };

  as_s_function(player* owner, const action_buffer* block, int start_pc, const with_stack& with);
  ~as_s_function() override;

  bool is(int id) const override { return id == AS_S_FUNCTION || as_function::is(id); }
  using as_function::get_member;
  bool get_member(const bx_stringi& name, as_value* result) override;
  void alive_refs(gc_mark_list* list) override;
  void clear_refs_step(gc_clear_list* list) override;
  void operator()(const fn_call& fn) override;

  void add_arg(int arg_register, const char* name);
  void set_length(int length);
  void set_is_function2() { m_is_function2 = true; }
  void set_local_register_count(uint8_t count);
  void set_function2_flags(uint16_t flags);
  void set_defining_target(as_object* target) { m_defining_target = target; }

  // Script calls running now, process-wide (the player runs on one thread).
  static int get_call_depth();
  // Counts a call of another interpreter (ActionScript 3 methods) toward the same limit
  // while it lives.
  struct depth_scope {
    depth_scope();
    ~depth_scope();
    depth_scope(const depth_scope&) = delete;
    depth_scope& operator=(const depth_scope&) = delete;
  };

  action_buffer m_action_buffer;
  with_stack m_with_stack;
  int m_start_pc;
  int m_length;
  array<arg_spec> m_args;
  bool m_is_function2;
  uint8_t m_local_register_count;
  uint16_t m_function2_flags;
  weak_ptr<as_object> m_defining_target;

 private:
  void bind_function2(as_environment* env, const fn_call& fn, as_object* this_object, as_object* original_this);
};

// The "call" method of script functions: f.call(thisValue, a, b, ...).
void as_s_function_call(const fn_call& fn);

}  // namespace swfcore
