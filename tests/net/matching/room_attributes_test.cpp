/*
 * Checks how a room's attributes are stored, packed, replicated and searched. The packed bytes are
 * compared with bytes that NetWire builds apart from the class, so an error made alike in writing
 * and reading still shows. Input that is cut short or overlong must leave the earlier values in
 * place. The replication test plays server and client in one process by changing the local member
 * in FakeMatching between calls. The filter tests then match conditions against a filled room.
 */
#include "net/matching/CRoomAttributes.h"
#include "net/matching/CRoomSearchFilter.h"

#include "net/NetTestSupport.h"
#include "support/net/FakeMatching.h"
#include "support/net/NetWire.h"

#include <kestrhost/log_capture.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Stops at the first zero byte, so byte string 4 of Fill has to be spelled out as {0, 1} instead.
std::vector<uint8_t> Bytes(const char* text) { return std::vector<uint8_t>(text, text + std::strlen(text)); }

class RoomAttributesTest : public NetTest {
 protected:
  // A room with integers 0, 1 and 3 and byte strings 0, 1, 3 and 4.
  static void Fill(CRoomAttributes& room) {
    // The gaps matter: integers 0, 1 and 3 give the presence mask 0x0B, and byte strings 0, 1, 3
    // and 4 give 0x1B, the masks the encoding test expects.
    room.SetAttributeInt(ROOM_ATTRIBUTES_INT_0, CRoomAttributes::GAME_TAG);
    room.SetAttributeInt(ROOM_ATTRIBUTES_INT_1, 3);
    room.SetAttributeInt(ROOM_ATTRIBUTES_INT_3, -1);
    room.SetAttributeBin(ROOM_ATTRIBUTES_BIN_0, "abc", 3);
    room.SetAttributeBin(ROOM_ATTRIBUTES_BIN_1, "xy", 2);
    room.SetAttributeBin(ROOM_ATTRIBUTES_BIN_3, "host", 4);
    room.SetAttributeBin(ROOM_ATTRIBUTES_BIN_4, "\x00\x01", 2);
  }
  // Uses EXPECT, not ASSERT, because a fatal gtest assertion can't be used in a function that
  // returns a value.
  static std::vector<uint8_t> Whole(CRoomAttributes& room, unsigned sections) {
    NetBitStream stream(2048);
    EXPECT_TRUE(room.Serialize(stream, sections));
    return std::vector<uint8_t>(stream.GetBufferPtr(), stream.GetBufferPtr() + stream.GetSizeBytes());
  }
};

}  // namespace

TEST_F(RoomAttributesTest, WholeSetSectionsSevenAndFifteenMatchTheEncoding) {
  CRoomAttributes room;
  Fill(room);
  // Absent integers are still encoded, as 0; only the mask tells them from a stored 0.
  const int32_t ints[8] = {CRoomAttributes::GAME_TAG, 3, 0, -1, 0, 0, 0, 0};
  const std::vector<uint8_t> all[5] = {Bytes("abc"), Bytes("xy"), {}, Bytes("host"), {0, 1}};
  // Sections 7 drop byte string 1 and its presence bit: 0x1B without 0x02 is 0x19. The string
  // keeps its place in the encoding as an empty one.
  const std::vector<uint8_t> seven[5] = {Bytes("abc"), {}, {}, Bytes("host"), {0, 1}};
  EXPECT_EQ(Whole(room, 15), NetWire().RoomAttributes(ints, all, 0x0B, 0x1B).Packed());
  EXPECT_EQ(Whole(room, 7), NetWire().RoomAttributes(ints, seven, 0x0B, 0x19).Packed());
  const int32_t none[8] = {};
  // Section bit 8 alone carries byte string 1 and nothing else: integer mask 0, byte-string mask
  // 0x02. So 15, which is 7 + 8, is the whole set.
  const std::vector<uint8_t> onlyOne[5] = {{}, Bytes("xy"), {}, {}, {}};
  EXPECT_EQ(Whole(room, 8), NetWire().RoomAttributes(none, onlyOne, 0, 0x02).Packed());

  // Read back: sections 7 leave byte string 1 out.
  NetBitStream stream(2048);
  room.Serialize(stream, 7);
  CRoomAttributes read;
  ASSERT_TRUE(read.Unserialize(stream));
  EXPECT_EQ(read.GetAttributeInt(ROOM_ATTRIBUTES_INT_0), CRoomAttributes::GAME_TAG);
  EXPECT_TRUE(read.IsAttibuteActive(ROOM_ATTRIBUTES_INT_3));
  EXPECT_FALSE(read.IsAttibuteActive(ROOM_ATTRIBUTES_BIN_1));
  EXPECT_EQ(read.GetAttributeBinSize(ROOM_ATTRIBUTES_BIN_1), 0u);
  EXPECT_EQ(read.GetAttributeBinSize(ROOM_ATTRIBUTES_BIN_3), 4u);
}

