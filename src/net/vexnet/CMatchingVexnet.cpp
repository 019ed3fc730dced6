// The online provider's singletons, identity answers and room requests. The per-frame
// work, slot 0 and the packet receivers are in CMatchingVexnetUpdate.cpp.
#include "net/vexnet/CMatchingVexnet.h"

#include <android/log.h>

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "net/connection/CConnectionManager.h"
#include "net/matching/CSignIn.h"
#include "net/vexnet/CMatchingVexnetLobbyObserver.h"
#include "net/vexnet/CSignInVexnetObserver.h"
#include "net/vexnet/DedicatedServer.h"
#include "net/vexnet/VexnetClient.h"
#include "net/vexnet/VexnetProfile.h"
#include "net/vexnet/VexnetSocial.h"
#include "online/lobby/CLobbyParameterAndQuery.h"

// Chooses where membership answers come from: the lobby observer while it is false, the connection
// manager and the stored member ids once it is true.
std::atomic<bool> CMatchingVexnet::s_IsGameStarting{false};
CEventQueue<_EVENTS_VEXNET_INTERNAL, 20u> CMatchingVexnet::s_eventQueueVexnetInternal;
std::string CMatchingVexnet::m_GameVersion;

namespace {

// Created by GetOrbixMPLobbyObserver on first use. The const queries read the pointer directly and
// take null as being in no room.
CMatchingVexnetLobbyObserver* s_OrbixMPLobbyObserver = nullptr;

std::string lowered(const char* text) {
  std::string result = text != nullptr ? text : "";
  // The cast to unsigned char is needed because tolower is undefined for negative values, which a
  // plain char can hold for bytes above 0x7F.
  for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return result;
}

}  // namespace

CMatchingVexnet::MemberInfoNetStruct::MemberInfoNetStruct() { DeclareMember(&m_name); }

CMatchingVexnet::CMatchingVexnet(bool platformMode) : m_platformMode(platformMode ? 1 : 0) {
  net::LoginProfile();
  Reset();
}

// Ends the online session along with the object: the resolution is cancelled and the client reset
// while the observers still exist, then the observers go. The static flag is cleared too, or the
// next instance would start out answering as if in a game.
CMatchingVexnet::~CMatchingVexnet() {
  delete m_lobbyParameters;
  delete m_social;
  net::CancelGameServerResolution();
  // The login component and its observer, the lobby client and its observer.
  net::VexnetClient::Get().Reset();
  CSignInVexnetObserver::Get()->Terminate();
  delete s_OrbixMPLobbyObserver;
  s_OrbixMPLobbyObserver = nullptr;
  s_IsGameStarting = false;
}

net::LoginClient* CMatchingVexnet::GetOrbixLogin() { return net::VexnetClient::Get().Login(); }

// Opens the lobby client on demand, at the server address the login observer holds. Join, create
// and search come through here; leaving, kicking and status changes use only a client that is
// already open, and callers of both check for null.
net::LobbyClient* CMatchingVexnet::GetOrbixMPLobby() {
  net::VexnetClient& client = net::VexnetClient::Get();
  if (client.Lobby() != nullptr) return client.Lobby();
  return client.OpenLobby(GetOrbixLoginObserver()->m_lobbyServerAddress);
}

CMatchingVexnetLobbyObserver* CMatchingVexnet::GetOrbixMPLobbyObserver() {
  if (s_OrbixMPLobbyObserver == nullptr) s_OrbixMPLobbyObserver = new CMatchingVexnetLobbyObserver();
  return s_OrbixMPLobbyObserver;
}

CSignInVexnetObserver* CMatchingVexnet::GetOrbixLoginObserver() { return CSignInVexnetObserver::Get(); }

// Null when no matching object exists or when another provider's object is in place.
CMatchingVexnet* CMatchingVexnet::Instance() { return dynamic_cast<CMatchingVexnet*>(s_Matching); }

// Clears the static state, which outlives any single CMatchingVexnet.
void CMatchingVexnet::ResetForTests() {
  net::CancelGameServerResolution();
  net::SetGameServerResolver(nullptr);
  delete s_OrbixMPLobbyObserver;
  s_OrbixMPLobbyObserver = nullptr;
  s_IsGameStarting = false;
  s_eventQueueVexnetInternal.Clear();
  m_GameVersion.clear();
}

