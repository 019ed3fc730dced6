/*
 * Checks when two network ids count as the same peer, how a replicated id member decides that a
 * new value is a change, and how the platform hooks behave before and after a test installs its
 * own. The first two belong together: the member asks the same matching question as the table, so
 * a change to the matching rule moves both tests. The hooks are shared state, so the last test
 * resets them at its start and again before it ends.
 */
#include "net/core/NetworkId.h"
#include "net/core/NetStructMembers.h"
#include "net/core/PlatformHooks.h"

#include "net/NetTestSupport.h"

#include <kestrhost/log_capture.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

CNetworkId Udp(uint32_t address, uint16_t port) {
  CNetworkId id;
  id.m_flags = CNetworkId::FLAG_UDP;
  id.m_udpAddress = address;
  id.m_udpPort = port;
  return id;
}

class NetworkIdTest : public NetTest {};

}  // namespace

TEST_F(NetworkIdTest, MatchingTable) {
  CNetworkId tcpA, tcpB;
  tcpA.m_flags = tcpB.m_flags = CNetworkId::FLAG_TCP;
  tcpA.m_tcpAddress = tcpB.m_tcpAddress = 0x0100007F;
  tcpA.m_tcpPort = tcpB.m_tcpPort = 9000;
  tcpA.m_udpAddress = 1;  // UDP parts differ but are not flagged
  tcpB.m_udpAddress = 2;
  CNetworkId both = Udp(0x0100007F, 7651);
  both.m_flags |= CNetworkId::FLAG_TCP;
  both.m_tcpAddress = 0x0200007F;
  both.m_tcpPort = 1;
  struct Row {
    const char* what;
    CNetworkId a, b;
    bool matches;
  } rows[] = {
      {"same UDP", Udp(0x0100007F, 7651), Udp(0x0100007F, 7651), true},
      {"other port", Udp(0x0100007F, 7651), Udp(0x0100007F, 7652), false},
      {"TCP only, UDP parts differ", tcpA, tcpB, true},
      {"no shared kind", Udp(1, 1), tcpA, false},
      {"empty ids", CNetworkId(), CNetworkId(), false},
      {"UDP agrees under the first's flags", Udp(0x0100007F, 7651), both, true},
      {"Bluetooth peers", CNetworkId(TRANSPORT_TYPE_BT_RELIABLE, 5), CNetworkId(TRANSPORT_TYPE_BT_RELIABLE, 5), true},
      {"Bluetooth kinds differ", CNetworkId(TRANSPORT_TYPE_BT_RELIABLE, 5),
       CNetworkId(TRANSPORT_TYPE_BT_UNRELIABLE, 5), false},
  };
  // Both directions are tried because the answer must not depend on which id is asked. The row
  // with the id named both compares UDP alone against UDP plus TCP: the shared UDP address and
  // port decide, and the extra TCP part does not spoil the match.
  for (const Row& row : rows) {
    EXPECT_EQ(row.a.Matches(row.b), row.matches) << row.what;
    EXPECT_EQ(row.b.Matches(row.a), row.matches) << row.what;
  }
  // The address sits above the 16 port bits, so 0x01020304 with port 7 gives 0x010203040007.
  EXPECT_EQ(Udp(0x01020304, 7).GetKey(CNetworkId::FLAG_UDP), (uint64_t(0x01020304) * 65536 + 7));
  // From bit 55 upward the packed key reads 3 for an id flagged both UDP and TCP.
  EXPECT_EQ(both.GetPackedKey() >> 55, 3u);
}

// A replicated network id is replaced only by one that does not match it; empty ids never
// match, so an empty id replaces an empty one (and marks it changed).
TEST_F(NetworkIdTest, ReplicatedIdIsReplacedOnlyWhenItDoesNotMatch) {
  NetStructNetworkId member;
  EXPECT_FALSE(member.IsChanged());
  member.SetValue(Udp(0x0100007F, 7651));
  EXPECT_TRUE(member.IsChanged());
  CNetworkId moreKinds = Udp(0x0100007F, 7651);
  moreKinds.m_flags |= CNetworkId::FLAG_BT_RELIABLE;
  moreKinds.m_btReliableId = 9;
  // The UDP part still matches, so the stored id stays as it was and the added Bluetooth kind is
  // dropped; the flags read below show UDP alone.
  member.SetValue(moreKinds);
  EXPECT_FALSE(member.IsChanged());
  EXPECT_EQ(member.GetValue().m_flags, CNetworkId::FLAG_UDP);
  // Only the port differs, 1 instead of 7651, and that is enough to break the match.
  member.SetValue(Udp(0x0100007F, 1));
  EXPECT_TRUE(member.IsChanged());
  NetStructNetworkId empty;
  empty.SetValue(CNetworkId());
  EXPECT_TRUE(empty.IsChanged());
}

TEST_F(NetworkIdTest, PlatformHooksFallBackToTheDefaults) {
  net::ResetPlatformHooks();
  // The capture has to exist before the first address query, because the message is written on
  // that query and not repeated.
  kestrhost::LogCapture log;
  // No address source: 0, said once however often the sockets ask.
  EXPECT_EQ(net::PlatformWifiAddress(), 0u);
  EXPECT_EQ(net::PlatformWifiAddress(), 0u);
  int said = 0;
  for (const kestrhost::LogLine& line : log.lines())
    said += line.tag == "Net" && line.text.find("no Wi-Fi address source") != std::string::npos;
  EXPECT_EQ(said, 1);
  net::PlatformHooks hooks;
  hooks.wifiAddress = [] { return 0x0A00000Au; };
  hooks.milliseconds = [] { return int64_t(1234); };
  hooks.hostName = [](char* buffer, size_t size) {
    std::snprintf(buffer, size, "%s", "test-device");
    return true;
  };
  net::SetPlatformHooks(hooks);
  EXPECT_EQ(net::PlatformWifiAddress(), 0x0A00000Au);
  EXPECT_EQ(net::PlatformMilliseconds(), 1234);
  char name[32];
  EXPECT_TRUE(net::PlatformHostName(name, sizeof name));
  EXPECT_STREQ(name, "test-device");
  // Removes the lambdas so that later tests do not run on a clock fixed at 1234.
  net::ResetPlatformHooks();
  EXPECT_NE(net::PlatformMilliseconds(), 1234);
}
