// The game server's announcement (push 50): the game starts, member 1 is connected at a
// network id of kind flags 3 with the one address in both parts, and the connection's
// first request reaches a real socket on loopback.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "net/connection/CConnectionManager.h"
#include "net/connection/ConnectionPackets.h"
#include "net/transport/CTransportManager.h"
#include "net/vexnet/DedicatedServer.h"
#include "net/vexnet/VexnetFixture.h"

namespace {

using kestrtest::LobbyWriter;

class GameServerTest : public VexnetTest {
 protected:
  // inet_addr yields network byte order, so the addresses compared with it must be held in that
  // order too.
  static uint32_t Address(const char* dotted) { return inet_addr(dotted); }
};

TEST_F(GameServerTest, ADottedAddressConnectsMemberOneAtOnce) {
  SignIn();
  nettest::TestPeer server;
  m_service.AnnounceGameServer("127.0.0.1", 7001, server.Port(), 99);
  Frame();
  EXPECT_TRUE(CMatchingVexnet::s_IsGameStarting);
  EXPECT_FALSE(net::GameServerResolutionPending());
  const CNetworkId id = GetConnectionMgr()->GetMemberNetworkId(1);
  EXPECT_EQ(net::GameServerNetworkId(nettest::Loopback(), 7001, server.Port()), id);
  EXPECT_EQ(3u, id.m_flags);
  EXPECT_EQ(id.m_tcpAddress, id.m_udpAddress);
  // The request is awaited only after the clock has moved on and Update has run; the
  // announcement's own frame is not relied on to send it.
  nettest::AdvanceClock(63);
  GetConnectionMgr()->Update();
  nettest::Frame request;
  ASSERT_TRUE(server.ReceiveType(PACKET_TYPE_CONNECTION_CONTROL, &request));
  EXPECT_EQ(CONTROL_CONNECT_REQUEST, request.payload[0]);
  // Member ids now come from the connections, the game server is the server member.
  EXPECT_EQ(1, m_provider->GetServerMemberId());
  // Until the handshake is answered the server is already known as member 1 while this device has
  // no id, hence -1.
  EXPECT_EQ(-1, m_provider->GetMemberId());
  // The game server's answer assigns this device its id (on the receiver thread).
  const uint16_t port = GetTransportMgr()->GetListenNetworkId(TRANSPORT_TYPE_UDP).m_udpPort;
  // The response carries back the 64-bit value found at offset 9 of the request's payload, along
  // with 17, the id being assigned.
  server.SendFrame(port, PACKET_TYPE_CONNECTION_CONTROL,
                   nettest::Handshake(CONTROL_CONNECT_RESPONSE, 1, 17, nettest::Le64(request.payload, 9)));
  EXPECT_TRUE(nettest::WaitUntil([this] { return m_provider->GetMemberId() == 17; }));
  // Sixteen ids share one mask bit: 1 to 16 give bit 0, and 17 gives (17 - 1) / 16 = 1, so 1 << 1
  // = 2.
  EXPECT_EQ(2u, m_provider->GetMemberMask(m_provider->GetMemberId()));
  EXPECT_FALSE(m_provider->IsServer());
}

TEST_F(GameServerTest, ConnectedToTheGameServerOverBothKindsTheOwnNameIsPublished) {
  SignIn();
  nettest::TestPeer server;
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  // The zeroed port lets the system pick a free one at bind; getsockname reads it back below.
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_addr.s_addr = nettest::Loopback();
  ASSERT_EQ(0, bind(listener, reinterpret_cast<sockaddr*>(&local), sizeof local));
  ASSERT_EQ(0, listen(listener, 1));
  socklen_t size = sizeof local;
  getsockname(listener, reinterpret_cast<sockaddr*>(&local), &size);
  // sin_port is in network order, while the announcement takes host order.
  m_service.AnnounceGameServer("127.0.0.1", ntohs(local.sin_port), server.Port());
  Frame();
  // accept blocks, so the TCP connect must already have been started by the frame above; otherwise
  // the test would hang here instead of failing.
  const int stream = accept(listener, nullptr, nullptr);
  ASSERT_GE(stream, 0);
  nettest::AdvanceClock(63);
  Frame();
  nettest::Frame request;
  ASSERT_TRUE(server.ReceiveType(PACKET_TYPE_CONNECTION_CONTROL, &request));
  ASSERT_EQ(CONTROL_CONNECT_REQUEST, request.payload[0]);
  const std::vector<uint8_t> response =
      nettest::Handshake(CONTROL_CONNECT_RESPONSE, 1, 17, nettest::Le64(request.payload, 9));
  server.SendFrame(GetTransportMgr()->GetListenNetworkId(TRANSPORT_TYPE_UDP).m_udpPort, PACKET_TYPE_CONNECTION_CONTROL,
                   response);
  // The same handshake answer goes over both kinds: as a datagram above, and here as an encoded
  // frame written straight to the accepted stream.
  const std::vector<uint8_t> frame = nettest::EncodeFrame(PACKET_TYPE_CONNECTION_CONTROL, response);
  ASSERT_EQ(static_cast<long>(frame.size()), send(stream, frame.data(), frame.size(), 0));
  // Frame runs inside the poll because the name is published by the frame that notices the
  // connection, not by the receiver thread.
  ASSERT_TRUE(nettest::WaitUntil([this] {
    Frame();
    return m_provider->GetMemberNameRecord(1).m_name.GetValue() == "Ann";
  }));
  // The frame that saw the connection also said the room was entered.
  EXPECT_TRUE(CMatching::m_eventQueueInternal.HasEventOccured(CMatching::INTERNAL_ROOM_ENTERED, false));
  EXPECT_EQ(17, m_provider->GetMemberId());
  EXPECT_TRUE(m_provider->IsInRoom());
  EXPECT_TRUE(m_provider->IsInRoom(1));
  EXPECT_TRUE(m_provider->IsInRoom(17));
  EXPECT_FALSE(m_provider->IsInRoom(33));
  EXPECT_EQ(2, m_provider->GetMemberCount());
  // Slot 0 has data for the game server once connected.
  NetBitStream slot(1024);
  EXPECT_TRUE(m_provider->WritePacketData(1, 1, slot));
  close(stream);
  close(listener);
}

TEST_F(GameServerTest, PortsAreTakenAsReadAndASecondAnnouncementConnectsAgain) {
  const struct {
    // All but one of these ports exceed 32767 or sit at the limit: as int16_t, 65535 travels as -1
    // and 0x8001 as -32767, so a reader that sign-extends would fail the comparisons.
    const char* host;
    int tcp, udp;
  } cases[] = {{"10.1.2.3", 65535, 1}, {"192.168.0.9", 0x8001, 0x7FFF}};
  for (const auto& c : cases) {
    Deliver(50, LobbyWriter().Text(c.host).Short(static_cast<int16_t>(c.tcp)).Short(static_cast<int16_t>(c.udp)).Int(0));
    const CNetworkId id = GetConnectionMgr()->GetMemberNetworkId(1);
    EXPECT_EQ(Address(c.host), id.m_udpAddress) << c.host;
    EXPECT_EQ(Address(c.host), id.m_tcpAddress) << c.host;
    EXPECT_EQ(c.tcp, id.m_tcpPort) << c.host;
    EXPECT_EQ(c.udp, id.m_udpPort) << c.host;
    // Dropping member 1 makes the next case prove a fresh connection rather than find the earlier
    // one.
    GetConnectionMgr()->Disconnect(1, false);
  }
}

TEST_F(GameServerTest, AnAnnouncementWithoutAHostConnectsNothing) {
  // Missing host, a host length past the packet, and the ports missing: none is address 0.
  const LobbyWriter bodies[] = {LobbyWriter().Text("").Short(1).Short(2).Int(0),
                                LobbyWriter().Text("10.0.0.1", 300).Short(1).Short(2),
                                LobbyWriter().Short(5)};
  for (const LobbyWriter& body : bodies) {
    // The flag is static and the previous body set it, so it is cleared to show that each body
    // sets it again, even with no usable host.
    CMatchingVexnet::s_IsGameStarting = false;
    Deliver(50, body);
    EXPECT_TRUE(CMatchingVexnet::s_IsGameStarting);
    EXPECT_TRUE(GetConnectionMgr()->GetMemberNetworkId(1).IsEmpty());
    EXPECT_FALSE(net::GameServerResolutionPending());
  }
}

TEST_F(GameServerTest, TheAnnouncementIsReadFieldByField) {
  // A copy, so parsing below leaves the shared record untouched.
  _tDedicatedServerInfo info = *GetDedicatedServer();
  EXPECT_EQ(0u, info.m_address);
  std::unique_ptr<DataPacket> packet = LobbyWriter().Text("game.example").Short(7000).Short(7001).Int(-5).Packet();
  EXPECT_TRUE(ParseDedicatedServerInfo(info, packet.get()));
  EXPECT_STREQ("game.example", info.m_host);
  EXPECT_EQ(7000, info.m_tcpPort);
  EXPECT_EQ(7001, info.m_udpPort);
  EXPECT_EQ(-5, info.m_value);
  // The body ends after the first port, so the parse must report failure.
  packet = LobbyWriter().Text("h").Short(1).Packet();
  EXPECT_FALSE(ParseDedicatedServerInfo(info, packet.get()));
  uint32_t address = 0;
  EXPECT_TRUE(net::ParseDottedAddress("127.0.0.1", &address));
  EXPECT_EQ(nettest::Loopback(), address);
  EXPECT_FALSE(net::ParseDottedAddress("localhost", &address));
  // Four parts are required, unlike inet_addr, which accepts "1.2.3" as 1.2.0.3.
  EXPECT_FALSE(net::ParseDottedAddress("1.2.3", &address));
}

}  // namespace
