/*
 * Encodes a network id as its flags followed by only the flagged parts, in one fixed order that
 * Write and Read must share. A read fills a separate id and stores it through SetValue, so a
 * received id is compared and marked changed like a local assignment.
 */
#include "net/core/NetStructMembers.h"

namespace {

// An address part: 16-bit port, two zero bytes, the 32-bit address, little-endian.
void WriteAddressPart(NetBitStream& stream, uint16_t port, uint32_t address) {
  const uint8_t part[8] = {uint8_t(port), uint8_t(port >> 8), 0, 0,
                           uint8_t(address), uint8_t(address >> 8), uint8_t(address >> 16), uint8_t(address >> 24)};
  stream.WriteByteArray(part, sizeof part);
}

void ReadAddressPart(NetBitStream& stream, uint16_t& port, uint32_t& address) {
  uint8_t part[8] = {};
  if (!stream.ReadByteArray(part, sizeof part)) return;
  // The low byte comes first: bytes 0x34, 0x12 give port 0x1234. The two zero bytes after it are
  // skipped.
  port = static_cast<uint16_t>(part[0] | (part[1] << 8));
  address = uint32_t(part[4]) | (uint32_t(part[5]) << 8) | (uint32_t(part[6]) << 16) | (uint32_t(part[7]) << 24);
}

}  // namespace

void NetStructNetworkId::SetValue(const CNetworkId& value) {
  // Two empty ids share no kind and so do not match: setting an empty id marks a change each time.
  if (m_value.Matches(value)) return;
  m_value = value;
  SetChanged();
}

void NetStructNetworkId::Write(NetBitStream& stream) {
  stream.WriteU32(m_value.m_flags, 32);
  if (m_value.m_flags & CNetworkId::FLAG_UDP) WriteAddressPart(stream, m_value.m_udpPort, m_value.m_udpAddress);
  if (m_value.m_flags & CNetworkId::FLAG_TCP) WriteAddressPart(stream, m_value.m_tcpPort, m_value.m_tcpAddress);
  if (m_value.m_flags & CNetworkId::FLAG_BT_UNRELIABLE) stream.WriteU32(m_value.m_btUnreliableId, 32);
  if (m_value.m_flags & CNetworkId::FLAG_BT_RELIABLE) stream.WriteU32(m_value.m_btReliableId, 32);
}

void NetStructNetworkId::Read(NetBitStream& stream) {
  CNetworkId id;
  id.m_flags = stream.ReadU32(32);
  if (id.m_flags & CNetworkId::FLAG_UDP) ReadAddressPart(stream, id.m_udpPort, id.m_udpAddress);
  if (id.m_flags & CNetworkId::FLAG_TCP) ReadAddressPart(stream, id.m_tcpPort, id.m_tcpAddress);
  if (id.m_flags & CNetworkId::FLAG_BT_UNRELIABLE) id.m_btUnreliableId = stream.ReadU32(32);
  if (id.m_flags & CNetworkId::FLAG_BT_RELIABLE) id.m_btReliableId = stream.ReadU32(32);
  // Tested after the last part, because a failed read leaves the id only partly filled.
  if (!stream.HasReadError()) SetValue(id);
}