TEST_F(RoomAttributesTest, CharBufferFormsRoundTrip) {
  CRoomAttributes room;
  Fill(room);
  char buffer[2048];
  const unsigned int length = room.Serialize(buffer, sizeof buffer, 15);
  EXPECT_EQ(length, Whole(room, 15).size());
  EXPECT_EQ(room.Serialize(buffer, 5, 15), 5u);  // at most the buffer
  // The 5-byte write went to the same buffer, so the whole set is written again before it is read.
  room.Serialize(buffer, sizeof buffer, 15);
  CRoomAttributes read;
  ASSERT_TRUE(read.Unserialize(buffer, length));
  char bytes[8] = {};
  EXPECT_EQ(read.GetAttributeBin(ROOM_ATTRIBUTES_BIN_1, bytes, sizeof bytes), 2u);
  EXPECT_EQ(std::memcmp(bytes, "xy", 2), 0);
  EXPECT_FALSE(read.Unserialize(buffer, length - 3));  // cut short: an error, nothing stored
  EXPECT_EQ(read.GetAttributeBinSize(ROOM_ATTRIBUTES_BIN_1), 2u);
}

// A byte-string count above 256 in an announcement: no overrun, the set is refused whole.
TEST_F(RoomAttributesTest, OverlongByteStringCountRefusesTheSet) {
  NetWire wire;
  wire.Bit(true);
  for (int i = 0; i < 8; ++i) wire.IntMember(i, 32);
  // All 300 counted bytes really follow, so the refusal comes from the count and not from the
  // stream running out.
  wire.Bit(true).U32(300, 16).Bytes(std::vector<uint8_t>(300, 0x41).data(), 300);
  for (int i = 1; i < 5; ++i) wire.ByteArrayMember({});
  wire.UIntMember(0xFF, 8).UIntMember(1, 5);
  const std::vector<uint8_t> bytes = wire.Packed();
  CRoomAttributes room;
  // The stream carries 5 for this integer and marks all eight present, so reading 55 afterwards
  // shows that the integers ahead of the bad string weren't stored either.
  room.SetAttributeInt(ROOM_ATTRIBUTES_INT_5, 55);
  EXPECT_FALSE(room.Unserialize(reinterpret_cast<const char*>(bytes.data()), static_cast<unsigned>(bytes.size())));
  EXPECT_EQ(room.GetAttributeInt(ROOM_ATTRIBUTES_INT_5), 55);
  EXPECT_FALSE(room.IsAttibuteActive(ROOM_ATTRIBUTES_INT_0));
}

TEST_F(RoomAttributesTest, PresenceCopiesAndLimits) {
  CRoomAttributes room;
  // Presence is kept apart from the value: a stored 0 is active, while an erased integer also
  // reads 0 but is inactive.
  room.SetAttributeInt(ROOM_ATTRIBUTES_INT_1, 0);
  EXPECT_TRUE(room.IsAttibuteActive(ROOM_ATTRIBUTES_INT_1));
  room.EraseAttributeInt(ROOM_ATTRIBUTES_INT_1);
  EXPECT_FALSE(room.IsAttibuteActive(ROOM_ATTRIBUTES_INT_1));
  EXPECT_EQ(room.GetAttributeInt(ROOM_ATTRIBUTES_INT_1), 0);

  EXPECT_EQ(CRoomAttributes::GetMaxBufferSize(ROOM_ATTRIBUTES_BIN_0), 64u);
  EXPECT_EQ(CRoomAttributes::GetMaxBufferSize(ROOM_ATTRIBUTES_BIN_4), 256u);
  // Byte strings are numbered 0 to 4, so 5 is the first index out of range and has size 0.
  EXPECT_EQ(CRoomAttributes::GetMaxBufferSize(static_cast<tROOM_ATTRIBUTES_BIN>(5)), 0u);

  // More than 256 bytes: refused with a log line, the attribute unchanged.
  kestrhost::LogCapture log;
  std::vector<uint8_t> big(257, 7);
  room.SetAttributeBin(ROOM_ATTRIBUTES_BIN_2, "ok", 2);
  EXPECT_FALSE(room.SetAttributeBin(ROOM_ATTRIBUTES_BIN_2, big.data(), 257));
  EXPECT_TRUE(log.contains("Net", "257 bytes refused"));
  EXPECT_TRUE(room.SetAttributeBin(ROOM_ATTRIBUTES_BIN_3, big.data(), 256));
  // GetAttributeBin answers what it copied, never more than the buffer.
  uint8_t small[10];
  EXPECT_EQ(room.GetAttributeBin(ROOM_ATTRIBUTES_BIN_3, small, sizeof small), 10u);
  EXPECT_EQ(room.GetAttributeBin(ROOM_ATTRIBUTES_BIN_2, small, sizeof small), 2u);

  CRoomAttributes copy(room);
  EXPECT_TRUE(copy.IsAttibuteActive(ROOM_ATTRIBUTES_BIN_3));
  copy = copy;
  EXPECT_EQ(copy.GetAttributeBinSize(ROOM_ATTRIBUTES_BIN_3), 256u);
  CRoomAttributes other;
  // Set only in the target, so its absence after the assignment proves that the set is replaced,
  // not merged.
  other.SetAttributeInt(ROOM_ATTRIBUTES_INT_7, 1);
  other = room;
  EXPECT_FALSE(other.IsAttibuteActive(ROOM_ATTRIBUTES_INT_7));
  // Asking also resets the flag: the first call after the assignment answers true, the second
  // false. A caller that drops the answer loses the change.
  EXPECT_TRUE(other.HasChanged());
  EXPECT_FALSE(other.HasChanged());
  other.Clear();
  EXPECT_FALSE(other.IsAttibuteActive(ROOM_ATTRIBUTES_BIN_2));
}

