// The engine's fast decimal reader, shared by the XML reader and the attribute texts.
//
// Grammar: an optional '-', decimal digits, and optionally '.' with fraction digits; only
// after a fraction, an 'e' (lower case) with an optional '-' and exponent digits. No blank
// is skipped and '+' is not a sign. The integer part, the fraction digits and the exponent
// each accumulate into an unsigned 32-bit integer that wraps on overflow, as files written
// by the engine never carry more than six significant digits.
#pragma once

#include <cmath>
#include <cstdint>

namespace strova {
namespace core {

// Entry k holds 10^-k; entry 0 holds 0 (no fraction digits).
extern const float fast_atof_table[16];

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
  uint32_t whole = 0;
  while (isDecimalDigit(*in)) {
    whole = whole * 10u + uint32_t(*in - T('0'));
    ++in;
  }
  float value = float(whole);
  if (*in == T('.')) {
    ++in;
    uint32_t fraction = 0;
    unsigned digits = 0;
    while (isDecimalDigit(*in)) {
      if (digits < FAST_ATOF_MAX_FRACTION_DIGITS) {
        fraction = fraction * 10u + uint32_t(*in - T('0'));
        ++digits;
      }
      ++in;
    }
    value += float(fraction) * fast_atof_table[digits];
    if (*in == T('e')) {
      ++in;
      bool negativeExponent = false;
      if (*in == T('-')) {
        negativeExponent = true;
        ++in;
      }
      uint32_t exponent = 0;
      while (isDecimalDigit(*in)) {
        exponent = exponent * 10u + uint32_t(*in - T('0'));
        ++in;
      }
      const float power = float(exponent);
      value *= std::pow(10.0f, negativeExponent ? -power : power);
    }
  }
  out = negative ? -value : value;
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
