// Broadcast bodies of the local-network provider from outside bytes: announcements (the
// 40-byte block and room attributes), withdrawals, search requests and other kinds, as a
// searching client and as a server, and change-server bodies from members. The first
// byte picks the role and the sender's port.
#include <cstddef>
#include <cstdint>

#include "LanFuzzProvider.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 4096) return 0;
  const bool server = (data[0] & 1) != 0;
  netfuzz::LanProvider provider(server);
  CNetworkId sender;
  sender.m_flags = CNetworkId::FLAG_UDP;
  sender.m_udpAddress = 0x0100007F;
  sender.m_udpPort = static_cast<uint16_t>(data[0] >> 1);
  // The same bytes twice: a second announcement refreshes a listed room.
  provider.BroadcastPacketReceived(sender, data + 1, static_cast<int>(size - 1));
  provider.BroadcastPacketReceived(sender, data + 1, static_cast<int>(size - 1));
  provider.PacketReceived((data[0] & 2) != 0 ? 1 : 33, data + 1, static_cast<int>(size - 1));
  for (const tRoomInfo& room : provider.GetRoomList()) provider.GetSearchRoomAttributes(room.roomId);
  provider.PurgeServers();
  return 0;
}
