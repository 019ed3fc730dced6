// The engine's random generator: L'Ecuyer's multiplicative congruential generator
// (multiplier 40692, modulus 2147483399) evaluated by Schrage's method in signed 32-bit
// arithmetic. Not thread-safe; used on the render thread.
#pragma once

namespace strova {
namespace os {

class Randomizer {
 public:
  static const int InitialSeed = 252645135;  // 0x0F0F0F0F

  // The next value, non-negative and below 2147483399.
  static int rand();
  // Back to the load-time seed.
  static void reset();

 private:
  static int Seed;
};

}  // namespace os
}  // namespace strova
