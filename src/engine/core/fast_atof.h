// The engine's fast decimal reader, shared by the XML reader and the attribute texts.
//
// Grammar: an optional '-', decimal digits, and optionally '.' with fraction digits; then,
// after at least one digit, an 'e' (lower case) with an optional '-' or '+' and exponent
// digits. No blank is skipped and '+' is no sign of the number. So every text that the
// number writer makes ("1e+06", "1e-05", "3.40282e+38") reads back as its value.
// The integer part and the exponent accumulate into unsigned 32-bit integers that wrap
// on overflow (the writer puts large numbers in exponent form); the fraction into a
// 64-bit one, which holds all fifteen digits that the power table can weigh.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>

namespace strova {
namespace core {

// Entry k holds 10^-k; entry 0 holds 0 (no fraction digits). In double: the number is
// built in double and rounded to float once, so a text such as "0.375" gives exactly 0.375
// (in float, 375 × 0.001f rounds to the next float up).
extern const double fast_atof_table[16];

// Fraction digits beyond this count are read over but add nothing: the power table ends
// at 10^-15.
const unsigned FAST_ATOF_MAX_FRACTION_DIGITS = 15;

template <typename T>
inline bool isDecimalDigit(T c) {
  return c >= T('0') && c <= T('9');
}

// Reads one number at `in` into `out`; returns the position after it.
template <typename T>
const T* fast_atof_move(const T* in, float& out) {
  bool negative = false;
  if (*in == T('-')) {
    negative = true;
    ++in;
  }
  bool anyDigit = false;
  uint32_t whole = 0;
  while (isDecimalDigit(*in)) {
    whole = whole * 10u + uint32_t(*in - T('0'));
    anyDigit = true;
    ++in;
  }
  double value = double(whole);
  if (*in == T('.')) {
    ++in;
    uint64_t fraction = 0;
    unsigned digits = 0;
    while (isDecimalDigit(*in)) {
      if (digits < FAST_ATOF_MAX_FRACTION_DIGITS) {
        fraction = fraction * 10u + uint64_t(*in - T('0'));
        ++digits;
      }
      anyDigit = true;
      ++in;
    }
    value += double(fraction) * fast_atof_table[digits];
  }
  if (anyDigit && *in == T('e')) {
    ++in;
    bool negativeExponent = false;
    if (*in == T('-') || *in == T('+')) {
      negativeExponent = *in == T('-');
      ++in;
    }
    uint32_t exponent = 0;
    while (isDecimalDigit(*in)) {
      exponent = exponent * 10u + uint32_t(*in - T('0'));
      ++in;
    }
    // In double too: the written six digits survive even at the ends of the float range
    // (3.40282e+38, 1.17549e-38).
    // A zero stays zero (0 times an infinite power would be NaN).
    if (value != 0.0) value *= std::pow(10.0, negativeExponent ? -double(exponent) : double(exponent));
  }
  const float rounded = value > double(FLT_MAX) ? HUGE_VALF : float(value);
  out = negative ? -rounded : rounded;
  return in;
}

template <typename T>
inline float fast_atof(const T* in) {
  float value = 0.0f;
  fast_atof_move(in, value);
  return value;
}

// Float to int truncating toward zero, saturating at the int range and giving 0 for NaN
// (what the ARM conversion instruction does), so that no text can make it undefined.
inline int32_t truncateToInt(float value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483648.0f) return INT32_MAX;
  if (value <= -2147483648.0f) return INT32_MIN;
  return int32_t(value);
}

}  // namespace core
}  // namespace strova
