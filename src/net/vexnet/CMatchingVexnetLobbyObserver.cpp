// The lobby observer's replies and failures. The pushes are in
// CMatchingVexnetLobbyPushes.cpp.
#include "net/vexnet/CMatchingVexnetLobbyObserver.h"

#include <cstring>
#include <ctime>

#include "net/matching/CRoomAttributes.h"
#include "net/matching/CSignIn.h"
#include "net/vexnet/CMatchingVexnet.h"
#include "net/vexnet/VexnetClient.h"
#include "online/lobby/DataPacket.h"

// Turns the lobby client's replies and failures into the observer's state and queued events.
// Connecting and logging in set flags; listing fills m_rooms, while creating or joining rebuilds
// m_members. A failure stores its code in m_lastError and, for certain codes, queues an event.
// Members are looked up by name or by id, and outside a game launch the id is the position in
// m_members, so removing one renumbers the rest.
void tMemberInfo::Destroy() {
  m_memberId = -1;
  m_paramLength = 0;
  std::string().swap(m_params);
}

void tMemberInfo::SetName(const char* name) {
  // The precision limits the copy to 31 characters plus the terminator: a 40-character name keeps
  // its first 31. Code that compares against m_name must cut its text the same way.
  std::snprintf(m_name, sizeof m_name, "%.*s", static_cast<int>(kNameSize - 1), name != nullptr ? name : "");
}

std::string ReadLobbyText(DataPacket* packet) {
  char* text = nullptr;
  short length = 0;
  std::string result;
  if (packet != nullptr && packet->getShortLenString(text, length) && text != nullptr && length > 0) {
    // The text ends at the first null byte or at the sent length, whichever is smaller: length 10
    // with a null at index 4 gives four characters.
    result.assign(text, std::strlen(text) < static_cast<size_t>(length) ? std::strlen(text) : static_cast<size_t>(length));
  }
  // The buffer belongs to this function after the read, so it is released on the failing paths
  // too; deleting null does nothing.
  delete[] text;
  return result;
}

std::string LobbyLocalName() {
  net::LoginClient* login = CMatchingVexnet::GetOrbixLogin();
  const char* name = login != nullptr ? login->GetName() : nullptr;
  return name != nullptr ? name : "";
}

CMatchingVexnetLobbyObserver::~CMatchingVexnetLobbyObserver() {
  Terminate();
  m_members.clear();
}

void CMatchingVexnetLobbyObserver::ClearRoomList() { m_rooms.clear(); }

// Resets the connection side only. m_inRoom, m_lobbyId and m_members stay as they are, which is
// why the destructor clears the members itself.
void CMatchingVexnetLobbyObserver::Terminate() {
  ClearRoomList();
  m_lastError = 0;
  m_state = STATE_IDLE;
  m_connected = 0;
  m_loggedIn = 0;
  net::VexnetClient::Get().SetLobbyConnected(false);
}

// A network error ends the connection, so the login and room flags fall with it. Only the
// connection-lost code queues an event; other codes are just recorded.
void CMatchingVexnetLobbyObserver::OnMPNetworkError(int code) {
  m_lastError = code;
  m_loggedIn = 0;
  m_connected = 0;
  m_inRoom = 0;
  net::VexnetClient::Get().SetLobbyConnected(false);
  if (code == ERROR_CONNECTION_LOST) CMatchingVexnet::s_eventQueueVexnetInternal.AddEvent(VEXNET_CONNECTION_LOST, nullptr, 0);
}

// One request failed, but the connection flags stay set. Room full, room not found and connection
// lost go to the provider's internal queue, while a refused join goes directly to the general
// matching queue. A code without a case only changes m_lastError.
void CMatchingVexnetLobbyObserver::OnMPFunctionError(const char*, int code) {
  m_lastError = code;
  switch (code) {
    case ERROR_ROOM_FULL: CMatchingVexnet::s_eventQueueVexnetInternal.AddEvent(VEXNET_ROOM_FULL, nullptr, 0); break;
    case ERROR_ROOM_NOT_FOUND:
      CMatchingVexnet::s_eventQueueVexnetInternal.AddEvent(VEXNET_JOIN_FAILED, nullptr, 0);
      break;
    case ERROR_JOIN_REFUSED: CMatching::m_eventQueue.AddEvent(CMatching::EVENT_JOIN_FAILED, nullptr, 0); break;
    case ERROR_SIGNED_IN_ELSEWHERE:
      if (CSignIn* signIn = CSignIn::Get()) signIn->m_eventQueue.AddEvent(SIGNIN_EVENT_SIGNED_IN_ELSEWHERE, nullptr, 0);
      break;
    case ERROR_CONNECTION_LOST:
      CMatchingVexnet::s_eventQueueVexnetInternal.AddEvent(VEXNET_CONNECTION_LOST, nullptr, 0);
      break;
    default: break;
  }
}

