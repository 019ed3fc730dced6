// The race state without movies: its loading steps, its frame (pause requests, slow
// motion, havoc voice), the pause menu and the network notices, over recording doubles.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "RaceDoubles.h"
#include "../../support/TempDataFolder.h"
#include "kestrbase/file/AFile.h"
#include "menu/MenuData.h"
#include "support/FileFaults.h"

namespace {

using racetest::RaceFixture;
using Lines = std::vector<std::string>;

// These tests run the race state's own entry points, such as create, update, render, pause and
// menu clicks, and check its fields together with the calls recorded in the journal. Requests and
// keys are set as flags in the world double, and an update turns them into state changes,
// sometimes only one frame later. Page changes show up as the stack's target menu, since the tests
// mostly stop at the request. Several tests take the journal just before the call under test,
// because they compare the whole list of records.
class RaceStateTest : public RaceFixture {};

// Keeps the loading records in their order and joins them with single spaces, so that one string
// describes a frame. The Load prefix also lets through any record that begins with "Loading.", so
// a new call of that name would appear in the expected strings.
std::string LoaderCalls(const Lines& lines) {
  std::string out;
  for (const std::string& l : lines) {
    if (l.rfind("Load", 0) == 0 || l.rfind("Create", 0) == 0 || l.rfind("Init", 0) == 0 || l == "SceneCreateCamera" ||
        l == "AttachCarsNode" || l == "Loading.DisplayFrame" || l == "Loading.DisplayLoadingFrame" || l == "Loading.Stop")
      out += (out.empty() ? "" : " ") + l;
  }
  return out;
}

TEST_F(RaceStateTest, CreationReadsTheTrackIdAndUnknownTracksFallBackToIndexZero) {
  Game::GetFlashDB()->WriteToDB<double>(DB_TRACK_ID, 7);
  race.StateCreate();
  EXPECT_EQ(game->m_currentTrackIndex, 3);
  EXPECT_TRUE(journal.has("InitMinimap(3)"));
  EXPECT_TRUE(race.m_isLoading);
  EXPECT_EQ(race.m_loadingStep, 0);
  // No track has id 99, so the index found for id 7 must give way to 0 and not remain from the
  // first creation.
  Game::GetFlashDB()->WriteToDB<double>(DB_TRACK_ID, 99);
  race.StateCreate();
  EXPECT_EQ(game->m_currentTrackIndex, 0);
  race.StateDestroy(false);
  EXPECT_TRUE(journal.has("Weather(0,15,500,90,3)"));
  EXPECT_TRUE(journal.has("ReleaseMinimap"));
}

// A step that reports work left is repeated: two texture reports give three LoadTextures calls,
// and one car report gives two LoadCars calls. Step 11 goes straight on to 13. Each row holds the
// step before the update and all the loading calls of that update and its render, so an extra or
// reordered call fails the row.
TEST_F(RaceStateTest, LoadingRunsOneStepPerUpdateRepeatsTexturesAndCarsAndDrawsAFrameUntilStepFifteen) {
  Menu(24);
  world.texturesLeft = 2;  // two frames report textures still loading
  world.carsLeft = 1;
  race.StateCreate();
  journal.take();
  struct Frame {
    int stepBefore;
    const char* calls;
  } frames[] = {
      {0, "CreateTrackScene(0) Loading.DisplayLoadingFrame"},
      {1, "LoadTextures Loading.DisplayLoadingFrame"},
      {1, "LoadTextures Loading.DisplayLoadingFrame"},
      {1, "LoadTextures Loading.DisplayLoadingFrame"},
      {2, "LoadLevelGeometry Loading.DisplayLoadingFrame"},
      {3, "LoadLevelCollision Loading.DisplayLoadingFrame"},
      {4, "LoadNitroLine Loading.DisplayLoadingFrame"},
      {5, "CreateLevelGeometry Loading.DisplayLoadingFrame"},
      {6, "LoadRoadEffects Loading.DisplayLoadingFrame"},
      {7, "LoadLevelObjects Loading.DisplayLoadingFrame"},
      {8, "LoadFinalize Loading.DisplayLoadingFrame"},
      {9, "InitLoadCars(6) Loading.DisplayLoadingFrame"},
      {10, "LoadCars Loading.DisplayLoadingFrame"},
      {10, "LoadCars Loading.DisplayLoadingFrame"},
      {11, "InitTrackSound LoadRankTextures SceneCreateCamera AttachCarsNode Loading.DisplayLoadingFrame"},
      {13, "Loading.DisplayLoadingFrame"},
      {14, "Loading.Stop"},  // the render after step 14 sees 15 and closes
  };
  // Five opponents and the player make the 6 that InitLoadCars receives at step 9.
  Game::m_numberOfOpponents = 5;
  for (const Frame& f : frames) {
    EXPECT_EQ(race.m_loadingStep, f.stepBefore);
    if (race.m_loadingStep < GS_Race::STEP_DONE) race.StateUpdate(33);
    race.StateRender();
    EXPECT_EQ(LoaderCalls(journal.take()), f.calls) << "step " << f.stepBefore;
  }
  EXPECT_EQ(race.m_loadingStep, GS_Race::STEP_CLOSED);
  EXPECT_FALSE(race.m_isLoading);
  EXPECT_EQ(race.m_igmMode, 0);
  // The end of loading also sets the first elimination deadline, although no elimination race was
  // chosen here.
  EXPECT_EQ(race.m_nextEliminationTime, 60000);
}

TEST_F(RaceStateTest, ADefaultCarReplacesASelectedCarOutOfRange) {
  // Both values outside the range become car 2, while 4 is kept, so the default does not replace a
  // valid choice.
  for (int selected : {-1, 10, 4}) {
    game->m_selectedCarIndex = selected;
    race.OnLoad3DScene();
    EXPECT_EQ(game->m_selectedCarIndex, selected == 4 ? 4 : 2) << selected;
  }
}

// The division drops the remainder: 33 / 4 gives 8, and 33 / 50 gives 0, which is raised to 1 so
// that the race cannot stand still. A divisor of zero or less leaves the frame time as it is.
TEST_F(RaceStateTest, SlowMotionDividesTheFrameTimeButAdvancesAtLeastOneMillisecond) {
  Racing(28);
  struct Case {
    int divisor, dt, step;
  } cases[] = {{1, 33, 33}, {4, 33, 8}, {50, 33, 1}, {0, 33, 33}, {-3, 20, 20}};
  for (const Case& c : cases) {
    Game::SetSlowMotion(c.divisor);
    race.StateUpdate(c.dt);
    EXPECT_TRUE(journal.has("ScriptUpdate(" + std::to_string(c.step) + ")")) << c.divisor;
    journal.take();
  }
}

TEST_F(RaceStateTest, ThePauseButtonOpensThePauseMenuAndResumeClosesIt) {
  Racing(28);
  // The request is only a flag; the next update clears it and opens the menu, swapping movie 8 for
  // movie 11.
  world.pendingPause = true;
  race.StateUpdate(16);
  EXPECT_FALSE(world.pendingPause);
  EXPECT_TRUE(race.m_isPaused);
  EXPECT_EQ(race.m_igmMode, GS_Race::IGM_MENU);
  EXPECT_TRUE(world.active[11]);
  EXPECT_FALSE(world.active[8]);
  Lines lines = journal.take();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Play(SFX_MENU_PAUSE)"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Invoke(11,_root,menu_main.onFocusIn)"), lines.end());
  EXPECT_FALSE(world.cars[0].chronoRunning) << "the race clocks stop";
  race.PauseToIGM(0);
  EXPECT_TRUE(journal.take().empty()) << "a second player's pause is ignored";
  // Unlike reason 0, reason 12 gets through while the menu is already open. It adds its notice to
  // the open menu and clears the watchdog, with no second pause sound.
  race.PauseToIGM(12);
  lines = journal.take();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].rfind("Invoke(11,_root,showConnectionLost,", 0), 0u) << "with the notice text";
  EXPECT_EQ(lines[1], "Net.ClearSyncWatchdog");
  Click("resume_btn");
  EXPECT_FALSE(race.m_isPaused);
  EXPECT_EQ(race.m_igmMode, 0);
  EXPECT_TRUE(world.cars[0].chronoRunning);
  EXPECT_TRUE(world.Shown("hud.btn_info"));
}

