// Field splitting of service texts: the walk's rules as one table, and the cut at the
// caller's buffer size.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "online/platform/ZQ_API.h"

namespace {

// One row serves all three splitters. An offset of -1 means that the field is empty or not there,
// and field and rest are then both "".
struct FieldCase {
  const char* text;
  int index;
  const char* field;
  int offset;       // ZQ_API_PARSE_DATA
  const char* rest;  // ZQ_API_PARSE_DATA_NEW
};

// Empty fields count as positions but are reported like missing ones: in "a||c" index 1 gives -1
// and "c" is index 2 at offset 3. In these rows the rest runs up to the next field that has text,
// so "a|bb||c" at index 1 gives "bb||".
const FieldCase kCases[] = {
    {"a||c", 0, "a", 0, "a||"},
    {"a||c", 1, "", -1, ""},
    {"a||c", 2, "c", 3, "c"},
    {"a||c", 3, "", -1, ""},
    {"a|bb||c", 1, "bb", 2, "bb||"},
    {"a|bb||c", 3, "c", 6, "c"},
    {"|x", 0, "", -1, ""},
    {"|x", 1, "x", 1, "x"},
    {"f|15|r|s|", 3, "s", 7, "s|"},
    {"f|15|r|s|", 4, "", -1, ""},
    {"", 0, "", -1, ""},
    {"abc", 0, "abc", 0, "abc"},
    {"abc", -1, "", -1, ""},
};

TEST(OnlineFields, SplittersFollowTheWalk) {
  for (const FieldCase& c : kCases) {
    SCOPED_TRACE(std::string(c.text) + " #" + std::to_string(c.index));
    // Filled beforehand, so an empty field passes only if the splitter really clears the buffer.
    char out[64] = "junk";
    // The result is 0 in every row, even for missing fields, so it cannot tell whether a field was
    // found.
    EXPECT_EQ(getValue(c.text, out, sizeof(out), c.index, '|'), 0);
    EXPECT_STREQ(out, c.field);
    char out2[64] = "junk";
    EXPECT_EQ(ZQ_API_PARSE_DATA(c.text, out2, sizeof(out2), c.index, '|'), c.offset);
    EXPECT_STREQ(out2, c.field);
    char* rest = nullptr;
    EXPECT_EQ(ZQ_API_PARSE_DATA_NEW(c.text, &rest, c.index, '|'), c.offset);
    // An array is handed out even for a missing field, and the caller has to free it.
    ASSERT_NE(rest, nullptr);
    EXPECT_STREQ(rest, c.rest);
    delete[] rest;
  }
}

// A field longer than the caller's buffer is cut there and still read whole: the next
// field's offset does not move.
TEST(OnlineFields, LongFieldIsCutAtTheBufferSize) {
  const std::string text = std::string(100, 'x') + "|next";
  char small[8];
  // Leaves no zero byte in the buffer, so the compare below holds only if the function ends the
  // text itself, after 7 characters.
  std::memset(small, 'z', sizeof(small));
  EXPECT_EQ(ZQ_API_PARSE_DATA(text.c_str(), small, sizeof(small), 0, '|'), 0);
  EXPECT_STREQ(small, "xxxxxxx");
  char next[8];
  // 100 characters and the separator put the next field at offset 101.
  EXPECT_EQ(ZQ_API_PARSE_DATA(text.c_str(), next, sizeof(next), 1, '|'), 101);
  EXPECT_STREQ(next, "next");
  char one[1] = {'q'};
  getValue(text.c_str(), one, sizeof(one), 0, '|');
  // A buffer of one byte has room for the ending zero alone.
  EXPECT_EQ(one[0], '\0');
}

TEST(OnlineStrings, ItoaDigitsAndSigns) {
  const struct {
    int value;
    int base;
    const char* text;
  } cases[] = {
      {0, 10, "0"},          {-255, 16, "-FF"},          {35, 36, "Z"},
      {255, 2, "11111111"},  {-2147483647 - 1, 10, "-2147483648"}, {-2147483647 - 1, 16, "-80000000"},
      {2147483647, 36, "ZIK0ZJ"}, {7, 1, ""},             {7, 37, ""},
  };
  for (const auto& c : cases) {
    // Room for the longest text: the lowest int in base 2 takes a sign, 32 digits and the ending
    // zero.
    char buffer[40];
    // Negative values get a minus and their magnitude in any base, so -255 is "-FF" and not a
    // two's complement pattern. Bases 1 and 37 give an empty text.
    EXPECT_STREQ(ZQ_API_ITOA(c.value, buffer, c.base), c.text) << c.value << " base " << c.base;
  }
}

TEST(OnlineStrings, TrimFindAndCase) {
  char text[] = "  ab  ";
  // Only leading spaces go; the trailing ones stay.
  EXPECT_STREQ(ZQ_API_STRTRIM(text), "ab  ");
  EXPECT_STREQ(ZQ_API_STRCHRFIND("a|b|c", '|', 2), "c");
  EXPECT_EQ(ZQ_API_STRCHRFIND("a|b", '|', 2), nullptr);
  // With 1 the search stops at the first dot, with 0 at the last.
  EXPECT_STREQ(ZQ_API_STRCHR("a.b.c", '.', 1), ".b.c");
  EXPECT_STREQ(ZQ_API_STRCHR("a.b.c", '.', 0), ".c");
  char lower[16];
  ZQ_API_TOLOWER("AbZ-9", lower);
  EXPECT_STREQ(lower, "abz-9");
  char* copy = ZQ_API_STRNEW("xy");
  EXPECT_STREQ(copy, "xy");
  delete[] copy;
}

TEST(OnlineStrings, IpTextsLowestByteFirst) {
  const unsigned address = 192u | (168u << 8) | (1u << 16) | (20u << 24);
  char buffer[20];
  EXPECT_STREQ(ZQ_API_IP_INT2STR(address, buffer), "192.168.1.20");
  EXPECT_EQ(ZQ_API_IP_STR2INT("192.168.1.20"), address);
  EXPECT_EQ(ZQ_API_IP_STR2INT("10.0.0.1"), 10u | (1u << 24));
  // Parts that are not in the text count as 0.
  EXPECT_EQ(ZQ_API_IP_STR2INT("1.2"), 1u | (2u << 8));
  // A part longer than 15 characters is read from its first 15.
  EXPECT_EQ(ZQ_API_IP_STR2INT("000000000000001234.1"), 1u | (1u << 8));
}

TEST(OnlineDebug, FormatDropsPercentSignsAndWritesNothing) {
  char buffer[32];
  // %x is not a known format: its percent sign goes, the x stays as text, and the 7 is left for
  // %d. The result counts the characters without the ending zero.
  EXPECT_EQ(ZQ_DEBUG_FORMAT(buffer, sizeof(buffer), "a%xb%d", 7), 4);
  EXPECT_STREQ(buffer, "axb7");
  // A null text adds nothing.
  EXPECT_EQ(ZQ_DEBUG_FORMAT(buffer, sizeof(buffer), "%s|%s|%d", "u", static_cast<const char*>(nullptr), -3), 5);
  EXPECT_STREQ(buffer, "u||-3");
  // Appending stops at the end of the buffer.
  char four[4];
  // The result is the 3 characters written, not the 6 that were asked for.
  EXPECT_EQ(ZQ_DEBUG_FORMAT(four, sizeof(four), "%s", "abcdef"), 3);
  EXPECT_STREQ(four, "abc");
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  ZQ_DEBUG_OUT("password %s", "hunter2");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
