// Little-endian fields appended to a byte vector, as the audio formats' writers lay them out.
#pragma once

#include <cstdint>
#include <vector>

namespace kestrtest {

inline void put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

inline void put32(std::vector<uint8_t>& out, uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

}  // namespace kestrtest
