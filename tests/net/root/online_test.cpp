// The network root: answers outside an online game, disconnect reports, the frame counter
// and clock synchronisation against a host on loopback, on the scripted clock.
#include "net/connection/ConnectionFixture.h"
#include "net/core/NetFrame.h"
#include "net/root/COnlineImpl.h"

#include <gtest/gtest.h>

using nettest::Frame;
using nettest::TestPeer;

namespace {

class OnlineTest : public ConnectionTest {
 protected:
  COnlineImpl* Online() { return static_cast<COnlineImpl*>(GetOnline()); }
  int EventData(int id) {
    int data = -1;
    GetOnline()->m_eventQueue.GetEventData(id, &data, sizeof data);
    GetOnline()->m_eventQueue.ConsumeEvent(id);
    return data;
  }
  // The peer acts as host: each request is answered 10 ms later with the host's time,
  // ahead of the client's (by 1000 ms unless said), at the midpoint of the round trip.
  void AnswerRequests(TestPeer& host, int count, uint32_t ahead = 1000) {
    for (int i = 0; i < count; ++i) {
      Frame request;
      ASSERT_TRUE(host.ReceiveType(PACKET_TYPE_CLOCK_SYNC, &request));
      ASSERT_EQ(12u, request.payload.size());
      std::vector<uint8_t> answer = request.payload;
      const uint32_t hostTime = uint32_t(nettest::Le32(answer, 0)) + ahead + 5;
      for (int b = 0; b < 4; ++b) answer[4 + b] = static_cast<uint8_t>(hostTime >> (8 * b));
      nettest::AdvanceClock(10);
      host.SendFrame(UdpPort(), PACKET_TYPE_CLOCK_SYNC, answer);
    }
  }
};

}  // namespace

TEST_F(OnlineTest, OutsideAnOnlineGameThisDeviceIsTheHost) {
  EXPECT_TRUE(GetOnline()->IsServer());
  EXPECT_EQ(1, GetOnline()->GetLocalMemberId());
  EXPECT_EQ(0, GetOnline()->GetPing());
  EXPECT_TRUE(GetOnline()->IsTimeSynced());
  EXPECT_EQ(GetOnline(), COnline::GetInstance());
  EXPECT_TRUE(GetOnline()->IsNetworkConnected());
}

TEST_F(OnlineTest, DisconnectReportsCarryTheCauseOrTheValue) {
  struct Case {
    COnline::tDisconnectCause cause;
    uint32_t value;
    int event;
    int data;
  };
  const Case cases[] = {{COnline::DISCONNECT_CAUSE_NONE, 0, COnline::EVENT_DISCONNECTED, 0},
                        {COnline::DISCONNECT_CAUSE_HOST_TIMEOUT, 0, COnline::EVENT_DISCONNECTED_CAUSE, 5},
                        {COnline::DISCONNECT_CAUSE_BLUETOOTH, 1, COnline::EVENT_DISCONNECTED, 1}};
  for (const Case& c : cases) {
    GetOnline()->ReportDisconnect(c.cause, c.value);
    EXPECT_EQ(c.data, EventData(c.event));
    EXPECT_FALSE(GetOnline()->m_eventQueue.HasEvents());
  }
  Online()->SignIn();
  EXPECT_TRUE(GetOnline()->m_eventQueue.HasEventOccured(COnline::EVENT_SIGNED_IN, true));
}

TEST_F(OnlineTest, FramesAndNetworkTimeAdvanceOnlyInReceivePackets) {
  Online()->Initialize();
  const uint32_t frame = net::GetFrameCounter();
  nettest::AdvanceClock(250);
  EXPECT_EQ(frame, net::GetFrameCounter());
  GetOnline()->ReceivePackets();
  EXPECT_EQ(frame + 1, net::GetFrameCounter());
  EXPECT_EQ(250, GetOnline()->GetNetworkTime());
  EXPECT_EQ(250, net::GetFrameNetworkTime());
  StartStack();
  EXPECT_EQ("kestr-test", GetOnline()->GetPlayerName());
}

TEST_F(OnlineTest, ElapsedTimerRestartsWhenItFires) {
  Online()->Initialize();
  nettest::AdvanceClock(999);
  EXPECT_FALSE(Online()->ElapsedTimeMs(1000));
  nettest::AdvanceClock(1);
  EXPECT_TRUE(Online()->ElapsedTimeMs(1000));
  nettest::AdvanceClock(999);
  EXPECT_FALSE(Online()->ElapsedTimeMs(1000));
}