// Forgets the own member id; -1 means none is assigned. Creating a room and searching by filter
// both start with this.
void CMatchingVexnet::Reset() {
  CNetMutexLock hold(m_joinLock);
  m_ownMemberId = -1;
}

bool CMatchingVexnet::IsLoggedIn() const {
  CSignIn* signIn = CSignIn::Get();
  return signIn != nullptr && signIn->IsSignedIn();
}

bool CMatchingVexnet::IsHost() const {
  if (!IsLoggedIn()) return false;
  net::LobbyClient* lobby = net::VexnetClient::Get().Lobby();
  return lobby != nullptr && lobby->IsMaster();
}

// Fills the caller's block and parameter 0 of m_lobbyParameters from the same attributes, so
// callers must run it before they pass either on. Clearing the block first leaves zeros after the
// serialized part. The parameter object is created on first use and kept until the destructor.
unsigned CMatchingVexnet::SerializeAttributes(CRoomAttributes& attributes, char (&block)[ATTRIBUTE_BLOCK]) {
  std::memset(block, 0, sizeof block);
  const unsigned length = attributes.Serialize(block, sizeof block, CRoomAttributes::SECTION_ALL);
  // Lobby parameter 0 takes the block as a text: it ends at the block's first zero, and
  // at its end when it has none.
  char text[ATTRIBUTE_BLOCK + 1];
  std::memcpy(text, block, sizeof block);
  text[ATTRIBUTE_BLOCK] = 0;
  if (m_lobbyParameters == nullptr) m_lobbyParameters = new CLobbyParameterAndQuery();
  m_lobbyParameters->SetParameterValue(0, text);
  return length;
}

int CMatchingVexnet::JoinRoomInternal(unsigned long long room) {
  if (GetMemberCount() > m_maxMembers) return -1;
  // Held across the request and both assignments, so another holder of m_joinLock sees the room id
  // and the pending state change together.
  CNetMutexLock hold(m_joinLock);
  if (net::LobbyClient* lobby = GetOrbixMPLobby()) {
    lobby->JoinLobby(static_cast<int>(static_cast<uint32_t>(room)), m_joinOption, m_playerParam.c_str(),
                     static_cast<int>(m_playerParam.size()));
  }
  // Keeps the low 32 bits, which undoes the widening in GetRoomList: 0xFFFFFFFFFFFFFFFE becomes -2
  // again.
  m_roomId = static_cast<int>(static_cast<uint32_t>(room));
  m_pending = PENDING_JOIN;
  return 0;
}

// Needs a signed-in user, else -1. A return of 0 means the request was made, not that the room
// exists; m_pending records what is awaited.
int CMatchingVexnet::CreateJoinRoomInternal(bool visible, CRoomAttributes& attributes) {
  if (!IsLoggedIn()) return -1;
  Reset();
  m_roomAttributes = attributes;
  char block[ATTRIBUTE_BLOCK];
  // Must precede CreateLobby, which takes both the block and the m_lobbyParameters filled here.
  SerializeAttributes(attributes, block);
  const std::string name = LobbyLocalName();
  if (net::LobbyClient* lobby = GetOrbixMPLobby()) {
    lobby->CreateLobby(name.c_str(), visible ? 1 : 0, m_roomLocked ? 1 : 0, m_maxMembers, block, ATTRIBUTE_BLOCK,
                       m_playerParam.c_str(), static_cast<int>(m_playerParam.size()), m_lobbyParameters);
  }
  m_pending = PENDING_CREATE;
  return 0;
}

int CMatchingVexnet::SearchRoomInternal(CRoomSearchFilter& filter, bool, unsigned char option) {
  Reset();
  m_searchFilter = filter;
  net::LoginClient* login = GetOrbixLogin();
  // Without a login client or a user number, the request goes out with 0.
  const char* number = login != nullptr ? login->GetUserNumber() : nullptr;
  if (net::LobbyClient* lobby = GetOrbixMPLobby()) {
    lobby->GetLobbyListWithGameParam(number != nullptr ? std::atoi(number) : 0, 0, SEARCH_PAGE, nullptr, option);
  }
  m_pending = PENDING_SEARCH;
  return 0;
}

int CMatchingVexnet::SearchRoomInternal(const char* name) {
  // A search by name starts from a default filter, so the one kept from an earlier search no
  // longer applies.
  m_searchFilter = CRoomSearchFilter();
  if (net::LobbyClient* lobby = GetOrbixMPLobby()) lobby->GetLobbyForNameWithGameParam(name != nullptr ? name : "");
  m_pending = PENDING_SEARCH;
  return 0;
}

