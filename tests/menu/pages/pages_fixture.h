// The Flash manager over the sample menu movies, with the multiplayer menu's lobby
// callbacks recorded too, a recording network double and the page hand-over flags
// cleared.
#pragma once

#include <string>
#include <vector>

#include "../flash/flash_manager_fixture.h"
#include "menu/pages/GP_Multiplayer.h"
#include "menu/pages/GP_Result.h"
#include "menu/pages/MultiplayerNetwork.h"

namespace pagestest {

// Records the network calls in order, by name; answers what the test sets.
struct RecordingNetwork : MultiplayerNetwork {
  // Calls that would change the network append here in call order, while the getters log nothing,
  // so a test can compare the list without the page's queries in it. Nothing in the double empties
  // it.
  std::vector<std::string> calls;
  // The answers start as a race of two players that both finished; a test overwrites these fields
  // before it runs a page.
  int provider = 0, players = 2, finishers = 2, academyTrack = 1;
  bool hosted = false, academy = false;
  void add(const std::string& call) { calls.push_back(call); }
  int MatchingProvider() override { return provider; }
  void UpdateSlot(int slot) override { add("UpdateSlot(" + std::to_string(slot) + ")"); }
  void InitConnection(int p) override { add("InitConnection(" + std::to_string(p) + ")"); }
  void TerminateConnection() override { add("TerminateConnection"); }
  // The argument is dropped from the log here, as in SetSearchingLastHost and OpenRoom, so a test
  // can check that the call came but not with what value.
  void SetMainCharacterXP(int) override { add("SetMainCharacterXP"); }
  void ClearGameStarting() override { add("ClearGameStarting"); }
  bool HostedLastRace() override { return hosted; }
  void CopyHostedLastRace() override { add("CopyHostedLastRace"); }
  void SetSearchingLastHost(bool) override { add("SetSearchingLastHost"); }
  void ClearReady() override { add("ClearReady"); }
  void UpdatePlayerParam() override { add("UpdatePlayerParam"); }
  void SearchRoomLastHost() override { add("SearchRoomLastHost"); }
  void ClearAcademyState() override { add("ClearAcademyState"); }
  void InitAcademy() override { add("InitAcademy"); }
  void ResetPlayers() override { add("ResetPlayers"); }
  int GetAcademyTrack() override { return academyTrack; }
  // Stored instead of logged: the next GetAcademyTrack returns t.
  void SetAcademyTrack(int t) override { academyTrack = t; }
  int PlayerCount() override { return players; }
  int FinisherCount() override { return finishers; }
  bool AcademyRace() override { return academy; }
  void ClearRoomSearchFlags() override { add("ClearRoomSearchFlags"); }
  void ClearRoomLocked() override { add("ClearRoomLocked"); }
  void OpenRoom(bool) override { add("OpenRoom"); }
  void ClearAIInfo() override { add("ClearAIInfo"); }
  void LeaveRoom() override { add("LeaveRoom"); }
  // Leaves the provider field alone, so MatchingProvider keeps answering what the test set even
  // after a page has chosen another.
  void SetMatchingProvider(int p) override { add("SetMatchingProvider(" + std::to_string(p) + ")"); }
  void TerminateMatching() override { add("TerminateMatching"); }
  void SetIsOnlineGame(bool b) override { add(std::string("SetIsOnlineGame(") + (b ? "true" : "false") + ")"); }
};

class PagesTest : public flashtest::FlashManagerTest {
 protected:
  // The flags and the network pointer are global, so each test starts them afresh here.
  void beforeInit() override {
    std::unique_ptr<kestrtest::MenuMovieWriter> multi = kestrtest::menuSample(4);
    data.write(kestrtest::menuSampleFileName(4), multi->write(true));
    MultiplayerFlags::Reset();
    SetMultiplayerNetwork(&net);
  }
  // net is a member of the fixture, so the global pointer to it has to go before the fixture is
  // destroyed.
  void afterUninit() override {
    SetMultiplayerNetwork(nullptr);
    MultiplayerFlags::Reset();
  }
  // Pad 0's pressed (or released) word of this frame becomes exactly the word.
  static void PadWords(unsigned pressed, unsigned released) {
    Game::s_pInstance->ClearAllGamePads();
    // A release needs a press before it: the word goes down and is processed first, and its
    // release then waits for the last ProcessGamePads, together with the press of the other word.
    // PadWords(0, 32768) thus ends with 32768 released and nothing pressed.
    if (released) {
      Game::s_pInstance->GamePadEvt(true, static_cast<int>(released), 0);
      Game::s_pInstance->ProcessGamePads();
      Game::s_pInstance->GamePadEvt(false, static_cast<int>(released), 0);
    }
    if (pressed) Game::s_pInstance->GamePadEvt(true, static_cast<int>(pressed), 0);
    Game::s_pInstance->ProcessGamePads();
  }
  RecordingNetwork net;
};

}  // namespace pagestest
