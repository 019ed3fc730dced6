/*
 * Checks, bit by bit, which members a structure puts in a packet for one destination and what a
 * reader makes of them. SetValue marks a member changed, Serialize writes what the destination
 * still lacks and records it under the sequence number, and the lost and acknowledged calls use
 * that number to queue members again or settle them. Expected bits are built separately with
 * NetWire, so an error shared by writer and reader would still show. Serialize alters the send
 * state, so the order of calls within a test matters.
 */
#include "net/core/NetStruct.h"
#include "net/core/NetStructArray.h"
#include "net/core/NetStructMembers.h"

#include "net/NetTestSupport.h"
#include "support/net/FakeMatching.h"
#include "support/net/NetWire.h"

#include <kestrhost/log_capture.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

const int kServer = 1;
const int kClient = 17;  // mask bit 1

// Declaration order sets both the order on the wire and the mask bits: flag is bit 0 (value 1),
// value is bit 1 (value 2). The tests that look at masks depend on it.
struct BoolFloat : NetStruct {
  BoolFloat() {
    DeclareMember(&flag);
    DeclareMember(&value);
  }
  NetStructBool flag;
  NetStructFloat value;
};

// Holds a single member, so a packet is the structure's leading bit followed by that member's
// encoding and nothing else.
template <typename Member>
struct One : NetStruct {
  One() { DeclareMember(&member); }
  Member member;
};

class NetStructTest : public NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    matching.reset(new FakeMatching());
    matching->SetRoom(kServer, kServer, {kServer, kClient});
  }
  void TearDown() override {
    // Torn down in the reverse order of SetUp: the room goes before the base fixture.
    matching.reset();
    NetTest::TearDown();
  }
  static std::vector<uint8_t> Written(const NetBitStream& stream) {
    return std::vector<uint8_t>(stream.GetBufferPtr(), stream.GetBufferPtr() + stream.GetSizeBytes());
  }
  // One packet of the structure to the client, as bytes and bit count.
  static std::pair<std::vector<uint8_t>, uint32_t> Packet(NetStruct& s, int sequence) {
    // An empty stream for each packet makes the bit count that of this packet alone, while the
    // send history stays in the structure.
    NetBitStream stream(1024);
    s.Serialize(stream, kClient, sequence);
    return {Written(stream), stream.GetWritePosition()};
  }
  static std::pair<std::vector<uint8_t>, uint32_t> Expected(const NetWire& wire) {
    // The bit count is compared as well because padding hides missing zeros: one 0 bit and two 0
    // bits both pack to the byte 00.
    return {wire.Packed(), static_cast<uint32_t>(wire.BitCount())};
  }

  std::unique_ptr<FakeMatching> matching;
};

}  // namespace

TEST_F(NetStructTest, BoolAndFloatSendOnlyWhatTheDestinationLacks) {
  BoolFloat s;
  s.flag.SetValue(true);
  s.value.SetValue(2.5f);
  s.SetEnabled(true);
  // The leading bit says that data follows. The bool is a bare bit with no absent form, so it
  // travels in any packet with data; the float has a presence bit in front of its 32 bits.
  EXPECT_EQ(Packet(s, 1), Expected(NetWire().Bit(true).BoolMember(true).FloatMember(2.5f)));
  EXPECT_EQ(Packet(s, 2), Expected(NetWire().Bit(false)));  // nothing new, nothing acknowledged
  s.value.SetValue(-1.25f);
  EXPECT_EQ(Packet(s, 3), Expected(NetWire().Bit(true).BoolMember(true).FloatMember(-1.25f)));
  s.flag.SetValue(false);
  // The float went out in packet 3 and has not been reported lost, so only its cleared presence
  // bit is written although no acknowledgement came.
  EXPECT_EQ(Packet(s, 4), Expected(NetWire().Bit(true).BoolMember(false).Absent()));
}

TEST_F(NetStructTest, LostPacketIsSentAgainAndAnAcknowledgedOneIsNot) {
  BoolFloat s;
  s.value.SetValue(7.0f);
  s.SetEnabled(true);
  Packet(s, 1);
  // The result is a mask of the members affected. Losing packet 1 makes the float unsent again, so
  // packet 2 carries 7.0 without a new SetValue.
  EXPECT_NE(s.ProcessLostPacket(kClient, 1), 0u);
  EXPECT_EQ(Packet(s, 2), Expected(NetWire().Bit(true).BoolMember(false).FloatMember(7.0f)));
  EXPECT_NE(s.ProcessAcknowledgedPacket(kClient, 2), 0u);
  EXPECT_TRUE(s.AreChangesAcknowledgedBy(kClient));
  EXPECT_EQ(Packet(s, 3), Expected(NetWire().Bit(false)));
  EXPECT_EQ(s.ProcessLostPacket(kClient, 3), 0u);  // carried nothing to lose
  EXPECT_EQ(Packet(s, 4), Expected(NetWire().Bit(false)));
  EXPECT_EQ(s.ProcessAcknowledgedPacket(kClient, 99), 0u);  // no history: ignored
}

