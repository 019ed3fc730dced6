// The host cache: four names kept, a fifth resolved each time, long names refused; names
// are resolved by a test resolver, so no query leaves the machine.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <thread>

#include "online/socket/CAndroidSocket.h"
#include "online/socket/HostCache.h"
#include "online/support/OnlineFixture.h"

namespace {

using onlinetest::OnlineTest;

std::map<std::string, int> g_lookups;

bool countingResolver(const char* name, unsigned char address[4]) {
  ++g_lookups[name];
  if (std::strncmp(name, "bad", 3) == 0) return false;
  const unsigned char ten[4] = {10, 0, 0, static_cast<unsigned char>(std::strlen(name))};
  std::memcpy(address, ten, 4);
  return true;
}

class HostCacheTest : public OnlineTest {
 protected:
  void SetUp() override {
    OnlineTest::SetUp();
    g_lookups.clear();
    online::setHostResolver(&countingResolver);
  }
};

TEST_F(HostCacheTest, FourNamesAreKeptTheFifthIsResolvedEachTime) {
  CAndroidSocket socket("unused", 80, nullptr);
  hostent* first = socket.GetHostByName("a");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(socket.GetHostByName("a"), first);
  EXPECT_EQ(g_lookups["a"], 1);
  // 10.0.0.1: a zero byte inside the address is kept as it is.
  EXPECT_EQ(first->h_length, 4);
  EXPECT_EQ(std::memcmp(first->h_addr_list[0], "\x0a\x00\x00\x01", 4), 0);
  EXPECT_EQ(first->h_addr_list[1], nullptr);
  for (const char* name : {"bb", "ccc", "dddd"}) EXPECT_NE(socket.GetHostByName(name), nullptr);
  EXPECT_EQ(online::hostCacheCount(), 4);
  hostent* fifth = socket.GetHostByName("eeeee");
  ASSERT_NE(fifth, nullptr);
  EXPECT_STREQ(fifth->h_name, "eeeee");
  socket.GetHostByName("eeeee");
  EXPECT_EQ(g_lookups["eeeee"], 2);
  EXPECT_EQ(online::hostCacheCount(), 4);
  // Exact names: another case is another name.
  socket.GetHostByName("A");
  EXPECT_EQ(g_lookups["A"], 1);
}

TEST_F(HostCacheTest, RefusedNamesAndFailedLookups) {
  CAndroidSocket socket("unused", 80, nullptr);
  EXPECT_EQ(socket.GetHostByName(nullptr), nullptr);
  EXPECT_EQ(socket.GetHostByName(std::string(1025, 'n').c_str()), nullptr);
  EXPECT_EQ(g_lookups.size(), 0u);
  EXPECT_NE(socket.GetHostByName(std::string(1024, 'n').c_str()), nullptr);
  EXPECT_EQ(socket.GetHostByName("bad.host"), nullptr);
  EXPECT_EQ(online::hostCacheCount(), 1);
  CAndroidSocket::Startup();
  EXPECT_EQ(online::hostCacheCount(), 0);
}

// Two threads resolving at once share the cache under its lock.
TEST_F(HostCacheTest, TwoThreadsShareTheCache) {
  std::thread other([] {
    CAndroidSocket socket("unused", 80, nullptr);
    for (int i = 0; i < 200; ++i) socket.GetHostByName(("t" + std::to_string(i % 8)).c_str());
  });
  CAndroidSocket socket("unused", 80, nullptr);
  for (int i = 0; i < 200; ++i) socket.GetHostByName(("t" + std::to_string(i % 8)).c_str());
  other.join();
  EXPECT_EQ(online::hostCacheCount(), 4);
}

}  // namespace
