// The networked race: the host's start, the AI cars, loading on every peer, the players'
// car set-ups and who drives which car.
#include "game/network/NetworkManager.h"

#include "game/network/NetworkMessages.h"
#include "game/network/NetGameWorld.h"
#include "net/core/COnline.h"
#include "net/matching/CRoomAttributes.h"
#include "net/vexnet/CMatchingVexnet.h"
#include "os/RandomSources.h"

#include <cstdlib>
#include <cstring>

namespace {

// Takes a race from the start order to running cars. LoadRace fixes the grid and the AI cars and
// sends them to everyone; OnLoadRace resets the race's state on receipt, decides who drives the AI
// cars and rebuilds their records. OnCarControl then marks players as loaded, and their set-ups
// are applied once nobody is missing. CheckHostForAI finds a new driver for the AI cars when the
// old one is gone. The player records and the host flags in the manager are shared by all these
// steps.
bool Online() {
  const CMatching::MATCHING_PROVIDERS provider = CMatching::GetMatchingProvider();
  return provider == CMatching::MATCHING_PROVIDER_VEXNET || provider == CMatching::MATCHING_PROVIDER_VEXNET_FLAGGED;
}

}  // namespace

// Does nothing with fewer than two human players.
void NetworkManager::LoadRace() {
  if (m_players.size() < 2) return;
  CMatching* matching = CMatching::Get();
  // The grid and the number of AI cars both depend on who is in the room, so it is closed before
  // they are worked out.
  if (matching) matching->CloseRoom();
  if (m_aiFill) InitAICars(m_aiCars);
  for (size_t i = 0; i < m_players.size(); ++i) m_players[i]->m_gridSlot = static_cast<int>(i);
  m_raceResult->finishedCount = 0;
  m_raceResult->humanFinishedCount = 0;
  MsgLoadRace* load = NewGameMessage<MsgLoadRace>();
  if (!load) return;
  tMsgLoadRaceData& d = load->m_data;
  // Rows beyond the last player stay zero.
  std::memset(d.memberIds, 0, sizeof d.memberIds);
  std::memset(d.grid, 0, sizeof d.grid);
  for (size_t i = 0; i < m_players.size() && i < 6; ++i) {
    d.memberIds[i] = static_cast<uint8_t>(m_players[i]->m_id);
    d.grid[i] = static_cast<uint8_t>(m_players[i]->m_gridSlot);
  }
  d.aiCount = m_aiCars.count;
  std::memcpy(d.aiCarIds, m_aiCars.carIds, sizeof d.aiCarIds);
  SendGameMessage(load);
}

void NetworkManager::AskStartGame(bool start) {
  m_startRequested = start;
  // Withdrawing a request leaves the timeout as it was.
  if (start) m_startTimeout = 30000;
}

int NetworkManager::GetStartDelay() { return GetOnline()->IsServer() ? -1 : m_startDelay; }

// Fills the room's free places with cars from the class range of the human players. Two players
// with classes 2 and 4 in a room for six give four cars of classes 2 to 4.
void NetworkManager::InitAICars(NetAIPlayers& cars) {
  NetGameWorld& game = NetGameWorld::Current();
  int lowest = 100, highest = 0;
  for (const PlayerInfo* player : m_players) {
    // A player whose car is not known yet gives no class.
    if (player->m_carId < 0) continue;
    const int carClass = game.CarInfo(player->m_carId, 11);
    if (carClass < lowest) lowest = carClass;
    if (carClass > highest) highest = carClass;
  }
  const std::vector<int> list = game.CarList(lowest, highest);
  int count = RoomSize() - static_cast<int>(m_players.size());
  // More records than places would give a negative number, so a room for 4 with 5 players gets 0.
  // The upper limit is six AI cars.
  if (count < 0) count = 0;
  if (count > 6) count = 6;
  // An empty list (no car in the class range) gives no AI cars rather than a draw modulo 0.
  if (list.empty()) count = 0;
  cars.count = count;
  // Each draw is independent, so the same car can come up more than once.
  for (int i = 0; i < count; ++i) cars.carIds[i] = list[static_cast<size_t>(strova::os::drawLrand48()) % list.size()];
}

void NetworkManager::AddAIPlayer(int carId) {
  // The id is only the position in the AI list and may equal a human's member id, so the two lists
  // must be searched separately.
  PlayerInfo* ai = NewPlayerRecord(static_cast<int>(m_aiPlayers.size()));
  ai->m_carId = carId;
  // No peer reports an AI car as loaded, so it counts as loaded from the start.
  ai->m_loaded = true;
  // AI cars line up behind the humans: with two humans the first gets slot 2 and the next slot 3.
  // The size must be read before the record is added.
  ai->m_gridSlot = static_cast<int>(m_players.size() + m_aiPlayers.size());
  m_aiPlayers.push_back(ai);
}

void NetworkManager::ClearAIInfo() {
  for (PlayerInfo* ai : m_aiPlayers) delete ai;
  m_aiPlayers.clear();
}

