// The race result table: the rows of a new race and the finishers entered into it.
#include "game/network/NetworkManager.h"

#include "game/network/NetGameWorld.h"
#include "net/players/CNetPlayerManager.h"
#include "net/vexnet/CMatchingVexnet.h"
#include "swfcore/as/as_value.h"

#include <cstring>

namespace {

void EmptyRow(NetRaceResult& table, int row) {
  std::memset(table.names[row], 0, sizeof table.names[row]);
  table.times[row] = -1;
  table.ids[row] = -1;
  table.experience[row] = 0;
}

void SetName(NetRaceResult& table, int row, const char* name) {
  std::memset(table.names[row], 0, sizeof table.names[row]);
  // The row holds 16 characters without a terminator when the name fills it.
  if (name) std::memcpy(table.names[row], name, strnlen(name, sizeof table.names[row]));
}

// The member ids of the player list, in its order; the room's players when there is none.
std::vector<int> PlayerListMembers(const std::vector<PlayerInfo*>& players) {
  std::vector<int> members;
  CNetPlayerManager* list = CNetPlayerManager::GetInstance();
  if (CNetPlayerManager::IsInitialized()) {
    for (int playerId : list->GetPlayerIdList()) {
      CNetPlayerInfo* player = list->GetPlayer(playerId, true);
      members.push_back(player ? player->GetMemberId() : -1);
    }
    return members;
  }
  for (const PlayerInfo* player : players) members.push_back(player->m_id);
  return members;
}

}  // namespace

void NetworkManager::InitRaceResult() {
  NetRaceResult& table = *m_raceResult;
  table.finishedCount = 0;
  table.humanFinishedCount = 0;
  for (int row = 0; row < 6; ++row) EmptyRow(table, row);
  const int local = LocalMemberId();
  if (m_academyRace) {
    const PlayerInfo* me = FindPlayer(local);
    SetName(table, 0, me ? me->m_name : NetGameWorld::Current().ProfilePlayerName().c_str());
    table.ids[0] = local;
    table.experience[0] = m_experiencePoints;
    return;
  }
  const std::vector<int> members = PlayerListMembers(m_players);
  const int humans = GetPlayerCount() < static_cast<int>(members.size()) ? GetPlayerCount() : static_cast<int>(members.size());
  int row = 0;
  for (; row < humans && row < 6; ++row) {
    const PlayerInfo* player = FindPlayer(members[row]);
    if (!player) continue;
    SetName(table, row, player->m_name);
    table.ids[row] = player->m_id;
    table.experience[row] = player->m_id == local ? m_experiencePoints : player->m_experiencePoints;
  }
  for (size_t k = 1; k <= m_aiPlayers.size() && row < 6; ++k, ++row) {
    SetName(table, row, AIName(static_cast<int>(k)).c_str());
    table.ids[row] = -(GetPlayerCount() + static_cast<int>(k) - 1);
  }
}

bool NetworkManager::ReceiveCompleteRace(int timeMs, int id, bool notify) {
  NetRaceResult& table = *m_raceResult;
  char name[17] = {};
  // A human finisher needs a record; an AI car (a negative id, which also comes off the
  // wire) is known by its row alone.
  if (id >= 0) {
    PlayerInfo* player = FindPlayer(id);
    if (!player) return true;
    player->m_finished = true;
    std::memcpy(name, player->m_name, 16);
  }
  int own = -1;
  // An empty row's id (-1) is nobody's: only a row with a name can be the finisher's.
  for (int row = 0; row < 6 && own < 0; ++row)
    if (table.ids[row] == id && table.names[row][0] != '\0') own = row;
  if (own < 0) return true;
  if (table.times[own] > 0) return false;
  // An AI car's row holds its name from the race's start: formatted again from the human
  // count it would be one number further for each player who has left since.
  if (id < 0) std::memcpy(name, table.names[own], 16);
  // A player who leaves (time 0) keeps the row it has: a time of 0 is no place.
  int j = own;
  if (timeMs > 0) {
    for (j = 0; j < 6; ++j)
      if (table.times[j] <= 0 || table.times[j] > timeMs) break;
  }
  if (j == own || j >= 6) {
    table.times[own] = timeMs;
  } else {
    const int ownExperience = table.experience[own];
    table.times[own] = table.times[j];
    table.ids[own] = table.ids[j];
    table.experience[own] = table.experience[j];
    std::memcpy(table.names[own], table.names[j], 16);
    std::memcpy(table.names[j], name, 16);
    table.times[j] = timeMs;
    table.ids[j] = id;
    table.experience[j] = ownExperience;
  }
  NetGameWorld& game = NetGameWorld::Current();
  if (timeMs > 0) {
    ++table.finishedCount;
    if (id >= 0) ++table.humanFinishedCount;
    const CMatching::MATCHING_PROVIDERS provider = CMatching::GetMatchingProvider();
    if (provider != CMatching::MATCHING_PROVIDER_BLUETOOTH && table.humanFinishedCount == GetPlayerCount() &&
        !m_academyRaceDone && game.MovieLoaded(FLASH_END_RACE_MULTI)) {
      const bool online = provider == CMatching::MATCHING_PROVIDER_VEXNET || provider == CMatching::MATCHING_PROVIDER_VEXNET_FLAGGED;
      if (online) m_wasHost = CMatchingVexnet::Instance() != nullptr && CMatchingVexnet::Instance()->IsHost();
      swfcore::as_value lan(!online);
      if (online || provider == CMatching::MATCHING_PROVIDER_LOCAL) Invoke("ShowLobbyButton", &lan, 1, FLASH_END_RACE_MULTI);
    }
  }
  if (notify && game.MovieLoaded(FLASH_END_RACE_MULTI)) {
    swfcore::as_value no(false);
    Invoke("SetPlayersInfos", &no, 1, FLASH_END_RACE_MULTI);
  }
  return true;
}
