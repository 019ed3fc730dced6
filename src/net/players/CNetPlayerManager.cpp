// The player manager's lifecycle, queries, changes and per-frame update. Packet slot 2 is
// in CNetPlayerManagerSlot.cpp.
#include "net/players/CNetPlayerManager.h"

#include "net/core/CMatching.h"
#include "net/core/MemberIdentity.h"
#include "net/packet/CPacketManager.h"

#include <algorithm>
#include <new>

CNetPlayerManager* CNetPlayerManager::s_playerManager = nullptr;
CNetPlayerManager::tCreateFunction CNetPlayerManager::CreateNetPlayerInfo = &CNetPlayerInfo::Create;
CNetPlayerManager::tDeleteFunction CNetPlayerManager::DeleteNetPlayerInfo = &CNetPlayerInfo::Delete;

CNetPlayerManager* GetNetPlayerMgr() { return CNetPlayerManager::GetInstance(); }

// The slots exist before the packet callbacks are registered, so a callback does not meet a
// half-built table. A maxPlayers of zero or less gives a table without slots.
CNetPlayerManager::CNetPlayerManager(int maxPlayers) : m_maxPlayers(maxPlayers > 0 ? maxPlayers : 0) {
  ResetPlayers();
  CPacketManager::RegisterPacketSlot(CPacketManager::PACKET_SLOT_PLAYERS, sWritePacketData, sReadPacketData,
                                     sProcessAcknowledgedPacket, sProcessLostPacket);
  ClearPlayerListCaches(-1);
  m_initialized = true;
}

CNetPlayerManager::~CNetPlayerManager() {
  m_initialized = false;
  ClearPlayers();
  CPacketManager::UnregisterPacketSlot(CPacketManager::PACKET_SLOT_PLAYERS);
  ClearPlayerListCaches(-1);
  m_eventQueue.Clear();
}

int CNetPlayerManager::Initialize(int maxPlayers) {
  if (s_playerManager != nullptr) return 0;
  s_playerManager = new (std::nothrow) CNetPlayerManager(maxPlayers);
  return s_playerManager != nullptr ? 0 : -1;
}

void CNetPlayerManager::Terminate() {
  CNetPlayerManager* manager = s_playerManager;
  // Cleared before the delete, so nothing the destructor runs can reach the dying manager through
  // it.
  s_playerManager = nullptr;
  delete manager;
}

// The two functions change as a pair. Existing players are deleted by whichever function is set at
// that time, so switch them while no manager holds players.
void CNetPlayerManager::RegisterPlayerInfoFunctions(tCreateFunction create, tDeleteFunction destroy) {
  if (create == nullptr || destroy == nullptr) return;
  CreateNetPlayerInfo = create;
  DeleteNetPlayerInfo = destroy;
}

void CNetPlayerManager::UnregisterPlayerInfoFunctions() {
  CreateNetPlayerInfo = &CNetPlayerInfo::Create;
  DeleteNetPlayerInfo = &CNetPlayerInfo::Delete;
}

void CNetPlayerManager::ResetPlayers() {
  m_cachedIds.clear();
  ClearPlayers();
  InitPlayers();
  // With -1 the next Update does not report a host change against the old table.
  m_previousHost = -1;
}

void CNetPlayerManager::ClearPlayers() {
  for (CNetPlayerInfo* player : m_players) DeleteNetPlayerInfo(player);
  for (CNetPlayerInfo* player : m_pending) DeleteNetPlayerInfo(player);
  if (m_nullPlayer != nullptr) DeleteNetPlayerInfo(m_nullPlayer);
  m_nullPlayer = nullptr;
  m_players.clear();
  m_pending.clear();
}

// Slot i gets id i, and lookups by id index m_players directly, so this order must hold. Slots
// stay out of replication until a player is added.
void CNetPlayerManager::InitPlayers() {
  m_nullPlayer = CreateNetPlayerInfo();
  m_nullPlayer->SetPlayerId(CNetPlayerInfo::NULL_PLAYER_ID);
  m_nullPlayer->Reset();
  for (int i = 0; i < m_maxPlayers; ++i) {
    CNetPlayerInfo* player = CreateNetPlayerInfo();
    player->SetPlayerId(i);
    player->Reset();
    player->SetEnabled(false);
    m_players.push_back(player);
  }
  ClearPlayerListCaches(-1);
}

CNetPlayerInfo* CNetPlayerManager::GetPlayerInternal(int index) {
  return index >= 0 && index < static_cast<int>(m_players.size()) ? m_players[index] : nullptr;
}

