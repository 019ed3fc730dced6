// The race pages around normal racing without movies: the crash and takedown views, the
// jump and the scripted shot, the start page's tutorial and skip, the track preview's
// intro sound and skip, the countdown's rev sound and held cars, and their registry slots.
#include <memory>
#include <string>

#include "RacePageFixture.h"
#include "game/camera/Camera.h"
#include "game/car/CarControl.h"
#include "game/objects/ScriptManager.h"
#include "game/race/GP_Hints.h"
#include "game/race/GP_Jump.h"
#include "game/race/GP_RaceCountDown.h"
#include "game/race/GP_RaceCrash.h"
#include "game/race/GP_RaceNormal.h"
#include "game/race/GP_RaceStart.h"
#include "game/race/GP_RaceTrackPreview.h"
#include "game/race/GP_ScriptedEvent.h"
#include "game/world/NavLine.h"
#include "game/world/NavLineManager.h"
#include "menu/MenuData.h"
#include "menu/memory_packs.h"
#include "scene/ICameraSceneNode.h"

namespace racetest {
namespace {

// Runs the pages around normal racing through init, update and close by hand, with a recorded HUD
// and world in place of a movie. A page never switches by itself here: it leaves a request on the
// state stack, which requested() reads. Slow motion and the true frame time are globals the pages
// share, so TearDown puts them back. The sample strings are loaded before a test and freed before
// the base fixture goes, as the tutorial's texts are looked up through them.
class RacePagesTest : public RacePageTest {
 public:
  void SetUp() override {
    RacePageTest::SetUp();
    strings.reset(new menutest::SampleStrings);
    GP_RaceNormal::ResetStatics();
  }
  void TearDown() override {
    Game::SetSlowMotion(1);
    Game::s_nTrueDT = 0;
    strings.reset();
    RacePageTest::TearDown();
  }
  // A request counts whether it is still waiting or has already become the current menu.
  bool requested(int menu) {
    StateStack* stack = Game::GetStateStack();
    return stack->m_targetMenu == menu || stack->m_currentMenu == menu;
  }
  // Clears the waiting request but not the current menu, so requested() stays true for a menu that
  // is already current.
  void clearRequests() { Game::GetStateStack()->m_targetMenu = MENU_NONE; }
  // Down for one pad step and up for the next, which leaves exactly these bits in the released
  // word for the ExecuteGamePad call that follows.
  void padRelease(int bits) {
    Game::s_pInstance->GamePadEvt(true, bits, 0);
    Game::s_pInstance->ProcessGamePads();
    Game::s_pInstance->GamePadEvt(false, bits, 0);
    Game::s_pInstance->ProcessGamePads();
  }
  // The sample packs' English texts, so the tutorial's ids can be read back.
  std::unique_ptr<menutest::SampleStrings> strings;
};

// The divisor is 50 x timeLeft / span, cut to a whole number and kept from 1 to 50: 2484 of 2500
// gives 49.68, so 49, and 2600 is held at 50. Time at or below zero, or a span of zero, gives 1,
// so callers can divide by the result.
TEST_F(RacePagesTest, CrashSlowMotionDivisors) {
  const struct {
    int timeLeft, span, divisor;
  } cases[] = {
      {2500 - 16, 2500, 49}, {2500, 2500, 50}, {2600, 2500, 50}, {1250, 2500, 25}, {1, 2500, 1},
      {0, 2500, 1},          {-1, 2500, 1},    {100, 0, 1},      {2000, 2500, 40}, {2000 - 16, 2500, 39},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CrashSlowMotion(c.timeLeft, c.span), c.divisor) << c.timeLeft << " of " << c.span;
}

// Real time counts, whatever the slow motion: 2500 ms for the crash, 2000 ms for the
// takedown, with divisors falling from 49 (or 40) to 1.
TEST_F(RacePagesTest, CrashViewsLastTheirRealTime) {
  RaceCar* victim = race(1, CONTROL_AI);
  scene->cars.push_back(victim);
  GP_RaceCrash crash;
  GP_RaceCrashAI takedown;
  // The crash ends once its time is below zero: at 100 ms, 25 frames reach exactly 0 and the 26th
  // ends it. The takedown ends at zero: 125 x 16 = 2000. Its divisor is still taken against 2500,
  // so the first one is 50 x 1984 / 2500 = 39.
  const struct {
    GP_Base* page;
    int dt, frames, firstDivisor;
  } cases[] = {{&crash, 16, 157, 49}, {&crash, 100, 26, 48}, {&takedown, 16, 125, 39}, {&takedown, 100, 20, 38}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dt);
    clearRequests();
    // Set again for each case, because closing the takedown clears it.
    player->m_crashFocusCar = victim;
    c.page->ExecuteGPInit();
    Game::s_nTrueDT = c.dt;
    // One above the highest divisor, so the first comparison below holds.
    int frames = 0, last = 51;
    while (!requested(28) && frames < 1000) {
      // The page is handed the slowed time, which at divisor 49 is 16 / 49 = 0. A page that
      // counted it would hardly move, so the length has to come from s_nTrueDT.
      c.page->ExecuteGPUpdate(c.dt / Game::GetSlowMotion());
      if (frames == 0) {
        EXPECT_EQ(Game::GetSlowMotion(), c.firstDivisor);
      }
      EXPECT_LE(Game::GetSlowMotion(), last);
      last = Game::GetSlowMotion();
      ++frames;
    }
    EXPECT_EQ(frames, c.frames);
    c.page->ExecuteGPClose();
    EXPECT_EQ(Game::GetSlowMotion(), 1);
  }
}

TEST_F(RacePagesTest, CrashRestartsAtSeventyFiveWithNothingCarriedOver) {
  player->m_localVelocity = strova::core::vector3df(3, 0, 40);
  // Throttle and brake are held as the crash begins; closing must let them go, or the car would
  // restart with old input.
  Game::s_pInstance->GamePadEvt(true, 1 | 2, 0);
  Game::s_pInstance->ProcessGamePads();
  player->m_driverVisible = true;
  player->m_respawnTimer = 900;
  GP_RaceCrash crash;
  crash.ExecuteGPInit();
  EXPECT_EQ(player->m_respawnLine, player->m_navLineIndex);
  EXPECT_EQ(player->m_respawnTimer, -1) << "the respawn is put back when the page ends";
  EXPECT_FALSE(player->m_driverVisible) << "the crash view hides the driver model";
  EXPECT_EQ(world.effects, (std::vector<std::string>{"crash on"}));
  ASSERT_EQ(world.sounds.size(), 2u);  // the car's crash-camera sound, then a voice
  crash.ExecuteGPClose();
  // 75 km/h / 3.6 is 20.83 m/s, all of it forward: the sideways 3 is dropped.
  EXPECT_FLOAT_EQ(player->m_localVelocity.Z, 20.833334f);
  EXPECT_FLOAT_EQ(player->m_localVelocity.X, 0.0f);
  // The gear is set to 2 before the physics reset, which puts it back to its start.
  EXPECT_EQ(player->m_gear, 1);
  EXPECT_TRUE(player->m_afterCrash);
  EXPECT_EQ(Game::s_pInstance->GetGamePadAction(GAMEPAD_ACTION_HELD, 0), 0);
  EXPECT_EQ(world.effects.back(), "crash off");
  EXPECT_TRUE(player->m_driverVisible) << "the driver the view hid comes back";
  // A car without a shown driver stays without one.
  player->m_driverVisible = false;
  crash.ExecuteGPInit();
  crash.ExecuteGPClose();
  EXPECT_FALSE(player->m_driverVisible);
}

TEST_F(RacePagesTest, CrashVoiceDrawFollowsTheModuleGenerator) {
  // One draw moves the generator on by two steps, in 32-bit arithmetic that wraps. The upper half
  // of the result modulo 9 is added to 177, so the voice lies from 177 to 185, and the second
  // step's value stays as the new seed.
  SetCrashRandomSeed(12345);
  uint32_t seed = 12345u * 1664525u + 1013904223u;
  seed = seed * 389569705u + 1196435762u;
  EXPECT_EQ(CrashVoiceDraw(177, 9), 177 + static_cast<int>((seed >> 16) % 9));
  EXPECT_EQ(GetCrashRandomSeed(), seed);
}

TEST_F(RacePagesTest, TakedownInAdrenalineReturnsWithAdrenalineAndTheGauge) {
  RaceCar* victim = race(1, CONTROL_AI);
  scene->cars.push_back(victim);
  player->m_crashFocusCar = victim;
  GP_RaceNormal normal;
  normal.m_adrenaline = true;
  player->m_nitroTank = 50;
  player->SetNitroLevel(NITRO_LEVEL_2);
  // The target menu has to be set before the close, as the normal page keeps its adrenaline flag
  // only for certain targets, 30 among them.
  setMenu(30);
  normal.ExecuteGPClose();
  GP_RaceCrashAI takedown;
  takedown.ExecuteGPInit();
  EXPECT_EQ(player->m_controlType, CONTROL_AI);
  EXPECT_TRUE(player->m_takedownView);
  // Init has already saved the gauge of 50 and level 2. These changes stand for what happens
  // during the view and must be overwritten on close.
  player->m_nitroTank = 12;  // the AI drives meanwhile
  player->SetNitroLevel(NITRO_NONE);
  victim->m_localVelocity = strova::core::vector3df(8, 4, 16);
  Game::s_nTrueDT = 16;
  takedown.ExecuteGPUpdate(16);
  EXPECT_FLOAT_EQ(victim->m_localVelocity.Z, 8.0f);  // halved every frame
  takedown.ExecuteGPClose();
  EXPECT_EQ(player->m_controlType, CONTROL_PLAYER);
  EXPECT_FLOAT_EQ(player->m_nitroTank, 50.0f);
  EXPECT_EQ(player->GetNitroLevel(false), 2);
  EXPECT_EQ(player->m_crashFocusCar, nullptr);
  EXPECT_FALSE(player->m_takedownView);
  EXPECT_TRUE(victim->m_afterCrash);
  EXPECT_EQ(victim->m_localVelocity, strova::core::vector3df());
  world.adrenaline.clear();
  setMenu(28);
  // The page object is the same one, so the flag it kept brings adrenaline back, without counting
  // it a second time.
  normal.ExecuteGPInit();
  EXPECT_TRUE(normal.m_adrenaline);
  EXPECT_EQ(world.adrenaline, (std::vector<std::string>{"on"}));
}

// A takedown view with no recorded victim, or after the player's own crash, returns at
// once and touches no car.
TEST_F(RacePagesTest, TakedownWithoutVictimReturnsAtItsFirstUpdate) {
  // The cast gives the list one element type; a bare nullptr would not match the car pointer
  // beside it.
  for (RaceCar* focus : {static_cast<RaceCar*>(nullptr), player}) {
    SCOPED_TRACE(focus ? "own crash" : "no victim");
    clearRequests();
    player->m_crashFocusCar = focus;
    GP_RaceCrashAI takedown;
    takedown.ExecuteGPInit();
    EXPECT_EQ(player->m_controlType, CONTROL_PLAYER);
    EXPECT_FALSE(player->m_takedownView);
    EXPECT_TRUE(world.sounds.empty());
    takedown.ExecuteGPUpdate(16);
    EXPECT_TRUE(requested(28));
    // Closing has to cope with an init that took nothing over: it switches off no effect, since
    // none was switched on.
    takedown.ExecuteGPClose();
    EXPECT_EQ(Game::GetSlowMotion(), 1);
    EXPECT_TRUE(world.effects.empty());
  }
}

// Adds a real camera to the scene, because the jump and the scripted shot work by starting blends
// and changing presets on it.
class RaceCameraPagesTest : public RacePagesTest {
 public:
  void SetUp() override {
    RacePagesTest::SetUp();
    scene->SceneCreateCamera();
    camera = Game::GetCamera();
    ASSERT_NE(camera, nullptr);
  }
  Camera* camera = nullptr;
};

TEST_F(RaceCameraPagesTest, JumpWaitsForARunningBlendThenBlendsBackOnce) {
  GP_Jump jump;
  jump.ExecuteGPInit();
  EXPECT_EQ(Game::GetSlowMotion(), 2);
  // 5000 differs from the 1000 the page's own blend uses, so the duration tells the two blends
  // apart.
  camera->m_blendDuration = 5000;  // a blend still running when the jump began
  camera->m_blendTime = 0;
  Game::s_nTrueDT = 100;
  int blends = 0;
  for (int frame = 0; frame < 25 && !requested(28); ++frame) {
    const int before = camera->m_blendDuration;
    jump.ExecuteGPUpdate(50);
    // Set after the update, so frame 14 still saw the old blend running and the page can start its
    // own from frame 15 on.
    if (frame == 14) camera->m_blendTime = 5000;  // the earlier blend has finished
    // Counts the change to 1000, not the frames spent at it; restarting the blend after another
    // one would count again.
    if (camera->m_blendDuration == 1000 && before != 1000) ++blends;
  }
  EXPECT_EQ(blends, 1);
  EXPECT_TRUE(requested(28));
  jump.ExecuteGPClose();
  EXPECT_EQ(Game::GetSlowMotion(), 1);
}

TEST_F(RaceCameraPagesTest, ScriptedShotRestoresACycledPreset) {
  GP_RaceNormal normal;
  // The preset is moved off its starting 3 first. Otherwise a shot that restored a fixed 3 would
  // pass as well.
  padRelease(0x40);  // preset cycling: 3 becomes 4
  normal.ExecuteGamePad(GAMEPAD_ACTION_RELEASED, 0);
  ASSERT_EQ(camera->m_presetIndex, 4);
  Game::GetScriptMgr()->m_cutscenePosition = strova::core::vector3df(10, 20, 30);
  GP_ScriptedEvent shot;
  shot.ExecuteGPInit();
  EXPECT_EQ(camera->m_presetIndex, 5);
  EXPECT_EQ(camera->m_lookAtPosition, strova::core::vector3df(10, 20, 30));
  Game::s_nTrueDT = 100;
  int frames = 0;
  while (!requested(28) && frames < 100) {
    shot.ExecuteGPUpdate(100);
    ++frames;
  }
  // After 23 frames 2300 ms have passed, less than 2350, so the 24th ends the shot.
  EXPECT_EQ(frames, 24);  // 2350 ms of real time
  shot.ExecuteGPClose();
  EXPECT_EQ(camera->m_presetIndex, 4);
  EXPECT_EQ(camera->m_lookAtPosition, strova::core::vector3df());
  EXPECT_TRUE(camera->m_blendRunning);
}

TEST_F(RacePagesTest, TutorialPagesOfANewProfile) {
  const struct {
    int control, raceType;
    bool usedControl, playedType;
    // Ids come in pairs, title then text, with the control scheme's pages before the race type's.
    // In the first case 2A to 2D belong to scheme 2 and 34, 35 to race type 0. A scheme already
    // used or a type already played leaves its part out, and both together leave nothing.
    std::vector<int> ids;
  } cases[] = {
      {2, 0, false, false, {0xB002A, 0xB002B, 0xB002C, 0xB002D, 0xB0034, 0xB0035}},
      {3, 4, true, false, {0xB0038, 0xB0039}},
      {0, 9, false, true, {0xB0022, 0xB0023, 0xB0024, 0xB0025}},
      {1, 2, true, true, {}},
  };
  // The marks stay in the profile from case to case, so each case has a control scheme and a race
  // type that no earlier case used.
  for (const auto& c : cases) {
    profile().m_controlType = c.control;
    Game::s_pInstance->m_raceType = static_cast<eRaceType>(c.raceType);
    if (c.usedControl) profile().SetControlSchemeUsed(c.control);
    if (c.playedType) profile().SetPlayedRaceType(c.raceType);
    std::vector<int> ids;
    GetTutorialStringIDs(ids);
    EXPECT_EQ(ids, c.ids) << c.control << " " << c.raceType;
  }
}

TEST_F(RacePagesTest, TutorialIsPagedByReleasesAndEndsOnTheCountdown) {
  profile().m_controlType = 2;
  Game::s_pInstance->m_raceType = static_cast<eRaceType>(0);
  // The boost adds 50 / 3.6 = 13.89 to the forward speed, 10 + 13.89 = 23.89, and must leave the
  // sideways 1 alone.
  player->m_localVelocity = strova::core::vector3df(1.0f, 0.0f, 10.0f);
  GP_RaceStart start;
  start.ExecuteGPInit();
  EXPECT_TRUE(state.m_skipActive);
  EXPECT_EQ(player->m_controlType, CONTROL_AI);
  // The start's power boost: 2500 ms, the flag, and 50 km/h more forward speed.
  EXPECT_EQ(player->m_powerBoostCountdown, 2500);
  EXPECT_TRUE(player->m_powerBoost);
  EXPECT_FLOAT_EQ(player->m_localVelocity.Z, 23.888889f);
  EXPECT_FLOAT_EQ(player->m_localVelocity.X, 1.0f);
  // The end of the camera flight opens the tutorial and takes the skip prompt away, so a press now
  // turns a page instead of skipping.
  start.ExecuteOnCamAnimEnd();
  EXPECT_TRUE(start.isTutorialActive());
  EXPECT_FALSE(state.m_skipActive);
  EXPECT_TRUE(hud.visibility["menu_Tutorial"]);
  EXPECT_FALSE(hud.visibility["hud.mc_touchToSkip.txt_touchToSkip.tf"]);
  EXPECT_FALSE(hud.visibility["menu_Tutorial.txt_control_btn10"]);
  EXPECT_EQ(hud.texts["menu_Tutorial.mc_title.mc_title_text.tf"], kestrtest::sampleString(1, 0xB, 0x2A));
  EXPECT_EQ(hud.texts["menu_Tutorial.txt_tutorial_Info.txt_label"], kestrtest::sampleString(1, 0xB, 0x2B));
  // A release on any HUD button will do: the pedal is used here, though it has no part in the
  // tutorial.
  VivozuVEEvent release{hud.Handle(HUD_BTN_PEDAL), 6, 0, false};
  start.ExecuteFlashEventRace(release, &state);
  EXPECT_EQ(hud.texts["menu_Tutorial.mc_title.mc_title_text.tf"], kestrtest::sampleString(1, 0xB, 0x2C));
  padRelease(1 | 4);  // not exactly 1: nothing
  start.ExecuteGamePad(GAMEPAD_ACTION_RELEASED, 0);
  EXPECT_EQ(start.m_tutorialPage, 1);
  padRelease(1);
  start.ExecuteGamePad(GAMEPAD_ACTION_RELEASED, 0);
  EXPECT_EQ(hud.texts["menu_Tutorial.txt_tutorial_Info.txt_label"], kestrtest::sampleString(1, 0xB, 0x35));
  EXPECT_FALSE(requested(27));
  // The third release leaves the last of three pages, and just then the countdown is asked for.
  // Each turn has played sound 616 once.
  start.ExecuteFlashEventRace(release, &state);
  EXPECT_FALSE(start.isTutorialActive());
  EXPECT_TRUE(requested(27));
  EXPECT_EQ(world.sounds, (std::vector<std::string>{"2d 616", "2d 616", "2d 616"}));
  // The AI drives through the cut scene and the tutorial alike; the player gets the car back on
  // close.
  start.ExecuteGPClose();
  EXPECT_EQ(player->m_controlType, CONTROL_PLAYER);
  EXPECT_FALSE(hud.visibility["menu_Tutorial"]);
}

TEST_F(RacePagesTest, PadWordOneSkipsTheCutSceneAndASeenTutorialGoesToTheCountdown) {
  profile().m_controlType = 0;
  // Scheme and race type are both marked as known, so there are no pages and the skip leads
  // straight to the countdown.
  profile().SetControlSchemeUsed(0);
  Game::s_pInstance->m_raceType = static_cast<eRaceType>(0);
  profile().SetPlayedRaceType(0);
  GP_RaceStart start;
  start.ExecuteGPInit();
  padRelease(1 | 4);
  start.ExecuteGamePad(GAMEPAD_ACTION_RELEASED, 0);
  EXPECT_TRUE(state.m_skipActive);
  padRelease(1);
  start.ExecuteGamePad(GAMEPAD_ACTION_RELEASED, 0);
  EXPECT_FALSE(state.m_skipActive);
  EXPECT_TRUE(requested(27));
  // A tutorial with no pages stays marked active until the next start.
  EXPECT_TRUE(start.isTutorialActive());
}

// With a navigation line of fewer than two points the cut scene stands at the car with
// the car's heading instead of reading before the line.
TEST_F(RacePagesTest, CutSceneOnAShortLineStandsAtTheCar) {
  loadCentreRoute();
  NavLine* line = Game::GetNavLineMgr()->GetNavLine(0);
  ASSERT_NE(line, nullptr);
  player->m_navLineIndex = 0;
  player->m_position = strova::core::vector3df(5, 6, 7);
  strova::core::vector3df position;
  strova::core::quaternion rotation;
  // One point gives no segment to take a heading from, and the second call below has no point at
  // all. Reading the point before would leave the array in both cases.
  line->m_points.resize(1);
  CutScenePlacement(player, true, position, rotation);
  EXPECT_EQ(position, player->m_position);
  line->m_points.clear();
  CutScenePlacement(player, false, position, rotation);
  EXPECT_EQ(position, player->m_position);
}

TEST_F(RacePagesTest, FirstRaceOfATypePlaysItsIntroVoiceAndRecordsIt) {
  Game::s_pInstance->m_raceType = static_cast<eRaceType>(2);
  // Both flags start false, so the checks below can pass only if init sets them.
  player->m_racingFlag = false;
  player->m_particlesEnabled = false;
  GP_RaceTrackPreview preview;
  preview.ExecuteGPInit();
  EXPECT_TRUE(player->m_racingFlag) << "the preview's cars race under the AI";
  EXPECT_TRUE(player->m_particlesEnabled) << "the race on show emits its wheels' smoke";
  EXPECT_EQ(preview.m_introSound, 92);
  EXPECT_TRUE(profile().PlayedVFX(92));
  EXPECT_EQ(world.sounds, (std::vector<std::string>{"2d 92"}));
  preview.ExecuteGPClose();
  // The profile now has voice 92 on record, so a second visit to the same race type must choose
  // another sound.
  preview.ExecuteGPInit();
  EXPECT_NE(preview.m_introSound, 92);  // the track's music now
}

TEST_F(RacePagesTest, PreviewSkipFadesOnceAndStopsTheVoice) {
  GP_RaceTrackPreview preview;
  preview.ExecuteGPInit();
  // The skip prompt comes up in this step, so it has to run before the click.
  preview.ExecuteGPPostUpdateScene(16);
  EXPECT_TRUE(state.m_skipActive);
  VivozuVEEvent click{hud.Handle(HUD_BTN_SKIP), 2, 0, false};
  preview.ExecuteFlashEventRace(click, &state);
  EXPECT_TRUE(preview.m_previewEnded);
  EXPECT_FALSE(state.m_skipActive);
  EXPECT_NE(state.m_fade.m_phase, FadeEffect::PHASE_IDLE);
  EXPECT_EQ(state.m_fade.m_fadeTime, 1000);
  EXPECT_EQ(state.m_fade.m_holdTime, 250);
  // The voice is stopped over 1000, the same figure as the screen's fade time, and then the
  // button's own sound plays.
  EXPECT_EQ(world.sounds, (std::vector<std::string>{"2d 90", "stop 90 1000", "2d 616"}));
  preview.EndTrackPreview(false);  // a second end does nothing
  EXPECT_EQ(world.sounds.size(), 3u);
  // The phase is set by hand to the hold after the fade. The next page is asked for in that phase,
  // so the change happens behind the covered screen.
  state.m_fade.m_phase = FadeEffect::PHASE_HOLD;
  preview.ExecuteGPPostUpdateScene(16);
  EXPECT_TRUE(requested(26));
}

TEST_F(RacePagesTest, CountdownRevSounds) {
  EXPECT_EQ(CountdownRevSound(2, 6), 22);
  EXPECT_EQ(CountdownRevSound(0, 4), 23);
  EXPECT_EQ(CountdownRevSound(1, 0), 18);
  EXPECT_EQ(CountdownRevSound(5, 1), 19);
}

TEST_F(RacePagesTest, CountdownHoldsTheCarsUntilItsPageCloses) {
  Game::s_pInstance->m_raceType = static_cast<eRaceType>(1);
  GP_RaceCountDown countdown;
  countdown.ExecuteGPInit();
  EXPECT_EQ(state.m_countdownStep, 5);
  EXPECT_EQ(state.m_countdownTimer, 1000);
  EXPECT_EQ(world.raceStarts, 1);
  ASSERT_NE(player->GetCarControl(), nullptr);
  EXPECT_FALSE(player->GetCarControl()->IsInputAllowed());
  // A value unlike zero, so the car's clock can be seen to start from the game time at the go
  // signal.
  Game::s_pInstance->m_gameTime = 4321;
  countdown.ExecuteGPUpdate(16);
  EXPECT_FALSE(requested(28));
  state.m_countdownGo = true;
  // The go flag is used up by the update that sees it, so the clocks start once. Input stays
  // locked in that same frame and opens on close, when the racing page takes over.
  countdown.ExecuteGPUpdate(16);
  EXPECT_FALSE(state.m_countdownGo);
  EXPECT_TRUE(requested(28));
  EXPECT_EQ(player->m_chrono.m_startTime, 4321);
  EXPECT_TRUE(player->m_chrono.IsRunning());
  EXPECT_EQ(world.sceneChronoStarts, 1);
  EXPECT_FALSE(player->GetCarControl()->IsInputAllowed());
  countdown.ExecuteGPClose();
  EXPECT_TRUE(player->GetCarControl()->IsInputAllowed());
}

TEST(RacePageRegistry, SlotsSixToFourteen) {
  // The cast gives null when a slot holds another class, so a swapped pair fails in both slots.
  // The checks are EXPECTs, so the release at the end runs even if one fails.
  sMenuData::MenuDataInit();
  GP_Base* const* pages = sMenuData::aGameplayInfoData;
  EXPECT_NE(dynamic_cast<GP_RaceTrackPreview*>(pages[6]), nullptr);
  EXPECT_NE(dynamic_cast<GP_Hints*>(pages[7]), nullptr);
  EXPECT_NE(dynamic_cast<GP_RaceStart*>(pages[8]), nullptr);
  EXPECT_NE(dynamic_cast<GP_RaceCountDown*>(pages[9]), nullptr);
  EXPECT_NE(dynamic_cast<GP_RaceNormal*>(pages[10]), nullptr);
  EXPECT_NE(dynamic_cast<GP_RaceCrash*>(pages[11]), nullptr);
  EXPECT_NE(dynamic_cast<GP_RaceCrashAI*>(pages[12]), nullptr);
  EXPECT_NE(dynamic_cast<GP_ScriptedEvent*>(pages[13]), nullptr);
  EXPECT_NE(dynamic_cast<GP_Jump*>(pages[14]), nullptr);
  sMenuData::MenuDataRelease();
}

}  // namespace
}  // namespace racetest