void NetworkManager::OnLoadRace(const tMsgLoadRaceData& d) {
  m_lastCarStateTime = 0;
  AskStartGame(false);
  m_startWaitTimeout = 0;
  CMatching* matching = CMatching::Get();
  if (Online()) {
    m_wasHost = CMatchingVexnet::Instance() != nullptr && CMatchingVexnet::Instance()->IsHost();
    // A peer that is not the host keeps the host's name from the room attributes, to find the AI
    // cars' driver among its records below.
    if (!m_wasHost && matching) {
      std::memset(m_lastHostName, 0, sizeof m_lastHostName);
      matching->GetRoomAttributes().GetAttributeBin(ROOM_ATTRIBUTES_BIN_3, m_lastHostName, 16);
    }
  } else if (CMatching::GetMatchingProvider() == CMatching::MATCHING_PROVIDER_LOCAL) {
    m_wasHost = m_isHost = GetOnline()->IsServer();
  }
  const bool lan = CMatching::GetMatchingProvider() == CMatching::MATCHING_PROVIDER_LOCAL;
  const int server = matching ? matching->GetServerMemberId() : -1;
  for (size_t i = 0; i < m_players.size() && i < 6; ++i) {
    // Ids that match no record are ignored.
    PlayerInfo* player = FindPlayer(d.memberIds[i]);
    if (!player) continue;
    player->m_finished = false;
    player->m_gridSlot = d.grid[i];
    if (lan) player->m_simulatesAI = player->m_id == server;
  }
  // Online the lobby host drives the AI cars: the local player on the host, elsewhere the
  // player the room names as its host.
  if (Online()) {
    const int local = LocalMemberId();
    // Without a known host name nobody is marked, so a record with an empty name is not mistaken
    // for the host.
    for (PlayerInfo* player : m_players)
      player->m_simulatesAI = m_wasHost ? player->m_id == local
                                        : m_lastHostName[0] != 0 && std::strncmp(player->m_name, m_lastHostName, sizeof player->m_name) == 0;
  }
  NetGameWorld::Current().SetCurrentMenu(MENU_RACE_FIRST);
  m_startDelay = -1;
  m_carStateTimer = m_carInputTimer = 0;
  for (int i = 0; i < 6; ++i) m_aiStateTimers[i] = m_aiInputTimers[i] = 0;
  // The old AI records must go first, since new ids and grid slots are counted from the list's
  // size.
  ClearAIInfo();
  // The received count is held between 0 and 6 before it indexes the car ids: 9 becomes 6 and -3
  // becomes 0.
  const int aiCount = d.aiCount < 0 ? 0 : (d.aiCount > 6 ? 6 : d.aiCount);
  for (int i = 0; i < aiCount; ++i) AddAIPlayer(d.aiCarIds[i]);
  InitRaceResult();
}

void NetworkManager::OnCarControl(const tMsgCarControlData& d) {
  const int local = LocalMemberId();
  for (PlayerInfo* player : m_players) {
    if (player->m_id != d.memberId) continue;
    player->m_loaded = true;
    // The local player is marked as loaded too, but its own set-up is not overwritten by the
    // message.
    if (player->m_id == local) continue;
    std::memcpy(player->m_controlSettings, d.settings, sizeof player->m_controlSettings);
    std::memcpy(player->m_upgrades, d.tuning, sizeof player->m_upgrades);
  }
  // Set-ups wait until every player has loaded; a message that comes later applies them all again.
  if (AllPlayersLoaded()) SetCarsControls();
}

void NetworkManager::SetCarsControls() {
  NetGameWorld& game = NetGameWorld::Current();
  const int local = LocalMemberId();
  for (PlayerInfo* player : m_players) {
    if (player->m_id == local || !game.CarExists(player->m_carIndex)) continue;
    game.SetCarControls(player->m_carIndex, player->m_controlSettings, player->m_upgrades);
  }
}

// Chooses a new driver for the AI cars if no unfinished player has that role. Taking the smallest
// member id lets peers with the same records reach the same choice without a message: if 2 leaves
// a room of 2, 3 and 5, it is 3.
void NetworkManager::CheckHostForAI() {
  if (!m_aiFill || m_players.empty()) return;
  PlayerInfo* smallest = nullptr;
  for (PlayerInfo* player : m_players) {
    if (player->m_finished) continue;
    if (player->m_simulatesAI) return;
    if (!smallest || player->m_id < smallest->m_id) smallest = player;
  }
  if (!smallest) return;
  smallest->m_simulatesAI = true;
  // Every peer notes the choice, but only the chosen one becomes host and takes control of the
  // cars.
  if (smallest->m_id != LocalMemberId()) return;
  m_isHost = true;
  NetGameWorld& game = NetGameWorld::Current();
  for (PlayerInfo* ai : m_aiPlayers)
    if (game.CarExists(ai->m_carIndex)) game.SetAIControl(ai->m_carIndex);
}

// No car is taken out here: the cars of finished players are handed to AI control.
void NetworkManager::RemoveCompletedCars() {
  NetGameWorld& game = NetGameWorld::Current();
  for (PlayerInfo* player : m_players)
    if (player->m_finished && game.CarExists(player->m_carIndex)) game.SetAIControl(player->m_carIndex);
}

// The server's first ping from a player opens a round of ten and goes to everyone. Each answer
// lowers the count, and 9 down to 1 send another ping to that player alone; at 0 the round ends
// without a reply, and the next ping opens a new one. Other peers answer every ping.
void NetworkManager::OnSyncPing(int sender) {
  if (GetOnline()->IsServer()) {
    PlayerInfo* player = FindPlayer(sender);
    if (!player) return;
    if (player->m_pingCount > 0) {
      --player->m_pingCount;
      if (player->m_pingCount > 0) {
        if (MsgSyncPing* ping = NewGameMessage<MsgSyncPing>()) {
          ping->m_data.memberId = LocalMemberId();
          SendGameMessage(ping, sender);
        }
      }
    } else {
      player->m_pingCount = 10;
      if (MsgSyncPing* ping = NewGameMessage<MsgSyncPing>()) {
        ping->m_data.memberId = LocalMemberId();
        SendGameMessage(ping);
      }
    }
    return;
  }
  if (MsgSyncPing* ping = NewGameMessage<MsgSyncPing>()) {
    ping->m_data.memberId = LocalMemberId();
    SendGameMessage(ping);
  }
}
