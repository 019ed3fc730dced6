// The Array object: elements in a vector beside the ordinary members. A member name made of
// decimal digits only (the empty name included) addresses element atoi(name); every other
// name is an ordinary member. The array methods (built-in kind 7) come with the Array class.
#pragma once

#include "base/array.h"
#include "base/bx_string.h"
#include "swfcore/as/as_object.h"

namespace swfcore {

class as_array : public as_object {
 public:
  static constexpr int class_id = AS_ARRAY;
  static constexpr int kExpectedMaxIndex = 63999;
  // No movie fills more elements: a longer array is refused rather than allocated.
  static constexpr int kMaxLength = 1 << 20;

  explicit as_array(player* owner);
  ~as_array() override;

  bool is(int id) const override { return id == AS_ARRAY || id == AS_OBJECT; }
  // The elements' raw texts joined by ","; valid until the next call.
  const char* to_string() override;
  using as_object::get_member;
  using as_object::set_member;
  bool set_member(const bx_stringi& name, const as_value& value) override;
  bool get_member(const bx_stringi& name, as_value* result) override;
  virtual bool set_member(int index, const as_value& value);
  virtual bool get_member(int index, as_value* result);
  void enumerate(as_environment* env) override;
  void alive_refs(gc_mark_list* list) override;
  void clear_refs_step(gc_clear_list* list) override;

  void push(const as_value& value) { m_values.push_back(value); }
  void pop(as_value* value);
  int size() const { return m_values.size(); }

  // The element index a name addresses, or -1.
  static int element_index(const char* name);

  bx_string m_string_value;
  array<as_value> m_values;
};

}  // namespace swfcore
