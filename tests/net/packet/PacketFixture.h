// The library as server member 1 with member 17 at a TestPeer, the packet manager up, and
// crafted packets (written from the layout table with NetWire) going in as frame type 6.
// Slot 5 of the library is a recording test slot: its reader takes 8 bits, its writer
// writes what the test says.
#pragma once

#include "net/connection/ConnectionFixture.h"
#include "net/packet/CPacketManager.h"
#include "support/net/NetWire.h"

#include <string>
#include <vector>

struct SlotCall {
  int member;
  int sequence;
  int value;  // the byte read, or -1 for an acknowledged or lost report
  bool operator==(const SlotCall& other) const {
    return member == other.member && sequence == other.sequence && value == other.value;
  }
};

// The header fields of a packet the library sent, read by the table, not by the library.
struct SentPacket {
  uint32_t sequence, acknowledgement, bits, sender, destination, slots;
  std::vector<bool> slotPresent;  // up to the first present slot (later ones read false)
  std::vector<uint8_t> bytes;
};

class PacketTest : public ConnectionTest {
 protected:
  enum { TEST_SLOT = 5 };
  void SetUp() override;
  void TearDown() override;
  // Accepts member 17 from the peer and starts the packet manager.
  void StartRoom();
  static NetWire Header(uint32_t sequence, uint32_t acknowledgement, uint32_t bits, uint32_t sender = 17,
                        uint32_t destination = 1, uint32_t slots = 0xFF);
  // A packet with only slot 5 present, carrying the byte.
  static std::vector<uint8_t> SlotFivePacket(uint32_t sequence, uint8_t value, uint32_t acknowledgement = 0,
                                             uint32_t bits = 0, uint32_t sender = 17);
  // Sends the packets from the peer and runs one ReceivePackets once all are queued.
  void Deliver(const std::vector<std::vector<uint8_t>>& packets);
  // Moves the clock and runs the root's ReceivePackets and SendPackets.
  void Frame(int64_t milliseconds);
  bool NextSent(SentPacket* packet);
  static SentPacket Decode(const std::vector<uint8_t>& bytes);

  nettest::TestPeer m_peer;

 public:
  // What the test slot saw, and what its writer writes next.
  static std::vector<SlotCall> s_read, s_acknowledged, s_lost;
  static std::vector<std::vector<bool>> s_writes;  // bits slot 5's writer writes per packet
  static bool s_writeResult;
};
