// Keep-alive, lag and time-out on the scripted clock: nothing waits for real time.
#include "net/connection/ConnectionFixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <ctime>

#include "net/connection/ConnectionPackets.h"

using nettest::Frame;
using nettest::TestPeer;

namespace {
class LivenessTest : public ConnectionTest {};
}  // namespace

TEST_F(LivenessTest, SilenceBringsKeepAlivesThenOneLagEventThenTheTimeOut) {
  TestPeer server;
  ConnectAsClient(server);
  // The receiver thread sends a keep-alive once 2000 ms passed without traffic.
  nettest::AdvanceClock(2001);
  Frame keepAlive;
  ASSERT_TRUE(server.ReceiveType(PACKET_TYPE_KEEP_ALIVE, &keepAlive));
  EXPECT_TRUE(keepAlive.payload.empty());

  Update();
  EXPECT_FALSE(GetConnectionMgr()->m_eventQueue.HasEventOccured(CConnectionManager::EVENT_CONNECTION_LAGGING, false));
  nettest::AdvanceClock(1);
  Update();
  EXPECT_TRUE(HasEvent(CConnectionManager::EVENT_CONNECTION_LAGGING, 1));
  for (int i = 0; i < 5; ++i) {
    nettest::AdvanceClock(100);
    Update();
  }
  EXPECT_FALSE(GetConnectionMgr()->m_eventQueue.HasEventOccured(CConnectionManager::EVENT_CONNECTION_LAGGING, false));

  // Heard again: the flag clears once the last lagging update is over 1000 ms old, and a
  // new silence lags again.
  Flush(server);
  Update();
  nettest::AdvanceClock(1001);
  Update();
  nettest::AdvanceClock(1);
  Update();
  {
    ConnectionsLock hold;
    EXPECT_FALSE(GetConnectionMgr()->GetConnectionByMemberId(1)->IsLagging());
  }

  nettest::AdvanceClock(15001);
  Update();
  EXPECT_EQ(CConnection::STATE_CONNECTED, State(1));
  nettest::AdvanceClock(1);
  Update();
  EXPECT_EQ(-1, State(1));  // timed out, then destroyed in the same update
  EXPECT_TRUE(HasEvent(CConnectionManager::EVENT_CONNECTION_CLOSED, 1));
  int cause = 0;
  EXPECT_EQ(4, GetOnline()->m_eventQueue.GetEventData(COnline::EVENT_DISCONNECTED_CAUSE, &cause, sizeof cause));
  EXPECT_EQ(5, cause);
  std::vector<uint8_t> bye;
  ASSERT_TRUE(ReceiveControl(server, CONTROL_DISCONNECT_PEER, &bye));
  EXPECT_EQ(17, nettest::Le32(bye, 1));
}

TEST_F(LivenessTest, TimeOutOfZeroNeverDropsButLagStillComes) {
  TestPeer server;
  ConnectAsClient(server);
  GetConnectionMgr()->SetConnectionTimeouts(0);
  for (int i = 0; i < 4; ++i) {
    nettest::AdvanceClock(20000);
    Update();
  }
  EXPECT_EQ(CConnection::STATE_CONNECTED, State(1));
  EXPECT_TRUE(HasEvent(CConnectionManager::EVENT_CONNECTION_LAGGING, 1));
}

TEST_F(LivenessTest, APingStampedAtTheEndsOfTheClockIsNoRoundTrip) {
  // The send time is the peer's: one at the far end of the 32-bit clock makes no signed
  // overflow (the sanitizer stops the test on one); the wrapped difference counts as 0.
  CConnection connection;
  const int32_t sequence = CConnection::s_lastSeq + 1;
  for (int32_t sendTime : {INT32_MIN + 200, INT32_MAX}) {
    tMsgPing ping = {sequence, 1, sendTime, 0, {0, 0, 0}};
    connection.ProcessPing(ping);
  }
  EXPECT_EQ(connection.GetRoundTrips().AverageSince(std::clock(), std::clock() + 1), 0);
}
