// The serial windows that drop duplicate messages: the work a message costs, whatever
// serial a sender chose, and a window forgotten when its sender's connection ends.
#include "net/message/CMessaging.h"

#include "net/NetTestSupport.h"
#include "net/connection/ConnectionFixture.h"
#include "net/game/GameMessages.h"
#include "net/message/CMessage.h"
#include "support/net/FakeMatching.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

void RegisterTypes() {
  CMessage::ResetRegistryForTests();
  uint8_t results[net::GAME_MESSAGE_REGISTRATION_STEPS];
  net::RegisterGameMessages(results);
}

class SerialWindowTest : public NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    RegisterTypes();
    m_matching.reset(new FakeMatching());
    m_matching->SetRoom(1, 1, {1, 17, 33});
    ASSERT_EQ(0, CMessaging::Initialize());
  }
  void TearDown() override {
    CMessaging::Terminate();
    m_matching.reset();
    NetTest::TearDown();
  }
  // The window work of a datagram's worth of messages from one sender, each serial the
  // gap above the one before, after a first message at the start serial.
  static uint64_t WorkOfMessages(int sender, int32_t start, int32_t gap, int count) {
    CMessaging* messaging = CMessaging::Get();
    messaging->ReceiveMessage(ArrivingSetLap(sender, start));
    const uint64_t before = messaging->GetSerialWindowWork();
    int64_t serial = start;
    for (int i = 0; i < count; ++i) {
      serial += gap;
      messaging->ReceiveMessage(ArrivingSetLap(sender, static_cast<int32_t>(serial)));
    }
    return messaging->GetSerialWindowWork() - before;
  }
  std::unique_ptr<FakeMatching> m_matching;
};

}  // namespace

// Mended: a message whose serial jumps a whole window above the last one cost the host an
// insertion and an erasure per serial of the gap (4,095 of each); now every message reads
// and writes one word of its sender's window, whatever its gap.
TEST_F(SerialWindowTest, AMessageCostsTheSameWorkAtAGapOfOneAndOfAWholeWindow) {
  const int count = 200;  // as many as one datagram carries
  const uint64_t honest = WorkOfMessages(17, 0, 1, count);
  EXPECT_GT(honest, 0u);
  EXPECT_LE(honest, 2u * count);
  EXPECT_EQ(honest, WorkOfMessages(33, 0, CMessaging::SERIAL_WINDOW, count));
  EXPECT_EQ(honest, WorkOfMessages(49, -2000000000, 1 << 23, count));  // across the sign and the word places
  // The windows keep their meaning: the gaps below each newest serial are awaited.
  EXPECT_EQ(2u * (CMessaging::SERIAL_WINDOW - 1), CMessaging::Get()->GetMissingCount());
  EXPECT_TRUE(CMessaging::Get()->IsMissing(33, count * CMessaging::SERIAL_WINDOW - 1));
  EXPECT_FALSE(CMessaging::Get()->IsMissing(33, (count - 1) * CMessaging::SERIAL_WINDOW));  // below the window
  // Each message was taken once; a repeat of any is dropped.
  EXPECT_EQ(3u * (count + 1), CMessaging::Get()->GetRecvQueueSize());
  CMessaging::Get()->ReceiveMessage(ArrivingSetLap(17, count));
  CMessaging::Get()->ReceiveMessage(ArrivingSetLap(33, count * CMessaging::SERIAL_WINDOW));
  EXPECT_EQ(3u * (count + 1), CMessaging::Get()->GetRecvQueueSize());
}

TEST_F(SerialWindowTest, AForgottenSenderStartsAWindowOfItsOwn) {
  CMessaging* messaging = CMessaging::Get();
  for (int32_t serial = 0; serial < 200; ++serial) messaging->ReceiveMessage(ArrivingSetLap(17, serial));
  messaging->ReceiveMessage(ArrivingSetLap(17, 5));
  EXPECT_EQ(200u, messaging->GetRecvQueueSize());
  messaging->ForgetSender(17);
  messaging->ReceiveMessage(ArrivingSetLap(17, 5));
  messaging->ReceiveMessage(ArrivingSetLap(17, 5));
  EXPECT_EQ(201u, messaging->GetRecvQueueSize());
  EXPECT_EQ(0u, messaging->GetMissingCount());
}

namespace {

class SerialWindowConnectionTest : public ConnectionTest {
 protected:
  void SetUp() override {
    ConnectionTest::SetUp();
    RegisterTypes();
  }
  void TearDown() override {
    CMessaging::Terminate();
    ConnectionTest::TearDown();
  }
};

}  // namespace

// Mended: the serials of a member that left were kept for ever, so the next device given
// its id had every message dropped until its serials passed the old ones. The server now
// forgets them when the member's connection ends.
TEST_F(SerialWindowConnectionTest, TheServerForgetsTheSerialsOfAMemberWhoseConnectionEnded) {
  nettest::TestPeer client;
  AcceptAsServer(client);
  ASSERT_EQ(0, CMessaging::Initialize());
  CMessaging* messaging = CMessaging::Get();
  for (int32_t serial = 0; serial < 200; ++serial) messaging->ReceiveMessage(ArrivingSetLap(17, serial));
  m_matching->Update();
  messaging->ReceiveMessage(ArrivingSetLap(17, 3));
  EXPECT_EQ(200u, messaging->GetRecvQueueSize());  // a repeat while the member stays
  GetConnectionMgr()->Disconnect(17, false);
  Update();
  m_matching->Update();
  EXPECT_EQ(0, GetConnectionMgr()->GetConnectionCount(false));
  // The next device with id 17 begins its serials at 0 again.
  messaging->ReceiveMessage(ArrivingSetLap(17, 0));
  messaging->ReceiveMessage(ArrivingSetLap(17, 1));
  EXPECT_EQ(202u, messaging->GetRecvQueueSize());
}

// A client hears the other members through the server: it forgets one's serials when the
// member leaves the room.
TEST_F(SerialWindowConnectionTest, AClientForgetsTheSerialsOfAMemberWhoLeftTheRoom) {
  nettest::TestPeer server;
  ConnectAsClient(server);
  ASSERT_EQ(0, CMessaging::Initialize());
  CMessaging* messaging = CMessaging::Get();
  for (int32_t serial = 0; serial < 200; ++serial) messaging->ReceiveMessage(ArrivingSetLap(33, serial, 0x2));
  messaging->ReceiveMessage(ArrivingSetLap(33, 3, 0x2));
  EXPECT_EQ(200u, messaging->GetRecvQueueSize());
  const int member = 33;
  CMatching::m_eventQueueInternal.AddEvent(CMatching::INTERNAL_MEMBER_LEFT, &member, sizeof member);
  m_matching->Update();
  messaging->ReceiveMessage(ArrivingSetLap(33, 3, 0x2));
  EXPECT_EQ(201u, messaging->GetRecvQueueSize());
}
