// The base of every callable script value: a script object with a prototype, called through
// operator() with an fn_call whose arguments lie on the caller's stack.
#pragma once

#include "swfcore/as/as_environment.h"
#include "swfcore/as/as_object.h"

namespace swfcore {

class as_function : public as_object {
 public:
  static constexpr int class_id = AS_FUNCTION;

  explicit as_function(player* owner);
  ~as_function() override;

  bool is(int id) const override { return id == AS_FUNCTION || id == AS_OBJECT; }
  // "<function 0x...>" in one buffer that every call reuses.
  const char* to_string() override;
  const char* _typeof() override { return "function"; }
  using as_object::get_member;
  using as_object::set_member;
  // "prototype" (any case) is the prototype object, not a member.
  bool set_member(const bx_stringi& name, const as_value& value) override;
  bool get_member(const bx_stringi& name, as_value* result) override;
  void alive_refs(gc_mark_list* list) override;
  void clear_refs_step(gc_clear_list* list) override;

  virtual void operator()(const fn_call& fn) = 0;

  smart_ptr<as_object> m_prototype;
  // A native function's callback, which call_method calls straight, without the virtual
  // step; null for script and ActionScript 3 functions (and for a native made without one,
  // which does nothing when called).
  as_c_function_ptr m_callback = nullptr;
};

}  // namespace swfcore
