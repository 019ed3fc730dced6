// The three-way handshake against a peer on loopback, from both sides, and what reaches
// the registered callbacks afterwards.
#include "net/connection/ConnectionFixture.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

using nettest::Frame;
using nettest::TestPeer;

namespace {
class HandshakeTest : public ConnectionTest {};
}  // namespace

TEST_F(HandshakeTest, ClientRequestsEvery63MsAndAdoptsTheAssignedId) {
  m_matching->SetRoom(-1, 1, {});
  StartStack();
  TestPeer server;
  CNetworkId id = PeerId(server);
  ASSERT_EQ(0, GetConnectionMgr()->Connect(1, id));
  EXPECT_EQ(CConnection::STATE_CONNECTING, State(1));
  nettest::AdvanceClock(62);
  Update();
  nettest::AdvanceClock(1);
  Update();
  std::vector<uint8_t> request;
  ASSERT_TRUE(ReceiveControl(server, CONTROL_CONNECT_REQUEST, &request));
  ASSERT_EQ(17u, request.size());
  EXPECT_EQ(-1, nettest::Le32(request, 1));
  EXPECT_EQ(1, nettest::Le32(request, 5));
  // The key is the handshake's secret, not anything derived from this device's address.
  EXPECT_NE(0u, nettest::Le64(request, 9));
  EXPECT_NE(GetTransportMgr()->GetListenNetworkId(TRANSPORT_TYPE_NONE).GetPackedKey(), nettest::Le64(request, 9));
  // Only one request went out in those two updates.
  Flush(server);
  for (const Frame& frame : server.Skipped()) EXPECT_NE(PACKET_TYPE_CONNECTION_CONTROL, frame.type);

  server.SendFrame(UdpPort(), PACKET_TYPE_CONNECTION_CONTROL,
                   nettest::Handshake(CONTROL_CONNECT_RESPONSE, 1, 17, nettest::Le64(request, 9)));
  // The finalise leaves before the assigned id is adopted, so it still carries none; the
  // server's next response brings one with the new id.
  std::vector<uint8_t> finalise;
  ASSERT_TRUE(ReceiveControl(server, CONTROL_CONNECT_FINALIZE, &finalise));
  EXPECT_EQ(-1, nettest::Le32(finalise, 1));
  EXPECT_EQ(1, nettest::Le32(finalise, 5));
  EXPECT_TRUE(nettest::WaitUntil([&] { return m_matching->GetMemberId() == 17; }));
  server.SendFrame(UdpPort(), PACKET_TYPE_CONNECTION_CONTROL,
                   nettest::Handshake(CONTROL_CONNECT_RESPONSE, 1, 17, nettest::Le64(request, 9)));
  ASSERT_TRUE(ReceiveControl(server, CONTROL_CONNECT_FINALIZE, &finalise));
  EXPECT_EQ(17, nettest::Le32(finalise, 1));
  EXPECT_EQ(CConnection::STATE_CONNECTING, State(1));
  Update();
  EXPECT_EQ(CConnection::STATE_CONNECTED, State(1));
  EXPECT_TRUE(HasEvent(CConnectionManager::EVENT_CONNECTED, 1));
  EXPECT_TRUE(GetConnectionMgr()->IsConnected(1));
  EXPECT_EQ(std::vector<int>{1}, GetConnectionMgr()->GetConnMemberIdList(false));
}

TEST_F(HandshakeTest, ServerResendsResponsesAndKeepsTheFirstIdForARetransmittedRequest) {
  TestPeer client;
  AcceptAsServer(client);
  EXPECT_EQ(client.Port(), GetConnectionMgr()->GetMemberNetworkId(17).m_udpPort);

  // The same device asks again without an id: it gets 17 back, not a new id.
  client.SendFrame(UdpPort(), PACKET_TYPE_CONNECTION_CONTROL, nettest::Handshake(CONTROL_CONNECT_REQUEST, -1, 0, kPeerKey));
  std::vector<uint8_t> again;
  ASSERT_TRUE(ReceiveControl(client, CONTROL_CONNECT_RESPONSE, &again));
  EXPECT_EQ(1, nettest::Le32(again, 1));
  EXPECT_EQ(17, nettest::Le32(again, 5));
  EXPECT_EQ(kPeerKey, nettest::Le64(again, 9));
  // A retransmission that crossed the response, with or without the id it was given,
  // leaves the member connected: the room never sees it leave (and no second connected
  // event is posted).
  EXPECT_EQ(CConnection::STATE_CONNECTED, State(17));
  client.SendFrame(UdpPort(), PACKET_TYPE_CONNECTION_CONTROL, nettest::Handshake(CONTROL_CONNECT_REQUEST, 17, 1, kPeerKey));
  ASSERT_TRUE(ReceiveControl(client, CONTROL_CONNECT_RESPONSE, &again));
  EXPECT_EQ(17, nettest::Le32(again, 5));
  EXPECT_EQ(CConnection::STATE_CONNECTED, State(17));
  Update();
  EXPECT_EQ(CConnection::STATE_CONNECTED, State(17));
  EXPECT_FALSE(HasEvent(CConnectionManager::EVENT_CONNECTED, 17));
  EXPECT_FALSE(HasEvent(CConnectionManager::EVENT_CONNECTION_CLOSED, 17));

  // Another device gets the next free id; without its finalise the response repeats every
  // 63 ms, not on every update.
  m_matching->SetRoom(1, 1, {1, 17});
  TestPeer other;
  other.SendFrame(UdpPort(), PACKET_TYPE_CONNECTION_CONTROL, nettest::Handshake(CONTROL_CONNECT_REQUEST, -1, 0, 99));
  std::vector<uint8_t> response;
  ASSERT_TRUE(ReceiveControl(other, CONTROL_CONNECT_RESPONSE, &response));
  EXPECT_EQ(33, nettest::Le32(response, 5));
  EXPECT_EQ(2, GetConnectionMgr()->GetConnectionCount(false));
  EXPECT_EQ(1, GetConnectionMgr()->GetConnectionCount(true));
  nettest::AdvanceClock(62);
  Update();
  Flush(other);
  for (const Frame& frame : other.Skipped()) EXPECT_NE(PACKET_TYPE_CONNECTION_CONTROL, frame.type);
  nettest::AdvanceClock(1);
  Update();
  ASSERT_TRUE(ReceiveControl(other, CONTROL_CONNECT_RESPONSE, &response));
  EXPECT_EQ(CConnection::STATE_ACCEPTING, State(33));
  EXPECT_EQ((std::vector<int>{17, 33}), GetConnectionMgr()->GetConnMemberIdList(false));
}

