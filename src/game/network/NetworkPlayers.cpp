// The room's human players: adding and removing them, their parameters and the lobby
// messages that carry them, friends sent an invitation and the online readiness report.
#include "game/network/NetworkManager.h"

#include "game/network/NetworkMessages.h"
#include "game/network/NetGameWorld.h"
#include "net/core/COnline.h"
#include "net/matching/CSignIn.h"
#include "net/matching/tFriendInfo.h"
#include "net/vexnet/CMatchingVexnet.h"
#include "net/vexnet/CMatchingVexnetLobbyObserver.h"
#include "swfcore/as/as_value.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

// Keeps the manager's records of human players in step with the room. AddPlayer makes a record
// and, for another member, asks for its details; the answer arrives in OnLobbyUserInfo, which
// fills the record in. Both paths end in CheckVexnetReadyToLoad, which online reports readiness
// once every lobby member has a record with a known car. RemovePlayer undoes this and, during a
// race, also settles the car, the car numbers and who drives the AI cars. m_players owns its
// records, and the other methods find them by member id or by position.
bool Online() {
  const CMatching::MATCHING_PROVIDERS provider = CMatching::GetMatchingProvider();
  return provider == CMatching::MATCHING_PROVIDER_VEXNET || provider == CMatching::MATCHING_PROVIDER_VEXNET_FLAGGED;
}

// A name of fewer than 16 characters as it is; a longer one as its first 12 and "...".
void StoreName(char (&out)[16], const std::string& name) {
  // Clearing first supplies the terminator. A 20-character name takes bytes 0 to 11, the dots take
  // 12 to 14, and byte 15 stays zero.
  std::memset(out, 0, sizeof out);
  if (name.size() < 16) {
    std::memcpy(out, name.c_str(), name.size());
  } else {
    std::memcpy(out, name.c_str(), 12);
    std::memcpy(out + 12, "...", 3);
  }
}

std::string LocalName() { return Online() ? NetworkManager::SignedInName() : NetGameWorld::Current().ProfilePlayerName(); }

}  // namespace

// The caller owns the record until it goes into m_players or m_aiPlayers, whose clearing methods
// delete it.
PlayerInfo* NetworkManager::NewPlayerRecord(int id) {
  PlayerInfo* player = new PlayerInfo();
  player->m_id = id;
  return player;
}

void NetworkManager::FillLocalRecord(PlayerInfo& player) {
  StoreName(player.m_name, LocalName());
  GetParams(player.m_carId, player.m_colours[0], player.m_colours[1], player.m_colours[2], player.m_decal);
}

// Returns false when no record is added: online for member 1, without force for ids below 1, and
// for an id that already has a record, so that an id never matches two humans. With force the
// record is filled from the local profile and car, whatever its id.
bool NetworkManager::AddPlayer(int memberId, bool force) {
  if (Online() && memberId == 1) return false;
  if (!force && memberId < 1) return false;
  if (FindPlayer(memberId)) return false;
  PlayerInfo* player = NewPlayerRecord(memberId);
  player->m_simulatesAI = m_isHost;
  m_players.push_back(player);
  // Another member's details are not known yet. The slot update and the readiness check wait for
  // OnLobbyUserInfo.
  if (memberId != LocalMemberId() && !force) {
    if (MsgGetLobbyUserInfo* ask = NewGameMessage<MsgGetLobbyUserInfo>()) {
      ask->m_data.memberId = memberId;
      SendGameMessage(ask);
    }
    return true;
  }
  FillLocalRecord(*player);
  UpdateSlot(static_cast<int>(m_players.size()) - 1);
  CheckVexnetReadyToLoad();
  return true;
}

// True means removed or queued. False means that the id is unknown, that the player has already
// finished and keeps the record, or that the record is gone while the car stays in the race.
bool NetworkManager::RemovePlayer(int memberId) {
  NetGameWorld& game = NetGameWorld::Current();
  const bool inRace = InRaceState();
  // Until the race has loaded there may be no car to take out, so the id is only queued.
  if (inRace && !game.RaceLoaded()) {
    m_pendingRemovals.push_back(memberId);
    return true;
  }
  const int index = FindPlayerIndex(memberId);
  if (index < 0) return false;
  PlayerInfo* player = m_players[index];
  if (player->m_finished) return false;
  // Taken before the record goes, to tell later whether this player was the last one awaited. With
  // two of three loaded, the third one leaving turns the answer from false to true, and the car
  // set-ups are applied then.
  const bool allLoaded = AllPlayersLoaded();
  bool keepCar = false;
  if (inRace) keepCar = !ReceiveCompleteRace(0, memberId, false);
  // The name and car index are needed after the delete, so they are copied out. The 17th byte
  // terminates a name that fills all 16.
  char name[17] = {};
  std::memcpy(name, player->m_name, sizeof player->m_name);
  const int carIndex = player->m_carIndex;
  m_players.erase(m_players.begin() + index);
  delete player;
  UpdateAllSlots();
  bool carRemoved = false;
  if (inRace && !keepCar && game.CarExists(carIndex)) {
    game.PlayerDisconnected(name);
    game.RemoveCar(carIndex);
    carRemoved = true;
  }
  if (inRace && game.CurrentMenu() <= MENU_RACING_LAST && m_players.size() == 1) game.PauseRace(12);
  if (!allLoaded && AllPlayersLoaded()) SetCarsControls();
  if (keepCar) return false;
  CheckVexnetReadyToLoad();
  // Renumbering comes before CheckHostForAI, which uses the AI records' car indexes to hand over
  // control.
  if (carRemoved) RenumberCars(carIndex);
  CheckHostForAI();
  return true;
}

