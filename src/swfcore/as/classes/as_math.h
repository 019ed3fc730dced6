// The Math object: a plain object of eight constants and eighteen functions, installed as
// the global "math" (member names ignore case, so scripts write Math.PI). Arguments go
// through to_number; a missing one asserts and reads as NaN.
//
//   Math.round(-2.5)     // -2: floor(x + 0.5)
//   Math.max(NaN, 1)     // 1, while Math.max(1, NaN) is NaN
//   Math.random()        // next process-wide draw / 4294967295.0, both ends possible
#pragma once

#include "swfcore/as/as_environment.h"

namespace swfcore {

void math_fabs(const fn_call& fn);
void math_acos(const fn_call& fn);
void math_asin(const fn_call& fn);
void math_atan(const fn_call& fn);
void math_ceil(const fn_call& fn);
void math_cos(const fn_call& fn);
void math_exp(const fn_call& fn);
void math_floor(const fn_call& fn);
void math_log(const fn_call& fn);
void math_random(const fn_call& fn);
void math_round(const fn_call& fn);
void math_sin(const fn_call& fn);
void math_sqrt(const fn_call& fn);
void math_tan(const fn_call& fn);
void math_atan2(const fn_call& fn);
void math_max(const fn_call& fn);
void math_min(const fn_call& fn);
void math_pow(const fn_call& fn);

}  // namespace swfcore
