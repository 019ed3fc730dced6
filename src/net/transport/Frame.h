// The transport frame every packet travels in (all fields little-endian):
//   0  4  magic 0xB000BEE5 (bytes E5 BE 00 B0)
//   4  2  frame length, header included, signed 16-bit, 8 to 4096
//   6  1  packet type 0 to 127 (bit 7 clear)
//   7  1  reserved, written 0, ignored on receipt
//   8  .. payload, at most 4088 bytes
// A received buffer holds one or more frames back to back. These are the only places a
// frame's length is checked against what was received.
#pragma once

#include <cstdint>

namespace net {

const uint32_t FRAME_MAGIC = 0xB000BEE5u;  // E5 BE 00 B0 on the wire

enum {
  FRAME_HEADER_SIZE = 8,
  FRAME_MAX_SIZE = 4096,
  FRAME_MAX_PAYLOAD = FRAME_MAX_SIZE - FRAME_HEADER_SIZE
};

// Writes the frame into out (FRAME_MAX_SIZE bytes); its length, or -1 for a payload over
// 4088 bytes or a negative length.
int BuildFrame(uint8_t* out, int type, const void* payload, int length);

enum FrameHeaderCheck { FRAME_HEADER_OK, FRAME_HEADER_INCOMPLETE, FRAME_HEADER_BAD };

// Looks at the frame starting at data with available bytes. OK: *frameLength and *type
// are set (the length lies within 8 to 4096 and within available). INCOMPLETE: fewer than
// 8 bytes, or a sound header whose frame is longer than available. BAD: wrong magic, a
// length outside 8 to 4096, or type bit 7 set.
FrameHeaderCheck CheckFrameHeader(const uint8_t* data, int available, int* frameLength, int* type);

}  // namespace net
