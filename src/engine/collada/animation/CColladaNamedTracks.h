// Shared helpers of the hand-written tracks (float, weight, visibility, texture
// transform): the float keys of a sampler's value source and a weighted sum.
#pragma once

#include <cstring>

#include "collada/animation/SColladaAnimationAccessor.h"

namespace strova {
namespace collada {
namespace animation_track {

// Key k of sampler i's value source, read as a 32-bit float.
inline float floatKey(const SAnimationAccessor& acc, int sampler, int k) {
  float v;
  std::memcpy(&v, static_cast<const uint8_t*>(acc.getOutput(sampler).Elements) + 4 * static_cast<size_t>(k), 4);
  return v;
}

inline float loadFloat(const void* p) {
  float v;
  std::memcpy(&v, p, 4);
  return v;
}
inline void storeFloat(float v, void* p) { std::memcpy(p, &v, 4); }

// The sum of weight i x value i from 0 (one value too).
inline float weightedSum(const void* values, const float* weights, int count) {
  float sum = 0.0f;
  for (int i = 0; i < count; ++i)
    sum += loadFloat(weights + i) * loadFloat(static_cast<const uint8_t*>(values) + 4 * i);
  return sum;
}

inline SAnimationKeyLayout oneFloatPerKey() {
  SAnimationKeyLayout l;
  l.ElementSize = 4;
  l.ElementsPerKey = 1;
  return l;
}

}  // namespace animation_track
}  // namespace collada
}  // namespace strova