TEST_F(HandshakeTest, FramesOfConnectedMembersReachTheirCallbacks) {
  TestPeer client;
  AcceptAsServer(client);
  client.SendFrame(UdpPort(), PACKET_TYPE_SEQUENCED, {6, 6});
  client.SendFrame(UdpPort(), PACKET_TYPE_ROOM_SEARCH, {2});
  ASSERT_TRUE(WaitForDeliveries(2));
  const std::vector<Delivery> got = Deliveries();
  EXPECT_EQ(6, got[0].type);
  EXPECT_EQ(17, got[0].member);
  EXPECT_EQ(2, got[1].type);
  EXPECT_EQ(-1, got[1].member);
  EXPECT_EQ(client.Port(), got[1].sender.m_udpPort);

  // A keep-alive refreshes the connection and reaches nothing else.
  nettest::AdvanceClock(500);
  Flush(client);
  {
    ConnectionsLock hold;
    EXPECT_EQ(static_cast<uint32_t>(nettest::Clock()), GetConnectionMgr()->GetConnectionByMemberId(17)->GetLastRecvTime());
  }
  EXPECT_EQ(2u, DeliveryCount());
}

TEST_F(HandshakeTest, ClientDroppingItsOwnIdDropsEveryConnection) {
  TestPeer server;
  ConnectAsClient(server);
  EXPECT_EQ(0, GetConnectionMgr()->Disconnect(17, true));
  EXPECT_EQ(CConnection::STATE_DISCONNECTED, State(1));
  EXPECT_TRUE(HasEvent(CConnectionManager::EVENT_MEMBER_DISCONNECTED, 17));
  EXPECT_TRUE(HasEvent(CConnectionManager::EVENT_CONNECTION_CLOSED, 1));
  std::vector<uint8_t> bye;
  ASSERT_TRUE(ReceiveControl(server, CONTROL_DISCONNECT_PEER, &bye));
  EXPECT_EQ(5u, bye.size());
  EXPECT_EQ(17, nettest::Le32(bye, 1));
  Update();
  EXPECT_EQ(0, GetConnectionMgr()->GetConnectionCount(false));
  EXPECT_EQ(std::vector<int>{1}, GetConnectionMgr()->GetConnMemberIdList(false));
}

// With UDP and TCP in the peer's id the client is connected only once the response came
// over both kinds.
TEST_F(HandshakeTest, UdpAndTcpPeerConnectsOnlyAfterHearingBothKinds) {
  m_matching->SetTransportTypes(TRANSPORT_TYPE_UDP, TRANSPORT_TYPE_TCP, TRANSPORT_TYPE_UDP);
  m_matching->SetRoom(-1, 1, {});
  StartStack();
  TestPeer server;
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_addr.s_addr = nettest::Loopback();
  ASSERT_EQ(0, bind(listener, reinterpret_cast<sockaddr*>(&local), sizeof local));
  ASSERT_EQ(0, listen(listener, 1));
  socklen_t size = sizeof local;
  getsockname(listener, reinterpret_cast<sockaddr*>(&local), &size);

  CNetworkId id = PeerId(server);
  id.m_flags |= CNetworkId::FLAG_TCP;
  id.m_tcpAddress = nettest::Loopback();
  id.m_tcpPort = ntohs(local.sin_port);
  ASSERT_EQ(0, GetConnectionMgr()->Connect(1, id));
  const int stream = accept(listener, nullptr, nullptr);
  ASSERT_GE(stream, 0);
  nettest::AdvanceClock(63);
  Update();
  std::vector<uint8_t> request;
  ASSERT_TRUE(ReceiveControl(server, CONTROL_CONNECT_REQUEST, &request));
  const uint64_t key = nettest::Le64(request, 9);

  server.SendFrame(UdpPort(), PACKET_TYPE_CONNECTION_CONTROL, nettest::Handshake(CONTROL_CONNECT_RESPONSE, 1, 17, key));
  std::vector<uint8_t> finalise;
  ASSERT_TRUE(ReceiveControl(server, CONTROL_CONNECT_FINALIZE, &finalise));
  Update();
  EXPECT_EQ(CConnection::STATE_CONNECTING, State(1));

  const std::vector<uint8_t> response =
      nettest::EncodeFrame(PACKET_TYPE_CONNECTION_CONTROL, nettest::Handshake(CONTROL_CONNECT_RESPONSE, 1, 17, key));
  ASSERT_EQ(static_cast<long>(response.size()), send(stream, response.data(), response.size(), 0));
  ASSERT_TRUE(nettest::WaitUntil([&] {
    Update();
    return State(1) == CConnection::STATE_CONNECTED;
  }));
  EXPECT_TRUE(HasEvent(CConnectionManager::EVENT_CONNECTED, 1));
  close(stream);
  close(listener);
}
