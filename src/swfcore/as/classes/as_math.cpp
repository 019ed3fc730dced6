#include "swfcore/as/classes/as_math.h"

#include <cmath>

#include "base/bx_random.h"
#include "swfcore/as/classes/class_helpers.h"
#include "swfcore/as/as_object.h"
#include "swfcore/as/global_ctors.h"

namespace swfcore {

namespace {

void unary(const fn_call& fn, double (*f)(double)) { fn.result->set_double(f(number_arg(fn, 0))); }

}  // namespace

void math_fabs(const fn_call& fn) { fn.result->set_double(std::copysign(number_arg(fn, 0), 1.0)); }
void math_acos(const fn_call& fn) { unary(fn, std::acos); }
void math_asin(const fn_call& fn) { unary(fn, std::asin); }
void math_atan(const fn_call& fn) { unary(fn, std::atan); }
void math_ceil(const fn_call& fn) { unary(fn, std::ceil); }
void math_cos(const fn_call& fn) { unary(fn, std::cos); }
void math_exp(const fn_call& fn) { unary(fn, std::exp); }
void math_floor(const fn_call& fn) { unary(fn, std::floor); }
void math_log(const fn_call& fn) { unary(fn, std::log); }
void math_sin(const fn_call& fn) { unary(fn, std::sin); }
void math_sqrt(const fn_call& fn) { unary(fn, std::sqrt); }
void math_tan(const fn_call& fn) { unary(fn, std::tan); }

void math_round(const fn_call& fn) { fn.result->set_double(std::floor(number_arg(fn, 0) + 0.5)); }

void math_random(const fn_call& fn) { fn.result->set_double(bx_random::next_random() / 4294967295.0); }

void math_atan2(const fn_call& fn) { fn.result->set_double(std::atan2(number_arg(fn, 0), number_arg(fn, 1))); }
void math_pow(const fn_call& fn) { fn.result->set_double(std::pow(number_arg(fn, 0), number_arg(fn, 1))); }

void math_min(const fn_call& fn) {
  const double a = number_arg(fn, 0), b = number_arg(fn, 1);
  fn.result->set_double(a < b ? a : b);
}

void math_max(const fn_call& fn) {
  const double a = number_arg(fn, 0), b = number_arg(fn, 1);
  fn.result->set_double(a > b ? a : b);
}

as_object* math_init(player* p) {
  as_object* math = new (swf::MEMHINT_DEFAULT) as_object(p);
  math->m_members.set_raw_capacity(48);
  builtin_number(math, "e", 2.718281828459045);
  builtin_number(math, "ln2", 0.6931471805599453);
  builtin_number(math, "log2e", 1.4426950408889634);
  builtin_number(math, "ln10", 2.302585092994046);
  builtin_number(math, "log10e", 0.4342944819032518);
  builtin_number(math, "pi", 3.141592653589793);
  builtin_number(math, "sqrt1_2", 0.7071067811865476);
  builtin_number(math, "sqrt2", 1.4142135623730951);
  builtin_native(math, "abs", &math_fabs);
  builtin_native(math, "acos", &math_acos);
  builtin_native(math, "asin", &math_asin);
  builtin_native(math, "atan", &math_atan);
  builtin_native(math, "ceil", &math_ceil);
  builtin_native(math, "cos", &math_cos);
  builtin_native(math, "exp", &math_exp);
  builtin_native(math, "floor", &math_floor);
  builtin_native(math, "log", &math_log);
  builtin_native(math, "random", &math_random);
  builtin_native(math, "round", &math_round);
  builtin_native(math, "sin", &math_sin);
  builtin_native(math, "sqrt", &math_sqrt);
  builtin_native(math, "tan", &math_tan);
  builtin_native(math, "atan2", &math_atan2);
  builtin_native(math, "max", &math_max);
  builtin_native(math, "min", &math_min);
  builtin_native(math, "pow", &math_pow);
  return math;
}

}  // namespace swfcore
