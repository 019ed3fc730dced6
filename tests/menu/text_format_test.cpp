// Number, money, unit, time and colour texts in the nine languages: the examples and
// edge cases as tables, random numbers against python3 (decimal, ROUND_HALF_EVEN, its own
// grouping with each language's separators) and times against python3's divmod.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "memory_packs.h"
#include "menu/StringManager.h"
#include "menu/TextFormat.h"
#include "support/StringPackWriter.h"
#include "support/TempDataFolder.h"

namespace {

// Formatting depends on the language number and on the loaded texts, so all ten sample packs are
// put in memory once per test and language() switches between them.
class TextFormat : public ::testing::Test {
 protected:
  void SetUp() override {
    menutest::packFiles().clear();
    // Ten packs, as number 0 is the label pack and 1 to 9 are the languages.
    for (int language = 0; language <= 9; ++language)
      menutest::packFiles()[kestrtest::kSamplePackFiles[language]] =
          kestrtest::writeStringPack(kestrtest::sampleStringTables(language));
    StringManager::SetPackOpener(&menutest::openWritten);
    strings = StringManager::CreateStringManager();
    ASSERT_EQ(strings->InitStrings(1), 0);
  }
  void TearDown() override {
    StringManager::DestroyStringManager();
    StringManager::SetPackOpener(nullptr);
    menutest::packFiles().clear();
  }
  // The number alone isn't enough: the texts of the old language stay loaded until a refresh, and
  // the argument 1 makes it read tables again that are already loaded. A failed assertion here
  // leaves only this helper, and the calling test goes on.
  void language(int number) {
    strings->m_language = number;
    ASSERT_EQ(strings->RefreshPacks(1), 0);
  }
  StringManager* strings = nullptr;
};

// Languages: 1 English, 2 French, 3 German, 4 Spanish, 5 Italian, 6 Japanese,
// 7 Brazilian, 8 Chinese, 9 Korean.
TEST_F(TextFormat, IntegersGroupByLanguage) {
  // The wanted texts stand in language order, so language l is at want[l - 1]. The row for 1000
  // shows who groups four digits: French and Spanish don't, while Italian does. From five digits
  // on all nine group. The last row is the smallest int, whose magnitude doesn't fit an int, so a
  // plain negation would overflow; it is written as a difference because 2147483648 is no int
  // literal.
  struct Case {
    int value;
    bool absolute;
    const char* want[9];
  } cases[] = {
      {0, false, {"0", "0", "0", "0", "0", "0", "0", "0", "0"}},
      {999, false, {"999", "999", "999", "999", "999", "999", "999", "999", "999"}},
      {1000, false, {"1,000", "1000", "1.000", "1000", "1 000", "1,000", "1.000", "1,000", "1,000"}},
      {12345, false, {"12,345", "12 345", "12.345", "12 345", "12 345", "12,345", "12.345", "12,345", "12,345"}},
      {100000, false, {"100,000", "100 000", "100.000", "100 000", "100 000", "100,000", "100.000", "100,000", "100,000"}},
      {1234567, false, {"1,234,567", "1 234 567", "1.234.567", "1 234 567", "1 234 567", "1,234,567", "1.234.567",
                        "1,234,567", "1,234,567"}},
      {-123, false, {"-123", "-123", "-123", "-123", "-123", "-123", "-123", "-123", "-123"}},
      {-123, true, {"123", "123", "123", "123", "123", "123", "123", "123", "123"}},
      {-1234, false, {"-1,234", "-1 234", "-1.234", "-1 234", "-1 234", "-1,234", "-1.234", "-1,234", "-1,234"}},
      {-123456, false, {"-123,456", "-123 456", "-123.456", "-123 456", "-123 456", "-123,456", "-123.456",
                        "-123,456", "-123,456"}},
      {-2147483647 - 1, true, {"2,147,483,648", "2 147 483 648", "2.147.483.648", "2 147 483 648", "2 147 483 648",
                               "2,147,483,648", "2.147.483.648", "2,147,483,648", "2,147,483,648"}},
  };
  for (int l = 1; l <= 9; ++l) {
    language(l);
    for (const Case& c : cases) EXPECT_EQ(FormatNumber(c.value, c.absolute), c.want[l - 1]) << l << " " << c.value;
  }
  language(0);
  // The label pack's number 0 groups as well, with spaces.
  EXPECT_EQ(FormatNumber(1234567, false), "1 234 567");
}

TEST_F(TextFormat, FloatsRoundHalfToEvenAndUseTheDecimalSeparator) {
  // With decimals at 0 or below, the fraction is cut off and not rounded: 7.9 gives 7 and -7.9
  // gives -7. With decimals, 4.96 to one place carries into the whole part as 5.0. The values
  // 0.125 and 0.375 are exact in binary and so are true ties: the first goes down to 0.12 and the
  // second up to 0.38, each to the even digit.
  struct Case {
    float value;
    int decimals;
    bool absolute;
    const char* english;
    const char* german;
  } cases[] = {
      {2.5f, 2, false, "2.50", "2,50"},     {4.96f, 1, false, "5.0", "5,0"},
      {1234.5f, 1, false, "1,234.5", "1.234,5"}, {7.9f, 0, false, "7", "7"},
      {-7.9f, 0, false, "-7", "-7"},        {-7.9f, -3, true, "7", "7"},
      {0.125f, 2, false, "0.12", "0,12"},   {0.375f, 2, false, "0.38", "0,38"},
      {2.5f, 0, false, "2", "2"},           {-0.5f, 1, false, "0.5", "0,5"},
      {-2.5f, 2, true, "2.50", "2,50"},     {-1234.5f, 1, false, "-1,234.5", "-1.234,5"},
  };
  for (const Case& c : cases) {
    language(1);
    EXPECT_EQ(FormatNumber(c.value, c.decimals, c.absolute), c.english) << c.value << " " << c.decimals;
    language(3);
    EXPECT_EQ(FormatNumber(c.value, c.decimals, c.absolute), c.german) << c.value << " " << c.decimals;
  }
}

TEST_F(TextFormat, RandomNumbersMatchPythonsDecimal) {
  // The seed is fixed so that a failing case comes back on the next run.
  std::mt19937 random(20261229);
  std::vector<std::string> cases, got;
  for (int l = 1; l <= 9; ++l) {
    language(l);
    for (int i = 0; i < 120; ++i) {
      // A power of two from 1 to 2^30 is drawn first and the value is taken below it, so short
      // numbers turn up as often as long ones. A draw over the whole range would give almost only
      // nine and ten digits.
      const int magnitude = 1 << (random() % 31);
      const int value = static_cast<int>(random() % static_cast<unsigned>(magnitude)) * (random() % 2 ? -1 : 1);
      const bool absolute = random() % 3 == 0;
      cases.push_back("int " + std::to_string(l) + " " + std::to_string(value) + " " + (absolute ? "1" : "0"));
      got.push_back(FormatNumber(value, absolute));
      // Floats of every scale, half of them exact ties at the rounded digit.
      const int decimals = static_cast<int>(random() % 5) - 1;
      // A whole number below 100000 is exact in a float, and so is halving it up to 11 times, so
      // the value before any later change carries no rounding of its own.
      float f = std::ldexp(static_cast<float>(random() % 100000), -static_cast<int>(random() % 12)) *
                (random() % 2 ? -1.0f : 1.0f);
      if (i % 2 && decimals >= 1) f = (std::floor(f) + 0.5f) / std::pow(10.0f, static_cast<float>(decimals - 1));
      char hex[64];
      // Hexadecimal notation writes the float exactly, so the script rounds the same number that
      // the C++ code got and not a decimal approximation of it.
      std::snprintf(hex, sizeof hex, "%a", static_cast<double>(f));
      cases.push_back("float " + std::to_string(l) + " " + hex + " " + std::to_string(decimals) + " " +
                      (absolute ? "1" : "0"));
      // Each result is pushed right after its case, so that line n of the script's output belongs
      // to entry n here.
      got.push_back(FormatNumber(f, decimals, absolute));
    }
  }
  kestrtest::TempDataFolder folder;
  std::string text;
  for (const std::string& c : cases) text += c + "\n";
  folder.write("cases.txt", text);
  // The script runs once for all 2160 cases, not once per number, and a nonzero exit status ends
  // the test before its output is read.
  ASSERT_EQ(0, kestrtest::runCommand("/usr/bin/python3 " KESTR_SOURCE_DIR "/tests/menu/format_oracle.py '" +
                                     folder.file("cases.txt") + "' > '" + folder.file("want.txt") + "'"));
  const std::vector<unsigned char> want = folder.read("want.txt");
  std::string expected(want.begin(), want.end()), actual;
  for (const std::string& g : got) actual += g + "\n";
  EXPECT_EQ(actual, expected);
}

TEST_F(TextFormat, MoneyPlacesSignAndCurrencyByLanguage) {
  // French and Spanish leave a four-digit magnitude ungrouped.
  const char* const want[9] = {"-$2,500", "-2500 €", "-2.500 €", "-€2500", "-2 500 €",
                               "-¥2,500", "-R$2.500", "-2,500元", "-₩2,500"};
  char out[64];
  for (int l = 1; l <= 9; ++l) {
    language(l);
    // The return value counts bytes, not characters: "-2500 €" has seven characters but gives 9,
    // as the euro sign takes three bytes in UTF-8.
    EXPECT_EQ(FormatMoney(-2500, out, sizeof out, 1), static_cast<int>(std::string(want[l - 1]).size()));
    EXPECT_STREQ(out, want[l - 1]) << l;
  }
  language(1);
  // Mode 1 writes a sign in front of zero as well, mode 2 writes only a minus, and modes 0 and 7
  // drop the sign.
  struct Case {
    int value, mode;
    const char* want;
  } cases[] = {{0, 1, "+$0"}, {0, 2, "$0"}, {-5, 2, "-$5"}, {5, 2, "$5"}, {-5, 0, "$5"}, {-5, 7, "$5"}};
  for (const Case& c : cases) {
    FormatMoney(c.value, out, sizeof out, c.mode);
    EXPECT_STREQ(out, c.want) << c.value << " " << c.mode;
  }
  // A small buffer is filled and cut, never overrun.
  char small[4];
  // The result is the length actually written, 3, and not the 7 that the whole "-$2,500" would
  // need, as snprintf would report.
  EXPECT_EQ(FormatMoney(-2500, small, sizeof small, 1), 3);
  EXPECT_STREQ(small, "-$2");
}

TEST_F(TextFormat, UnitsFollowWithASpaceExceptInJapaneseChineseAndKorean) {
  char text[128];
  for (int l = 1; l <= 9; ++l) {
    language(l);
    // The id is table 6, index 215 (0xD7), the same string that sampleString fetches below.
    FormatLength(1500, text, sizeof text, 0x600D7);  // a unit string (seconds)
    const std::string unit = kestrtest::sampleString(l, 6, 215);
    const std::string number = FormatNumber(1500, false);
    EXPECT_EQ(text, number + (l == 6 || l == 8 || l == 9 ? "" : " ") + unit) << l;
    // The id -1 means no unit, and then no space is added either.
    FormatLength(1500, text, sizeof text, -1);
    EXPECT_EQ(text, number);
  }
  language(1);
  std::snprintf(text, sizeof text, "12");
  FormatAddUnit(text, sizeof text, -1);
  EXPECT_STREQ(text, "12");
  // A unit is cut after 62 bytes, a buffer is never overrun.
  const std::string longUnit(100, 'u');
  FormatAddUnit(text, sizeof text, longUnit.c_str());
  EXPECT_EQ(std::string(text), "12 " + std::string(62, 'u'));
  // "12 km/h" is 7 bytes and its zero fills the eighth, so the rest of the unit is dropped.
  char small[8] = "12";
  FormatAddUnit(small, sizeof small, "km/h long");
  EXPECT_STREQ(small, "12 km/h");
  // UTF-8 is cut only between characters.
  char cjk[8] = "1";
  language(6);
  // The digit takes 1 byte and each of the two kana 3, which makes 7 and leaves room for the zero.
  // The third kana doesn't fit and is dropped whole. No space comes first, because the language is
  // now Japanese.
  FormatAddUnit(cjk, sizeof cjk, "フィート");
  EXPECT_STREQ(cjk, "1フィ");
  // A unit by string id: the text of the current language.
  char byId[32];
  // Japanese is still set here, which is why the unit below follows the number without a space.
  FormatNumber(1234.5f, 1, byId, sizeof byId, false);
  EXPECT_STREQ(byId, "1,234.5");
  FormatAddUnit(byId, sizeof byId, 0x600CA);
  EXPECT_STREQ(byId, "1,234.5km/h");
}

TEST_F(TextFormat, TimesSplitIntoTheirBuffers) {
  // The largest part asked for takes up everything above it: 7380000 ms with minutes alone is 123,
  // and 61250 ms as tenths alone is 612. The first part shown has no separator in front. A digit
  // count of 5 acts as 2, and fractions are cut, not rounded: 999 ms to one digit is 9.
  struct Case {
    int ms;
    bool h, m, s, f;
    int digits;
    bool separators;
    const char* want[4];
  } cases[] = {
      {83456, false, true, true, true, 2, true, {"", "1", ":23", ".45"}},
      {3600000, true, true, true, true, 2, true, {"1", ":00", ":00", ".00"}},
      {7380000, false, true, false, false, 2, true, {"", "123", "", ""}},
      {61250, false, false, false, true, 1, true, {"", "", "", "612"}},
      {61256, false, false, true, true, 5, true, {"", "", "61", ".25"}},
      {61256, false, false, true, true, 3, false, {"", "", "61", "256"}},
      {90061999, true, true, true, true, 1, false, {"25", "01", "01", "9"}},
  };
  for (const Case& c : cases) {
    char parts[4][16] = {"", "", "", ""};
    // A null pointer leaves a part out. Its buffer then keeps the empty text it began with, which
    // is what the table expects for it.
    FormatTime(c.ms, c.h ? parts[0] : nullptr, c.m ? parts[1] : nullptr, c.s ? parts[2] : nullptr,
               c.f ? parts[3] : nullptr, sizeof parts[0], c.digits, c.separators);
    for (int i = 0; i < 4; ++i) EXPECT_STREQ(parts[i], c.want[i]) << c.ms << " part " << i;
    char joined[64];
    // FormatTime2 takes flags in place of buffers and must give the same parts joined, with their
    // total length.
    const int length = FormatTime2(c.ms, joined, sizeof joined, c.h, c.m, c.s, c.f, c.digits, c.separators);
    const std::string all = std::string(c.want[0]) + c.want[1] + c.want[2] + c.want[3];
    EXPECT_EQ(joined, all);
    EXPECT_EQ(length, static_cast<int>(all.size()));
  }
}

TEST_F(TextFormat, RandomTimesMatchPythonsDivmod) {
  std::mt19937 random(1229);
  kestrtest::TempDataFolder folder;
  std::string script = "for ms, digits in [", got;
  for (int i = 0; i < 300; ++i) {
    // The remainder keeps the time between 0 and 2147483646 ms, so negative times don't occur. The
    // largest would read 596:31:23.64 with two digits.
    const int ms = static_cast<int>(random() % 2147483647u);
    // Digit counts 0 and 2 must give the same result, as the script's first line treats all but 1
    // and 3 as two digits.
    const int digits = static_cast<int>(random() % 4);
    script += "(" + std::to_string(ms) + "," + std::to_string(digits) + "),";
    char h[16], m[16], s[16], f[16];
    FormatTime(ms, h, m, s, f, sizeof h, digits, true);
    got += std::string(h) + m + s + f + "\n";
  }
  // Minutes and seconds are padded to two places and hours are not, and the integer division by a
  // power of ten cuts the milliseconds to the wanted digits: 456 with two digits is 45.
  script +=
      "]:\n"
      "  d = digits if digits in (1, 3) else 2\n"
      "  seconds, rest = divmod(ms, 1000)\n"
      "  minutes, s = divmod(seconds, 60)\n"
      "  h, m = divmod(minutes, 60)\n"
      "  print('%d:%02d:%02d.%0*d' % (h, m, s, d, rest // 10 ** (3 - d)))\n";
  folder.write("times.py", script);
  ASSERT_EQ(0, kestrtest::runCommand("/usr/bin/python3 '" + folder.file("times.py") + "' > '" +
                                     folder.file("times.txt") + "'"));
  const std::vector<unsigned char> want = folder.read("times.txt");
  EXPECT_EQ(got, std::string(want.begin(), want.end()));
}

TEST_F(TextFormat, HtmlColourWrapsTheTextInPlace) {
  // The buffer is both input and output, so it needs room for the tags around the text as well.
  char text[64] = "Go";
  FormatHtmlColor(text, sizeof text, 0x00FF00);
  EXPECT_STREQ(text, "<font color=\"#FF00\">Go</font>");
  char red[64] = "x";
  FormatHtmlColor(red, sizeof red, 0xFF0000);
  EXPECT_STREQ(red, "<font color=\"#FF0000\">x</font>");
  char small[12] = "Go";
  FormatHtmlColor(small, sizeof small, 0xFF);
  // The opening tag is written in front, so in 12 bytes only its first 11 characters and the zero
  // fit, and the text itself is pushed out.
  EXPECT_STREQ(small, "<font color");
}

}  // namespace
