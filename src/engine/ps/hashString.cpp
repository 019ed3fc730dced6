/*
 * Mixes each byte of a zero-terminated, non-null name into 32 bits.
 */
#include "ps/hashString.h"

namespace strova {
namespace ps {

uint32_t hashString(const char* name) {
  uint32_t h = 0;
  for (const char* p = name; *p; ++p) {
    // The cast fixes the sign where plain char is unsigned.
    const int32_t c = static_cast<int8_t>(*p);
    h ^= static_cast<uint32_t>(c) + 0x9E3779B9u + (h << 6) + (h >> 2);
  }
  return h;
}

}  // namespace ps
}  // namespace strova
