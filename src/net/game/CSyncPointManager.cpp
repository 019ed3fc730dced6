/*
 * Makes the members of a room wait for one another at a numbered point. Callers poll
 * TestSyncPoint, which also advances the handshake: the host opens a point, members raise their
 * reached flags, the host releases it, the flags drop again and the host closes it. The packet
 * callbacks carry this state between the polls, so a point takes several calls to pass in an
 * online game.
 */
#include "net/game/CSyncPointManager.h"

#include "net/core/CMatching.h"
#include "net/core/COnline.h"
#include "net/core/MemberIdentity.h"
#include "net/packet/CPacketManager.h"

CSyncPointManager CSyncPointManager::s_syncPointManager;
CSyncPointManager::tSyncReceivedHook CSyncPointManager::s_syncReceivedHook = nullptr;

CSyncPointManager* GetSyncPointMgr() { return CSyncPointManager::GetInstance(); }

CSyncPointManager::CSyncPointManager() = default;

CSyncPointManager::~CSyncPointManager() { UnregisterDataStream(); }

// Gives -1 without a matching object, so callers must check the index before using it on the
// member array.
int CSyncPointManager::LocalIndex() {
  CMatching* matching = CMatching::Get();
  return matching != nullptr ? matching->GetMemberIndex(matching->GetMemberId()) : -1;
}

// A used or out-of-range slot is ignored and the slot held so far is kept.
void CSyncPointManager::RegisterDataStream(int slot) {
  if (CPacketManager::IsPacketSlotUsed(slot) || slot < 0 || slot >= CPacketManager::PACKET_SLOT_COUNT) return;
  m_packetSlot = slot;
  CPacketManager::RegisterPacketSlot(slot, &CSyncPointManager::sWritePacketData, &CSyncPointManager::sReadPacketData,
                                     &CSyncPointManager::sProcessAcknowledgedPacket, &CSyncPointManager::sProcessLostPacket);
}

void CSyncPointManager::UnregisterDataStream() {
  if (m_packetSlot >= 0 && m_packetSlot < CPacketManager::PACKET_SLOT_COUNT && CPacketManager::IsPacketSlotUsed(m_packetSlot)) {
    CPacketManager::UnregisterPacketSlot(m_packetSlot);
  }
  // Forgetting the slot makes a second call harmless, such as the destructor's after an explicit
  // one.
  m_packetSlot = NO_SLOT;
}

// Clears the handshake state only; the packet slot stays registered.
void CSyncPointManager::Reset() {
  SetEnabled(false);
  m_syncPointId.SetValue(0);
  m_released.SetValue(false);
  for (NetStructMemberSync& member : m_memberSync) {
    member.SetEnabled(false);
    member.m_reached.SetValue(false);
  }
}

bool CSyncPointManager::TestMask(uint32_t mask, bool value) {
  // Members outside the room are not waited for: mask 0b1011 in room 0b0011 tests indexes 0 and 1.
  // With no bit left the answer is true.
  const uint32_t waiting = mask & net::RoomMask();
  for (int index = 0; index < MEMBER_COUNT; ++index) {
    if ((waiting & (1u << index)) != 0 && m_memberSync[index].m_reached.GetValue() != value) return false;
  }
  return true;
}

bool CSyncPointManager::TestSyncPoint(int id, uint32_t mask) {
  COnline* online = GetOnline();
  if (!online->IsOnlineGame()) return true;
  const uint32_t current = m_syncPointId.GetValue();
  // One point is open at a time; a call for another id changes nothing until the host has set the
  // id back to 0.
  if (current != 0 && static_cast<uint32_t>(id) != current) return false;
  const int index = LocalIndex();
  if (index < 0 || index >= MEMBER_COUNT) return false;
  NetStructBool& own = m_memberSync[index].m_reached;
  const bool released = m_released.GetValue();
  if (online->IsServer()) {
    if (static_cast<uint32_t>(id) != current || !released) {
      if (current == 0) {
        // Ids need to lie in 1 to 7: three bits are kept, and 0 stands for no open point.
        m_syncPointId.SetValue(static_cast<uint32_t>(id) & 7u);
        m_released.SetValue(false);
        own.SetValue(true);
      }
      // Even when this completes the set, the host answers false, because the flags must first
      // drop again.
      if (TestMask(mask, true)) m_released.SetValue(true);
      return false;
    }
    // The host passes last, once each awaited flag is down. Closing the point earlier would let
    // flags still raised count towards the next one.
    if (TestMask(mask, false)) {
      m_syncPointId.SetValue(0);
      m_released.SetValue(false);
      return true;
    }
    own.SetValue(false);
    return false;
  }
  if (static_cast<uint32_t>(id) == current) {
    // The flag is up while waiting and drops on release, which is what the host's second phase
    // waits for.
    own.SetValue(!released);
    return released;
  }
  own.SetValue(false);
  return false;
}

bool CSyncPointManager::WritePacketData(int member, int sequence, NetBitStream& stream) {
  const bool host = GetOnline()->IsServer();
  const int ownIndex = LocalIndex();
  bool wrote = false;
  Resend();
  // Roles are applied anew for each packet: the host enables the shared state and all flags,
  // another member only the flag at its own index.
  SetEnabled(host);
  if (Serialize(stream, member, sequence) != SERIALIZE_NOTHING) wrote = true;
  for (int index = 0; index < MEMBER_COUNT; ++index) {
    NetStructMemberSync& flag = m_memberSync[index];
    flag.Resend();
    flag.SetEnabled(host || index == ownIndex);
    if (flag.Serialize(stream, member, sequence) != SERIALIZE_NOTHING) wrote = true;
  }
  return wrote;
}

void CSyncPointManager::ReadPacketData(int sender, int, NetBitStream& stream) {
  if (s_syncReceivedHook != nullptr) s_syncReceivedHook();
  const bool host = GetOnline()->IsServer();
  const int ownIndex = LocalIndex();
  // The host does not take the shared state from others, and no member takes its own flag from a
  // packet. The order must stay that of WritePacketData.
  ConditionalLoad(!host, stream, sender, 0);
  for (int index = 0; index < MEMBER_COUNT && !stream.HasReadError(); ++index) {
    m_memberSync[index].ConditionalLoad(index != ownIndex, stream, sender, 0);
  }
}

// The outcome goes to the shared state and each flag, since WritePacketData serialized them all
// under the same sequence.
void CSyncPointManager::ProcessAcknowledgedPacketData(int member, int sequence) {
  ProcessAcknowledgedPacket(member, sequence);
  for (NetStructMemberSync& flag : m_memberSync) flag.ProcessAcknowledgedPacket(member, sequence);
}

void CSyncPointManager::ProcessLostPacketData(int member, int sequence) {
  ProcessLostPacket(member, sequence);
  for (NetStructMemberSync& flag : m_memberSync) flag.ProcessLostPacket(member, sequence);
}

// The packet slot takes plain functions, so these static ones forward to the single instance.
bool CSyncPointManager::sWritePacketData(int member, int sequence, NetBitStream& stream) {
  return s_syncPointManager.WritePacketData(member, sequence, stream);
}

void CSyncPointManager::sReadPacketData(int sender, int sequence, NetBitStream& stream) {
  s_syncPointManager.ReadPacketData(sender, sequence, stream);
}

void CSyncPointManager::sProcessAcknowledgedPacket(int member, int sequence) {
  s_syncPointManager.ProcessAcknowledgedPacketData(member, sequence);
}

void CSyncPointManager::sProcessLostPacket(int member, int sequence) {
  s_syncPointManager.ProcessLostPacketData(member, sequence);
}