TEST_F(OnlineTest, ClientSyncsToTheHostAfterTwentySamples) {
  TestPeer host;
  ConnectAsClient(host);
  Online()->Initialize();
  GetOnline()->SetIsOnlineGame(true);
  EXPECT_FALSE(GetOnline()->IsServer());
  GetOnline()->SyncTime();
  EXPECT_FALSE(GetOnline()->IsTimeSynced());
  AnswerRequests(host, 19);
  // The 19th answer brings one further request, and no synchronisation yet.
  Frame outstanding;
  ASSERT_TRUE(host.ReceiveType(PACKET_TYPE_CLOCK_SYNC, &outstanding));
  EXPECT_FALSE(GetOnline()->IsTimeSynced());
  const int32_t before = GetOnline()->ComputeNetworkTime();
  std::vector<uint8_t> answer = outstanding.payload;
  const uint32_t hostTime = uint32_t(nettest::Le32(answer, 0)) + 1000 + 5;
  for (int b = 0; b < 4; ++b) answer[4 + b] = static_cast<uint8_t>(hostTime >> (8 * b));
  nettest::AdvanceClock(10);
  host.SendFrame(UdpPort(), PACKET_TYPE_CLOCK_SYNC, answer);
  ASSERT_TRUE(nettest::WaitUntil([&] { return GetOnline()->IsTimeSynced(); }));
  // The host's clock now reads the client's old network time + 1000; allowed error: half
  // the round trip plus 2 ms.
  const int32_t hostNow = before + 10 + 1000;
  EXPECT_LE(std::abs(GetOnline()->ComputeNetworkTime() - hostNow), 5 + 2);
  // Replies after synchronisation are dropped.
  host.SendFrame(UdpPort(), PACKET_TYPE_CLOCK_SYNC, answer);
  Flush(host);
  EXPECT_EQ(hostNow, GetOnline()->ComputeNetworkTime());
}

// Mended: in a room every member is connected to every other, and only the server's
// answers set a client's clock; twenty answers from another member change nothing.
TEST_F(OnlineTest, ClockAnswersFromAMemberOtherThanTheServerAreIgnored) {
  TestPeer host;
  ConnectAsClient(host);
  TestPeer member;
  ASSERT_EQ(0, GetConnectionMgr()->Connect(33, PeerId(member)));
  nettest::AdvanceClock(63);
  Update();
  std::vector<uint8_t> request;
  ASSERT_TRUE(ReceiveControl(member, CONTROL_CONNECT_REQUEST, &request));
  member.SendFrame(UdpPort(), PACKET_TYPE_CONNECTION_CONTROL,
                   nettest::Handshake(CONTROL_CONNECT_RESPONSE, 33, 17, nettest::Le64(request, 9)));
  ASSERT_TRUE(ReceiveControl(member, CONTROL_CONNECT_FINALIZE, &request));
  Update();
  ASSERT_TRUE(GetConnectionMgr()->IsConnected(33));
  Online()->Initialize();
  GetOnline()->SetIsOnlineGame(true);
  GetOnline()->SyncTime();
  const int32_t before = GetOnline()->ComputeNetworkTime();
  std::vector<uint8_t> answer(12, 0);
  for (int b = 0; b < 4; ++b) answer[4 + b] = static_cast<uint8_t>(uint32_t(before + 50000) >> (8 * b));
  for (int i = 0; i < 20; ++i) member.SendFrame(UdpPort(), PACKET_TYPE_CLOCK_SYNC, answer);
  Flush(member);
  EXPECT_FALSE(GetOnline()->IsTimeSynced());
  EXPECT_EQ(before, GetOnline()->ComputeNetworkTime());
  // The server's answers still do.
  AnswerRequests(host, 20);
  EXPECT_TRUE(nettest::WaitUntil([&] { return GetOnline()->IsTimeSynced(); }));
}

