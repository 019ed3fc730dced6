// A native function: a callback of the program that reads its arguments from the fn_call
// and writes its result through fn.result.
#pragma once

#include "swfcore/as/as_function.h"

namespace swfcore {

class as_c_function : public as_function {
 public:
  static constexpr int class_id = AS_C_FUNCTION;

  // Gets a new plain object of the same player as its prototype. The callback is the
  // base's m_callback, so every call through call_method reaches it directly.
  as_c_function(player* owner, as_c_function_ptr callback);

  bool is(int id) const override { return id == AS_C_FUNCTION || as_function::is(id); }
  void operator()(const fn_call& fn) final;
};

}  // namespace swfcore
