// Seed corpus for fuzz_net_packet: packets written from the layout table for both roles,
// with game messages on slot 1, sync point data on slot 4 and bits on slots 0, 2 and 3.
#include <string>
#include <vector>

#include "NetFuzzPackets.h"
#include "support/TempDataFolder.h"

namespace {

// Writes a list with no count: a 1 bit goes before each message and a 0 bit ends it. The payloads
// are 8 and 80 bytes long.
void Messages(NetWire& wire, int sender) {
  wire.Bit(true);
  wire.Bit(true).Message(15, 4, 0xFFFFFFFF, sender, std::vector<uint8_t>(8, 1));
  wire.Bit(true).Message(0, 5, 0xFFFFFFFF, sender, std::vector<uint8_t>(80, 2));
  wire.Bit(false);
}

// The two directions differ in layout. The host's form opens with six bits, the client's with a
// single 0.
void SyncPoints(NetWire& wire, bool fromHost) {
  if (fromHost) {
    wire.Bit(true).Bit(true).Bits(1, 3).Bit(false);
  } else {
    wire.Bit(false);
  }
  // Each of the 32 entries has a presence bit, and a value bit only if present. The host sends
  // them all, 64 bits, with 1 for entries 0 and 1. A client sends just entry 1, 33 bits in all.
  for (int index = 0; index < 32; ++index) {
    if (fromHost || index == 1) {
      wire.Bit(true).Bit(index < 2);
    } else {
      wire.Bit(false);
    }
  }
}

// The role byte comes first, ahead of the packed bits.
void Write(const std::string& path, uint8_t role, const NetWire& wire) {
  std::vector<unsigned char> bytes(1, role);
  const std::vector<uint8_t> packed = wire.Packed();
  bytes.insert(bytes.end(), packed.begin(), packed.end());
  kestrtest::writeWholeFile(path, bytes);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = std::string(argv[1]) + "/";
  for (uint8_t role : {0, 1, 2, 3}) {
    const netfuzz::Room room = netfuzz::RoomOf(role);
    NetWire full = netfuzz::PacketHeader(1, static_cast<uint32_t>(room.peer), static_cast<uint32_t>(room.local));
    full.Bit(true).Bits(5, 4);  // slot 0
    full.Bit(true);
    Messages(full, room.peer);
    full.Bit(true).Bits(9, 4).Bit(true).Bits(3, 4);  // slots 2 and 3
    full.Bit(true);
    // The packet is one the role receives, so the sender is the peer and the host flag is
    // inverted: a host's seed carries the client's form.
    SyncPoints(full, !room.host);
    for (int slot = 5; slot < 8; ++slot) full.Bit(false);
    Write(dir + "full" + std::to_string(role), role, full);
    NetWire bare = netfuzz::PacketHeader(65535, static_cast<uint32_t>(room.peer), static_cast<uint32_t>(room.local), 7);
    // Eight 0 bits, one for each slot, make a packet with no slot data.
    for (int slot = 0; slot < 8; ++slot) bare.Bit(false);
    Write(dir + "bare" + std::to_string(role), role, bare);
  }
  return 0;
}
