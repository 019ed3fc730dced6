// Reliable messaging on its own (the host's queues, histories and serial tracking) and on
// the wire against one crafted peer.
#include "net/message/CMessaging.h"

#include "net/NetTestSupport.h"
#include "net/game/CSyncPointManager.h"
#include "net/game/GameMessages.h"
#include "net/packet/PacketFixture.h"
#include "support/net/FakeMatching.h"
#include "support/net/NetWire.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A packed MsgSetLap: its leading 1, the type id, the header and the payload.
enum { ID_SET_LAP = 15, ID_TOTAL_TIME = 13, SET_LAP_BITS = 1 + 8 + 128 + 64 };

class MsgTestUnreliable : public CMessage {
 public:
  explicit MsgTestUnreliable(bool assignSerial) : CMessage("MsgTestUnreliable", assignSerial) {}
  static CMessage* Create(bool assignSerial) { return new MsgTestUnreliable(assignSerial); }
  void SetProperties() override {
    m_typeName = "MsgTestUnreliable";
    m_routing = ROUTING_DESTINATIONS;
    m_reliable = false;
  }
};

void RegisterTypes() {
  CMessage::ResetRegistryForTests();
  uint8_t results[net::GAME_MESSAGE_REGISTRATION_STEPS];
  net::RegisterGameMessages(results);
  CMessage::RegisterMessageType("MsgTestUnreliable", &MsgTestUnreliable::Create);
}

std::string SendQueueDump() {
  testing::internal::CaptureStdout();
  CMessaging::Get()->PrintSendQueue();
  return testing::internal::GetCapturedStdout();
}

// How many messages a slot 1 write for the member packs (MsgSetLap only).
int PackedFor(int member, int sequence) {
  NetBitStream stream(CPacketManager::STREAM_CAPACITY);
  if (!CMessaging::Get()->WritePacketData(member, sequence, stream)) return -1;
  return static_cast<int>((stream.GetWritePosition() - 2) / SET_LAP_BITS);
}

class MessagingTest : public NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    RegisterTypes();
    m_matching.reset(new FakeMatching());
    m_matching->SetRoom(1, 1, {1, 17, 33, 49, 65, 81});  // six members: indexes 0 to 5
    ASSERT_EQ(0, CMessaging::Initialize());
  }
  void TearDown() override {
    CMessaging::SetRelayFilter(nullptr);
    CMessaging::Terminate();
    m_matching.reset();
    RegisterTypes();
    NetTest::TearDown();
  }
  void SendLap() { CMessaging::Get()->SendMsg(CMessage::CreateMessage("MsgSetLap", true)); }
  std::unique_ptr<FakeMatching> m_matching;
};

}  // namespace

TEST_F(MessagingTest, PrintSendQueueFormat) {
  EXPECT_EQ("", SendQueueDump());  // nothing for an empty queue
  SendLap();
  SendLap();
  EXPECT_EQ("SQ> [1:0|A:0x1|D:0xFFFFFFFE] [1:1|A:0x1|D:0xFFFFFFFE] \n", SendQueueDump());
  CMessaging::Get()->ReceiveMessage(ArrivingSetLap(17, 4, 0x1));
  testing::internal::CaptureStdout();
  CMessaging::Get()->PrintRecvQueue();
  EXPECT_EQ("RQ> [17:4|A:0x1|D:0x1] \n", testing::internal::GetCapturedStdout());
}

TEST_F(MessagingTest, SerialGapsAreTrackedAndDuplicatesDropped) {
  CMessaging* messaging = CMessaging::Get();
  messaging->ReceiveMessage(ArrivingSetLap(17, 5, 0x1));
  messaging->ReceiveMessage(ArrivingSetLap(17, 8, 0x1));
  EXPECT_TRUE(messaging->IsMissing(17, 6));
  EXPECT_TRUE(messaging->IsMissing(17, 7));
  EXPECT_EQ(2u, messaging->GetMissingCount());
  messaging->ReceiveMessage(ArrivingSetLap(17, 6, 0x1));
  EXPECT_FALSE(messaging->IsMissing(17, 6));
  messaging->ReceiveMessage(ArrivingSetLap(17, 8, 0x1));  // a second copy
  EXPECT_EQ(3u, messaging->GetRecvQueueSize());
}