TEST_F(NetStructTest, ChangeBetweenSendAndAcknowledgementStaysUnacknowledged) {
  BoolFloat s;
  s.SetEnabled(true);
  Packet(s, 1);
  s.value.SetValue(3.0f);
  // Bit 2 of the mask is the float. Settling it here would lose the 3.0, since packet 1 was
  // written before that value was set.
  EXPECT_EQ(s.ProcessAcknowledgedPacket(kClient, 1) & 2u, 0u);  // the float is newer than the packet
  EXPECT_FALSE(s.AreChangesAcknowledgedBy(kClient));
  EXPECT_EQ(Packet(s, 2), Expected(NetWire().Bit(true).BoolMember(false).FloatMember(3.0f)));
}

TEST_F(NetStructTest, NegativeIntegerIsMagnitudeThenSign) {
  One<NetStructInt<8u>> s;
  s.member.SetValue(-5);
  s.SetEnabled(true);
  const auto packet = Packet(s, 1);
  // Eight bits are 7 of magnitude and 1 of sign. With the structure bit and the presence bit in
  // front, -5 takes 1 + 1 + 7 + 1 = 10 bits.
  EXPECT_EQ(packet, Expected(NetWire().Bit(true).Bit(true).Bits(5, 7).Bit(true)));
  EXPECT_EQ(packet.second, 10u);
}

TEST_F(NetStructTest, MoreThanThirtyTwoOutstandingPacketsResendEverything) {
  BoolFloat s;
  s.value.SetValue(1.0f);
  s.SetEnabled(true);
  // Every packet carries a new value, none is answered.
  for (int sequence = 1; sequence <= 33; ++sequence) {
    s.value.SetValue(static_cast<float>(sequence));
    Packet(s, sequence);
  }
  // The 33rd entry is still kept; the limit takes effect at the next send. Packet 34 then clears
  // the history and is not recorded itself, so packet 35 has to repeat 34.0 and becomes the first
  // new entry.
  EXPECT_EQ(s.GetHistorySize(kClient), 33u);
  s.value.SetValue(34.0f);
  EXPECT_EQ(Packet(s, 34), Expected(NetWire().Bit(true).BoolMember(false).FloatMember(34.0f)));
  EXPECT_EQ(s.GetHistorySize(kClient), 0u);  // forgotten, and everything marked unsent
  EXPECT_EQ(Packet(s, 35), Expected(NetWire().Bit(true).BoolMember(false).FloatMember(34.0f)));
  EXPECT_EQ(s.GetHistorySize(kClient), 1u);
}

TEST_F(NetStructTest, ChangedFlagsDisabledStructuresAndLoadAcknowledgement) {
  BoolFloat s;
  s.value.SetValue(4.0f);
  EXPECT_TRUE(s.IsChanged());
  // Asking clears the mark, so the second call finds nothing new. For the same reason the map
  // below holds only the flag's bit and not the float's.
  EXPECT_FALSE(s.IsChanged());
  s.flag.SetValue(true);
  EXPECT_EQ(s.GetChangedBitMap(), 1u);
  EXPECT_EQ(s.GetSizeBits(), 1u + 1u + 32u);
  // 34 bits round up to 5 bytes.
  EXPECT_EQ(s.GetSizeBytes(), 5u);

  EXPECT_FALSE(s.HasDataToSend(0));
  // Nothing goes to a member while the structure is disabled, yet -1 still reports the unsent
  // values.
  EXPECT_FALSE(s.HasDataToSend(kClient));
  EXPECT_TRUE(s.HasDataToSend(-1));
  EXPECT_TRUE(s.AreChangesAcknowledged());  // disabled

  // A load marks every member acknowledged by the sender, included or not.
  matching->SetRoom(kClient, kServer, {kServer, kClient});
  BoolFloat reader;
  reader.value.SetValue(9.0f);
  reader.SetEnabled(true);  // owned here: sent to the client itself only
  NetBitStream stream(16);
  stream.WriteBit(1);
  stream.WriteBit(1);  // the bool
  stream.WriteBit(0);  // no float
  // Partial because the float's presence bit is 0. The float keeps its 9.0, and it too counts as
  // acknowledged by the sender, so it is not sent back.
  EXPECT_EQ(reader.Load(stream, kServer, 5), NetStruct::LOAD_PARTIAL);
  EXPECT_TRUE(reader.flag.GetValue());
  EXPECT_EQ(reader.value.GetValue(), 9.0f);
  EXPECT_TRUE(reader.AreChangesAcknowledgedBy(kServer));
  EXPECT_FALSE(reader.HasDataToSend(kServer));
  EXPECT_EQ(reader.GetLoadParameter(), 5u);
}

