// Sending: the round of one packet per connected member, acknowledged callbacks, loss
// detection and, when switched on, the network emulation between the packet and the wire.
#include "net/packet/CPacketManager.h"

#include "net/connection/CConnectionManager.h"
#include "net/core/COnline.h"
#include "net/core/MemberIdentity.h"
#include "net/core/NetFrame.h"
#include "net/packet/CNetworkEmulation.h"

#include <algorithm>

namespace {

uint32_t AbsoluteNow() { return static_cast<uint32_t>(GetOnline()->GetAbsoluteTime()); }

}  // namespace

// Callbacks, loss checks and held packets run on every call; only the round of new packets waits
// for SEND_INTERVAL_MS, and m_forceSend skips that wait once. The result is 0 whether or not a
// packet went out.
int CPacketManager::SendPackets() {
  if (!m_initialized) return -1;
  RunAcknowledgedCallbacks();
  DetectLosses();
  ReleaseHeldPackets();
  const int32_t now = GetOnline()->GetNetworkTime();
  if (!m_forceSend && net::TimeDifference(now, m_lastSendTime) <= SEND_INTERVAL_MS) return 0;
  CConnectionManager* connections = GetConnectionMgr();
  bool sent = false;
  if (connections != nullptr) {
    for (int member : connections->GetConnMemberIdList(false)) {
      if (SendPacketTo(member)) sent = true;
      auto info = m_memberInfo.find(member);
      if (info != m_memberInfo.end()) info->second.mark = s_mark;
    }
  }
  // Members visited above carry the current s_mark; an entry with the other value was not in this
  // round's list, so it goes. Flipping s_mark afterwards makes the kept entries stale until the
  // next round touches them.
  for (auto info = m_memberInfo.begin(); info != m_memberInfo.end();) {
    info = info->second.mark != s_mark ? m_memberInfo.erase(info) : std::next(info);
  }
  s_mark = !s_mark;
  m_forceSend = false;
  if (sent) m_lastSendTime = now;
  return 0;
}

void CPacketManager::RunAcknowledgedCallbacks() {
  // A callback may queue more (it never does here); take the list first.
  std::vector<uint32_t> keys;
  keys.swap(m_acknowledged);
  CConnectionManager* connections = GetConnectionMgr();
  for (uint32_t key : keys) {
    // The key holds the member in its upper 16 bits and the sequence in the lower 16: 0x0003000A
    // is member 3, sequence 10.
    const int member = static_cast<int>(key >> 16);
    const int sequence = static_cast<int>(key & 0xFFFFu);
    for (const tSlot& slot : s_slots) {
      if (slot.used && slot.acknowledged != nullptr) slot.acknowledged(member, sequence);
    }
    if (connections != nullptr) connections->ReportStatistic(4, 0);
  }
}

// A packet ends in one way: TakeAcknowledgements queues a key only if it still finds it in
// m_inFlight, so an acknowledgement that arrives after the erase here is ignored.
void CPacketManager::DetectLosses() {
  const uint32_t now = AbsoluteNow();
  CConnectionManager* connections = GetConnectionMgr();
  for (auto entry = m_inFlight.begin(); entry != m_inFlight.end();) {
    const int member = static_cast<int>(entry->first >> 16);
    if (m_memberInfo.find(member) == m_memberInfo.end()) {
      // A departed member's packets go without a report; the pass ends here.
      m_inFlight.erase(entry);
      return;
    }
    // The signed difference survives a wrap of the 32-bit clock: now at 5 and a send time of
    // 0xFFFFFFFB give 10.
    if (static_cast<int32_t>(now - entry->second) <= LOSS_TIMEOUT_MS) {
      ++entry;
      continue;
    }
    const int sequence = static_cast<int>(entry->first & 0xFFFFu);
    entry = m_inFlight.erase(entry);
    for (const tSlot& slot : s_slots) {
      if (slot.used && slot.lost != nullptr) slot.lost(member, sequence);
    }
    if (connections != nullptr) connections->ReportStatistic(4, 100);
  }
}