TEST_F(MessagingTest, MessagesOfMembersSharingHashBitsStayApart) {
  // Members 65 and 81 (indexes 4 and 5) have mask & 0xF == 0: one 16-bit hash for both.
  CMessaging* messaging = CMessaging::Get();
  messaging->ReceiveMessage(ArrivingSetLap(65, 3, 0x1));
  messaging->ReceiveMessage(ArrivingSetLap(81, 3, 0x1));
  messaging->ReceiveMessage(ArrivingSetLap(17, 1, 0x1));
  messaging->ReceiveMessage(ArrivingSetLap(17, 4097, 0x1));  // 4096 apart: the same 12 serial bits
  EXPECT_EQ(4u, messaging->GetRecvQueueSize());
  // The host relays both to member 17; an acknowledgement of the packet that carried only
  // the first marks only the first.
  messaging->ReceiveMessage(ArrivingSetLap(65, 9, 0xFFFFFFFF & ~0x10u));
  ASSERT_EQ(1, PackedFor(17, 1));
  messaging->ReceiveMessage(ArrivingSetLap(81, 9, 0xFFFFFFFF & ~0x20u));
  messaging->ProcessAcknowledgedPacket(17, 1);
  EXPECT_EQ("SQ> [65:9|A:0x3|D:0xFFFFFFEF] [81:9|A:0x1|D:0xFFFFFFDF] \n", SendQueueDump());
}

TEST_F(MessagingTest, LostPacketsMessagesGoAgainToThatMemberOnly) {
  SendLap();
  EXPECT_EQ(1, PackedFor(17, 1));
  EXPECT_EQ(1, PackedFor(33, 1));
  EXPECT_EQ(0, PackedFor(17, 2));  // sent and waiting for its fate
  CMessaging::Get()->ProcessLostPacket(17, 1);
  EXPECT_EQ(0, PackedFor(33, 2));
  EXPECT_EQ(1, PackedFor(17, 3));
  CMessaging::Get()->ProcessLostPacket(17, 2);  // a packet that carried nothing of it
  EXPECT_EQ(0, PackedFor(17, 4));
}

TEST_F(MessagingTest, HostDeliversItsOwnLoopbackMessageInTheFrameItIsQueued) {
  CMessaging::Get()->SendMsg(CMessage::CreateMessage("MsgCarControl", true));
  CMessaging::Get()->ProcessSendQueue();
  EXPECT_NE(nullptr, CMessaging::Get()->GetMessageFromQueue("MsgCarControl"));
  CMessaging::Get()->ProcessSendQueue();
  EXPECT_EQ(1u, CMessaging::Get()->GetRecvQueueSize());
  EXPECT_FALSE(CMessaging::Get()->AreMessagesAcknowledged("MsgCarControl"));
}

TEST_F(MessagingTest, SendMsgToTheLocalMemberNeverUsesTheNetwork) {
  CMessaging::Get()->SendMsgTo(CMessage::CreateMessage("MsgSyncPing", true), 1);
  EXPECT_EQ(0u, CMessaging::Get()->GetSendQueueSize());
  CMessage* ping = CMessaging::Get()->GetMessageFromQueue("MsgSyncPing");
  ASSERT_NE(nullptr, ping);
  ping->SetHandled(true);
  CMessaging::Get()->ProcessRecvQueue();
  EXPECT_EQ(0u, CMessaging::Get()->GetRecvQueueSize());
}

TEST_F(MessagingTest, SendMsgToAMemberAddressesThatMemberOnly) {
  CMessaging::Get()->SendMsgTo(CMessage::CreateMessage("MsgCarControl", true), 33);  // loopback type
  CMessaging::Get()->SendMsgToServer(CMessage::CreateMessage("MsgSetLap", true));
  EXPECT_EQ("SQ> [1:0|A:0x1|D:0x4] [1:1|A:0x1|D:0x1] \n", SendQueueDump());
  CMessaging::Get()->ProcessSendQueue();
  EXPECT_EQ(nullptr, CMessaging::Get()->GetMessageFromQueue("MsgCarControl"));  // not for the host
  EXPECT_GT(PackedFor(33, 1), 0);
  EXPECT_EQ(0, PackedFor(17, 1));
}

