#include "net/core/NetBitStream.h"

#include "net/NetTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <sstream>

namespace {

// One seeded random write sequence: what was written, field by field, as the oracle's
// field list and the values it must print.
struct WriteSequence {
  std::string fields;
  std::string expected;
  std::vector<std::vector<uint8_t>> arrays;
};

std::vector<uint8_t> RandomBytes(std::mt19937& random, size_t count) {
  std::vector<uint8_t> bytes(count);
  for (auto& b : bytes) b = static_cast<uint8_t>(random());
  return bytes;
}

std::string ArrayHex(const std::vector<uint8_t>& bytes, uint32_t bits) {
  std::vector<uint8_t> masked(bytes.begin(), bytes.begin() + (bits + 7) / 8);
  if (bits % 8 != 0) masked.back() &= static_cast<uint8_t>(0xFF << (8 - bits % 8));
  return masked.empty() ? "-" : HexOf(masked.data(), masked.size());
}

void WriteRandom(NetBitStream& stream, uint32_t seed, WriteSequence& sequence) {
  std::mt19937 random(seed);
  std::ostringstream fields, expected;
  for (int step = 0; step < 200; ++step) {
    switch (random() % 5) {
      case 0: {
        const uint32_t bit = random() & 1;
        ASSERT_TRUE(stream.WriteBit(bit));
        fields << "bit\n";
        expected << bit << "\n";
        break;
      }
      case 1: {
        const uint32_t bits = random() % 9;
        const uint32_t value = random();
        ASSERT_TRUE(stream.WriteByte(value, bits));
        fields << "byte " << bits << "\n";
        expected << (bits == 0 ? 0 : (value & ((1u << bits) - 1))) << "\n";
        break;
      }
      case 2: {
        const uint32_t bits = random() % 33;
        const uint32_t value = random();
        ASSERT_TRUE(stream.WriteU32(value, bits));
        fields << "u32 " << bits << "\n";
        expected << (bits == 32 ? value : (value & ((1u << bits) - 1))) << "\n";
        break;
      }
      case 3: {
        const uint32_t bits = random() % 200;
        const std::vector<uint8_t> bytes = RandomBytes(random, (bits + 7) / 8 + 1);
        ASSERT_TRUE(stream.WriteByteArray_BitSize(bytes.data(), bits));
        fields << "array " << bits << "\n";
        expected << ArrayHex(bytes, bits) << "\n";
        sequence.arrays.push_back(bytes);
        break;
      }
      default: {
        std::string text(random() % 40, 'x');
        for (char& c : text) c = static_cast<char>('a' + random() % 26);
        ASSERT_TRUE(stream.WriteString(text.c_str(), 0));
        fields << "string\n";
        expected << (text.empty() ? "-" : HexOf(reinterpret_cast<const uint8_t*>(text.data()), text.size())) << "\n";
        break;
      }
    }
  }
  sequence.fields = fields.str();
  sequence.expected = expected.str();
}

}  // namespace

TEST(NetBitStream, RandomWriteSequencesDecodeInTheOracleToTheWrittenValues) {
  for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    NetBitStream stream(8192);
    WriteSequence sequence;
    WriteRandom(stream, seed, sequence);
    ASSERT_FALSE(stream.HasError()) << "seed " << seed;
    const std::string hex = stream.GetSizeBytes() ? HexOf(stream.GetBufferPtr(), stream.GetSizeBytes()) : "-";
    const std::string file = hex + "\n" + sequence.fields;
    const std::string decoded = RunNetOracle("bitpack.py", std::vector<uint8_t>(file.begin(), file.end()));
    EXPECT_EQ(decoded, sequence.expected) << "seed " << seed;
  }
}