// Slot 0: the server replicates, a client loads and never sends.
TEST_F(RoomAttributesTest, SlotZeroReplicatesFromTheServerOnly) {
  FakeMatching matching;
  // The arguments are the local member, the server and the members. Member 1 is both local and
  // server here; making 17 local turns the same process into the client.
  matching.SetRoom(1, 1, {1, 17});
  CRoomAttributes server;
  server.SetAttributeInt(ROOM_ATTRIBUTES_INT_2, 1);
  NetBitStream stream(2048);
  EXPECT_TRUE(server.Serialize(17, 1, stream));
  // Names the member and the packet sequence given to Serialize. 17 is the only other member, so
  // this one acknowledgement settles the change.
  server.ProcessAcknowledgedPacket(17, 1);
  EXPECT_TRUE(server.AreChangesAcknowledged());

  matching.SetRoom(17, 1, {1, 17});
  CRoomAttributes client;
  EXPECT_EQ(client.Unserialize(1, stream), NetStruct::LOAD_COMPLETE);
  EXPECT_EQ(client.GetAttributeInt(ROOM_ATTRIBUTES_INT_2), 1);
  NetBitStream back(64);
  EXPECT_FALSE(client.Serialize(1, 1, back));
  EXPECT_EQ(back.GetWritePosition(), 1u);

  // The server erases what it is sent.
  matching.SetRoom(1, 1, {1, 17});
  NetBitStream again(2048);
  server.Resend();
  matching.SetRoom(1, 1, {1, 17});
  server.Serialize(17, 2, again);
  CRoomAttributes otherServer;
  EXPECT_EQ(otherServer.Unserialize(17, again), 0);
  EXPECT_FALSE(otherServer.IsAttibuteActive(ROOM_ATTRIBUTES_INT_2));
  // The refused set is read to its end all the same, so whatever follows it in a packet would be
  // read from the right bit.
  EXPECT_EQ(again.GetReadPosition(), again.GetWritePosition());
}

