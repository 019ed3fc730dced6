/*
 * Lets a test drive the packet manager through one slot and one peer. The slot's callbacks write
 * scripted bits and record each report in static lists, because they are plain functions with no
 * test object to reach; SetUp empties the lists before each test. StartRoom comes first, then
 * Deliver feeds in hand-built packets, Frame moves time and lets the library send, and NextSent
 * decodes what reached the peer.
 */
#include "net/packet/PacketFixture.h"

std::vector<SlotCall> PacketTest::s_read, PacketTest::s_acknowledged, PacketTest::s_lost;
std::vector<std::vector<bool>> PacketTest::s_writes;
bool PacketTest::s_writeResult = true;

namespace {

bool WriteSlot(int, int, NetBitStream& stream) {
  std::vector<bool> bits;
  // Each call uses up one script entry; with none left the slot writes no bits but still answers
  // s_writeResult.
  if (!PacketTest::s_writes.empty()) {
    bits = PacketTest::s_writes.front();
    PacketTest::s_writes.erase(PacketTest::s_writes.begin());
  }
  for (bool bit : bits) stream.WriteBit(bit ? 1 : 0);
  return PacketTest::s_writeResult;
}

void ReadSlot(int member, int sequence, NetBitStream& stream) {
  PacketTest::s_read.push_back(SlotCall{member, sequence, static_cast<int>(stream.ReadByte(8))});
}

void Acknowledged(int member, int sequence) { PacketTest::s_acknowledged.push_back(SlotCall{member, sequence, -1}); }
void Lost(int member, int sequence) { PacketTest::s_lost.push_back(SlotCall{member, sequence, -1}); }

}  // namespace

void PacketTest::SetUp() {
  ConnectionTest::SetUp();
  s_read.clear();
  s_acknowledged.clear();
  s_lost.clear();
  s_writes.clear();
  s_writeResult = true;
}

void PacketTest::TearDown() {
  CPacketManager::Terminate();
  CPacketManager::UnregisterPacketSlot(TEST_SLOT);
  ConnectionTest::TearDown();
}

void PacketTest::StartRoom() {
  AcceptAsServer(m_peer);
  m_matching->SetRoom(1, 1, {1, 17});
  ASSERT_EQ(0, CPacketManager::Initialize());
  CPacketManager::RegisterPacketSlot(TEST_SLOT, &WriteSlot, &ReadSlot, &Acknowledged, &Lost);
}

NetWire PacketTest::Header(uint32_t sequence, uint32_t acknowledgement, uint32_t bits, uint32_t sender,
                           uint32_t destination, uint32_t slots) {
  NetWire wire;
  wire.U32(sequence, 16).U32(acknowledgement, 16).U32(bits, 32).U32(sender, 16).U32(destination, 16).U32(slots, 8);
  return wire;
}

std::vector<uint8_t> PacketTest::SlotFivePacket(uint32_t sequence, uint8_t value, uint32_t acknowledgement,
                                                uint32_t bits, uint32_t sender) {
  NetWire wire = Header(sequence, acknowledgement, bits, sender);
  // The byte follows slot 5's presence bit directly, ahead of the bits for slots 6 and 7. After
  // the 104-bit header it fills bits 110 to 117, so it is not byte-aligned.
  for (int slot = 0; slot < 8; ++slot) {
    wire.Bit(slot == TEST_SLOT);
    if (slot == TEST_SLOT) wire.Bits(value, 8);
  }
  return wire.Packed();
}

void PacketTest::Deliver(const std::vector<std::vector<uint8_t>>& packets) {
  // Packets an earlier call left queued are counted in, so they cannot end the wait early: with 1
  // waiting and 2 sent, it waits for 3.
  const int before = GetPacketManager()->GetPacketCount();
  for (const std::vector<uint8_t>& packet : packets) m_peer.SendFrame(UdpPort(), PACKET_TYPE_SEQUENCED, packet);
  ASSERT_TRUE(nettest::WaitUntil(
      [&] { return GetPacketManager()->GetPacketCount() >= before + static_cast<int>(packets.size()); }));
  GetOnline()->ReceivePackets();
}

void PacketTest::Frame(int64_t milliseconds) {
  nettest::AdvanceClock(milliseconds);
  GetOnline()->ReceivePackets();
  GetOnline()->SendPackets();
}

SentPacket PacketTest::Decode(const std::vector<uint8_t>& bytes) {
  // Bit k is bit 7 - k % 8 of byte k / 8; 16- and 32-bit fields come in 8-bit chunks,
  // least significant first.
  size_t position = 0;
  auto bit = [&]() -> uint32_t {
    // Past the end every bit reads as 0, so a short packet decodes without an error; check
    // bytes.size() where the length matters.
    const uint32_t value = position / 8 < bytes.size() ? (bytes[position / 8] >> (7 - position % 8)) & 1u : 0u;
    ++position;
    return value;
  };
  auto field = [&](unsigned count) {
    uint32_t value = 0;
    for (unsigned chunk = 0; chunk * 8 < count; ++chunk) {
      uint32_t byte = 0;
      // Bytes 0x34 0x12 give the 16-bit value 0x1234.
      for (int i = 0; i < 8; ++i) byte = (byte << 1) | bit();
      value |= byte << (8 * chunk);
    }
    return value;
  };
  SentPacket packet;
  packet.bytes = bytes;
  packet.sequence = field(16);
  packet.acknowledgement = field(16);
  packet.bits = field(32);
  packet.sender = field(16);
  packet.destination = field(16);
  packet.slots = field(8);
  // A present slot's data follows its bit at once and its length is unknown here, so the next
  // presence bit cannot be found.
  for (int slot = 0; slot < 8 && (packet.slotPresent.empty() || !packet.slotPresent.back()); ++slot) {
    const bool present = bit() != 0;
    packet.slotPresent.push_back(present);
  }
  packet.slotPresent.resize(8, false);  // after the first present slot: unknown, left false
  return packet;
}

bool PacketTest::NextSent(SentPacket* packet) {
  nettest::Frame frame;
  // On false, *packet keeps its old contents.
  if (!m_peer.ReceiveType(PACKET_TYPE_SEQUENCED, &frame)) return false;
  *packet = Decode(frame.payload);
  return true;
}
