// The record of what a program's uniforms hold: a value is held only when every element
// at its locations was last given exactly these bytes, elements of an array one location
// each, and nothing is held after a forget, anywhere after forgetEverywhere, or past the
// kept locations and sizes.
#include <gtest/gtest.h>

#include "video/gles2/GLUniformCache.h"

namespace strova {
namespace video {
namespace detail {
namespace {

TEST(UniformValueCache, HoldsWhatEachLocationWasLastGivenAndNothingElse) {
  CUniformValueCache cache;
  const int unit0 = 0, unit1 = 1;
  EXPECT_FALSE(cache.holds(3, 1, &unit0, sizeof(int)));  // first time: taken, to be set
  EXPECT_TRUE(cache.holds(3, 1, &unit0, sizeof(int)));
  EXPECT_FALSE(cache.holds(3, 1, &unit1, sizeof(int)));
  EXPECT_TRUE(cache.holds(3, 1, &unit1, sizeof(int)));
  EXPECT_FALSE(cache.holds(4, 1, &unit1, sizeof(int)));  // another location

  // An array of three vec2 at 10..12; its middle element set on its own, then the whole.
  const float whole[6] = {1, 2, 3, 4, 5, 6};
  const float middle[2] = {3, 4.5f};
  EXPECT_FALSE(cache.holds(10, 3, whole, 2 * sizeof(float)));
  EXPECT_TRUE(cache.holds(10, 3, whole, 2 * sizeof(float)));
  EXPECT_TRUE(cache.holds(11, 1, whole + 2, 2 * sizeof(float)));
  EXPECT_FALSE(cache.holds(11, 1, middle, 2 * sizeof(float)));
  EXPECT_FALSE(cache.holds(10, 3, whole, 2 * sizeof(float)));
  EXPECT_TRUE(cache.holds(10, 3, whole, 2 * sizeof(float)));
  // The same bytes as another size are another value.
  EXPECT_FALSE(cache.holds(10, 1, whole, sizeof(float)));

  cache.forget();
  EXPECT_FALSE(cache.holds(3, 1, &unit1, sizeof(int)));
  CUniformValueCache other;
  EXPECT_FALSE(other.holds(3, 1, &unit1, sizeof(int)));
  CUniformValueCache::forgetEverywhere();
  EXPECT_FALSE(cache.holds(3, 1, &unit1, sizeof(int)));
  EXPECT_FALSE(other.holds(3, 1, &unit1, sizeof(int)));
  EXPECT_TRUE(other.holds(3, 1, &unit1, sizeof(int)));
}

TEST(UniformValueCache, ValuesItCannotKeepAreNeverHeld) {
  CUniformValueCache cache;
  const float big[17] = {};
  const int one = 1;
  struct Case {
    const char* what;
    int location, count;
    const void* values;
    unsigned int bytes;
  } cases[] = {
      {"no location", -1, 1, &one, sizeof(int)},
      {"no element", 0, 0, &one, sizeof(int)},
      {"no values", 0, 1, nullptr, sizeof(int)},
      {"an element larger than a 4 x 4 matrix", 0, 1, big, sizeof(big)},
      {"past the kept locations", CUniformValueCache::MaxLocation + 1, 1, &one, sizeof(int)},
      {"an array running past them", CUniformValueCache::MaxLocation, 2, big, sizeof(float)},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(cache.holds(c.location, c.count, c.values, c.bytes)) << c.what;
    EXPECT_FALSE(cache.holds(c.location, c.count, c.values, c.bytes)) << c.what;
  }
  EXPECT_FALSE(cache.holds(CUniformValueCache::MaxLocation, 1, &one, sizeof(int)));
  EXPECT_TRUE(cache.holds(CUniformValueCache::MaxLocation, 1, &one, sizeof(int)));
}

// The per-draw matrix check answers as the general one: two caches given the same
// sequence, one matrix at a time through each, matrices differing in a single element of
// each column, other sizes at the same location, forgetting in between.
TEST(UniformValueCache, AMatrixIsHeldAlikeThroughEitherCheck) {
  CUniformValueCache general, matrix;
  float m[16];
  for (int i = 0; i < 16; ++i) m[i] = float(i);
  const int one = 1;
  struct Step {
    int location;
    int changed;  // element changed before the step, -1 none
    int action;   // 0 a matrix, 1 an int at the location first, 2 forget, 3 forget everywhere
  } steps[] = {{5, -1, 0}, {5, -1, 0}, {5, 15, 0}, {5, 15, 0}, {5, 0, 0},  {5, 7, 0},  {5, -1, 0},
               {6, -1, 0}, {5, -1, 0}, {5, -1, 1}, {5, -1, 0}, {5, -1, 0}, {5, -1, 2}, {5, -1, 0},
               {5, -1, 3}, {5, -1, 0}, {5, 12, 0}, {CUniformValueCache::MaxLocation, -1, 0},
               {CUniformValueCache::MaxLocation, -1, 0}, {CUniformValueCache::MaxLocation + 1, -1, 0}, {-1, -1, 0}};
  int held = 0;
  for (const Step& step : steps) {
    if (step.changed >= 0) m[step.changed] += 0.5f;
    if (step.action == 1) {
      EXPECT_EQ(general.holds(step.location, 1, &one, sizeof(one)), matrix.holds(step.location, 1, &one, sizeof(one)));
    } else if (step.action == 2) {
      general.forget();
      matrix.forget();
    } else if (step.action == 3) {
      CUniformValueCache::forgetEverywhere();
    }
    const bool expected = general.holds(step.location, 1, m, sizeof(m));
    EXPECT_EQ(expected, matrix.holdsMatrix(step.location, m)) << "location " << step.location;
    held += expected;
  }
  EXPECT_FALSE(matrix.holdsMatrix(5, nullptr));
  EXPECT_EQ(8, held);
}

}  // namespace
}  // namespace detail
}  // namespace video
}  // namespace strova