TEST(NetBitStream, ReadsMirrorTheWritesOfARandomSequence) {
  std::mt19937 random(42);
  NetBitStream stream(4096);
  std::vector<std::pair<uint32_t, uint32_t>> fields;  // (bits, value) of WriteU32
  std::vector<std::vector<uint8_t>> arrays;
  std::vector<uint32_t> arrayBits;
  std::vector<int> order;
  for (int i = 0; i < 300; ++i) {
    if (random() % 2) {
      const uint32_t bits = random() % 33, value = random();
      ASSERT_TRUE(stream.WriteU32(value, bits));
      fields.emplace_back(bits, bits == 32 ? value : value & ((1u << bits) - 1));
      order.push_back(0);
    } else {
      const uint32_t bits = random() % 80;
      arrays.push_back(RandomBytes(random, (bits + 7) / 8));
      arrayBits.push_back(bits);
      ASSERT_TRUE(stream.WriteByteArray_BitSize(arrays.back().data(), bits));
      order.push_back(1);
    }
  }
  size_t f = 0, a = 0;
  for (int kind : order) {
    if (kind == 0) {
      EXPECT_EQ(stream.ReadU32(fields[f].first), fields[f].second);
      ++f;
    } else {
      std::vector<uint8_t> read((arrayBits[a] + 7) / 8 + 1, 0);
      const uint32_t before = stream.GetReadPosition();
      ASSERT_TRUE(stream.ReadByteArray_BitSize(read.data(), arrayBits[a]));
      EXPECT_EQ(stream.GetReadPosition(), before + arrayBits[a]);
      // Whole bytes agree; the last partial byte's leading bits agree.
      for (uint32_t bit = 0; bit < arrayBits[a]; ++bit) {
        ASSERT_EQ((read[bit / 8] >> (7 - bit % 8)) & 1, (arrays[a][bit / 8] >> (7 - bit % 8)) & 1);
      }
      ++a;
    }
  }
  EXPECT_FALSE(stream.HasError());
}

TEST(NetBitStream, WriteU32SplitsIntoLeastSignificantBytesFirst) {
  NetBitStream stream(8);
  ASSERT_TRUE(stream.WriteU32(0xABC, 12));
  // 0xBC in 8 bits, then 0xA in 4 bits.
  EXPECT_EQ(stream.GetBufferPtr()[0], 0xBC);
  EXPECT_EQ(stream.GetBufferPtr()[1], 0xA0);
  EXPECT_EQ(stream.ReadU32(12), 0xABCu);
}

