// The matching base's packet slot 0 (room attributes and member information) and its
// lifecycle: Initialize, Update and Terminate start and stop the layers below it.
#include "net/core/CMatching.h"

#include "net/connection/CConnectionManager.h"
#include "net/matching/CRoomAttributes.h"
#include "net/matching/CSignIn.h"
#include "net/players/CNetPlayerManager.h"
#include "net/message/CMessaging.h"
#include "net/packet/CPacketManager.h"

// The four static functions are what the packet manager is given for the slot. They forward to the
// current instance, and without one this function reports that nothing was written.
bool CMatching::sWritePacketData(int member, int sequence, NetBitStream& stream) {
  return s_Matching != nullptr && s_Matching->WritePacketData(member, sequence, stream);
}

void CMatching::sReadPacketData(int member, int sequence, NetBitStream& stream) {
  if (s_Matching != nullptr) s_Matching->ReadPacketData(member, sequence, stream);
}

void CMatching::sProcessAcknowledgedPacket(int member, int sequence) {
  if (s_Matching != nullptr) s_Matching->ProcessAcknowledgedPacket(member, sequence);
}

void CMatching::sProcessLostPacket(int member, int sequence) {
  if (s_Matching != nullptr) s_Matching->ProcessLostPacket(member, sequence);
}

// Both results are stored before they are combined. Joining the calls directly with || would skip
// the member information whenever attributes were written.
bool CMatching::WritePacketData(int member, int sequence, NetBitStream& stream) {
  const bool attributes = GetRoomAttributes().Serialize(member, sequence, stream);
  const bool entries = m_memberInfo.Serialize(stream, member, sequence);
  return attributes || entries;
}

// Reads the two parts in the order WritePacketData() wrote them. Neither may be left out, since
// the second starts where the first ends.
void CMatching::ReadPacketData(int member, int sequence, NetBitStream& stream) {
  // Member information comes from the server only: a client that wrote entries, or a
  // member that pretends to be the server to another client, is read past.
  GetRoomAttributes().Unserialize(member, stream);
  if (!IsServer() && member == GetServerMemberId()) {
    m_memberInfo.Load(stream, member, sequence);
  } else {
    m_memberInfo.Erase(stream);
  }
}

void CMatching::ProcessAcknowledgedPacket(int member, int sequence) {
  GetRoomAttributes().ProcessAcknowledgedPacket(member, sequence);
  m_memberInfo.ProcessAcknowledgedPacket(member, sequence);
}

void CMatching::ProcessLostPacket(int member, int sequence) {
  GetRoomAttributes().ProcessLostPacket(member, sequence);
  m_memberInfo.ProcessLostPacket(member, sequence);
}

// Entries and remembered ids are reset together, so no id from an earlier room outlives its entry.
void CMatching::ResetMemberInfo() {
  for (unsigned i = 0; i < MEMBER_SLOTS; ++i) {
    m_memberInfo[i].Reset();
    m_previousMemberIds[i] = -1;
  }
}

// Initialize() and Terminate() both leave this off, so a role that replicates the entries has to
// switch it on afterwards.
void CMatching::SetMemberInfoReplication(bool enabled) {
  for (unsigned i = 0; i < MEMBER_SLOTS; ++i) m_memberInfo[i].SetEnabled(enabled);
}

int CMatching::Initialize(int maxMembers) {
  // A repeated call only reports success through the event. The running state stays as it is, and
  // the new maxMembers is not taken over.
  if (m_active) {
    m_eventQueue.AddEvent(EVENT_INITIALIZED, nullptr, 0);
    return 0;
  }
  CPacketManager::RegisterPacketSlot(CPacketManager::PACKET_SLOT_MEMBER_INFO, sWritePacketData, sReadPacketData,
                                     sProcessAcknowledgedPacket, sProcessLostPacket);
  m_maxMembers = maxMembers;
  m_roomHidden = false;
  m_roomLocked = false;
  // The queues are emptied before the lower layers start, so events raised during their start are
  // kept.
  m_eventQueue.Clear();
  m_eventQueueInternal.Clear();
  if (CSignIn* signIn = CSignIn::Get()) signIn->Initialize();
  CConnectionManager::Initialize();
  GetRoomAttributes().Clear();
  ResetMemberInfo();
  SetMemberInfoReplication(false);
  return 0;
}

int CMatching::Update() {
  ProcessEvents();
  // Tested after ProcessEvents(), so a change of m_active made while handling events already
  // counts in this frame.
  if (m_active) {
    if (CMessaging* messaging = CMessaging::Get()) messaging->Update();
    if (CConnectionManager* connections = GetConnectionMgr()) connections->Update();
    if (CNetPlayerManager* players = GetNetPlayerMgr()) players->Update(0);
    if (CSignIn* signIn = CSignIn::Get()) signIn->Update();
    UpdateMemberIdList();
  }
  // Set in every frame, active or not, so a mask worked out in an earlier frame is not taken as
  // current.
  m_roomMaskDirty = true;
  return 0;
}

int CMatching::Terminate() {
  // Leaving comes first, while messaging, packets and connections are still up.
  if (IsInRoom()) LeaveRoom();
  CPacketManager::UnregisterPacketSlot(CPacketManager::PACKET_SLOT_MEMBER_INFO);
  m_active = false;
  CNetPlayerManager::Terminate();
  CMessaging::Terminate();
  CPacketManager::Terminate();
  CConnectionManager::Terminate();
  if (CSignIn* signIn = CSignIn::Get()) signIn->Terminate();
  // The queues are cleared after the layers have stopped, which also drops events raised during
  // the shutdown.
  m_eventQueue.Clear();
  m_eventQueueInternal.Clear();
  GetRoomAttributes().Clear();
  ResetMemberInfo();
  SetMemberInfoReplication(false);
  // Added last, because the Clear() above would otherwise remove it.
  m_eventQueue.AddEvent(EVENT_TERMINATED, nullptr, 0);
  return 0;
}
