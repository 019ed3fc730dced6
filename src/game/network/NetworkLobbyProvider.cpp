// The online lobby as the network manager reaches it: the online provider (when it is the
// matching provider), its lobby observer's members, its friends and its statics.
#include <cstring>
#include <string>
#include <vector>

#include "game/network/NetworkSeams.h"
#include "net/vexnet/CMatchingVexnet.h"
#include "net/vexnet/CMatchingVexnetLobbyObserver.h"
#include "net/vexnet/OnlineClient.h"
#include "net/vexnet/VexnetSocial.h"

namespace seam {

namespace {

// Passes the lobby calls on to the provider's instance, its lobby observer and its static members,
// and copies members and friends into plain lists for the caller. Calls that need an instance do
// nothing without one, or answer false, null or an empty list. Academy and Leaderboard also want
// the online provider to be the chosen one, while the starting flag, the game version and the
// internal events are static and need no instance.
CMatchingVexnet* Provider() { return CMatchingVexnet::Instance(); }

net::VexnetSocial* Social() {
  const CMatching::MATCHING_PROVIDERS chosen = CMatching::GetMatchingProvider();
  if (chosen != CMatching::MATCHING_PROVIDER_VEXNET && chosen != CMatching::MATCHING_PROVIDER_VEXNET_FLAGGED) return nullptr;
  return Provider() != nullptr ? Provider()->Social() : nullptr;
}

}  // namespace

net::AcademyClient* OnlineLobby::Academy() { return Social() != nullptr ? Social()->Academy() : nullptr; }

net::LeaderboardClient* OnlineLobby::Leaderboard() { return Social() != nullptr ? Social()->Leaderboard() : nullptr; }

void OnlineLobby::RequestRanking(int kind) {
  net::LeaderboardClient* board = Leaderboard();
  if (board == nullptr) return;
  // SetKind has to come first, as the request does not name the kind.
  board->SetKind(kind);
  board->SendRankGetAroundPlayer(0, 0, 1);
}

bool OnlineLobby::IsHost() { return Provider() != nullptr && Provider()->IsHost(); }

bool OnlineLobby::IsFriendWith(const char* name, bool onlineOnly) {
  return Provider() != nullptr && Provider()->IsFriendWith(name, onlineOnly);
}

std::vector<LobbyMember> OnlineLobby::Members() {
  std::vector<LobbyMember> members;
  if (Provider() == nullptr) return members;
  // The result is a copy made at this moment; members who join or leave later do not show in it.
  for (const tMemberInfo& record : CMatchingVexnet::GetOrbixMPLobbyObserver()->m_members) {
    LobbyMember member;
    member.memberId = record.m_memberId;
    member.name = record.m_name;
    member.params = record.m_params;
    members.push_back(member);
  }
  return members;
}

bool OnlineLobby::HasMember(int member) {
  // A lookup whose record has the id -1 counts as not found, so -1 cannot serve as a member's id.
  return Provider() != nullptr && CMatchingVexnet::GetOrbixMPLobbyObserver()->GetMemberByMemberId(member).m_memberId != -1;
}

std::vector<std::string> OnlineLobby::FriendsList() {
  std::vector<std::string> names;
  if (Provider() == nullptr) return names;
  for (const tFriendInfo& entry : Provider()->GetFriendsList(true)) names.push_back(entry.name);
  return names;
}

void OnlineLobby::SetPlayerParam(const char* text, bool send) {
  if (Provider() != nullptr) Provider()->SetPlayerParam(text, send);
}

void OnlineLobby::SendSetPlayerStatus(int status) {
  // The status is cut to one byte: 0 to 255 pass unchanged, 256 would become 0.
  if (Provider() != nullptr) Provider()->SendSetPlayerStatus(static_cast<unsigned char>(status));
}

void OnlineLobby::StartGame() {
  if (Provider() != nullptr) Provider()->StartGame();
}

void OnlineLobby::SearchRoomsOf(const char* hostName) {
  if (Provider() != nullptr) Provider()->SearchRoomInternal(hostName);
}

void OnlineLobby::SendFriendInvite(const char* name) {
  if (Provider() != nullptr) Provider()->SendQZFriendInvite(name);
}

void OnlineLobby::SendFriendsGameInvite(const char* name) {
  if (Provider() != nullptr) Provider()->SendQZFriendsGameInvite(name);
}

void OnlineLobby::KickMember(int member) {
  if (Provider() != nullptr) Provider()->KickMember(member);
}

void OnlineLobby::SendGameParameters(const char* hostName) {
  CMatchingVexnet* provider = Provider();
  if (provider == nullptr) return;
  // Works on a copy of the room's attributes in which one is replaced, so the others are sent back
  // as they were read.
  CRoomAttributes attributes = provider->GetRoomAttributes();
  char name[16] = {};
  // At most 15 characters are copied, so the last byte of the zeroed buffer stays 0: a name of 20
  // characters is cut to its first 15. All 16 bytes are sent, whatever the length.
  std::strncpy(name, hostName != nullptr ? hostName : "", sizeof name - 1);
  attributes.SetAttributeBin(ROOM_ATTRIBUTES_BIN_3, name, sizeof name);
  provider->SendGameParameters(attributes);
}

bool OnlineLobby::IsGameStarting() { return CMatchingVexnet::s_IsGameStarting; }

void OnlineLobby::SetGameStarting(bool starting) { CMatchingVexnet::s_IsGameStarting = starting; }

// InitConnection writes the same static when it opens the online provider, and so replaces a
// version set earlier.
void OnlineLobby::SetGameVersion(const char* version) { CMatchingVexnet::m_GameVersion = version != nullptr ? version : ""; }

void OnlineLobby::ClearInternalEvents() { CMatchingVexnet::s_eventQueueVexnetInternal.Clear(); }

bool OnlineLobby::TakeInternalEvent(int event) {
  return CMatchingVexnet::s_eventQueueVexnetInternal.HasEventOccured(event, true);
}

}  // namespace seam
