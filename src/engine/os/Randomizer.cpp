#include "os/Randomizer.h"

#include "os/RandomSources.h"

namespace strova {
namespace os {

namespace {
const int Multiplier = 40692;
const int Modulus = 2147483399;        // 0x7FFFFF07
const int Quotient = Modulus / Multiplier;  // 52774
const int Remainder = Modulus % Multiplier;  // 3791

RandomDraws s_draws("engine");
[[maybe_unused]] const bool s_drawsListed = listRandomDraws(&s_draws);
}  // namespace

int Randomizer::Seed = Randomizer::InitialSeed;

int Randomizer::rand() {
  // Schrage: a * (s mod q) - r * (s div q) never overflows 32 bits.
  Seed = Multiplier * (Seed % Quotient) - Remainder * (Seed / Quotient);
  if (Seed < 0) Seed += Modulus;
  s_draws.count();
  return Seed;
}

void Randomizer::reset() { Seed = InitialSeed; }

}  // namespace os
}  // namespace strova
