// The particle library's name hash: h = 0, then for every byte c of the name (read as a
// signed 8-bit value) h ^= c + 0x9E3779B9 + (h << 6) + (h >> 2), in unsigned 32-bit
// arithmetic. "" -> 0, "a" -> 0x9E377A1A, "abc" -> 0xFB515711, "\xE9" -> 0x9E3779A2.
#pragma once

#include <cstdint>

namespace strova {
namespace ps {

uint32_t hashString(const char* name);

}  // namespace ps
}  // namespace strova