void CMatchingVexnetLobbyObserver::OnMPEstablishConnectionSuccess() {
  m_lastError = 0;
  m_connected = 1;
  net::VexnetClient::Get().SetLobbyConnected(true);
}

void CMatchingVexnetLobbyObserver::OnMPDisconnectSuccess() { Terminate(); }

void CMatchingVexnetLobbyObserver::OnMPLoginSuccess(DataPacket*) {
  m_lastError = 0;
  m_loggedIn = 1;
  m_state = STATE_LOGGED_IN;
}

void CMatchingVexnetLobbyObserver::OnMPCreateSessionSuccess(DataPacket* packet) {
  m_state = STATE_ROOM_CREATED;
  m_inRoom = 1;
  int lobbyId = -1;
  // A reply without a readable id leaves the previous m_lobbyId in place.
  if (packet != nullptr && packet->getInt(lobbyId)) m_lobbyId = lobbyId;
  m_members.clear();
  // The creator's own record is built from local data, since only the lobby id is read from the
  // reply. It takes id 0, the position it gets in the emptied list.
  tMemberInfo self;
  self.m_memberId = 0;
  self.SetName(LobbyLocalName().c_str());
  if (CMatchingVexnet* provider = CMatchingVexnet::Instance()) {
    self.m_params = provider->GetPlayerParam();
    self.m_paramLength = static_cast<int>(self.m_params.size());
  }
  self.m_present = 1;
  m_members.push_back(self);
  CMatchingVexnet::s_eventQueueVexnetInternal.AddEvent(VEXNET_ROOM_CREATED, nullptr, 0);
  m_lastError = 0;
}

void CMatchingVexnetLobbyObserver::OnMPListSessionSuccess(DataPacket* packet) {
  int count = 0;
  if (packet != nullptr) packet->getInt(count);
  m_listReceived = 1;
  m_state = STATE_ROOM_LIST;
  // Cleared before the count is tested, so a search without results also drops the rooms of the
  // previous one. Past that test the packet cannot be null, because a null packet leaves count at
  // 0.
  ClearRoomList();
  if (count < 1) return;
  CMatchingVexnet* provider = CMatchingVexnet::Instance();
  // Every entry takes bytes of the packet: the loop ends where the packet does.
  for (int i = 0; i < count; ++i) {
    tVexnetRoom room;
    if (!packet->getInt(room.m_lobbyId)) break;
    room.m_name = ReadLobbyText(packet);
    room.m_secondText = ReadLobbyText(packet);
    bool complete = true;
    // getByte stands before complete so that all four reads are made even after one fails;
    // swapping the operands would skip the later reads.
    for (unsigned char& byte : room.m_bytes) complete = packet->getByte(byte) && complete;
    complete = complete && packet->getInt(room.m_playerCount) && packet->getInt(room.m_value);
    char* blob = nullptr;
    short blobLength = 0;
    // A missing attribute blob does not make the entry incomplete: the room is kept with empty
    // m_attributes.
    if (complete && packet->getBlob(blob, blobLength) && blob != nullptr && blobLength > 0) {
      room.m_attributes.assign(blob, blob + blobLength);
    }
    delete[] blob;
    // A truncated entry is dropped and ends the loop, but the rooms read before it remain listed.
    if (!complete) break;
    CRoomAttributes attributes;
    // At most 128 bytes are unserialized: of a 200-byte blob the first 128 are decoded, while
    // m_attributes keeps all 200.
    const unsigned length = room.m_attributes.size() < CMatchingVexnet::ATTRIBUTE_BLOCK
                                ? static_cast<unsigned>(room.m_attributes.size())
                                : static_cast<unsigned>(CMatchingVexnet::ATTRIBUTE_BLOCK);
    if (length > 0) attributes.Unserialize(room.m_attributes.data(), length);
    // The filter is applied here to each received room; one without attributes is tested with a
    // default CRoomAttributes.
    if (provider != nullptr && !provider->GetSearchFilter().TestRoomAttributes(attributes)) continue;
    // A repeated name replaces the earlier entry in place. Once 256 rooms are held new names are
    // skipped, yet the loop goes on, so listed rooms can still be refreshed.
    const int same = GetRoomIndexByName(room.m_name.c_str());
    if (same >= 0) {
      m_rooms[static_cast<size_t>(same)] = room;
    } else if (m_rooms.size() < kMaxRooms) {
      m_rooms.push_back(room);
    }
  }
  m_lastError = 0;
  m_listTime = static_cast<int>(std::time(nullptr));
}