// A bad id or, unless any is set, an inactive slot gives the null player instead of nullptr, so
// callers can use the result without a check.
CNetPlayerInfo* CNetPlayerManager::GetPlayer(int playerId, bool any) {
  CNetPlayerInfo* player = GetPlayerInternal(playerId);
  return player != nullptr && (any || player->IsActive()) ? player : m_nullPlayer;
}

CNetPlayerInfo* CNetPlayerManager::GetPlayerInternal(int member, int localIndex) {
  for (CNetPlayerInfo* player : m_players) {
    if (player->GetMemberId() == member && player->GetLocalIndex() == localIndex) return player;
  }
  return nullptr;
}

CNetPlayerInfo* CNetPlayerManager::GetPlayerByMemberId(int member, int localIndex, bool any) {
  CNetPlayerInfo* player = GetPlayerInternal(member, localIndex);
  return player != nullptr && (any || player->IsActive()) ? player : m_nullPlayer;
}

CNetPlayerInfo* CNetPlayerManager::GetLocalPlayer(int localIndex) {
  return GetPlayerByMemberId(net::LocalMemberId(), localIndex, false);
}

int CNetPlayerManager::GetFreePlayerId() {
  for (size_t i = 0; i < m_players.size(); ++i) {
    if (m_players[i]->GetState() == CNetPlayerInfo::STATE_FREE) return static_cast<int>(i);
  }
  return -1;
}

// A negative member clears the lists of all members. That destroys the vectors in
// m_cachedByMember, so a reference from GetPlayerIdListByMemberId must not be kept across it.
void CNetPlayerManager::ClearPlayerListCaches(int member) {
  m_cachedIds.clear();
  m_rebuild = true;
  if (member < 0) {
    m_cachedByMember.clear();
  } else {
    m_cachedByMember[member].clear();
  }
}

// m_rebuild stays false only when this scan found no active player; empty lists are then returned
// without a scan until ClearPlayerListCaches runs. A filled list sets it to true again, as the
// lists by member may still be empty.
const std::vector<int>& CNetPlayerManager::GetPlayerIdList() {
  if (m_cachedIds.empty() && m_rebuild) {
    m_rebuild = false;
    for (CNetPlayerInfo* player : m_players) {
      if (!player->IsActive()) continue;
      m_cachedIds.push_back(player->GetPlayerId());
      m_rebuild = true;
    }
  }
  return m_cachedIds;
}

const std::vector<int>& CNetPlayerManager::GetPlayerIdListByMemberId(int member) {
  std::vector<int>& ids = m_cachedByMember[member];
  if (ids.empty() && m_rebuild) {
    m_rebuild = false;
    for (CNetPlayerInfo* player : m_players) {
      if (!player->IsActive() || player->GetMemberId() != member) continue;
      ids.push_back(player->GetPlayerId());
      m_rebuild = true;
    }
    if (ids.empty()) m_rebuild = true;  // other members' lists may still be due
  }
  return ids;
}

const std::vector<int>& CNetPlayerManager::GetLocalPlayerIdList() { return GetPlayerIdListByMemberId(net::LocalMemberId()); }

std::string CNetPlayerManager::GetPlayerName(int member) {
  CMatching* matching = CMatching::Get();
  return GetPlayerName(matching != nullptr ? matching->GetMemberName(member) : std::string(), member);
}

std::string CNetPlayerManager::GetPlayerName(const std::string& name, int member) {
  for (CNetPlayerInfo* player : m_players) {
    // A match on the start of the name is enough: with "Redwood" active, "Red" for member 2
    // becomes "Red (2)".
    if (player->IsActive() && player->GetName().compare(0, name.size(), name) == 0) {
      return name + " (" + static_cast<char>('0' + member) + ")";
    }
  }
  return name;
}

bool CNetPlayerManager::AreAllPlayersAcknowledged() {
  for (CNetPlayerInfo* player : m_players) {
    if (!player->AreChangesAcknowledged()) return false;
  }
  return true;
}

