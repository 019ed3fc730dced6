// The race's network game and the track scene's race, answered by the network manager,
// its player records and finishing table, the messaging, and the online provider's
// leaderboard.
#include "game/car/RaceNetwork.h"
#include "game/network/NetworkManager.h"
#include "game/network/NetworkMessages.h"
#include "game/network/NetworkPlay.h"
#include "game/race/GS_Race.h"
#include "game/scene/TrackRace.h"
#include "game/scene/TrackScene.h"
#include "net/vexnet/CMatchingVexnet.h"
#include "net/vexnet/OnlineClient.h"
#include "net/vexnet/VexnetSocial.h"
#include "platform/hub/Game.h"

#include <cstring>

namespace {

// Connects the race and the track scene to the network manager through two adapter objects, one
// for each interface. The adapters have no fields: each call fetches the manager and reads,
// changes or forwards, so the answers follow its present state. Calls that send build a message
// and pass it to SendGameMessage, which takes it over. InstallNetworkPlay hands both objects to
// the code that asks, and a static initialiser at the end calls it when the library loads.
NetworkManager& Net() { return *NetworkManager::GetInstance(); }

// Null while the local member has no record, so each caller tests the answer.
PlayerInfo* LocalPlayer() {
  NetworkManager& net = Net();
  return net.FindPlayer(net.LocalMemberId());
}

net::LeaderboardClient* Leaderboard() { return NetworkManager::OnlineLeaderboard(); }

// A game message of two values, made and sent; nothing when none can be made.
template <class Message>
void SendPair(int first, int second) {
  Message* message = NewGameMessage<Message>();
  // Nothing has been sent at this point, and the caller is not told.
  if (message == nullptr) return;
  message->Set(first, second);
  SendGameMessage(message);
}

class RaceNetworkOfGame : public RaceNetwork {
 public:
  int PlayerCount() override { return Net().GetPlayerCount(); }
  bool RoomAddsAI() override { return Net().m_aiFill; }
  int AICount() override { return static_cast<int>(Net().m_aiPlayers.size()); }
  bool MultiplayerAIMode() override { return Net().m_multiplayerAI; }
  bool HostsAICars() override { return Net().m_isHost; }
  bool AllPlayersLoaded() override { return Net().AllPlayersLoaded(); }
  // The race state reads the room's track when it is created: the car-state stream (slot
  // 3) and the sync points (slot 4) are registered with it, so that the start's sync point
  // and the cars' states flow between the peers.
  int RoomTrackId() override {
    NetworkManager& net = Net();
    net.RegisterDataStream();
    return net.m_trackId;
  }
  // The counterpart of RoomTrackId, which registers the streams as a side effect of reading the
  // track.
  void UnregisterCarStream() override { Net().UnregisterDataStream(); }

  bool AcademyRace() override { return Net().m_academyRace; }
  void SetAcademyRace(bool academy) override { Net().m_academyRace = academy; }
  bool PendingConnectionLost() override { return Net().m_pauseWhenLoaded; }
  void SetPendingConnectionLost(bool pending) override { Net().m_pauseWhenLoaded = pending; }
  void ResumeGame() override { Net().ResumeGame(); }
  // Zero is also the value OnLoadRace sets at the start of a race.
  void ClearSyncWatchdog() override { Net().m_lastCarStateTime = 0; }

  void SendLap(int car, int lap) override { SendPair<MsgSetLap>(car, lap); }
  void SendTotalTime(int finisher, int timeMs) override { SendPair<MsgTotalTime>(finisher, timeMs); }
  // This message takes the level first and the car second, the reverse of this method's parameters
  // and of the order in SendLap.
  void SendNitroLevel(int car, int level) override { SendPair<MsgSetNitroLevel>(level, car); }
  // A message that could not be made is null, which SendGameMessage ignores.
  void SendSkipTrackPreview() override { SendGameMessage(NewGameMessage<MsgSkipTrackPreview>()); }
  void SendCarControl(const uint32_t* words9, const int* tuning10) override {
    NetworkManager& net = Net();
    const int member = net.LocalMemberId();
    // The tuning is stored here because OnCarControl skips the local player's set-up. It is kept
    // even if the message cannot be made, and tuning10 must hold at least as many values as
    // m_upgrades.
    if (PlayerInfo* local = net.FindPlayer(member)) std::memcpy(local->m_upgrades, tuning10, sizeof local->m_upgrades);
    MsgCarControl* message = NewGameMessage<MsgCarControl>();
    if (message == nullptr) return;
    message->m_data.memberId = member;
    for (int i = 0; i < 9; ++i) message->m_data.settings[i] = static_cast<int32_t>(words9[i]);
    std::memcpy(message->m_data.tuning, tuning10, sizeof message->m_data.tuning);
    SendGameMessage(message);
  }

