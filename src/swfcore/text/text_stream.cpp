/*
 * Keeps reads inside the open tag: the string reader and the count limit both rest on
 * bytes_left_in_tag.
 */
#include "swfcore/text/text_stream.h"

#include "base/array.h"

namespace swfcore {

int bytes_left_in_tag(stream* in) {
  const int left = in->get_tag_end_position() - in->get_position();
  return left > 0 ? left : 0;
}

void read_tag_string(stream* in, bx_string* target) {
  in->align();
  array<char> bytes;
  while (bytes_left_in_tag(in) > 0) {
    const uint8_t c = in->read_u8();
    if (c == 0) break;
    bytes.push_back(static_cast<char>(c));
  }
  bytes.push_back(0);
  *target = bytes.data();
}

// With 10 bytes left and 4-byte items, a count of 5 becomes 2; an item size of 0 or less leaves
// the count alone.
int bounded_count(stream* in, int count, int item_bytes) {
  if (item_bytes <= 0) return count;
  const int most = bytes_left_in_tag(in) / item_bytes;
  return count < most ? count : most;
}

}  // namespace swfcore
