// The key searches over one sampler's stored key times, by storage kind (8- or 16-bit
// frames at 30 per second, 32-bit milliseconds), kept in a header so that a track's
// evaluation of every frame runs them without a call (forced: the files that instantiate
// the many track kinds pass the compiler's own inlining limits).
#pragma once

#include <cstdint>
#include <cstring>

namespace strova {
namespace collada {
namespace key_search {

// 33.333332 rounded to single precision (bits 0x42055555): the searches' frame length.
constexpr float FrameMs = 33.333332f;

template <typename E>
inline E load(const E* keys, int i) {
  E v;
  std::memcpy(&v, reinterpret_cast<const uint8_t*>(keys) + static_cast<size_t>(i) * sizeof(E), sizeof(E));
  return v;
}

// A time in the keys' own unit, as the searches compare it.
template <int Ticks>
inline float units(int t) {
  return Ticks == 1000 ? static_cast<float>(t) : static_cast<float>(t) / FrameMs;
}

template <typename E>
inline float at(const E* keys, int i) {
  return static_cast<float>(load(keys, i));
}

// The last key at or before t, never comparing key 0 (a time before it gives key 0). Out
// of line: a hinted search needs it only when the hint's windows miss, and inlined its
// registers would be saved and restored on every evaluation.
template <typename E>
__attribute__((noinline)) int binarySearch(const E* keys, int count, float tu) {
  int lo = 1, hi = count - 1;
  while (lo <= hi) {
    const int mid = lo + (hi - lo) / 2;
    if (tu < at(keys, mid))
      hi = mid - 1;
    else
      lo = mid + 1;
  }
  return hi;
}

// Whether t differs from key r's time while r is not the last key.
template <typename E, int Ticks>
__attribute__((always_inline)) inline bool betweenKeys(const E* keys, int count, int t, int r) {
  const float keyTime = Ticks == 1000 ? at(keys, r) : at(keys, r) * FrameMs;
  return static_cast<float>(t) != keyTime && r != count - 1;
}

// Key k's time in whole milliseconds, as the fraction takes it.
template <typename E, int Ticks>
__attribute__((always_inline)) inline int64_t wholeMs(const E* keys, int k) {
  if (Ticks == 1000) return static_cast<int64_t>(load(keys, k));
  return static_cast<int64_t>(at(keys, k) * FrameMs);
}

template <typename E, int Ticks>
__attribute__((always_inline)) inline float fractionAt(const E* keys, int key, int t) {
  const int64_t t0 = wholeMs<E, Ticks>(keys, key);
  const int64_t t1 = wholeMs<E, Ticks>(keys, key + 1);
  float f = static_cast<float>(static_cast<int64_t>(t) - t0) / static_cast<float>(t1 - t0);
  if (!(f > 0.0f)) f = 0.0f;  // below 0 (and a division that gave no number)
  if (f >= 1.0f) f = 1.0f;
  return f;
}

// The search from a hint: the hinted key and the three after it are tried before the
// binary search.
template <typename Element, int Ticks>
__attribute__((always_inline)) inline bool hintedSearch(const Element* keys, int count, int t, int& key, int hint) {
  if (count < 1) return false;
  const float tu = units<Ticks>(t);
  const int last = count - 1;
  const int c = hint < 0 ? 0 : (hint > last ? last : hint);
  int r;
  if (tu < at(keys, c)) {
    r = c > 0 && at(keys, c - 1) <= tu ? c - 1 : binarySearch(keys, count, tu);
  } else if (c == last) {
    r = c;
  } else if (tu <= at(keys, c + 1)) {
    r = c;
  } else if (c + 1 == last) {
    r = last;
  } else if (tu <= at(keys, c + 2)) {
    r = c + 1;
  } else if (c + 2 == last) {
    r = last;
  } else if (tu <= at(keys, c + 3)) {
    r = c + 2;
  } else {
    r = binarySearch(keys, count, tu);
  }
  key = r;
  return betweenKeys<Element, Ticks>(keys, count, t, r);
}

// One storage kind: raw search, interpolation test and fraction.
template <typename E, int Ticks>
__attribute__((always_inline)) inline bool searchKind(const void* elements, int count, bool interpolates, int t, int& key, float* fraction,
                       const int* hint) {
  const E* keys = static_cast<const E*>(elements);
  bool raw;
  if (hint) {
    raw = hintedSearch<E, Ticks>(keys, count, t, key, *hint);
  } else {
    if (count < 1) return false;
    key = binarySearch(keys, count, units<Ticks>(t));
    raw = betweenKeys<E, Ticks>(keys, count, t, key);
  }
  const bool interpolate = interpolates && raw;
  if (interpolate && fraction) *fraction = fractionAt<E, Ticks>(keys, key, t);
  return interpolate;
}

}  // namespace key_search
}  // namespace collada
}  // namespace strova
