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

namespace {

// One pass of the polar method: a point drawn in the unit disc (two draws a try, origin
// and rim refused) and the factor that turns its coordinates into normal deviates.
void polarPoint(PSRandom& random, float& x, float& y, float& factor) {
  float q;
  do {
    const float a = random.Randf();
    const float b = random.Randf();
    x = 2 * a - 1;
    y = 2 * b - 1;
    q = x * x + y * y;
  } while (q > 1 || q == 0);
  factor = std::sqrt(-2 * std::log(q) / q);
}

}  // namespace

core::vector3df PSRandom::NRandVec(float scale) {
  float x1, y1, f1, x2, y2, f2;
  polarPoint(*this, x1, y1, f1);
  polarPoint(*this, x2, y2, f2);
  return core::vector3df(f1 * x1 * scale, f1 * y1 * scale, scale * f2 * x2);
}

}  // namespace ps
}  // namespace strova
