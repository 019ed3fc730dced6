// Network play as the hub reaches it: the game's NetworkManager.
#include "game/network/NetworkManager.h"
#include "game/network/NetworkMessages.h"
#include "game/race/GS_Race.h"
#include "game/scene/TrackRace.h"
#include "game/scene/TrackScene.h"
#include "net/core/COnline.h"
#include "net/game/CSyncPointManager.h"
#include "net/players/CNetPlayerManager.h"
#include "net/vexnet/CMatchingVexnet.h"
#include "net/vexnet/OnlineClient.h"
#include "platform/hub/Game.h"
#include "platform/hub/HubSeams.h"

#include <cstring>

namespace seam {

// These calls use the instance without a test, so GetInstance has to yield a manager whenever the
// hub calls them.
void Network::Update(int dtMs) { NetworkManager::GetInstance()->Update(dtMs); }
void Network::TerminateConnection() { NetworkManager::GetInstance()->TerminateConnection(); }
bool Network::GetTerminateFlag() { return NetworkManager::GetInstance()->m_terminateFlag; }
void Network::SetTerminateFlag(bool flag) { NetworkManager::GetInstance()->m_terminateFlag = flag; }
// Providers cross the seam as plain ints; InitConnection and SetMatchingProvider cast them back to
// the enum, so the numbers must be the enum's own.
int Network::MatchingProvider() { return static_cast<int>(CMatching::GetMatchingProvider()); }

// What the menus and the race ask of network play, answered by the manager, the matching
// provider, the network player list and the network root.
namespace {

// Fetches the manager at each call instead of keeping a reference, so nothing here can hold on to
// an old instance.
NetworkManager& Manager() { return *NetworkManager::GetInstance(); }

// Finds the local player's record by member id. It may be null, for instance when no record
// carries that id, and the users below test for that.
PlayerInfo* LocalPlayer() {
  NetworkManager& net = Manager();
  return net.FindPlayer(net.LocalMemberId());
}

// A game message of two values, made and sent; nothing when none can be made.
template <class Message>
void SendPair(int first, int second) {
  // The message type is the template argument, so one function serves each pair message; it needs
  // a Set taking two values, whose order is the message's own.
  Message* message = NewGameMessage<Message>();
  if (message == nullptr) return;
  message->Set(first, second);
  SendGameMessage(message);
}

}  // namespace

void Network::UpdateSlot(int slot) { Manager().UpdateSlot(slot); }
void Network::InitConnection(int provider, const char* callback) {
  Manager().InitConnection(static_cast<CMatching::MATCHING_PROVIDERS>(provider));
  // The callback follows the online lobby's sign-in, which the lobby itself reports.
  if (callback != nullptr && provider == CMatching::MATCHING_PROVIDER_VEXNET) {
    kestr::reportWaiting("online lobby", "InitConnection callback");
  }
}
void Network::SetMainCharacterXP(int xp) { Manager().SetMainCharacterXP(xp); }
void Network::ClearGameStarting() { CMatchingVexnet::s_IsGameStarting = false; }
bool Network::HostedLastRace() { return Manager().m_wasHost; }
// Takes a snapshot: a later change of m_wasHost does not alter the kept value.
void Network::CopyHostedLastRace() { Manager().m_lobbyReturnKept = Manager().m_wasHost; }
void Network::SetSearchingLastHost(bool searching) { Manager().m_searchByName = searching; }
void Network::ClearReady() { Manager().m_ready = false; }
void Network::UpdatePlayerParam() { Manager().UpdatePlayerParam(); }
void Network::SearchRoomLastHost() { Manager().SearchRoomLastHost(); }
void Network::ClearAcademyState() { Manager().m_academyState = 0; }
// The academy client may be absent, and then there is nothing to set up.
void Network::InitAcademy() {
  if (net::AcademyClient* academy = NetworkManager::OnlineAcademy()) academy->InitAcademy();
}
int Network::GetAcademyTrack() { return Manager().GetAcademyTrack(); }
void Network::SetAcademyTrack(int track) { Manager().SetAcademyTrack(track); }
void Network::UploadAcademyScore(int raceTime) { Manager().UploadAcademyScore(raceTime); }
void Network::SetAcademyResult(bool done) { Manager().m_academyRaceDone = done; }
void Network::ResetPlayers() {
  if (CNetPlayerManager* players = CNetPlayerManager::GetInstance()) players->ResetPlayers();
}
int Network::PlayerCount() { return Manager().GetPlayerCount(); }
// The result table may not exist, and 0 then stands for nobody finished.
int Network::FinisherCount() {
  const NetRaceResult* result = Manager().m_raceResult;
  return result ? result->finishedCount : 0;
}
// Reads the same field as IsAcademyRace below, so SetAcademyRace changes both answers.
bool Network::AcademyFlag() { return Manager().m_academyRace; }
// The second flag is the one SetSearchingLastHost sets, so this also ends a search for the last
// host.
void Network::ClearRoomSearchFlags() {
  Manager().m_playNow = false;
  Manager().m_searchByName = false;
}
void Network::ClearRoomLocked() {
  if (CMatching* matching = CMatching::Get()) matching->ClearRoomLock();
}
void Network::OpenRoom(bool reopen) {
  if (CMatching* matching = CMatching::Get()) matching->OpenRoom(reopen);
}
void Network::ClearAIInfo() { Manager().ClearAIInfo(); }
void Network::LeaveRoom() { Manager().LeaveRoom(); }
void Network::SetMatchingProvider(int provider) {
  CMatching::SetMatchingProvider(static_cast<CMatching::MATCHING_PROVIDERS>(provider));
}
void Network::TerminateMatching() {
  if (CMatching* matching = CMatching::Get()) matching->Terminate();
}
void Network::SetIsOnlineGame(bool online) { GetOnline()->SetIsOnlineGame(online); }

bool Network::IsMultiplayer() { return NetworkManager::IsMultiplayer(); }
bool Network::PendingConnectionLost() { return Manager().m_pauseWhenLoaded; }
void Network::SetPendingConnectionLost(bool pending) { Manager().m_pauseWhenLoaded = pending; }
void Network::ResumeGame() { Manager().ResumeGame(); }
bool Network::IsAcademyRace() { return Manager().m_academyRace; }
void Network::SetAcademyRace(bool academy) { Manager().m_academyRace = academy; }
void Network::ClearSyncWatchdog() { Manager().m_lastCarStateTime = 0; }
int Network::GetPlayerCount() { return Manager().GetPlayerCount(); }
bool Network::RoomAddsAI() { return Manager().m_aiFill; }
int Network::AICount() { return static_cast<int>(Manager().m_aiPlayers.size()); }
bool Network::MultiplayerAIMode() { return Manager().m_multiplayerAI; }
bool Network::AllPlayersLoaded() { return Manager().AllPlayersLoaded(); }
// The race state reads the room's track when it is created: the car-state stream (slot 3)
// and the sync points (slot 4) are registered with it, so that the start's sync point and
// the cars' states flow between the peers.
int Network::RoomTrackId() {
  // Not a plain query: each call registers the streams before it reads the track number.
  // UnregisterCarStream is the counterpart that takes the registration back.
  NetworkManager& net = Manager();
  net.RegisterDataStream();
  return net.m_trackId;
}
void Network::UnregisterCarStream() { Manager().UnregisterDataStream(); }
void Network::ReceiveCompleteRace(int raceTime, int memberId, bool notify) {
  Manager().ReceiveCompleteRace(raceTime, memberId, notify);
}
// The member id goes first and the time second, in the order in which MsgTotalTime is filled.
void Network::SendTotalTime(int memberId, int raceTime) { SendPair<MsgTotalTime>(memberId, raceTime); }
// Chooses the message type by its name, so a caller need not know the message classes. A null or
// unknown name sends nothing.
void Network::SendCarMessage(const char* name, int first, int second) {
  if (name == nullptr) return;
  if (std::strcmp(name, "MsgSetLap") == 0) {
    SendPair<MsgSetLap>(first, second);
  } else if (std::strcmp(name, "MsgTotalTime") == 0) {
    SendPair<MsgTotalTime>(first, second);
  } else if (std::strcmp(name, "MsgSetNitroLevel") == 0) {
    // This message takes its values the other way round: a call with first 7 and second 2 ends in
    // Set(2, 7). Straightening the order would swap the two values for the receiver.
    SendPair<MsgSetNitroLevel>(second, first);
  }
}
bool Network::HostsAICars() { return Manager().m_isHost; }
// The matching provider's id comes first; the manager's own is the fallback when there is no
// provider object.
int Network::GetMemberId() {
  CMatching* matching = CMatching::Get();
  return matching ? matching->GetMemberId() : Manager().LocalMemberId();
}
bool Network::MatchingProviderActive() {
  CMatching* matching = CMatching::Get();
  return matching != nullptr && matching->IsActive();
}
// Outside multiplayer, or without a sync point manager, there is no peer to wait for, so the point
// counts as reached and the caller goes on at once. Answering false there would keep a waiting
// caller waiting.
bool Network::TestSyncPoint(int id, int mask) {
  if (!NetworkManager::IsMultiplayer()) return true;
  CSyncPointManager* sync = GetSyncPointMgr();
  return sync == nullptr || sync->TestSyncPoint(id, static_cast<uint32_t>(mask));
}
void Network::SendSkipTrackPreview() { SendGameMessage(NewGameMessage<MsgSkipTrackPreview>()); }
// Expects nine values in words9. The local player's record is filled before the message is made,
// so it is up to date even when no message can be had.
void Network::SendCarControl(const uint32_t* words9, const int* tuning10) {
  NetworkManager& net = Manager();
  const int member = net.LocalMemberId();
  // The length comes from the destination array, here and in the message's copy below, so tuning10
  // must supply at least as many bytes as the larger of the two.
  if (PlayerInfo* local = net.FindPlayer(member)) std::memcpy(local->m_upgrades, tuning10, sizeof local->m_upgrades);
  MsgCarControl* message = NewGameMessage<MsgCarControl>();
  if (message == nullptr) return;
  message->m_data.memberId = member;
  // The cast keeps the 32 bits as they are: 0xffffffff travels as -1.
  for (int i = 0; i < 9; ++i) message->m_data.settings[i] = static_cast<int32_t>(words9[i]);
  std::memcpy(message->m_data.tuning, tuning10, sizeof message->m_data.tuning);
  SendGameMessage(message);
}
void Network::InitRaceResult() { Manager().InitRaceResult(); }

int Network::StoredXP() { return Manager().m_experiencePoints; }
void Network::SetLocalReady(bool ready) { Manager().m_ready = ready; }
const char* Network::LocalPlayerName() {
  // The record's 16 bytes may lack a terminator: the answer is a bounded copy.
  static char name[17];
  // The buffer is shared by all calls, so the text holds only until the next one; a caller that
  // keeps it must copy it.
  const PlayerInfo* local = LocalPlayer();
  // Clearing all 17 bytes keeps the last one zero as terminator and removes the tail of a longer
  // earlier name. With no local player the answer stays an empty string.
  std::memset(name, 0, sizeof name);
  if (local) std::memcpy(name, local->m_name, sizeof local->m_name);
  return name;
}
void Network::SetLocalPlayerXP(int xp) {
  if (PlayerInfo* local = LocalPlayer()) local->m_experiencePoints = xp;
}
// Works out the local player's place from the six result rows, which need not be sorted. The place
// is one plus the number of rows that beat the local one; 0 means no table or no row for this
// member.
int Network::LocalFinishPosition() {
  const NetRaceResult* result = Manager().m_raceResult;
  const int member = Manager().LocalMemberId();
  if (result == nullptr) return 0;
  for (int row = 0; row < 6; ++row) {
    // Only the first row with the member's id counts, as each path below returns.
    if (result->ids[row] != member) continue;
    const int time = result->times[row];
    // Without a time of its own the row cannot be compared, so its place in the table is the
    // answer: row 2 gives 3.
    if (time <= 0) return row + 1;
    int position = 1;
    for (int other = 0; other < 6; ++other) {
      const int t = result->times[other];
      // Rows with id -1 or without a positive time do not count, and on equal times the lower row
      // wins, so two players never share a place. With times 61000, 0, 58000, 61000 and the local
      // player in row 3, row 0 wins the tie and row 2 is faster, which makes position 3.
      if (other != row && result->ids[other] != -1 && t > 0 && (t < time || (t == time && other < row))) ++position;
    }
    return position;
  }
  // The member has no row in the table; real positions start at 1.
  return 0;
}

namespace {

NetworkManager& Net() { return *NetworkManager::GetInstance(); }

// The track scene's network half (the room's player records and the car stream) and its
// race half: the current race state's race-ended flag and its ResetRace.
class TrackRaceOfGame : public ::TrackRace {
 public:
  // The current state may be something other than a race. FromState then gives null, which counts
  // as not ended.
  bool RaceEnded() override {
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
  // The index, not the member id, is what PlayerRecord and SetPlayerSlot expect.
  int LocalPlayerIndex() override { return Net().FindPlayerIndex(Net().LocalMemberId()); }
  // The sign is tested before the cast, since -1 would turn into 4294967295. On false the three
  // outputs stay untouched. On true, info points at the network manager's own record, not at a
  // copy, so writes through it change that record.
  bool PlayerRecord(int index, int& carId, int& gridPlace, PlayerInfo*& info) override {
    PlayerInfo* player = index < 0 ? nullptr : Net().GetPlayerInfo(static_cast<unsigned>(index));
    if (player == nullptr) return false;
    carId = player->m_carId;
    gridPlace = player->m_gridSlot;
    info = player;
    return true;
  }
  // A negative index or a missing record is ignored, under the same sign test as in PlayerRecord.
  void SetPlayerSlot(int index, int slot) override {
    PlayerInfo* player = index < 0 ? nullptr : Net().GetPlayerInfo(static_cast<unsigned>(index));
    if (player) player->m_carIndex = slot;
  }
  void UpdateNetworkPlayerCar(int dt, RaceCar* player) override {
    if (NetworkManager::IsMultiplayer()) Net().UpdateNetworkPlayerCar(dt, player);
  }
};

// Static because the track scene is given its address and the object must outlive that use. It has
// to stay above s_installation: statics of one file are constructed in order of definition, so it
// is complete before it is installed.
TrackRaceOfGame s_trackRace;

// Its constructor does the installing during static initialisation, without a call from the hub.
// The order between files is not fixed then, so InstallNetworkPlay must not rely on another file's
// static objects being constructed.
struct Installation {
  Installation() { InstallNetworkPlay(); }
};
Installation s_installation;

}  // namespace

// Passes the same object each time, so a repeated call puts this race back if another was set in
// between.
void InstallNetworkPlay() {
  TrackScene::SetRace(&s_trackRace);
}

}  // namespace seam
