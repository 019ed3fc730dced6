// Helpers shared by the math tests: a seeded generator of their own and conversions
// to glm, the outside oracle.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/CMatrix4.h"
#include "core/quaternion.h"

namespace kestrtest {

// SplitMix64: small, seedable, and independent of the C library's rand.
class Random {
 public:
  explicit Random(uint64_t seed) : m_state(seed) {}
  uint64_t next() {
    uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [lo, hi).
  float uniform(float lo, float hi) { return lo + (hi - lo) * static_cast<float>((next() >> 40) / 16777216.0); }

 private:
  uint64_t m_state;
};

// Element 4c + r of the engine matrix is column c, row r: glm's storage order too.
inline glm::mat4 toGlm(const strova::core::CMatrix4<float>& m) {
  glm::mat4 g;
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) g[c][r] = m[4 * c + r];
  return g;
}

inline strova::core::CMatrix4<float> fromGlm(const glm::mat4& g) {
  strova::core::CMatrix4<float> m(strova::core::CMatrix4<float>::EM4CONST_NOTHING);
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) m[4 * c + r] = g[c][r];
  return m;
}

inline glm::quat toGlm(const strova::core::quaternion& q) { return glm::quat(q.W, q.X, q.Y, q.Z); }

inline strova::core::CMatrix4<float> randomMatrix(Random& rng, float range) {
  strova::core::CMatrix4<float> m(strova::core::CMatrix4<float>::EM4CONST_NOTHING);
  for (int i = 0; i < 16; ++i) m[i] = rng.uniform(-range, range);
  return m;
}

inline strova::core::quaternion randomUnitQuaternion(Random& rng) {
  strova::core::quaternion q(rng.uniform(-1, 1), rng.uniform(-1, 1), rng.uniform(-1, 1), rng.uniform(-1, 1));
  return q.normalize();
}

// Largest absolute element difference.
inline float maxDifference(const glm::mat4& a, const glm::mat4& b) {
  float d = 0;
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) d = glm::max(d, glm::abs(a[c][r] - b[c][r]));
  return d;
}

inline float maxAbs(const glm::mat4& a) {
  float d = 0;
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) d = glm::max(d, glm::abs(a[c][r]));
  return d;
}

}  // namespace kestrtest
