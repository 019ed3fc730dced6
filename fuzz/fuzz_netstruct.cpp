// Replicated structures from outside bytes: the first byte picks a shape (or the member
// information array) and Load or Erase; the rest is the packet data.
#include <cstddef>
#include <cstdint>

#include "NetFuzzStructures.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 0xFFFFFFF) return 0;
  FakeMatching matching;
  netfuzz::HostRoom(matching);
  netfuzz::Shapes shapes;
  const uint8_t choice = data[0];
  NetBitStream stream(static_cast<uint32_t>(size - 1));
  stream.SetBuffer(data + 1, static_cast<uint32_t>(size - 1));
  // Read on until the stream is spent or refuses, as a packet of several structures would.
  for (int round = 0; round < 64 && stream.GetUnreadBits() > 0 && !stream.HasReadError(); ++round) {
    const uint32_t before = stream.GetReadPosition();
    if ((choice & 7) == 5) {
      if (choice & 8) {
        shapes.memberInfo.Erase(stream);
      } else {
        shapes.memberInfo.Load(stream, 17, round);
      }
    } else {
      NetStruct* s = shapes.Single(choice & 7);
      if (choice & 8) {
        s->Erase(stream);
      } else {
        s->Load(stream, 17, static_cast<uint32_t>(round));
      }
    }
    if (stream.GetReadPosition() == before) break;
  }
  // What was loaded must serialise again within its size.
  for (unsigned i = 0; i < 5; ++i) {
    NetStruct* s = shapes.Single(i);
    NetBitStream out(s->GetSizeBytes() + 2);
    s->SetEnabled(true);
    s->Serialize(out, 17, 1);
  }
  return 0;
}
