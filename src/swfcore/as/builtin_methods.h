// The built-in method tables: one shared table per kind of value instead of members on every
// object. Kind 0 is consulted by every object's member read before its own members, so a
// native the game registers by name answers on every object.
//
//   standard_method_map_init();  register_as_native_function("myNative", fn);
//   get_builtin(BUILTIN_OBJECT_METHOD, "mynative", &value);   // names ignore case
//   clear_standard_method_map();                             // at shutdown, or between tests
#pragma once

#include "base/bx_string.h"
#include "base/hash.h"
#include "swfcore/as/as_value.h"

namespace swfcore {

enum builtin_object {
  BUILTIN_OBJECT_METHOD = 0,
  BUILTIN_SPRITE_METHOD = 1,
  BUILTIN_NUMBER_METHOD = 2,
  BUILTIN_BOOLEAN_METHOD = 3,
  BUILTIN_STRING_METHOD = 4,
  BUILTIN_FUNCTION_METHOD = 5,
  BUILTIN_EDIT_TEXT_METHOD = 6,
  BUILTIN_ARRAY_METHOD = 7,
  BUILTIN_COUNT = 8
};

typedef stringi_hash<as_value> builtin_table;

// The table of a kind, made empty on first use.
builtin_table* new_standard_method_map(builtin_object kind);
// Fills the tables: the Object methods of kind 0, kind 5's "call" and the methods of
// numbers, booleans, strings and arrays (kinds 2, 3, 4 and 7).
void standard_method_map_init();
bool get_builtin(builtin_object kind, const bx_stringi& name, as_value* result);
void register_as_native_function(const char* name, as_c_function_ptr fn);
// Frees every table and empties the process-wide static strings.
void clear_standard_method_map();

}  // namespace swfcore
