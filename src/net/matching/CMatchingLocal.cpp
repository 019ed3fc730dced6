// The local-network provider's identity, room flags, member ids and lifecycle. The room
// list and broadcasts are in CMatchingLocalRooms.cpp, the per-frame work and slot 0 data
// in CMatchingLocalUpdate.cpp.
#include "net/matching/CMatchingLocal.h"

#include "net/connection/CConnectionManager.h"
#include "net/connection/ConnectionsLock.h"
#include "net/core/COnline.h"
#include "net/transport/CTransportManager.h"

CMatchingLocal::RoomInfoNetStruct::RoomInfoNetStruct() : m_successor(SUCCESSOR_NONE) {
  DeclareMember(&m_closed);
  DeclareMember(&m_hidden);
  DeclareMember(&m_successor);
  DeclareMember(&m_memberIdCounter);
}

CMatchingLocal::MemberInfoNetStruct::MemberInfoNetStruct() : m_memberId(-1) {
  DeclareMember(&m_memberId);
  DeclareMember(&m_networkId);
}

CMatchingLocal::CMatchingLocal() = default;

CMatchingLocal::~CMatchingLocal() = default;

uint32_t CMatchingLocal::Now() {
  COnline* online = GetOnline();
  return online != nullptr ? static_cast<uint32_t>(online->GetAbsoluteTime()) : 0;
}

int CMatchingLocal::Initialize(int maxMembers) {
  CMatching::Initialize(maxMembers);
  if (!m_active) {
    CConnectionManager::RegisterPacketType(PACKET_TYPE_ROOM_SEARCH, PROTOCOL_TYPE_SEARCH, sBroadcastPacketReceiverCallback);
    CConnectionManager::RegisterPacketType(PACKET_TYPE_ROOM_MESSAGE, PROTOCOL_TYPE_ROOM, sBroadcastPacketReceiverCallback);
    CConnectionManager::RegisterPacketType(PACKET_TYPE_MATCHING, PROTOCOL_TYPE_ROOM, sPacketReceiverCallback);
    Reset();
    m_eventQueueInternal.AddEvent(INTERNAL_INITIALIZED, nullptr, 0);
  }
  return 0;
}

int CMatchingLocal::Terminate() {
  if (!m_active) return 0;
  CMatching::Terminate();
  CConnectionManager::UnregisterPacketType(PACKET_TYPE_ROOM_SEARCH);
  CConnectionManager::UnregisterPacketType(PACKET_TYPE_ROOM_MESSAGE);
  CConnectionManager::UnregisterPacketType(PACKET_TYPE_MATCHING);
  return 0;
}

void CMatchingLocal::Reset() {
  {
    // What was heard before the reset belongs to the search or room that ended.
    CNetMutexLock hold(m_heardMutex);
    m_heardBodies.clear();
  }
  m_discoveryActive = false;
  m_lastSearchTime = 0;
  m_meshPending = 0;
  m_roomState.m_closed.SetValue(true);
  m_roomState.m_hidden.SetValue(true);
  m_roomState.m_memberIdCounter.SetValue(0);
  m_roomState.m_successor.SetValue(SUCCESSOR_NONE);
  m_localMemberId = -1;
  m_serverMemberId = SERVER_NONE;
  {
    CNetMutexLock hold(m_roomListMutex);
    m_roomList.clear();
  }
  for (MemberInfoNetStruct& entry : m_directory) {
    entry.m_memberId.SetValue(-1);
    entry.m_networkId.SetValue(CNetworkId());
  }
  MarkRoomMaskDirty();
}

tTRANSPORT_TYPE CMatchingLocal::GetTransportType(tPROTOCOL_TYPE protocol) {
  return static_cast<int>(protocol) >= 0 && static_cast<int>(protocol) <= 2 ? TRANSPORT_TYPE_UDP : TRANSPORT_TYPE_NONE;
}

uint32_t CMatchingLocal::GetMemberMask(int member) {
  if (member < 1) return 0;
  const int shift = (member - 1) >> 4;
  return shift < 32 ? 1u << shift : 0;
}

