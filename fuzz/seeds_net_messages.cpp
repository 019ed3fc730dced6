// Seed corpus for fuzz_net_messages: slot 1 data written from its table, with messages of
// every game type, for the host's and the client's role.
#include <string>
#include <vector>

#include "NetFuzzPackets.h"
#include "support/TempDataFolder.h"

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = std::string(argv[1]) + "/";
  const unsigned sizes[16] = {80, 32, 36, 40, 28, 4, 48, 4, 4, 4, 1, 4, 4, 8, 8, 8};
  for (uint8_t role : {0, 1}) {
    const netfuzz::Room room = netfuzz::RoomOf(role);
    NetWire wire;
    wire.Bit(true);
    for (uint8_t id = 0; id < 16; ++id) {
      wire.Bit(true).Message(id, id + 1, id % 2 ? 0xFFFFFFFF : 0x3, room.peer, std::vector<uint8_t>(sizes[id], id));
    }
    wire.Bit(false);
    std::vector<unsigned char> bytes(1, role);
    const std::vector<uint8_t> packed = wire.Packed();
    bytes.insert(bytes.end(), packed.begin(), packed.end());
    kestrtest::writeWholeFile(dir + "all" + std::to_string(role), bytes);
  }
  return 0;
}
