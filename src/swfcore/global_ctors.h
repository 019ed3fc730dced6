// The global constructors that values and objects compare against in instance tests.
// Object's is built here; Boolean, Number and String come with their classes and are weak
// declarations until then (an absent one is null and matches nothing).
#pragma once

#include "swfcore/as_value.h"

namespace swfcore {

// "Object": a new plain object of the call's player.
void as_global_object_ctor(const fn_call& fn);

void as_global_boolean_ctor(const fn_call& fn) __attribute__((weak));
void as_global_number_ctor(const fn_call& fn) __attribute__((weak));
void as_global_string_ctor(const fn_call& fn) __attribute__((weak));

}  // namespace swfcore
