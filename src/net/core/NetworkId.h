// CNetworkId: a peer's address per transport kind, with the kind flags saying which parts
// are meaningful (1 UDP, 2 TCP, 4 Bluetooth unreliable, 8 Bluetooth reliable). Ports are
// in host order, IPv4 addresses in network order as the socket layer holds them.
#pragma once

#include <cstdint>

// The transport kinds; kind k owns flag bit k - 1.
enum tTRANSPORT_TYPE {
  TRANSPORT_TYPE_NONE = 0,
  TRANSPORT_TYPE_UDP = 1,
  TRANSPORT_TYPE_TCP = 2,
  TRANSPORT_TYPE_BT_UNRELIABLE = 3,
  TRANSPORT_TYPE_BT_RELIABLE = 4
};

class CNetworkId {
 public:
  enum { FLAG_UDP = 1, FLAG_TCP = 2, FLAG_BT_UNRELIABLE = 4, FLAG_BT_RELIABLE = 8 };

  CNetworkId() = default;
  // A Bluetooth peer: only that kind's peer id and flag.
  CNetworkId(tTRANSPORT_TYPE kind, uint32_t value);

  // The low 56 bits of the sum, over the kinds in flags, of address * 65536 + port (UDP,
  // TCP) or the peer id (Bluetooth).
  uint64_t GetKey(uint32_t flags) const;
  // The ids share a kind, and agree under the kinds of either of them.
  bool Matches(const CNetworkId& other) const;
  // The low 56 bits of the key under the id's own flags plus flags * 2^55.
  uint64_t GetPackedKey() const;
  bool IsEmpty() const { return m_flags == 0; }
  // Every field equal (lookups use Matches).
  bool operator==(const CNetworkId& other) const {
    return m_tcpPort == other.m_tcpPort && m_tcpAddress == other.m_tcpAddress && m_udpPort == other.m_udpPort &&
           m_udpAddress == other.m_udpAddress && m_btUnreliableId == other.m_btUnreliableId &&
           m_btReliableId == other.m_btReliableId && m_flags == other.m_flags;
  }

  uint16_t m_tcpPort = 0;
  uint32_t m_tcpAddress = 0;
  uint16_t m_udpPort = 0;
  uint32_t m_udpAddress = 0;
  uint32_t m_btUnreliableId = 0;
  uint32_t m_btReliableId = 0;
  uint32_t m_flags = 0;
};
