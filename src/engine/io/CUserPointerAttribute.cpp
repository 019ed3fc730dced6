/*
 * Converts the address to hex text and back; what getString writes, setString can read, provided
 * the buffer held it whole.
 */
#include "io/CUserPointerAttribute.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>

namespace strova {
namespace io {

int CUserPointerAttribute::getInt() {
  return int(uint32_t(reinterpret_cast<uintptr_t>(Value)));
}

void CUserPointerAttribute::setString(const char* text) {
  // The tests run left to right, so a text shorter than two characters stops at its terminator.
  if (!text || text[0] != '0' || text[1] != 'x') return;
  uintptr_t value = 0;
  const char* p = text + 2;
  int digits = 0;
  for (;; ++p, ++digits) {
    int nibble;
    if (*p >= '0' && *p <= '9')
      nibble = *p - '0';
    else if (*p >= 'a' && *p <= 'f')
      nibble = *p - 'a' + 10;
    else if (*p >= 'A' && *p <= 'F')
      nibble = *p - 'A' + 10;
    else
      break;
    // "0x1F" gives 1, then 1 * 16 + 15 = 31.
    value = value << 4 | uintptr_t(nibble);
  }
  // A bare "0x" changes nothing; "0x12z" stores 0x12, as parsing ends at the first other
  // character.
  if (digits > 0) Value = reinterpret_cast<void*>(value);
}

void CUserPointerAttribute::getString(char* target, int bufferSize) {
  if (!target || bufferSize <= 0) return;
  std::snprintf(target, size_t(bufferSize), "0x%" PRIxPTR, reinterpret_cast<uintptr_t>(Value));
}

}  // namespace io
}  // namespace strova
