// Mended: control packets and ping answers are obeyed only from the peer they concern.
// A third socket on loopback claims to be others; member ids and connections stay.
#include "net/connection/ConnectionFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using nettest::TestPeer;

namespace {

class HostileSenderTest : public ConnectionTest {
 protected:
  void Send(TestPeer& from, const std::vector<uint8_t>& packet) {
    from.SendFrame(UdpPort(), PACKET_TYPE_CONNECTION_CONTROL, packet);
  }
  // The python peer's cases, sent from its own socket (tests/net/oracle/hostile.py).
  std::string RunPython(const std::string& mode) {
    const std::string command = std::string("python3 ") + KESTR_SOURCE_DIR + "/tests/net/oracle/hostile.py " + mode +
                                " " + std::to_string(UdpPort()) + " " +
                                std::to_string(GetOnline()->ComputeNetworkTime() - 30);
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
      char chunk[256];
      size_t count;
      while ((count = fread(chunk, 1, sizeof chunk, pipe)) > 0) output.append(chunk, count);
      if (pclose(pipe) != 0) output = "python failed: " + output;
    }
    return output;
  }
  size_t RoundTrips(int member) {
    ConnectionsLock hold;
    return GetConnectionMgr()->GetConnectionByMemberId(member)->GetRoundTrips().GetCount();
  }
};

}  // namespace

TEST_F(HostileSenderTest, StrangersCannotTakeOverOrDropMembersOfAServer) {
  TestPeer client;
  AcceptAsServer(client);
  TestPeer stranger;
  Send(stranger, nettest::Handshake(CONTROL_CONNECT_REQUEST, 17, 1, 0x5555));            // take over member 17
  Send(stranger, nettest::Handshake(CONTROL_CONNECT_RESPONSE, 17, 99, kPeerKey));        // rewrite our member id
  Send(stranger, nettest::DisconnectPeer(17));                                           // end member 17
  Send(stranger, nettest::DisconnectMember(17, true));                                   // a server obeys no one
  Send(client, nettest::DisconnectMember(17, true));
  stranger.SendFrame(UdpPort(), PACKET_TYPE_PING, nettest::Ping(5, 17, GetOnline()->ComputeNetworkTime() - 30, false));
  Flush(stranger);
  Flush(client);
  Update();
  EXPECT_EQ(CConnection::STATE_CONNECTED, State(17));
  EXPECT_EQ(client.Port(), GetConnectionMgr()->GetMemberNetworkId(17).m_udpPort);
  EXPECT_EQ(1, m_matching->GetMemberId());
  EXPECT_EQ(0u, RoundTrips(17));
  EXPECT_FALSE(GetConnectionMgr()->m_eventQueue.HasEventOccured(CConnectionManager::EVENT_MEMBER_DISCONNECTED, false));
  EXPECT_FALSE(GetConnectionMgr()->m_eventQueue.HasEventOccured(CConnectionManager::EVENT_CONNECTION_CLOSED, false));

  // The member itself may end its own connection.
  Send(client, nettest::DisconnectPeer(99));
  Flush(client);
  EXPECT_EQ(CConnection::STATE_DISCONNECTED, State(17));
}

