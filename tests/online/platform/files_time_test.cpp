// The 8-slot file table over the data folder, the replaceable clock and the reseeded
// 48-bit generator.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "online/platform/ZQ_API.h"
#include "online/support/OnlineFixture.h"

namespace {

using onlinetest::OnlineTest;

TEST_F(OnlineTest, FileTableHoldsEightAndReusesTheFreedHandle) {
  for (int i = 0; i < 9; ++i) folder.write("f" + std::to_string(i), std::string("x"));
  int handles[8];
  for (int i = 0; i < 8; ++i) {
    handles[i] = ZQ_API_FILE_OPEN(folder.file("f" + std::to_string(i)).c_str(), "rb");
    EXPECT_EQ(handles[i], i + 1);
  }
  EXPECT_EQ(ZQ_API_FILE_OPEN(folder.file("f8").c_str(), "rb"), 0);
  ZQ_API_FILE_CLOSE(handles[4]);
  EXPECT_EQ(ZQ_API_FILE_OPEN(folder.file("f8").c_str(), "rb"), 5);
  // Handles out of range or of empty slots do nothing.
  char byte = 0;
  for (int bad : {0, -1, 9, 100}) {
    EXPECT_EQ(ZQ_API_FILE_READ(&byte, 1, 1, bad), 0);
    EXPECT_EQ(ZQ_API_FILE_GET_LENGTH(bad), 0);
    EXPECT_EQ(ZQ_API_FILE_CLOSE(bad), 0);
  }
  ZQ_API_FILE_RESET();
  EXPECT_EQ(ZQ_API_FILE_READ(&byte, 1, 1, 1), 0);
  EXPECT_EQ(ZQ_API_FILE_OPEN(folder.file("missing").c_str(), "rb"), 0);
}

TEST_F(OnlineTest, FileLengthLeavesThePositionAtTheStart) {
  folder.write("empty", std::string());
  folder.write("ten", std::string("0123456789"));
  const int empty = ZQ_API_FILE_OPEN(folder.file("empty").c_str(), "rb");
  EXPECT_EQ(ZQ_API_FILE_GET_LENGTH(empty), 0);
  const int ten = ZQ_API_FILE_OPEN(folder.file("ten").c_str(), "rb");
  char buffer[4] = {0};
  ZQ_API_FILE_READ(buffer, 1, 3, ten);
  EXPECT_EQ(ZQ_API_FILE_GET_LENGTH(ten), 10);
  ZQ_API_FILE_READ(buffer, 1, 3, ten);
  EXPECT_STREQ(buffer, "012");
  const int out = ZQ_API_FILE_OPEN(folder.file("out").c_str(), "wb+");
  EXPECT_EQ(ZQ_API_FILE_WRITE("abc", 1, 3, out), 3);
  ZQ_API_FILE_CLOSE(out);
  EXPECT_EQ(folder.read("out"), (std::vector<unsigned char>{'a', 'b', 'c'}));
}

TEST_F(OnlineTest, ClockIsTheInstalledOne) {
  EXPECT_EQ(ZQ_API_GET_TIME(), 1000000);
  clock.advance(18001);
  EXPECT_EQ(ZQ_API_GET_TIME(), 1018001);
}

// Differences of two readings are taken modulo 2^32: across the wrap from INT_MAX to
// INT_MIN they are the milliseconds that passed, and an earlier-than-start reading stays
// negative.
TEST(OnlineClock, DifferencesSurviveTheWrap) {
  const struct {
    int later, earlier, diff;
  } cases[] = {
      {1018001, 1000000, 18001},
      {INT_MIN, INT_MAX, 1},
      {INT_MIN + 17, INT_MAX - 17, 35},
      {INT_MAX, INT_MIN, -1},
      {-5, 5, -10},
      {0, -1, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(ZQ_API_TIME_DIFF(c.later, c.earlier), c.diff) << c.later << " " << c.earlier;
}

// The draw is the standard generator's after srand48(seconds), plus the signed byte sum,
// and the generator other code draws from is left alone.
TEST_F(OnlineTest, RandomReseedsItsOwnGeneratorFromWholeSeconds) {
  srand48(99);
  const long shared = lrand48();
  srand48(99);
  clock.set(1234567);
  srand48(1234);
  const long expected = lrand48();
  srand48(99);
  EXPECT_EQ(ZQ_API_GET_RANDOM(nullptr), expected);
  EXPECT_EQ(lrand48(), shared);
  clock.set(1234999);  // the same second: the same draw
  EXPECT_EQ(ZQ_API_GET_RANDOM(""), expected);
  EXPECT_EQ(ZQ_API_GET_RANDOM("ab"), expected + 'a' + 'b');
  EXPECT_EQ(ZQ_API_GET_RANDOM("\xff"), expected - 1);
  clock.set(1235000);
  EXPECT_NE(ZQ_API_GET_RANDOM(nullptr), expected);
}

}  // namespace

namespace {

int shellClock() { return 4242; }
bool shellPath(char* out, size_t size, const char* name) {
  std::snprintf(out, size, "/shell/%s", name);
  return true;
}

// The shell's services once it has registered them; the client's own before and after.
TEST_F(OnlineTest, ShellHooksServeClockAndPaths) {
  ZQ_API_SetClock(nullptr);
  ZQ_API_ShellHooks hooks = {&shellClock, &shellPath, &shellPath};
  ZQ_API_SetShellHooks(hooks);
  EXPECT_EQ(ZQ_API_GET_TIME(), 4242);
  char path[64];
  ASSERT_TRUE(ZQ_API_GetSaveFilePath(path, sizeof(path), "serverConfig.sav"));
  EXPECT_STREQ(path, "/shell/serverConfig.sav");
  ZQ_API_SetShellHooks(ZQ_API_ShellHooks{nullptr, nullptr, nullptr});
  ASSERT_TRUE(ZQ_API_GetConfigFilePath(path, sizeof(path), "oconf.bar"));
  EXPECT_EQ(std::string(path), folder.file("oconf.bar"));
  EXPECT_FALSE(ZQ_API_GetConfigFilePath(path, 4, "oconf.bar"));
  EXPECT_STREQ(path, "");
  EXPECT_NE(ZQ_API_GET_TIME(), 4242);
}

}  // namespace