TEST_F(RoomAttributesTest, SearchFilterTable) {
  CRoomAttributes room;
  room.SetAttributeInt(ROOM_ATTRIBUTES_INT_0, CRoomAttributes::GAME_TAG);
  room.SetAttributeInt(ROOM_ATTRIBUTES_INT_1, 5);
  room.SetAttributeBin(ROOM_ATTRIBUTES_BIN_3, "abcdef", 6);
  // Attribute and operator are plain ints so that rows can hold operators such as 6 and 99, which
  // must fail the room.
  struct Row {
    const char* what;
    int attribute, op, value;
    bool passes;
  } intRows[] = {
      {"absent attribute 2, operator 0, value 0", 2, 0, 0, false},
      {"absent attribute 2, operator 1", 2, 1, 9, false},
      {"equal", 1, 0, 5, true},          {"not equal", 1, 1, 5, false}, {"less", 1, 2, 6, true},
      {"less fails", 1, 2, 5, false},    {"less or equal", 1, 3, 5, true}, {"greater", 1, 4, 4, true},
      {"greater fails", 1, 4, 5, false}, {"greater or equal", 1, 5, 5, true},
      {"operator 6", 1, 6, 5, false},    {"operator 99", 1, 99, 5, false},
  };
  for (const Row& row : intRows) {
    CRoomSearchFilter filter;
    // The room's value stands on the left: operator 2 with value 6 asks whether 5 < 6 and passes.
    // The absent attribute 2 fails even operator 1, "not equal", against 9.
    filter.SetSearchAttributeInt(static_cast<tROOM_ATTRIBUTES_INT>(row.attribute),
                                 static_cast<ROOM_SEARCH_OPERATOR>(row.op), row.value);
    EXPECT_EQ(filter.TestRoomAttributes(room), row.passes) << row.what;
  }
  // Length takes part in the comparison: "abcdef" against "abcde" is not equal and counts as
  // greater, since the first five bytes agree and the room has one more.
  struct BinRow {
    const char* what;
    int attribute, op;
    const char* bytes;
    bool passes;
  } binRows[] = {
      {"5 bytes, operator 0, against 6", 3, 0, "abcde", false},
      {"5 bytes, operator 1", 3, 1, "abcde", true},
      {"5 bytes, operator 4", 3, 4, "abcde", true},
      {"same 6 bytes, operator 0", 3, 0, "abcdef", true},
      {"same 6 bytes, operator 2", 3, 2, "abcdef", false},
      {"absent attribute 1", 1, 1, "x", false},
  };
  for (const BinRow& row : binRows) {
    CRoomSearchFilter filter;
    filter.SetSearchAttributeBin(static_cast<tROOM_ATTRIBUTES_BIN>(row.attribute),
                                 static_cast<ROOM_SEARCH_OPERATOR>(row.op), row.bytes,
                                 static_cast<int>(std::strlen(row.bytes)));
    EXPECT_EQ(filter.TestRoomAttributes(room), row.passes) << row.what;
  }
  EXPECT_TRUE(CRoomSearchFilter().TestRoomAttributes(room));
}

TEST_F(RoomAttributesTest, RepeatedConditionReplacesAndMovesToTheEnd) {
  CRoomSearchFilter filter;
  filter.SetSearchAttributeInt(ROOM_ATTRIBUTES_INT_1, ROOM_SEARCH_EQUAL, 1);
  filter.SetSearchAttributeInt(ROOM_ATTRIBUTES_INT_2, ROOM_SEARCH_EQUAL, 2);
  // Three calls leave two conditions, in the order 2, 1: the old condition for attribute 1 is
  // taken out and the new one appended. Mask 0x6 is bits 1 and 2, one per attribute, whatever the
  // order.
  filter.SetSearchAttributeInt(ROOM_ATTRIBUTES_INT_1, ROOM_SEARCH_GREATER, 7);
  ASSERT_EQ(filter.GetIntConditions().size(), 2u);
  EXPECT_EQ(filter.GetIntConditions()[0].attribute, 2);
  EXPECT_EQ(filter.GetIntConditions()[1].attribute, 1);
  EXPECT_EQ(filter.GetIntConditions()[1].value, 7);
  EXPECT_EQ(filter.GetIntMask(), 0x6u);
  filter.EraseSearchAttributeInt(ROOM_ATTRIBUTES_INT_2);
  EXPECT_FALSE(filter.IsFilterActive(ROOM_ATTRIBUTES_INT_2));
  EXPECT_TRUE(filter.IsFilterActive(ROOM_ATTRIBUTES_INT_1));

  // A condition over 64 bytes: refused with a log line, the filter unchanged.
  kestrhost::LogCapture log;
  filter.SetSearchAttributeBin(ROOM_ATTRIBUTES_BIN_0, ROOM_SEARCH_EQUAL, "keep", 4);
  std::vector<uint8_t> big(65, 1);
  EXPECT_FALSE(filter.SetSearchAttributeBin(ROOM_ATTRIBUTES_BIN_0, ROOM_SEARCH_EQUAL, big.data(), 65));
  EXPECT_TRUE(log.contains("Net", "65 bytes refused"));
  ASSERT_EQ(filter.GetBinConditions().size(), 1u);
  EXPECT_EQ(filter.GetBinConditions()[0].length, 4);
  CRoomSearchFilter copy(filter);
  EXPECT_TRUE(copy.IsFilterActive(ROOM_ATTRIBUTES_BIN_0));
  copy.Clear();
  EXPECT_FALSE(copy.IsFilterActive(ROOM_ATTRIBUTES_INT_1));
}