TEST_F(MessagingTest, HostileSerialGapsAreBounded) {
  CMessaging* messaging = CMessaging::Get();
  messaging->ReceiveMessage(ArrivingSetLap(17, 0, 0x1));
  messaging->ReceiveMessage(ArrivingSetLap(17, 0x7FFFFFFF, 0x1));
  EXPECT_EQ(static_cast<size_t>(CMessaging::SERIAL_WINDOW - 1), messaging->GetMissingCount());
}

TEST_F(MessagingTest, FarApartSerialsFromOneSenderStayInsideItsWindow) {
  const size_t window = CMessaging::SERIAL_WINDOW;
  CMessaging* messaging = CMessaging::Get();
  // Upward jumps, downward jumps below the first serial, and both ends of the serial range.
  const int32_t serials[] = {0,      100000,  200000,    -100000,  300000, -5000000, 400000,
                             INT32_MIN, 500000, INT32_MAX, 1000000, 2000000, -300000};
  for (int32_t serial : serials) {
    messaging->ReceiveMessage(ArrivingSetLap(17, serial, 0x1));
    EXPECT_LE(messaging->GetMissingCount(), window - 1) << "after serial " << serial;
  }
  EXPECT_EQ(window - 1, messaging->GetMissingCount());
  // Each sender has a window of its own.
  messaging->ReceiveMessage(ArrivingSetLap(33, 0, 0x1));
  messaging->ReceiveMessage(ArrivingSetLap(33, 1 << 30, 0x1));
  EXPECT_EQ(2 * (window - 1), messaging->GetMissingCount());

  // Inside the newest window a gap is still awaited and taken once; below it a serial is
  // taken as received and dropped.
  const size_t queued = messaging->GetRecvQueueSize();
  const int32_t top = INT32_MAX;
  const int32_t floor = top - static_cast<int32_t>(window - 1);
  EXPECT_TRUE(messaging->IsMissing(17, top - 1));
  EXPECT_TRUE(messaging->IsMissing(17, floor));
  EXPECT_FALSE(messaging->IsMissing(17, floor - 1));
  messaging->ReceiveMessage(ArrivingSetLap(17, floor, 0x1));
  messaging->ReceiveMessage(ArrivingSetLap(17, floor, 0x1));
  messaging->ReceiveMessage(ArrivingSetLap(17, floor - 1, 0x1));
  messaging->ReceiveMessage(ArrivingSetLap(17, 7, 0x1));
  EXPECT_EQ(queued + 1, messaging->GetRecvQueueSize());
}

TEST_F(MessagingTest, ReorderedAndRepeatedHonestSerialsAreEachTakenOnce) {
  CMessaging* messaging = CMessaging::Get();
  // Swapped neighbours, a late one, repeats, and a gap that just fits the window.
  const int32_t window = CMessaging::SERIAL_WINDOW;
  const int32_t arrivals[] = {3, 2, 5, 4, 4, 8, 6, 7, 3, 1, 0, 9, 9 + window - 1, 10, 9 + window - 2, 11};
  for (int32_t serial : arrivals) messaging->ReceiveMessage(ArrivingSetLap(17, serial, 0x1));
  EXPECT_EQ(14u, messaging->GetRecvQueueSize());
  EXPECT_EQ(static_cast<size_t>(window - 2 - 3), messaging->GetMissingCount());  // 12 .. 9 + window - 3
  EXPECT_TRUE(messaging->IsMissing(17, 12));
  EXPECT_TRUE(messaging->IsMissing(17, 6 + window));
}

// On the wire: the library hosts, member 17 is a crafted peer.
class MessagingWireTest : public PacketTest {
 protected:
  void SetUp() override {
    PacketTest::SetUp();
    RegisterTypes();
  }
  void TearDown() override {
    CMessaging::SetRelayFilter(nullptr);
    CMessaging::Terminate();
    PacketTest::TearDown();
    RegisterTypes();
  }
  void StartMessaging() {
    StartRoom();
    ASSERT_EQ(0, CMessaging::Initialize());
    s_writeResult = false;  // slot 5 stays out of the library's packets
  }
  // A packet from 17 whose slot 1 carries the messages.
  static std::vector<uint8_t> MessagePacket(uint32_t sequence, const std::vector<NetWire>& messages) {
    NetWire wire = Header(sequence, 0, 0, 17, 1, 0xFF);
    wire.Bit(false).Bit(true).Bit(true);  // slot 0 absent; slot 1 present, its data begins with 1
    for (const NetWire& message : messages) {
      wire.Bit(true);
      for (bool bit : message.BitList()) wire.Bit(bit);
    }
    wire.Bit(false);
    for (int slot = 2; slot < 8; ++slot) wire.Bit(false);
    return wire.Packed();
  }
};