// A restart runs in two parts: the click closes the menu and marks the restart as pending, and
// IGMUpdate carries it out only when the fade reaches its hold. Until then neither resume nor
// another pause may start the race again.
TEST_F(RaceStateTest, RestartFadesOutStaysPausedAndReentersMenu24) {
  Racing(28);
  race.PauseToIGM(0);
  Click("restart_btn");
  EXPECT_TRUE(race.m_restartPending);
  EXPECT_TRUE(race.m_isPaused) << "the game stays paused while the fade runs";
  EXPECT_EQ(race.m_igmMode, 0);
  Click("resume_btn");
  EXPECT_EQ(race.m_igmMode, 0);
  race.PauseToIGM(0);
  EXPECT_TRUE(race.m_isPaused);
  race.m_igmMode = 0;
  journal.take();
  race.IGMUpdate();
  EXPECT_TRUE(race.m_restartPending) << "waits for the hold";
  // The phase is set by hand, so the test needs no frames of fading.
  race.m_fade.m_phase = FadeEffect::PHASE_HOLD;
  race.IGMUpdate();
  EXPECT_FALSE(race.m_restartPending);
  EXPECT_EQ(journal.take(), (Lines{"UnloadAllSounds", "SetRandomMusic"}));
  EXPECT_EQ(stack()->m_targetMenu, eMenus(24));
  // Already on menu 24: the base's reset bit instead.
  Racing(24);
  // Asking for the page the race is already on would change nothing, so the restart has to go
  // through the reset bit.
  race.m_restartPending = true;
  race.IGMUpdate();
  EXPECT_TRUE(race.m_flags & BaseState::FLAG_MENU_RESET);
}

