#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>

#include "core/fast_atof.h"

using namespace strova::core;

TEST(FastAtof, Grammar) {
  struct SCase {
    const char* text;
    float value;
    size_t consumed;
  } cases[] = {
      {"2.5e3", 2500.0f, 5},  {"2e3", 2.0f, 1},        {".5", 0.5f, 2},     {"-.5", -0.5f, 3},
      {"-0.25", -0.25f, 5},   {"1.5e-2", 0.015f, 6},   {"1.5E2", 1.5f, 3},  {"+1", 0.0f, 0},
      {" 1", 0.0f, 0},        {"12abc", 12.0f, 2},     {"-", -0.0f, 1},     {"", 0.0f, 0},
      {"3.", 3.0f, 2},        {"1.5e", 1.5f, 4},       {"1.0e+06", 1.0f, 4}, {"7.25, 8", 7.25f, 4},
      // The integer part wraps as an unsigned 32-bit number.
      {"4294967296", 0.0f, 10}, {"4294967297.5", 1.5f, 12},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.text);
    float out = 99.0f;
    const char* end = fast_atof_move(c.text, out);
    EXPECT_FLOAT_EQ(c.value, out);
    EXPECT_EQ(c.consumed, size_t(end - c.text));
  }
  wchar_t wide[] = L"-12.125e1x";
  float out = 0;
  EXPECT_EQ(wide + 9, fast_atof_move(wide, out));
  EXPECT_FLOAT_EQ(-121.25f, out);
}

// More fraction digits than the power table covers are read over, and only the first
// fifteen count (they wrap in 32 bits like every other digit run).
TEST(FastAtof, LongFractionsStayInsideThePowerTable) {
  const std::string digits(40, '1');
  const std::string text = "0." + digits + "x";
  float out = -1.0f;
  const char* end = fast_atof_move(text.c_str(), out);
  EXPECT_EQ('x', *end);
  uint32_t wrapped = 0;
  for (int i = 0; i < 15; ++i) wrapped = wrapped * 10u + 1u;
  EXPECT_FLOAT_EQ(float(wrapped) * 1e-15f, out);
  // Nine fraction digits are exact; beyond them the 32-bit accumulator wraps.
  float nine = -1.0f;
  fast_atof_move("1.250000000", nine);
  EXPECT_FLOAT_EQ(1.25f, nine);
  float padded = -1.0f;
  fast_atof_move("1.2500000000000000000000", padded);
  EXPECT_FLOAT_EQ(1.0f + float(uint32_t(250000000000000ull)) * 1e-15f, padded);
}

// Numbers of the forms the engine writes (six significant digits) and a few more read as
// strtof reads them, within float precision.
TEST(FastAtof, AgreesWithStrtof) {
  std::mt19937 rng(42);
  std::uniform_int_distribution<int> whole(0, 999999);
  std::uniform_int_distribution<int> digits(1, 7);
  std::uniform_int_distribution<int> exponent(0, 30);
  for (int i = 0; i < 20000; ++i) {
    std::string text;
    if (i % 2) text += '-';
    text += std::to_string(whole(rng) % (i % 3 ? 1000 : 1000000));
    text += '.';
    const int n = digits(rng);
    for (int d = 0; d < n; ++d) text += char('0' + rng() % 10);
    if (i % 4 == 0) {
      text += "e";
      if (i % 8 == 0) text += '-';
      text += std::to_string(exponent(rng));
    }
    SCOPED_TRACE(text);
    const float expected = std::strtof(text.c_str(), nullptr);
    const float got = fast_atof(text.c_str());
    EXPECT_NEAR(expected, got, std::fabs(expected) * 4e-7f + 1e-38f);
  }
}

TEST(FastAtof, TruncationSaturates) {
  EXPECT_EQ(-2, truncateToInt(-2.9f));
  EXPECT_EQ(2, truncateToInt(2.9f));
  EXPECT_EQ(INT32_MAX, truncateToInt(1e30f));
  EXPECT_EQ(INT32_MIN, truncateToInt(-1e30f));
  EXPECT_EQ(0, truncateToInt(NAN));
  EXPECT_EQ(INT32_MAX, truncateToInt(INFINITY));
}
