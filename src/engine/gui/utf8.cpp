/*
 * Decodes one code point per call: the lead byte picks a length, the bytes are copied, and the
 * count copied picks the formula.
 */
#include "gui/utf8.h"

namespace strova {
namespace core {

uint32_t getUTF8charValue(const char* text, int& length) {
  const unsigned char b0 = static_cast<unsigned char>(text[0]);
  int announced;
  if (b0 < 0x80)
    announced = 1;
  else if ((b0 & 0xE0) == 0xC0)
    announced = 2;
  else if ((b0 & 0xF0) == 0xE0)
    announced = 3;
  else if ((b0 & 0xF8) == 0xF0)
    announced = 4;
  else {
    length = 1;
    return 0;
  }
  // The sequence is copied byte by byte up to the terminator; its length is what was copied.
  unsigned char b[4] = {0, 0, 0, 0};
  int copied = 0;
  // E2 82 followed by the terminator announces 3 but copies 2, so case 2 decodes it, to 0x82.
  while (copied < announced && text[copied]) {
    b[copied] = static_cast<unsigned char>(text[copied]);
    ++copied;
  }
  // At the terminator nothing is copied, yet length is 1: callers must test for the end first.
  length = copied > 0 ? copied : 1;
  switch (copied) {
    case 1:
      return b[0] & 0x7F;
    case 2:
      // C3 A9 gives 3 << 6 | 0x29 = 0xE9.
      return static_cast<uint32_t>((b[0] & 0x1F) << 6) | (b[1] & 0x3F);
    case 3:
      return static_cast<uint32_t>((b[0] & 0x0F) << 12) | static_cast<uint32_t>((b[1] & 0x3F) << 6) | (b[2] & 0x3F);
    case 4:
      return static_cast<uint32_t>((b[0] & 0x07) << 18) | static_cast<uint32_t>((b[1] & 0x3F) << 12) |
             static_cast<uint32_t>((b[2] & 0x3F) << 6) | (b[3] & 0x3F);
    default:
      return 0;
  }
}

}  // namespace core
}  // namespace strova
