#include <gtest/gtest.h>

#include <kestrhost/log_capture.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "base/bx_file.h"
#include "support/SwfWriter.h"
#include "swfcore/stream.h"

using namespace swfcore;
using kestrtest::SwfBitWriter;

namespace {

// A stream over bytes held by the fixture.
struct Reader {
  explicit Reader(std::vector<unsigned char> data)
      : bytes(std::move(data)), file(bx_file::memory_buffer, static_cast<int>(bytes.size()), bytes.data()),
        in(&file, false) {}
  std::vector<unsigned char> bytes;
  bx_file file;
  stream in;
};

}  // namespace

TEST(Stream, BitFieldsSignedAndUnsigned) {
  Reader r({0xA5, 0x0F, 0xFF, 0xFF, 0xFF, 0xFF});
  EXPECT_EQ(r.in.read_uint(0), 0u);
  EXPECT_EQ(r.in.get_position(), 0);  // nothing consumed
  EXPECT_EQ(r.in.read_uint(3), 5u);   // 101
  EXPECT_EQ(r.in.read_sint(5), 5);    // 00101
  EXPECT_EQ(r.in.read_uint(4), 0u);
  EXPECT_TRUE(r.in.read_bool());
  EXPECT_EQ(r.in.read_uint(3), 7u);
  r.in.align();
  EXPECT_EQ(r.in.read_sint(32), -1);

  struct Case { unsigned char byte; int value; };
  for (Case c : {Case{0x80, -16}, Case{0x78, 15}, Case{0xF8, -1}, Case{0x00, 0}}) {
    Reader s({c.byte});
    EXPECT_EQ(s.in.read_sint(5), c.value) << int(c.byte);
  }
}

TEST(Stream, ByteReadsDropUnreadBits) {
  Reader r({0xFF, 0x42, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0xFE});
  r.in.read_uint(5);
  EXPECT_EQ(r.in.read_u8(), 0x42);
  EXPECT_EQ(r.in.read_u16(), 0x1234);
  EXPECT_EQ(r.in.read_u32(), 0x12345678u);
  EXPECT_EQ(r.in.read_s8(), -2);
  // Past the end: zero bytes.
  EXPECT_EQ(r.in.read_u32(), 0u);
  EXPECT_EQ(r.in.read_sint(7), 0);
}

TEST(Stream, NumbersFixedFloatDoubleAndFloat16) {
  SwfBitWriter w;
  w.u32(static_cast<uint32_t>(-98304));  // -1.5 in 16.16
  float f = 3.25f;
  uint32_t fb;
  std::memcpy(&fb, &f, 4);
  w.u32(fb);
  double d = -1234.5678;
  uint64_t db;
  std::memcpy(&db, &d, 8);
  w.u32(static_cast<uint32_t>(db));
  w.u32(static_cast<uint32_t>(db >> 32));
  w.u16(0x8001);
  w.u16(0x7FFF);
  Reader r(w.data());
  EXPECT_EQ(r.in.read_fixed(), -1.5f);
  EXPECT_EQ(r.in.read_float(), 3.25f);
  EXPECT_EQ(r.in.read_double(), d);
  EXPECT_EQ(r.in.read_s16(), -32767);
  EXPECT_EQ(r.in.read_s16(), 32767);

  struct Case { uint16_t h; float value; };
  const Case cases[] = {{0x4000, 1.0f}, {0x3C00, 0.5f}, {0x4200, 1.5f}, {0xC000, -1.0f},
                        {0x0400, 3.0517578125e-05f}, {0x7C00, 32768.0f}, {0x0000, 0.0f}, {0x8000, -0.0f}};
  for (const Case& c : cases) {
    SwfBitWriter h;
    h.u16(c.h);
    Reader s(h.data());
    float got = s.in.read_float16();
    EXPECT_EQ(got, c.value) << std::hex << c.h;
    EXPECT_EQ(std::signbit(got), std::signbit(c.value));
  }
  // Exponent 0: the mantissa lands in a float with exponent field 0.
  SwfBitWriter h;
  h.u16(0x03FF);
  Reader s(h.data());
  float tiny = s.in.read_float16();
  uint32_t bits;
  std::memcpy(&bits, &tiny, 4);
  EXPECT_EQ(bits, 0x3FFu << 13);
}

TEST(Stream, VariableLengthIntegers) {
  struct Case {
    std::vector<unsigned char> bytes;
    uint32_t value;
    int consumed;
  };
  const Case cases[] = {
      {{0x05}, 5, 1},
      {{0x80, 0x01}, 128, 2},
      {{0xFF, 0x7F}, 0x3FFF, 2},
      {{0xFF, 0xFF, 0x7F}, 0x1FFFFF, 3},
      {{0xFF, 0xFF, 0xFF, 0x7F}, 0xFFFFFFF, 4},
      {{0xFF, 0xFF, 0xFF, 0xFF, 0x0F}, 0xFFFFFFFF, 5},
      {{0x80, 0x80, 0x80, 0x80, 0xFF, 0x01}, 0xF0000000, 5},  // bits above the fifth byte's low 4 fall out
  };
  for (const Case& c : cases) {
    Reader r(c.bytes);
    EXPECT_EQ(r.in.read_vu32(), c.value);
    EXPECT_EQ(r.in.get_position(), c.consumed);
  }
}