// The edge cases of the bit stream, one row each.
TEST(NetBitStream, EdgeCases) {
  {  // Capacity 1: eight WriteBit calls, no WriteByte of any width.
    NetBitStream stream(1);
    for (uint32_t bits = 0; bits <= 8; ++bits) {
      EXPECT_FALSE(stream.WriteByte(1, bits)) << bits;
      stream.SetRevertPoint();
    }
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(stream.WriteBit(i & 1)) << i;
    EXPECT_FALSE(stream.WriteBit(1));
    EXPECT_EQ(stream.GetBufferPtr()[0], 0x55);
  }
  {  // n = 0 writes nothing; n = 32 reads all 32 bits.
    NetBitStream stream(16);
    EXPECT_TRUE(stream.WriteU32(0xFFFFFFFF, 0));
    EXPECT_EQ(stream.GetWritePosition(), 0u);
    ASSERT_TRUE(stream.WriteU32(0xDEADBEEF, 32));
    EXPECT_EQ(stream.ReadU32(32), 0xDEADBEEFu);
  }
  {  // Reading past the written bits: 0, read-error flag, position kept.
    NetBitStream stream(16);
    stream.WriteByte(0x5, 3);
    EXPECT_EQ(stream.ReadByte(4), 0u);
    EXPECT_TRUE(stream.HasReadError());
    EXPECT_EQ(stream.GetReadPosition(), 0u);
    EXPECT_EQ(stream.ReadU32(9), 0u);
    EXPECT_EQ(stream.GetReadPosition(), 0u);
    EXPECT_EQ(stream.ReadByte(3), 5u);  // reads do not look at the flag first
  }
  {  // A failed write is sticky until SetRevertPoint, Revert or Reset.
    NetBitStream stream(2);
    EXPECT_FALSE(stream.WriteU32(0xFFFF, 16));  // its second chunk would leave 8 bits free
    EXPECT_EQ(stream.GetWritePosition(), 0u);  // a failed write writes nothing
    EXPECT_FALSE(stream.WriteBit(1));
    stream.SetRevertPoint();
    EXPECT_TRUE(stream.WriteBit(1));
    EXPECT_TRUE(stream.WriteByte(0x7F, 7));
    EXPECT_FALSE(stream.WriteByte(0, 1));  // 8 bits free: not more than 8
    EXPECT_FALSE(stream.WriteBit(1));      // room enough, but the flag is set
    stream.Revert();
    EXPECT_EQ(stream.GetWritePosition(), 0u);
    EXPECT_TRUE(stream.WriteBit(1));
    EXPECT_FALSE(stream.WriteU32(0, 16));
    stream.Reset();
    EXPECT_TRUE(stream.WriteBit(0));
  }
  {  // Revert after a partly written field: byte-identical to the revert point.
    NetBitStream stream(32);
    stream.WriteU32(0x1234, 13);
    stream.SetRevertPoint();
    const NetBitStream saved(stream);
    stream.WriteU32(0xFFFFFFFF, 32);
    stream.WriteByteArray_BitSize("\xff\xff\xff", 21);
    stream.Revert();
    EXPECT_TRUE(stream == saved);
    EXPECT_EQ(std::memcmp(stream.GetBufferPtr(), saved.GetBufferPtr(), 32), 0);
  }
  {  // "abc" with maximum 2: length 2, bytes "ab".
    NetBitStream stream(16);
    ASSERT_TRUE(stream.WriteString("abc", 2));
    EXPECT_EQ(stream.GetBufferPtr()[0], 2);
    EXPECT_EQ(std::memcmp(stream.GetBufferPtr() + 1, "ab", 2), 0);
    EXPECT_EQ(stream.ReadString(), "ab");
  }
  {  // A zero byte inside a string ends the text ReadString returns.
    NetBitStream stream(16);
    const uint8_t bytes[] = {5, 'a', 'b', 0, 'c', 'd'};
    stream.SetBuffer(bytes, sizeof bytes);
    EXPECT_EQ(stream.ReadString(), "ab");
    EXPECT_EQ(stream.GetReadPosition(), 48u);
  }
}

// A string of 256 bytes or more is cut to 255 so its length byte and its bytes agree.
TEST(NetBitStream, LongStringIsCutTo255Bytes) {
  NetBitStream stream(1024);
  const std::string text(300, 'q');
  ASSERT_TRUE(stream.WriteString(text.c_str(), 0));
  ASSERT_TRUE(stream.WriteByte(0x7E, 8));
  EXPECT_EQ(stream.GetWritePosition(), 8u + 255 * 8 + 8);
  EXPECT_EQ(stream.ReadString(), std::string(255, 'q'));
  EXPECT_EQ(stream.ReadByte(8), 0x7Eu);
}