TEST_F(OnlineTest, UnansweredClientAsksOncePerSecondOfNetworkTime) {
  TestPeer host;
  ConnectAsClient(host);
  Online()->Initialize();
  GetOnline()->SetIsOnlineGame(true);
  GetOnline()->SyncTime();
  Frame request;
  ASSERT_TRUE(host.ReceiveType(PACKET_TYPE_CLOCK_SYNC, &request));
  for (int step = 0; step < 10; ++step) {
    nettest::AdvanceClock(100);
    GetOnline()->ReceivePackets();
    GetOnline()->Update(16.0f);
    GetOnline()->Update(16.0f);
  }
  nettest::AdvanceClock(1);
  GetOnline()->ReceivePackets();
  GetOnline()->Update(16.0f);
  GetOnline()->Update(16.0f);
  Flush(host);
  int requests = 0;
  for (const Frame& frame : host.Skipped()) requests += frame.type == PACKET_TYPE_CLOCK_SYNC;
  EXPECT_EQ(1, requests);
  // A second SyncTime starts over: a new request at once.
  GetOnline()->SyncTime();
  ASSERT_TRUE(host.ReceiveType(PACKET_TYPE_CLOCK_SYNC, &request));
  EXPECT_FALSE(GetOnline()->IsTimeSynced());
}

// Network time is the host's and may stand anywhere on the 32-bit circle: a request made
// just before it wraps is still retried a second later.
TEST_F(OnlineTest, TheRetryComesASecondLaterAcrossTheWrapOfTheNetworkTime) {
  TestPeer host;
  ConnectAsClient(host);
  Online()->Initialize();
  GetOnline()->SetIsOnlineGame(true);
  GetOnline()->SyncTime();
  const uint32_t target = 0x7FFFFFFFu - 500;
  AnswerRequests(host, 20, target - static_cast<uint32_t>(GetOnline()->ComputeNetworkTime()) - 200);
  ASSERT_TRUE(nettest::WaitUntil([&] { return GetOnline()->IsTimeSynced(); }));
  ASSERT_GT(GetOnline()->ComputeNetworkTime(), 0x7FFFFFFF - 1000);
  Flush(host);
  GetOnline()->SyncTime();  // asks at once, just before the wrap
  Frame request;
  ASSERT_TRUE(host.ReceiveType(PACKET_TYPE_CLOCK_SYNC, &request));
  nettest::AdvanceClock(1100);
  GetOnline()->ReceivePackets();
  ASSERT_LT(GetOnline()->ComputeNetworkTime(), 0);
  GetOnline()->Update(16.0f);
  GetOnline()->Update(16.0f);
  Flush(host);
  int requests = 0;
  for (const Frame& frame : host.Skipped()) requests += frame.type == PACKET_TYPE_CLOCK_SYNC;
  EXPECT_EQ(1, requests);
}

TEST_F(OnlineTest, HostAnswersConnectedMembersWithItsTime) {
  TestPeer client;
  AcceptAsServer(client);
  Online()->Initialize();
  GetOnline()->SetIsOnlineGame(true);
  nettest::AdvanceClock(77);
  const std::vector<uint8_t> request = {1, 2, 3, 4, 0, 0, 0, 0, 9, 9, 9, 9};
  client.SendFrame(UdpPort(), PACKET_TYPE_CLOCK_SYNC, request);
  Frame answer;
  ASSERT_TRUE(client.ReceiveType(PACKET_TYPE_CLOCK_SYNC, &answer));
  ASSERT_EQ(12u, answer.payload.size());
  EXPECT_EQ(0x04030201, nettest::Le32(answer.payload, 0));
  EXPECT_EQ(GetOnline()->ComputeNetworkTime(), nettest::Le32(answer.payload, 4));
  EXPECT_EQ(0x09090909, nettest::Le32(answer.payload, 8));
  // Wrong lengths and strangers get nothing.
  client.SendFrame(UdpPort(), PACKET_TYPE_CLOCK_SYNC, std::vector<uint8_t>(11, 0));
  TestPeer stranger;
  stranger.SendFrame(UdpPort(), PACKET_TYPE_CLOCK_SYNC, request);
  Flush(client);
  Flush(stranger);
  for (const Frame& frame : client.Skipped()) EXPECT_NE(PACKET_TYPE_CLOCK_SYNC, frame.type);
  for (const Frame& frame : stranger.Skipped()) EXPECT_NE(PACKET_TYPE_CLOCK_SYNC, frame.type);
}
