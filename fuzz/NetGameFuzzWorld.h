// The network manager's world for its fuzz targets: a game side whose cars exist but do
// nothing, a scripted matching provider, messaging up, and a room of three humans (1, 17,
// 33) and two AI cars. Reset before every input.
#pragma once

#include "game/network/NetworkManager.h"
#include "game/network/NetGameWorld.h"
#include "net/core/COnline.h"
#include "net/message/CMessaging.h"
#include "net/root/ResetForTests.h"
#include "support/net/FakeMatching.h"

#include <memory>

namespace netgamefuzz {

// Answers come from constants and from two public fields, inRace and menu, which a target may set
// directly. SetCurrentMenu is the only override that changes anything, so a menu change made by
// the network code is seen by its next CurrentMenu call.
class QuietGame : public NetGameWorld {
 public:
  const char* CurrentStateName() override { return inRace ? "GS_Race" : "GS_MenuMain"; }
  bool RaceLoaded() override { return true; }
  void PauseRace(int) override {}
  void PlayerDisconnected(const char*) override {}
  int CurrentMenu() override { return menu; }
  void SetCurrentMenu(int m) override { menu = m; }
  void EndTrackPreview() override {}
  bool MovieLoaded(int) override { return true; }
  void Invoke(int, const char*, swfcore::as_value*, int) override {}
  // Id 0x4004e alone returns a text with a %d place for a number; other ids return one without any
  // format place.
  const char* LocalisedString(int id) override { return id == 0x4004e ? "CPU %d" : "text"; }
  int LapCount() override { return 3; }
  int PadActionWord() override { return 0; }
  // Indexes 0 to 7 exist, -1 and 8 do not. The cars that Reset hands out, 0 to 4, lie within this
  // range.
  bool CarExists(int index) override { return index >= 0 && index < 8; }
  bool CarHasControl(int) override { return true; }
  void BuildCarState(int, NetCarStruct&) override {}
  void BuildPlayerCarState(RaceCar*, NetCarStruct&) override {}
  void BuildCarInput(int, NetCarStruct&) override {}
  void BuildPlayerCarInput(RaceCar*, NetCarStruct&) override {}
  void HandleCarState(int, NetCarStruct&) override {}
  void HandleCarInput(int, NetCarStruct&) override {}
  void HandleCarInputValues(int, const int (&)[7]) override {}
  void ApplyCarStateMessage(int, const tMsgCarStateData&) override {}
  void SetAIControl(int) override {}
  void SetCarControls(int, const int (&)[9], const int (&)[10]) override {}
  void SetNitroLevel(int, int) override {}
  void SetCurrentLap(int, int) override {}
  void RemoveCar(int) override {}
  std::string ProfilePlayerName() override { return "Fuzz"; }
  int SelectedCarId() override { return 1; }
  int CarInfo(int, int) override { return 1; }
  std::vector<int> CarList(int, int) override { return {1, 2}; }
  std::string CarDisplayName(int) override { return "car"; }
  int RankForXP(int) override { return 1; }
  bool inRace = true;
  int menu = 28;
};

// The game is installed by address, so a World has to stay in place while the network code may
// call it. Members are destroyed in reverse order, so the provider goes before the game.
struct World {
  QuietGame game;
  std::unique_ptr<FakeMatching> matching;

  // A room seen from member local, served by server.
  void Reset(int local, int server) {
    // Emptied here and not just replaced below: reset(new ...) builds the new provider before
    // deleting the old one, so two would exist for a moment, and the old one would still be there
    // during the two resets.
    matching.reset();
    NetworkManager::ResetForTests();
    net::ResetAllForTests();
    NetGameWorld::Install(&game);
    matching.reset(new FakeMatching());
    matching->SetRoom(local, server, {1, 17, 33});
    CMatching::SetMatchingProvider(CMatching::MATCHING_PROVIDER_LOCAL);
    GetOnline()->SetIsOnlineGame(true);
    CMessaging::Initialize();
    NetworkManager& net = *NetworkManager::GetInstance();
    // Reset(1, 1) plays the host; Reset(17, 1) plays a client of member 1.
    net.m_isHost = local == server;
    net.m_aiFill = true;
    for (int id : {1, 17, 33}) net.AddPlayer(id, true);
    // A human's car index is its place in the list. The three humans take cars 0, 1 and 2, which
    // leaves 3 and 4 for the AI players, so no two share a car.
    for (size_t i = 0; i < net.m_players.size(); ++i) net.m_players[i]->m_carIndex = static_cast<int>(i);
    net.AddAIPlayer(1);
    net.AddAIPlayer(2);
    net.m_aiPlayers[0]->m_carIndex = 3;
    net.m_aiPlayers[1]->m_carIndex = 4;
    // Comes last, when the players and their car indexes are in place.
    net.InitRaceResult();
  }
};

}  // namespace netgamefuzz