// Ids 1 to 16 share the server's own slot; 17 is the connected member.
TEST_F(HostileSenderTest, StrangersCannotJoinUnderTheServersSlotOrAConnectedMembersId) {
  TestPeer client;
  AcceptAsServer(client);
  TestPeer stranger;
  for (int member : {1, 5, 17}) {
    Send(stranger, nettest::Handshake(CONTROL_CONNECT_REQUEST, member, 0, 0x5555));
    Send(stranger, nettest::Handshake(CONTROL_CONNECT_FINALIZE, member, 1, 0x5555));
  }
  Flush(stranger);
  Update();
  for (const nettest::Frame& frame : stranger.Skipped()) EXPECT_NE(PACKET_TYPE_CONNECTION_CONTROL, frame.type);
  EXPECT_EQ(-1, State(1));
  EXPECT_EQ(1, GetConnectionMgr()->GetConnectionCount(false));
  EXPECT_EQ(CConnection::STATE_CONNECTED, State(17));
  EXPECT_EQ(client.Port(), GetConnectionMgr()->GetMemberNetworkId(17).m_udpPort);
  EXPECT_FALSE(HasEvent(CConnectionManager::EVENT_CONNECTED, 1));

  // A device asking without an id still joins under the next free one.
  m_matching->SetRoom(1, 1, {1, 17});
  TestPeer honest;
  Send(honest, nettest::Handshake(CONTROL_CONNECT_REQUEST, -1, 0, 99));
  std::vector<uint8_t> response;
  ASSERT_TRUE(ReceiveControl(honest, CONTROL_CONNECT_RESPONSE, &response));
  EXPECT_EQ(33, nettest::Le32(response, 5));
  Send(honest, nettest::Handshake(CONTROL_CONNECT_FINALIZE, 33, 1, 99));
  EXPECT_TRUE(nettest::WaitUntil([&] {
    Update();
    return State(33) == CConnection::STATE_CONNECTED;
  }));
  EXPECT_EQ(CConnection::STATE_CONNECTED, State(17));
}

TEST_F(HostileSenderTest, OnlyTheServerMayDropMembersOfAClient) {
  TestPeer server;
  ConnectAsClient(server);
  TestPeer stranger;
  Send(stranger, nettest::DisconnectMember(17, true));
  Send(stranger, nettest::DisconnectMember(1, true));
  Send(stranger, nettest::Handshake(CONTROL_CONNECT_RESPONSE, 1, 33, 0));
  Flush(stranger);
  EXPECT_EQ(CConnection::STATE_CONNECTED, State(1));
  EXPECT_EQ(17, m_matching->GetMemberId());

  Send(server, nettest::DisconnectMember(17, true));
  Flush(server);
  EXPECT_EQ(CConnection::STATE_DISCONNECTED, State(1));
  EXPECT_TRUE(HasEvent(CConnectionManager::EVENT_MEMBER_DISCONNECTED, 17));
}

TEST_F(HostileSenderTest, ShortAndOverlongControlPacketsAreIgnored) {
  TestPeer client;
  AcceptAsServer(client);
  std::vector<uint8_t> request = nettest::Handshake(CONTROL_CONNECT_REQUEST, -1, 0, 0x77);
  request.pop_back();
  Send(client, request);
  Send(client, {});
  Send(client, {CONTROL_DISCONNECT_PEER, 17, 0, 0});
  Send(client, {3, 17, 0, 0, 0, 1, 0, 0});
  Send(client, {9, 1, 2, 3});
  std::vector<uint8_t> overlong = nettest::DisconnectPeer(17);
  overlong.resize(2049);
  Send(client, overlong);
  Flush(client);
  EXPECT_EQ(1, GetConnectionMgr()->GetConnectionCount(false));
  EXPECT_EQ(CConnection::STATE_CONNECTED, State(17));
  // A 2048-byte packet is still read.
  overlong.resize(2048);
  Send(client, overlong);
  Flush(client);
  EXPECT_EQ(CConnection::STATE_DISCONNECTED, State(17));
}

// The same claims written by an outside peer from the packet tables, from a third socket.
TEST_F(HostileSenderTest, APythonStrangerChangesNothingOnAServer) {
  TestPeer client;
  AcceptAsServer(client);
  ASSERT_EQ("answered\n", RunPython("server"));
  Update();
  EXPECT_EQ(CConnection::STATE_CONNECTED, State(17));
  EXPECT_EQ(1, GetConnectionMgr()->GetConnectionCount(false));
  EXPECT_EQ(client.Port(), GetConnectionMgr()->GetMemberNetworkId(17).m_udpPort);
  EXPECT_EQ(1, m_matching->GetMemberId());
  EXPECT_EQ(0u, RoundTrips(17));
  EXPECT_FALSE(GetConnectionMgr()->m_eventQueue.HasEventOccured(CConnectionManager::EVENT_MEMBER_DISCONNECTED, false));
  EXPECT_FALSE(GetConnectionMgr()->m_eventQueue.HasEventOccured(CConnectionManager::EVENT_CONNECTION_CLOSED, false));
}

