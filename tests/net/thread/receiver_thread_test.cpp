// The receiver thread parsing and dispatching a peer's traffic while the render thread
// sends, updates connections and reads the connection state: two threads on the two
// transport and connection locks, also run under ThreadSanitizer.
#include "net/connection/CConnection.h"
#include "net/connection/CConnectionManager.h"
#include "net/connection/ConnectionsLock.h"
#include "net/root/ResetForTests.h"
#include "net/transport/CTransportManager.h"
#include "support/net/FakeMatching.h"
#include "support/net/NetLoopback.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using nettest::Frame;
using nettest::TestPeer;

namespace {

std::atomic<int> s_received{0};
void OnSequenced(int, void*, int) { s_received.fetch_add(1); }

class ReceiverThreadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    net::ResetAllForTests();
    s_received = 0;
    nettest::InstallLoopbackHooks();
    nettest::UseFreeDiscoveryPort();
    m_matching.reset(new FakeMatching());
    m_matching->SetRoom(1, 1, {1});
    CConnectionManager::RegisterPacketType(PACKET_TYPE_SEQUENCED, PROTOCOL_TYPE_MEMBERS, &OnSequenced);
    ASSERT_EQ(0, CConnectionManager::Initialize());
  }
  void TearDown() override {
    CConnectionManager::Terminate();
    CConnectionManager::UnregisterPacketType(PACKET_TYPE_SEQUENCED);
    m_matching.reset();
    net::ResetAllForTests();
  }
  uint16_t Port() { return GetTransportMgr()->GetListenNetworkId(TRANSPORT_TYPE_UDP).m_udpPort; }
  std::unique_ptr<FakeMatching> m_matching;
};

}  // namespace

TEST_F(ReceiverThreadTest, PeerTrafficIsDispatchedWhileTheRenderThreadSendsAndUpdates) {
  TestPeer client;
  client.SendFrame(Port(), PACKET_TYPE_CONNECTION_CONTROL, nettest::Handshake(0, -1, 0, 42));
  Frame response;
  ASSERT_TRUE(client.ReceiveType(PACKET_TYPE_CONNECTION_CONTROL, &response));
  client.SendFrame(Port(), PACKET_TYPE_CONNECTION_CONTROL, nettest::Handshake(2, 17, 1, 42));
  ASSERT_TRUE(nettest::WaitUntil([] {
    GetConnectionMgr()->Update();
    return GetConnectionMgr()->IsConnected(17);
  }));

  // The peer streams sequenced packets and keep-alives while this thread sends to it,
  // updates the connections and moves the clock (so keep-alives leave from the receiver).
  const int kPackets = 400;
  // Bursts of 20 small datagrams never overflow a socket buffer, so none is lost.
  std::thread peer([&] {
    for (int i = 0; i < kPackets; ++i) {
      client.SendFrame(Port(), PACKET_TYPE_SEQUENCED, {static_cast<uint8_t>(i)});
      if (i % 50 == 0) client.SendFrame(Port(), PACKET_TYPE_KEEP_ALIVE, {});
      if (i % 20 == 19) nettest::WaitUntil([&] { return s_received.load() > i - 20; });
    }
  });
  const uint8_t payload[32] = {};
  int sent = 0;
  for (int i = 0; i < 2000; ++i) {
    if (GetConnectionMgr()->SendTo(PACKET_TYPE_SEQUENCED, 17, const_cast<uint8_t*>(payload), sizeof payload) > 0) ++sent;
    if (i % 20 == 0) {
      nettest::AdvanceClock(100);
      GetConnectionMgr()->Update();
    }
  }
  peer.join();
  EXPECT_EQ(2000, sent);
  EXPECT_TRUE(nettest::WaitUntil([&] { return s_received.load() == kPackets; }));
  EXPECT_TRUE(GetConnectionMgr()->IsConnected(17));
}

TEST_F(ReceiverThreadTest, TerminateJoinsTheThreadInTheMiddleOfTraffic) {
  TestPeer peer;
  std::atomic<bool> stop{false};
  const uint16_t port = Port();
  std::thread sender([&] {
    while (!stop) peer.SendFrame(port, PACKET_TYPE_KEEP_ALIVE, {});
  });
  ASSERT_TRUE(nettest::WaitUntil([&] { return !peer.Receive(0.05).empty(); }));
  CConnectionManager::Terminate();
  EXPECT_EQ(nullptr, GetTransportMgr());
  stop = true;
  sender.join();
}
