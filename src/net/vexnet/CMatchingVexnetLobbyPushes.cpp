// The lobby's push messages: members joining, leaving, kicked, their parameters and
// status, the game's start, the game server's address and the account signed in elsewhere.
#include <cctype>
#include <cstring>
#include <string>

#include "net/matching/CSignIn.h"
#include "net/players/CNetPlayerManager.h"
#include "net/vexnet/CMatchingVexnet.h"
#include "net/vexnet/CMatchingVexnetLobbyObserver.h"
#include "net/vexnet/DedicatedServer.h"
#include "net/vexnet/OnlineClient.h"
#include "online/lobby/DataPacket.h"

namespace {

// Dispatches each lobby push by its kind to a handler that reads the packet's fields in their
// fixed order. Most handlers find a member by name and then add, change or remove its record in
// m_members; others queue events or start the game server connection. Because reading advances the
// packet, fields that are not needed are still read. A new member is appended only after its entry
// was read up to the status byte, so a truncated push adds nobody.
std::string lowered(std::string text) {
  // The cast to unsigned char is needed because std::tolower is undefined for negative values
  // other than EOF, which a plain char above 127 can become.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

void CMatchingVexnetLobbyObserver::OnMPProcessPushMessages(DataPacket* packet, int kind) {
  // The handlers use the packet without testing it, so null has to stop here.
  if (packet == nullptr) return;
  switch (kind) {
    case PUSH_JOIN_UNLAUNCHED: OnMPProcessPushJoinLobbyUnlaunched(packet); break;
    case PUSH_JOIN_LAUNCHED: OnMPProcessPushJoinLobbyLaunched(packet); break;
    case PUSH_LEAVE: OnMPProcessPushLeaveLobby(packet); break;
    case PUSH_KICK_OUT: OnMPProcessPushKickOutPlayer(packet); break;
    case PUSH_SET_USER_PARAMETER: OnMPProcessPushSetUserParameter(packet); break;
    case PUSH_SET_USER_STATUS: OnMPProcessPushSetUserStatus(packet); break;
    case PUSH_START_GAME: OnMPProcessPushStartGame(packet); break;
    case PUSH_REJOIN_GAME: OnMPProcessPushRejoinGame(packet); break;
    case PUSH_GAME_SERVER_ADDRESS: OnMPProcessPushGameserverAddr(packet); break;
    case PUSH_SAME_ACCOUNT: OnMPProcessPushSameAccountLogin(packet); break;
    // The game parameters, the game server's parameters and auto-match users are not used.
    default: break;
  }
}

int CMatchingVexnetLobbyObserver::OnMPProcessPushJoinLobbyUnlaunched(DataPacket* packet) {
  if (m_members.size() >= kMaxMembers) return 0;
  tMemberInfo member;
  member.SetName(ReadLobbyText(packet).c_str());
  if (!ReadMemberRest(packet, member)) return 0;
  // The id is the position the record is about to take: with two members present the newcomer gets
  // 2. It must be computed before the push_back.
  member.m_memberId = static_cast<int>(m_members.size());
  m_members.push_back(member);
  CMatching::m_eventQueue.AddEvent(CMatching::EVENT_MEMBER_JOINED, nullptr, 0);
  return 0;
}

int CMatchingVexnetLobbyObserver::OnMPProcessPushJoinLobbyLaunched(DataPacket* packet) {
  if (m_members.size() >= kMaxMembers) return 0;
  tMemberInfo member;
  member.SetName(ReadLobbyText(packet).c_str());
  if (!ReadMemberRest(packet, member)) return 0;
  // The game is already launched, so the position is no valid id; -1 marks the record until a
  // network id is mapped to it.
  member.m_memberId = -1;
  m_members.push_back(member);
  CMatching::m_eventQueue.AddEvent(CMatching::EVENT_MEMBER_JOINED, nullptr, 0);
  return 0;
}

int CMatchingVexnetLobbyObserver::OnMPProcessPushLeaveLobby(DataPacket* packet) {
  // The packet names the room's master first and the leaving member second.
  const std::string master = ReadLobbyText(packet);
  if (!CMatchingVexnet::s_IsGameStarting) {
    CSignIn* signIn = CSignIn::Get();
    net::LobbyClient* lobby = CMatchingVexnet::GetOrbixMPLobby();
    // Takes over as host when the named master is the signed-in user, ignoring case. The IsMaster
    // test keeps a repeated push from queuing the host change again, and the empty test keeps an
    // unreadable name from matching an empty user name.
    if (signIn != nullptr && !master.empty() && lowered(master) == lowered(signIn->UserName()) && lobby != nullptr &&
        !lobby->IsMaster()) {
      lobby->SetMaster(true);
      if (CNetPlayerManager* players = GetNetPlayerMgr()) {
        players->m_eventQueue.AddEvent(CNetPlayerManager::EVENT_HOST_CHANGED, nullptr, 0);
      }
    }
  }
  char name[tMemberInfo::kNameSize];
  // Cut to 31 characters like the stored names, otherwise a longer name would never be found.
  std::snprintf(name, sizeof name, "%s", ReadLobbyText(packet).c_str());
  RemoveMember(GetMemberIndexByName(name));
  return 0;
}

int CMatchingVexnetLobbyObserver::OnMPProcessPushKickOutPlayer(DataPacket* packet) {
  // Skips the first text so that the next read yields the kicked member's name.
  ReadLobbyText(packet);
  const std::string kicked = ReadLobbyText(packet);
  // The local player was kicked: it leaves the lobby and drops the whole list instead of removing
  // one record. An unreadable name and a missing login name are both empty, so without the first
  // test they would count as a match.
  if (!kicked.empty() && kicked == LobbyLocalName()) {
    if (net::LobbyClient* lobby = CMatchingVexnet::GetOrbixMPLobby()) lobby->LeaveLobby();
    m_members.clear();
    CMatching::m_eventQueue.AddEvent(CMatching::EVENT_ROOM_LOST, nullptr, 0);
    return 0;
  }
  char name[tMemberInfo::kNameSize];
  std::snprintf(name, sizeof name, "%s", kicked.c_str());
  const int index = GetMemberIndexByName(name);
  // Returning before the event means a kick of an unknown member is not reported as a disconnect.
  if (index < 0) return 0;
  CMatching::m_eventQueue.AddEvent(CMatching::EVENT_MEMBER_DISCONNECTED, nullptr, 0);
  RemoveMember(index);
  return 0;
}

int CMatchingVexnetLobbyObserver::OnMPProcessPushSetUserParameter(DataPacket* packet) {
  char name[tMemberInfo::kNameSize];
  std::snprintf(name, sizeof name, "%s", ReadLobbyText(packet).c_str());
  ReadLobbyText(packet);
  const int index = GetMemberIndexByName(name);
  if (index < 0) return 0;
  char* blob = nullptr;
  short length = 0;
  std::string params;
  if (packet->getBlob(blob, length) && blob != nullptr && length > 0) {
    // The blob need not be null-terminated, so the scan is bounded by its length: 8 bytes with a
    // null at index 3 give three characters.
    params.assign(blob, strnlen(blob, static_cast<size_t>(length)));
  }
  delete[] blob;
  tMemberInfo& member = m_members[static_cast<size_t>(index)];
  // A missing or empty blob clears the parameters, unlike ReadMemberRest, which keeps the old
  // ones.
  member.m_params = params;
  member.m_paramLength = static_cast<int>(params.size());
  return 0;
}

int CMatchingVexnetLobbyObserver::OnMPProcessPushSetUserStatus(DataPacket* packet) {
  char name[tMemberInfo::kNameSize];
  std::snprintf(name, sizeof name, "%s", ReadLobbyText(packet).c_str());
  const int index = GetMemberIndexByName(name);
  if (index < 0) return 0;
  // Steps over the text between the name and the status byte.
  ReadLobbyText(packet);
  unsigned char status = 0;
  if (packet->getByte(status)) m_members[static_cast<size_t>(index)].m_status = status;
  return 0;
}

int CMatchingVexnetLobbyObserver::OnMPProcessPushStartGame(DataPacket*) {
  CMatchingVexnet::s_eventQueueVexnetInternal.AddEvent(VEXNET_GAME_STARTING, nullptr, 0);
  return 0;
}

int CMatchingVexnetLobbyObserver::OnMPProcessPushRejoinGame(DataPacket* packet) {
  char name[tMemberInfo::kNameSize];
  std::snprintf(name, sizeof name, "%s", ReadLobbyText(packet).c_str());
  const int index = GetMemberIndexByName(name);
  // A member still on record keeps its id and is marked present even when the rest of its entry is
  // cut short.
  if (index >= 0) {
    ReadMemberRest(packet, m_members[static_cast<size_t>(index)]);
    m_members[static_cast<size_t>(index)].m_present = 1;
    return 0;
  }
  if (m_members.size() >= CMatching::MEMBER_SLOTS) return 0;
  tMemberInfo member;
  member.SetName(name);
  if (!ReadMemberRest(packet, member)) return 0;
  // A returning member without a record starts at -1; the synchronisation that follows runs with
  // the record already in the list.
  member.m_memberId = -1;
  m_members.push_back(member);
  if (CMatchingVexnet* provider = CMatchingVexnet::Instance()) provider->SyncMemberId();
  return 0;
}

int CMatchingVexnetLobbyObserver::OnMPProcessPushGameserverAddr(DataPacket* packet) {
  // The address is parsed into a local copy that starts from the current server record.
  _tDedicatedServerInfo info = *GetDedicatedServer();
  ParseDedicatedServerInfo(info, packet);
  // Set before the connection starts. From here on, join replies give members id -1 and leave
  // pushes no longer hand over the host role.
  CMatchingVexnet::s_IsGameStarting = true;
  net::StartGameServerConnection(info.m_host, info.m_tcpPort, info.m_udpPort);
  return 0;
}

// Queues the same sign-in event as the function error for an account signed in elsewhere, so both
// routes look alike to its reader.
int CMatchingVexnetLobbyObserver::OnMPProcessPushSameAccountLogin(DataPacket*) {
  if (CSignIn* signIn = CSignIn::Get()) signIn->m_eventQueue.AddEvent(SIGNIN_EVENT_SIGNED_IN_ELSEWHERE, nullptr, 0);
  return 0;
}