bool CMatchingVexnetLobbyObserver::ReadMemberRest(DataPacket* packet, tMemberInfo& member) {
  member.m_secondText = ReadLobbyText(packet);
  unsigned char status = 0;
  if (!packet->getByte(status)) return false;
  member.m_status = status;
  const std::string params = ReadLobbyText(packet);
  // An empty parameter text keeps what the record already holds. This matters on a rejoin, where
  // an existing record is passed in.
  if (!params.empty()) {
    member.m_params = params;
    member.m_paramLength = static_cast<int>(params.size());
  }
  member.m_present = 1;
  return true;
}

void CMatchingVexnetLobbyObserver::OnMPJoinSessionSuccess(DataPacket* packet) {
  m_inRoom = 1;
  int count = 0;
  if (packet != nullptr) packet->getInt(count);
  m_members.clear();
  const std::string local = LobbyLocalName();
  const bool starting = CMatchingVexnet::s_IsGameStarting;
  CMatchingVexnet* provider = CMatchingVexnet::Instance();
  for (int i = 0; i < count && m_members.size() < CMatching::MEMBER_SLOTS; ++i) {
    tMemberInfo member;
    member.SetName(ReadLobbyText(packet).c_str());
    if (!ReadMemberRest(packet, member)) break;
    // While gathering, the id is the position, so the third entry gets 2. During a game start it
    // stays -1, because network ids come from the game server and not from the list order.
    member.m_memberId = starting ? -1 : static_cast<int>(m_members.size());
    if (local == member.m_name) m_ownIndex = static_cast<int>(m_members.size());
    m_members.push_back(member);
    if (provider != nullptr) provider->SyncMemberId();
  }
  m_state = STATE_ROOM_JOINED;
  m_lastError = 0;
}

void CMatchingVexnetLobbyObserver::OnMPLeaveSessionSuccess() {
  m_inRoom = 0;
  m_lobbyId = -1;
  m_ownIndex = -1;
  m_members.clear();
  m_lastError = 0;
}

void CMatchingVexnetLobbyObserver::OnMPKickOutPlayerSuccess() { m_lastError = 0; }

// The lobby room is over, but m_members is kept: the network ids are mapped onto these records by
// name.
void CMatchingVexnetLobbyObserver::OnMPStartGameSuccess(DataPacket*) {
  m_lastError = 0;
  m_state = STATE_GAME_STARTED;
  m_inRoom = 0;
}

void CMatchingVexnetLobbyObserver::OnMPGetLobbyInfo(DataPacket*) {
  if (m_inRoom != 0) m_state = STATE_ROOM_INFO;
}

int CMatchingVexnetLobbyObserver::GetRoomIndexByName(const char* name) const {
  if (name == nullptr) return -1;
  for (size_t i = 0; i < m_rooms.size(); ++i) {
    if (m_rooms[i].m_name == name) return static_cast<int>(i);
  }
  return -1;
}

int CMatchingVexnetLobbyObserver::GetMemberIndexByName(const char* name) const {
  if (name == nullptr) return -1;
  for (size_t i = 0; i < m_members.size(); ++i) {
    if (std::strcmp(m_members[i].m_name, name) == 0) return static_cast<int>(i);
  }
  return -1;
}

// The reference points into m_members, so it must not be held across a change of the list. Asking
// for -1 can return a real member that has no network id yet.
const tMemberInfo& CMatchingVexnetLobbyObserver::GetMemberByMemberId(int memberId) const {
  static const tMemberInfo none;
  for (const tMemberInfo& member : m_members) {
    if (member.m_memberId == memberId) return member;
  }
  return none;
}

// Changes only the local record and sends nothing. Without a record for the local name the call
// has no effect.
void CMatchingVexnetLobbyObserver::SetPlayerParam(const char* text) {
  const int index = GetMemberIndexByName(LobbyLocalName().c_str());
  if (index < 0) return;
  tMemberInfo& member = m_members[static_cast<size_t>(index)];
  member.m_params = text != nullptr ? text : "";
  member.m_paramLength = static_cast<int>(member.m_params.size());
}

void CMatchingVexnetLobbyObserver::RemoveMember(int index) {
  // A failed lookup's -1 ends here, so callers may pass the result of GetMemberIndexByName
  // unchecked.
  if (index < 0 || index >= static_cast<int>(m_members.size())) return;
  m_members.erase(m_members.begin() + index);
  // Closes the gap in the ids: removing index 1 from 0, 1, 2, 3 leaves 0, 1, 2. The
  // synchronisation must follow, so that it sees the new positions.
  for (size_t i = 0; i < m_members.size(); ++i) m_members[i].m_memberId = static_cast<int>(i);
  if (CMatchingVexnet* provider = CMatchingVexnet::Instance()) provider->SyncMemberId();
}