int CMatchingLocal::GenerateNewMemberId() {
  // Ids above 255 are never handed out: the race start and car states carry one byte per
  // member id, so 257 would be read as 1. The counter still moves past them. When every
  // candidate's bit is taken the request is refused (-1) rather than searched for ever.
  // The server hands an id to each device that asks to join: once the room holds its
  // maximum members, further joiners are refused here, whatever they counted themselves.
  if (IsServer() && GetMemberCount() >= m_maxMembers) return -1;
  // A slot held by a connection still in its handshake is taken too: handing its index
  // out again would give the new device the other one's connection.
  const uint32_t room = GetRoomMask();
  CConnectionManager* connections = GetConnectionMgr();
  for (int attempt = 0; attempt < 17 * 16; ++attempt) {
    const int n = m_roomState.m_memberIdCounter.GetValue();
    m_roomState.m_memberIdCounter.SetValue(n + 1);
    const int candidate = 16 * (n % 17) + n / 17 + 1;
    if (candidate > 255) continue;
    if ((GetMemberMask(candidate) & room) != 0) continue;
    if (connections != nullptr) {
      ConnectionsLock hold;
      if (connections->GetConnectionByMemberId(candidate) != nullptr) continue;
    }
    return candidate;
  }
  return -1;
}

void CMatchingLocal::SetMemberId(int member) {
  m_localMemberId = member;
  MarkRoomMaskDirty();
}

int CMatchingLocal::PingRooms() {
  m_eventQueueInternal.AddEvent(INTERNAL_PING_ROOMS, nullptr, 0);
  return 0;
}

int CMatchingLocal::SendInvitation(const char*, const char*, bool) {
  m_eventQueueInternal.AddEvent(INTERNAL_INVITATION_SEND_FAILED, nullptr, 0);
  return 0;
}

int CMatchingLocal::ReceiveInvitation() {
  m_eventQueueInternal.AddEvent(INTERNAL_INVITATION_RECEIVE_FAILED, nullptr, 0);
  return 0;
}

void CMatchingLocal::OpenRoom(bool visible) {
  if (m_roomLocked) return;
  m_roomState.m_closed.SetValue(false);
  m_roomState.m_hidden.SetValue(!visible);
  m_eventQueueInternal.AddEvent(INTERNAL_ROOM_STATE_CHANGED, nullptr, 0);
}

void CMatchingLocal::CloseRoom() {
  m_roomState.m_closed.SetValue(true);
  m_roomState.m_hidden.SetValue(true);
  m_eventQueueInternal.AddEvent(INTERNAL_ROOM_STATE_CHANGED, nullptr, 0);
}

void CMatchingLocal::ShowRoom() {
  if (m_roomLocked) return;
  m_roomState.m_hidden.SetValue(false);
  m_eventQueueInternal.AddEvent(INTERNAL_ROOM_STATE_CHANGED, nullptr, 0);
}

void CMatchingLocal::HideRoom() {
  m_roomState.m_hidden.SetValue(true);
  m_eventQueueInternal.AddEvent(INTERNAL_ROOM_STATE_CHANGED, nullptr, 0);
}

