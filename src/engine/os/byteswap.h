// Byte reversal of the values the engine writes in the swapped byte order (os::EE_BIG):
// every multi-byte scalar has its bytes reversed, a vector or a box each of its floats.
//
//   uint32_t n = os::byteswap(count);
//   os::byteswap<float>(box);            // in place, all six floats
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace strova {
namespace core {
template <class T> class vector3d;
template <class T> class aabbox3d;
}  // namespace core

namespace os {

template <class T>
T byteswap(T value) {
  static_assert(std::is_arithmetic<T>::value, "byteswap reverses scalars");
  unsigned char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  for (size_t i = 0; i < sizeof(T) / 2; ++i) {
    const unsigned char b = bytes[i];
    bytes[i] = bytes[sizeof(T) - 1 - i];
    bytes[sizeof(T) - 1 - i] = b;
  }
  std::memcpy(&value, bytes, sizeof(T));
  return value;
}

template <class T>
void byteswap(core::vector3d<T>& v) {
  v.X = byteswap(v.X);
  v.Y = byteswap(v.Y);
  v.Z = byteswap(v.Z);
}

template <class T>
void byteswap(core::aabbox3d<T>& box) {
  byteswap<T>(box.MinEdge);
  byteswap<T>(box.MaxEdge);
}

}  // namespace os
}  // namespace strova
