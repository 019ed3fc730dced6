// Packet slot 2 from outside bytes, read by the server from a member and by a client from
// its server or another member (the first byte picks), then one update and one write.
#include <cstddef>
#include <cstdint>

#include "net/players/CNetPlayerManager.h"
#include "support/net/FakeMatching.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 4096) return 0;
  FakeMatching matching;
  const bool server = (data[0] & 1) != 0;
  matching.SetRoom(server ? 1 : 17, 1, {1, 17, 33});
  CNetPlayerManager::Initialize(6);
  CNetPlayerManager* players = GetNetPlayerMgr();
  players->AddPlayer(matching.GetMemberId(), 0);
  const int senders[] = {1, 17, 33, 49};
  NetBitStream stream(static_cast<uint32_t>(size));
  stream.SetBuffer(data + 1, static_cast<uint32_t>(size - 1));
  players->ReadPacketData(senders[(data[0] >> 1) & 3], 0, stream);
  players->Update(0);
  players->GetPlayerIdList();
  NetBitStream out(4088);
  players->WritePacketData(33, 1, out);
  players->ProcessLostPacket(33, 1);
  CNetPlayerManager::Terminate();
  return 0;
}
