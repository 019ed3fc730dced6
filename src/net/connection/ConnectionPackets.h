// The connection control packet (frame type 5) and the ping packet (frame type 0), as they
// travel: every multi-byte field little-endian and byte-aligned.
//   control 0 request, 1 response, 2 finalise (17 bytes): subtype, sender's member id,
//           the member id the sender gives this connection, key (low word first)
//   control 3 disconnect member (9 bytes): subtype, member id, notify byte, 3 bytes 0
//   control 4 disconnect peer (5 bytes): subtype, sender's member id
//   ping (16 bytes): sequence, pinged member id, send time, request flag byte, 3 echoed bytes
#pragma once

#include <cstdint>
#include <cstring>

enum tCONTROL_SUBTYPE {
  CONTROL_CONNECT_REQUEST = 0,
  CONTROL_CONNECT_RESPONSE = 1,
  CONTROL_CONNECT_FINALIZE = 2,
  CONTROL_DISCONNECT_MEMBER = 3,
  CONTROL_DISCONNECT_PEER = 4
};

enum { CONTROL_HANDSHAKE_SIZE = 17, CONTROL_DISCONNECT_MEMBER_SIZE = 9, CONTROL_DISCONNECT_PEER_SIZE = 5,
       CONTROL_STREAM_SIZE = 2048, PING_SIZE = 16 };

struct tMsgPing {
  int32_t sequence;
  int32_t member;
  int32_t sendTime;
  uint8_t request;
  uint8_t rest[3];
};

namespace net {

inline void PutLe32(uint8_t* out, uint32_t value) {
  out[0] = static_cast<uint8_t>(value);
  out[1] = static_cast<uint8_t>(value >> 8);
  out[2] = static_cast<uint8_t>(value >> 16);
  out[3] = static_cast<uint8_t>(value >> 24);
}

inline uint32_t GetLe32(const uint8_t* in) {
  return uint32_t(in[0]) | uint32_t(in[1]) << 8 | uint32_t(in[2]) << 16 | uint32_t(in[3]) << 24;
}

inline void EncodePing(const tMsgPing& ping, uint8_t* out) {
  PutLe32(out, static_cast<uint32_t>(ping.sequence));
  PutLe32(out + 4, static_cast<uint32_t>(ping.member));
  PutLe32(out + 8, static_cast<uint32_t>(ping.sendTime));
  out[12] = ping.request;
  std::memcpy(out + 13, ping.rest, 3);
}

inline tMsgPing DecodePing(const uint8_t* in) {
  tMsgPing ping{};
  ping.sequence = static_cast<int32_t>(GetLe32(in));
  ping.member = static_cast<int32_t>(GetLe32(in + 4));
  ping.sendTime = static_cast<int32_t>(GetLe32(in + 8));
  ping.request = in[12];
  std::memcpy(ping.rest, in + 13, 3);
  return ping;
}

}  // namespace net
