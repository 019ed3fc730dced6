// The multiplayer menus' natives.
#include "game/network/NetworkNatives.h"

#include "game/network/NetworkManager.h"
#include "game/network/NetworkRoomNames.h"
#include "game/network/NetGameWorld.h"
#include "net/core/COnline.h"
#include "net/matching/CRoomAttributes.h"
#include "net/matching/tRoomInfo.h"
#include "net/matching/tFriendInfo.h"
#include "net/players/CNetPlayerManager.h"
#include "net/vexnet/CMatchingVexnet.h"
#include "net/vexnet/CMatchingVexnetLobbyObserver.h"
#include "net/vexnet/OnlineClient.h"
#include "platform/hub/Game.h"
#include "swfcore/as/as_array.h"
#include "swfcore/as/as_environment.h"
#include "swfcore/as/as_value.h"
#include "swfcore/number_to_int.h"

#include <android/log.h>

#include <cstring>
#include <strings.h>

namespace {

// Answers the multiplayer screens' script calls by reading the arguments, acting through the
// network manager or the online matching instance, and handing tables back as arrays of row
// arrays. The columns have no names, so their order and number are a contract with the script. The
// natives keep no state of their own: the room list, the ready flag, the finishing table and the
// recently invited friends belong to the manager. NativeEndRaceMultiInfos sorts the finishing
// table in place, and outside the main menu NativeAddFriend takes its index as a row of that same
// table, so the row order matters to both.
NetworkManager& Net() { return *NetworkManager::GetInstance(); }

// Both online provider values count; code that tests only one of them would treat the other as a
// local game.
bool Online() {
  const CMatching::MATCHING_PROVIDERS provider = CMatching::GetMatchingProvider();
  return provider == CMatching::MATCHING_PROVIDER_VEXNET || provider == CMatching::MATCHING_PROVIDER_VEXNET_FLAGGED;
}

bool OnlineGame() { return GetOnline()->IsOnlineGame() && Online(); }

// An array needs the player that owns it, so a call without a player gives null and callers must
// test for it.
swfcore::as_array* NewArray(const swfcore::fn_call& fn) {
  swfcore::player* owner = fn.get_player();
  return owner ? new (swf::MEMHINT_DEFAULT) swfcore::as_array(owner) : nullptr;
}

void SetArray(const swfcore::fn_call& fn, swfcore::as_array* array) {
  if (fn.result) fn.result->set_as_object(array);
}

// The time text of a result row.
std::string TimeText(int timeMs) {
  NetGameWorld& game = NetGameWorld::Current();
  // Zero and negative times are markers with texts of their own. They are dealt with before the
  // cast below, where -1 would turn into 4294967295 milliseconds.
  if (timeMs == 0) return game.LocalisedString(0x40050);
  if (timeMs < 0) return game.LocalisedString(0x4004f);
  char text[32] = {};
  Game::FormatPrecisionTimeNotFake(static_cast<unsigned>(timeMs), text);
  return text;
}

int Rank(int points) { return NetGameWorld::Current().RankForXP(points); }

}  // namespace

// A bubble sort over six rows, in place. The first pass makes five comparisons and each later one
// makes one fewer, because the largest time has sunk to the end. Times of 62000, 60000 and 0
// become 60000, 62000 and 0: a zero never moves up, and equal times keep their order.
void SortRaceResult(NetRaceResult& t) {
  for (int pairs = 5; pairs > 0; --pairs) {
    bool traded = false;
    for (int j = 0; j < pairs; ++j) {
      if (t.times[j + 1] > 0 && t.times[j + 1] < t.times[j]) {
        // The columns are parallel arrays, so name, time, id and experience must move together or
        // a row would mix two players. Names are copied as 16 raw bytes, since they may have no
        // terminator.
        char name[16];
        std::memcpy(name, t.names[j], 16);
        std::memcpy(t.names[j], t.names[j + 1], 16);
        std::memcpy(t.names[j + 1], name, 16);
        std::swap(t.times[j], t.times[j + 1]);
        std::swap(t.ids[j], t.ids[j + 1]);
        std::swap(t.experience[j], t.experience[j + 1]);
        traded = true;
      }
    }
    // A pass without a trade means that the order is settled.
    if (!traded) break;
  }
}

void NativeMultiPlayNow(const swfcore::fn_call&) {}
void NativeMultiFindFriend(const swfcore::fn_call&) {}
void NativeMultiLeaderboard(const swfcore::fn_call&) {}
void NativeMultiQuitLobby(const swfcore::fn_call&) {}
void NativeMultiGetAvailableTracks(const swfcore::fn_call&) {}

