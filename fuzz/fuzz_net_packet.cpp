// Sequenced packets from outside bytes: one fuzzed packet queued as if member 17 (or the
// host) had sent it, read by ReceivePackets with slots 0 to 4 registered: recording readers
// on 0, 2 and 3, the messaging on 1 and the sync points on 4; then the next send step runs
// the acknowledgements and the queues.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "NetFuzzPackets.h"
#include "net/core/COnline.h"
#include "net/game/CSyncPointManager.h"
#include "net/message/CMessaging.h"
#include "net/packet/CPacketManager.h"

namespace {

std::vector<uint32_t> s_recorded;

bool WriteNothing(int, int, NetBitStream&) { return false; }
void Record(int member, int sequence, NetBitStream& stream) {
  s_recorded.push_back(static_cast<uint32_t>(member) ^ static_cast<uint32_t>(sequence) ^ stream.ReadByte(4));
}
void Ignore(int, int) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 8192) return 0;
  static const bool registered = (netfuzz::RegisterGameTypes(), true);
  (void)registered;
  const netfuzz::Room room = netfuzz::RoomOf(data[0]);
  FakeMatching matching;
  netfuzz::EnterRoom(matching, room);
  GetOnline()->SetIsOnlineGame((data[0] & 2) != 0);
  CPacketManager::Initialize();
  CMessaging::Initialize();
  GetSyncPointMgr()->RegisterDataStream(CPacketManager::PACKET_SLOT_SYNC_POINTS);
  for (int slot : {0, 2, 3}) CPacketManager::RegisterPacketSlot(slot, &WriteNothing, &Record, &Ignore, &Ignore);
  CPacketManager* packets = GetPacketManager();
  // Twice: the second copy meets the first one's record (a duplicate, or an older packet).
  packets->QueuePacket(room.peer, data + 1, static_cast<int>(size - 1));
  packets->QueuePacket(room.peer, data + 1, static_cast<int>(size - 1));
  packets->ReceivePackets();
  packets->ReceivePackets();
  packets->SendPackets();
  CMessaging::Get()->ProcessSendQueue();
  CMessaging::Get()->ProcessRecvQueue();
  GetSyncPointMgr()->TestSyncPoint(1, 0xFFFFFFFFu);
  for (int slot : {0, 2, 3}) CPacketManager::UnregisterPacketSlot(slot);
  GetSyncPointMgr()->UnregisterDataStream();
  GetSyncPointMgr()->Reset();
  CMessaging::Terminate();
  CPacketManager::Terminate();
  s_recorded.clear();
  return 0;
}
