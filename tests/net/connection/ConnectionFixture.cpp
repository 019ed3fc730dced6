#include "net/connection/ConnectionFixture.h"

#include <chrono>

using nettest::Frame;
using nettest::TestPeer;

constexpr uint64_t ConnectionTest::kPeerKey;

bool ConnectionTest::ReceiveControl(TestPeer& peer, int subtype, std::vector<uint8_t>* packet, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    Frame frame;
    if (!peer.ReceiveType(PACKET_TYPE_CONNECTION_CONTROL, &frame, 0.1)) continue;
    if (!frame.payload.empty() && frame.payload[0] == subtype) {
      *packet = frame.payload;
      return true;
    }
  }
  return false;
}

void ConnectionTest::Flush(TestPeer& peer) {
  peer.SendFrame(UdpPort(), PACKET_TYPE_KEEP_ALIVE, {});
  Frame answer;
  ASSERT_TRUE(peer.ReceiveType(PACKET_TYPE_KEEP_ALIVE_ANSWER, &answer));
}

int ConnectionTest::State(int member) {
  ConnectionsLock hold;
  CConnection* connection = GetConnectionMgr()->GetConnectionByMemberId(member);
  return connection != nullptr ? connection->GetState() : -1;
}

void ConnectionTest::ConnectAsClient(TestPeer& server) {
  m_matching->SetRoom(-1, 1, {});
  StartStack();
  CNetworkId id = PeerId(server);
  ASSERT_EQ(0, GetConnectionMgr()->Connect(1, id));
  nettest::AdvanceClock(63);
  Update();
  std::vector<uint8_t> request;
  ASSERT_TRUE(ReceiveControl(server, CONTROL_CONNECT_REQUEST, &request));
  server.SendFrame(UdpPort(), PACKET_TYPE_CONNECTION_CONTROL,
                   nettest::Handshake(CONTROL_CONNECT_RESPONSE, 1, 17, nettest::Le64(request, 9)));
  std::vector<uint8_t> finalise;
  ASSERT_TRUE(ReceiveControl(server, CONTROL_CONNECT_FINALIZE, &finalise));
  Update();
  ASSERT_EQ(CConnection::STATE_CONNECTED, State(1));
  ASSERT_TRUE(HasEvent(CConnectionManager::EVENT_CONNECTED, 1));
}

void ConnectionTest::AcceptAsServer(TestPeer& client, uint64_t key) {
  StartStack();
  client.SendFrame(UdpPort(), PACKET_TYPE_CONNECTION_CONTROL, nettest::Handshake(CONTROL_CONNECT_REQUEST, -1, 0, key));
  std::vector<uint8_t> response;
  ASSERT_TRUE(ReceiveControl(client, CONTROL_CONNECT_RESPONSE, &response));
  ASSERT_EQ(17, nettest::Le32(response, 5));
  client.SendFrame(UdpPort(), PACKET_TYPE_CONNECTION_CONTROL, nettest::Handshake(CONTROL_CONNECT_FINALIZE, 17, 1, key));
  ASSERT_TRUE(nettest::WaitUntil([&] {
    Update();
    return State(17) == CConnection::STATE_CONNECTED;
  }));
  ASSERT_TRUE(HasEvent(CConnectionManager::EVENT_CONNECTED, 17));
}