// The server takes a slot at once; a client only queues a request, which CompleteJoin deletes when
// the slot for the same member and local index is active. A request that is already queued also
// returns 0.
int CNetPlayerManager::AddPlayer(int member, int localIndex) {
  if (GetPlayerCount() >= m_maxPlayers) return ADD_NO_ROOM;
  CMatching* matching = CMatching::Get();
  if (matching == nullptr || !matching->IsInRoom() || member < 0 || localIndex < 0) return ADD_NOT_IN_ROOM;
  CNetPlayerInfo* existing = GetPlayerInternal(member, localIndex);
  if (existing != nullptr && existing->GetState() != CNetPlayerInfo::STATE_FREE) return ADD_EXISTS;
  CNetPlayerInfo* target = nullptr;
  int playerId = 0;
  if (net::IsRoomServer()) {
    playerId = GetFreePlayerId();
    if (playerId < 0) return ADD_NO_ROOM;
    if (GetHostPlayerId() < 0) m_managerRecord.m_hostPlayerId.SetValue(playerId);
    target = m_players[playerId];
  } else {
    for (CNetPlayerInfo* request : m_pending) {
      if (request->GetLocalIndex() == localIndex) return 0;
    }
    target = CreateNetPlayerInfo();
    // Local index 0 gives -1 and 1 gives -2, so a request's id cannot be mistaken for a slot
    // index.
    playerId = -(localIndex + 1);
    m_pending.push_back(target);
  }
  target->SetName(GetPlayerName(member));
  target->SetPlayerId(playerId);
  target->SetMemberId(member);
  target->SetLocalIndex(localIndex);
  target->SetEnabled(true);
  target->Add();
  return 0;
}

// 8 slots for 4 members give 2 each; 4 slots for 8 members divide to 0, which is raised to 1.
// Without a member limit the share is 1.
int CNetPlayerManager::PlayersPerMember() {
  CMatching* matching = CMatching::Get();
  const int members = matching != nullptr && matching->GetMaxMembers() > 0 ? matching->GetMaxMembers() : m_maxPlayers;
  return std::max(1, members > 0 ? m_maxPlayers / members : 1);
}

int CNetPlayerManager::CountPlayersOf(int member) {
  int count = 0;
  for (CNetPlayerInfo* player : m_players) {
    // Disconnected players still count towards the share, as their slot is not free.
    if (player->GetState() != CNetPlayerInfo::STATE_FREE && player->GetMemberId() == member) ++count;
  }
  return count;
}

// Server side of a client's request. A repeat finds the slot already held by that sender and local
// index and is refused, so it takes no second slot.
void CNetPlayerManager::AddPlayer(NetBitStream& stream, int sender, int localIndex) {
  const int slot = GetFreePlayerId();
  // Each member holds at most its share of the slots, so one member's requests (a local
  // index each) cannot fill the table against the others.
  if (!net::IsRoomServer() || GetPlayerInternal(sender, localIndex) != nullptr || slot < 0 || sender < 0 ||
      localIndex < 0 || CountPlayersOf(sender) >= PlayersPerMember()) {
    m_nullPlayer->Erase(stream);
    return;
  }
  CNetPlayerInfo* player = m_players[slot];
  player->SetEnabled(false);
  player->Load(stream, sender, 0);
  if (stream.HasReadError()) {
    player->Reset();
    return;
  }
  // A request speaks for its sender only, with the local index it travelled under.
  player->SetMemberId(sender);
  player->SetLocalIndex(localIndex);
  player->SetEnabled(true);
  player->Add();
  // The request was made with a negative id of its own, so the slot's index is set again after
  // Load.
  player->SetPlayerId(slot);
  // The slot is still ADDING, so GetPlayerName does not count it as a clash with itself.
  player->SetName(GetPlayerName(player->GetName(), player->GetMemberId()));
}

// Works on a slot in any state, while DisconnectPlayer touches only an active one. An unknown id
// lands on the null player, which is not in m_players, so Update does not act on it.
int CNetPlayerManager::RemovePlayer(int playerId) {
  GetPlayer(playerId, true)->Remove();
  return 0;
}

int CNetPlayerManager::DisconnectPlayer(int playerId) {
  GetPlayer(playerId, false)->Disconnect();
  return 0;
}

void CNetPlayerManager::ReassignPlayer(int playerId, int member, int localIndex) {
  CNetPlayerInfo* player = GetPlayerInternal(playerId);
  if (!net::IsRoomServer() || player == nullptr) return;
  player->SetMemberId(member);
  player->SetLocalIndex(localIndex);
  // An active slot sent back to ADDING counts as changed in its next Update, which activates and
  // enables it if the new owner is local. Other owners need the enable below.
  player->SetState(CNetPlayerInfo::STATE_ADDING);
  if (member != net::LocalMemberId()) player->SetEnabled(true);
}

