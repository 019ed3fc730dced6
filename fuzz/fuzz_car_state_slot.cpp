// Packet slot 3, the car-state stream, read from a peer: the first byte chooses whether
// this peer is the room's server or a client, the second the sender; the rest is the
// slot's payload. After the read the slot is written back for the sender, so records and
// temporaries loaded from the input are serialised too.
#include "NetGameFuzzWorld.h"

#include "net/core/NetBitStream.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static netgamefuzz::World world;
  if (size < 2) return 0;
  const bool server = (data[0] & 1) != 0;
  const int senders[4] = {1, 17, 33, 49};
  const int sender = senders[data[1] & 3];
  world.Reset(server ? 1 : 17, 1);
  NetworkManager& net = *NetworkManager::GetInstance();
  NetBitStream stream(static_cast<uint32_t>(size - 2 + 1));
  stream.SetBuffer(data + 2, static_cast<uint32_t>(size - 2));
  net.ReadPacketData(sender, 1, stream);
  NetBitStream out(1400);
  net.WritePacketData(sender, 2, out);
  return 0;
}
