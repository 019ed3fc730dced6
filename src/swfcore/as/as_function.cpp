/*
 * Keeps a function's prototype object in a field of its own and not in the member table: reads and
 * writes of that one name go to the field, other names to the base object.
 */
#include "swfcore/as/as_function.h"

#include <cstdio>

namespace swfcore {

as_function::as_function(player* owner) : as_object(owner) {}

as_function::~as_function() { m_prototype = nullptr; }

const char* as_function::to_string() {
  static char s_text[50];
  std::snprintf(s_text, sizeof s_text, "<function 0x%p>", static_cast<void*>(this));
  return s_text;
}

bool as_function::set_member(const bx_stringi& name, const as_value& value) {
  if (name == "prototype") {
    m_prototype = value.to_object();
    return true;
  }
  return as_object::set_member(name, value);
}

bool as_function::get_member(const bx_stringi& name, as_value* result) {
  if (name == "prototype") {
    if (result) result->set_as_object(m_prototype.get_ptr());
    return true;
  }
  return as_object::get_member(name, result);
}

void as_function::alive_refs(gc_mark_list* list) {
  as_object::alive_refs(list);
  // The field is no table entry, so the base's pass does not see it and it is listed here.
  list->add(m_prototype.get_ptr());
}

void as_function::clear_refs_step(gc_clear_list* list) {
  as_object::clear_refs_step(list);
  // Either this reference is dropped or the prototype joins the pass.
  if (list->cut(m_prototype.get_ptr()))
    m_prototype = nullptr;
  else
    list->add(m_prototype.get_ptr());
}

}  // namespace swfcore