// Writes the local index. Here 1 means done and 0 means no such slot, unlike RemovePlayer, where 0
// is the normal result.
int CNetPlayerManager::SetPlayerGamepadId(int playerId, int value) {
  CNetPlayerInfo* player = GetPlayerInternal(playerId);
  if (player == nullptr) return 0;
  player->SetLocalIndex(value);
  return 1;
}

// Passes internal events on as public ones. The id is copied out before the event is consumed, and
// a local player's activation posts two events.
void CNetPlayerManager::ProcessEvents() {
  int playerId = -1;
  while (m_internalQueue.HasEventOccured(INTERNAL_PLAYER_ACTIVE, false)) {
    m_internalQueue.GetEventData(INTERNAL_PLAYER_ACTIVE, &playerId, sizeof playerId);
    m_internalQueue.ConsumeEvent(INTERNAL_PLAYER_ACTIVE);
    PostPublic(EVENT_PLAYER_ACTIVE, playerId);
    if (GetPlayer(playerId, true)->IsLocal()) PostPublic(EVENT_LOCAL_PLAYER_ACTIVE, playerId);
  }
  while (m_internalQueue.HasEventOccured(INTERNAL_PLAYER_REMOVED, false)) {
    m_internalQueue.GetEventData(INTERNAL_PLAYER_REMOVED, &playerId, sizeof playerId);
    m_internalQueue.ConsumeEvent(INTERNAL_PLAYER_REMOVED);
    PostPublic(EVENT_PLAYER_REMOVED, playerId);
  }
  while (m_internalQueue.HasEventOccured(INTERNAL_PLAYER_DISCONNECTED, false)) {
    m_internalQueue.GetEventData(INTERNAL_PLAYER_DISCONNECTED, &playerId, sizeof playerId);
    m_internalQueue.ConsumeEvent(INTERNAL_PLAYER_DISCONNECTED);
    PostPublic(EVENT_PLAYER_DISCONNECTED, playerId);
  }
}

void CNetPlayerManager::RemoveDepartedAndChooseHost() {
  CMatching* matching = CMatching::Get();
  if (matching == nullptr || !net::IsRoomServer() || !matching->IsInRoom()) return;
  for (size_t i = 0; i < m_players.size(); ++i) {
    const int member = m_players[i]->GetMemberId();
    if (member > 0 && !matching->IsInRoom(member)) RemovePlayer(static_cast<int>(i));
  }
  CNetPlayerInfo* host = GetPlayerInternal(GetHostPlayerId());
  if (host == nullptr || host->IsActive()) return;
  // The host's own member comes first, then a player local to the server, then any active one,
  // each by lowest id. A freed host has member -1, which IsActive refuses, so the first pass helps
  // only while the old slot keeps its member. With nobody active the host stays and the next
  // update tries again.
  CNetPlayerInfo* chosen = nullptr;
  for (CNetPlayerInfo* player : m_players) {
    if (chosen == nullptr && player->IsActive() && player->GetMemberId() == host->GetMemberId()) chosen = player;
  }
  for (CNetPlayerInfo* player : m_players) {
    if (chosen == nullptr && player->IsActive() && player->IsLocal()) chosen = player;
  }
  for (CNetPlayerInfo* player : m_players) {
    if (chosen == nullptr && player->IsActive()) chosen = player;
  }
  if (chosen != nullptr) m_managerRecord.m_hostPlayerId.SetValue(chosen->GetPlayerId());
}

void CNetPlayerManager::CompleteJoin() {
  if (m_pending.empty()) return;
  CNetPlayerInfo* request = m_pending.front();
  // Without a matching active slot this reaches the null player, which is inactive. Only the front
  // request is looked at, so later ones wait their turn.
  if (!GetPlayerByMemberId(request->GetMemberId(), request->GetLocalIndex(), false)->IsActive()) return;
  DeleteNetPlayerInfo(request);
  m_pending.erase(m_pending.begin());
}

int CNetPlayerManager::Update(int) {
  if (!m_initialized) return -1;
  // Slots update first, so their internal events are processed in the same call. A departed
  // member's slot is freed after that and posts its events on the next update.
  for (CNetPlayerInfo* player : m_players) player->Update();
  ProcessEvents();
  RemoveDepartedAndChooseHost();
  const int host = GetHostPlayerId();
  // Compared after the choice, so a new host is announced in the same call; the first host, coming
  // from -1, is not announced.
  if (m_previousHost >= 0 && m_previousHost != host) PostPublic(EVENT_HOST_CHANGED, host);
  m_previousHost = host;
  CompleteJoin();
  m_managerRecord.SetEnabled(net::IsRoomServer());
  return 0;
}
