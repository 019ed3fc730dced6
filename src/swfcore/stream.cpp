/*
 * Reads bit fields, little-endian numbers, strings and tag headers from a file. Bit reads go
 * through a one-byte buffer, m_current_byte with m_unused_bits still to use, while whole-byte
 * reads bypass it and so call align first. Everything is fetched through read_raw, which turns
 * missing input into zeros. open_tag and close_tag must pair up: they push and pop tag end
 * positions, so tags can nest.
 */
#include "swfcore/stream.h"

#include <climits>
#include <cstring>

#include "base/bx_assert.h"
#include "base/bx_file.h"

namespace swfcore {

stream::stream(bx_file* input, bool compressed)
    : m_compressed(compressed), m_input(input), m_current_byte(0), m_unused_bits(0) {
  m_scratch.reserve(256);
}

stream::~stream() {
  m_scratch.resize(0);
  m_scratch.reserve(0);
  m_tag_stack.resize(0);
  m_tag_stack.reserve(0);
}

// Clearing first means a short read leaves zeros rather than stale memory. The loop is there
// because read_bytes may deliver less than was asked; the return value is the count really read.
int stream::read_raw(void* destination, int count) {
  std::memset(destination, 0, static_cast<size_t>(count));
  if (!m_input) return 0;
  unsigned char* out = static_cast<unsigned char*>(destination);
  int done = 0;
  while (done < count) {
    int got = m_input->read_bytes(out + done, count - done);
    if (got <= 0) break;
    done += got;
  }
  return done;
}

uint8_t stream::next_byte() {
  uint8_t byte;
  read_raw(&byte, 1);
  return byte;
}

// Takes bits from the high end of each byte. With bytes 0xB5 0xC0, reading 5 bits gives 10110 = 22
// and leaves 101 buffered; reading 6 more gives 101 shifted up by 3, or 40, plus the top three
// bits of 0xC0, 6, so 46.
uint32_t stream::read_uint(int bits) {
  BX_ASSERT(static_cast<unsigned>(bits) <= 32);
  if (bits > 32) bits = 32;  // a longer field cannot fit the result
  uint32_t value = 0;
  int needed = bits;
  while (needed > 0) {
    if (m_unused_bits == 0) {
      m_current_byte = next_byte();
      m_unused_bits = 8;
      continue;
    }
    if (needed >= m_unused_bits) {
      value |= static_cast<uint32_t>(m_current_byte) << (needed - m_unused_bits);
      needed -= m_unused_bits;
      m_current_byte = 0;
      m_unused_bits = 0;
    } else {
      value |= static_cast<uint32_t>(m_current_byte >> (m_unused_bits - needed));
      m_current_byte &= static_cast<uint8_t>((1u << (m_unused_bits - needed)) - 1);
      m_unused_bits = static_cast<uint8_t>(m_unused_bits - needed);
      needed = 0;
    }
  }
  return value;
}

int32_t stream::read_sint(int bits) {
  uint32_t value = read_uint(bits);
  // Copies the field's top bit into all higher bits: the 5-bit value 22 (10110) becomes -10.
  // Widths 0 and 32 are left out because their shifts would be undefined.
  if (bits > 0 && bits < 32 && (value & (1u << (bits - 1)))) value |= ~0u << bits;
  return static_cast<int32_t>(value);
}

uint8_t stream::read_u8() {
  align();
  return next_byte();
}

int8_t stream::read_s8() { return static_cast<int8_t>(read_u8()); }

uint16_t stream::read_u16() {
  align();
  uint8_t b[2];
  read_raw(b, 2);
  return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

int16_t stream::read_s16() { return static_cast<int16_t>(read_u16()); }

uint32_t stream::read_u32() {
  align();
  uint8_t b[4];
  read_raw(b, 4);
  return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) | (static_cast<uint32_t>(b[2]) << 16) |
         (static_cast<uint32_t>(b[3]) << 24);
}

int32_t stream::read_s32() { return static_cast<int32_t>(read_u32()); }

// Signed 16.16 fixed point: 0x00018000 is 98304, which gives 1.5. Dividing as double keeps all 32
// bits until the final rounding.
float stream::read_fixed() { return static_cast<float>(static_cast<double>(read_s32()) / 65536.0); }

float stream::read_float() {
  uint32_t bits = read_u32();
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// For example 0x4000 has exponent 16, which becomes 127, so the result is 1.0. Exponent 0 stays 0
// so that zero remains zero, and exponent 31 yields an ordinary number, not infinity.
float stream::read_float16() {
  uint32_t h = read_u16();
  uint32_t sign = (h >> 15) & 1;
  uint32_t exponent = (h >> 10) & 0x1F;
  uint32_t mantissa = h & 0x3FF;
  // The 16-bit form's exponent bias is 16, so e maps to e + 111 in single precision.
  uint32_t bits = (sign << 31) | ((exponent ? exponent + 111 : 0) << 23) | (mantissa << 13);
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

double stream::read_double() {
  align();
  uint8_t b[8];
  read_raw(b, 8);
  uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | b[i];
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Seven bits per byte, lowest group first; a set top bit means another byte follows. Each test
// looks for that bit where the shift has put it, 0x80 << 7 being 0x4000. Bytes 0xE5 0x8E 0x26 give
// 624485. A fifth byte is the last and only its low four bits count.
uint32_t stream::read_vu32() {
  uint32_t result = read_u8();
  if (!(result & 0x80)) return result;
  result = (result & 0x7F) | (static_cast<uint32_t>(read_u8()) << 7);
  if (!(result & 0x4000)) return result;
  result = (result & 0x3FFF) | (static_cast<uint32_t>(read_u8()) << 14);
  if (!(result & 0x200000)) return result;
  result = (result & 0x1FFFFF) | (static_cast<uint32_t>(read_u8()) << 21);
  if (!(result & 0x10000000)) return result;
  return (result & 0xFFFFFFF) | (static_cast<uint32_t>(read_u8()) << 28);
}

void stream::take_scratch(bx_string* target) {
  m_scratch.push_back(0);
  if (m_scratch.size() == 0) return;  // no memory: the target stays as it was
  *target = m_scratch.data();
}

void stream::read_string(bx_string* target) {
  align();
  m_scratch.resize(0);
  for (;;) {
    // Past the end of the input next_byte gives 0, so an unterminated string still ends.
    uint8_t c = next_byte();
    if (c == 0) break;
    m_scratch.push_back(static_cast<char>(c));
  }
  take_scratch(target);
}

void stream::read_string_with_length(bx_string* target) {
  align();
  read_string_with_length(read_u8(), target);
}

void stream::read_string_with_length(int length, bx_string* target) {
  align();
  m_scratch.resize(0);
  // The target ends at the first zero byte; the bytes after it are consumed unread.
  // Past the end of the input every byte would read as zero, so reading stops there.
  bool ended = false;
  for (int i = 0; i < length; ++i) {
    uint8_t c;
    if (read_raw(&c, 1) != 1) break;
    if (c == 0) ended = true;
    if (!ended) m_scratch.push_back(static_cast<char>(c));
  }
  take_scratch(target);
}

int stream::get_position() { return m_input ? m_input->get_position() : 0; }

void stream::set_position(int position) {
  align();
  if (m_tag_stack.size() > 0) BX_ASSERT(position <= m_tag_stack.back());
  if (m_input) m_input->set_position(position);
}

// The low 6 bits of the header are the length and the rest the type: 0x0243 is type 9 with 3
// bytes. Length 0x3F means the real one follows in 32 bits.
int stream::open_tag() {
  align();
  int header = read_u16();
  int type = header >> 6;
  int length = header & 0x3F;
  if (length == 0x3F) length = read_s32();
  m_last_tag_length = length;
  // Measured after the header has been read, so the end is relative to the tag's body. The sum is
  // made in 64 bits and clamped, as an extreme length would overflow int.
  long long end = static_cast<long long>(get_position()) + length;
  if (end > INT_MAX) end = INT_MAX;
  if (end < INT_MIN) end = INT_MIN;
  m_tag_stack.push_back(static_cast<int>(end));
  return type;
}

// Moves to the recorded end however much of the tag was read, so a loader may stop early or skip a
// tag it doesn't know.
void stream::close_tag() {
  BX_ASSERT(m_tag_stack.size() > 0);
  if (m_tag_stack.size() == 0) return;
  int end = m_tag_stack.back();
  m_tag_stack.pop_back();
  if (m_input) m_input->set_position(end);
  align();
}

int stream::get_tag_end_position() {
  BX_ASSERT(m_tag_stack.size() > 0);
  if (m_tag_stack.size() == 0) return get_position();
  return m_tag_stack.back();
}

}  // namespace swfcore
