// Numbers as 32-bit integers, the way scripts see them: truncation toward zero, saturated at
// the type's range instead of a C++ cast of an out-of-range double (which is undefined).
//
//   to_int32(3e10) == 2147483647;  to_int32(-2.7) == -2;  to_int32(NAN) == 0;
//   to_uint32(-5) == 0;            to_uint32(5e9) == 4294967295u;
#pragma once

#include <cstdint>

namespace swfcore {

// NaN gives 0; beyond the range the nearest limit.
inline int32_t to_int32(double n) {
  if (!(n == n)) return 0;
  if (n >= 2147483647.0) return 2147483647;
  if (n <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int32_t>(n);
}

// NaN and negative values give 0; 2^32 - 1 and beyond give 4294967295.
inline uint32_t to_uint32(double n) {
  if (!(n > 0)) return 0;
  if (n >= 4294967295.0) return 4294967295u;
  return static_cast<uint32_t>(n);
}

}  // namespace swfcore
