#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "os/RandomSources.h"

namespace {

std::vector<uint32_t> g_calls;
void first(uint32_t seed) { g_calls.push_back(seed * 10 + 1); }
void second(uint32_t seed) { g_calls.push_back(seed * 10 + 2); }

}  // namespace

// Sources are restarted in the order they were listed; a second listing of one function
// keeps its first place and it is called once; null is refused.
TEST(RandomSources, ARestartCallsEveryListedSourceOnceInOrder) {
  const int before = strova::os::listedRandomSources();
  EXPECT_TRUE(strova::os::listRandomSource(&second));
  EXPECT_TRUE(strova::os::listRandomSource(&first));
  EXPECT_TRUE(strova::os::listRandomSource(&second));
  EXPECT_FALSE(strova::os::listRandomSource(nullptr));
  EXPECT_EQ(strova::os::listedRandomSources(), before + 2);

  g_calls.clear();
  strova::os::restartRandomSources(7);
  // Other sources of the program may be listed before these; ours come last, in order.
  ASSERT_GE(g_calls.size(), 2u);
  EXPECT_EQ(std::vector<uint32_t>(g_calls.end() - 2, g_calls.end()), (std::vector<uint32_t>{72, 71}));
}

namespace {
strova::os::RandomDraws g_stepped("/some/folder/Stepped.cpp");
strova::os::RandomDraws g_other("other");
}  // namespace

// A listed count sums the steps counted since the last restart, which starts every listed
// count again from 0 and leaves an unlisted one alone; a path names its count by its file.
TEST(RandomSources, ARestartStartsEveryListedDrawCountAgain) {
  EXPECT_TRUE(strova::os::listRandomDraws(&g_stepped));
  EXPECT_TRUE(strova::os::listRandomDraws(&g_stepped));
  EXPECT_FALSE(strova::os::listRandomDraws(nullptr));
  int listed = 0;
  for (const strova::os::RandomDraws* d : strova::os::listedRandomDraws()) {
    if (d == &g_stepped) ++listed;
    EXPECT_NE(d, &g_other);
  }
  EXPECT_EQ(listed, 1);
  EXPECT_STREQ(g_stepped.name(), "Stepped.cpp");
  EXPECT_STREQ(g_other.name(), "other");

  g_stepped.count();
  g_stepped.count(2);
  g_other.count(5);
  EXPECT_EQ(g_stepped.steps(), 3u);
  strova::os::restartRandomSources(1);
  EXPECT_EQ(g_stepped.steps(), 0u);
  EXPECT_EQ(g_other.steps(), 5u);
}

// The shared C generator's draws count under "lrand48", and are its own draws.
TEST(RandomSources, TheSharedGeneratorCountsItsDraws) {
  const strova::os::RandomDraws* shared = nullptr;
  for (const strova::os::RandomDraws* d : strova::os::listedRandomDraws())
    if (std::string(d->name()) == "lrand48") shared = d;
  ASSERT_NE(shared, nullptr);
  srand48(9);
  const long first = lrand48(), second = lrand48();
  srand48(9);
  const uint64_t before = shared->steps();
  EXPECT_EQ(strova::os::drawLrand48(), first);
  EXPECT_EQ(strova::os::drawLrand48(), second);
  EXPECT_EQ(shared->steps(), before + 2);
}
