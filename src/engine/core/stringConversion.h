// Conversions between engine narrow and wide strings. Wide characters are 32 bits.
// There is no UTF-8 here: narrowing keeps the low 8 bits of each character, widening
// takes each byte as a signed 8-bit value (so bytes from 0x80 on become negative).
#pragma once

#include "core/SAllocator.h"

namespace strova {
namespace core {

// A null text gives the empty string.
stringc stringw2stringc(const wchar_t* text);
stringc stringw2stringc(const stringw& text);

// A null text gives the empty string.
stringw stringc2stringw(const char* text);
stringw stringc2stringw(const stringc& text);

}  // namespace core
}  // namespace strova
