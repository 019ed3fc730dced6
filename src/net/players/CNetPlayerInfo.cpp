/*
 * Drives one player slot through its states. Add, Remove and Disconnect set the replicated state;
 * Update compares it with the last state handled and does the work that follows: it posts events,
 * switches replication on and clears the manager's id lists. On the server, Update turns a
 * disconnecting or removing request into the final state, while a client only asks. Without a
 * manager a change is not handled and waits for a later Update.
 */
#include "net/players/CNetPlayerInfo.h"

#include "net/core/CMatching.h"
#include "net/core/MemberIdentity.h"
#include "net/players/CNetPlayerManager.h"

CNetPlayerInfo::CNetPlayerInfo() {
  DeclareMember(&m_reserved0);
  DeclareMember(&m_playerId);
  DeclareMember(&m_memberId);
  DeclareMember(&m_localIndex);
  DeclareMember(&m_state);
  DeclareMember(&m_reserved1);
  DeclareMember(&m_reserved2);
  DeclareMember(&m_name);
  Reset();
}

CNetPlayerInfo::~CNetPlayerInfo() = default;

CNetPlayerInfo* CNetPlayerInfo::Create() { return new CNetPlayerInfo(); }

void CNetPlayerInfo::Delete(CNetPlayerInfo* player) { delete player; }

// Keeps the player id and name: the id is the slot's place in the manager's table and must survive
// a free.
void CNetPlayerInfo::Reset() {
  m_memberId.SetValue(-1);
  m_localIndex.SetValue(-1);
  m_state.SetValue(STATE_FREE);
}

void CNetPlayerInfo::Add() { SetState(STATE_ADDING); }

void CNetPlayerInfo::Remove() {
  if (net::IsRoomServer()) {
    SetState(STATE_FREE);
    m_memberId.SetValue(-1);
    m_localIndex.SetValue(-1);
  } else {
    SetState(STATE_REMOVING);
  }
}

void CNetPlayerInfo::Disconnect() { SetState(net::IsRoomServer() ? STATE_DISCONNECTED : STATE_DISCONNECTING); }

bool CNetPlayerInfo::IsActive() {
  return GetPlayerId() >= 0 && GetMemberId() >= 0 && GetLocalIndex() >= 0 && GetState() == STATE_ACTIVE;
}

bool CNetPlayerInfo::IsActivating() {
  return GetPlayerId() >= 0 && GetMemberId() >= 0 && GetLocalIndex() >= 0 &&
         (GetState() == STATE_ADDING || GetState() == STATE_ACTIVATING);
}

bool CNetPlayerInfo::IsLocal() {
  if (GetMemberId() == net::LocalMemberId()) return true;
  // On the server, a slot without a member counts as local.
  return net::IsRoomServer() && GetMemberId() < 0;
}

bool CNetPlayerInfo::IsLocalTo(int member) {
  if (GetMemberId() == member) return true;
  return member == net::ServerMemberId() && GetMemberId() < 0;
}

bool CNetPlayerInfo::IsInRoom() {
  CMatching* matching = CMatching::Get();
  return matching != nullptr && matching->IsInRoom(GetMemberId());
}

bool CNetPlayerInfo::IsHost() {
  CNetPlayerManager* manager = GetNetPlayerMgr();
  return manager != nullptr && GetPlayerId() == manager->GetHostPlayerId();
}

void CNetPlayerInfo::Update() {
  CNetPlayerManager* manager = GetNetPlayerMgr();
  if (manager != nullptr && GetState() != m_lastState) {
    if (net::IsRoomServer()) {
      if (GetState() == STATE_DISCONNECTING) Disconnect();
      if (GetState() == STATE_REMOVING) Remove();
    }
    // A local player runs from ADDING through ACTIVATING to ACTIVE within this one call, since
    // each test reads the state anew. A remote one stays in ADDING here.
    if (GetState() == STATE_ADDING && IsLocal()) SetState(STATE_ACTIVATING);
    if (GetState() == STATE_ACTIVATING) {
      manager->PostInternal(CNetPlayerManager::INTERNAL_PLAYER_ACTIVATING, GetPlayerId());
      SetEnabled(true);
      SetState(STATE_ACTIVE);
    }
    if (GetState() == STATE_ACTIVE) {
      manager->PostInternal(CNetPlayerManager::INTERNAL_PLAYER_ACTIVE, GetPlayerId());
      SetEnabled(true);
    }
    if (GetState() == STATE_DISCONNECTED) manager->PostPublic(CNetPlayerManager::EVENT_PLAYER_DISCONNECTED, GetPlayerId());
    if (GetState() == STATE_FREE) {
      // The disconnect event goes out once: a slot freed straight from ACTIVE gets it here, while
      // one that was DISCONNECTED already had it.
      if (m_lastState != STATE_DISCONNECTED) manager->PostPublic(CNetPlayerManager::EVENT_PLAYER_DISCONNECTED, GetPlayerId());
      manager->PostPublic(CNetPlayerManager::EVENT_PLAYER_REMOVED, GetPlayerId());
      Reset();
    }
    m_lastState = GetState();
    // After a free the member is -1, which clears the lists of all members.
    manager->ClearPlayerListCaches(GetMemberId());
  }
  // A freed slot stops being replicated once every member holds its last change.
  if (GetState() == STATE_FREE && IsEnabled() && AreChangesAcknowledged()) SetEnabled(false);
}
