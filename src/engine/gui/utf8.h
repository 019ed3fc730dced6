// The UTF-8 rule of the GUI's 8-bit text: the lead byte announces the sequence length
// (1 to 4); any other lead byte gives code point 0 and a length of 1. Continuation bytes
// are not checked, but a zero byte ends the sequence early: nothing past a text's
// terminator is read.
#pragma once

#include <cstdint>

namespace strova {
namespace core {

// The code point at text; length receives the number of bytes to advance (at least 1).
uint32_t getUTF8charValue(const char* text, int& length);

}  // namespace core
}  // namespace strova
