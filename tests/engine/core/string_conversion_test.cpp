/*
 * Checks the conversions between narrow and wide strings, which work unit by unit without any
 * character encoding and turn null into an empty string.
 */
#include <gtest/gtest.h>

#include "core/stringConversion.h"

using namespace strova::core;

// 0x1E9 loses its upper bits and becomes 0xE9; 0x10062 becomes 0x62, which is 'b'.
TEST(StringConversion, NarrowingKeepsTheLowEightBits) {
  const wchar_t text[] = {L'A', 0x1E9, 0x10062, L'z', 0};
  const stringc narrow = stringw2stringc(text);
  ASSERT_EQ(narrow.size(), 4u);
  EXPECT_EQ(narrow[0], 'A');
  EXPECT_EQ(static_cast<unsigned char>(narrow[1]), 0xE9);
  EXPECT_EQ(narrow[2], 'b');
  EXPECT_EQ(narrow[3], 'z');
  EXPECT_EQ(stringw2stringc(static_cast<const wchar_t*>(nullptr)), stringc());
  EXPECT_EQ(stringw2stringc(stringw(L"abc")), stringc("abc"));
}

// Sign extension turns 0xE9, 233 unsigned, into 233 - 256 = -23. Its low eight bits are still
// 0xE9, so narrowing restores the byte.
TEST(StringConversion, WideningTakesBytesAsSigned) {
  const char text[] = {'h', static_cast<char>(0xE9), static_cast<char>(0x7F), 0};
  const stringw wide = stringc2stringw(text);
  ASSERT_EQ(wide.size(), 3u);
  EXPECT_EQ(wide[0], L'h');
  EXPECT_EQ(static_cast<int>(wide[1]), -23);  // 0xE9 as a signed byte
  EXPECT_EQ(wide[2], 0x7F);
  EXPECT_EQ(stringc2stringw(static_cast<const char*>(nullptr)), stringw());
  // Narrowing undoes widening for every byte.
  for (int b = 1; b < 256; ++b) {
    const char one[2] = {static_cast<char>(b), 0};
    EXPECT_EQ(stringw2stringc(stringc2stringw(one)), stringc(one));
  }
}
