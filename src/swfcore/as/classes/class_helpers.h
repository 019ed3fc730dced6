// What the built-in classes share: reading a call's arguments the way the classes convert
// them (an integer truncates toward zero and saturates, NaN gives 0), the this value's text
// view, and the entries of the per-kind method tables.
#pragma once

#include <cstdint>

#include "base/bx_string.h"
#include "swfcore/as/as_environment.h"
#include "swfcore/as/as_value.h"
#include "swfcore/as/builtin_methods.h"
#include "swfcore/number_to_int.h"

namespace swfcore {

// Argument i as a number; a missing argument asserts and reads as undefined (NaN).
inline double number_arg(const fn_call& fn, int i) { return fn.arg(i).to_number(); }
inline int32_t int_arg(const fn_call& fn, int i) { return to_int32(fn.arg(i).to_number()); }

// The this value's text view: a string's characters, "" for anything else.
const bx_string& this_text(const fn_call& fn);

// A native (or, for "length", a getter-only property) in a method table; a second
// registration replaces the first.
void set_table_method(builtin_object kind, const char* name, as_c_function_ptr native);
void set_table_property(builtin_object kind, const char* name, as_c_function_ptr getter);

// A number or native-function member flagged as built-in (hidden from for..in).
void builtin_number(as_object* object, const char* name, double value);
void builtin_native(as_object* object, const char* name, as_c_function_ptr native);

}  // namespace swfcore
