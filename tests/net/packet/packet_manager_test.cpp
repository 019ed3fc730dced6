// The packet manager against one peer that speaks crafted packets: sequence validity,
// acknowledgements, loss, slot gating and roll-back, rounds, and the reading rules.
#include "net/packet/PacketFixture.h"

#include "net/NetTestSupport.h"
#include "net/packet/CNetworkEmulation.h"

#include <cstdlib>

#include <gtest/gtest.h>

TEST(PacketSequences, MoreRecentAndOffsetFoldAt16Bits) {
  struct Case {
    uint32_t a, b;
    bool moreRecent;
    int offset;
  } cases[] = {{1, 0, true, 1},         {0, 65535, true, 1},      {65535, 0, false, -1}, {5, 5, false, 0},
               {32768, 0, true, 32768}, {32769, 0, false, -32767}, {0, 32768, false, -32768}, {100, 120, false, -20}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.moreRecent, CPacketManager::SequenceMoreRecent(c.a, c.b)) << c.a << " " << c.b;
    EXPECT_EQ(c.offset, CPacketManager::GetSequenceOffset(c.a, c.b)) << c.a << " " << c.b;
  }
}

TEST_F(PacketTest, FirstPacketHeaderDecodedByTheOracle) {
  StartRoom();
  Frame(100);
  SentPacket packet;
  ASSERT_TRUE(NextSent(&packet));
  const std::string decoded = RunNetOracle("../../netpeer/oracle/packets.py", packet.bytes);
  // Slot 5 is not in the first packet: the peer's slot bitmap is still 7.
  EXPECT_EQ("seq=1 ack=0 bits=0x0 sender=1 dest=17 slots=0x20\nend 112\n", decoded);
}

TEST_F(PacketTest, ValidityTableOfReceivedSequences) {
  StartRoom();
  struct Step {
    uint32_t sequence;
    bool accepted;
  } steps[] = {{32768, true}, {65535, true}, {0, true},  {0, false},  {65535, false},  // 65535 then 0: newer
               {20, true},    {19, true},    {20, false}, {0, true},   // 20 older than 20: bit 20 is never kept
               {10, true},    {10, false},   {21, true},  {60000, false}};
  int value = 0;
  for (const Step& step : steps) {
    s_read.clear();
    Deliver({SlotFivePacket(step.sequence, static_cast<uint8_t>(++value))});
    EXPECT_EQ(step.accepted ? 1u : 0u, s_read.size()) << "sequence " << step.sequence;
  }
  const CPacketManager::tPacketMemberInfo* info = GetPacketManager()->GetMemberInfo(17);
  ASSERT_NE(nullptr, info);
  EXPECT_EQ(21u, info->remoteSequence);
  EXPECT_EQ(0u, info->acknowledgementBits >> 16);
}

TEST_F(PacketTest, AcknowledgementsRunOnceAtTheNextSend) {
  StartRoom();
  Frame(100);
  Frame(63);
  SentPacket first, second;
  ASSERT_TRUE(NextSent(&first));
  ASSERT_TRUE(NextSent(&second));
  ASSERT_EQ(2u, second.sequence);
  Deliver({SlotFivePacket(1, 7, /*ack*/ 2, /*bits*/ 0x3)});
  EXPECT_TRUE(s_acknowledged.empty());  // not before the next SendPackets
  GetOnline()->SendPackets();
  EXPECT_EQ((std::vector<SlotCall>{{17, 2, -1}, {17, 1, -1}}), s_acknowledged);
  Deliver({SlotFivePacket(2, 8, 2, 0x3)});
  Frame(63);
  Frame(63);
  EXPECT_EQ(2u, s_acknowledged.size());
  // The peer's packets are acknowledged back: sequences 1 and 2 in the next header.
  SentPacket third;
  ASSERT_TRUE(NextSent(&third));
  EXPECT_EQ(2u, third.acknowledgement);
  EXPECT_EQ(0x3u, third.bits);
}

