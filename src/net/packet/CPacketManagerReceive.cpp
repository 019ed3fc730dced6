// Receiving: the render thread's pass over the packets the receiver thread queued.
#include "net/packet/CPacketManager.h"

#include "net/connection/CConnectionManager.h"
#include "net/core/MemberIdentity.h"

#include <android/log.h>

void CPacketManager::ReceivePackets() {
  if (!m_initialized) return;
  for (;;) {
    tReceivedPacket packet;
    {
      CNetMutexLock hold(m_queueLock);
      if (m_received.empty()) return;
      packet = std::move(m_received.front());
      m_received.pop_front();
    }
    // A packet naming a slot this device has not registered ends the frame's packets.
    if (!ProcessPacket(packet.member, *packet.stream)) return;
  }
}

bool CPacketManager::ProcessPacket(int connectionMember, NetBitStream& stream) {
  const uint32_t sequence = stream.ReadU32(16);
  const uint32_t acknowledgement = stream.ReadU32(16);
  const uint32_t bits = stream.ReadU32(32);
  const int sender = static_cast<int>(stream.ReadU32(16));
  const int destination = static_cast<int>(stream.ReadU32(16));
  const uint8_t slots = static_cast<uint8_t>(stream.ReadU32(8));
  if (stream.HasReadError()) return true;
  if (CConnectionManager* connections = GetConnectionMgr()) connections->ReportStatistic(2, static_cast<int>(stream.GetSizeBytes()));
  // The header's sender must be the member whose connection the datagram came over: a
  // peer cannot speak for another member.
  if (sender != (connectionMember & 0xFFFF)) {
    __android_log_print(ANDROID_LOG_WARN, "Net", "packet from member %d claims sender %d: dropped", connectionMember, sender);
    return true;
  }
  // A client sends packets to the server alone, so the only packets a client takes are the
  // server's: another member's would speak for the room (car states, players, messages).
  if (!net::IsRoomServer() && connectionMember != net::ServerMemberId()) {
    __android_log_print(ANDROID_LOG_WARN, "Net", "packet from member %d, not the server: dropped", connectionMember);
    return true;
  }
  tPacketMemberInfo& info = m_memberInfo[connectionMember];
  info.remoteSlotBitMap = slots;
  if (destination != (net::LocalMemberId() & 0xFFFF)) return true;
  const int offset = GetSequenceOffset(info.remoteSequence, sequence);
  if (offset > 31 || (offset >= 0 && (info.acknowledgementBits & (1u << offset)) != 0)) return true;
  TakeAcknowledgements(connectionMember, acknowledgement, bits);
  bool unregistered = false;
  if (!ReadSlots(connectionMember, sequence, stream, &unregistered)) return !unregistered;
  RecordReceived(info, sequence);
  return true;
}

void CPacketManager::TakeAcknowledgements(int sender, uint32_t acknowledgement, uint32_t bits) {
  for (uint32_t k = 0; k < 32; ++k) {
    if ((bits & (1u << k)) == 0) continue;
    const uint32_t key = InFlightKey(sender, (acknowledgement - k) & 0xFFFFu);
    auto entry = m_inFlight.find(key);
    if (entry == m_inFlight.end()) continue;
    m_inFlight.erase(entry);
    m_acknowledged.push_back(key);
  }
}

bool CPacketManager::ReadSlots(int sender, uint32_t sequence, NetBitStream& stream, bool* unregistered) {
  for (int index = 0; index < PACKET_SLOT_COUNT; ++index) {
    const uint32_t present = stream.ReadBit();
    if (stream.HasReadError()) break;
    if (present == 0) continue;
    const tSlot& slot = s_slots[index];
    if (!slot.used || slot.read == nullptr) {
      *unregistered = true;
      return false;
    }
    slot.read(sender, static_cast<int>(sequence), stream);
    if (stream.HasReadError()) break;
  }
  if (!stream.HasReadError()) return true;
  // A reader refused what it read: the rest of the packet is dropped and nothing of it is
  // acknowledged, so the sender's reliable data goes again.
  __android_log_print(ANDROID_LOG_WARN, "Net", "packet %u from member %d unreadable: dropped", sequence, sender);
  return false;
}

void CPacketManager::RecordReceived(tPacketMemberInfo& info, uint32_t sequence) {
  const int offset = GetSequenceOffset(info.remoteSequence, sequence);
  if (offset < 0) {
    info.remoteSequence = sequence;
    const int shift = -offset;
    info.acknowledgementBits = shift >= 32 ? 0u : info.acknowledgementBits << shift;
    info.acknowledgementBits |= 1u;
  } else if (offset <= 31) {
    info.acknowledgementBits |= 1u << offset;
  }
  info.acknowledgementBits &= 0xFFFFu;
}