TEST_F(NetStructTest, ThirtyThirdMemberIsRefusedWithALogLine) {
  struct Wide : NetStruct {
    NetStructBool members[33];
  } s;
  kestrhost::LogCapture log;
  for (int i = 0; i < 32; ++i) EXPECT_TRUE(s.DeclareMember(&s.members[i]));
  // A refused member leaves the count at 32 and the earlier members declared.
  EXPECT_FALSE(s.DeclareMember(&s.members[32]));
  EXPECT_EQ(s.GetMemberCount(), 32);
  EXPECT_TRUE(log.contains("Net", "at most 32"));
}

// Every member type against its encoding, and back through a reader.
TEST_F(NetStructTest, MemberTypesMatchTheirEncodings) {
  CNetworkId id;
  id.m_flags = CNetworkId::FLAG_UDP | CNetworkId::FLAG_BT_RELIABLE;
  id.m_udpPort = 7651;
  id.m_udpAddress = 0x0100007F;
  id.m_btReliableId = 0xCAFEF00D;
  // Port and address go low byte first: 7651 is 0x1DE3, hence E3 1D and two zero bytes, and
  // 0x0100007F becomes 7F 00 00 01.
  const uint8_t udpPart[8] = {0xE3, 0x1D, 0, 0, 0x7F, 0, 0, 1};

  One<NetStructUInt<3u>> u3;
  u3.member.SetValue(5);
  One<NetStructUInt<5u>> u5;
  u5.member.SetValue(31);
  One<NetStructInt<6u>> i6;
  // The sign takes one of the N bits, so 6 bits reach from -31 to 31. Likewise -65535 below is the
  // lowest value for 17 bits.
  i6.member.SetValue(-31);
  One<NetStructInt<16u>> i16;
  i16.member.SetValue(12345);
  One<NetStructInt<17u>> i17;
  i17.member.SetValue(-65535);
  One<NetStructInt<32u>> i32;
  i32.member.SetValue(-2000000000);
  One<NetStructString<16u>> s16;
  s16.member.SetValue("driver");
  One<NetStructByteArray<64u>> b64;
  b64.member.SetBuffer("\x01\x02\x03", 3);
  One<NetStructNetworkId> nid;
  nid.member.SetValue(id);

  struct Row {
    NetStruct* s;
    NetWire wire;
  } rows[] = {
      {&u3, NetWire().Bit(true).UIntMember(5, 3)},
      {&u5, NetWire().Bit(true).UIntMember(31, 5)},
      {&i6, NetWire().Bit(true).IntMember(-31, 6)},
      {&i16, NetWire().Bit(true).IntMember(12345, 16)},
      {&i17, NetWire().Bit(true).IntMember(-65535, 17)},
      {&i32, NetWire().Bit(true).IntMember(-2000000000, 32)},
      {&s16, NetWire().Bit(true).StringMember("driver", 16)},
      {&b64, NetWire().Bit(true).ByteArrayMember({1, 2, 3})},
      {&nid, NetWire().Bit(true).Bit(true).U32(9, 32).Bytes(udpPart, 8).U32(0xCAFEF00D, 32)},
  };
  for (Row& row : rows) {
    // Needed before Serialize, as a disabled structure has nothing to send.
    row.s->SetEnabled(true);
    NetBitStream stream(256);
    row.s->Serialize(stream, kClient, 1);
    EXPECT_EQ(Written(stream), row.wire.Packed());
    EXPECT_EQ(stream.GetWritePosition(), row.wire.BitCount());
  }
  // Read back into fresh structures.
  NetBitStream stream(256);
  // The loop already sent the id as packet 1. Without marking it unsent again, this packet would
  // carry no data and the reader would stay empty.
  nid.Resend();
  nid.Serialize(stream, kClient, 2);
  One<NetStructNetworkId> nidReader;
  nidReader.Load(stream, kServer, 0);
  EXPECT_TRUE(nidReader.member.GetValue() == id);
  // The limits follow from the widths: 16 magnitude bits end at 65535, 3 unsigned bits at 7, and a
  // string of N = 16 holds at most 15 bytes.
  EXPECT_TRUE(i17.member.TestValue(-65535));
  EXPECT_FALSE(i17.member.TestValue(65536));
  EXPECT_FALSE(u3.member.TestValue(8));
  EXPECT_FALSE(s16.member.TestValue(std::string(16, 'x')));
}

