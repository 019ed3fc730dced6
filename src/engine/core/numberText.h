// Number texts of the engine's attribute values: ints as with "%d", floats as the standard
// output stream writes a double with default settings (six significant digits, general
// notation, exponent form below 1e-4 and from 1e6 on).
#pragma once

#include "core/SAllocator.h"

namespace strova {
namespace core {

void appendIntText(stringc& out, int value);
void appendFloatText(stringc& out, float value);

inline stringc intToText(int value) {
  stringc s;
  appendIntText(s, value);
  return s;
}

inline stringc floatToText(float value) {
  stringc s;
  appendFloatText(s, value);
  return s;
}

}  // namespace core
}  // namespace strova