TEST_F(PacketTest, UnacknowledgedPacketLostOnceAfterMoreThanASecond) {
  StartRoom();
  Frame(100);  // sequence 1 leaves
  // Frames without a round: the last send time is kept just behind the network time.
  for (int step = 0; step < 10; ++step) {
    nettest::AdvanceClock(100);
    GetOnline()->ReceivePackets();
    GetPacketManager()->SetLastSendTime(GetOnline()->GetNetworkTime());
    GetOnline()->SendPackets();
  }
  EXPECT_TRUE(s_lost.empty());  // exactly 1000 ms: not yet
  nettest::AdvanceClock(1);
  GetOnline()->ReceivePackets();
  GetPacketManager()->SetLastSendTime(GetOnline()->GetNetworkTime());
  GetOnline()->SendPackets();
  EXPECT_EQ((std::vector<SlotCall>{{17, 1, -1}}), s_lost);
  GetOnline()->SendPackets();
  Frame(500);
  EXPECT_EQ(1u, s_lost.size());
  EXPECT_EQ(1u, GetPacketManager()->GetInFlightCount());  // the round of the last frame
}

TEST_F(PacketTest, SlotsGatedByTheRemoteBitmapAndOversizeRolledBack) {
  StartRoom();
  s_writes = {{true, false}, {true, false}, std::vector<bool>(11200, true), {false, true}};
  Frame(100);
  SentPacket packet;
  ASSERT_TRUE(NextSent(&packet));
  EXPECT_FALSE(packet.slotPresent[TEST_SLOT]);  // slots 0, 1, 2 only until the first header
  EXPECT_EQ(4u, s_writes.size());
  // The peer's header names slot 5: from now on it is written.
  Deliver({SlotFivePacket(1, 1, 0, 0)});
  Frame(63);
  ASSERT_TRUE(NextSent(&packet));
  EXPECT_TRUE(packet.slotPresent[TEST_SLOT]);
  EXPECT_EQ(0x06u, packet.bytes[13]);  // slots 0 to 4 absent, slot 5 present, then 1, 0 from the writer
  Frame(63);
  ASSERT_TRUE(NextSent(&packet));
  EXPECT_TRUE(packet.slotPresent[TEST_SLOT]);
  // 11200 bits more than fit: rolled back, the slot is absent and the packet still goes.
  Frame(63);
  ASSERT_TRUE(NextSent(&packet));
  EXPECT_FALSE(packet.slotPresent[TEST_SLOT]);
  EXPECT_EQ(14u, packet.bytes.size());
  // A writer answering false is rolled back too.
  s_writeResult = false;
  Frame(63);
  ASSERT_TRUE(NextSent(&packet));
  EXPECT_FALSE(packet.slotPresent[TEST_SLOT]);
}

TEST_F(PacketTest, NoRoundWithoutAConnectedMember) {
  StartStack();
  ASSERT_EQ(0, CPacketManager::Initialize());
  Frame(5000);
  EXPECT_EQ(0, GetPacketManager()->GetLastSendTime());
  EXPECT_EQ(0u, GetPacketManager()->GetInFlightCount());
}

TEST_F(PacketTest, UnregisteredSlotEndsTheFramesPackets) {
  StartRoom();
  NetWire unknown = Header(1, 0, 0);
  for (int slot = 0; slot < 8; ++slot) unknown.Bit(slot == 6);
  Deliver({unknown.Packed(), SlotFivePacket(2, 9)});
  EXPECT_TRUE(s_read.empty());
  EXPECT_EQ(1, GetPacketManager()->GetPacketCount());  // the later packet waits
  EXPECT_EQ(0u, GetPacketManager()->GetMemberInfo(17)->remoteSequence);  // not acknowledged
  GetOnline()->ReceivePackets();
  EXPECT_EQ((std::vector<SlotCall>{{17, 2, 9}}), s_read);
}

TEST_F(PacketTest, HeaderSenderMustBeTheConnectionsMember) {
  StartRoom();
  // Member 17 claims to be member 33, or addresses member 5.
  NetWire misaddressed = Header(2, 0, 0, 17, 5);
  for (int slot = 0; slot < 8; ++slot) misaddressed.Bit(false);
  Deliver({SlotFivePacket(1, 1, 0, 0, 33), misaddressed.Packed()});
  EXPECT_TRUE(s_read.empty());
  EXPECT_EQ(0u, GetPacketManager()->GetMemberInfo(17)->remoteSequence);
  Deliver({SlotFivePacket(3, 2)});
  EXPECT_EQ((std::vector<SlotCall>{{17, 3, 2}}), s_read);
}

