// The six lobby slots of the multiplayer movie.
#include "game/network/NetworkManager.h"

#include "game/network/NetworkRoomNames.h"
#include "game/network/NetGameWorld.h"
#include "net/matching/CRoomAttributes.h"
#include "net/vexnet/CMatchingVexnet.h"
#include "net/vexnet/CMatchingVexnetLobbyObserver.h"
#include "swfcore/as/as_value.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

// Draws the multiplayer movie's six lobby slots, each through one Multiplayer_changeSlot call: 11
// arguments for a taken slot, 8 for an empty one. Off the online provider a slot comes from the
// player records; online it comes from the lobby observer's member list and the parameter text
// each member carries. The online path also notices when this player has become host and sends the
// room's attributes out again.
bool Online() {
  const CMatching::MATCHING_PROVIDERS provider = CMatching::GetMatchingProvider();
  return provider == CMatching::MATCHING_PROVIDER_VEXNET || provider == CMatching::MATCHING_PROVIDER_VEXNET_FLAGGED;
}

// Below 1 point the rank is 0 and the game side is not asked.
int Rank(int points) { return points >= 1 ? NetGameWorld::Current().RankForXP(points) : 0; }

}  // namespace

// Reads at most 16 characters, because a player's name may fill its field without a terminator.
// With keep 7 and cut 6, "Charlie" stays whole and "Jonathan" becomes "Jonath...". Null gives an
// empty text.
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
  // A player whose car id is still negative is drawn as an empty slot.
  if (slot >= 0 && slot < static_cast<int>(m_players.size()) && m_players[slot]->m_carId >= 0) {
    const PlayerInfo& player = *m_players[slot];
    const std::string name = ShortName(player.m_name, 7, 6);
    const std::string car = NetGameWorld::Current().CarDisplayName(player.m_carId);
    swfcore::as_value args[11] = {slot, false, name.c_str(), car.c_str(), true, m_trackIndex, "", false, 0,
                                  static_cast<int>(m_players.size()), true};
    Invoke("Multiplayer_changeSlot", args, 11);
    return;
  }
  swfcore::as_value args[8] = {slot, true, "", "", false, m_trackIndex, "", false};
  Invoke("Multiplayer_changeSlot", args, 8);
}

void NetworkManager::UpdateSlotOnline(int slot) {
  CMatchingVexnet* online = CMatchingVexnet::Instance();
  const std::string user = SignedInName();
  // Setting m_isHost first makes this happen once per change of host, although UpdateAllSlots
  // comes through here six times.
  if (!m_isHost && online && online->IsHost()) {
    m_isHost = true;
    // The room's attributes go out again with the new host's name in binary attribute 3.
    CRoomAttributes attributes = online->GetRoomAttributes();
    char host[16] = {};
    std::strncpy(host, user.c_str(), sizeof host - 1);
    attributes.SetAttributeBin(ROOM_ATTRIBUTES_BIN_3, host, sizeof host);
    online->SendGameParameters(attributes);
  }
  // The list is copied, so the member reference taken below points into this copy. Without an
  // online instance it is empty and the slot is drawn as free.
  const std::vector<tMemberInfo> members = online ? CMatchingVexnet::GetOrbixMPLobbyObserver()->m_members : std::vector<tMemberInfo>();
  if (slot < 0 || slot >= static_cast<int>(members.size())) {
    swfcore::as_value args[8] = {slot, true, "", "", false, m_trackIndex, "", false};
    Invoke("Multiplayer_changeSlot", args, 8);
    return;
  }
  const tMemberInfo& member = members[slot];
  const std::string memberName = member.m_name;
  // Values missing from the text keep these defaults. "12 0 0 0 0 350 1" gives car 12, 350
  // experience points and ready; an empty text leaves the car at -1, and the slot then keeps what
  // it last showed.
  int v[8] = {-1, 0, 0, 0, 0, 0, 0, 0};
  std::sscanf(member.m_params.c_str(), "%d %d %d %d %d %d %d %d", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7]);
  if (v[0] < 0) return;
  const bool local = member.m_memberId == LocalMemberId();
  // Slot 0 always counts as ready, and so does everyone once the game is starting. For the local
  // player the manager's own flags count as well as the ready value in the parameter text.
  const bool ready = slot == 0 || CMatchingVexnet::s_IsGameStarting || (local && (m_ready || m_isHost)) || v[6] != 0;
  // Befriending is offered only for a named member who is neither this player, by id or by name,
  // nor a friend or someone already added.
  const bool mayBefriend = !local && !IsFriend(memberName.c_str(), false) && !InAddedFriends(memberName.c_str()) &&
                           !memberName.empty() && memberName != user;
  const std::string name = ShortName(memberName.c_str(), 7, 6);
  const std::string car = NetGameWorld::Current().CarDisplayName(v[0]);
  swfcore::as_value args[11] = {slot,        false,      name.c_str(), car.c_str(),
                                ready,       m_trackIndex, Rank(v[5]),   mayBefriend,
                                Rank(m_experiencePoints), static_cast<int>(members.size()), m_ready};
  Invoke("Multiplayer_changeSlot", args, 11);
}