TEST(NetBitStream, ByteArraysCopyAtEveryAlignmentInBothDirections) {
  std::mt19937 random(7);
  const std::vector<uint8_t> source = RandomBytes(random, 64);
  for (uint32_t offset = 0; offset < 8; ++offset) {
    for (uint32_t bits : {1u, 7u, 8u, 9u, 63u, 64u, 65u, 300u, 512u}) {
      NetBitStream stream(80);
      stream.WriteU32(0x3FF, offset);
      ASSERT_TRUE(stream.WriteByteArray_BitSize(source.data(), bits));
      EXPECT_EQ(stream.GetWritePosition(), offset + bits);
      // Nothing beyond the written bits.
      for (uint32_t k = offset + bits; k < 80 * 8; ++k) {
        ASSERT_EQ((stream.GetBufferPtr()[k / 8] >> (7 - k % 8)) & 1, 0) << offset << " " << bits << " " << k;
      }
      stream.ReadU32(offset);
      std::vector<uint8_t> read(64, 0);
      ASSERT_TRUE(stream.ReadByteArray_BitSize(read.data(), bits));
      for (uint32_t k = 0; k < bits; ++k) {
        ASSERT_EQ((read[k / 8] >> (7 - k % 8)) & 1, (source[k / 8] >> (7 - k % 8)) & 1) << offset << " " << bits;
      }
      if (offset == 0 && bits % 8 != 0) {
        EXPECT_EQ(read[bits / 8] & (0xFF >> (bits % 8)), 0);  // an aligned read clears the rest
      }
    }
  }
}

TEST(NetBitStream, CopyAssignmentEqualityAndBuffers) {
  NetBitStream stream(8);
  stream.WriteU32(0x123456, 24);
  stream.ReadByte(4);
  stream.SetRevertPoint();
  stream.ReadU32(30);  // fails: sets the read flag
  const NetBitStream copy(stream);
  EXPECT_TRUE(copy == stream);
  EXPECT_EQ(copy.GetReadPosition(), 4u);
  EXPECT_EQ(copy.GetErrorFlags(), 0u);

  NetBitStream small(2);
  small.WriteBit(1);
  small.ReadU32(5);
  small = stream;
  EXPECT_EQ(small.GetCapacity(), 8u);
  EXPECT_EQ(small.GetWritePosition(), 24u);
  EXPECT_TRUE(small.HasReadError());  // its own flags stay
  EXPECT_TRUE(small == stream);

  NetBitStream other(8);
  other.WriteU32(0x123457, 24);
  EXPECT_FALSE(other == stream);

  uint8_t bytes[2] = {};
  EXPECT_EQ(stream.GetBuffer(bytes, 2), 2u);
  EXPECT_EQ(bytes[0], 0x56);
  NetBitStream fresh(4);
  fresh.SetBuffer(bytes, 2);
  EXPECT_EQ(fresh.GetWritePosition(), 16u);
  EXPECT_EQ(fresh.ReadU32(16), 0x3456u);
}

// A block longer than the capacity is cut to it: the write position never passes the
// buffer, so reads cannot run past it.
TEST(NetBitStream, SetBufferLongerThanCapacityKeepsReadsInside) {
  NetBitStream stream(4);
  stream.WriteU32(0xFFFFFFFF, 24);
  const std::vector<uint8_t> block(4096, 0xA5);
  stream.SetBuffer(block.data(), static_cast<uint32_t>(block.size()));
  EXPECT_EQ(stream.GetWritePosition(), 32u);
  std::vector<uint8_t> read(4096, 0);
  EXPECT_FALSE(stream.ReadByteArray(read.data(), 5));
  EXPECT_TRUE(stream.ReadByteArray(read.data(), 4));
  stream.SetBuffer(block.data(), 1);
  EXPECT_EQ(stream.GetBufferPtr()[1], 0);  // the rest is zero again
}

TEST(NetBitStream, StreamArrayCopiesEveryStreamInOrder) {
  NetBitStreamArray streams(3, 4);
  streams.GetStream(0)->WriteByte(0x5, 3);
  streams.GetStream(1)->WriteBit(1);
  streams.GetStream(2)->WriteByte(0x3, 2);
  EXPECT_EQ(streams.GetStream(3), nullptr);
  NetBitStream all(8);
  streams.CopyAllStreams(all);
  EXPECT_EQ(all.GetWritePosition(), 6u);
  EXPECT_EQ(all.ReadByte(6), 0x2Fu);  // 101 1 11
  streams.ClearAllStreams();
  EXPECT_EQ(streams.GetStream(1)->GetWritePosition(), 0u);
}
