// The front-end pages over the sample movies: the Korean-only clips, "btn_to_buy" with and
// without a car, the pad words, the multiplayer page's hub flags and lobby callbacks over
// a recording network, the academy track walk, the transition and language pages.
#include "pages_fixture.h"

#include "game/career/TrackManager.h"
#include "game/scene/TrackScene.h"
#include "menu/StringManager.h"
#include "platform/hub/AppStatics.h"
#include "support/PackFileWriter.h"
#include "menu/pages/GP_FrontEnd.h"
#include "swfcore/display/character.h"
#include "platform/state/BaseState.h"
#include "platform/state/StateStack.h"

using namespace pagestest;

namespace {

// Runs the front-end pages against loaded sample movies and a recording network, comparing the
// exact calls and flags each page leaves behind. Most tests follow one pattern: set the global
// flags, pad words or network answers, run a page's init or input method, then read the movie's
// calls, the network's calls or the state stack. Much of that input is static and outlives a test,
// so tests put it back or set it anew for each case. The language scope serves the Korean test,
// creating a string manager only when none exists and destroying only one it created.
struct LanguageScope {
  explicit LanguageScope(int language) {
    created = !StringManager::s_pStringManagerInstance;
    if (created) StringManager::CreateStringManager();
    StringManager::s_pStringManagerInstance->m_language = language;
  }
  ~LanguageScope() {
    if (created) StringManager::DestroyStringManager();
  }
  bool created;
};

TEST_F(PagesTest, TheKoreanClipsShowOnlyInKorean) {
  for (int language : {9, 0, 3}) {
    LanguageScope scope(language);
    enter(4);
    swfcore::character* clip = movieOf(1)->Find("mc_coreen_stuff");
    ASSERT_NE(clip, nullptr);
    // The clip starts in the opposite of the expected state, so the check passes only if the page
    // really sets it.
    clip->set_visible(language != 9);
    GP_Main().ExecuteGPInit();
    EXPECT_EQ(clip->get_visible(), language == 9) << language;
    enter(23);
    swfcore::character* about = movieOf(21)->Find("menu_About.mc_coreen_stuff");
    ASSERT_NE(about, nullptr);
    about->set_visible(true);
    GP_Info info;
    info.ExecuteGPInit();
    EXPECT_EQ(about->get_visible(), language == 9) << "hidden unless Korean; " << language;
    // Starting hidden shows that this page only ever hides the clip: it stays hidden even in
    // Korean.
    about->set_visible(false);
    info.ExecuteGPInit();
    EXPECT_FALSE(about->get_visible()) << "never made visible";
  }
}

TEST_F(PagesTest, BuyIsConsumedOnlyWithoutACarAndOtherEventsAreLeftAlone) {
  enter(5);
  FlashFXHandler* hud = movieOf(6);
  ASSERT_NE(hud, nullptr);
  swfcore::character* buy = hud->Find("btn_to_buy");
  swfcore::character* other = hud->Find("btn_buy");
  ASSERT_NE(buy, nullptr);
  ASSERT_NE(other, nullptr);
  BaseState menu;  // the current state, whose shown car the page asks about
  Game::GetStateStack()->PushState(&menu);
  GP_Main page;
  RaceCar* token = reinterpret_cast<RaceCar*>(&page);  // never dereferenced
  // Either event type is consumed on the buy button while no car is shown; a shown car or another
  // button leaves the event unhandled.
  struct Case {
    swfcore::character* ch;
    int type;
    bool withCar, consumed;
  } cases[] = {{buy, 2, false, true}, {buy, 0, false, true}, {buy, 2, true, false}, {other, 2, false, false}};
  for (const Case& c : cases) {
    menu.m_pCurrentCar = c.withCar ? token : nullptr;
    VivozuVEEvent event = {c.ch, c.type, 0, false};
    page.ExecuteFlashEvent(event);
    EXPECT_EQ(event.handled, c.consumed) << c.ch->get_name().c_str() << " " << c.type << " " << c.withCar;
  }
  // The state is a local object, so it has to leave the stack before this function returns.
  menu.m_pCurrentCar = nullptr;
  Game::GetStateStack()->PopAllStates();
}

TEST_F(PagesTest, MainPagePadWordsChooseTheRaceOrTheBareMenuUnlessCurrent) {
  struct Case {
    unsigned word;
    int current, target;
  } cases[] = {{512, 5, 24}, {1048576, 5, 41}, {1048576 | 512, 5, 0}, {4, 5, 0}, {1048576, 41, 0}, {512, 24, 0}};
  // The word is matched as a whole: both bits together choose nothing, just like the unrelated 4.
  // The last two rows are already in the menu they ask for, so the target stays 0.
  for (const Case& c : cases) {
    Game::GetStateStack()->m_currentMenu = eMenus(c.current);
    Game::GetStateStack()->m_targetMenu = eMenus(0);
    PadWords(c.word, 0);
    TrackScene::m_ForceOneCarModel = false;
    GP_Main().ExecuteGamePad(GAMEPAD_ACTION_PRESSED, 0);
    // The flag follows the word alone, so it is also set in the last row, where menu 24 is already
    // current and no target is chosen.
    EXPECT_EQ(TrackScene::m_ForceOneCarModel, c.word == 512) << c.word;
    GP_Main().ExecuteGamePad(GAMEPAD_ACTION_HELD, 0);
    EXPECT_EQ(Game::GetStateStack()->m_targetMenu, c.target) << c.word;
  }
  TrackScene::m_ForceOneCarModel = false;
}

}  // namespace