// Refreshes the manager's list first, then shows at most five rooms. The last column is the room's
// index in m_rooms, so it only holds until that list changes.
void NativeMultiGetArrRoomList(const swfcore::fn_call& fn) {
  NetworkManager& net = Net();
  net.UpdateRoomList();
  swfcore::as_array* rows = NewArray(fn);
  if (!rows) return;
  for (size_t i = 0; i < net.m_rooms.size() && i < 5; ++i) {
    const tRoomInfo& room = net.m_rooms[i];
    swfcore::as_array* row = NewArray(fn);
    // Rows made before a failure are still returned.
    if (!row) break;
    const std::string host = RoomHostName(room);
    const std::string shown = ShortName(host.substr(0, 12).c_str(), 9, 8);
    row->push(shown.c_str());
    row->push(1);
    row->push(room.attributes.GetAttributeInt(ROOM_ATTRIBUTES_INT_1));
    row->push(room.memberCount);
    row->push(false);
    row->push(static_cast<int>(i));
    rows->push(swfcore::as_value(row));
  }
  SetArray(fn, rows);
}

void NativeMultiRefreshRoom(const swfcore::fn_call&) { Net().UpdateAllSlots(); }

// The argument is a member id. Online the lobby observer is asked whether the member exists;
// otherwise the member is looked for among the player manager's players.
void NativeKickPlayer(const swfcore::fn_call& fn) {
  const int member = swfcore::to_int32(fn.arg(0).to_number());
  CMatching* matching = CMatching::Get();
  if (Online()) {
    CMatchingVexnet* online = CMatchingVexnet::Instance();
    // A record with id -1 stands for no such member, and nobody is kicked.
    if (online && CMatchingVexnet::GetOrbixMPLobbyObserver()->GetMemberByMemberId(member).m_memberId != -1)
      online->KickMember(member);
    return;
  }
  CNetPlayerManager* players = CNetPlayerManager::GetInstance();
  if (!matching || !CNetPlayerManager::IsInitialized()) return;
  // The loop runs over a copy of the id list, so a kick that changes the players cannot upset the
  // iteration. The list holds player ids, which is why each one is resolved to its member before
  // comparing.
  for (int playerId : std::vector<int>(players->GetPlayerIdList())) {
    CNetPlayerInfo* player = players->GetPlayer(playerId, true);
    if (player && player->GetMemberId() == member) matching->KickMember(member);
  }
}

// The index means a lobby member in the main menu and a finishing table row, 0 to 5, in any other
// state. Both ranges are checked before use.
void NativeAddFriend(const swfcore::fn_call& fn) {
  if (!OnlineGame()) return;
  const int index = swfcore::to_int32(fn.arg(0).to_number());
  NetworkManager& net = Net();
  std::string name;
  if (std::strcmp(NetGameWorld::Current().CurrentStateName(), "GS_MenuMain") == 0) {
    const std::vector<tMemberInfo> members =
        CMatchingVexnet::Instance() ? CMatchingVexnet::GetOrbixMPLobbyObserver()->m_members : std::vector<tMemberInfo>();
    if (index < 0 || index >= static_cast<int>(members.size())) return;
    name = members[index].m_name;
  } else {
    if (index < 0 || index >= 6) return;
    // A name may fill all 16 bytes, so its length is bounded instead of relying on a terminator.
    name.assign(net.m_raceResult->names[index], strnlen(net.m_raceResult->names[index], 16));
  }
  if (CMatchingVexnet* online = CMatchingVexnet::Instance()) online->SendQZFriendInvite(name.c_str());
  // Remembering the name makes the finishing table stop offering this player as a new friend.
  net.AddedFriend(name.c_str());
}

void NativeToggleReady(const swfcore::fn_call&) {
  NetworkManager& net = Net();
  // The flag is flipped before the update, which reads it to build what is sent.
  net.m_ready = !net.m_ready;
  net.UpdatePlayerParam();
}

void NativeInviteFriend(const swfcore::fn_call& fn) {
  if (!OnlineGame()) return;
  const std::string name = fn.arg(0).to_string();
  if (CMatchingVexnet* online = CMatchingVexnet::Instance()) online->SendQZFriendsGameInvite(name.c_str());
}

void NativeJoinFriendRoom(const swfcore::fn_call& fn) {
  if (!OnlineGame()) return;
  const std::string name = fn.arg(0).to_string();
  Net().m_searchByName = true;
  Net().SearchRoom(name.c_str());
}