std::string CMatchingLocal::GetMemberName(int member) {
  CTransportManager* transports = GetTransportMgr();
  if (transports == nullptr) return std::string();
  std::string name;
  if (member == m_localMemberId) {
    name = transports->GetLocalhostname();
  } else {
    CConnectionManager* connections = GetConnectionMgr();
    if (connections == nullptr) return std::string();
    name = transports->GetHostname(connections->GetMemberNetworkId(member));
  }
  const size_t dot = name.find('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

int CMatchingLocal::GetMemberCount() const {
  // Only members whose handshake finished hold a seat; joins under way are held apart.
  CConnectionManager* connections = GetConnectionMgr();
  return (connections != nullptr ? connections->GetSeatedCount() : 0) + 1;
}

bool CMatchingLocal::IsInRoom() {
  if (IsServer()) return true;
  CConnectionManager* connections = GetConnectionMgr();
  return connections != nullptr && connections->IsConnected(m_serverMemberId);
}

bool CMatchingLocal::IsInRoom(int member) {
  if (member == m_localMemberId) return IsInRoom();
  CConnectionManager* connections = GetConnectionMgr();
  if (connections != nullptr && connections->IsConnected(member)) return true;
  if (IsServer() || !IsInRoom()) return false;
  const int index = GetMemberIndex(member);
  return index >= 0 && m_directory[index].m_memberId.GetValue() != -1;
}

int CMatchingLocal::KickMember(int member) {
  if (CConnectionManager* connections = GetConnectionMgr()) connections->Disconnect(member, true);
  return 0;
}

int CMatchingLocal::LeaveRoom() {
  if (IsServer()) SendServerResponse(true);
  if (CConnectionManager* connections = GetConnectionMgr()) connections->DisconnectAll();
  Reset();
  m_eventQueueInternal.AddEvent(INTERNAL_ROOM_LEFT, nullptr, 0);
  return 0;
}

int CMatchingLocal::SearchRoomInternal(CRoomSearchFilter& filter, bool, unsigned char) {
  if (!m_active) return -1;
  Reset();
  m_searchFilter = filter;
  m_discoveryActive = true;
  return 0;
}

void CMatchingLocal::FillOwnDirectoryEntry() {
  const int index = GetMemberIndex(m_localMemberId);
  CTransportManager* transports = GetTransportMgr();
  if (index < 0 || transports == nullptr) return;
  m_directory[index].m_memberId.SetValue(m_localMemberId);
  m_directory[index].m_networkId.SetValue(transports->GetListenNetworkId(TRANSPORT_TYPE_NONE));
}

int CMatchingLocal::CreateJoinRoomInternal(bool visible, CRoomAttributes& attributes) {
  if (!m_active) return -1;
  Reset();
  m_discoveryActive = true;
  const int id = GenerateNewMemberId();
  m_roomHidden = false;
  m_serverMemberId = id;
  m_localMemberId = id;
  MarkRoomMaskDirty();
  OpenRoom(visible);
  m_eventQueueInternal.AddEvent(INTERNAL_ROOM_ENTERED, nullptr, 0);
  m_roomAttributes.Copy(attributes);
  FillOwnDirectoryEntry();
  if (!IsRoomHidden()) SendServerResponse(false);
  return 0;
}

int CMatchingLocal::JoinRoomInternal(unsigned long long room) {
  // The room is read under the list's lock and connected to after it is let go: the
  // receiver thread takes the transports' lock and then this one when an announcement
  // arrives, so holding this one while connecting would deadlock against it.
  tMatchingPeer peer;
  {
    CNetMutexLock hold(m_roomListMutex);
    auto found = m_roomList.find(room);
    if (found == m_roomList.end()) {
      m_eventQueueInternal.AddEvent(INTERNAL_JOIN_FAILED, nullptr, 0);
      return 0;
    }
    peer = found->second;
  }
  if (peer.memberCount < m_maxMembers) {
    m_serverMemberId = peer.memberId;
    MarkRoomMaskDirty();
    if (CConnectionManager* connections = GetConnectionMgr()) connections->Connect(peer.memberId, peer.networkId);
    m_discoveryActive = false;
  } else {
    m_eventQueueInternal.AddEvent(INTERNAL_ROOM_FULL, nullptr, 0);
  }
  return 0;
}

std::vector<tRoomInfo> CMatchingLocal::GetRoomList() {
  CNetMutexLock hold(m_roomListMutex);
  std::vector<tRoomInfo> rooms;
  for (const auto& entry : m_roomList) {
    tRoomInfo info;
    info.roomId = entry.first;
    info.hostName = entry.second.hostName;
    info.memberCount = entry.second.memberCount;
    info.attributes = entry.second.attributes;
    info.responseDelay = entry.second.responseDelay;
    rooms.push_back(info);
  }
  return rooms;
}

CRoomAttributes CMatchingLocal::GetSearchRoomAttributes(unsigned long long room) {
  CNetMutexLock hold(m_roomListMutex);
  auto found = m_roomList.find(room);
  return found != m_roomList.end() ? found->second.attributes : CRoomAttributes();
}
