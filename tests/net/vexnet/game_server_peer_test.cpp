// The lobby's game server as another process: net_peer listening as server member 1 with
// protocol 1 over TCP (the online mapping). The announcement (push 50) connects this
// provider to it over UDP and TCP; the game server assigns its id and the provider
// publishes its name.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "net/connection/CConnectionManager.h"
#include "net/vexnet/VexnetFixture.h"
#include "netpeer/PeerProcess.h"

namespace {

class GameServerPeerTest : public VexnetTest {};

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
