/*
 * Converts between an int value and its text or float forms, with text parsing kept in one free
 * function that clamps to the int range.
 */
#include "io/CIntAttribute.h"

#include <climits>
#include <cstdlib>

#include "core/fast_atof.h"
#include "core/numberText.h"
#include "core/stringConversion.h"

namespace strova {
namespace io {

int textToInt(const char* text) {
  if (!text) return 0;
  const long long value = std::strtoll(text, nullptr, 10);
  // Parsed wide first so that overflow can be seen: "3000000000" gives 2147483647.
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return int(value);
}

core::stringw CIntAttribute::getStringW() { return core::stringc2stringw(core::intToText(Value)); }

void CIntAttribute::setFloat(float value) { Value = core::truncateToInt(value); }

void CIntAttribute::setString(const char* text) { Value = textToInt(text); }

}  // namespace io
}  // namespace strova
