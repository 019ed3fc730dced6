// The lobby packets' wire bytes, read rules, growth, limits and conversions, for both
// packet classes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "online/lobby/DataPacketLobby.h"
#include "online/lobby/DefaultDataPacket.h"

namespace {

std::string hexOf(const char* bytes, int n) {
  static const char digits[] = "0123456789abcdef";
  std::string text;
  for (int i = 0; i < n; ++i) {
    // A plain char may be signed, and a byte such as 0xAB would then give a negative index into
    // the digits.
    const unsigned char b = static_cast<unsigned char>(bytes[i]);
    text += digits[b >> 4];
    text += digits[b & 15];
  }
  return text;
}

// The bytes written behind the lobby packet's two frame-length bytes.
std::string lobbyWritten(DataPacketLobby& packet) {
  // The cursor starts at 2 to leave room for the length, which is filled in when the packet is
  // packed. Taking 2 off leaves just what the test wrote.
  return hexOf(packet.getMessageBody() + 2, packet.getCursor() - 2);
}

struct WriteCase {
  const char* name;
  // Takes the base class, so the calls go through the interface that both packet classes share.
  std::function<bool(DataPacket&)> write;
  bool result;
  // Hex of what was added; empty when a refused write must leave the packet untouched.
  const char* bytes;
};

TEST(LobbyPacket, WritesTheWireBytesOfEachField) {
  // Ints and shorts go out high byte first, but a float goes out low byte first: 1.0 is 3f800000
  // and is written 0000803f. A null or empty string is refused, while a null or negative blob is
  // written as length 0 and succeeds. Query text has no length at all, and one-byte lengths are
  // not supported here.
  const std::vector<WriteCase> cases = {
      {"int -2", [](DataPacket& p) { return p.addInt(-2); }, true, "fffffffe"},
      {"short -1", [](DataPacket& p) { return p.addShort(-1); }, true, "ffff"},
      {"float 1.0", [](DataPacket& p) { return p.addFloat(1.0f); }, true, "0000803f"},
      {"byte", [](DataPacket& p) { return p.addByte(0xAB); }, true, "ab"},
      {"string abc", [](DataPacket& p) { return p.addShortLenString("abc", 3); }, true, "0003616263"},
      {"string length 0", [](DataPacket& p) { return p.addShortLenString("abc", 0); }, false, ""},
      {"string null", [](DataPacket& p) { return p.addShortLenString(nullptr, 3); }, false, ""},
      {"blob null 5", [](DataPacket& p) { return p.addBlob(nullptr, 5); }, true, "0000"},
      {"blob negative", [](DataPacket& p) { return p.addBlob("ab", -1); }, true, "0000"},
      {"blob ab", [](DataPacket& p) { return p.addBlob("ab", 2); }, true, "00026162"},
      {"query raw", [](DataPacket& p) { return p.addQueryString("xy", 2); }, true, "7879"},
      {"query null", [](DataPacket& p) { return p.addQueryString(nullptr, 2); }, false, ""},
      {"byte-length string", [](DataPacket& p) { return p.addByteLenString("a", 1); }, false, ""},
      {"MMO type", [](DataPacket& p) { p.InitMMOMessage(0x0102); return true; }, true, "0102"},
  };
  for (const WriteCase& c : cases) {
    // A new packet per row, as the written bytes are counted from the start.
    DataPacketLobby packet;
    EXPECT_EQ(c.write(packet), c.result) << c.name;
    EXPECT_EQ(lobbyWritten(packet), c.bytes) << c.name;
  }
}

TEST(LobbyPacket, InitAndPackMakeTheFrame) {
  DataPacketLobby packet;
  EXPECT_EQ(packet.getCursor(), 2);
  packet.InitMessage(5);
  ASSERT_TRUE(packet.packMessage());
  EXPECT_EQ(packet.getMessageLen(), 8);
  // The length 6 covers 01 02 and the type but not its own two bytes, while getMessageLen() counts
  // all 8.
  EXPECT_EQ(hexOf(packet.getMessageBody(), 8), "0006010200000005");
}

TEST(LobbyPacket, GrowthDoublesAndKeepsEarlierBytes) {
  DataPacketLobby packet;
  packet.InitMessage(7);
  const std::string blob(5000, 'z');
  ASSERT_TRUE(packet.addBlob(blob.data(), 5000));
  // 8 bytes of header, 2 of blob length and 5000 of data need 5010, which the doubled buffer of
  // 8192 holds.
  EXPECT_EQ(packet.getCapacity(), 8192);
  ASSERT_TRUE(packet.packMessage());
  EXPECT_EQ(hexOf(packet.getMessageBody(), 10), "13900102000000071388");  // 5008 bytes, type 7, 5000
  EXPECT_EQ(std::string(packet.getMessageBody() + 10, 5000), blob);
  EXPECT_TRUE(packet.WillBeFull(8192));
}

TEST(LobbyPacket, PackRefusesAFrameItsLengthCannotSay) {
  DataPacketLobby packet;
  const std::string chunk(30000, 'q');
  packet.addBlob(chunk.data(), 30000);
  packet.addBlob(chunk.data(), 30000);
  // Each blob costs two bytes more than its data: 30002 + 30002 + 5532 = 65536, one more than a
  // two-byte length can hold.
  packet.addBlob(chunk.data(), 5530);  // 65536 bytes behind the length
  EXPECT_FALSE(packet.packMessage());
  // A refused pack leaves the length at 0, so the packet does not pass for a finished frame.
  EXPECT_EQ(packet.getMessageLen(), 0);
  DataPacketLobby fits;
  fits.addBlob(chunk.data(), 30000);
  fits.addBlob(chunk.data(), 30000);
  fits.addBlob(chunk.data(), 5529);  // 65535
  EXPECT_TRUE(fits.packMessage());
  EXPECT_EQ(hexOf(fits.getMessageBody(), 2), "ffff");
}

TEST(LobbyPacket, ReadsAReceivedReply) {
  // A received body comes without the frame length, which the connection has already used up.
  const char body[] = {1, 2, 0, 0, 0, 6, 0, 0, 0, 0};
  DataPacketLobby packet;
  ASSERT_TRUE(packet.setMessageBody(body, 10));
  unsigned char one = 0, two = 0;
  // These two reads bring the cursor to the type; GetMessageType() reads the next four bytes
  // wherever the cursor stands.
  EXPECT_TRUE(packet.getByte(one));
  EXPECT_TRUE(packet.getByte(two));
  EXPECT_EQ(one, 1);
  EXPECT_EQ(two, 2);
  EXPECT_EQ(packet.GetMessageType(), 6);
  int result = -1;
  EXPECT_TRUE(packet.getInt(result));
  EXPECT_EQ(result, 0);
  // Starts as 99 to show that a failed read overwrites its output with 0 and does not leave the
  // old value.
  int more = 99;
  EXPECT_FALSE(packet.getInt(more));
  EXPECT_EQ(more, 0);
  unsigned char last = 9;
  EXPECT_FALSE(packet.getByte(last));
  EXPECT_EQ(last, 0);
  // 2 + 4 + 4 bytes were read; the two failed reads have not moved the cursor.
  EXPECT_EQ(packet.getCursor(), 10);
}

TEST(LobbyPacket, ShortReadsStoreZeroAndLeaveTheCursor) {
  const char body[] = {0x3F, static_cast<char>(0x80), 0};
  DataPacketLobby packet;
  packet.setMessageBody(body, 3);
  float f = 5.0f;
  // Three bytes are too few for a float. The short read next still gets 3F 80, so the cursor has
  // stayed at 0.
  EXPECT_FALSE(packet.getFloat(f));
  EXPECT_EQ(f, 0.0f);
  short s = 5;
  EXPECT_TRUE(packet.getShort(s));
  EXPECT_EQ(s, 0x3F80);
  // One byte is left, half of what a short needs.
  EXPECT_FALSE(packet.getShort(s));
  EXPECT_EQ(s, 0);
  EXPECT_EQ(packet.getCursor(), 2);
}

TEST(LobbyPacket, StringAndBlobReadRules) {
  struct Case {
    const char* name;
    std::string body;
    bool blob;
    bool result;
    const char* text;  // null: no array
    int length;
    int cursor;
  };
  // A string with a bad length puts the cursor back to 0, but a blob keeps its two length bytes
  // consumed. An empty string fails with no array and also moves on to 2, while an empty blob
  // succeeds with an array that holds just the terminator. Lengths are signed, so ff ff is -1 and
  // is refused.
  const std::vector<Case> cases = {
      {"string abc", std::string("\x00\x03" "abc", 5), false, true, "abc", 3, 5},
      {"string empty", std::string("\x00\x00", 2), false, false, nullptr, 0, 2},
      {"string too long", std::string("\x00\x05" "ab", 4), false, false, nullptr, 0, 0},
      {"string negative", std::string("\xff\xff" "ab", 4), false, false, nullptr, 0, 0},
      {"string one byte", std::string("\x00", 1), false, false, nullptr, 0, 0},
      {"blob abc", std::string("\x00\x03" "abc", 5), true, true, "abc", 3, 5},
      {"blob empty", std::string("\x00\x00", 2), true, true, "", 0, 2},
      {"blob too long", std::string("\x00\x05" "ab", 4), true, false, nullptr, 0, 2},
      {"blob negative", std::string("\x80\x00", 2), true, false, nullptr, 0, 2},
  };
  for (const Case& c : cases) {
    DataPacketLobby packet;
    packet.setMessageBody(c.body.data(), static_cast<int>(c.body.size()));
    char* out = nullptr;
    // An unlikely start value, so that a read which forgets to set the length is noticed.
    short length = -7;
    const bool read = c.blob ? packet.getBlob(out, length) : packet.getShortLenString(out, length);
    EXPECT_EQ(read, c.result) << c.name;
    EXPECT_EQ(length, c.length) << c.name;
    EXPECT_EQ(packet.getCursor(), c.cursor) << c.name;
    if (c.text == nullptr) {
      EXPECT_EQ(out, nullptr) << c.name;
    } else {
      ASSERT_NE(out, nullptr) << c.name;
      // The bodies have no terminator, so the reader must have added one.
      EXPECT_STREQ(out, c.text) << c.name;
    }
    // The array belongs to the caller; deleting null after a failed read does nothing.
    delete[] out;
  }
}

TEST(LobbyPacket, NestedPacketsCarryTheirFrame) {
  DataPacketLobby inner;
  inner.InitMessage(9);
  // The inner packet has to be packed before it is added, since its finished frame is what gets
  // copied.
  inner.packMessage();
  DataPacketLobby outer;
  EXPECT_TRUE(outer.addPacket(&inner));
  // 0008 is the size of the inner frame, and that frame keeps its own length 0006 behind it.
  EXPECT_EQ(lobbyWritten(outer), "00080006010200000009");
  DataPacketLobby never;
  EXPECT_TRUE(outer.addPacket(&never));  // never packed: a zero length
  outer.packMessage();
  DataPacketLobby read;
  // Skips the outer frame length, as the connection does for a received packet.
  read.setMessageBody(outer.getMessageBody() + 2, outer.getMessageLen() - 2);
  DataPacket* nested = nullptr;
  ASSERT_TRUE(read.getPacket(nested));
  ASSERT_NE(nested, nullptr);
  EXPECT_EQ(hexOf(nested->getMessageBody(), nested->getMessageLen()), "0006010200000009");
  delete nested;
  // A zero length still gives a packet, an empty one, which has to be deleted like the others.
  ASSERT_TRUE(read.getPacket(nested));
  EXPECT_EQ(nested->getMessageLen(), 0);
  delete nested;
  // The pointer still holds the deleted packet's address; a failed read must set it to null.
  EXPECT_FALSE(read.getPacket(nested));
  EXPECT_EQ(nested, nullptr);
  // Claims nine bytes where two follow.
  const char overlong[] = {0, 9, 1, 2};
  read.setMessageBody(overlong, 4);
  EXPECT_FALSE(read.getPacket(nested));
  EXPECT_EQ(nested, nullptr);
}

TEST(LobbyPacket, StringConversionsRefuseLengthsThatDoNotFit) {
  DataPacketLobby packet;
  const char abc[] = {0, 3, 'a', 'b', 'c'};
  // Returns the bytes used, 2 for the length and 3 for the text. With four bytes given, the text
  // would run past the end, and the result is -1.
  EXPECT_EQ(packet.String2Packet(abc, 5), 5);
  EXPECT_EQ(std::string(packet.getMessageBody(), packet.getMessageLen()), "abc");
  EXPECT_EQ(packet.String2Packet(abc, 4), -1);
  // A negative length passed the length check and copied from before the input.
  const char negative[] = {static_cast<char>(0xFF), static_cast<char>(0xFE), 'a', 'b'};
  EXPECT_EQ(packet.String2Packet(negative, 4), -1);
  // A refused conversion keeps the earlier message, which the conversion back below relies on.
  EXPECT_EQ(packet.getMessageLen(), 3);
  char out[16];
  int n = 0;
  // Writes the length in front again, so the output matches the bytes first read.
  packet.Packet2String(out, n);
  EXPECT_EQ(n, 5);
  EXPECT_EQ(hexOf(out, 5), "0003616263");
}

TEST(LobbyPacket, CopiesTakeTheMessageOfAGrownPacket) {
  DataPacketLobby big;
  big.setDataType(2);
  big.setIP("10.0.0.1");
  big.setPort(99);
  const std::string blob(6000, 'k');
  big.addBlob(blob.data(), 6000);
  big.packMessage();
  // The cast selects the constructor that takes the base class, not the plain copy constructor.
  DataPacketLobby copy(static_cast<DataPacket&>(big));
  // 2 bytes of frame length, 2 of blob length and the 6000 of data.
  EXPECT_EQ(copy.getMessageLen(), 6004);
  EXPECT_EQ(std::string(copy.getMessageBody(), 6004), std::string(big.getMessageBody(), 6004));
  // The copy is set up for reading from its first byte. The data type comes along, and with it the
  // UDP answer, but the address and the port do not.
  EXPECT_EQ(copy.getCursor(), 0);
  EXPECT_EQ(copy.getDataType(), 2);
  EXPECT_TRUE(copy.IsSendByUdp());
  EXPECT_EQ(copy.getIP(), nullptr);
  EXPECT_EQ(copy.getPort(), 0);
}

TEST(DefaultPacket, LimitsOfTheFixedBuffer) {
  DefaultDataPacket packet;
  const std::string filler(4097, 'f');
  // Writes go behind the body that was set, so its size places the end of the 4096-byte buffer
  // exactly: 4093 + 4 is one too many and 4092 + 4 just fits.
  packet.setMessageBody(filler.data(), 4093);
  EXPECT_FALSE(packet.addInt(1));
  // A refused write leaves the length as it was, with no partial int.
  EXPECT_EQ(packet.getMessageLen(), 4093);
  packet.setMessageBody(filler.data(), 4092);
  EXPECT_TRUE(packet.addInt(1));
  EXPECT_EQ(packet.getMessageLen(), 4096);
  EXPECT_FALSE(packet.addByte(1));
  packet.setMessageBody(filler.data(), 4094);
  EXPECT_TRUE(packet.addShort(1));
  packet.setMessageBody(filler.data(), 4095);
  EXPECT_FALSE(packet.addShort(1));
  EXPECT_TRUE(packet.addByte(1));
  // An oversized body is refused as a whole, not cut to 4096.
  EXPECT_FALSE(packet.setMessageBody(filler.data(), 4097));
}

TEST(DefaultPacket, WireBytesAndStrings) {
  DefaultDataPacket packet;
  EXPECT_TRUE(packet.addInt(-2));
  EXPECT_TRUE(packet.addShort(-1));
  EXPECT_TRUE(packet.addFloat(1.0f));
  EXPECT_TRUE(packet.addByteLenString("hi", 2));
  // The length 2 is written even for a null pointer, followed by two zero bytes, so the reader
  // below gets a string of length 2.
  EXPECT_TRUE(packet.addByteLenString(nullptr, 2));  // reserved, zeroes
  const DataPacket::WideChar wide[] = {0x41, 0x10FFFF};
  EXPECT_TRUE(packet.addByteLenWideString(wide, 2));
  EXPECT_FALSE(packet.addShortLenString("x", 1));
  EXPECT_FALSE(packet.addBlob("x", 1));
  EXPECT_FALSE(packet.addQueryString("x", 1));
  // There is no room for a frame length in front. Wide characters take four bytes each, low byte
  // first, unlike the int: 0x41 is written 41000000 and 0x10FFFF as ffff1000.
  EXPECT_EQ(hexOf(packet.getMessageBody(), packet.getMessageLen()),
            "fffffffeffff0000803f0268690200000241000000ffff1000");
  // This class has no message types, so both queries answer -1.
  EXPECT_EQ(packet.GetMessageType(), -1);
  EXPECT_EQ(packet.GetMMOMessageType(), -1);
  EXPECT_TRUE(packet.packMessage());

  int i = 0;
  short s = 0;
  float f = 0;
  char* text = nullptr;
  unsigned char n = 0;
  DataPacket::WideChar* read = nullptr;
  // Reading starts at the first byte even after all the writes, since this class keeps a separate
  // read position. The fields must be read in the order they were added.
  EXPECT_TRUE(packet.getInt(i));
  EXPECT_TRUE(packet.getShort(s));
  EXPECT_TRUE(packet.getFloat(f));
  EXPECT_EQ(i, -2);
  EXPECT_EQ(s, -1);
  EXPECT_EQ(f, 1.0f);
  ASSERT_TRUE(packet.getByteLenString(text, n));
  EXPECT_STREQ(text, "hi");
  delete[] text;
  ASSERT_TRUE(packet.getByteLenString(text, n));
  EXPECT_EQ(n, 2);
  delete[] text;
  ASSERT_TRUE(packet.getByteLenWideString(read, n));
  EXPECT_EQ(n, 2);
  EXPECT_EQ(read[0], 0x41);
  EXPECT_EQ(read[1], 0x10FFFF);
  // The reader adds a terminating zero behind the two characters.
  EXPECT_EQ(read[2], 0);
  delete[] read;
  char* blob = nullptr;
  short length = 0;
  EXPECT_FALSE(packet.getBlob(blob, length));
  EXPECT_EQ(blob, nullptr);
}

TEST(DefaultPacket, ShortStringKeepsItsLengthByteConsumed) {
  DefaultDataPacket packet;
  const char body[] = {5, 'a', 'b'};
  packet.setMessageBody(body, 3);
  char* text = nullptr;
  unsigned char n = 0;
  EXPECT_FALSE(packet.getByteLenString(text, n));
  EXPECT_EQ(text, nullptr);
  // The length 5 is reported although just two bytes follow, and the length byte stays consumed.
  // The lobby packet's string read goes back and reports 0 instead.
  EXPECT_EQ(n, 5);
  EXPECT_EQ(packet.getReadPosition(), 1);
}

TEST(DefaultPacket, ConversionsAndNestedPackets) {
  DefaultDataPacket packet;
  const char abc[] = {0, 3, 'a', 'b', 'c'};
  EXPECT_EQ(packet.String2Packet(abc, 5), 5);
  EXPECT_EQ(packet.String2Packet(abc, 4), -1);
  const char negative[] = {static_cast<char>(0x80), 0, 'a'};
  EXPECT_EQ(packet.String2Packet(negative, 3), -1);
  DefaultDataPacket outer;
  EXPECT_TRUE(outer.addPacket(&packet));
  DataPacket* nested = nullptr;
  ASSERT_TRUE(outer.getPacket(nested));
  // The two refused conversions above have left "abc" in the packet, so that is what the nested
  // copy holds.
  EXPECT_EQ(std::string(nested->getMessageBody(), nested->getMessageLen()), "abc");
  EXPECT_EQ(nested->GetMessageType(), -1);
  delete nested;
  const std::string filler(4095, 'f');
  DefaultDataPacket full;
  // 4093 + 5 = 4098 exceeds the 4096 bytes of the buffer.
  full.setMessageBody(filler.data(), 4093);
  EXPECT_FALSE(full.addPacket(&packet));  // 2 + 3 bytes do not fit
}

}  // namespace