TEST_F(RaceStateTest, ReturnSavesTheProfileAndSelectsTheFrontEnd) {
  WatchProfileSaves();
  Racing(28);
  race.PauseToIGM(0);
  // Opening the menu must not save; only the return button does.
  EXPECT_FALSE(ProfileSaved());
  Click("return_btn");
  EXPECT_TRUE(ProfileSaved());
  EXPECT_EQ(stack()->m_targetMenu, eMenus(3));
}

// A save that met a full disk is made again when the race goes on to another page (the
// countdown to the racing page), not while its page stays.
TEST_F(RaceStateTest, APageChangeMakesAFailedSaveAgain) {
  // The racing page's slot holds a recording page while the test runs.
  struct PageInSlot {
    // The destructor puts the old page back into the table, which outlives this test, on whichever
    // path the test ends.
    PageInSlot(int slot, GP_Base* page) : slot(slot), kept(sMenuData::aGameplayInfoData[slot]) {
      sMenuData::aGameplayInfoData[slot] = page;
    }
    ~PageInSlot() { sMenuData::aGameplayInfoData[slot] = kept; }
    int slot;
    GP_Base* kept;
  };
  // Declared before the slot guard and so destroyed after it: the table no longer points to this
  // page when it goes.
  kestrtest::RecordingPage racing(journal, "R");
  // If both menus shared a page, the recording page would replace the start page too, and no page
  // change would take place.
  ASSERT_NE(GetMenuData(26).page, GetMenuData(28).page);
  PageInSlot placed(GetMenuData(28).page, &racing);
  WatchProfileSaves();
  Racing(26);
  const SAFileSystemCalls fullDisk = {kestrtest::fullDiskWrite, nullptr, nullptr, nullptr};
  // The full disk lasts for one save only. The calls are taken back before anything else runs, so
  // the later retry can succeed.
  SetAFileSystemCalls(&fullDisk);
  Game::GetProfileManager()->SaveCurrentProfile();
  SetAFileSystemCalls(nullptr);
  race.OnMenuReset(false);  // the same page
  EXPECT_FALSE(ProfileSaved());
  // Moving from page 26 to 28 is the page change itself, and no save is asked for here.
  Racing(28);
  EXPECT_TRUE(ProfileSaved());
}

TEST_F(RaceStateTest, PauseKeysByPage) {
  struct Case {
    int menu;
    bool back, menuKey, tutorial, opens;
  } cases[] = {
      {28, false, true, true, true},   // racing: the menu key
      {28, true, false, true, true},   // racing: the back key
      {24, true, false, true, true},   // preview: the back key pauses while in gameplay
      {26, true, false, true, true},   // start page: the tutorial's request opens it
      {26, true, false, false, false}, // start page: dropped once the tutorial runs
      {33, true, true, true, false},   // win page: neither key
      {34, true, true, true, false},   // lose page: neither key
  };
  for (const Case& c : cases) {
    Racing(c.menu);
    // The race is shared by all cases, so a menu opened by the last case has to be closed by hand.
    race.m_igmMode = 0;
    race.m_isPaused = false;
    world.tutorial = c.tutorial;
    world.backKey = c.back;
    world.menuKey = c.menuKey;
    race.StateUpdate(16);  // the key raises the request
    race.StateUpdate(16);  // the request opens the menu
    EXPECT_EQ(race.m_igmMode == GS_Race::IGM_MENU, c.opens) << c.menu;
    // A page that ignores the request may leave it pending, and the next case would then open the
    // menu without its key.
    world.pendingPause = false;
  }
}

TEST_F(RaceStateTest, AutoStartLeavesTheRaceForTheFrontEndAfterSaving) {
  WatchProfileSaves();
  Racing(28);
  world.autoStart = true;
  race.StateUpdate(16);
  EXPECT_TRUE(ProfileSaved());
  EXPECT_EQ(stack()->m_targetMenu, eMenus(3));
}