void NativeQueryFriendsList(const swfcore::fn_call& fn) {
  swfcore::as_array* rows = NewArray(fn);
  if (!rows) return;
  CMatchingVexnet* online = CMatchingVexnet::Instance();
  // Without the online instance the script gets an empty array, not a missing result.
  const std::vector<tFriendInfo> friends = online ? online->GetFriendsList(true) : std::vector<tFriendInfo>();
  for (const tFriendInfo& entry : friends) {
    swfcore::as_array* row = NewArray(fn);
    if (!row) break;
    row->push(entry.name);
    rows->push(swfcore::as_value(row));
  }
  SetArray(fn, rows);
}

void NativeRefreshOnlineRooms(const swfcore::fn_call&) {
  if (OnlineGame()) Net().SearchRooms();
}

void NativeSetLevel(const swfcore::fn_call&) { Net().SetMainCharacterXP(Net().m_experiencePoints); }

// Unlike OnlineGame, this does not look at the matching provider.
void NativeIsMultiplayer(const swfcore::fn_call& fn) {
  if (fn.result) *fn.result = swfcore::as_value(GetOnline()->IsOnlineGame());
}

void NativeEndRaceMultiInfos(const swfcore::fn_call& fn) {
  NetworkManager& net = Net();
  NetRaceResult& table = *net.m_raceResult;
  SortRaceResult(table);
  swfcore::as_array* rows = NewArray(fn);
  if (!rows) return;
  const bool online = Online();
  const std::string user = online ? NetworkManager::SignedInName() : "";
  // A finished academy race shows table row 0 alone, always as place 1. Its row has five columns;
  // the one that marks the local player is left out.
  if (net.m_academyRaceDone) {
    swfcore::as_array* row = NewArray(fn);
    if (row) {
      row->push(1);
      row->push(user.c_str());
      row->push(TimeText(table.times[0]).c_str());
      row->push(Rank(table.experience[0]));
      row->push(false);
      rows->push(swfcore::as_value(row));
    }
    SetArray(fn, rows);
    return;
  }
  const int local = net.LocalMemberId();
  for (int j = 0; j < 6; ++j) {
    // Rows without a name are skipped but still use up their place: names in rows 0 and 2 are
    // shown as places 1 and 3.
    if (table.names[j][0] == '\0') continue;
    const std::string name(table.names[j], strnlen(table.names[j], 16));
    bool mayBefriend = false;
    // The member id decides which row is local, except online, where the signed-in name replaces
    // that answer, ignoring case.
    bool isLocal = table.ids[j] == local;
    if (online) {
      // A friend can be added only if the row has a member id of 0 or more, is not the user, is
      // not a friend yet and is not among the latest invitations.
      mayBefriend = table.ids[j] >= 0 && strcasecmp(name.c_str(), user.c_str()) != 0 &&
                    !NetworkManager::IsFriend(name.c_str(), false) && !net.InAddedFriends(name.c_str());
      isLocal = strcasecmp(name.c_str(), user.c_str()) == 0;
    }
    swfcore::as_array* row = NewArray(fn);
    if (!row) break;
    const std::string time = TimeText(table.times[j]);
    if (NetworkManager::TraceOn())
      __android_log_print(ANDROID_LOG_INFO, "NetTrace", "End_Race_Multi row %d %s %s", j + 1, name.c_str(), time.c_str());
    row->push(j + 1);
    row->push(name.c_str());
    row->push(time.c_str());
    row->push(Rank(table.experience[j]));
    row->push(mayBefriend);
    row->push(isLocal);
    rows->push(swfcore::as_value(row));
  }
  SetArray(fn, rows);
}

void NativeQueryLeaderboard(const swfcore::fn_call& fn) {
  Net().QueryLeaderboard(swfcore::to_int32(fn.arg(0).to_number()), fn.arg(1).to_bool(),
                         swfcore::to_int32(fn.arg(2).to_number()));
}

// The player manager is reset even when there is no academy client to initialise.
void NativeQueryAcademyChallenge(const swfcore::fn_call&) {
  if (net::AcademyClient* academy = NetworkManager::OnlineAcademy()) academy->InitAcademy();
  if (CNetPlayerManager* players = CNetPlayerManager::GetInstance()) players->ResetPlayers();
}

void NativeStartRaceAcademy(const swfcore::fn_call&) { Net().StartAcademyRace(); }

void NativeQueryAcademyLeaderboard(const swfcore::fn_call& fn) {
  net::AcademyClient* academy = NetworkManager::OnlineAcademy();
  if (academy != nullptr) Net().AcademyLeaderboardRefresh(academy->SelectedWeek(), fn.arg(0).to_bool());
}

void NativeAcademyGoNextWeek(const swfcore::fn_call&) { Net().AcademyGoNextWeek(); }
void NativeAcademyGoPreviousWeek(const swfcore::fn_call&) { Net().AcademyGoPreviousWeek(); }
