// The race state on the sample "hud.swf" through the Flash wrapper: every HUD handle is
// found, the start countdown moves "countdown_mc" through its frames, and the win page's
// end screen reaches the movie's text fields in words.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../menu/flash/vivozu_fixture.h"
#include "../../menu/memory_packs.h"
#include "game/career/CarManager.h"
#include "game/career/CareerManager.h"
#include "game/career/DecalsManager.h"
#include "game/career/EventManager.h"
#include "game/career/SponsorMng.h"
#include "game/career/TrackManager.h"
#include "game/career/TuningManager.h"
#include "game/profile/IOManager.h"
#include "game/profile/ProfileFile.h"
#include "game/profile/ProfileManager.h"
#include "game/race/GP_RaceWin.h"
#include "game/race/GS_Race.h"
#include "game/race/RaceEndWorld.h"
#include "game/race/RaceStateWorld.h"
#include "menu/FlashDataBase.h"
#include "menu/flash/FlashFXData.h"
#include "menu/flash/FlashFXHandler.h"
#include "platform/hub/Game.h"
#include "platform/state/StateStack.h"
#include "support/MenuSamples.h"

namespace {

// The game's own race neighbours, with the HUD movie the test loaded as Flash file 8.
class MovieWorld : public RaceStateWorld {
 public:
  ::VivozuVE* hud = nullptr;
  ::VivozuVE* pause = nullptr;
  ::VivozuVE* Movie(int file) override { return file == 8 ? hud : file == 11 ? pause : nullptr; }
  bool Invoke(int file, const char* path, const char* function, swfcore::as_value* args, int count) override {
    ::VivozuVE* movie = Movie(file);
    return movie && movie->InvokeASCallback(path, function, args, count);
  }
  void UnloadAllSounds() override {}
  void SetRandomMusic() override {}
  void SetMovieActive(int, bool) override {}
  void SetWheelCenter(GP_Base*, float, float) override {}
};

class RaceHudMovie : public vivozutest::VivozuFixture {
 protected:
  void SetUp() override {
    vivozutest::VivozuFixture::SetUp();
    std::unique_ptr<kestrtest::MenuMovieWriter> writer = kestrtest::menuSample(8);
    ASSERT_TRUE(load(*writer, "hud.swf"));
    m_movie->Update(33, false);
    world.hud = m_movie.get();
    RaceStateWorld::Install(&world);
    race.m_hudMovie = m_movie.get();
    for (int i = 0; i < HUD_COUNT; ++i) race.m_hudHandles[i] = world.Find(m_movie.get(), aHUD_HANDLES[i]);
  }
  void TearDown() override {
    RaceStateWorld::Install(nullptr);
    vivozutest::VivozuFixture::TearDown();
  }
  MovieWorld world;
  GS_Race race;
};

TEST_F(RaceHudMovie, EveryHudHandleIsFound) {
  for (int i = 0; i < HUD_COUNT; ++i) EXPECT_NE(race.m_hudHandles[i], nullptr) << aHUD_HANDLES[i];
}

TEST_F(RaceHudMovie, TheCountdownMovesThroughItsFourStepFrames) {
  swfcore::character* countdown = race.m_hudHandles[HUD_COUNTDOWN];
  ASSERT_NE(countdown, nullptr);
  race.m_countdownStep = 5;
  race.m_countdownTimer = -1;
  const char* const expected[] = {"step_1", "step_2", "step_3", "step_4"};
  for (int step = 0; step < 4; ++step) {
    race.m_countdownTimer = -1;
    race.RaceUpdateHud(16);
    EXPECT_EQ(countdown->get_current_frame(), step) << expected[step];
  }
  EXPECT_TRUE(race.m_countdownGo);
  race.m_countdownTimer = -1;
  race.RaceUpdateHud(16);  // step 1 moves nothing
  EXPECT_EQ(countdown->get_current_frame(), 3);
  race.RaceUpdateHud(16);
  EXPECT_FALSE(countdown->get_visible()) << "hidden once the countdown is over";
}

// Each step frame holds its own text field: what the frame shows is the texts of the
// fields on it.
TEST_F(RaceHudMovie, TheCountdownShowsThreeTwoOneAndThenGo) {
  race.m_countdownStep = 5;
  std::vector<std::string> shown;
  for (int step = 0; step < 4; ++step) {
    race.m_countdownTimer = -1;
    race.RaceUpdateHud(16);
    m_movie->Update(16, false);
    std::string texts;
    for (const char* field : {"countdown_mc.txt_three", "countdown_mc.txt_two", "countdown_mc.txt_one",
                              "countdown_mc.txt_go"})
      if (const char* text = m_movie->GetText(field)) texts += std::string(texts.empty() ? "" : "+") + field + "=" + text;
    shown.push_back(texts);
  }
  EXPECT_EQ(shown[0], "countdown_mc.txt_three=3");
  EXPECT_EQ(shown[1], "countdown_mc.txt_two=2");
  EXPECT_EQ(shown[2], "countdown_mc.txt_one=1");
  EXPECT_EQ(shown[3].rfind("countdown_mc.txt_go=", 0), 0u) << shown[3];
}

// The race hides every handle when it resets; the HUD's states bring the containers back
// for the countdown and the drive, and take them away for the other race pages.
TEST_F(RaceHudMovie, TheHudStatesShowTheContainersOnlyForTheCountdownAndTheDrive) {
  const int kStates[][2] = {{82, 0}, {1, 1}, {0, 1}, {80, 0}, {81, 0}, {83, 0}};
  for (const auto& row : kStates) {
    for (int i = 0; i < HUD_COUNT; ++i) world.SetVisible(race.m_hudHandles[i], false);
    swfcore::as_value state(static_cast<double>(row[0]));
    ASSERT_TRUE(m_movie->InvokeASCallback("hud_movie_clip_controller", "useState", &state, 1));
    m_movie->Update(16, false);
    for (int h : {HUD_CONTAINER, HUD_SIDES, HUD_CENTER})
      EXPECT_EQ(race.m_hudHandles[h]->get_visible(), row[1] != 0) << "state " << row[0] << " " << aHUD_HANDLES[h];
  }
}

// The end screen's members reach the movie's text fields as a player reads them: the
// result, the race's stars with their medal and a star's word, the event's stars and the
// kind of game, in the sample packs' English.
TEST_F(RaceHudMovie, TheEndScreenShowsItsFiguresWithTheirWords) {
  menutest::SampleStrings strings;
  // The game's own movie object, whose getString answers from the string manager.
  swfcore::FlashFX::RegisterNatives();
  FlashFXHandler hud;
  hud.Load(m_data.file("hud.swf").c_str(), nullptr);
  ASSERT_NE(hud.GetRoot(), nullptr);
  hud.Update(33, false);
  world.hud = &hud;
  struct Case {
    double stars;
    const char* rank;  // null: no "rank" member (a race lost on the win page)
    double total;
    bool multi;
    const char* rankText;
    const char* totalText;
    const char* multiText;
  } cases[] = {
      {3, "Gold", 5, false, "Gold: 3 stars", "Total stars: 5", "Single player race"},
      {1, "Bronze", 0, true, "Bronze: 1 star", "Total stars: 0", "Network race"},
      {0, "", 0, false, "0 stars", "Total stars: 0", "Single player race"},
      {2, nullptr, 0, true, "2 stars", "Total stars: 0", "Network race"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rankText);
    RaceEndWorld end;
    RaceEndWorld::Members members = {{"result", swfcore::as_value("You win!")},
                                     {"rankNum", swfcore::as_value(c.stars)},
                                     {"totalStars", swfcore::as_value(c.total)},
                                     {"isMulti", swfcore::as_value(c.multi)}};
    if (c.rank) members.push_back({"rank", swfcore::as_value(c.rank)});
    ASSERT_TRUE(end.ShowEndScreen(members));
    hud.Update(33, false);
    EXPECT_STREQ(hud.GetText("txt_end_result"), "You win!");
    EXPECT_STREQ(hud.GetText("txt_end_rank"), c.rankText);
    EXPECT_STREQ(hud.GetText("txt_end_stars"), c.totalText);
    EXPECT_STREQ(hud.GetText("txt_end_multi"), c.multiText);
  }
  world.hud = m_movie.get();
}

// The pause menu on the sample "igMenu.swf": its functions are reached, restart fades
// out and re-enters menu 24 with nothing reloaded, return saves and selects menu 3.

class RacePauseMovie : public vivozutest::VivozuFixture {
 protected:
  void SetUp() override {
    vivozutest::VivozuFixture::SetUp();
    std::unique_ptr<kestrtest::MenuMovieWriter> writer = kestrtest::menuSample(11);
    ASSERT_TRUE(load(*writer, "igMenu.swf"));
    frames(1);
    world.pause = m_movie.get();
    RaceStateWorld::Install(&world);
    Game::GetStateStack()->m_currentMenu = eMenus(28);
    Game::GetStateStack()->m_targetMenu = MENU_NONE;
    race.m_loadingStep = GS_Race::STEP_CLOSED;
  }
  void TearDown() override {
    RaceStateWorld::Install(nullptr);
    Singleton<StateStack>::ManageInstance(true);
    // The profile's managers and the catalogues a save reads.
    Singleton<ProfileManager>::ManageInstance(true);
    Singleton<IOManager>::ManageInstance(true);
    Singleton<CarManager>::ManageInstance(true);
    Singleton<EventManager>::ManageInstance(true);
    Singleton<CareerManager>::ManageInstance(true);
    Singleton<SponsorMng>::ManageInstance(true);
    Singleton<TuningManager>::ManageInstance(true);
    Singleton<DecalsManager>::ManageInstance(true);
    TrackManager::DestroyInstance();
    vivozutest::VivozuFixture::TearDown();
  }
  void Click(const char* element) {
    Game::GetFlashDB()->WriteToDB<const char*>(DB_BUTTON_CLICK, element);
    swfcore::FlashFXData data;
    race.StateOnSetGameData("buttonClick", data);
  }
  MovieWorld world;
  GS_Race race;
};

TEST_F(RacePauseMovie, ThePauseMenusFunctionsAreReachedAndRestartReentersMenu24WithNothingReloaded) {
  race.PauseToIGM(0);
  EXPECT_NE(variable("calls").find("menu_main.onFocusIn()"), std::string::npos) << variable("calls");
  race.PauseMenuBack(true);
  EXPECT_NE(variable("calls").find("onBack()"), std::string::npos);
  EXPECT_TRUE(race.m_backFromPauseMenu) << "the main page took the back key";
  Click("restart_btn");
  EXPECT_TRUE(race.m_restartPending);
  for (int i = 0; i < 40 && race.m_fade.m_phase != FadeEffect::PHASE_HOLD; ++i) race.m_fade.update(50);
  ASSERT_EQ(race.m_fade.m_phase, FadeEffect::PHASE_HOLD) << "faded out";
  race.IGMUpdate();
  EXPECT_EQ(Game::GetStateStack()->m_targetMenu, eMenus(24));
  EXPECT_FALSE(race.m_isLoading);
  EXPECT_EQ(race.m_loadingStep, GS_Race::STEP_CLOSED) << "nothing reloaded";
}

TEST_F(RacePauseMovie, ReturnSavesTheProfileAndSelectsMenu3) {
  ProfileManager* profiles = Game::GetProfileManager();
  profiles->SetCurrentProfile(ProfileManager::PROFILE_MAIN);
  profiles->GetCurrentProfile()->m_cash = 4321;
  race.PauseToIGM(0);
  Click("return_btn");
  PlayerProfile saved;
  saved.Init(false);
  const std::vector<unsigned char> bytes = m_data.read("profile1.sav");
  ASSERT_EQ(ReadProfileFile(bytes.data(), bytes.size(), saved), PROFILE_READ_OK);
  EXPECT_EQ(saved.m_cash, 4321u);
  EXPECT_EQ(Game::GetStateStack()->m_targetMenu, eMenus(3));
}

}  // namespace
