// Byte-by-byte encodings shared by the packet classes, independent of the host's byte order.
#pragma once

#include <cstdint>
#include <cstring>

namespace online {

inline void putBigEndian32(unsigned char* at, int value) {
  const uint32_t bits = static_cast<uint32_t>(value);
  at[0] = static_cast<unsigned char>(bits >> 24);
  at[1] = static_cast<unsigned char>(bits >> 16);
  at[2] = static_cast<unsigned char>(bits >> 8);
  at[3] = static_cast<unsigned char>(bits);
}

inline int getBigEndian32(const unsigned char* at) {
  return static_cast<int>((static_cast<uint32_t>(at[0]) << 24) | (static_cast<uint32_t>(at[1]) << 16) |
                          (static_cast<uint32_t>(at[2]) << 8) | static_cast<uint32_t>(at[3]));
}

inline void putBigEndian16(unsigned char* at, int value) {
  at[0] = static_cast<unsigned char>((value >> 8) & 0xFF);
  at[1] = static_cast<unsigned char>(value & 0xFF);
}

inline short getBigEndian16(const unsigned char* at) {
  return static_cast<short>(static_cast<uint16_t>((at[0] << 8) | at[1]));
}

inline void putLittleEndian32(unsigned char* at, uint32_t bits) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(bits >> (8 * i));
}

inline uint32_t getLittleEndian32(const unsigned char* at) {
  return static_cast<uint32_t>(at[0]) | (static_cast<uint32_t>(at[1]) << 8) | (static_cast<uint32_t>(at[2]) << 16) |
         (static_cast<uint32_t>(at[3]) << 24);
}

inline uint32_t floatBits(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, 4);
  return bits;
}

inline float bitsFloat(uint32_t bits) {
  float value;
  std::memcpy(&value, &bits, 4);
  return value;
}

}  // namespace online