TEST_F(HostileSenderTest, APythonStrangerChangesNothingOnAClient) {
  TestPeer server;
  ConnectAsClient(server);
  ASSERT_EQ("answered\n", RunPython("client"));
  Update();
  EXPECT_EQ(CConnection::STATE_CONNECTED, State(1));
  EXPECT_EQ(1, GetConnectionMgr()->GetConnectionCount(false));
  EXPECT_EQ(server.Port(), GetConnectionMgr()->GetMemberNetworkId(1).m_udpPort);
  EXPECT_EQ(17, m_matching->GetMemberId());
  EXPECT_EQ(0u, RoundTrips(1));
  EXPECT_FALSE(GetConnectionMgr()->m_eventQueue.HasEventOccured(CConnectionManager::EVENT_MEMBER_DISCONNECTED, false));
  EXPECT_FALSE(GetConnectionMgr()->m_eventQueue.HasEventOccured(CConnectionManager::EVENT_CONNECTION_CLOSED, false));
}

// Mended: every member is told every other member's address, so a key built from it was
// no secret; and a connected member is never accepted again from another address, key or
// not. The member's own socket still may ask again.
TEST_F(HostileSenderTest, AMemberCannotTakeOverAnotherMembersConnection) {
  TestPeer client;
  CNetworkId clientId = PeerId(client);
  const uint64_t addressKey = clientId.GetPackedKey();
  AcceptAsServer(client, addressKey);
  TestPeer member;
  for (int32_t claimed : {-1, 17}) {
    for (uint64_t key : {addressKey, uint64_t(0x5555)}) Send(member, nettest::Handshake(CONTROL_CONNECT_REQUEST, claimed, 0, key));
  }
  Flush(member);
  Update();
  for (const nettest::Frame& frame : member.Skipped()) EXPECT_NE(PACKET_TYPE_CONNECTION_CONTROL, frame.type);
  EXPECT_EQ(CConnection::STATE_CONNECTED, State(17));
  EXPECT_EQ(client.Port(), GetConnectionMgr()->GetMemberNetworkId(17).m_udpPort);
  EXPECT_EQ(uint32_t(CNetworkId::FLAG_UDP), GetConnectionMgr()->GetMemberNetworkId(17).m_flags);

  Send(client, nettest::Handshake(CONTROL_CONNECT_REQUEST, 17, 0, addressKey));
  std::vector<uint8_t> response;
  ASSERT_TRUE(ReceiveControl(client, CONTROL_CONNECT_RESPONSE, &response));
  EXPECT_EQ(17, nettest::Le32(response, 5));
}

// Mended: a handshake that does not complete ends after the handshake time on either
// side, so neither a silent server nor a joiner that never finalises holds a slot.
TEST_F(HostileSenderTest, HandshakesThatNeverCompleteTimeOut) {
  m_matching->SetRoom(-1, 1, {});
  StartStack();
  TestPeer silent;
  CNetworkId id = PeerId(silent);
  ASSERT_EQ(0, GetConnectionMgr()->Connect(1, id));
  TestPeer joiner;
  Send(joiner, nettest::Handshake(CONTROL_CONNECT_REQUEST, 33, 0, 0x77));
  Flush(joiner);
  EXPECT_EQ(CConnection::STATE_CONNECTING, State(1));
  EXPECT_EQ(CConnection::STATE_ACCEPTING, State(33));
  // Retransmissions do not extend it.
  for (int step = 0; step < 10; ++step) {
    nettest::AdvanceClock(CConnection::HANDSHAKE_TIMEOUT_MS / 10);
    Send(joiner, nettest::Handshake(CONTROL_CONNECT_REQUEST, 33, 0, 0x77));
    Flush(joiner);
    Update();
  }
  EXPECT_EQ(CConnection::STATE_CONNECTING, State(1));
  nettest::AdvanceClock(1);
  Update();
  EXPECT_TRUE(HasEvent(CConnectionManager::EVENT_CONNECTION_CLOSED, 1));
  EXPECT_TRUE(HasEvent(CConnectionManager::EVENT_CONNECTION_CLOSED, 33));
  Update();
  EXPECT_EQ(0, GetConnectionMgr()->GetConnectionCount(false));
}
