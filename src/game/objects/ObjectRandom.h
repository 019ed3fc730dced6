// The level objects' own random numbers: a 32-bit seed that each draw advances two steps
// of seed = seed * 1664525 + 1013904223 (wrapping); the draw is (seed >> 16) mod n.
//
//   ObjectRandom::SetSeed(7);                   // tests
//   int variant = ObjectRandom::Draw(variants); // 0 .. variants - 1
//
// Render thread only.
#pragma once

#include <cstdint>

namespace ObjectRandom {

// A number in 0 .. n - 1; n of 0 or less answers 0 without touching the seed (no modulo
// by zero).
int Draw(int n);
void SetSeed(uint32_t seed);
uint32_t Seed();

}  // namespace ObjectRandom
