/*
 * Pins the generator's first values and compares a long run with direct 64-bit arithmetic.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "os/Randomizer.h"

using strova::os::Randomizer;

TEST(Randomizer, FirstValuesFromTheLoadTimeSeed) {
  Randomizer::reset();
  EXPECT_EQ(Randomizer::rand(), 632802407);
  EXPECT_EQ(Randomizer::rand(), 1669591634);
  EXPECT_EQ(Randomizer::rand(), 1237959964);
  Randomizer::reset();
  EXPECT_EQ(Randomizer::rand(), 632802407);
}

// Schrage's evaluation must agree with the plain 64-bit product modulo the modulus.
TEST(Randomizer, MatchesWideModularProduct) {
  Randomizer::reset();
  // Each product stays below 2^47, so the 64-bit reference cannot overflow.
  std::int64_t expected = Randomizer::InitialSeed;
  for (int i = 0; i < 100000; ++i) {
    expected = (expected * 40692) % 2147483399;
    int value = Randomizer::rand();
    ASSERT_EQ(value, expected) << "at step " << i;
    ASSERT_GE(value, 0);
  }
  // The state is static, so it is put back for later tests.
  Randomizer::reset();
}
