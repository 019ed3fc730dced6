/*
 * Stores array elements in a vector and decides, name by name, whether an access means an element,
 * an ordinary member or an array method. Writes by name try the element first, while reads try the
 * built-in methods, then ordinary members, then the element. Enumeration and the two collector
 * steps let the base class handle the ordinary members before adding the elements.
 */
#include "swfcore/as/as_array.h"

#include <cstdlib>

#include "base/bx_assert.h"
#include "base/bx_log.h"
#include "swfcore/as/as_environment.h"
#include "swfcore/as/builtin_methods.h"
#include "swfcore/as/global_ctors.h"

namespace swfcore {

// Every array's constructor is the Array native, whichever way the array was made.
as_array::as_array(player* owner) : as_object(owner) {
  as_value ctor;
  ctor.set_as_c_function(&as_global_array_ctor);
  set_ctor(ctor);
}

as_array::~as_array() { m_values.resize(0); }

int as_array::element_index(const char* name) {
  for (const char* p = name; *p; ++p)
    if (*p < '0' || *p > '9') return -1;
  // "12" gives 12, "-1" and "1.5" give -1, and the empty name reaches atoi and gives 0.
  return std::atoi(name);
}

const char* as_array::to_string() {
  m_string_value = "";
  for (int i = 0; i < m_values.size(); ++i) {
    if (i > 0) m_string_value += ",";
    m_string_value += m_values[i].to_string();
  }
  return m_string_value.c_str();
}

bool as_array::set_member(const bx_stringi& name, const as_value& value) {
  int index = element_index(name.c_str());
  // An index the vector refuses, such as 1048576, falls through and is stored as an ordinary
  // member under its digits.
  if (index >= 0 && set_member(index, value)) return true;
  return as_object::set_member(name, value);
}

bool as_array::get_member(const bx_stringi& name, as_value* result) {
  as_value scratch;
  // A null result only asks whether the member exists, but the built-in lookup still needs a place
  // to write.
  as_value* out = result ? result : &scratch;
  if (get_builtin(BUILTIN_ARRAY_METHOD, name, out)) {
    if (out->is_property()) out->set_property_target(this);  // bound in place, not read
    return true;
  }
  if (as_object::get_member(name, result)) return true;
  int index = element_index(name.c_str());
  return index >= 0 && get_member(index, result);
}

bool as_array::set_member(int index, const as_value& value) {
  if (index < 0) return false;
  if (index < m_values.size()) {
    m_values[index] = value;
    return true;
  }
  // The assertion flags unusual indexes from 64000 up; the refusal starts only at kMaxLength, so
  // 1048575 is the last index accepted.
  BX_ASSERT(index <= kExpectedMaxIndex);
  if (index >= kMaxLength) {
    log_error("array element %d refused: past %d elements\n", index, kMaxLength);
    return false;
  }
  // Writing index 5 to an array of 2 makes its size 6, with elements 2 to 4 left as default
  // values.
  m_values.resize(index + 1);
  if (index >= m_values.size()) return false;  // no memory
  m_values[index] = value;
  return true;
}

bool as_array::get_member(int index, as_value* result) {
  if (index < 0 || index >= m_values.size()) return false;
  if (result) *result = m_values[index];
  return true;
}

void as_array::pop(as_value* value) {
  BX_ASSERT(m_values.size() > 0);
  if (m_values.size() == 0) return;
  // A null value discards the last element.
  if (value) *value = m_values[m_values.size() - 1];
  m_values.resize(m_values.size() - 1);
}

void as_array::enumerate(as_environment* env) {
  as_object::enumerate(env);
  if (!env) return;
  // Indexes are pushed as numbers in rising order, so the highest ends on top of the stack.
  for (int i = 0; i < m_values.size(); ++i) env->push(as_value(i));
}

void as_array::alive_refs(gc_mark_list* list) {
  as_object::alive_refs(list);
  // The base class does not know this vector; without the loop, objects held only by elements
  // would go unmarked.
  for (int i = 0; i < m_values.size(); ++i) list->add(m_values[i]);
}

void as_array::clear_refs_step(gc_clear_list* list) {
  as_object::clear_refs_step(list);
  for (int i = 0; i < m_values.size(); ++i) list->clear(&m_values[i]);
}

}  // namespace swfcore
