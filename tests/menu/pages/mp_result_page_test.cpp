// The multiplayer result page over the sample movie and a recording network: the lobby
// button rule, the refresh at most once a frame, and both buttons by provider with the
// hand-over flags the multiplayer page reads.
#include "pages_fixture.h"

#include "menu/FlashDataBase.h"
#include "menu/flash/FlashFXData.h"
#include "menu/pages/GP_MPresult.h"
#include "menu/state/GS_MenuMain.h"
#include "platform/hub/AppStatics.h"
#include "swfcore/as/as_value.h"

using namespace pagestest;

namespace {

// Checks the multiplayer result page in three respects: what it shows on init, how its timer
// refreshes the player list, and what its two buttons do to the network and to the flags another
// page reads later. Button tests store the button's name in the flash data base and then send a
// click event with empty data, so the page must look the name up. The expected calls are compared
// as whole lists, which fixes their order as well as their presence.
void Click(GP_MPresult& page, const char* button) {
  Game::GetFlashDB()->WriteToDB<const char*>(DB_BUTTON_CLICK, button);
  swfcore::FlashFXData data;
  page.ExecuteSetGameData("buttonClick", data);
}

TEST_F(PagesTest, TheLobbyButtonNeedsEveryPlayerFinishedOffTheAcademyAndNeitherLobbyNorBluetooth) {
  // The button needs at least as many finishers as players, so 3 of 2 still passes. Each refused
  // row breaks one condition: a missing finisher, the academy, provider 3, then provider 2.
  struct Case {
    int players, finishers;
    bool academy;
    int provider;
    bool offered;
  } cases[] = {{2, 2, false, 1, true}, {3, 2, false, 1, false}, {2, 3, false, 0, true}, {2, 2, true, 1, false},
               {2, 2, false, 3, false}, {2, 2, false, 2, false}};
  enter(36);
  FlashFXHandler* movie = movieOf(13);
  ASSERT_NE(movie, nullptr);
  for (const Case& c : cases) {
    net.players = c.players;
    net.finishers = c.finishers;
    net.academy = c.academy;
    net.provider = c.provider;
    calls(movie);
    GP_MPresult page;
    page.ExecuteGPInit();
    const std::vector<std::string> expected = {"SetPlayersInfos(true)",
                                               std::string("ShowLobbyButton(") + (c.offered ? "true" : "false") + ")"};
    EXPECT_EQ(calls(movie), expected) << c.players << " " << c.finishers << " " << c.provider;
    EXPECT_EQ(page.m_refreshTimer, 1000);
  }
}

TEST_F(PagesTest, TheListRefreshesEverySecondAndAtMostOnceAFrame) {
  enter(36);
  FlashFXHandler* movie = movieOf(13);
  GP_MPresult page;
  page.ExecuteGPInit();
  calls(movie);
  // The timer starts at 1000, so 999 leaves one millisecond and the next update of 1 triggers the
  // refresh.
  page.ExecuteGPUpdate(999);
  EXPECT_TRUE(calls(movie).empty());
  page.ExecuteGPUpdate(1);
  EXPECT_EQ(calls(movie), std::vector<std::string>{"SetPlayersInfos(false)"});
  page.ExecuteGPUpdate(5000);
  EXPECT_EQ(calls(movie), std::vector<std::string>{"SetPlayersInfos(false)"}) << "a long frame refreshes once";
  // The timer restarts at 1000 whatever the overshoot: the 4000 ms beyond the due time are
  // dropped, not made up by later refreshes.
  EXPECT_EQ(page.m_refreshTimer, 1000);
  // The bits go into the second pad word here, with the first left at 0, to go with a released
  // action.
  PadWords(0, 32768 | 4);
  page.ExecuteGamePad(GAMEPAD_ACTION_RELEASED, 0);
  EXPECT_EQ(calls(movie), std::vector<std::string>{"onEnter()"});
}

TEST_F(PagesTest, AnAutomaticStartTakesThePlayerBackToTheFrontEndAndRecordsIt) {
  enter(36);
  GP_MPresult page;
  page.ExecuteGPInit();
  // The same update with automatic start off is the control: the flag set afterwards comes from
  // the setting, not from time passing.
  page.ExecuteGPUpdate(16);
  EXPECT_FALSE(AppStatics::m_autoStartLeftRace);
  AppStatics::m_autoStartGame = true;
  page.ExecuteGPUpdate(16);
  EXPECT_TRUE(AppStatics::m_autoStartLeftRace);
  // These statics outlive the test, so they are reset for the next one.
  AppStatics::ResetForTests();
}

TEST_F(PagesTest, BothButtonsByProviderSetTheFlagsTheMultiplayerPageReads) {
  // With provider 3 both buttons drop the connection, open it again and ask for the login; only
  // the main-menu one also sets the last flag. The final row shows that an unknown button touches
  // neither network nor flags.
  struct Case {
    const char* button;
    int provider;
    bool hosted, academy;
    std::vector<std::string> network;
    bool nextRace, login, back, toAcademy, fromMulti;
  } cases[] = {
      {"btnLobby", 3, false, false, {"TerminateConnection", "ClearRoomSearchFlags", "InitConnection(3)"},
       false, true, false, false, false},
      {"btnLobby", 1, true, false, {"CopyHostedLastRace", "ClearRoomLocked", "OpenRoom", "ClearAIInfo"},
       true, false, false, false, false},
      {"btnLobby", 2, false, false, {"CopyHostedLastRace", "ClearAIInfo"}, true, false, false, false, false},
      {"btnMainMenu", 3, false, false, {"TerminateConnection", "ClearRoomSearchFlags", "InitConnection(3)"},
       false, true, false, false, true},
      {"btnMainMenu", 2, false, false,
       {"SetMatchingProvider(0)", "TerminateMatching", "SetIsOnlineGame(false)", "InitConnection(2)"},
       false, false, true, false, false},
      {"btnMainMenu", 1, false, false, {"LeaveRoom", "CopyHostedLastRace"}, false, false, true, false, true},
      {"btnMainMenu", 0, false, true, {"CopyHostedLastRace"}, false, false, false, true, false},
      {"btn_next", 1, false, false, {}, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    // Flags and recorded calls are cleared for each row, since a flag left by an earlier button
    // would look like this one's work.
    MultiplayerFlags::Reset();
    isFromShouldGoMultiMenu = false;
    net.calls.clear();
    net.provider = c.provider;
    net.hosted = c.hosted;
    net.academy = c.academy;
    GP_MPresult page;
    Click(page, c.button);
    EXPECT_EQ(net.calls, c.network) << c.button << " " << c.provider;
    EXPECT_EQ(MultiplayerFlags::nextRace, c.nextRace) << c.button << " " << c.provider;
    EXPECT_EQ(MultiplayerFlags::goToLogin, c.login) << c.button << " " << c.provider;
    EXPECT_EQ(MultiplayerFlags::backToMultiplayerMenu, c.back) << c.button << " " << c.provider;
    EXPECT_EQ(MultiplayerFlags::goToAcademy, c.toAcademy) << c.button << " " << c.provider;
    EXPECT_EQ(isFromShouldGoMultiMenu, c.fromMulti) << c.button << " " << c.provider;
  }
  isFromShouldGoMultiMenu = false;
}

}  // namespace
