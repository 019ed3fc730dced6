// The six lobby slots of the multiplayer movie.
#include "game/network/NetworkManager.h"

#include "game/network/NetworkRoomNames.h"
#include "game/network/NetworkSeams.h"
#include "net/matching/CRoomAttributes.h"
#include "swfcore/as/as_value.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

bool Online() {
  const CMatching::MATCHING_PROVIDERS provider = CMatching::GetMatchingProvider();
  return provider == CMatching::MATCHING_PROVIDER_VEXNET || provider == CMatching::MATCHING_PROVIDER_VEXNET_FLAGGED;
}

int Rank(int points) { return points >= 1 ? seam::NetGameSide().RankForXP(points) : 0; }

}  // namespace

std::string ShortName(const char* name, size_t keep, size_t cut) {
  const std::string text = name ? std::string(name, strnlen(name, 16)) : std::string();
  if (text.size() <= keep) return text;
  return text.substr(0, cut) + "...";
}

void NetworkManager::UpdateAllSlots() {
  for (int slot = 0; slot < 6; ++slot) UpdateSlot(slot);
}

void NetworkManager::UpdateSlot(int slot) {
  if (Online()) {
    UpdateSlotOnline(slot);
    return;
  }
  if (slot >= 0 && slot < static_cast<int>(m_players.size()) && m_players[slot]->m_carId >= 0) {
    const PlayerInfo& player = *m_players[slot];
    const std::string name = ShortName(player.m_name, 7, 6);
    const std::string car = seam::NetGameSide().CarDisplayName(player.m_carId);
    swfcore::as_value args[11] = {slot, false, name.c_str(), car.c_str(), true, m_trackIndex, "", false, 0,
                                  static_cast<int>(m_players.size()), true};
    Invoke("Multiplayer_changeSlot", args, 11);
    return;
  }
  swfcore::as_value args[8] = {slot, true, "", "", false, m_trackIndex, "", false};
  Invoke("Multiplayer_changeSlot", args, 8);
}

void NetworkManager::UpdateSlotOnline(int slot) {
  seam::OnlineLobby& lobby = seam::Lobby();
  const std::string user = lobby.LoginUserName();
  if (!m_isHost && lobby.IsHost()) {
    m_isHost = true;
    lobby.SendGameParameters(user.c_str());
  }
  const std::vector<seam::LobbyMember> members = lobby.Members();
  if (slot < 0 || slot >= static_cast<int>(members.size())) {
    swfcore::as_value args[8] = {slot, true, "", "", false, m_trackIndex, "", false};
    Invoke("Multiplayer_changeSlot", args, 8);
    return;
  }
  const seam::LobbyMember& member = members[slot];
  int v[8] = {-1, 0, 0, 0, 0, 0, 0, 0};
  std::sscanf(member.params.c_str(), "%d %d %d %d %d %d %d %d", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7]);
  if (v[0] < 0) return;
  const bool local = member.memberId == LocalMemberId();
  const bool ready = slot == 0 || lobby.IsGameStarting() || (local && (m_ready || m_isHost)) || v[6] != 0;
  const bool mayBefriend = !local && !lobby.IsFriendWith(member.name.c_str(), false) &&
                           !InAddedFriends(member.name.c_str()) && !member.name.empty() &&
                           member.name != user;
  const std::string name = ShortName(member.name.c_str(), 7, 6);
  const std::string car = seam::NetGameSide().CarDisplayName(v[0]);
  swfcore::as_value args[11] = {slot,        false,      name.c_str(), car.c_str(),
                                ready,       m_trackIndex, Rank(v[5]),   mayBefriend,
                                Rank(m_experiencePoints), static_cast<int>(members.size()), m_ready};
  Invoke("Multiplayer_changeSlot", args, 11);
}
