/*
 * Gives the built-in classes the text of a call's this value and the means to register natives.
 * The set_table functions write into the method table of a built-in kind, while the builtin
 * functions put a member on one given object.
 */
#include "swfcore/as/classes/class_helpers.h"

#include "swfcore/as/as_object.h"

namespace swfcore {

const bx_string& this_text(const fn_call& fn) {
  // The function returns a reference, so the fallback must outlive the call.
  static const bx_string* s_empty = new bx_string();  // lives to process exit
  if (!fn.this_value || !fn.this_value->is_string()) return *s_empty;
  return fn.this_value->to_bx_string();
}

void set_table_method(builtin_object kind, const char* name, as_c_function_ptr native) {
  builtin_table* table = new_standard_method_map(kind);
  if (!table) return;
  as_value value;
  value.set_as_c_function(native);
  table->set(bx_stringi(name), value);
}

void set_table_property(builtin_object kind, const char* name, as_c_function_ptr getter) {
  builtin_table* table = new_standard_method_map(kind);
  if (!table) return;
  as_value function;
  function.set_as_c_function(getter);
  as_value property;
  // The getter is first made a function value and then wrapped in a property, so that reading the
  // member calls it; the undefined second value stands where a setter would go.
  property.set_property(new (swf::MEMHINT_DEFAULT) as_property(function, as_value()));
  table->set(bx_stringi(name), property);
}

void builtin_number(as_object* object, const char* name, double value) {
  object->builtin_member(bx_stringi(name), as_value(value));
}

void builtin_native(as_object* object, const char* name, as_c_function_ptr native) {
  as_value value;
  value.set_as_c_function(native);
  object->builtin_member(bx_stringi(name), value);
}

}  // namespace swfcore
