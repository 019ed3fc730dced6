// ActionScript 3 methods: the signature and body readers, the call and the interpreter of
// the 17 supported opcodes.
#include "swfcore/avm2/as_3_function.h"

#include "base/bx_assert.h"
#include "base/bx_log.h"
#include "swfcore/as/as_environment.h"
#include "swfcore/as/as_s_function.h"
#include "swfcore/as/call_method.h"
#include "swfcore/as/player.h"
#include "swfcore/avm2/swfcore_disasm.h"
#include "swfcore/display/character.h"

namespace swfcore {

namespace {

const char kAssertFile[] = "src/swfcore/swfcore_avm2";

int read_u30(abc_input* in) { return static_cast<int>(in->read_u30()); }

// The register count of a call: local_count + 1. Only registers 0 to 3 are ever read (by
// getlocal_0 to getlocal_3), so no more than four are made.
int register_count(int local_count) {
  // A local_count of 0 gives 1 register, 2 gives 3, and 3 or more gives 4; a negative count gives
  // 4 as well. The result is at least 1, which operator() relies on when it writes registers[0].
  if (local_count < 0 || local_count >= 3) return 4;
  return local_count + 1;
}

// An empty stack pops as undefined.
as_value pop(array<as_value>& stack) {
  BX_ASSERT(stack.size() > 0);
  if (stack.size() == 0) return as_value();
  as_value v = stack.back();
  stack.pop_back();
  return v;
}

// findpropstrict and findproperty push this on a miss, so the stack still gains one entry for the
// opcode that takes the object.
as_value null_object() {
  as_value v;
  v.set_as_object(nullptr);
  return v;
}

// One run of a body: the pointer, the operand readers and the name lookups.
struct code_reader {
  const uint8_t* begin;
  const uint8_t* end;
  // An offset from begin, not a pointer. The opcode fetch in execute and the operand readers move
  // the same ip, so operands must be read in their encoded order.
  int ip;

