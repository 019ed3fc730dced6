#include "ps/PSRandom.h"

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

}  // namespace ps
}  // namespace strova
