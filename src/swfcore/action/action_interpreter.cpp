// The execution loop of ActionScript 1/2 blocks: decodes one record at a time (nothing is
// decoded ahead), performs the control-flow, Push, register, function-definition and with
// actions itself and hands every other code to the operator and object groups.
//
// Outside bytes are checked as they are met: a record that runs past the block ends the run,
// a value or field that runs past its record ends that record, a jump before the block ends
// the run, and a function body is cut to the block. Missing operands read as undefined.
#include <cstring>

#include "base/bx_assert.h"
#include "base/bx_log.h"
#include "swfcore/as/action_buffer.h"
#include "swfcore/action/action_operands.h"
#include "swfcore/action/action_run.h"
#include "swfcore/as/as_s_function.h"
#include "swfcore/display/character.h"
#include "swfcore/as/player.h"
#include "swfcore/static_strings.h"

namespace swfcore {

namespace {

action_run_observer s_observer = nullptr;
long s_budget = -1;
int s_run_depth = 0;

struct run_depth_guard {
  run_depth_guard() { ++s_run_depth; }
  ~run_depth_guard() { --s_run_depth; }
};

// Keeps the shared bytes and dictionary alive while a run reads them, whatever the actions
// do to the objects that hold the block.
struct buffer_hold {
  explicit buffer_hold(counted_buffer* buffer) : m_buffer(buffer) { m_buffer->add_ref(); }
  ~buffer_hold() { m_buffer->drop_ref(); }
  counted_buffer* m_buffer;
};

const bx_string* intern(as_environment* env, const bx_string& text) {
  player* owner = env->get_player();
  return owner ? owner->get_const_string(text) : get_static_string(text);
}

// The top value, or undefined on an empty stack.
const as_value& top_value(action_run& run) {
  as_environment* env = run.m_env;
  return env->m_stack.size() > 0 ? env->m_stack[env->m_stack.size() - 1] : run.m_undefined;
}

int read_s16(const unsigned char* p) { return static_cast<int16_t>(p[0] | (p[1] << 8)); }
int read_u16(const unsigned char* p) { return p[0] | (p[1] << 8); }
uint32_t read_u32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

// Register r for reading (Push type 4) or writing (StoreRegister); null when r names none.
as_value* register_slot(action_run& run, int r) {
  if (run.m_is_function2) return run.m_env->local_register_ptr(r);
  if (r <= 3) return &run.m_env->m_global_register[r];
  return nullptr;
}

// A branch's new offset; a target before the block ends the run.
bool branch_to(action_run& run, int offset) {
  const int target = run.m_next_pc + offset;
  if (target < 0) {
    log_error("branch to offset %d -- before the start of the block\n", target);
    run.m_next_pc = run.m_stop_pc;
    return false;
  }
  run.m_next_pc = target;
  return true;
}

void do_jump(action_run& run) {
  if (run.m_length < 2) return;
  branch_to(run, read_s16(run.m_data));
}

void do_branch_if_true(action_run& run) {
  if (run.m_length < 2) return;
  const bool taken = top_value(run).to_bool();
  drop_operands(run.m_env, 1);
  if (!taken) return;
  if (!branch_to(run, read_s16(run.m_data))) return;
  if (run.m_next_pc > run.m_stop_pc) {
    log_error("branch to offset %d -- this section only runs to %d\n", run.m_next_pc, run.m_stop_pc);
    run.m_next_pc = run.m_stop_pc;  // ends the run; the target is restored
  }
}

void do_return(action_run& run) {
  if (run.m_retval) *run.m_retval = top_value(run);
  drop_operands(run.m_env, 1);
  run.m_next_pc = run.m_stop_pc;
}

void do_store_register(action_run& run) {
  if (run.m_length < 1) return;
  const int r = run.m_data[0];
  as_value* slot = register_slot(run, r);
  if (!slot) {
    log_error("store_register[%d] -- register out of bounds!", r);
    return;
  }
  as_value copy = top_value(run);  // the slot may be the place of an out-of-range read
  *slot = copy;
}

void do_with(action_run& run) {
  if (run.m_length < 2) return;
  const int block_size = read_u16(run.m_data);
  if (run.m_with_stack.size() < 8) {
    const as_value& top = top_value(run);
    run.m_with_stack.push_back(with_stack_entry(top.is_object() ? top.to_object() : nullptr, run.m_next_pc + block_size));
  }
  drop_operands(run.m_env, 1);
}

void log_value_past_record(const action_run& run) {
  log_error("push_data: a value at offset %d runs past its record\n", run.m_pc);
}

void push_dictionary_entry(action_run& run, int index) {
  const array<const bx_string*>& dict = run.m_block->dictionary();
  if (index >= dict.size()) {
    log_error("error: dict_lookup(%d) is out of bounds!\n", index);
    run.m_env->push(as_value(0.0));
    return;
  }
  run.m_env->push(as_value(dict[index]));
}

void do_push(action_run& run, unsigned char* data) {
  as_environment* env = run.m_env;
  const int end = run.m_length;
  int i = 0;
  while (i < end) {
    const int type = data[i];
    const unsigned char* p = data + i + 1;
    const int left = end - i - 1;  // payload bytes left in the record
    int consumed = 1;
    switch (type) {
      case 0: {
        const void* zero = left > 0 ? std::memchr(p, 0, left) : nullptr;
        if (!zero) {
          log_value_past_record(run);
          return;
        }
        const int n = static_cast<int>(static_cast<const unsigned char*>(zero) - p);
        bx_string& text = run.m_scratch;
        text.resize(n);
        for (int k = 0; k < n; ++k) text[k] = static_cast<char>(p[k]);
        const bx_string* interned = intern(env, text);
        if (n > 0) {
          // Cache the literal: the record becomes type 10 with the dictionary index, so every
          // later run of these bytes (and every function defined from them) pushes the pointer.
          // Literals past the 16-bit index range stay as they are.
          array<const bx_string*>& dict = run.m_block->dictionary();
          const int index = dict.size();
          if (index <= 0xFFFF) {
            dict.push_back(interned);
            data[i] = 10;
            data[i + 1] = static_cast<unsigned char>(index & 0xFF);
            data[i + 2] = static_cast<unsigned char>(index >> 8);
          }
        }
        env->push(as_value(interned));
        consumed = interned->size() + 2;
        break;
      }
      case 1: {
        if (left < 4) {
          log_value_past_record(run);
          return;
        }
        const uint32_t bits = read_u32(p);
        float f;
        std::memcpy(&f, &bits, 4);
        env->push(as_value(f));
        consumed = 5;
        break;
      }
      case 2:
        env->push(run.m_null_object);
        break;
      case 3:
        env->push(run.m_undefined);
        break;
      case 4: {
        if (left < 1) {
          log_value_past_record(run);
          return;
        }
        const int r = p[0];
        as_value* slot = register_slot(run, r);
        if (slot) {
          as_value copy = *slot;  // the stack may grow under a reference into itself
          env->push(copy);
        } else {
          log_error("push register[%d] -- register out of bounds!\n", r);
          env->push(run.m_undefined);
        }
        consumed = 2;
        break;
      }
      case 5:
        if (left < 1) {
          log_value_past_record(run);
          return;
        }
        env->push(as_value(p[0] != 0));
        consumed = 2;
        break;
      case 6: {
        if (left < 8) {
          log_value_past_record(run);
          return;
        }
        const uint64_t bits = (static_cast<uint64_t>(read_u32(p)) << 32) | read_u32(p + 4);
        double d;
        std::memcpy(&d, &bits, 8);
        env->push(as_value(d));
        consumed = 9;
        break;
      }
      case 7:
        if (left < 4) {
          log_value_past_record(run);
          return;
        }
        env->push(as_value(static_cast<double>(static_cast<int32_t>(read_u32(p)))));
        consumed = 5;
        break;
      case 8:
        if (left < 1) {
          log_value_past_record(run);
          return;
        }
        push_dictionary_entry(run, p[0]);
        consumed = 2;
        break;
      case 9:
        if (left < 2) {
          log_value_past_record(run);
          return;
        }
        push_dictionary_entry(run, read_u16(p));
        consumed = 3;
        break;
      case 10: {
        if (left < 2) {
          log_value_past_record(run);
          return;
        }
        const int index = read_u16(p);
        const array<const bx_string*>& dict = run.m_block->dictionary();
        if (index >= dict.size()) {
          // Only a movie that carries the private type itself gets here.
          log_error("error: dict_lookup(%d) is out of bounds!\n", index);
          return;
        }
        env->push(as_value(dict[index]));
        consumed = dict[index]->size() + 2;
        break;
      }
      default:
        break;
    }
    i += consumed;
  }
}

// The fields of a DefineFunction or DefineFunction2 record, read inside the record.
struct field_reader {
  const unsigned char* data;
  int length;
  int at;
  bool ok;

