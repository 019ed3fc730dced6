// The online provider's member bodies (packet type 4) from outside bytes, as the game
// server (member 1) and as another member would send them: kind 3 member lists, kind 4
// server changes, kind 5 room status. The input's first byte picks the sender.
#include <cstddef>
#include <cstdint>

#include "net/vexnet/CMatchingVexnet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static CMatchingVexnet provider(false);
  if (size < 1) return 0;
  const int sender = data[0] < 128 ? 1 : 17;
  provider.SetMemberId(33);
  provider.PacketReceived(sender, data + 1, static_cast<int>(size - 1));
  // A list holds at most 127 entries.
  int posted = 0;
  while (CMatching::m_eventQueueInternal.HasEventOccured(CMatching::INTERNAL_MEMBER_JOINED, true)) ++posted;
  if (posted > 127) __builtin_trap();
  CMatching::m_eventQueueInternal.Clear();
  return 0;
}
