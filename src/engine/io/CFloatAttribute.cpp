/*
 * Turns the held float into an int by truncation and into text through the core helpers; a null
 * text is stored as 0.
 */
#include "io/CFloatAttribute.h"

#include "core/fast_atof.h"
#include "core/numberText.h"
#include "core/stringConversion.h"

namespace strova {
namespace io {

int CFloatAttribute::getInt() { return core::truncateToInt(Value); }

core::stringw CFloatAttribute::getStringW() { return core::stringc2stringw(core::floatToText(Value)); }

void CFloatAttribute::setString(const char* text) { Value = text ? core::fast_atof(text) : 0.0f; }

}  // namespace io
}  // namespace strova
