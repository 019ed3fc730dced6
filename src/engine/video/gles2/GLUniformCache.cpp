/*
 * Answers whether a program's uniforms already hold given values and, if not, records them in the
 * same call, so the caller must upload after a false answer. Records sit in a vector indexed by
 * location that grows on demand. Invalidating every cache only advances a shared epoch, which each
 * cache compares with its own at its next query.
 */
#include "video/gles2/GLUniformCache.h"

#include <cstring>

namespace strova {
namespace video {
namespace detail {

// Starts above a new cache's epoch of 0, so its first query always takes the resynchronising path.
std::atomic<uint64_t> CUniformValueCache::CurrentEpoch(1);

void CUniformValueCache::forgetEverywhere() { CurrentEpoch.fetch_add(1, std::memory_order_relaxed); }

void CUniformValueCache::forget() { Elements.clear(); }

bool CUniformValueCache::holds(int location, int count, const void* values, unsigned int elementBytes) {
  const uint64_t epoch = CurrentEpoch.load(std::memory_order_relaxed);
  if (Epoch != epoch) {
    Elements.clear();
    Epoch = epoch;
  }
  // The subtraction keeps location + count from overflowing: location 1020 with count 4 passes,
  // 1021 does not.
  if (location < 0 || count < 1 || !values || elementBytes == 0 || elementBytes > MaxElementBytes ||
      count > MaxLocation + 1 || location > MaxLocation + 1 - count)
    return false;
  const unsigned char* bytes = static_cast<const unsigned char*>(values);
  const size_t end = static_cast<size_t>(location) + static_cast<size_t>(count);
  if (Elements.size() < end) Elements.resize(end);
  if (count == 1) {
    // One element (a matrix per draw): without the loops, and a matrix compared and kept
    // at its fixed size, inline.
    SElement& e = Elements[static_cast<size_t>(location)];
    if (elementBytes == MaxElementBytes) return holdsElement(e, bytes);
    if (e.Size == elementBytes && std::memcmp(e.Bytes, bytes, elementBytes) == 0) return true;
    e.Size = static_cast<uint8_t>(elementBytes);
    std::memcpy(e.Bytes, bytes, elementBytes);
    return false;
  }
  bool held = true;
  for (int i = 0; i < count && held; ++i) {
    const SElement& e = Elements[static_cast<size_t>(location + i)];
    held = e.Size == elementBytes && std::memcmp(e.Bytes, bytes + i * elementBytes, elementBytes) == 0;
  }
  if (held) return true;
  // One differing element rewrites all records, because the caller then uploads the whole array.
  for (int i = 0; i < count; ++i) {
    SElement& e = Elements[static_cast<size_t>(location + i)];
    e.Size = static_cast<uint8_t>(elementBytes);
    std::memcpy(e.Bytes, bytes + i * elementBytes, elementBytes);
  }
  return false;
}

}  // namespace detail
}  // namespace video
}  // namespace strova