// A count above N or a string of N bytes or more: the reader steps over exactly the
// bytes the count names, keeps its value and flags the stream.
TEST_F(NetStructTest, OverlongCountsAreSkippedAndFlagged) {
  {
    One<NetStructByteArray<64u>> reader;
    reader.member.SetBuffer("old", 3);
    NetBitStream stream(256);
    stream.WriteBit(1);
    stream.WriteBit(1);
    stream.WriteU32(65, 16);
    std::vector<uint8_t> bytes(65, 0xEE);
    stream.WriteByteArray(bytes.data(), 65);
    // A marker behind the field: it reads back as 0x5A only if the reader consumed all 65 bytes,
    // neither stopping at 64 nor skipping the field unread.
    stream.WriteByte(0x5A, 8);
    reader.Load(stream, kServer, 0);
    EXPECT_TRUE(stream.HasReadError());
    EXPECT_EQ(reader.member.GetBufferSize(), 3u);
    EXPECT_EQ(std::memcmp(reader.member.GetBufferPtr(), "old", 3), 0);
    EXPECT_EQ(stream.ReadByte(8), 0x5Au);  // still aligned with the writer
  }
  {
    One<NetStructString<16u>> reader;
    reader.member.SetValue("keep");
    NetBitStream stream(64);
    stream.WriteBit(1);
    stream.WriteBit(1);
    // For a string a length equal to N is already too long, unlike the byte array, which accepts
    // exactly N.
    stream.WriteByte(16, 8);
    stream.WriteByteArray("0123456789abcdef", 16);
    stream.WriteByte(0x33, 8);
    reader.Load(stream, kServer, 0);
    EXPECT_TRUE(stream.HasReadError());
    EXPECT_EQ(reader.member.GetValue(), "keep");
    EXPECT_EQ(stream.ReadByte(8), 0x33u);
  }
  {  // A setter refuses more than N bytes; a string keeps fewer than N.
    One<NetStructByteArray<64u>> s;
    std::vector<uint8_t> bytes(65, 1);
    // The two setters differ on excess input: the byte array rejects it whole and stays as it was,
    // the string cuts 40 bytes down to 15.
    EXPECT_FALSE(s.member.SetBuffer(bytes.data(), 65));
    EXPECT_EQ(s.member.GetBufferSize(), 0u);
    One<NetStructString<16u>> text;
    text.member.SetValue(std::string(40, 'z'));
    EXPECT_EQ(text.member.GetValue().size(), 15u);
  }
}

TEST_F(NetStructTest, ErasingConsumesTheBitsAndKeepsTheValues) {
  BoolFloat writer;
  writer.flag.SetValue(true);
  writer.value.SetValue(6.5f);
  writer.SetEnabled(true);
  NetBitStream stream(64);
  writer.Serialize(stream, kClient, 1);
  stream.WriteByte(0x4C, 8);
  BoolFloat reader;
  // With false the members are decoded and thrown away. The bits must still be consumed, or the
  // marker after them would be misread.
  EXPECT_EQ(reader.ConditionalLoad(false, stream, kServer, 0), 0);
  EXPECT_FALSE(reader.flag.GetValue());
  EXPECT_EQ(reader.value.GetValue(), 0.0f);
  EXPECT_EQ(stream.ReadByte(8), 0x4Cu);
}

// An array writes entries up to the first that carried data; erasing it reads the same
// bits, not all 32 entries.
TEST_F(NetStructTest, StructureArrayErasesWhatItsWriterWrote) {
  NetStructArray<One<NetStructInt<32u>>, 32u> writer;
  for (unsigned i = 0; i < 32; ++i) writer[i].SetEnabled(true);
  // Sent and then acknowledged, so entries 0 to 2 have nothing left for the client and entry 3 is
  // the first with data.
  for (unsigned i = 0; i < 3; ++i) Packet(writer[i], 1), writer[i].ProcessAcknowledgedPacket(kClient, 1);
  NetBitStream stream(512);
  EXPECT_TRUE(writer.Serialize(stream, kClient, 2));  // entries 0-2 write 0, entry 3 its data
  stream.WriteByte(0x99, 8);
  const uint32_t written = stream.GetWritePosition();
  NetStructArray<One<NetStructInt<32u>>, 32u> eraser;
  eraser.Erase(stream);
  // The marker's 8 bits are not part of the array. Reading on into entries 4 to 31, which were not
  // written, would eat into it.
  EXPECT_EQ(stream.GetReadPosition(), written - 8);
  EXPECT_EQ(stream.ReadByte(8), 0x99u);
}
