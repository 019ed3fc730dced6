#include "ps/PSRandom.h"

#include <cmath>

namespace strova {
namespace ps {

namespace {

const int32_t kMultiplier = 48271, kModulus = 2147483647;
const int32_t kQuotient = 44488, kRemainder = 3399;  // modulus = multiplier * quotient + remainder

}  // namespace

float PSRandom::Randf() {
  // Truncating division, as the generator was specified; a negative state stays in range
  // because each term is bounded by the modulus.
  const int32_t high = State / kQuotient, low = State % kQuotient;
  int32_t next = kMultiplier * low - kRemainder * high;
  if (next < 0) next += kModulus;
  State = next;
  return static_cast<float>(static_cast<double>(next) / 2147483647.0);
}

core::vector3df PSRandom::NRandVec(float scale) {
  float x1, y1, q;
  do {
    const float a = Randf();
    const float b = Randf();
    x1 = 2 * a - 1;
    y1 = 2 * b - 1;
    q = x1 * x1 + y1 * y1;
  } while (q > 1 || q == 0);
  const float f1 = std::sqrt(-2 * std::log(q) / q);
  float x2, y2, q2;
  do {
    const float c = Randf();
    const float d = Randf();
    x2 = 2 * c - 1;
    y2 = 2 * d - 1;
    q2 = x2 * x2 + y2 * y2;
  } while (q2 > 1 || q2 == 0);
  const float f2 = std::sqrt(-2 * std::log(q2) / q2);
  return core::vector3df(f1 * x1 * scale, f1 * y1 * scale, scale * f2 * x2);
}

}  // namespace ps
}  // namespace strova
