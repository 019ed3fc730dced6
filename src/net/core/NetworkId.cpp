/*
 * Folds the flagged parts of an id into one integer key and compares ids through such keys.
 */
#include "net/core/NetworkId.h"

namespace {
const uint64_t kKeyMask = (uint64_t(1) << 56) - 1;
}

CNetworkId::CNetworkId(tTRANSPORT_TYPE kind, uint32_t value) {
  if (kind == TRANSPORT_TYPE_BT_UNRELIABLE) {
    m_btUnreliableId = value;
    m_flags = FLAG_BT_UNRELIABLE;
  } else if (kind == TRANSPORT_TYPE_BT_RELIABLE) {
    m_btReliableId = value;
    m_flags = FLAG_BT_RELIABLE;
  }
}

uint64_t CNetworkId::GetKey(uint32_t flags) const {
  uint64_t key = 0;
  // The factor leaves the low 16 bits to the port, so address 2 with port 5 gives 131077.
  if (flags & FLAG_UDP) key += uint64_t(m_udpAddress) * 65536u + m_udpPort;
  if (flags & FLAG_TCP) key += uint64_t(m_tcpAddress) * 65536u + m_tcpPort;
  if (flags & FLAG_BT_UNRELIABLE) key += m_btUnreliableId;
  if (flags & FLAG_BT_RELIABLE) key += m_btReliableId;
  return key & kKeyMask;
}

bool CNetworkId::Matches(const CNetworkId& other) const {
  if ((m_flags & other.m_flags) == 0) return false;
  // One agreeing side is enough: a UDP-only id matches a UDP and TCP id with the same UDP part.
  return GetKey(m_flags) == other.GetKey(m_flags) || GetKey(other.m_flags) == other.GetKey(other.m_flags);
}

uint64_t CNetworkId::GetPackedKey() const { return GetKey(m_flags) + (uint64_t(m_flags) << 55); }
