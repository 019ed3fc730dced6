// The Array class's methods (built-in kind 7) and the global Array constructor object.
// Every method needs an Array this; on any other this it asserts and leaves the result
// undefined. Element texts are the values' text views (a non-string is ""), and growth
// past as_array::kMaxLength is refused with a log line instead of allocated.
//
//   [1, 2, 3].slice(-2)        // [2, 3]
//   a.splice(1, 2, 'x')        // removes two elements, puts 'x' where they began
//   a.sort(Array.NUMERIC | Array.DESCENDING)
#pragma once

#include "swfcore/as/as_environment.h"

namespace swfcore {

class as_array;

void as_array_tostring(const fn_call& fn);
void as_array_push(const fn_call& fn);
void as_array_pop(const fn_call& fn);
void as_array_concat(const fn_call& fn);
void as_array_join(const fn_call& fn);
void as_array_reverse(const fn_call& fn);
void as_array_sort(const fn_call& fn);
void as_array_shift(const fn_call& fn);
void as_array_unshift(const fn_call& fn);
void as_array_slice(const fn_call& fn);
void as_array_splice(const fn_call& fn);
void as_array_length(const fn_call& fn);

// True when the array may hold n elements; otherwise logs the refusal for the method.
bool array_length_allowed(int64_t n, const char* method);

}  // namespace swfcore
