// UTF-8 encoding and decoding as the player's strings use it.
#pragma once

#include <cstdint>

namespace swfcore {

// Decodes the code point at *cursor and advances past it. Returns 0 at a zero byte
// without advancing; malformed, overlong and forbidden forms give U+FFFD.
uint32_t decode_next_unicode_character(const char** cursor);
// Writes the 1 to 6 UTF-8 bytes of a code point at buffer + *index and advances *index;
// nothing for code points of 0x80000000 and above. No terminator.
void encode_unicode_character(char* buffer, int* index, uint32_t code_point);
// Copies source to destination, turning a space before '!', ':', ';' or '?' into a UTF-8
// no-break space and every byte equal to mark into 0x11. The destination must hold twice
// the source length plus one.
void format_utf_text(const char* source, char* destination, char mark);

}  // namespace swfcore
