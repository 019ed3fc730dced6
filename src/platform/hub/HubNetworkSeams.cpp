// Network play as the hub and the front end reach it: the game's NetworkManager. The
// front end's network seam and the Flash texture hook's track id are installed here, at
// load time, so the menus talk to the real manager.
#include "game/network/NetworkManager.h"
#include "game/network/NetworkSeams.h"
#include "menu/flash/FlashHookSeams.h"
#include "menu/natives/FrontEndSeams.h"
#include "net/core/COnline.h"
#include "platform/hub/HubSeams.h"

namespace seam {

void Network::Update(int dtMs) { NetworkManager::GetInstance()->Update(dtMs); }
void Network::TerminateConnection() { NetworkManager::GetInstance()->TerminateConnection(); }
bool Network::GetTerminateFlag() { return NetworkManager::GetInstance()->m_terminateFlag; }
void Network::SetTerminateFlag(bool flag) { NetworkManager::GetInstance()->m_terminateFlag = flag; }
int Network::MatchingProvider() { return static_cast<int>(CMatching::GetMatchingProvider()); }

namespace {

NetworkManager& Net() { return *NetworkManager::GetInstance(); }

class FrontEndNetworkPlayOfGame : public FrontEndNetwork {
 public:
  bool IsMultiplayer() override { return NetworkManager::IsMultiplayer(); }
  void JoinRoom(int room) override { Net().JoinRoom(room); }
  void CreateRoom(int track, bool isPrivate, bool addAI) override { Net().CreateRoom(track, isPrivate, addAI); }
  void SetPlayNow(bool playNow) override { Net().m_playNow = playNow; }
  void ClearSearchFlags() override {
    Net().m_playNow = false;
    Net().m_searchByName = false;
  }
  void SearchRooms() override { Net().SearchRooms(); }
  void InitConnection(int provider) override {
    const int chosen = provider < 0 ? static_cast<int>(CMatching::GetMatchingProvider()) : provider;
    Net().InitConnection(static_cast<CMatching::MATCHING_PROVIDERS>(chosen));
  }
  void TerminateConnection() override { Net().TerminateConnection(); }
  int Provider() override { return static_cast<int>(CMatching::GetMatchingProvider()); }
  bool IsHost() override { return Net().m_isHost; }
  bool IsServer() override { return GetOnline()->IsServer(); }
  void StartLobbyGame() override {
    NetworkManager& net = Net();
    net.m_ready = true;
    net.m_gameStarting = true;
    net.UpdatePlayerParam();
    Lobby().StartGame();
    net.AskStartGame(true);
  }
  void LoadRace() override { Net().LoadRace(); }
  void ToggleReady() override { Net().ToggleReady(); }
  void UpdatePlayerParam() override { Net().UpdatePlayerParam(); }
  void LeaveRoom() override { Net().LeaveRoom(); }
  void SetOnlineGame(bool online) override { GetOnline()->SetIsOnlineGame(online); }
};

class FlashNetworkRaceOfGame : public FlashNetworkRace {
 public:
  int TrackId() override { return Net().m_trackId; }
};

FrontEndNetworkPlayOfGame s_frontEndNetwork;
FlashNetworkRaceOfGame s_flashNetworkRace;

struct Installation {
  Installation() {
    SetFrontEndNetwork(&s_frontEndNetwork);
    SetFlashNetworkRace(&s_flashNetworkRace);
  }
};
Installation s_installation;

}  // namespace

}  // namespace seam
