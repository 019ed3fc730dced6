// The classic property numbers of the GetProperty and SetProperty actions: 0 "_x" to 21
// "_ymouse", where 19 names no real property. These numbers are not the standard member
// codes: the two numberings part from 19 on.
#pragma once

#include "swfcore/as/as_value.h"

namespace swfcore {

class as_object;

static constexpr int PROPERTY_NUMBER_COUNT = 22;

// The name of a property number; null outside 0..21.
const bx_stringi* get_property_name(int prop_number);
// obj's member of the numbered name, undefined when it has none; a number above 21 (taken
// unsigned) logs and gives undefined.
as_value get_property(as_object* obj, int prop_number);
// Sets obj's member of the numbered name; a number above 21 (taken unsigned) logs and sets
// nothing.
void set_property(as_object* obj, int prop_number, const as_value& val);

}  // namespace swfcore
