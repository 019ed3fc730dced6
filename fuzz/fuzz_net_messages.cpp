// Game messages from outside bytes: the messaging's slot 1 reader over a fuzzed slot with
// the sixteen game types registered, on the host (relaying what it must) or on a client;
// then the send queue is packed for every member and the queues are processed.
#include <cstddef>
#include <cstdint>

#include "NetFuzzPackets.h"
#include "net/message/CMessaging.h"
#include "net/packet/CPacketManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 8192) return 0;
  static const bool registered = (netfuzz::RegisterGameTypes(), true);
  (void)registered;
  const netfuzz::Room room = netfuzz::RoomOf(data[0]);
  FakeMatching matching;
  netfuzz::EnterRoom(matching, room);
  CMessaging::Initialize();
  CMessaging* messaging = CMessaging::Get();
  NetBitStream slot(static_cast<uint32_t>(size - 1));
  slot.SetBuffer(data + 1, static_cast<uint32_t>(size - 1));
  messaging->ReadPacketData(room.peer, 1, slot);
  for (int member : {1, 17, 33}) {
    NetBitStream packet(CPacketManager::STREAM_CAPACITY);
    messaging->WritePacketData(member, 2, packet);
    messaging->ProcessAcknowledgedPacket(member, 2);
  }
  messaging->ProcessSendQueue();
  while (CMessage* message = messaging->GetMessageFromQueue("MsgLoadRace")) message->SetHandled(true);
  messaging->ProcessRecvQueue();
  CMessaging::Terminate();
  return 0;
}
