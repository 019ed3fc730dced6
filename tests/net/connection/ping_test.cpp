// Ping requests are echoed; answers feed the round-trip series behind GetServerPing.
#include "net/connection/ConnectionFixture.h"

#include <gtest/gtest.h>

using nettest::Frame;
using nettest::TestPeer;

namespace {
class PingTest : public ConnectionTest {};
}  // namespace

TEST_F(PingTest, RequestIsEchoedWithOnlyTheFlagCleared) {
  StartStack();
  TestPeer anyone;
  const std::vector<uint8_t> request = nettest::Ping(4, 17, 12345, true);
  anyone.SendFrame(UdpPort(), PACKET_TYPE_PING, request);
  Frame echo;
  ASSERT_TRUE(anyone.ReceiveType(PACKET_TYPE_PING, &echo));
  std::vector<uint8_t> expected = request;
  // Three 32-bit fields fill bytes 0 to 11, which puts the request flag at byte 12.
  expected[12] = 0;
  EXPECT_EQ(expected, echo.payload);
  // One byte short of the 16-byte message, so no echo may come back.
  anyone.SendFrame(UdpPort(), PACKET_TYPE_PING, std::vector<uint8_t>(request.begin(), request.begin() + 15));
  EXPECT_TRUE(anyone.Receive(0.2).empty());
}

TEST_F(PingTest, ServerPingAveragesAcceptedAnswersInOrder) {
  TestPeer server;
  ConnectAsClient(server);
  const int32_t now = GetOnline()->ComputeNetworkTime();
  struct Answer {
    int32_t sequence;
    int32_t roundTrip;
  };
  // 3 after 7 and a round trip over 3000 ms are left out.
  for (const Answer& answer : {Answer{7, 40}, Answer{3, 10}, Answer{8, 50}, Answer{9, 3001}, Answer{9, 61}}) {
    server.SendFrame(UdpPort(), PACKET_TYPE_PING, nettest::Ping(answer.sequence, 17, now - answer.roundTrip, false));
  }
  Flush(server);
  // Accepted are 40, 50 and 61: 151 / 3 gives 50 in whole milliseconds. The refused 3001 must not
  // use up sequence 9, or the 61 after it would be dropped too and the average would be 45.
  EXPECT_EQ(50, GetConnectionMgr()->GetServerPing());
  GetOnline()->SetIsOnlineGame(true);
  EXPECT_EQ(50, GetOnline()->GetPing());
}

TEST_F(PingTest, ServerPingOnTheServerIsZero) {
  TestPeer client;
  AcceptAsServer(client);
  // A well-formed answer with a 20 ms round trip, so the zero below is not for want of an answer.
  client.SendFrame(UdpPort(), PACKET_TYPE_PING, nettest::Ping(1, 1, GetOnline()->ComputeNetworkTime() - 20, false));
  Flush(client);
  EXPECT_EQ(0, GetConnectionMgr()->GetServerPing());
}