// Closes the gap left by a removed car. With car 1 gone, human cars 2 and 3 become 1 and 2. Every
// AI index drops by one without a test, which relies on AI cars being numbered after all human
// ones.
void NetworkManager::RenumberCars(int removedIndex) {
  for (PlayerInfo* player : m_players)
    if (player->m_carIndex > removedIndex) --player->m_carIndex;
  for (PlayerInfo* ai : m_aiPlayers) --ai->m_carIndex;
}

PlayerInfo* NetworkManager::FindPlayer(int memberId) {
  const int index = FindPlayerIndex(memberId);
  return index < 0 ? nullptr : m_players[index];
}

int NetworkManager::FindPlayerIndex(int memberId) {
  for (size_t i = 0; i < m_players.size(); ++i)
    if (m_players[i]->m_id == memberId) return static_cast<int>(i);
  return -1;
}

// One index runs over the humans and then the AI players. With two humans and three AI players,
// index 3 is the second AI player and index 5 gives null.
PlayerInfo* NetworkManager::GetPlayerInfo(unsigned index) {
  if (index < m_players.size()) return m_players[index];
  const size_t ai = index - m_players.size();
  return ai < m_aiPlayers.size() ? m_aiPlayers[ai] : nullptr;
}

// AI records are not looked at, and an empty list counts as loaded.
bool NetworkManager::AllPlayersLoaded() const {
  return std::all_of(m_players.begin(), m_players.end(), [](const PlayerInfo* p) { return p->m_loaded; });
}

void NetworkManager::ClearPlayerInfo() {
  for (PlayerInfo* player : m_players) delete player;
  m_players.clear();
  ClearAIInfo();
  // Queued ids must not outlive the players they refer to, or they could match members of a later
  // room.
  m_pendingRemovals.clear();
}

void NetworkManager::GetParams(int& carId, unsigned& colour1, unsigned& colour2, unsigned& colour3, int& decal) {
  NetGameWorld& game = NetGameWorld::Current();
  carId = game.SelectedCarId();
  // This value picks one of the car's colour sets, each three consecutive entries from 59 on: a
  // value of 2 reads entries 65, 66 and 67.
  const int k = game.CarInfo(carId, 42);
  colour1 = static_cast<unsigned>(game.CarInfo(carId, 59 + 3 * k));
  colour2 = static_cast<unsigned>(game.CarInfo(carId, 60 + 3 * k));
  colour3 = static_cast<unsigned>(game.CarInfo(carId, 61 + 3 * k));
  decal = game.CarInfo(carId, 43);
}

void NetworkManager::GetPlayerParam(char* text, size_t size) {
  int carId = 0, decal = 0;
  unsigned c1 = 0, c2 = 0, c3 = 0;
  GetParams(carId, c1, c2, c3, decal);
  // Eight fields in fixed order, separated by spaces. Colours are printed as signed numbers, so
  // 0xFF000000 appears as -16777216.
  std::snprintf(text, size, "%d %d %d %d %d %d %d %d", carId, static_cast<int>(c1), static_cast<int>(c2),
                static_cast<int>(c3), decal, m_experiencePoints, m_ready ? 1 : 0, m_gameStarting ? 1 : 0);
}

void NetworkManager::SendPlayerParam() {
  MsgLobbyUserInfo* info = NewGameMessage<MsgLobbyUserInfo>();
  int carId = 0, decal = 0;
  unsigned c1 = 0, c2 = 0, c3 = 0;
  GetParams(carId, c1, c2, c3, decal);
  if (info) {
    info->SetName(LocalName().c_str());
    tMsgLobbyUserInfoData& d = info->m_data;
    d.carId = carId;
    d.colour1 = static_cast<int32_t>(c1);
    d.colour2 = static_cast<int32_t>(c2);
    d.colour3 = static_cast<int32_t>(c3);
    d.decal = decal;
    const bool online = Online();
    // Outside online play the experience is sent as -1, and the player always counts as ready and
    // not starting.
    d.experience = online ? m_experiencePoints : -1;
    d.ready = online ? (m_ready ? 1 : 0) : 1;
    d.gameStarting = online ? (m_gameStarting ? 1 : 0) : 0;
    SendGameMessage(info);
  }
  // The local record is updated directly, even when no message could be made.
  if (PlayerInfo* local = FindPlayer(LocalMemberId())) {
    local->m_carId = carId;
    local->m_colours[0] = c1;
    local->m_colours[1] = c2;
    local->m_colours[2] = c3;
    local->m_decal = decal;
  }
}