TEST_F(PacketTest, UnreadableSlotDataDropsThePacketUnacknowledged) {
  StartRoom();
  // Slot 5 present but its byte cut short: the reader's read fails.
  NetWire cut = Header(1, 0, 0);
  for (int slot = 0; slot < 6; ++slot) cut.Bit(slot == 5);
  cut.Bits(0, 2);
  std::vector<uint8_t> bytes = cut.Packed();
  Deliver({bytes, SlotFivePacket(2, 4)});
  EXPECT_EQ(2u, s_read.size());  // the reader ran on both
  const CPacketManager::tPacketMemberInfo* info = GetPacketManager()->GetMemberInfo(17);
  EXPECT_EQ(2u, info->remoteSequence);
  EXPECT_EQ(0x1u, info->acknowledgementBits);  // sequence 1 not recorded as received
}

TEST_F(PacketTest, EmulationLosesDuplicatesAndHoldsPacketsWhenApplied) {
  StartRoom();
  CNetworkEmulation* emulation = GetNetEmul();
  ASSERT_NE(nullptr, emulation);
  emulation->Clear();
  CNetworkEmulation::SetApplied(true);
  // Every packet lost: none reaches the peer, its sequence is used and reported lost.
  emulation->SetPacketLoss(0, 100.0f, 0.0f);
  Frame(100);
  emulation->SetPacketLoss(0, 0.0f, 0.0f);
  // Every packet twice.
  emulation->SetPacketDuplication(0, 100.0f);
  Frame(63);
  SentPacket first, copy;
  ASSERT_TRUE(NextSent(&first));
  ASSERT_TRUE(NextSent(&copy));
  EXPECT_EQ(2u, first.sequence);
  EXPECT_EQ(first.bytes, copy.bytes);
  // Delayed by 200 ms: held until a later SendPackets at or past its release time.
  emulation->SetPacketDuplication(0, 0.0f);
  emulation->SetPacketDelay(0, 200, 0);
  Frame(63);
  EXPECT_EQ(1u, GetPacketManager()->GetHeldCount());
  Frame(63);
  Frame(63);
  EXPECT_EQ(3u, GetPacketManager()->GetHeldCount());
  Frame(74);  // 200 ms after the first held one left
  SentPacket held;
  ASSERT_TRUE(NextSent(&held));
  EXPECT_EQ(3u, held.sequence);
  Frame(1000);
  EXPECT_EQ((std::vector<SlotCall>{{17, 1, -1}}), std::vector<SlotCall>(s_lost.begin(), s_lost.begin() + 1));
}

TEST_F(PacketTest, EmulationStaysOffUnlessAskedFor) {
  StartRoom();
  EXPECT_FALSE(CNetworkEmulation::IsApplied());
  Frame(100);
  SentPacket packet;
  ASSERT_TRUE(NextSent(&packet));  // preset 2 is set, but nothing applies it
  EXPECT_EQ(0u, GetPacketManager()->GetHeldCount());
  CPacketManager::Terminate();
  struct Case {
    const char* value;
    bool applied;
  } cases[] = {{"3", true}, {"0", true}, {"4", false}, {"2x", false}, {"", false}};
  for (const Case& c : cases) {
    CNetworkEmulation::SetApplied(false);
    setenv("KESTRV9Q_NET_EMULATION", c.value, 1);
    ASSERT_EQ(0, CPacketManager::Initialize());
    EXPECT_EQ(c.applied, CNetworkEmulation::IsApplied()) << c.value;
    if (std::string(c.value) == "3") {
      EXPECT_EQ(300, GetNetEmul()->GetConditions(0).delay);
    }
    CPacketManager::Terminate();
  }
  unsetenv("KESTRV9Q_NET_EMULATION");
  CNetworkEmulation::SetApplied(false);
}

// Mended: a client sends packets to the server alone, so it takes packets from the server
// alone; another member's would speak for the room (car states, players, messages).
TEST_F(PacketTest, AClientTakesPacketsOnlyFromTheServer) {
  StartRoom();
  m_matching->SetRoom(17, 1, {1, 17, 33});
  CPacketManager* packets = GetPacketManager();
  for (uint32_t sender : {33u, 1u}) {
    NetWire wire = Header(1, 0, 0, sender, 17);
    for (int slot = 0; slot < 8; ++slot) {
      wire.Bit(slot == TEST_SLOT);
      if (slot == TEST_SLOT) wire.Bits(sender, 8);
    }
    const std::vector<uint8_t> bytes = wire.Packed();
    packets->QueuePacket(static_cast<int>(sender), bytes.data(), static_cast<int>(bytes.size()));
  }
  packets->ReceivePackets();
  EXPECT_EQ((std::vector<SlotCall>{{1, 1, 1}}), s_read);
  EXPECT_EQ(nullptr, packets->GetMemberInfo(33));
}
