#include "os/Randomizer.h"

namespace strova {
namespace os {

namespace {
const int Multiplier = 40692;
const int Modulus = 2147483399;        // 0x7FFFFF07
const int Quotient = Modulus / Multiplier;  // 52774
const int Remainder = Modulus % Multiplier;  // 3791
}  // namespace

int Randomizer::Seed = Randomizer::InitialSeed;

int Randomizer::rand() {
  // Schrage: a * (s mod q) - r * (s div q) never overflows 32 bits.
  Seed = Multiplier * (Seed % Quotient) - Remainder * (Seed / Quotient);
  if (Seed < 0) Seed += Modulus;
  return Seed;
}

void Randomizer::reset() { Seed = InitialSeed; }

}  // namespace os
}  // namespace strova