void NetworkManager::UpdatePlayerParam() {
  if (!Online()) {
    SendPlayerParam();
    return;
  }
  // Six numbers of up to 11 characters, two one-digit flags and seven spaces come to 75 characters
  // at most, so the text fits.
  char text[96];
  GetPlayerParam(text, sizeof text);
  CMatching* matching = CMatching::Get();
  if (CMatchingVexnet* online = CMatchingVexnet::Instance()) online->SetPlayerParam(text, matching && matching->IsInRoom());
}

// The question goes to everyone, and only the member it names answers.
void NetworkManager::OnGetLobbyUserInfo(int memberId) {
  if (memberId == LocalMemberId()) SendPlayerParam();
}

void NetworkManager::OnLobbyUserInfo(int sender, const tMsgLobbyUserInfoData& d) {
  const int index = FindPlayerIndex(sender);
  if (index >= 0) {
    PlayerInfo& player = *m_players[index];
    player.m_carId = d.carId;
    player.m_colours[0] = static_cast<uint32_t>(d.colour1);
    player.m_colours[1] = static_cast<uint32_t>(d.colour2);
    player.m_colours[2] = static_cast<uint32_t>(d.colour3);
    player.m_decal = d.decal;
    player.m_experiencePoints = d.experience;
    // The 16-byte field may fill the record's name without a terminator: it is shown
    // as at most 16 characters.
    std::memcpy(player.m_name, d.name, sizeof player.m_name);
    UpdateSlot(index);
  }
  // This report may have brought the last missing car, so readiness is checked again.
  CheckVexnetReadyToLoad();
}

void NetworkManager::ToggleReady() {
  if (!Online() || !IsMultiplayer()) return;
  m_ready = !m_ready;
  if (CMatchingVexnet* online = CMatchingVexnet::Instance()) online->SendSetPlayerStatus(m_ready ? 3 : 2);
}

void NetworkManager::SetMainCharacterXP(int points) {
  m_experiencePoints = points;
  const int rank = points >= 1 ? NetGameWorld::Current().RankForXP(points) : 0;
  const std::string user = Online() ? SignedInName() : "";
  swfcore::as_value args[2] = {swfcore::as_value(rank), swfcore::as_value(user.c_str())};
  Invoke("set_lvl_after_login", args, 2);
}

std::string NetworkManager::SignedInName() {
  CSignIn* signIn = CSignIn::Get();
  return signIn != nullptr ? signIn->UserName() : "";
}

// The comparison is exact, whereas InAddedFriends ignores case.
bool NetworkManager::IsFriend(const char* name, bool onlineOnly) {
  CMatching* matching = CMatching::Get();
  if (matching == nullptr || name == nullptr) return false;
  for (const tFriendInfo& entry : matching->GetFriendsList(onlineOnly))
    if (std::strcmp(entry.name, name) == 0) return true;
  return false;
}

// A ring of five names: the sixth overwrites the first. At most 15 characters are kept, so each
// entry stays terminated.
void NetworkManager::AddedFriend(const char* name) {
  char* entry = m_addedFriends[m_addedFriendNext];
  std::memset(entry, 0, 16);
  if (name) std::strncpy(entry, name, 15);
  m_addedFriendNext = (m_addedFriendNext + 1) % 5;
}

bool NetworkManager::InAddedFriends(const char* name) const {
  if (!name) return false;
  for (const auto& entry : m_addedFriends)
    if (strncasecmp(entry, name, 16) == 0 && std::strlen(name) <= 16) return true;
  return false;
}

void NetworkManager::CheckVexnetReadyToLoad() {
  if (!Online()) return;
  PlayerInfo* local = FindPlayer(LocalMemberId());
  if (!local || local->m_lobbyReadySent) return;
  // Set before the tests, so each early return below leaves the manager waiting.
  m_state = NS_WAIT_LOBBY_READY;
  const size_t members = CMatchingVexnet::Instance() ? CMatchingVexnet::GetOrbixMPLobbyObserver()->m_members.size() : 0;
  // The counts differ while a lobby member has no record yet, or a record's member has left the
  // lobby.
  if (members != m_players.size()) return;
  // Marked as sent up front and taken back if some player's car is still unknown, so that a later
  // call tries again.
  local->m_lobbyReadySent = true;
  for (const PlayerInfo* player : m_players) {
    if (player->m_carId == -1) {
      local->m_lobbyReadySent = false;
      return;
    }
  }
  // The AI cars are drawn only now, when every player's car can count towards their class range,
  // and before the message that carries them.
  if (m_aiFill) InitAICars(m_aiCars);
  if (MsgLobbyReady* ready = NewGameMessage<MsgLobbyReady>()) {
    ready->m_data.aiCount = m_aiCars.count;
    std::memcpy(ready->m_data.aiCarIds, m_aiCars.carIds, sizeof ready->m_data.aiCarIds);
    SendGameMessage(ready);
  }
  m_state = NS_IDLE;
}