  bool text(bx_string* out) {
    if (!ok) return false;
    const void* zero = at < length ? std::memchr(data + at, 0, length - at) : nullptr;
    if (!zero) return ok = false;
    const int n = static_cast<int>(static_cast<const unsigned char*>(zero) - (data + at));
    out->resize(n);
    for (int k = 0; k < n; ++k) (*out)[k] = static_cast<char>(data[at + k]);
    at += n + 1;
    return true;
  }
  int u8() {
    if (!ok || at + 1 > length) return ok = false;
    return data[at++];
  }
  int u16() {
    if (!ok || at + 2 > length) return ok = false;
    const int v = read_u16(data + at);
    at += 2;
    return v;
  }
};

void do_define_function(action_run& run, bool function2) {
  field_reader in{run.m_data, run.m_length, 0, true};
  bx_string& name = run.m_scratch;
  in.text(&name);
  const int param_count = in.u16();
  int register_count = 0, flags = 0;
  if (function2) {
    register_count = in.u8();
    flags = in.u16();
  }
  struct param {
    int reg;
    bx_string name;
  };
  array<param> params;
  for (int k = 0; k < param_count && in.ok; ++k) {
    param entry;
    entry.reg = function2 ? in.u8() : 0;
    in.text(&entry.name);
    params.push_back(entry);
  }
  const int code_size = in.u16();
  if (!in.ok) {
    log_error("%s: the record at offset %d ends inside its fields\n", function2 ? "function2" : "func", run.m_pc);
    return;
  }

  const int body_start = run.m_next_pc;
  const int room = run.m_block->get_length() - body_start;
  const int body_length = code_size < room ? code_size : (room > 0 ? room : 0);
  as_environment* env = run.m_env;

  if (name.size() > 0) {
    // A frame script run again keeps the functions it defined the first time.
    as_value existing;
    if (env->get_member(bx_stringi(name), &existing)) {
      as_s_function* f = cast_to<as_s_function>(existing.to_object());
      if (f && f->m_action_buffer.shares_bytes_with(*run.m_block) && f->m_start_pc == body_start) {
        run.m_next_pc = body_start + body_length;
        return;
      }
    }
  }

  smart_ptr<as_s_function> f(
      new (swf::MEMHINT_DEFAULT) as_s_function(env->get_player(), run.m_block, body_start, run.m_with_stack));
  f->set_defining_target(env->get_target());
  if (function2) {
    f->set_is_function2();
    f->set_local_register_count(static_cast<uint8_t>(register_count));
    f->set_function2_flags(static_cast<uint16_t>(flags));
  }
  for (int k = 0; k < params.size(); ++k) f->add_arg(params[k].reg, params[k].name.c_str());
  f->set_length(body_length);

  if (name.size() == 0)
    env->push(as_value(f.get_ptr()));
  else
    env->set_member(bx_stringi(name), as_value(f.get_ptr()));
  run.m_next_pc = body_start + body_length;
}

void log_todo(const action_run& run) { log_error("todo opcode: %02X\n", run.m_code); }

// Performs the action at run.m_pc when it is one of the loop's own; false otherwise.
bool execute_own_action(action_run& run) {
  switch (run.m_code) {
    case 0x00:  // End
      run.m_finished = true;
      return true;
    case 0x08:  // toggle_qlty
    case 0x2A:  // Throw
    case 0x2C:  // ImplementsOp
    case 0x31:  // mb_length
    case 0x35:  // substr_mb
    case 0x37:  // chr_mb
    case 0x45:  // get_target
      log_todo(run);
      return true;
    case 0x36:  // ord_mb: ignored without a message
      return true;
    case 0x3E:
      do_return(run);
      return true;
    case 0x87:
      do_store_register(run);
      return true;
    case 0x88:
      run.m_block->process_decl_dict(run.m_pc, run.m_next_pc, run.m_env->get_player());
      return true;
    case 0x8A:  // WaitForFrame never skips
    case 0x8F:  // Try: the try, catch and finally bodies run one after another
      return true;
    case 0x8D:  // WaitForFrame2 never skips either
      drop_operands(run.m_env, 1);
      return true;
    case 0x8E:
      do_define_function(run, true);
      return true;
    case 0x94:
      do_with(run);
      return true;
    case 0x96:
      do_push(run, static_cast<unsigned char*>(run.m_block->bytes().data()) + run.m_pc + 3);
      return true;
    case 0x99:
      do_jump(run);
      return true;
    case 0x9B:
      do_define_function(run, false);
      return true;
    case 0x9D:
      do_branch_if_true(run);
      return true;
    default:
      return false;
  }
}

void run_loop(action_run& run) {
  as_environment* env = run.m_env;
  const int block_length = run.m_block->get_length();
  int pc = run.m_pc;
  for (;;) {
    with_stack& with = run.m_with_stack;
    while (with.size() > 0 && pc >= with[with.size() - 1].m_block_end) with.resize(with.size() - 1);

    if (s_budget == 0) {
      log_error("action budget spent: the run stops at offset %d\n", pc);
      break;
    }
    if (s_budget > 0) --s_budget;

    if (pc >= block_length) {
      log_error("action record at offset %d lies past the end of its block (%d bytes)\n", pc, block_length);
      break;
    }
    const unsigned char* bytes = run.m_bytes;
    const int code = bytes[pc];
    int length = 0;
    if (code >= 0x80) {
      length = pc + 3 <= block_length ? read_u16(bytes + pc + 1) : -1;
      if (length < 0 || pc + 3 + length > block_length) {
        log_error("action record at offset %d runs past the end of its block (%d bytes)\n", pc, block_length);
        break;
      }
    }
    run.m_pc = pc;
    run.m_code = code;
    run.m_length = length;
    run.m_data = code >= 0x80 ? bytes + pc + 3 : nullptr;
    run.m_next_pc = code >= 0x80 ? pc + 3 + length : pc + 1;

    if (!execute_own_action(run) && !execute_operator_action(run)) execute_object_action(run);
    // Codes of no group are ignored without a message.

    if (run.m_finished) return;  // End: the target stays as the actions left it
    if (run.m_next_pc >= run.m_stop_pc) break;
    pc = run.m_next_pc;
  }
  env->set_target(run.m_entry_target);
}

}  // namespace

void set_action_run_observer(action_run_observer observer) { s_observer = observer; }

void set_action_budget(long actions) { s_budget = actions; }
long get_action_budget() { return s_budget; }

void action_buffer::execute(as_environment* env, int start_pc, int exec_bytes, as_value* retval,
                            const with_stack& initial_with_stack, bool is_function2) {
  BX_ASSERT(env);
  if (!env) return;
  if (s_observer) s_observer(this, env, start_pc, exec_bytes, retval, initial_with_stack, is_function2);
  if (s_run_depth >= kMaxNestedRuns) {
    log_error("action runs nested deeper than %d: the block at offset %d is not run\n", kMaxNestedRuns, start_pc);
    return;
  }
  run_depth_guard depth;
  buffer_hold hold(m_buffer);

  action_run run(this, env, start_pc, exec_bytes, retval, initial_with_stack, is_function2);
  smart_ptr<character> entry_target(run.m_entry_target);  // restored at the end: keep it alive
  if (start_pc >= run.m_stop_pc) {
    env->set_target(run.m_entry_target);
    return;
  }
  if (start_pc < 0) {
    log_error("branch to offset %d -- before the start of the block\n", start_pc);
    env->set_target(run.m_entry_target);
    return;
  }
  run_loop(run);
}

void action_buffer::enumerate(as_environment* env, as_object* object) {
  BX_ASSERT(env);
  if (!env) return;
  as_value end_marker;
  end_marker.set_as_object(nullptr);
  env->push(end_marker);
  if (object) object->enumerate(env);
}

}  // namespace swfcore