tTRANSPORT_TYPE CMatchingVexnet::GetTransportType(tPROTOCOL_TYPE protocol) {
  switch (protocol) {
    case PROTOCOL_TYPE_MEMBERS: return TRANSPORT_TYPE_UDP;
    case PROTOCOL_TYPE_ROOM: return TRANSPORT_TYPE_TCP;
    case PROTOCOL_TYPE_SEARCH: return TRANSPORT_TYPE_UDP;
    default: return TRANSPORT_TYPE_NONE;
  }
}

// Only queues the request; the work is left to whoever reads the internal queue.
int CMatchingVexnet::PingRooms() {
  m_eventQueueInternal.AddEvent(INTERNAL_PING_ROOMS, nullptr, 0);
  return 0;
}

int CMatchingVexnet::LeaveRoom() {
  if (net::LobbyClient* lobby = net::VexnetClient::Get().Lobby()) lobby->LeaveLobby();
  m_pending = PENDING_LEAVE;
  return 0;
}

// Returns 1 and does nothing unless this device hosts a room and the id is known to the observer,
// which marks a missing member with id -1. The lobby is told the member's name, not the id.
int CMatchingVexnet::KickMember(int member) {
  net::LobbyClient* lobby = net::VexnetClient::Get().Lobby();
  if (!IsHost() || lobby == nullptr || !lobby->IsInRoom()) return 1;
  const tMemberInfo& record = GetOrbixMPLobbyObserver()->GetMemberByMemberId(member);
  if (record.m_memberId == -1) return 1;
  lobby->KickOut(record.m_name);
  m_eventQueue.AddEvent(EVENT_MEMBER_DISCONNECTED, nullptr, 0);
  return 0;
}

std::string CMatchingVexnet::GetMemberName(int member) {
  return GetOrbixMPLobbyObserver()->GetMemberByMemberId(member).m_name;
}

int CMatchingVexnet::GetMemberCount() const {
  if (s_IsGameStarting) {
    CConnectionManager* connections = GetConnectionMgr();
    // The connections do not include this device, hence the 1: three connections make four
    // members, and no connection manager makes one.
    return (connections != nullptr ? connections->GetConnectionCount(false) : 0) + 1;
  }
  const CMatchingVexnetLobbyObserver* observer = s_OrbixMPLobbyObserver;
  if (observer == nullptr || observer->m_inRoom == 0) return 0;
  return static_cast<int>(observer->m_members.size());
}

bool CMatchingVexnet::IsInRoom() {
  if (s_IsGameStarting) {
    CConnectionManager* connections = GetConnectionMgr();
    // Once the game is starting, a server counts as in the room even with no connection yet; a
    // client needs at least one.
    return IsServer() || (connections != nullptr && connections->GetConnectionCount(false) > 0);
  }
  return IsLoggedIn() && s_OrbixMPLobbyObserver != nullptr && s_OrbixMPLobbyObserver->m_inRoom != 0;
}

// Before the start, a member id is a position in the lobby's member list, so with 4 members 0 to 3
// are valid. Afterwards the own id follows IsInRoom and any other needs a live connection.
bool CMatchingVexnet::IsInRoom(int member) {
  if (s_IsGameStarting) {
    if (member == m_ownMemberId) return IsInRoom();
    CConnectionManager* connections = GetConnectionMgr();
    return connections != nullptr && connections->IsConnected(member);
  }
  return member >= 0 && member < GetMemberCount();
}

// The own position in the lobby's member list, found by comparing names without regard to case.
// The search runs from the end, so of two equal names the later one wins. Gives -1 in platform
// mode, when not logged in, or without a match.
int CMatchingVexnet::GetVexnetMemberId() const {
  if (!IsLoggedIn() || m_platformMode != 0 || s_OrbixMPLobbyObserver == nullptr) return -1;
  const std::string user = lowered(CSignIn::Get()->UserName());
  const std::vector<tMemberInfo>& members = s_OrbixMPLobbyObserver->m_members;
  for (size_t i = members.size(); i-- > 0;) {
    if (lowered(members[i].m_name) == user) return static_cast<int>(i);
  }
  return -1;
}

int CMatchingVexnet::GetMemberId() const { return s_IsGameStarting ? m_ownMemberId.load() : GetVexnetMemberId(); }

