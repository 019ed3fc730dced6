#include "swfcore/as/builtin_methods.h"

#include "base/bx_assert.h"
#include "swfcore/as/as_s_function.h"
#include "swfcore/as/object_natives.h"
#include "swfcore/as/global_ctors.h"
#include "swfcore/static_strings.h"

namespace swfcore {

namespace {

builtin_table* s_tables[BUILTIN_COUNT] = {};

bool valid_kind(builtin_object kind) {
  BX_ASSERT(kind >= 0 && kind < BUILTIN_COUNT);
  return kind >= 0 && kind < BUILTIN_COUNT;
}

void add_native(builtin_object kind, const char* name, as_c_function_ptr fn) {
  as_value value;
  value.set_as_c_function(fn);
  new_standard_method_map(kind)->add(bx_stringi(name), value);
}

}  // namespace

builtin_table* new_standard_method_map(builtin_object kind) {
  if (!valid_kind(kind)) return nullptr;
  if (!s_tables[kind]) s_tables[kind] = new (swf::MEMHINT_DEFAULT) builtin_table;
  return s_tables[kind];
}

void standard_method_map_init() {
  add_native(BUILTIN_OBJECT_METHOD, "addProperty", &as_object_addproperty);
  add_native(BUILTIN_OBJECT_METHOD, "registerClass", &as_object_registerclass);
  add_native(BUILTIN_OBJECT_METHOD, "hasOwnProperty", &as_object_hasownproperty);
  add_native(BUILTIN_OBJECT_METHOD, "watch", &as_object_watch);
  add_native(BUILTIN_OBJECT_METHOD, "unwatch", &as_object_unwatch);
  add_native(BUILTIN_OBJECT_METHOD, "addEventListener", &as_object_add_event_listener);
  add_native(BUILTIN_FUNCTION_METHOD, "call", &as_s_function_call);
  sprite_methods_init();
  number_methods_init();
  string_methods_init();
  array_methods_init();
  edit_text_methods_init();
}

bool get_builtin(builtin_object kind, const bx_stringi& name, as_value* result) {
  if (!valid_kind(kind) || !s_tables[kind]) return false;
  return s_tables[kind]->get(name, result);
}

void register_as_native_function(const char* name, as_c_function_ptr fn) {
  as_value value;
  value.set_as_c_function(fn);
  new_standard_method_map(BUILTIN_OBJECT_METHOD)->set(bx_stringi(name), value);
}

void clear_standard_method_map() {
  for (int kind = 0; kind < BUILTIN_COUNT; ++kind) {
    delete s_tables[kind];
    s_tables[kind] = nullptr;
  }
  clear_static_strings();
}

}  // namespace swfcore
