// Messages from outside bytes: CMessage::Unserialize of the messages a packet slot carries,
// one after another, with test types registered; each message read is duplicated and
// serialised again.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "NetFuzzMessages.h"
#include "support/net/FakeMatching.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0xFFFFFFF) return 0;
  static const bool registered = (netfuzz::RegisterTypes(), true);
  (void)registered;
  FakeMatching matching;
  matching.SetRoom(1, 1, {1, 17, 33});
  NetBitStream stream(static_cast<uint32_t>(size));
  stream.SetBuffer(data, static_cast<uint32_t>(size));
  while (stream.GetUnreadBits() >= 8) {
    std::unique_ptr<CMessage> message(CMessage::Unserialize(stream));
    if (!message) break;
    message->SetDestinationMask(message->GetDestinationMask());
    message->IsAcknowledged();
    message->MustForward();
    std::unique_ptr<CMessage> copy(message->Duplicate());
    NetBitStream out(2 * (message->GetDataSize() + 16));
    message->Serialize(out);
  }
  return 0;
}