TEST_F(MessagingWireTest, UnreliableMessageQueuedWithoutARoundIsNeverSent) {
  StartMessaging();
  Frame(100);
  CMessaging::Get()->SendMsg(CMessage::CreateMessage("MsgTestUnreliable", true));
  Frame(10);  // no round in this frame: the message is dropped at its end
  Frame(63);
  SentPacket packet;
  ASSERT_TRUE(NextSent(&packet));
  ASSERT_TRUE(NextSent(&packet));
  EXPECT_FALSE(packet.slotPresent[1]);
  CMessaging::Get()->SendMsg(CMessage::CreateMessage("MsgTestUnreliable", true));
  Frame(63);
  ASSERT_TRUE(NextSent(&packet));
  EXPECT_TRUE(packet.slotPresent[1]);
}

TEST_F(MessagingWireTest, OracleDecodesSlotOneAndSlotFour) {
  StartMessaging();
  GetSyncPointMgr()->RegisterDataStream(CPacketManager::PACKET_SLOT_SYNC_POINTS);
  GetOnline()->SetIsOnlineGame(true);
  Deliver({SlotFivePacket(1, 0)});  // the peer's slot bitmap: all slots
  EXPECT_FALSE(GetSyncPointMgr()->TestSyncPoint(1, 0xFFFFFFFF));
  MsgSetLap* lap = static_cast<MsgSetLap*>(CMessage::CreateMessage("MsgSetLap", true));
  lap->Set(0, 1);
  CMessaging::Get()->SendMsg(lap);
  Frame(100);
  SentPacket packet;
  ASSERT_TRUE(NextSent(&packet));
  std::string expected =
      "seq=1 ack=1 bits=0x1 sender=1 dest=17 slots=0x32\n"
      "msg type=15 serial=0 dest=0xfffffffe sender=1 typeword=15 payload=0000000001000000\n"
      "sync id=1 released=0\nflags 0=1";
  for (int index = 1; index < 32; ++index) expected += " " + std::to_string(index) + "=0";
  const std::string decoded = RunNetOracle("../../netpeer/oracle/packets.py", packet.bytes);
  EXPECT_EQ(0u, decoded.find(expected + "\nend ")) << decoded;
}

TEST_F(MessagingWireTest, UnknownTypeFromAPeerDropsThePacketUnacknowledged) {
  StartMessaging();
  NetWire good, unknown;
  good.Message(ID_SET_LAP, 1, 0x1, 17, std::vector<uint8_t>(8, 0));
  unknown.Message(200, 2, 0x1, 17, std::vector<uint8_t>(8, 0));
  const std::vector<NetWire> both = {good, unknown};
  Deliver({MessagePacket(1, both)});
  EXPECT_EQ(1u, CMessaging::Get()->GetRecvQueueSize());  // the one before it was taken
  EXPECT_EQ(0u, GetPacketManager()->GetMemberInfo(17)->remoteSequence);
  // The sender sends both again in a later packet (the good one now as a duplicate): the
  // packet is dropped again, and later packets still go on.
  NetWire cut;
  cut.Message(ID_SET_LAP, 3, 0x1, 17, std::vector<uint8_t>(3, 0));  // payload cut short
  Deliver({MessagePacket(2, both), MessagePacket(3, {cut}), MessagePacket(4, {good})});
  EXPECT_EQ(1u, CMessaging::Get()->GetRecvQueueSize());
  EXPECT_EQ(4u, GetPacketManager()->GetMemberInfo(17)->remoteSequence);
  EXPECT_EQ(0x1u, GetPacketManager()->GetMemberInfo(17)->acknowledgementBits);
}