  // Decodes the operand at ip and steps over it. The decoder returns the bytes used: 0x85 0x01
  // gives 133 and moves ip by 2. A cut-off operand gives 0, so ip stays put and the caller gets
  // false.
  bool u30(int* value) {
    const int n = read_vu30(*value, begin + ip, end);
    BX_ASSERT(n > 0);  // an operand past the end of the code ends the method
    ip += n;
    return n > 0;
  }
};

// The fallback string is static because a reference is returned; a local one would be gone by the
// time the caller reads it.
const bx_string& name_text(abc_def* block, int index) {
  static const bx_string s_empty;
  const bx_string* text = block->get_multiname_text(index);
  BX_ASSERT(text);
  return text ? *text : s_empty;
}

// The scope search of findpropstrict, findproperty and getlex: top entry first. Gives the
// entry's position and the member value; -1 when no entry has the member.
int find_in_scope(const array<as_value>& scope, const bx_string& name, as_value* found) {
  // Counting down lets an inner scope hide a member of the same name further out. An empty scope
  // starts at -1 and goes straight to the miss.
  for (int i = scope.size() - 1; i >= 0; --i)
    if (scope[i].get_member(name, found)) return i;
  return -1;
}

// More arguments than the stack holds would read an empty stack: only those there are passed.
void call_property_void(player* owner, const bx_string& name, int nargs, array<as_value>& stack) {
  // The stack holds the object with its nargs arguments above it, so a complete call needs nargs +
  // 1 entries; hence the strict comparison.
  BX_ASSERT(nargs >= 0 && nargs < stack.size());
  if (nargs < 0 || nargs > stack.size()) nargs = stack.size();
  as_environment env(owner);
  // Arguments are copied from the top down. With three entries and nargs 2, entry 2 (the last
  // argument) goes first and entry 1 second, which leaves the first argument on top of env, where
  // get_top_index() points.
  for (int i = 0; i < nargs; ++i) {
    const int at = stack.size() - 1 - i;
    env.push(at >= 0 ? stack[at] : as_value());
  }
  // Arguments and object leave the stack before any early return below, so a missing object or
  // method still leaves the stack at the depth the next opcode expects.
  for (int i = 0; i < nargs; ++i) pop(stack);
  as_value object_value = pop(stack);
  smart_ptr<as_object> object(object_value.to_object());
  if (!object) return;
  as_value method;
  if (!object->get_member(bx_stringi(name), &method)) return;
  call_method(method, &env, as_value(object.get_ptr()), nargs, env.get_top_index(), "???");
}

}  // namespace

// The numeric fields stay zero until read() fills in the signature and read_body() the limits and
// code. Until then code is empty and execute() returns at once.
as_3_function::as_3_function(abc_def* block, int index, player* owner)
    : as_function(owner),
      abc(block),
      return_type(0),
      name(0),
      flags(0),
      method_index(index),
      max_stack(0),
      local_count(0),
      init_scope_depth(0),
      max_scope_depth(0) {
  m_this_ptr = this;
  builtin_member(bx_stringi("prototype"), as_value(new (swf::MEMHINT_DEFAULT) as_object(owner)));
}

as_3_function::~as_3_function() {
  traits.resize(0);
  exceptions.resize(0);
}

// Fields are taken strictly in stream order: the parameter count comes before the return type, and
// the parameter types after it. Skipping or swapping one would shift all later reads.
void as_3_function::read(abc_input* in) {
  abc_def* block = abc.get_ptr();
  if (!in || !block) return;
  const int count = block->read_count(in, 1);
  return_type = read_u30(in);
  param_types.resize(count);
  for (int i = 0; i < count; ++i) param_types[i] = read_u30(in);
  name = read_u30(in);
  flags = in->read_u8();
  if (flags & HAS_OPTIONAL) {
    const int n = block->read_count(in, 2);
    options.resize(n);
    for (int i = 0; i < n; ++i) {
      options[i].value = read_u30(in);
      options[i].kind = in->read_u8();
    }
  }
  if (flags & HAS_PARAM_NAMES) {
    assert_failed(kAssertFile, "read", 412);
    // One string index per parameter, in the published layout.
    param_names.resize(count);
    for (int i = 0; i < count; ++i) param_names[i] = read_u30(in);
  }
}

void as_3_function::read_body(abc_input* in) {
  abc_def* block = abc.get_ptr();
  if (!in || !block) return;
  max_stack = read_u30(in);
  local_count = read_u30(in);
  init_scope_depth = read_u30(in);
  max_scope_depth = read_u30(in);
  const int length = block->read_count(in, 1);
  // Starts from an empty buffer, so a body of length 0 leaves no code from an earlier read behind.
  code = membuf();
  if (length > 0 && code.resize(length)) {
    in->read_bytes(static_cast<uint8_t*>(code.data()), length);
  }
  const int exception_count = block->read_count(in, 5);
  exceptions.resize(exception_count);
  for (int i = 0; i < exception_count; ++i) {
    exceptions[i] = new (swf::MEMHINT_DEFAULT) except_info();
    exceptions[i]->read(in, block);
  }
  read_trait_list(in, block, &traits);
}

// Picks the this object, prepares registers, an operand stack and a scope, and lets execute() run
// the body on them. All three are local to the call, so nested calls share none of them.
void as_3_function::operator()(const fn_call& fn) {
  if (!fn.env) assert_failed(kAssertFile, "operator()", 38);
  // Tested before depth_scope is created; a refused call leaves a log line and does not write
  // fn.result.
  if (as_s_function::get_call_depth() >= as_s_function::kMaxCallDepth) {
    log_error("as_3_function: script calls nested deeper than %d, '%s' not called\n", as_s_function::kMaxCallDepth,
              fn.name ? fn.name : "");
    return;
  }
  as_s_function::depth_scope depth;
  // The script may drop the last outside reference to this function while its body is still
  // running.
  smart_ptr<as_object> hold_self(this);

  as_environment* env = fn.env;
  if (fn.this_ptr && fn.this_ptr->get_environment()) env = fn.this_ptr->get_environment();
  // The target serves as this only when the call has no this_ptr; otherwise the block below
  // replaces it.
  as_object* this_object = env ? env->get_target() : nullptr;
  if (fn.this_ptr) {
    this_object = fn.this_ptr;
    // An object linked through m_this_ptr takes the place of this_ptr; without a link, this_ptr
    // itself is used.
    as_object* linked = fn.this_ptr->m_this_ptr.get_ptr();
    if (linked) {
      this_object = linked;
    } else {
      fn.this_ptr->m_this_ptr = nullptr;
    }
  }
  smart_ptr<as_object> hold_this(this_object);

  array<as_value> registers(register_count(local_count));
  if (!this_object) assert_failed(kAssertFile, "operator()", 67);
  registers[0].set_as_object(this_object);
  array<as_value> stack;
  array<as_value> scope;

  // The scope starts with the global object and flash.Events above it. As the search runs from the
  // top, Events is tried before global, and anything added by pushscope before both.
  as_object* global = get_global();
  scope.push_back(as_value(global));
  as_value events;
  if (global) global->get_member(bx_stringi("flash"), &events);
  if (!events.is_object()) assert_failed(kAssertFile, "operator()", 83);
  smart_ptr<as_object> flash(events.to_object());
  if (flash) flash->get_member(bx_stringi("Events"), &events);
  scope.push_back(events);

  execute(registers, stack, scope, fn.result);
}

// Fetches one opcode, reads its operands through r and acts on the stack. The loop ends at the end
// of the code, at a cut-off operand or at an opcode without a case.
void as_3_function::execute(array<as_value>& registers, array<as_value>& stack, array<as_value>& scope,
                            as_value* result) {
  smart_ptr<abc_def> block(abc.get_ptr());
  if (!block || code.size() == 0) return;
  const uint8_t* bytes = static_cast<const uint8_t*>(static_cast<const membuf&>(code).data());
  code_reader r = {bytes, bytes + code.size(), 0};
  while (r.ip < code.size()) {
    const uint8_t op = bytes[r.ip++];
    int a = 0, n = 0;
    switch (op) {
      case 0x24:  // pushbyte
        // The operand is one raw byte, not a u30, so it needs its own end check.
        BX_ASSERT(r.ip < code.size());
        if (r.ip >= code.size()) return;
        stack.push_back(as_value(static_cast<double>(bytes[r.ip++])));
        break;
      case 0x2C: {  // pushstring
        if (!r.u30(&a)) return;
        const bx_string* text = block->get_string(a);
        BX_ASSERT(text);
        as_value v;
        v.set_string(text ? text->c_str() : "");
        stack.push_back(v);
        break;
      }
      case 0x2D:  // pushint
        if (!r.u30(&a)) return;
        // Both bounds are tested because a five-byte u30 can set the sign bit and come out
        // negative. A bad index pushes undefined, which keeps the stack depth right.
        BX_ASSERT(a >= 0 && a < block->int_pool.size());
        stack.push_back(a >= 0 && a < block->int_pool.size() ? as_value(static_cast<double>(block->int_pool[a]))
                                                             : as_value());
        break;
      case 0x2F:  // pushdouble
        if (!r.u30(&a)) return;
        BX_ASSERT(a >= 0 && a < block->double_pool.size());
        stack.push_back(a >= 0 && a < block->double_pool.size() ? as_value(block->double_pool[a]) : as_value());
        break;
      case 0x30:  // pushscope
        // No opcode handled here removes a scope entry, so the scope only grows until the call
        // ends.
        scope.push_back(pop(stack));
        break;
      case 0x47:  // returnvoid: the method goes on
        if (result) result->set_undefined();
        break;
      case 0x49:  // constructsuper
        if (!r.u30(&n)) return;
        for (int i = 0; i < n && stack.size() > 0; ++i) pop(stack);
        pop(stack);
        break;
      case 0x4F:  // callpropvoid
        if (!r.u30(&a) || !r.u30(&n)) return;
        call_property_void(get_player(), name_text(block.get_ptr(), a), n, stack);
        break;
      case 0x5D:    // findpropstrict
      case 0x5E: {  // findproperty
        if (!r.u30(&a)) return;
        as_value found;
        const int at = find_in_scope(scope, name_text(block.get_ptr(), a), &found);
        // Pushes the object that has the member, not the member's value, ready for a later
        // callpropvoid or initproperty.
        stack.push_back(at >= 0 && scope[at].is_object() ? scope[at] : null_object());
        break;
      }
      case 0x60: {  // getlex
        if (!r.u30(&a)) return;
        as_value found;
        // The position is ignored: unlike findproperty, getlex pushes the member's value.
        find_in_scope(scope, name_text(block.get_ptr(), a), &found);
        stack.push_back(found);
        break;
      }
      case 0x66: {  // getproperty: into the top slot
        if (!r.u30(&a)) return;
        BX_ASSERT(stack.size() > 0);
        if (stack.size() == 0) stack.push_back(as_value());
        as_value& top = stack[stack.size() - 1];
        // top is a slot of the stack and get_member writes its answer there, overwriting the value
        // that referred to the object. The smart pointer keeps the object alive during that write.
        smart_ptr<as_object> object(top.to_object());
        if (object) {
          object->get_member(bx_stringi(name_text(block.get_ptr(), a)), &top);
        } else {
          top.set_undefined();
        }
        break;
      }
      case 0x68: {  // initproperty
        if (!r.u30(&a)) return;
        // The value lies above the object, so it has to be popped first. Both are gone even when
        // there is no object to set.
        as_value value = pop(stack);
        smart_ptr<as_object> object(pop(stack).to_object());
        if (object) object->set_member(bx_stringi(name_text(block.get_ptr(), a)), value);
        break;
      }
      case 0xD0:
      case 0xD1:
      case 0xD2:
      case 0xD3: {  // getlocal_0 to getlocal_3
        // The register number is part of the opcode: 0xD2 gives 2. With a local_count of 1 there
        // are two registers, so that read pushes undefined.
        const int index = op - 0xD0;
        BX_ASSERT(index < registers.size());
        stack.push_back(index < registers.size() ? registers[index] : as_value());
        break;
      }
      default:
        log_msg("TODO opcode 0x%02X\n", op);
        // Without a case the operand length is unknown, so the next opcode cannot be found and the
        // run stops.
        return;
    }
  }
}

void jit_function::call(array<as_value>&, array<as_value>&, array<as_value>&, as_value*) {
  assert_failed("src/swfcore/swfcore_jit", "call", 70);
}

}  // namespace swfcore