  void InitRaceResult() override { Net().InitRaceResult(); }
  void ReceiveCompleteRace(int timeMs, int finisher, bool notify) override {
    Net().ReceiveCompleteRace(timeMs, finisher, notify);
  }
  // Works out the place by counting better rows, so the table need not be sorted. If the local
  // player is in row 2 and the times are 61000, 60000 and 61000, row 1 is faster and row 0 wins
  // the tie by standing higher, which gives place 3. Without a positive time the answer is the row
  // number plus one, and 0 means that the player is not in the table.
  int LocalFinishPosition() override {
    const NetRaceResult* result = Net().m_raceResult;
    const int member = Net().LocalMemberId();
    if (result == nullptr) return 0;
    for (int row = 0; row < 6; ++row) {
      if (result->ids[row] != member) continue;
      const int time = result->times[row];
      if (time <= 0) return row + 1;
      int position = 1;
      for (int other = 0; other < 6; ++other) {
        const int t = result->times[other];
        // Rows with id -1 or without a positive time do not count. The tie rule keeps two timed
        // rows from sharing a place.
        if (other != row && result->ids[other] != -1 && t > 0 && (t < time || (t == time && other < row))) ++position;
      }
      return position;
    }
    return 0;
  }

  void UploadAcademyScore(int timeMs) override { Net().UploadAcademyScore(timeMs); }
  void SetAcademyResult(bool done) override { Net().m_academyRaceDone = done; }
  void AddScoreEntry(int board, int type, int score, const std::vector<int>& extras) override {
    // Without a leaderboard client the score is dropped.
    if (net::LeaderboardClient* leaderboard = Leaderboard())
      leaderboard->AddScoreEntry(board, type, score, extras.data(), static_cast<int>(extras.size()));
  }
  void SendHighScore() override {
    if (net::LeaderboardClient* leaderboard = Leaderboard()) leaderboard->SendHighScore();
  }
  int StoredXP() override { return Net().m_experiencePoints; }
  void SetMainCharacterXP(int xp) override { Net().SetMainCharacterXP(xp); }
  void UpdatePlayerParam() override { Net().UpdatePlayerParam(); }
  void SetLocalReady(bool ready) override { Net().m_ready = ready; }
  // Every call returns the same buffer and rewrites it, so a caller that needs the name for longer
  // must copy it. With no local record the name is empty.
  const char* LocalPlayerName() override {
    // The record's 16 bytes may lack a terminator: the answer is a bounded copy.
    static char name[17];
    const PlayerInfo* local = LocalPlayer();
    std::memset(name, 0, sizeof name);
    if (local) std::memcpy(name, local->m_name, sizeof local->m_name);
    return name;
  }
  // Changes the player's record only; StoredXP reads the manager's own points, which stay as they
  // are.
  void SetLocalPlayerXP(int xp) override {
    if (PlayerInfo* local = LocalPlayer()) local->m_experiencePoints = xp;
  }
};

// The track scene's network half (the room's player records and the car stream) and its
// race half: the current race state's race-ended flag and its ResetRace.
class TrackRaceOfGame : public TrackRace {
 public:
  bool RaceEnded() override {
    // FromState gives null when the current state is not the race, and the race then counts as not
    // ended.
    GS_Race* race = GS_Race::FromState(Game::GetCurrentState());
    return race != nullptr && race->m_raceEnded;
  }
  void ResetRace() override {
    if (GS_Race* race = GS_Race::FromState(Game::GetCurrentState())) race->ResetRace();
  }
  bool IsMultiplayer() override { return NetworkManager::IsMultiplayer(); }
  int HumanPlayerCount() override { return Net().GetPlayerCount(); }
  bool IsHost() override { return Net().m_isHost; }
  bool SingleCarFlag() override { return Net().m_singleCar; }
  int LocalPlayerIndex() override { return Net().FindPlayerIndex(Net().LocalMemberId()); }
  // The index counts humans first and then AI players, as in GetPlayerInfo. On false the outputs
  // are left untouched. The record still belongs to the manager, and info dangles once
  // RemovePlayer or ClearPlayerInfo deletes it.
  bool PlayerRecord(int index, int& carId, int& gridPlace, PlayerInfo*& info) override {
    // A negative index is caught before the cast, which would turn it into a huge unsigned number.
    PlayerInfo* player = index < 0 ? nullptr : Net().GetPlayerInfo(static_cast<unsigned>(index));
    if (player == nullptr) return false;
    carId = player->m_carId;
    gridPlace = player->m_gridSlot;
    info = player;
    return true;
  }
  void SetPlayerSlot(int index, int slot) override {
    PlayerInfo* player = index < 0 ? nullptr : Net().GetPlayerInfo(static_cast<unsigned>(index));
    // This index links a record to its car; RemovePlayer, SetCarsControls and CheckHostForAI find
    // the car through it.
    if (player) player->m_carIndex = slot;
  }
  void UpdateNetworkPlayerCar(int dt, RaceCar* player) override {
    if (NetworkManager::IsMultiplayer()) Net().UpdateNetworkPlayerCar(dt, player);
  }
};

// The interfaces are given the addresses of these objects, so they have to live as long as the
// library.
RaceNetworkOfGame s_raceNetwork;
TrackRaceOfGame s_trackRace;

// The comma expression makes the call while the library's statics are initialised and yields true
// for the constant. It stands after the two objects because statics in one file are initialised
// from top to bottom.
const bool s_installed = (InstallNetworkPlay(), true);

}  // namespace

// Calling it again sets the same two pointers, so repeated calls do no harm.
void InstallNetworkPlay() {
  RaceNetwork::SetGameNetwork(&s_raceNetwork);
  TrackScene::SetRace(&s_trackRace);
}
