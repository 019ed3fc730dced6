#include <gtest/gtest.h>

#include <cstdint>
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
