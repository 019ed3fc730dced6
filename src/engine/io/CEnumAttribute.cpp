/*
 * Keeps an enumeration value as text and works out its number on each read by searching the
 * literals. Setting by number goes the other way, from position to text, so both depend on the
 * order of the list.
 */
#include "io/CEnumAttribute.h"

#include <strings.h>

#include "core/fast_atof.h"
#include "core/stringConversion.h"

namespace strova {
namespace io {

CEnumAttribute::CEnumAttribute(const char* name, const char* value, const char* const* literals)
    : IAttribute(name) {
  setEnum(value, literals);
}

int CEnumAttribute::getInt() {
  for (size_t i = 0; i < EnumLiterals.size(); ++i) {
    if (strcasecmp(EnumLiterals[i].c_str(), Value.c_str()) == 0) return int(i);
  }
  return -1;
}

core::stringw CEnumAttribute::getStringW() { return core::stringc2stringw(Value); }

void CEnumAttribute::setInt(int index) {
  if (index < 0 || index >= int(EnumLiterals.size()))
    Value.clear();
  else
    Value = EnumLiterals[size_t(index)];
}

void CEnumAttribute::setString(const char* text) { Value = text ? text : ""; }

void CEnumAttribute::setFloat(float value) { setInt(core::truncateToInt(value)); }

void CEnumAttribute::setEnum(const char* value, const char* const* literals) {
  if (literals) {
    // The array must end in a null pointer, which stops the loop. Literals "a", "b" added twice
    // make four entries, yet "b" still reads 1.
    for (; *literals; ++literals) EnumLiterals.push_back(*literals);
  }
  setString(value);
}

}  // namespace io
}  // namespace strova
