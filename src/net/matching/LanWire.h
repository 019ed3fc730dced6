// The local-network provider's broadcast bodies. Every body starts with a kind byte:
//
//   1 server response   the 40-byte announcement block, then the room attributes
//                       (whole-set form, sections integers, byte strings 0, 3 and 4)
//   2 client request    nothing
//   4 change server     the new server's member id, int32 little-endian
//
// Announcement block (little-endian): 0..27 the server's listen network id (TCP part
// 16-bit port, 2 zero bytes, 32-bit address; UDP part the same; Bluetooth unreliable and
// reliable peer ids; kind flags), 28 member id, 32 member count, 36 removed flag, 37..39
// zero padding.
#pragma once

#include "net/core/NetworkId.h"

#include <cstdint>

namespace net {

enum { LAN_KIND_SERVER_RESPONSE = 1, LAN_KIND_CLIENT_REQUEST = 2, LAN_KIND_CHANGE_SERVER = 4 };
enum { LAN_NETWORK_ID_SIZE = 28, LAN_BLOCK_SIZE = 40, LAN_BODY_CAPACITY = 2048 };
enum { LAN_ROOM_SECTIONS = 7 };

struct tLanAnnouncement {
  CNetworkId networkId;
  int32_t memberId = 0;
  int32_t memberCount = 0;
  bool removed = false;
};

void WriteLanNetworkId(const CNetworkId& id, uint8_t* out);
CNetworkId ReadLanNetworkId(const uint8_t* in);
void WriteLanBlock(const tLanAnnouncement& announcement, uint8_t* out);
tLanAnnouncement ReadLanBlock(const uint8_t* in);

}  // namespace net
