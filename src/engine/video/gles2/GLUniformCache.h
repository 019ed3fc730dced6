// The values a program's uniforms hold, as the driver last uploaded them, so that a call
// setting what the program already holds is never made. One record per location, each
// element of an array at its own location (the element i of an array at location L lives
// at L + i). A program forgets all it holds when it is linked again; every program forgets
// when uniforms may have been written behind the driver's back (forgetEverywhere).
//
//   if (!cache.holds(location, 1, &unit, sizeof(unit))) gl.glUniform1i(location, unit);
//
// Render thread only.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/CMatrix4.h"

namespace strova {
namespace video {
namespace detail {

class CUniformValueCache {
 public:
  // The largest element kept (a 4 x 4 float matrix) and the highest location kept; larger
  // elements and higher locations are never held, so their calls are always made.
  static const unsigned int MaxElementBytes = 64;
  static const int MaxLocation = 1023;

  // Whether the count elements of elementBytes each at location, location + 1, ... hold
  // these values; when they do not, they do from now on (the caller makes the call).
  bool holds(int location, int count, const void* values, unsigned int elementBytes);
  // holds for one 4 x 4 float matrix: the upload of every draw, inline when the location is
  // already kept and nothing was forgotten since.
  bool holdsMatrix(int location, const void* values) {
    if (location < 0 || static_cast<size_t>(location) >= Elements.size() || !values ||
        Epoch != CurrentEpoch.load(std::memory_order_relaxed))
      return holds(location, 1, values, MaxElementBytes);
    return holdsElement(Elements[static_cast<size_t>(location)], static_cast<const unsigned char*>(values));
  }
  void forget();
  // Every cache forgets at its next use.
  static void forgetEverywhere();

 private:
  struct SElement {
    uint8_t Size = 0;  // 0: not known
    unsigned char Bytes[MaxElementBytes];
  };
  // A matrix compared and kept at its fixed size.
  static bool holdsElement(SElement& e, const unsigned char* bytes) {
    if (e.Size == MaxElementBytes && core::sameMatrixBits(e.Bytes, bytes)) return true;
    e.Size = static_cast<uint8_t>(MaxElementBytes);
    std::memcpy(e.Bytes, bytes, MaxElementBytes);
    return false;
  }

  static std::atomic<uint64_t> CurrentEpoch;
  std::vector<SElement> Elements;
  uint64_t Epoch = 0;
};

}  // namespace detail
}  // namespace video
}  // namespace strova
