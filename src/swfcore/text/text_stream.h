// Reads of text tags kept inside the open tag: a tag body that lacks its bytes (a missing
// zero terminator, a count larger than the data) ends at the tag end instead of reading
// on into the next tags.
#pragma once

#include "base/bx_string.h"
#include "swfcore/stream.h"

namespace swfcore {

// Bytes between the position and the end of the open tag, 0 when past it.
int bytes_left_in_tag(stream* in);
// A zero-terminated string; stops at the tag end when the zero is missing.
void read_tag_string(stream* in, bx_string* target);
// The count, bounded by how many items of item_bytes the rest of the tag can hold.
int bounded_count(stream* in, int count, int item_bytes);

}  // namespace swfcore