TEST(Stream, StringsStopAtTheFirstZero) {
  SwfBitWriter w;
  w.text("hello");
  w.u8(3);
  w.bytes({'a', 0, 'b'});
  w.u8(0);
  w.bytes({'x', 'y', 'z', 'w'});
  w.text("tail");
  Reader r(w.data());
  bx_string s("old");
  s.get_hashi();
  r.in.read_string(&s);
  EXPECT_EQ(s, "hello");
  EXPECT_FALSE(s.is_hash_computed());
  r.in.read_string_with_length(&s);
  EXPECT_EQ(s, "a");
  EXPECT_EQ(r.in.get_position(), 10);  // all four bytes consumed
  r.in.read_string_with_length(&s);
  EXPECT_EQ(s, "");
  r.in.read_string_with_length(3, &s);
  EXPECT_EQ(s, "xyz");
  r.in.read_u8();
  r.in.read_string(&s);
  EXPECT_EQ(s, "tail");
  // Past the end: an unterminated string ends there, a huge length stops at the end.
  Reader cut({'a', 'b'});
  cut.in.read_string(&s);
  EXPECT_EQ(s, "ab");
  Reader shortInput({'q', 'r'});
  shortInput.in.read_string_with_length(0x7FFFFFFF, &s);
  EXPECT_EQ(s, "qr");
}

TEST(Stream, TagHeadersAndTheTagStack) {
  SwfBitWriter w;
  w.bytes(kestrtest::tagHeader(0, 10, true));  // 0x003F and a 32-bit length 10
  for (int i = 0; i < 10; ++i) w.u8(static_cast<uint8_t>(i));
  w.bytes(kestrtest::tagHeader(20, 3, true));  // 0x053F
  w.bytes({1, 2, 3});
  w.bytes(kestrtest::tagHeader(9, 3));
  w.bytes({7, 8, 9});
  w.bytes(kestrtest::tagHeader(39, 6));  // a sprite with an inner tag
  w.bytes(kestrtest::tagHeader(1, 2));
  w.bytes({5, 5});
  w.bytes(kestrtest::tagHeader(0, 0));
  Reader r(w.data());
  EXPECT_EQ(w.data()[0], 0x3F);
  EXPECT_EQ(r.in.open_tag(), 0);
  EXPECT_EQ(r.in.get_tag_end_position(), 16);
  r.in.read_u8();
  r.in.read_u16();
  r.in.close_tag();  // read 3 of 10: skipped to the end
  EXPECT_EQ(r.in.get_position(), 16);
  EXPECT_EQ(r.in.open_tag(), 20);
  EXPECT_EQ(r.in.get_tag_end_position(), 25);
  r.in.read_u32();  // past the tag's end
  r.in.close_tag();  // moved back to it
  EXPECT_EQ(r.in.get_position(), 25);
  EXPECT_EQ(r.in.open_tag(), 9);
  r.in.read_uint(3);
  r.in.close_tag();
  EXPECT_EQ(r.in.open_tag(), 39);
  EXPECT_EQ(r.in.open_tag(), 1);
  EXPECT_EQ(r.in.get_open_tag_count(), 2);
  r.in.close_tag();
  EXPECT_EQ(r.in.open_tag(), 0);
  r.in.close_tag();
  r.in.close_tag();
  EXPECT_EQ(r.in.get_position(), static_cast<int>(w.data().size()));
  EXPECT_EQ(r.in.get_open_tag_count(), 0);

  kestrhost::LogCapture capture;
  r.in.close_tag();  // no tag open: logs, stays put
  r.in.get_tag_end_position();
  EXPECT_EQ(r.in.get_position(), static_cast<int>(w.data().size()));
  r.in.read_uint(33);
  EXPECT_EQ(capture.lines().size(), 3u);
  r.in.set_position(0);
  r.in.open_tag();
  capture.clear();
  r.in.set_position(30);  // beyond the open tag: logs and seeks anyway
  EXPECT_EQ(capture.lines().size(), 1u);
  EXPECT_EQ(r.in.get_position(), 30);
}

TEST(Stream, NegativeAndHugeLongLengthsKeepTheStackInRange) {
  SwfBitWriter w;
  w.bytes(kestrtest::tagHeader(2, 0x7FFFFFFF, true));
  w.bytes(kestrtest::tagHeader(2, static_cast<int>(0x80000000u), true));
  Reader r(w.data());
  r.in.open_tag();
  EXPECT_EQ(r.in.get_tag_end_position(), 0x7FFFFFFF);
  r.in.set_position(6);
  r.in.open_tag();
  EXPECT_EQ(r.in.get_tag_end_position(), 12 + static_cast<int>(0x80000000u));
}
