// The SWF stream reader under every tag loader: bit fields (most significant bit first),
// byte-aligned little-endian numbers, fixed-point and 16-bit floats, strings,
// variable-length integers, and the stack of open tags.
//
//   stream in(file, compressed);
//   int type = in.open_tag();  ...loader reads the body...  in.close_tag();
//
// Every byte-aligned read drops unread bits first. Reads past the end of the input give
// zero bytes. The stream never closes or frees its input.
#pragma once

#include <cstdint>

#include "base/array.h"
#include "base/bx_string.h"

namespace swfcore {

class bx_file;

class stream {
 public:
  SWF_PLAYER_ALLOCATED

  stream(bx_file* input, bool compressed);
  ~stream();
  stream(const stream&) = delete;
  stream& operator=(const stream&) = delete;

  bool is_compressed() const { return m_compressed; }
  bx_file* get_input() const { return m_input; }

  uint32_t read_uint(int bits);
  int32_t read_sint(int bits);
  bool read_bool() { return read_uint(1) != 0; }
  void align() {
    m_unused_bits = 0;
    m_current_byte = 0;
  }

  uint8_t read_u8();
  int8_t read_s8();
  uint16_t read_u16();
  int16_t read_s16();
  uint32_t read_u32();
  int32_t read_s32();
  float read_fixed();
  float read_float();
  float read_float16();
  double read_double();
  uint32_t read_vu32();

  void read_string(bx_string* target);
  void read_string_with_length(bx_string* target);
  void read_string_with_length(int length, bx_string* target);

  int get_position();
  void set_position(int position);
  int open_tag();
  void close_tag();
  int get_tag_end_position();
  int get_open_tag_count() const { return m_tag_stack.size(); }
  // The length the header of the tag opened last claims, as written (the end position is
  // kept within the int range, the claim is not).
  int get_last_tag_length() const { return m_last_tag_length; }

 private:
  // Reads count bytes; missing bytes read as zero.
  int read_raw(void* destination, int count);
  uint8_t next_byte();
  void take_scratch(bx_string* target);

  bool m_compressed;
  bx_file* m_input;
  uint8_t m_current_byte;
  uint8_t m_unused_bits;
  array<int> m_tag_stack;
  array<char> m_scratch;
  int m_last_tag_length = 0;
};

}  // namespace swfcore