// Opening the editor places the button at height 125 both times. An offset added to the current
// position at each opening would move it further the second time.
TEST_F(RaceStateTest, TheEditorsBackButtonKeepsItsFirstHeight) {
  Racing(28);
  race.PauseToIGM(0);
  journal.take();
  Click("custom_controls_btn");
  EXPECT_EQ(race.m_igmMode, GS_Race::IGM_CUSTOMIZE);
  EXPECT_EQ(journal.take(), (Lines{"SetPosition(back_custom_controls_btn,20,125)"}));
  Click("back_custom_controls_btn");
  EXPECT_EQ(race.m_igmMode, GS_Race::IGM_MENU);
  EXPECT_TRUE(journal.has("CustomizeSave"));
  journal.take();
  Click("custom_controls_btn");
  EXPECT_EQ(journal.take(), (Lines{"SetPosition(back_custom_controls_btn,20,125)"}));
}

TEST_F(RaceStateTest, UnpausingAnUnpausedRaceOnlyRecentresTheWheel) {
  Racing(28);
  race.SetGamePause(false, true);
  EXPECT_FLOAT_EQ(world.wheelX, 10.0f + 40.0f);
  EXPECT_FLOAT_EQ(world.wheelY, 200.0f + 50.0f);
  // The race was not paused, so no clock, sound or movie call may follow; only the wheel moves, to
  // 50 and 250.
  EXPECT_TRUE(journal.take().empty());
}

// The name keeps its first 15 characters. After 1500 and 600 ms the notice has passed two seconds,
// yet that update still shows it; the one after hides it and clears the notice.
TEST_F(RaceStateTest, APlayerLeftNoticeCutsTheNameAndShowsForTwoSeconds) {
  Racing(28);
  online.Set(true);
  race.MultiMsgPlayerDisconnected("a-very-long-player-name");
  EXPECT_STREQ(race.m_disconnectedName, "a-very-long-pla");
  race.RaceUpdateHud(1500);
  EXPECT_TRUE(world.Shown("error_bg_mc"));
  race.RaceUpdateHud(600);
  EXPECT_TRUE(world.Shown("error_bg_mc"));
  race.RaceUpdateHud(16);
  EXPECT_FALSE(world.Shown("error_bg_mc"));
  EXPECT_EQ(race.m_disconnectNotice, 0);
}

// The havoc voice against a python3 model of the module's LCG.
TEST_F(RaceStateTest, TheHavocVoiceFollowsThePythonModelOfTheSeed) {
  kestrtest::TempDataFolder folder;
  const std::string script = folder.file("havoc.py");
  FILE* f = std::fopen(script.c_str(), "w");
  // The model draws once per frame and plays a voice when the scaled value is below 0.25. A hit
  // takes two more draws: the first only moves the seed on, and the second picks voice 1 to 5. The
  // number of draws matters as much as the values, since one draw more or less shifts all later
  // frames.
  std::fputs(
      "s=12345\n"
      "out=[]\n"
      "for i in range(40):\n"
      "    s=(s*1664525+1013904223)%2**32\n"
      "    if (s>>16)/65535.0<0.25:\n"
      "        s=(s*1664525+1013904223)%2**32\n"
      "        s=(s*1664525+1013904223)%2**32\n"
      "        out.append(str((s>>16)%5+1))\n"
      "    else:\n"
      "        out.append('-')\n"
      "print(''.join(out))\n",
      f);
  std::fclose(f);
  FILE* p = popen(("python3 " + script).c_str(), "r");
  char expected[128] = {};
  // Without python3 there is no output to read, and the test stops here. The line read keeps its
  // newline, which is why one is added to the result at the end.
  ASSERT_NE(std::fgets(expected, sizeof(expected), p), nullptr);
  pclose(p);
  Racing(28);
  // Seeded after the race is set up, so that the first draw belongs to the first frame of the
  // loop.
  GS_Race::SetRandomSeed(12345);
  std::string got;
  for (int i = 0; i < 40; ++i) {
    // Five smashes are needed for a draw, and each update uses them up whether a voice plays or
    // not, so they are set again for each frame.
    race.m_havocCount = 5;
    journal.take();
    race.StateUpdate(16);
    std::string voice = "-";
    for (const std::string& l : journal.take())
      if (l.rfind("Play(VFX_URBAN_HAVOC_0", 0) == 0) voice = l.substr(22, 1);
    got += voice;
    EXPECT_EQ(race.m_havocCount, 0);
  }
  EXPECT_EQ(got + "\n", std::string(expected));
}

TEST_F(RaceStateTest, FewerThanFiveSmashesAreForgottenAfterFourSeconds) {
  Racing(28);
  race.m_havocCount = 3;
  // The four updates add up to exactly 4000 ms, which still keeps the smashes; one millisecond
  // more clears both count and timer.
  for (int i = 0; i < 4; ++i) race.StateUpdate(1000);
  EXPECT_EQ(race.m_havocCount, 3);
  race.StateUpdate(1);
  EXPECT_EQ(race.m_havocCount, 0);
  EXPECT_EQ(race.m_havocTimer, 0);
}

}  // namespace