bool CPacketManager::SendPacketTo(int member) {
  CConnectionManager* connections = GetConnectionMgr();
  if (connections == nullptr || !connections->IsConnected(member)) return false;
  tPacketMemberInfo& info = m_memberInfo[member];
  const uint32_t sequence = (info.lastSentSequence + 1) & 0xFFFFu;
  NetBitStream& stream = m_sendStream;
  stream.Reset();
  // ProcessPacket reads these fields in the same order and widths. Bit k of the acknowledgement
  // bits stands for remoteSequence - k, so sequence 100 with binary 101 confirms 100 and 98.
  stream.WriteU32(sequence, 16);
  stream.WriteU32(info.remoteSequence & 0xFFFFu, 16);
  stream.WriteU32(info.acknowledgementBits, 32);
  stream.WriteU32(static_cast<uint32_t>(net::LocalMemberId()) & 0xFFFFu, 16);
  stream.WriteU32(static_cast<uint32_t>(member) & 0xFFFFu, 16);
  stream.WriteU32(s_packetSlotBitMap, 8);
  WriteSlots(member, sequence, info.remoteSlotBitMap);
  info.lastSentSequence = sequence;
  m_inFlight[InFlightKey(member, sequence)] = AbsoluteNow();
  const int length = static_cast<int>(stream.GetSizeBytes());
  connections->ReportStatistic(3, length);
  // A longer packet is not sent: its sequence is used up and it will be reported lost.
  if (stream.GetWritePosition() <= MAX_PACKET_BITS) Transmit(member, stream.GetBufferPtr(), length);
  return true;
}

// Each slot gets a presence bit in index order, as ReadSlots expects. A slot the member did not
// announce must stay 0, since data for an unregistered slot makes the receiver abandon the packet
// and end its pass for that frame.
void CPacketManager::WriteSlots(int member, uint32_t sequence, uint8_t remoteSlots) {
  NetBitStream& stream = m_sendStream;
  for (int index = 0; index < PACKET_SLOT_COUNT; ++index) {
    const tSlot& slot = s_slots[index];
    if (!slot.used || slot.write == nullptr || (remoteSlots & (1u << index)) == 0) {
      stream.WriteBit(0);
      continue;
    }
    stream.SetRevertPoint();
    stream.WriteBit(1);
    const bool written = slot.write(member, static_cast<int>(sequence), stream);
    if (!written || stream.HasError() || stream.GetWritePosition() > MAX_PACKET_BITS) {
      // Reverting takes back the presence bit along with the partial data, so a 0 replaces both
      // and a later, smaller slot can still fit.
      stream.Revert();
      stream.WriteBit(0);
    }
  }
}

void CPacketManager::Transmit(int member, const uint8_t* bytes, int length) {
  CConnectionManager* connections = GetConnectionMgr();
  CNetworkEmulation* emulation = GetNetEmul();
  if (!CNetworkEmulation::IsApplied() || emulation == nullptr) {
    connections->SendTo(PACKET_TYPE_SEQUENCED, member, const_cast<uint8_t*>(bytes), length);
    return;
  }
  // The packet is already in m_inFlight, so a loss made here reaches the slots through
  // DetectLosses like a real one.
  if (emulation->IsPacketLost()) return;
  const int copies = emulation->IsPacketDuplicated() ? 2 : 1;
  for (int copy = 0; copy < copies; ++copy) {
    const int delay = emulation->GetPacketDelay() + emulation->GetReorderDelay();
    if (delay <= 0) {
      connections->SendTo(PACKET_TYPE_SEQUENCED, member, const_cast<uint8_t*>(bytes), length);
      continue;
    }
    // The bytes are copied because they lie in m_sendStream, which the next SendPacketTo resets.
    // Each copy draws its own delay, so duplicates may leave at different times.
    m_held.push_back(tHeldPacket{AbsoluteNow() + static_cast<uint32_t>(delay), member,
                                 std::vector<uint8_t>(bytes, bytes + length)});
  }
}

void CPacketManager::ReleaseHeldPackets() {
  if (m_held.empty()) return;
  const uint32_t now = AbsoluteNow();
  // Oldest release first; packets of equal release keep their order.
  std::stable_sort(m_held.begin(), m_held.end(), [](const tHeldPacket& a, const tHeldPacket& b) {
    return static_cast<int32_t>(a.release - b.release) < 0;
  });
  CConnectionManager* connections = GetConnectionMgr();
  size_t released = 0;
  // The list is sorted, so the first packet not yet due ends the loop. Due packets leave the list
  // even when there is no connection manager to send them.
  while (released < m_held.size() && static_cast<int32_t>(now - m_held[released].release) >= 0) {
    tHeldPacket& packet = m_held[released++];
    if (connections != nullptr) {
      connections->SendTo(PACKET_TYPE_SEQUENCED, packet.member, packet.bytes.data(), static_cast<int>(packet.bytes.size()));
    }
  }
  m_held.erase(m_held.begin(), m_held.begin() + static_cast<long>(released));
}
