// Shared pieces of the packet and game-message fuzz targets and their seeds: the room the
// input plays in (its first byte: this device hosts as member 1 with member 17 sending, or
// is client 17 of host 1), and a crafted packet's header from the layout table.
#pragma once

#include "net/game/GameMessages.h"
#include "support/net/FakeMatching.h"
#include "support/net/NetWire.h"

#include <cstdint>

namespace netfuzz {

struct Room {
  bool host;
  int local;
  int peer;
};

inline Room RoomOf(uint8_t role) { return (role & 1) == 0 ? Room{true, 1, 17} : Room{false, 17, 1}; }

inline void EnterRoom(FakeMatching& matching, const Room& room) {
  if (room.host) {
    matching.SetRoom(1, 1, {1, 17, 33});
  } else {
    matching.SetRoom(17, 1, {});
  }
}

inline void RegisterGameTypes() {
  uint8_t results[net::GAME_MESSAGE_REGISTRATION_STEPS];
  net::RegisterGameMessages(results);
}

inline NetWire PacketHeader(uint32_t sequence, uint32_t sender, uint32_t destination, uint32_t slots = 0x1F) {
  NetWire wire;
  wire.U32(sequence, 16).U32(0, 16).U32(0, 32).U32(sender, 16).U32(destination, 16).U32(slots, 8);
  return wire;
}

}  // namespace netfuzz