TEST_F(MessagingWireTest, HostTakesFromAMemberOnlyItsOwnMessages) {
  StartMessaging();
  NetWire forged, own;
  forged.Message(ID_TOTAL_TIME, 1, 0xFFFFFFFF, 33, std::vector<uint8_t>(8, 0));
  own.Message(ID_TOTAL_TIME, 1, 0xFFFFFFFF, 17, std::vector<uint8_t>(8, 0));
  Deliver({MessagePacket(1, {forged, own})});
  CMessage* taken = CMessaging::Get()->GetMessageFromQueue("MsgTotalTime");
  ASSERT_NE(nullptr, taken);
  EXPECT_EQ(17, taken->GetSender());
  taken->SetHandled(true);
  EXPECT_EQ(nullptr, CMessaging::Get()->GetMessageFromQueue("MsgTotalTime"));
}

// Mended: a member flooding the host with messages to relay has at most RELAY_LIMIT of
// them waiting in the host's queue, and the host's own messages are packed first, so the
// flood neither grows the host's memory nor keeps the host's message out of the packet.
TEST_F(MessagingTest, AFloodToRelayIsBoundedAndLeavesTheHostsOwnMessageItsRoom) {
  for (int32_t serial = 1; serial <= 2 * CMessaging::RELAY_LIMIT; ++serial) {
    CMessaging::Get()->ReceiveMessage(ArrivingSetLap(17, serial, 0xFFFFFFFFu));
  }
  EXPECT_EQ(static_cast<int>(CMessaging::RELAY_LIMIT), CMessaging::Get()->CountQueuedFrom(17));
  SendLap();
  EXPECT_GT(PackedFor(33, 1), 1);
  CMessaging::Get()->ProcessAcknowledgedPacket(33, 1);
  // The host's own message (sender 1) is acknowledged by 33 (bit 2) with the first packet.
  const std::string dump = SendQueueDump();
  const size_t own = dump.find("[1:");
  ASSERT_NE(std::string::npos, own) << dump;
  EXPECT_NE(std::string::npos, dump.substr(own, dump.find(']', own) - own).find("|A:0x5|")) << dump.substr(own, 40);
}

// Mended: the host asks the relay filter, with the kind and the creator, before it relays
// a member's message; a refused one still reaches the host itself, whose game judges it.
TEST_F(MessagingTest, TheHostRelaysOnlyWhatTheRelayFilterLets) {
  CMessaging::SetRelayFilter([](const std::string& kind, int creator) { return !(kind == "MsgSetLap" && creator == 17); });
  CMessaging* messaging = CMessaging::Get();
  messaging->ReceiveMessage(ArrivingSetLap(17, 1, 0xFFFFFFFFu));
  messaging->ReceiveMessage(ArrivingSetLap(33, 1, 0xFFFFFFFFu));
  EXPECT_EQ(0, messaging->CountQueuedFrom(17));
  EXPECT_EQ(1, messaging->CountQueuedFrom(33));
  EXPECT_EQ(2u, messaging->GetRecvQueueSize());
}

// Mended: at most RECV_LIMIT messages of one sender wait to be read; its newest beyond
// them are dropped, what it sent first stays, the other senders' messages still arrive,
// and once the game has read them the sender has its room again.
TEST_F(MessagingTest, EachSendersWaitingMessagesAreBounded) {
  CMessaging* messaging = CMessaging::Get();
  const int limit = CMessaging::RECV_LIMIT;
  for (int32_t serial = 1; serial <= limit + 100; ++serial) messaging->ReceiveMessage(ArrivingSetLap(17, serial, 0x1));
  EXPECT_EQ(limit, messaging->CountReceivedFrom(17));
  EXPECT_EQ(static_cast<size_t>(limit), messaging->GetRecvQueueSize());
  messaging->ReceiveMessage(ArrivingSetLap(33, 1, 0x1));
  EXPECT_EQ(1, messaging->CountReceivedFrom(33));
  CMessage* first = messaging->GetMessageFromQueue("MsgSetLap");
  ASSERT_NE(nullptr, first);
  EXPECT_EQ(1, first->GetSerial());
  while (CMessage* message = messaging->GetMessageFromQueue("MsgSetLap")) message->SetHandled(true);
  messaging->ProcessRecvQueue();
  EXPECT_EQ(0, messaging->CountReceivedFrom(17));
  EXPECT_EQ(0u, messaging->GetRecvQueueSize());
  messaging->ReceiveMessage(ArrivingSetLap(17, limit + 101, 0x1));
  EXPECT_EQ(1, messaging->CountReceivedFrom(17));
}
