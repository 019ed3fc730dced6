// A connection response assigns the local member id on the receiver thread, while the
// render thread keeps reading the provider's ids (ThreadSanitizer reports a plain field
// written there as a data race).
#include "net/matching/LocalMatchingFixture.h"

#include "net/connection/CConnectionManager.h"
#include "net/connection/ConnectionPackets.h"
#include "net/transport/CTransportManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class MemberIdThreadTest : public LocalMatchingTest {};

}  // namespace

TEST_F(MemberIdThreadTest, AnAssignedIdArrivesWhileTheRenderThreadReadsIt) {
  Start();
  nettest::TestPeer server;
  ASSERT_EQ(0, GetConnectionMgr()->Connect(1, UdpId(server.Port())));
  nettest::AdvanceClock(63);
  GetConnectionMgr()->Update();
  nettest::Frame request;
  ASSERT_TRUE(server.ReceiveType(PACKET_TYPE_CONNECTION_CONTROL, &request));
  ASSERT_EQ(CONTROL_CONNECT_REQUEST, request.payload[0]);
  const uint16_t port = GetTransportMgr()->GetListenNetworkId(TRANSPORT_TYPE_UDP).m_udpPort;
  server.SendFrame(port, PACKET_TYPE_CONNECTION_CONTROL,
                   nettest::Handshake(CONTROL_CONNECT_RESPONSE, 1, 5, nettest::Le64(request.payload, 9)));
  // The render thread's reads, as every frame makes them, until the id has come.
  EXPECT_TRUE(nettest::WaitUntil([&] { return m_local->GetMemberId() == 5 && !m_local->IsServer(); }));
}
