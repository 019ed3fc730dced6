// Room attributes from outside bytes (room announcements, lobby blobs, slot 0): both
// whole-set Unserialize forms and the slot reader, then the filter test on what was read.
#include <cstddef>
#include <cstdint>

#include "net/matching/CRoomAttributes.h"
#include "net/matching/CRoomSearchFilter.h"
#include "support/net/FakeMatching.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0xFFFFFFF) return 0;
  FakeMatching matching;
  matching.SetRoom(17, 1, {1, 17});
  CRoomAttributes fromBuffer;
  fromBuffer.Unserialize(reinterpret_cast<const char*>(data), static_cast<unsigned>(size));

  NetBitStream stream(static_cast<uint32_t>(size));
  stream.SetBuffer(data, static_cast<uint32_t>(size));
  CRoomAttributes fromStream;
  while (stream.GetUnreadBits() > 0 && fromStream.Unserialize(stream)) {
  }

  NetBitStream slot(static_cast<uint32_t>(size));
  slot.SetBuffer(data, static_cast<uint32_t>(size));
  CRoomAttributes replicated;
  replicated.Unserialize(1, slot);

  CRoomSearchFilter filter;
  filter.SetSearchAttributeInt(ROOM_ATTRIBUTES_INT_0, ROOM_SEARCH_EQUAL, CRoomAttributes::GAME_TAG);
  filter.SetSearchAttributeBin(ROOM_ATTRIBUTES_BIN_3, ROOM_SEARCH_NOT_EQUAL, "host", 4);
  filter.TestRoomAttributes(fromBuffer);
  filter.TestRoomAttributes(fromStream);
  char out[2048];
  fromBuffer.Serialize(out, sizeof out, 15);
  return 0;
}
