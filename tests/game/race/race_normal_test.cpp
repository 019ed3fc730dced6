// The normal racing page without movies: nitro levels and adrenaline, the HUD buttons
// handed to the game pad, the wheel, the camera-mode button and the pad shortcuts.
#include <cmath>

#include "IDevice.h"
#include "RacePageFixture.h"
#include "game/camera/Camera.h"
#include "game/race/GP_RaceNormal.h"
#include "game/render/PostEffects.h"
#include "game/profile/ProfileManager.h"

namespace racetest {
namespace {

// Drives the normal racing page by direct calls against a recorded HUD and world, with no movie
// behind it. HUD events and touches latch flags on the page; ExecuteGPUpdate, or one Handle step
// called alone, turns them into pad bits, nitro time and wheel movement, which the tests read back
// from the player, the hub and the recorded calls. The pad words are brought up to date by
// ProcessGamePads, so a pad check has to follow the page step. The page's statics are reset before
// and after each test so that nothing carries over.
class RaceNormalTest : public RacePageTest {
 public:
  void SetUp() override {
    RacePageTest::SetUp();
    GP_RaceNormal::ResetStatics();
    page = new GP_RaceNormal();
  }
  void TearDown() override {
    delete page;
    GP_RaceNormal::ResetStatics();
    RacePageTest::TearDown();
  }
  // Frames of the nitro step with the nitro control held or not.
  void frames(int count, int dt, bool held) {
    page->m_nitro = held;
    for (int i = 0; i < count; ++i) page->HandleNitroHQ(dt);
  }
  VivozuVEEvent event(int row, int type, int controller) {
    return VivozuVEEvent{hud.Handle(row), type, controller, false};
  }
  void send(int row, int type, int controller) {
    VivozuVEEvent e = event(row, type, controller);
    page->ExecuteFlashEventRace(e, &state);
  }
  // The pad's words after one frame of latched changes.
  int held() {
    Game::s_pInstance->ProcessGamePads();
    return Game::s_pInstance->GetGamePadAction(GAMEPAD_ACTION_HELD, 0);
  }
  GP_RaceNormal* page = nullptr;
};

// One activation: 16 of gauge free gives level 0 for 3000 x f ms, taken smoothly, the last
// frame's share snapped away.
TEST_F(RaceNormalTest, NitroLevelsTable) {
  // Time runs down by level + 1 times the frame's dt, and each accepted press adds 3000. For the
  // second press: 3000 - 16 on the first press, - 16 on the release frame, then + 3000 - 2 x 16 at
  // level 1 gives 5936. The factor stretches the time but not the cost, so the tuned case still
  // uses 16 of gauge.
  struct Case {
    const char* name;
    float gauge, factor;
    int presses;          // presses, each released before the next
    int levelAfter;       // level after the presses
    int timeAfter;        // ms left after the presses' frames
    float gaugeAtEnd;     // after the time has run out
  };
  const Case cases[] = {
      {"16 free", 32, 1.0f, 1, 0, 3000 - 16, 16},
      {"16 free, tuned", 32, 1.5f, 1, 0, 4500 - 16, 16},
      {"second press", 48, 1.0f, 2, 1, 6000 - 16 - 16 - 2 * 16, 16},
      {"third press", 80, 1.0f, 3, 2, 9000 - 16 - 16 - 32 - 32 - 48, 32},
      {"fourth press does nothing", 80, 1.0f, 4, 2, 9000 - 16 - 16 - 32 - 32 - 48 - 48 - 48, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One page serves the whole table, so level, time and burst flag are put back by hand before
    // each case.
    GP_RaceNormal::ResetStatics();
    player->SetNitroLevel(NITRO_NONE);
    page->m_nitroTimeLeft = 0;
    page->m_nitroBurst = false;
    player->m_nitroTank = c.gauge;
    player->m_nitroDurationFactor = c.factor;
    for (int p = 0; p < c.presses; ++p) {
      frames(1, 16, true);
      // A new press needs a frame with the control up first. The last press gets none, so
      // timeAfter is read right after the frame that took it.
      if (p + 1 < c.presses) frames(1, 16, false);
    }
    EXPECT_EQ(player->GetNitroLevel(false), c.levelAfter);
    EXPECT_EQ(page->m_nitroTimeLeft, c.timeAfter);
    EXPECT_TRUE(page->m_nitroBurst);
    // Bounds the loop should the time never run down; the longest case, under 9000 ms at 48 a
    // frame, needs fewer than 200 frames.
    int guard = 0;
    while (page->m_nitroTimeLeft > 0 && guard++ < 2000) frames(1, 16, false);
    EXPECT_EQ(player->GetNitroLevel(false), -1);
    EXPECT_FLOAT_EQ(player->m_nitroTank, c.gaugeAtEnd);
    EXPECT_FALSE(page->m_nitroBurst);
  }
}

TEST_F(RaceNormalTest, NitroGaugeFallsOverTheActivation) {
  player->m_nitroTank = 32;
  player->m_nitroMinimalUse = 5;
  frames(1, 100, true);
  // With the first frame that makes 1500 of the 3000 ms, so half of the 16 has left the gauge: 32
  // - 8 = 24. A second use would have raised the level and added time.
  frames(14, 100, true);  // held: used once
  EXPECT_EQ(player->GetNitroLevel(false), 0);
  EXPECT_EQ(page->m_nitroTimeLeft, 1500);
  EXPECT_NEAR(player->m_nitroTank, 24.0f, 1e-3f);
  EXPECT_EQ(player->m_nitroMinimalUse, 0) << "the first level starts a new minimal use";
}

TEST_F(RaceNormalTest, EmptyGaugePlaysItsSoundOnceAndActivatesNothing) {
  player->m_nitroTank = 15.5f;
  frames(1, 16, true);
  frames(1, 16, false);
  frames(1, 16, true);  // still playing: not again
  EXPECT_EQ(world.sounds, (std::vector<std::string>{"3d 49"}));
  EXPECT_EQ(player->GetNitroLevel(false), -1);
  EXPECT_EQ(page->m_nitroTimeLeft, 0);
}

TEST_F(RaceNormalTest, FullGaugeStartsAdrenalineInsteadOfALevel) {
  Game::s_pInstance->m_pPostEffects = new PostEffects(GetGameDevice()->getSceneManager());
  // At this gauge the press goes to adrenaline, which sets level 2 at once and leaves the nitro
  // time at 0: it is paid for from the gauge, not by the clock.
  player->m_nitroTank = 96;
  frames(1, 16, true);
  EXPECT_TRUE(page->m_adrenaline);
  EXPECT_EQ(player->GetNitroLevel(false), 2);
  EXPECT_EQ(Game::s_pInstance->m_pPostEffects->GetCurrentEffect(), 6);
  EXPECT_EQ(world.adrenaline, (std::vector<std::string>{"on counted"}));
  EXPECT_EQ(page->m_nitroTimeLeft, 0);
  // Adrenaline drains 16 x (level + 1) x dt / 3000 per frame, one frame late.
  frames(2, 100, false);
  // One frame costs 16 x 3 x 100 / 3000 = 1.6, and just one of the two frames has been charged so
  // far.
  EXPECT_NEAR(player->m_nitroTank, 96.0f - 1.6f, 1e-3f);
  delete Game::s_pInstance->m_pPostEffects;
  Game::s_pInstance->m_pPostEffects = nullptr;
}

TEST_F(RaceNormalTest, BrakingEndsTheNitroAndSnapsTheGauge) {
  player->m_nitroTank = 40;
  frames(1, 100, true);
  frames(9, 100, false);  // 1000 ms: 16 / 3 taken
  EXPECT_NEAR(player->m_nitroTank, 40.0f - 16.0f / 3.0f, 1e-3f);
  // The 2000 ms still left are dropped instead of running out. HandleBreak also passes the flag on
  // to the pad, as bit 2.
  page->m_brake = true;
  page->HandleBreak();
  frames(1, 100, false);
  EXPECT_EQ(page->m_nitroTimeLeft, 0);
  EXPECT_EQ(player->GetNitroLevel(false), -1);
  EXPECT_FLOAT_EQ(player->m_nitroTank, 35.0f);  // 34.67 snapped up
  EXPECT_EQ(held() & 2, 2);
}

// No nitro step runs here: HandleBreak alone ends the adrenaline, in the same call that handles
// the brake.
TEST_F(RaceNormalTest, AnyBrakeChangeStopsAdrenaline) {
  page->AdrenalineStart();
  page->m_brake = true;
  page->HandleBreak();
  EXPECT_FALSE(page->m_adrenaline);
  EXPECT_EQ(world.adrenaline, (std::vector<std::string>{"on counted", "off"}));
}

TEST_F(RaceNormalTest, ControlTypeThreeSteersWithTheTwoButtons) {
  profile().m_controlType = 3;
  // In this layout the brake button gives bit 4, left, and the nitro button bit 8, right, while
  // the brake and nitro flags stay false. Types 4 and 10 both press, 6 and 9 both let go.
  send(HUD_BTN_BRAKE, 4, 0);
  send(HUD_BTN_NITRO, 10, 1);
  page->ExecuteGPUpdate(16);
  EXPECT_EQ(held(), 4 | 8);
  EXPECT_FALSE(page->m_brake);
  EXPECT_FALSE(page->m_nitro);
  send(HUD_BTN_BRAKE, 6, 0);
  send(HUD_BTN_NITRO, 9, 1);
  page->ExecuteGPUpdate(16);
  EXPECT_EQ(held(), 0);
  // No half-screen icon in this layout.
  EXPECT_TRUE(hud.log.empty());
}

TEST_F(RaceNormalTest, ButtonsLatchOnlyTheirChanges) {
  profile().m_controlType = 0;
  send(HUD_BTN_PEDAL, 4, 0);
  send(HUD_BTN_PEDAL_BRAKE, 4, 1);
  page->ExecuteGPUpdate(16);
  EXPECT_EQ(held(), 1 | 2);
  page->ExecuteGPUpdate(16);
  EXPECT_EQ(held(), 1 | 2);
  // Lifting the second finger drops bit 2 and leaves the first finger's throttle held.
  send(HUD_BTN_PEDAL_BRAKE, 7, 1);
  page->ExecuteGPUpdate(16);
  EXPECT_EQ(held(), 1);
}

TEST_F(RaceNormalTest, TheNitroControlHeldIsTheHubsNitroFlagEveryFrame) {
  profile().m_controlType = 0;
  send(HUD_BTN_NITRO, 4, 0);
  page->ExecuteGPUpdate(16);
  ASSERT_TRUE(page->m_nitro);
  EXPECT_TRUE(Game::s_pInstance->m_nitroHeld);
  send(HUD_BTN_NITRO, 7, 0);
  page->ExecuteGPUpdate(16);
  EXPECT_FALSE(page->m_nitro);
  EXPECT_FALSE(Game::s_pInstance->m_nitroHeld);
}

TEST_F(RaceNormalTest, WheelFingerIsIgnoredOnOtherButtonsInWheelLayout) {
  profile().m_controlType = 2;
  // Controller 2 now holds the wheel, so its events on the brake and nitro buttons are dropped,
  // while controller 3 can still brake.
  send(HUD_STEERING_WHEEL, 4, 2);
  send(HUD_BTN_BRAKE, 10, 2);
  send(HUD_BTN_NITRO, 10, 2);
  EXPECT_TRUE(page->m_wheelHeld);
  EXPECT_FALSE(page->m_brake);
  EXPECT_FALSE(page->m_nitro);
  send(HUD_BTN_BRAKE, 4, 3);
  EXPECT_TRUE(page->m_brake);
}

TEST_F(RaceNormalTest, AFingerThatSlidOffTheWheelReleasesItAnywhere) {
  profile().m_controlType = 2;
  send(HUD_STEERING_WHEEL, 4, 1);
  // The HUD event names the finger but carries no position; the coordinates come through
  // ExecuteTouch under the same id.
  page->ExecuteTouch(TOUCH_EVENT_PRESS, 100, 50, 1);
  page->ExecuteGPUpdate(16);
  EXPECT_TRUE(page->m_wheelSent);
  send(HUD_STEERING_WHEEL, 9, 1);  // rolled out
  send(HUD_BTN_BRAKE, 6, 1);       // lifted over the brake
  EXPECT_FALSE(page->m_wheelHeld);
  EXPECT_EQ(page->m_wheelTouchId, -1);
  EXPECT_FALSE(page->m_wheelLeft);
  // The release must reach the next frame too: without it the graphic would stay turned and the
  // car would keep steering.
  page->ExecuteGPUpdate(16);
  EXPECT_FLOAT_EQ(hud.rotations.back(), 0.0f);
  EXPECT_FLOAT_EQ(player->m_steeringWheelInput, 0.0f);
}

TEST_F(RaceNormalTest, WheelAngleIsTheAsinOfTheClampedDirection) {
  page->m_wheelScaleX = page->m_wheelScaleY = 1.0f;
  page->m_wheelCenterX = 100;
  page->m_wheelCenterY = 100;
  send(HUD_STEERING_WHEEL, 4, 0);
  // (30, 30) has length 42.43, so the x part of the unit vector is 0.7071. That is the steering
  // input, and the graphic turns by its asin, 0.785 radians.
  page->ExecuteTouch(TOUCH_EVENT_PRESS, 132, 130, 0);  // (30, 30) after the 2 px nudge
  page->HandleSteeringWheel();
  const float s = std::sqrt(0.5f);
  EXPECT_NEAR(player->m_steeringWheelInput, s, 1e-5f);
  EXPECT_NEAR(hud.rotations.back(), std::asin(s), 1e-5f);
  page->ExecuteTouch(TOUCH_EVENT_MOVE, 102, 100, 0);  // at the centre: a zero vector stays zero
  page->HandleSteeringWheel();
  EXPECT_FLOAT_EQ(player->m_steeringWheelInput, 0.0f);
}

TEST_F(RaceNormalTest, HalfScreenIconFollowsTheFingerInsideItsButton) {
  Game::NATIVE_SCREEN_WIDTH = 960;
  Game::NATIVE_SCREEN_HEIGHT = 640;
  // The finger at (480, 320) on a 960 x 640 screen is at (240, 160) in movie pixels; less the
  // button's (100, 200) that leaves (140, -40). Translations are in twentieths of a pixel, so 2000
  // means 100.
  hud.translation["52"] = {2000, 4000};  // the button at (100, 200) movie pixels
  send(HUD_BTN_BRAKE, 4, 3);
  page->ExecuteTouch(TOUCH_EVENT_PRESS, 480, 320, 3);
  page->HandleBreak();
  EXPECT_EQ(hud.log, (std::vector<std::string>{"52.halfScreenButtonGotEvent", "54 at 140,-40"}));
}

TEST_F(RaceNormalTest, TwoCameraClicksWithinASecondSwitchOnceAndSave) {
  profile().SetCameraUsed(0);
  Game::s_pInstance->m_gameTime = 5000;
  page->m_cameraSwitch = true;
  page->UpdateCameraMode();
  EXPECT_EQ(profile().GetCameraUsed(), 1);
  EXPECT_EQ(Game::GetCamera() ? Game::GetCamera()->m_presetIndex : 3, 3);
  Game::s_pInstance->m_gameTime = 5999;
  // At 999 ms after the switch the click is thrown away: the request is cleared, not kept for
  // later, and the mode stays 1.
  page->m_cameraSwitch = true;
  page->UpdateCameraMode();
  EXPECT_FALSE(page->m_cameraSwitch);
  EXPECT_EQ(profile().GetCameraUsed(), 1);
  Game::s_pInstance->m_gameTime = 7000;
  // The modes cycle 1, 2, 0, 1, and clicks exactly 1000 ms apart are accepted.
  for (int expected : {2, 0, 1}) {
    page->m_cameraSwitch = true;
    page->UpdateCameraMode();
    EXPECT_EQ(profile().GetCameraUsed(), expected);
    Game::s_pInstance->m_gameTime += 1000;
  }
  // Saved each time: the main profile file holds the last mode.
  Game::GetProfileManager()->SetCurrentProfile(0);
  Game::GetProfileManager()->SetCurrentProfile(1);
  EXPECT_EQ(profile().GetCameraUsed(), 1);
}

TEST_F(RaceNormalTest, PauseMenuNavigationCallsTheMenuRoot) {
  state.m_igmMode = GS_Race::IGM_MENU;
  for (int bit : {1, 2, 4, 8, 0x8000}) {
    // The page acts on the released word, so each bit goes down for one pad step and up for the
    // next before the page is asked.
    Game::s_pInstance->GamePadEvt(true, bit, 0);
    Game::s_pInstance->ProcessGamePads();
    Game::s_pInstance->GamePadEvt(false, bit, 0);
    Game::s_pInstance->ProcessGamePads();
    page->ExecuteGamePad(GAMEPAD_ACTION_RELEASED, 0);
  }
  EXPECT_EQ(hud.menu, (std::vector<std::string>{"onUp", "onDown", "onLeft", "onRight", "onEnter"}));
}

TEST_F(RaceNormalTest, CloseKeepsAdrenalineOnlyForTheJumpAndTheTakedown) {
  // sceneCall is the switch-off sent to the scene, apart from the page's own flag. Menu 32 leaves
  // both on, 30 keeps the flag but turns the scene off, and 29 and 33 drop both.
  const struct {
    int menu;
    bool kept;
    const char* sceneCall;
  } cases[] = {{32, true, nullptr}, {30, true, "off"}, {29, false, "off"}, {33, false, "off"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.menu);
    world.adrenaline.clear();
    page->m_adrenaline = true;
    setMenu(c.menu);
    page->ExecuteGPClose();
    EXPECT_EQ(page->m_adrenaline, c.kept);
    EXPECT_EQ(world.adrenaline.size(), c.sceneCall ? 1u : 0u);
  }
  // Back from the takedown view: level 2 and the scene's mode without a second count.
  world.adrenaline.clear();
  page->m_adrenaline = true;
  page->ExecuteGPInit();
  EXPECT_EQ(player->GetNitroLevel(false), 2);
  EXPECT_EQ(world.adrenaline, (std::vector<std::string>{"on"}));
}

TEST_F(RaceNormalTest, InitLatchesFingersStillOnTheControls) {
  // A finger has to be down as well as on a control to latch it. Init passes the pedal to the pad
  // itself: bit 1 is held with no update in between.
  hud.down[0] = hud.down[2] = true;
  hud.on[0] = hud.Handle(HUD_BTN_PEDAL);
  hud.on[1] = hud.Handle(HUD_BTN_BRAKE);  // not down
  hud.on[2] = hud.Handle(HUD_BTN_NITRO2);
  page->ExecuteGPInit();
  EXPECT_TRUE(page->m_pedal);
  EXPECT_FALSE(page->m_brake);
  EXPECT_TRUE(page->m_nitro);
  EXPECT_EQ(held(), 1);
  setMenu(29);
  // Closing frees the pad although no release event came; otherwise the throttle would stay on
  // into the next page.
  page->ExecuteGPClose();
  EXPECT_EQ(held(), 0);
}

}  // namespace
}  // namespace racetest