int CMatchingVexnet::GetServerMemberId() const {
  if (s_IsGameStarting) return m_serverMemberId;
  return IsLoggedIn() ? 0 : -1;
}

// Sixteen consecutive members share a bit: 1 to 16 give bit 0, 17 gives bit 1 and 512 gives (512 -
// 1) / 16 = 31, the highest. The range check keeps the shift below 32.
uint32_t CMatchingVexnet::GetMemberMask(int member) {
  if (member < 1 || member > 512) return 0;
  return 1u << ((member - 1) / 16);
}

std::vector<tRoomInfo> CMatchingVexnet::GetRoomList() {
  std::vector<tRoomInfo> list;
  // Rebuilds the attribute cache along with the list, so references handed out earlier by
  // GetRoomAttributes end here.
  m_roomAttributesById.clear();
  const CMatchingVexnetLobbyObserver* observer = GetOrbixMPLobbyObserver();
  for (const tVexnetRoom& room : observer->m_rooms) {
    tRoomInfo info;
    // Widened through a signed type, so -2 becomes 0xFFFFFFFFFFFFFFFE. GetRoomAttributes must
    // widen m_roomId the same way to find the entry.
    info.roomId = static_cast<unsigned long long>(static_cast<long long>(room.m_lobbyId));
    info.hostName = room.m_name;
    info.memberCount = room.m_playerCount;
    // Reads at most ATTRIBUTE_BLOCK bytes of what the room sent; a room without attributes keeps
    // the default ones.
    const unsigned length = room.m_attributes.size() < ATTRIBUTE_BLOCK ? static_cast<unsigned>(room.m_attributes.size())
                                                                      : static_cast<unsigned>(ATTRIBUTE_BLOCK);
    if (length > 0) info.attributes.Unserialize(room.m_attributes.data(), length);
    info.responseDelay = 0;
    m_roomAttributesById.emplace(info.roomId, info.attributes);
    list.push_back(info);
  }
  return list;
}

// Returns a reference into the cache; a room not listed there gets a default entry, added by the
// lookup.
CRoomAttributes& CMatchingVexnet::GetRoomAttributes() {
  return m_roomAttributesById[static_cast<unsigned long long>(static_cast<long long>(m_roomId))];
}

CRoomAttributes CMatchingVexnet::GetSearchRoomAttributes(unsigned long long room) { return m_roomAttributesById[room]; }

// Does nothing once the flag is set. The event is queued even when no lobby client is open; only
// the launch request needs one.
void CMatchingVexnet::StartGame() {
  if (s_IsGameStarting) return;
  s_eventQueueVexnetInternal.AddEvent(VEXNET_GAME_STARTING, nullptr, 0);
  if (net::LobbyClient* lobby = net::VexnetClient::Get().Lobby()) lobby->LaunchLobbyGame();
}

void CMatchingVexnet::SendSetPlayerStatus(unsigned char status) {
  if (net::LobbyClient* lobby = net::VexnetClient::Get().Lobby()) lobby->SetPlayerStatus(status);
}

// A text over MAX_PLAYER_PARAM bytes is refused and the old one stays. Without send the text is
// only stored, and the next join or create carries it; with send, the open lobby and the
// observer's own copy are updated at once.
bool CMatchingVexnet::SetPlayerParam(const char* text, bool send) {
  const std::string value = text != nullptr ? text : "";
  if (value.size() > MAX_PLAYER_PARAM) return false;
  m_playerParam = value;
  if (send) {
    if (net::LobbyClient* lobby = net::VexnetClient::Get().Lobby()) {
      lobby->SetUserParameter(m_playerParam.c_str(), static_cast<int>(m_playerParam.size()));
    }
    GetOrbixMPLobbyObserver()->SetPlayerParam(m_playerParam.c_str());
  }
  return true;
}

// Ignored unless this device is the host. Serializing comes first, since it refreshes both the
// block and the m_lobbyParameters sent with it.
void CMatchingVexnet::SendGameParameters(CRoomAttributes& attributes) {
  if (!IsHost()) return;
  char block[ATTRIBUTE_BLOCK];
  SerializeAttributes(attributes, block);
  if (net::LobbyClient* lobby = net::VexnetClient::Get().Lobby()) {
    lobby->SetGameParameter(block, ATTRIBUTE_BLOCK, m_lobbyParameters);
  }
}
