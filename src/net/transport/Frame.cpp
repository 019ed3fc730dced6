/*
 * Writes and checks the 8-byte header in front of each payload; BuildFrame and CheckFrameHeader
 * must agree on every offset.
 */
#include "net/transport/Frame.h"

#include <cstring>

namespace net {

int BuildFrame(uint8_t* out, int type, const void* payload, int length) {
  if (length < 0 || length > FRAME_MAX_PAYLOAD || (length > 0 && payload == nullptr)) return -1;
  const int frameLength = length + FRAME_HEADER_SIZE;
  out[0] = 0xE5;
  out[1] = 0xBE;
  out[2] = 0x00;
  out[3] = 0xB0;
  // Low byte first: a 300-byte payload makes 308, 0x0134, sent as 34 01.
  out[4] = static_cast<uint8_t>(frameLength & 0xFF);
  out[5] = static_cast<uint8_t>(frameLength >> 8);
  out[6] = static_cast<uint8_t>(type & 0x7F);
  out[7] = 0;
  if (length > 0) std::memcpy(out + FRAME_HEADER_SIZE, payload, static_cast<size_t>(length));
  return frameLength;
}

FrameHeaderCheck CheckFrameHeader(const uint8_t* data, int available, int* frameLength, int* type) {
  if (available < FRAME_HEADER_SIZE) return FRAME_HEADER_INCOMPLETE;
  const uint32_t magic = uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 | uint32_t(data[3]) << 24;
  // Read as signed, so FF FF becomes -1 and fails the minimum length.
  const int length = static_cast<int16_t>(static_cast<uint16_t>(data[4] | data[5] << 8));
  if (magic != FRAME_MAGIC || length < FRAME_HEADER_SIZE || length > FRAME_MAX_SIZE || (data[6] & 0x80) != 0) {
    return FRAME_HEADER_BAD;
  }
  // Tested after the header's validity, so a bad header is reported at once instead of waiting for
  // more bytes.
  if (length > available) return FRAME_HEADER_INCOMPLETE;
  *frameLength = length;
  *type = data[6] & 0x7F;
  return FRAME_HEADER_OK;
}

}  // namespace net
