/*
 * Wraps strtol and strtod in a whole-text test; a null text returns false before the output is
 * written.
 */
#include "swfcore/string_to_number.h"

#include <cstdlib>

namespace swfcore {

bool string_to_number(int* result, const char* text) {
  if (!text) return false;
  char* end = nullptr;
  long n = std::strtol(text, &end, 10);
  if (n > 0x7FFFFFFFL) n = 0x7FFFFFFFL;  // strtol saturates at a 32-bit long's range
  if (n < -0x7FFFFFFFL - 1) n = -0x7FFFFFFFL - 1;
  *result = static_cast<int>(n);
  // "12x" stores 12 yet returns false, because end stops at the x.
  return end != text && *end == 0;
}

bool string_to_number(double* result, const char* text) {
  if (!text) return false;
  char* end = nullptr;
  *result = std::strtod(text, &end);
  return end != text && *end == 0;
}

}  // namespace swfcore
