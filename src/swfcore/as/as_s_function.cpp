/*
 * Runs script function bodies and shows the collector the scope objects they captured. A function
 * is set up first (function2 mark, then registers and flags, arguments, length) and called later.
 * A call picks an environment, pushes a barrier and the bound arguments, leaves the implicit
 * variables of a function2 to bind_function2, executes the block, then cuts locals, stack and
 * registers back. The nesting counter is shared with depth_scope, so other interpreters spend the
 * same budget. as_s_function_call comes back in through call_method with the arguments shifted by
 * one.
 */
#include "swfcore/as/as_s_function.h"

#include "base/bx_assert.h"
#include "base/bx_log.h"
#include "swfcore/as/as_array.h"
#include "swfcore/as/builtin_methods.h"
#include "swfcore/as/call_method.h"
#include "swfcore/display/character.h"
#include "swfcore/as/player.h"
#include "swfcore/display/root.h"

namespace swfcore {

namespace {

// A plain int without a lock, so it relies on script staying on one thread. Raises and drops must
// stay paired, or the limit would drift.
int s_call_depth = 0;

struct call_depth_guard {
  call_depth_guard() { ++s_call_depth; }
  ~call_depth_guard() { --s_call_depth; }
};

}  // namespace

int as_s_function::get_call_depth() { return s_call_depth; }

as_s_function::depth_scope::depth_scope() { ++s_call_depth; }
as_s_function::depth_scope::~depth_scope() { --s_call_depth; }

as_s_function::as_s_function(player* owner, const action_buffer* block, int start_pc, const with_stack& with)
    : as_function(owner),
      m_with_stack(with),
      m_start_pc(start_pc),
      m_length(0),
      m_is_function2(false),
      m_local_register_count(0),
      m_function2_flags(0) {
  BX_ASSERT(block);
  if (block) m_action_buffer = *block;
  // A weak link, so the function does not keep itself alive; as_s_function_call finds its callee
  // through it.
  m_this_ptr = this;
  m_prototype = new (swf::MEMHINT_DEFAULT) as_object(owner);
}

as_s_function::~as_s_function() {
  m_defining_target = nullptr;
  m_args.resize(0);
  m_with_stack.resize(0);
}

// Built-in function methods come first, so a member stored under one of their names is not what a
// read returns.
bool as_s_function::get_member(const bx_stringi& name, as_value* result) {
  if (get_builtin(BUILTIN_FUNCTION_METHOD, name, result)) return true;
  return as_function::get_member(name, result);
}

// The with objects go in through add, without a place, so clear_refs_step has to cut them: both
// loops must cover the same entries. m_defining_target is weak and stays out.
void as_s_function::alive_refs(gc_mark_list* list) {
  as_function::alive_refs(list);
  for (int i = 0; i < m_with_stack.size(); ++i) list->add(m_with_stack[i].m_object.get_ptr());
}

void as_s_function::clear_refs_step(gc_clear_list* list) {
  as_function::clear_refs_step(list);
  for (int i = 0; i < m_with_stack.size(); ++i) {
    // A cut entry is emptied but keeps its position, so the with stack does not change depth.
    // Objects that are not cut are queued for a visit of their own.
    if (list->cut(m_with_stack[i].m_object.get_ptr()))
      m_with_stack[i].m_object = nullptr;
    else
      list->add(m_with_stack[i].m_object.get_ptr());
  }
}

// A register other than 0 needs set_is_function2 to have run before.
void as_s_function::add_arg(int arg_register, const char* name) {
  BX_ASSERT(arg_register == 0 || m_is_function2);
  arg_spec spec;
  spec.m_register = arg_register;
  spec.m_name = name ? name : "";
  m_args.push_back(spec);
}

void as_s_function::set_length(int length) {
  BX_ASSERT(length >= 0);
  m_length = length;
}

void as_s_function::set_local_register_count(uint8_t count) {
  BX_ASSERT(m_is_function2);
  m_local_register_count = count;
}

void as_s_function::set_function2_flags(uint16_t flags) {
  BX_ASSERT(m_is_function2);
  m_function2_flags = flags;
}

void as_s_function::operator()(const fn_call& fn) {
  BX_ASSERT(fn.env);
  if (!fn.env) return;
  // With 200 calls running, the next one stops here. The test precedes the guard, so a refused
  // call is not counted, and fn.result is not written.
  if (s_call_depth >= kMaxCallDepth) {
    log_error("as_s_function: script calls nested deeper than %d, '%s' not called\n", kMaxCallDepth,
              fn.name ? fn.name : "");
    return;
  }
  call_depth_guard depth;
  // The body may drop the last outside reference to this function or its definer, yet m_args and
  // the flags are still read after it; these holds last until the call returns.
  smart_ptr<as_object> defining_target(m_defining_target.get_ptr());
  smart_ptr<as_object> hold_self(this);

  as_environment* env = fn.env;
  if (fn.this_ptr && fn.this_ptr->get_environment()) env = fn.this_ptr->get_environment();

  as_object* this_object = fn.this_ptr ? fn.this_ptr : env->get_target();
  if (fn.this_ptr && fn.this_ptr->m_this_ptr.get_ptr()) this_object = fn.this_ptr->m_this_ptr.get_ptr();
  smart_ptr<as_object> hold_this(this_object);

  character* definer = cast_to<character>(defining_target.get_ptr());
  // The last match wins: the caller's environment, then that of the this object, then that of the
  // living character that defined the function. this_object is settled before this switch, so a
  // call without one gets the target of the earlier environment.
  if (definer && definer->is_alive() && definer->get_environment()) env = definer->get_environment();

  const int local_stack_top = env->get_local_frame_top();
  env->add_local(bx_string(), as_value());  // the frame barrier

  // Two parameters called with one argument bind one; the second gets no local at all. Arguments
  // beyond the parameters are not bound by name.
  const int bound = fn.nargs < m_args.size() ? fn.nargs : m_args.size();
  if (!m_is_function2) {
    for (int i = 0; i < bound; ++i) {
      BX_ASSERT(m_args[i].m_register == 0);
      env->add_local(m_args[i].m_name, fn.arg(i));
    }
    env->set_local("this", as_value(this_object));
    if (fn.this_ptr) env->add_local("super", as_value(fn.this_ptr->get_proto()));
  } else {
    // Parameter registers are numbered from 1, hence the extra slot: a count of 4 appends 5. The
    // cut at the end must remove the same number.
    env->m_local_register.resize(env->m_local_register.size() + m_local_register_count + 1);
    for (int i = 0; i < bound; ++i) {
      const int r = m_args[i].m_register;
      if (r == 0) {
        env->add_local(m_args[i].m_name, fn.arg(i));
      } else {
        BX_ASSERT(r <= m_local_register_count);  // a register beyond the frame is not written
        if (r <= m_local_register_count) *env->local_register_ptr(r) = fn.arg(i);
      }
    }
    // Runs after the arguments are bound, so a preloaded value replaces an argument that was given
    // the same register.
    bind_function2(env, fn, this_object, fn.this_ptr);
  }

  // Whatever the body leaves on the stack, the caller gets it back at this height.
  const int stack_height = env->stack_size();
  m_action_buffer.execute(env, m_start_pc, m_length, fn.result, m_with_stack, m_is_function2);
  if (env->stack_size() != stack_height) env->m_stack.resize(stack_height);

  env->set_local_frame_top(local_stack_top);
  if (m_is_function2) {
    int registers = env->m_local_register.size() - (m_local_register_count + 1);
    env->m_local_register.resize(registers > 0 ? registers : 0);
  }
}

// Registers are handed out from 1 in the fixed order this, arguments, super, root, parent, global,
// and a clear flag takes no number. Flags 0x0041 put this in register 1 and root in register 2, so
// these blocks must not be reordered.
void as_s_function::bind_function2(as_environment* env, const fn_call& fn, as_object* this_object,
                                   as_object* original_this) {
  const uint16_t flags = m_function2_flags;
  int r = 1;
  auto preload = [&](const as_value& value) {
    BX_ASSERT(r <= m_local_register_count);
    if (r <= m_local_register_count) *env->local_register_ptr(r) = value;
    ++r;
  };
  if (flags & PRELOAD_THIS) preload(as_value(this_object));
  if (!(flags & SUPPRESS_THIS)) env->add_local("this", as_value(this_object));

  if ((flags & PRELOAD_ARGUMENTS) || !(flags & SUPPRESS_ARGUMENTS)) {
    // The register and the local share one array, which holds all passed arguments, including
    // those beyond the declared parameters.
    smart_ptr<as_array> arguments(new (swf::MEMHINT_DEFAULT) as_array(env->get_player()));
    for (int i = 0; i < fn.nargs; ++i) arguments->set_member(i, fn.arg(i));
    if (flags & PRELOAD_ARGUMENTS) preload(as_value(arguments.get_ptr()));
    if (!(flags & SUPPRESS_ARGUMENTS)) env->add_local("arguments", as_value(arguments.get_ptr()));
  }

  if (flags & PRELOAD_SUPER) {
    if (original_this)
      preload(as_value(original_this->get_proto()));
    else
      ++r;  // the register keeps its number and stays undefined
  }
  if (!(flags & SUPPRESS_SUPER) && original_this) env->add_local("super", as_value(original_this->get_proto()));

  if (flags & PRELOAD_ROOT) {
    player* owner = env->get_player();
    root* rt = owner ? owner->get_root() : nullptr;
    preload(as_value(static_cast<as_object*>(rt ? rt->get_root_movie() : nullptr)));
  }
  if (flags & PRELOAD_PARENT) {
    // The empty with stack keeps the objects of enclosing with blocks out of this lookup.
    with_stack empty;
    preload(env->get_variable("_parent", empty));
  }
  if (flags & PRELOAD_GLOBAL) preload(as_value(get_global()));
}

void as_s_function_call(const fn_call& fn) {
  BX_ASSERT(fn.this_ptr);
  if (!fn.this_ptr || fn.nargs == 0) return;
  as_object* callee = fn.this_ptr->m_this_ptr.get_ptr();
  if (!callee) return;
  smart_ptr<as_object> hold(callee);
  as_environment env(fn.env ? fn.env->get_player() : nullptr);
  // Pushed last to first, so the first argument ends on top: f.call(obj, 10, 20) pushes 20, then
  // 10, and passes a count of 2 with the index of the 10.
  for (int i = fn.nargs - 1; i >= 1; --i) env.push(fn.arg(i));
  as_value this_value;
  // A this value that is not an object is passed on as null, not as the primitive.
  if (fn.arg(0).is_object())
    this_value = fn.arg(0);
  else
    this_value.set_as_object(nullptr);
  as_value result = call_method(as_value(callee), &env, this_value, fn.nargs - 1, env.get_top_index(), "call");
  if (fn.result) *fn.result = result;
}

}  // namespace swfcore
