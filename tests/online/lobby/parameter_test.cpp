// Lobby parameter sets: the configuration lines, the entries and the packed bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "online/lobby/CLobbyParameterAndQuery.h"
#include "online/support/OnlineFixture.h"

namespace {

using LobbyParameters = onlinetest::OnlineTest;

// Gives the packed bytes as a string, or "(null)" when there is no array. The string is built from
// the returned length because packed data holds zero bytes that would end a C string early. The
// caller of PackParameter frees the array with delete[].
std::string packed(CLobbyParameterAndQuery& set) {
  int length = -1;
  char* bytes = set.PackParameter(length);
  std::string out = bytes != nullptr ? std::string(bytes, static_cast<size_t>(length)) : "(null)";
  delete[] bytes;
  return out;
}

TEST_F(LobbyParameters, ReadsCountAndTypesFromTheConfigurationFile) {
  folder.write("oconf.bar", "TQI: 7\r\nGAME_PARAM_COUNT: 2\r\nGAME_PARAM_TYPE: 3|7|9\r\n");
  // The file has to be written before this line: no load call follows, so constructing the set is
  // what reads it.
  CLobbyParameterAndQuery set;
  EXPECT_EQ(set.GetCount(), 2);
  EXPECT_EQ(set.GetType(0), 3);
  EXPECT_EQ(set.GetType(1), 7);
  // The third type, 9, lies beyond the count of 2 and reads as 0.
  EXPECT_EQ(set.GetType(2), 0);
}

TEST_F(LobbyParameters, ConfigurationRules) {
  struct Case {
    const char* text;
    int count;
    int type0;
  };
  const Case cases[] = {
      {"GAME_PARAM_COUNT: 12\n", 10, 0},
      {"GAME_PARAM_COUNT: -3\n", 0, 0},
      {"GAME_PARAM_TYPE: 3|7\nGAME_PARAM_COUNT: 2\n", 2, 0},  // types before the count
      {"\nGAME_PARAM_COUNT: 2\n", 0, 0},  // the first empty line ends the file
  };
  for (const Case& c : cases) {
    // A new set for each case, so that no count or type carries over from the case before.
    CLobbyParameterAndQuery set;
    set.LoadFromText(c.text, static_cast<int>(std::strlen(c.text)));
    EXPECT_EQ(set.GetCount(), c.count) << c.text;
    EXPECT_EQ(set.GetType(0), c.type0) << c.text;
  }
  // Numbers are cut at 9 characters: "123456789" of "1234567890", low 8 bits 0x15.
  CLobbyParameterAndQuery set;
  const char text[] = "GAME_PARAM_COUNT: 2\nGAME_PARAM_TYPE: 259|1234567890\n";
  set.LoadFromText(text, static_cast<int>(sizeof(text) - 1));
  // 259 is 0x103, and its low 8 bits are 3.
  EXPECT_EQ(set.GetType(0), 3);
  EXPECT_EQ(set.GetType(1), 123456789 & 0xFF);
}

TEST_F(LobbyParameters, PacksSetEntriesInIndexOrder) {
  CLobbyParameterAndQuery set;
  const char text[] = "GAME_PARAM_COUNT: 10\nGAME_PARAM_TYPE: 3|4|5\n";
  set.LoadFromText(text, static_cast<int>(sizeof(text) - 1));
  EXPECT_EQ(packed(set), "(null)");
  set.SetParameterValue(0, "abc");
  int length = 0;
  char* bytes = set.PackParameter(length);
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(length, 8);
  // One entry, then index 0, type 3, the length 3 with its high byte first, and the text: 1 + 4 +
  // 3 = 8 bytes. The literal is split before "abc" because those letters would be read as more hex
  // digits of \x03.
  EXPECT_EQ(std::string(bytes, 8), std::string("\x01\x00\x03\x00\x03" "abc", 8));
  delete[] bytes;
  set.AddQueryCondition(2, 6, "zz");
  set.AddQueryCondition(1, 2, "x");
  set.SetParameterValue(1, "y");  // replaces the condition
  set.SetParameterValue(10, "ignored");
  set.SetParameterValue(-1, "ignored");
  set.SetParameterValue(3, nullptr);
  // Entry 1 comes before entry 2 although it was added later, and has type 4 from the
  // configuration instead of the condition's 2. Indexes 10 and -1 and the null value add nothing:
  // 1 + 7 + 5 + 6 = 19 bytes.
  EXPECT_EQ(packed(set), std::string("\x03" "\x00\x03\x00\x03" "abc" "\x01\x04\x00\x01" "y" "\x02\x06\x00\x02" "zz", 19));
}

TEST_F(LobbyParameters, WithoutAConfigurationNothingIsSet) {
  CLobbyParameterAndQuery set;
  EXPECT_EQ(set.GetCount(), 0);
  set.SetParameterValue(0, "abc");
  int length = 5;
  // With a count of 0 even index 0 is out of range, so nothing was stored. The length is still
  // written, from 5 to 0.
  EXPECT_EQ(set.PackParameter(length), nullptr);
  EXPECT_EQ(length, 0);
}

}  // namespace
