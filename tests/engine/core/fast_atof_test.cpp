#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>

#include "core/fast_atof.h"
#include "core/numberText.h"

using namespace strova::core;

TEST(FastAtof, Grammar) {
  struct SCase {
    const char* text;
    float value;
    size_t consumed;
  } cases[] = {
      {"2.5e3", 2500.0f, 5},  {"2e3", 2000.0f, 3},        {".5", 0.5f, 2},     {"-.5", -0.5f, 3},
      {"-0.25", -0.25f, 5},   {"1.5e-2", 0.015f, 6},   {"1.5E2", 1.5f, 3},  {"+1", 0.0f, 0},
      {" 1", 0.0f, 0},        {"12abc", 12.0f, 2},     {"-", -0.0f, 1},     {"", 0.0f, 0},
      {"3.", 3.0f, 2},        {"1.5e", 1.5f, 4},       {"1.0e+06", 1e6f, 7}, {"7.25, 8", 7.25f, 4},
      // The forms the number writer makes, with and without a fraction.
      {"1e+06", 1e6f, 5},     {"1e-05", 1e-5f, 5},     {"3.40282e+38", 3.40282e38f, 11},
      {"-2.5e-07", -2.5e-7f, 8}, {"1.17549e-38", 1.17549e-38f, 11}, {"0.12345678901", 0.12345678901f, 13},
      {"e5", 0.0f, 0},        {"-e5", -0.0f, 1},       {"5e", 5.0f, 2},     {"1e400", HUGE_VALF, 5},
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
// fifteen count; those fifteen never wrap.
TEST(FastAtof, LongFractionsStayInsideThePowerTable) {
  const std::string digits(40, '1');
  const std::string text = "0." + digits + "x";
  float out = -1.0f;
  const char* end = fast_atof_move(text.c_str(), out);
  EXPECT_EQ('x', *end);
  EXPECT_FLOAT_EQ(0.111111111111111f, out);
  // Ten to fifteen fraction digits keep their value.
  float nine = -1.0f;
  fast_atof_move("1.250000000", nine);
  EXPECT_FLOAT_EQ(1.25f, nine);
  float padded = -1.0f;
  fast_atof_move("1.2500000000000000000000", padded);
  EXPECT_FLOAT_EQ(1.25f, padded);
  float eleven = -1.0f;
  fast_atof_move("0.12345678901", eleven);
  EXPECT_FLOAT_EQ(0.12345678901f, eleven);
}

// Numbers of the forms the engine writes (six significant digits) and a few more read as
// strtof reads them.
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
    // Without an exponent the one rounding gives strtof's float; with one, a text exactly
    // between two floats (603.2e8) can round the other way.
    if (text.find('e') == std::string::npos) {
      EXPECT_EQ(expected, got);
    }
    else EXPECT_NEAR(expected, got, std::fabs(expected - std::nextafter(expected, 0.0f)) * 1.01f);
  }
}

// The number is rounded to float once, so short decimals that a float holds exactly come
// back exactly (in float arithmetic 375 x 0.001f gave the next float up), and a zero
// with any exponent stays zero.
TEST(FastAtof, ExactDecimalsReadExactly) {
  const char* texts[] = {"0.375", "0.375000", "-0.125", "1.1", "0.3", "123.456", "16777217.5", "0.0e400", "0.1e-400"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    EXPECT_EQ(std::strtof(text, nullptr), fast_atof(text));
  }
}

// Every text that the attribute writer makes reads back to the value of that text, so
// writing it again gives the same text: across the whole float range, both signs.
TEST(FastAtof, WrittenNumbersReadBackToTheSameText) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> mantissa(1.0f, 10.0f);
  std::uniform_int_distribution<int> exponent(-38, 38);
  for (int i = 0; i < 20000; ++i) {
    float value = mantissa(rng) * std::pow(10.0f, float(exponent(rng)));
    if (!std::isfinite(value) || value == 0.0f) continue;
    if (i % 2) value = -value;
    const stringc text = floatToText(value);
    SCOPED_TRACE(text.c_str());
    const float back = fast_atof(text.c_str());
    const float exact = std::strtof(text.c_str(), nullptr);
    EXPECT_NEAR(exact, back, std::fabs(exact) * 2.5e-7f);
    EXPECT_EQ(text, floatToText(back));
  }
  for (float edge : {FLT_MAX, -FLT_MAX, FLT_MIN, 1e6f, 1e-5f, 123456.0f, 1234567.0f, 0.0001f}) {
    const stringc text = floatToText(edge);
    EXPECT_EQ(text, floatToText(fast_atof(text.c_str()))) << text.c_str();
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
