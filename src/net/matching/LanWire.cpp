/*
 * Converts a server announcement to and from its fixed 40-byte block through small byte helpers,
 * so struct padding never reaches the network. The block functions nest the network-id functions
 * at offset 0, and a reader uses the same offsets as its writer, so a field that moves must move
 * in both. No function takes a length: the caller provides at least LAN_NETWORK_ID_SIZE or
 * LAN_BLOCK_SIZE bytes.
 */
#include "net/matching/LanWire.h"

#include <cstring>

namespace net {

namespace {

// Bits above the low 16 are dropped; 0x1F90 is stored as 90 1F.
void Put16(uint8_t* out, uint32_t value) {
  out[0] = static_cast<uint8_t>(value);
  out[1] = static_cast<uint8_t>(value >> 8);
}

void Put32(uint8_t* out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t Get16(const uint8_t* in) { return in[0] | (static_cast<uint32_t>(in[1]) << 8); }

uint32_t Get32(const uint8_t* in) {
  uint32_t value = 0;
  // Starts at the top byte: 78 56 34 12 builds 0x12, 0x1234, 0x123456, then 0x12345678.
  for (int i = 3; i >= 0; --i) value = (value << 8) | in[i];
  return value;
}

// Addresses travel in the byte order CNetworkId holds them (network order) as the bytes of
// the 32-bit field, so the field's little-endian form is the address's memory image.
void PutAddress(uint8_t* out, uint32_t address) { std::memcpy(out, &address, 4); }

uint32_t GetAddress(const uint8_t* in) {
  uint32_t address = 0;
  std::memcpy(&address, in, 4);
  return address;
}

}  // namespace

void WriteLanNetworkId(const CNetworkId& id, uint8_t* out) {
  // Zeroes the two bytes after each port, which nothing below writes, so old buffer contents are
  // not sent.
  std::memset(out, 0, LAN_NETWORK_ID_SIZE);
  Put16(out + 0, id.m_tcpPort);
  PutAddress(out + 4, id.m_tcpAddress);
  Put16(out + 8, id.m_udpPort);
  PutAddress(out + 12, id.m_udpAddress);
  Put32(out + 16, id.m_btUnreliableId);
  Put32(out + 20, id.m_btReliableId);
  Put32(out + 24, id.m_flags);
}

CNetworkId ReadLanNetworkId(const uint8_t* in) {
  CNetworkId id;
  id.m_tcpPort = static_cast<uint16_t>(Get16(in + 0));
  id.m_tcpAddress = GetAddress(in + 4);
  id.m_udpPort = static_cast<uint16_t>(Get16(in + 8));
  id.m_udpAddress = GetAddress(in + 12);
  id.m_btUnreliableId = Get32(in + 16);
  id.m_btReliableId = Get32(in + 20);
  id.m_flags = Get32(in + 24);
  return id;
}

void WriteLanBlock(const tLanAnnouncement& announcement, uint8_t* out) {
  std::memset(out, 0, LAN_BLOCK_SIZE);
  WriteLanNetworkId(announcement.networkId, out);
  // Negative values survive the unsigned cast: -1 travels as FF FF FF FF and reads back as -1.
  Put32(out + 28, static_cast<uint32_t>(announcement.memberId));
  Put32(out + 32, static_cast<uint32_t>(announcement.memberCount));
  out[36] = announcement.removed ? 1 : 0;
}

tLanAnnouncement ReadLanBlock(const uint8_t* in) {
  tLanAnnouncement announcement;
  announcement.networkId = ReadLanNetworkId(in);
  announcement.memberId = static_cast<int32_t>(Get32(in + 28));
  announcement.memberCount = static_cast<int32_t>(Get32(in + 32));
  announcement.removed = in[36] != 0;
  return announcement;
}

}  // namespace net
