// The lobby's game server as another process: net_peer listening as server member 1 with
// protocol 1 over TCP (the online mapping). The announcement (push 50) connects this
// provider to it over UDP and TCP; the game server assigns its id and the provider
// publishes its name.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "net/connection/CConnectionManager.h"
#include "net/vexnet/VexnetFixture.h"
#include "netpeer/PeerProcess.h"

namespace {

class GameServerPeerTest : public VexnetTest {
 protected:
  // The listen ports of a game server started with the command.
  void StartServer(PeerProcess& server, const std::vector<std::string>& commands, unsigned& udp, unsigned& tcp) {
    server.Run("wifi 127.0.0.1");
    server.Run("clock 100000");
    std::vector<std::string> listen;
    for (const std::string& command : commands) listen = server.Run(command);
    ASSERT_EQ(1u, listen.size());
    std::istringstream words(listen[0]);
    std::string word;
    words >> word >> udp >> tcp;
    ASSERT_NE(0u, tcp);
  }
  // Frames on this provider and on the peers (63 ms of both clocks each) until done says so.
  template <class Done>
  bool StepUntil(const std::vector<PeerProcess*>& peers, Done done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
      if (done()) return true;
      nettest::AdvanceClock(63);
      m_peerClock += 63;
      Frame();
      for (PeerProcess* peer : peers) {
        peer->Run("step " + std::to_string(m_peerClock));
        peer->Run("drain");
      }
    }
    return done();
  }
  int64_t m_peerClock = 100000;
};

// A type-4 kind-3 member list: a count, then 32-byte entries led by a little-endian id.
std::string MemberListHex(const std::vector<int>& ids) {
  std::string hex = "03" + std::string(1, "0123456789abcdef"[ids.size() >> 4]) + "0123456789abcdef"[ids.size() & 15];
  for (int id : ids) {
    char entry[9];
    std::snprintf(entry, sizeof entry, "%02x%02x%02x%02x", id & 255, (id >> 8) & 255, (id >> 16) & 255, (id >> 24) & 255);
    hex += entry;
    hex += std::string(56, 'e');
  }
  return hex;
}

TEST_F(GameServerPeerTest, TheAnnouncedServerBecomesMemberOneOverUdpAndTcp) {
  PeerProcess server(nettest::FreeUdpPort());
  server.Run("wifi 127.0.0.1");
  server.Run("clock 100000");
  server.Run("tcp");
  server.Run("online");
  const std::vector<std::string> listen = server.Run("listen");
  ASSERT_EQ(1u, listen.size());
  std::istringstream words(listen[0]);
  std::string word;
  unsigned udp = 0, tcp = 0;
  words >> word >> udp >> tcp;
  ASSERT_NE(0u, tcp);

  SignIn();
  m_service.AnnounceGameServer("127.0.0.1", static_cast<uint16_t>(tcp), static_cast<uint16_t>(udp));
  int64_t peerClock = 100000;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  bool connected = false;
  while (!connected && std::chrono::steady_clock::now() < deadline) {
    nettest::AdvanceClock(63);
    peerClock += 63;
    Frame();
    server.Run("step " + std::to_string(peerClock));
    server.Run("drain");
    connected = m_provider->GetMemberNameRecord(1).m_name.GetValue() == "Ann";
  }
  ASSERT_TRUE(connected);
  EXPECT_EQ(17, m_provider->GetMemberId());
  EXPECT_EQ(1, m_provider->GetServerMemberId());
  EXPECT_TRUE(GetConnectionMgr()->IsConnected(1));
  const CNetworkId id = GetConnectionMgr()->GetMemberNetworkId(1);
  EXPECT_EQ(3u, id.m_flags);
  EXPECT_EQ(udp, id.m_udpPort);
  EXPECT_EQ(tcp, id.m_tcpPort);
  // The game server sees this device as member 17.
  bool seen = false;
  for (const std::string& line : server.Run("state")) seen = seen || line.rfind("conn 17 ", 0) == 0;
  EXPECT_TRUE(seen);
}

}  // namespace

TEST_F(GameServerPeerTest, TwoDevicesGetSeventeenAndThirtyThreeAndSplitFramesArriveWhole) {
  PeerProcess server(nettest::FreeUdpPort());
  unsigned udp = 0, tcp = 0;
  StartServer(server, {"gameserver"}, udp, tcp);
  SignIn();
  m_service.AnnounceGameServer("127.0.0.1", static_cast<uint16_t>(tcp), static_cast<uint16_t>(udp));
  ASSERT_TRUE(StepUntil({&server}, [&] { return GetConnectionMgr()->IsConnected(1) && m_provider->GetMemberId() == 17; }));

  // A second device, a net_peer with the online mapping, connects next and gets 33.
  PeerProcess device(nettest::FreeUdpPort());
  device.Run("wifi 127.0.0.1");
  device.Run("clock 100000");
  device.Run("tcp");
  device.Run("online");
  ASSERT_EQ(std::vector<std::string>{"connect 0"}, device.Run("connect 1 " + std::to_string(udp) + " " + std::to_string(tcp)));
  auto deviceIs33 = [&] {
    for (const std::string& line : device.Run("state")) {
      if (line == "member 33") return true;
    }
    return false;
  };
  ASSERT_TRUE(StepUntil({&server, &device}, deviceIs33));
  EXPECT_EQ(17, m_provider->GetMemberId());

  // The server's member list goes out over TCP in five-byte writes; the provider reads it
  // whole: 33 joined.
  CMatching::m_eventQueueInternal.Clear();
  server.Run("splitwrites");
  server.Run("send 4 " + MemberListHex({17, 33}));
  int joined = -1;
  ASSERT_TRUE(StepUntil({&server, &device}, [&] {
    if (!CMatching::m_eventQueueInternal.HasEventOccured(CMatching::INTERNAL_MEMBER_JOINED, false)) return false;
    CMatching::m_eventQueueInternal.GetEventData(CMatching::INTERNAL_MEMBER_JOINED, &joined, sizeof joined);
    return true;
  }));
  EXPECT_EQ(33, joined);
  const std::vector<std::string> splits = server.Run("splits");
  ASSERT_EQ(1u, splits.size());
  EXPECT_NE("splits 0", splits[0]);
}