namespace {

// Keeps only the calls that move the lobby on, in their order, so that whatever else the page
// sends to its movie does not disturb the comparison.
std::vector<std::string> Lobby(const std::vector<std::string>& calls) {
  std::vector<std::string> out;
  for (const std::string& c : calls)
    if (c.find("oggin") != std::string::npos || c.find("nextRace") != std::string::npos ||
        c.find("gotoMultiMenu") != std::string::npos || c.find("academyMenu") != std::string::npos)
      out.push_back(c);
  return out;
}

TEST_F(PagesTest, TheMultiplayerPageReadsTheHubFlagsInTheirOrder) {
  // With provider 3 the next race depends on who hosted: the host opens the lobby, while a guest
  // is told the race was not found and searches for the last host's room. The local row opens the
  // lobby without clearing the starting flag. In the last row two flags act in one init, next race
  // before academy.
  struct Case {
    const char* name;
    bool login, nextRace, back, academy, hosted;
    int provider;
    std::vector<std::string> lobby;
    std::vector<std::string> network;  // after the six slot updates
  } cases[] = {
      {"nothing", false, false, false, false, false, 1, {}, {}},
      {"login wins over next race", true, true, false, false, false, 3, {"gotoLoggin()"}, {}},
      {"next race, local", false, true, false, false, false, 1, {"nextRaceLobby()"}, {"SetMainCharacterXP"}},
      {"next race, online host", false, true, false, false, true, 3, {"nextRaceLobby()"},
       {"SetMainCharacterXP", "ClearGameStarting"}},
      {"next race, online guest", false, true, false, false, false, 3, {"nextRaceNotFound()"},
       {"SetMainCharacterXP", "ClearGameStarting", "SetSearchingLastHost", "ClearReady", "UpdatePlayerParam",
        "SearchRoomLastHost"}},
      {"back, online", false, false, true, false, false, 3, {"gotoMultiMenu()"},
       {"ClearGameStarting", "ClearReady", "UpdatePlayerParam"}},
      {"back, local", false, false, true, false, false, 1, {"gotoMultiMenu()"}, {}},
      {"next race then academy", false, true, false, true, false, 2, {"nextRaceLobby()", "go_to_academyMenu()"},
       {"SetMainCharacterXP", "ClearAcademyState", "InitAcademy", "ResetPlayers"}},
  };
  enter(8);
  FlashFXHandler* multi = movieOf(4);
  ASSERT_NE(multi, nullptr);
  for (const Case& c : cases) {
    MultiplayerFlags::goToLogin = c.login;
    MultiplayerFlags::nextRace = c.nextRace;
    MultiplayerFlags::backToMultiplayerMenu = c.back;
    MultiplayerFlags::goToAcademy = c.academy;
    net.hosted = c.hosted;
    net.provider = c.provider;
    net.calls.clear();
    // Reading the recorded calls also empties the list, so this drops what the previous case left
    // in the shared movie.
    calls(multi);
    GP_Multiplayer().ExecuteGPInit();
    EXPECT_EQ(Lobby(calls(multi)), c.lobby) << c.name;
    std::vector<std::string> expected;
    // The six slot updates come first in every case, even when no flag is set.
    for (int slot = 0; slot < 6; ++slot) expected.push_back("UpdateSlot(" + std::to_string(slot) + ")");
    expected.insert(expected.end(), c.network.begin(), c.network.end());
    EXPECT_EQ(net.calls, expected) << c.name;
    EXPECT_EQ(MultiplayerFlags::goToLogin, c.login) << "login is left for its owner";
    EXPECT_FALSE(MultiplayerFlags::backToMultiplayerMenu) << c.name;
    EXPECT_FALSE(MultiplayerFlags::goToAcademy) << c.name;
    // In the login row next race stays true, still waiting for a later init; in the other rows it
    // ends false.
    EXPECT_EQ(MultiplayerFlags::nextRace, c.login && c.nextRace) << "consumed unless login came first; " << c.name;
  }
}

TEST_F(PagesTest, AutoStartConnectsWithWifiOrWarnsOncePerRun) {
  AppStatics::m_autoStartGame = true;
  AppStatics::m_autoStartDontShowWIFIWarningMessage = false;
  GP_Multiplayer().ExecuteGPInit();
  EXPECT_TRUE(AppStatics::m_autoStartDontShowWIFIWarningMessage) << "no Wi-Fi here: the warning is recorded";
  // The second init runs with the warning already recorded; the loop below then checks that
  // neither init tried to connect.
  GP_Multiplayer().ExecuteGPInit();
  for (const std::string& call : net.calls) EXPECT_EQ(call.find("InitConnection"), std::string::npos);
  AppStatics::m_autoStartGame = false;
  AppStatics::m_autoStartDontShowWIFIWarningMessage = false;
}

TEST_F(PagesTest, TheAcademyTrackWrapsSkipsUnknownTracksAndGivesUpAfterTwelveTries) {
  TrackManager* tracks = Game::GetTrackMgr();
  // The track manager without its table knows no id: the walk stops where it began.
  for (int t : {1, 2, 7, 12}) {
    EXPECT_EQ(GP_Multiplayer::NextAcademyTrack(t, true), t);
    EXPECT_EQ(GP_Multiplayer::NextAcademyTrack(t, false), t);
  }
  ASSERT_EQ(tracks->GetTrackIdxFromId(5), -1);
  net.academyTrack = 7;
  // The pad press goes through the same walk as the direct calls above, so the network's track 7
  // must survive it.
  PadWords(268435456u, 0);
  GP_Multiplayer().ExecuteGamePad(GAMEPAD_ACTION_PRESSED, 0);
  EXPECT_EQ(net.academyTrack, 7) << "no known track: it stays";
  // Tracks 1, 3 and 12 known (the packs of positions 0 to 2).
  const int known[3] = {1, 3, 12};
  // Each pack lists a single track, so after the new Init exactly these three ids resolve and the
  // walk has gaps to skip.
  for (int i = 0; i < 3; ++i) {
    kestrtest::PackFileWriter pack;
    pack.add(kestrtest::packInfo({known[i]}));
    data.write(TrackFileNames[i], pack.bytes());
  }
  tracks->Init();
  // Forward from 3, the walk passes 4 to 11 and stops at 12; from 12 it wraps to 1. Backward from
  // 5 it passes 4 and stops at 3, but from 3 or 2 it goes round to 12 although track 1 is known.
  struct Case {
    int from;
    bool forward;
    int to;
  } cases[] = {{1, true, 3}, {3, true, 12}, {12, true, 1}, {3, false, 12}, {2, false, 12}, {12, false, 3},
               {5, false, 3}, {4, true, 12}};
  for (const Case& c : cases) EXPECT_EQ(GP_Multiplayer::NextAcademyTrack(c.from, c.forward), c.to) << c.from;
  net.academyTrack = 12;
  // This word steps backward: from 12 the first known track below is 3.
  PadWords(134217728u, 0);
  GP_Multiplayer().ExecuteGamePad(GAMEPAD_ACTION_PRESSED, 0);
  EXPECT_EQ(net.academyTrack, 3);
  GP_Multiplayer().ExecuteGamePad(GAMEPAD_ACTION_RELEASED, 0);
  EXPECT_EQ(net.academyTrack, 3) << "only presses count";
}

}  // namespace
