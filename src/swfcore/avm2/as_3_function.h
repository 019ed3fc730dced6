// One method of an ActionScript 3 block: its signature, its body and a small interpreter of
// 17 opcodes (constant pushes, scope and local access, property lookup and initialisation,
// calls whose result is dropped, returnvoid). The first other opcode ends the method with
// "TODO opcode 0x%02X". The call's arguments are not passed in; reads of an empty stack, of
// a register past the frame or of an operand past the code give undefined or end the method.
//
//   as_3_function* f = new (swf::MEMHINT_DEFAULT) as_3_function(abc, index, player);
//   f->read(in);  ...  f->read_body(in);
//   call_method(as_value(f), &env, as_value(clip), 0, 0, "???");   // runs the body on clip
#pragma once

#include <cstdint>

#include "base/array.h"
#include "base/membuf.h"
#include "swfcore/as/as_function.h"
#include "swfcore/movie/abc_def.h"

namespace swfcore {

struct option_detail {
  int value = 0;
  uint8_t kind = 0;
};

class as_3_function : public as_function {
 public:
  static constexpr int class_id = AS_3_FUNCTION;
  enum flag_bit { HAS_OPTIONAL = 0x08, HAS_PARAM_NAMES = 0x80 };

  // Joins the player's objects, links this_ptr to itself and defines "prototype".
  as_3_function(abc_def* abc, int method_index, player* owner);
  ~as_3_function() override;

  bool is(int id) const override { return id == AS_3_FUNCTION || id == AS_FUNCTION || id == AS_OBJECT; }

  // The method signature; the block reader has read nothing of it.
  void read(abc_input* in);
  // The body after its method index.
  void read_body(abc_input* in);

  void operator()(const fn_call& fn) override;
  // Interprets code from offset 0 with the call's arrays.
  void execute(array<as_value>& registers, array<as_value>& stack, array<as_value>& scope, as_value* result);

  // The block holds its methods; a method refers back to it weakly.
  weak_ptr<abc_def> abc;
  int return_type;
  array<int> param_types;
  int name;
  uint8_t flags;
  array<option_detail> options;
  array<int> param_names;
  int method_index;
  int max_stack;
  int local_count;
  int init_scope_depth;
  int max_scope_depth;
  membuf code;
  array<smart_ptr<except_info> > exceptions;
  trait_list traits;

};

// The compiled path's placeholder: logs its assertion and does nothing.
class jit_function {
 public:
  void call(array<as_value>& registers, array<as_value>& stack, array<as_value>& scope, as_value* result);
};

}  // namespace swfcore
