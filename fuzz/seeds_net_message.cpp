// Seed corpus for fuzz_net_message: messages of the three test types, alone and back to
// back, as a slot would carry them.
#include <string>
#include <vector>

#include "NetFuzzMessages.h"
#include "support/TempDataFolder.h"
#include "support/net/FakeMatching.h"

// Type N goes to its own file, and all three also go into "three". RegisterTypes runs before the
// loop because the messages are then created by id.
int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = std::string(argv[1]) + "/";
  netfuzz::RegisterTypes();
  FakeMatching matching;
  matching.SetRoom(17, 1, {1, 17});
  NetBitStream all(4096);
  for (int id = 0; id < 3; ++id) {
    CMessage* message = CMessage::CreateMessage(id, true);
    // Each payload byte is 0x40 plus the id, so type 2 is filled with 0x42. A type with no data
    // skips the fill.
    if (message->GetDataSize() > 0) std::memset(message->GetDataPtr(), 0x40 + id, message->GetDataSize());
    message->SetDestinationMask(0x3);
    NetBitStream one(1024);
    message->Serialize(one);
    // Serialised a second time, so "three" holds ids 0, 1 and 2 in that order.
    message->Serialize(all);
    kestrtest::writeWholeFile(dir + "type" + std::to_string(id),
                              std::vector<unsigned char>(one.GetBufferPtr(), one.GetBufferPtr() + one.GetSizeBytes()));
    delete message;
  }
  kestrtest::writeWholeFile(dir + "three",
                            std::vector<unsigned char>(all.GetBufferPtr(), all.GetBufferPtr() + all.GetSizeBytes()));
  return 0;
}
