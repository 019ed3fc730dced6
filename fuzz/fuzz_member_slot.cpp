// Packet slot 0 of the local-network provider from outside bytes: room attributes, the
// member-info array, the room state and the member directory, read by a client from its
// server or from another member, and by the server from a member. The first byte picks
// the role and the sender.
#include <cstddef>
#include <cstdint>

#include "LanFuzzProvider.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 4096) return 0;
  const bool server = (data[0] & 1) != 0;
  const int senders[] = {1, 17, 33, 49};
  const int sender = senders[(data[0] >> 1) & 3];
  netfuzz::LanProvider provider(server);
  NetBitStream stream(static_cast<uint32_t>(size));
  stream.SetBuffer(data + 1, static_cast<uint32_t>(size - 1));
  provider.ReadPacketData(sender, 0, stream);
  provider.UpdateMemberIdList();
  provider.IsInRoom(33);
  char attribute[64];
  provider.GetRoomMemberAttibute(33, attribute, sizeof attribute);
  NetBitStream out(4088);
  provider.WritePacketData(33, 1, out);
  provider.ProcessLostPacket(33, 1);
  return 0;
}
