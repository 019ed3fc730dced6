// The global functions (getVersion, getActiveController, ASSetPropFlags, parseInt,
// parseFloat, isNaN) and the Boolean and Number classes: primitive results, no wrapper
// objects; the methods of numbers and booleans are built-in kinds 2 and 3.
//
//   parseInt(' -7')       // -7 (base 10 always; a radix only logs)
//   (255).toString(16)    // 'FF'     (-255).toString(16)   // '-FF'
//   ASSetPropFlags(o, null, 1)   // hides every own member of o from for..in
#pragma once

#include "swfcore/as/as_environment.h"

namespace swfcore {

void as_number_to_string(const fn_call& fn);
void as_number_valueof(const fn_call& fn);
void as_boolean_to_string(const fn_call& fn);
void as_boolean_valueof(const fn_call& fn);

// The digits of integer(x) in a radix of 2 to 36, upper-case letters, a leading "-" for a
// negative value; "" for a radix outside that range.
bx_string number_to_radix(double x, int radix);

}  // namespace swfcore
