// The race pages on the sample HUD movie ("hud.swf") played by the Flash manager: touches
// become the movie's events, which reach the normal racing page as the race state hands
// them on; the wheel is turned and the icons moved on the movie's own characters, and the
// tutorial's texts land in the panel's fields.
#include <cmath>

#include "../../menu/flash/flash_manager_fixture.h"
#include "game/profile/ProfileManager.h"
#include "game/race/GP_RaceNormal.h"
#include "game/race/GP_RaceStart.h"
#include "game/race/GS_Race.h"
#include "game/race/RacePageWorld.h"
#include "menu/flash/VivozuVE.h"
#include "swfcore/display/character.h"

namespace {

// Plays the HUD movie for real and checks both directions between it and the race pages. A touch
// goes to the Flash manager, the movie answers with events, and RaceEvents hands them to the page
// under test, which also gets the raw touch for its coordinates. In return the pages turn, move
// and fill the movie's characters, found through the handles that SetUp stores in the race state.
// A test has to set events.page before it touches, since events without a page are dropped.
const int FLASH_HUD = 8;

// Creating and destroying are emptied, so the state can be pushed and popped without building or
// freeing a whole race.
class HudRace : public GS_Race {
 public:
  void StateCreate() override {}
  void StateDestroy(bool) override {}
};

// The race state's hand-on of the HUD's events to the current page.
class RaceEvents : public VivozuVE::EventListener {
 public:
  // The movie's event is marked consumed only if the page says it handled it; with no page set it
  // passes through untouched.
  void OnEvent(VivozuVE::Event& e) override {
    VivozuVEEvent event{e.character, e.type, e.controller, false};
    if (page) page->ExecuteFlashEventRace(event, race);
    if (event.handled) e.consumed = true;
  }
  void OnFSCommand(const char*, const char*) override {}
  GP_Base* page = nullptr;
  GS_Race* race = nullptr;
};

class RaceHudMovieTest : public flashtest::FlashManagerTest {
 public:
  // The movie runs one update before its characters are looked up, and the handles are filled
  // before the state is pushed and events are connected, so no page meets an empty handle table.
  void SetUp() override {
    FlashManagerTest::SetUp();
    enter(28);
    hud = movieOf(FLASH_HUD);
    ASSERT_NE(hud, nullptr);
    swf()->SWFUpdate(16);
    for (int i = 0; i < HUD_COUNT; ++i) race.m_hudHandles[i] = hud->Find(aHUD_HANDLES[i]);
    ASSERT_NE(race.m_hudHandles[HUD_BTN_PEDAL], nullptr);
    Game::GetStateStack()->PushState(&race);
    events.race = &race;
    hud->SetEventListener(&events);
    GP_RaceNormal::ResetStatics();
  }
  // The listener is a member of the test and dies with it, so the movie gets itself back as
  // listener. hud is null if SetUp stopped before finding the movie, as TearDown still runs then.
  void TearDown() override {
    Game::GetStateStack()->PopAllStates();
    if (hud) hud->SetEventListener(hud);
    FlashManagerTest::TearDown();
  }
  // The movie and the page get the same touch, movie first, and then one 16 ms frame each. The pad
  // words still need held() afterwards.
  void touch(eTouchEvents type, int x, int y, int pointer, GP_RaceNormal& page) {
    swf()->SWFDispatchTouchEvent(type, x, y, pointer);
    page.ExecuteTouch(type, x, y, pointer);
    swf()->SWFUpdate(16);
    page.ExecuteGPUpdate(16);
  }
  int held() {
    Game::s_pInstance->ProcessGamePads();
    return Game::s_pInstance->GetGamePadAction(GAMEPAD_ACTION_HELD, 0);
  }
  FlashFXHandler* hud = nullptr;
  HudRace race;
  RaceEvents events;
};

TEST_F(RaceHudMovieTest, TouchesOnThePedalHoldThrottle) {
  GP_RaceNormal page;
  events.page = &page;
  page.ExecuteGPInit();
  touch(TOUCH_EVENT_PRESS, 440, 280, 0, page);  // inside "hud.btn_pedal"
  EXPECT_TRUE(page.m_pedal);
  EXPECT_EQ(held() & 1, 1);
  touch(TOUCH_EVENT_MOVE, 445, 285, 0, page);
  EXPECT_EQ(held() & 1, 1);
  touch(TOUCH_EVENT_RELEASE, 445, 285, 0, page);
  EXPECT_FALSE(page.m_pedal);
  EXPECT_EQ(held() & 1, 0);
}

TEST_F(RaceHudMovieTest, AFingerSlidingOffTheWheelAndLiftedOverTheBrakeReleasesIt) {
  Game::GetProfileManager()->SetCurrentProfile(1);
  Game::GetProfileManager()->GetCurrentProfile()->m_controlType = 2;
  GP_RaceNormal page;
  events.page = &page;
  page.ExecuteGPInit();
  touch(TOUCH_EVENT_PRESS, 60, 250, 1, page);  // on the wheel
  EXPECT_TRUE(page.m_wheelHeld);
  EXPECT_TRUE(page.m_wheelSent);
  // The same pointer stays down over all three places. As it began on the wheel, reaching the
  // brake must not brake, and lifting it there must free the wheel.
  touch(TOUCH_EVENT_MOVE, 200, 280, 1, page);  // off it
  touch(TOUCH_EVENT_MOVE, 330, 280, 1, page);  // over the brake
  touch(TOUCH_EVENT_RELEASE, 330, 280, 1, page);
  EXPECT_FALSE(page.m_wheelHeld);
  EXPECT_EQ(page.m_wheelTouchId, -1);
  EXPECT_FALSE(page.m_brake);
  EXPECT_EQ(held() & 2, 0);
}

// A column's length is the scale and the angle of the first column is the rotation, so both can be
// read back from the matrix. The angle is set, not added to the old one.
TEST_F(RaceHudMovieTest, RotateKeepsTheScalesAndTheTranslation) {
  swfcore::character* wheel = race.m_hudHandles[HUD_STEERING_WHEEL];
  ASSERT_NE(wheel, nullptr);
  swfcore::matrix m = wheel->get_matrix();
  m.set_scale_rotation(1.5f, 1.5f, 0.0f);
  wheel->set_matrix(m);
  const float tx = wheel->get_matrix().m_[0][2], ty = wheel->get_matrix().m_[1][2];
  GP_RaceNormal::rotateCh(wheel, 0.5f);
  const swfcore::matrix& r = wheel->get_matrix();
  EXPECT_NEAR(std::sqrt(r.m_[0][0] * r.m_[0][0] + r.m_[1][0] * r.m_[1][0]), 1.5f, 1e-5f);
  EXPECT_NEAR(std::sqrt(r.m_[0][1] * r.m_[0][1] + r.m_[1][1] * r.m_[1][1]), 1.5f, 1e-5f);
  EXPECT_NEAR(std::atan2(r.m_[1][0], r.m_[0][0]), 0.5f, 1e-5f);
  EXPECT_FLOAT_EQ(r.m_[0][2], tx);
  EXPECT_FLOAT_EQ(r.m_[1][2], ty);
  // A mirrored x scale stays mirrored.
  m.set_scale_rotation(-2.0f, 1.0f, 0.0f);
  wheel->set_matrix(m);
  GP_RaceNormal::rotateCh(wheel, 0.0f);
  EXPECT_FLOAT_EQ(wheel->get_matrix().m_[0][0], -2.0f);
  EXPECT_FLOAT_EQ(wheel->get_matrix().m_[1][1], 1.0f);
}

TEST_F(RaceHudMovieTest, TheNitroIconSitsUnderTheFinger) {
  Game::NATIVE_SCREEN_WIDTH = 480;
  Game::NATIVE_SCREEN_HEIGHT = 320;
  GP_RaceNormal page;
  events.page = &page;
  page.ExecuteGPInit();
  touch(TOUCH_EVENT_PRESS, 420, 190, 2, page);  // inside "hud.btn_nitro" at (400, 170)
  ASSERT_TRUE(page.m_nitro);
  swfcore::character* icon = race.m_hudHandles[HUD_BTN_NITRO_ICON];
  ASSERT_NE(icon, nullptr);
  // Icon position in its button: the finger minus the button's place.
  EXPECT_FLOAT_EQ(icon->get_matrix().m_[0][2], 20.0f * 20);
  EXPECT_FLOAT_EQ(icon->get_matrix().m_[1][2], 20.0f * 20);
}

TEST_F(RaceHudMovieTest, TutorialTextsAppearInThePanel) {
  Game::GetProfileManager()->SetCurrentProfile(1);
  GP_RaceStart start;
  start.m_tutorialTexts.clear();
  ASSERT_TRUE(start.Tutorial());
  // Texts come in pairs, title and body. The first page shows the first pair, and the second pair
  // must not appear yet.
  start.m_tutorialTexts = {"Steering", "Tilt to steer", "Nitro", "Tap to boost"};
  start.SetMessages();
  swf()->SWFUpdate(16);
  EXPECT_STREQ(hud->GetText("menu_Tutorial.mc_title.mc_title_text.tf"), "Steering");
  EXPECT_STREQ(hud->GetText("menu_Tutorial.txt_tutorial_Info.txt_label"), "Tilt to steer");
  swfcore::character* panel = hud->Find("menu_Tutorial");
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->get_visible());
  swfcore::character* pad = hud->Find("menu_Tutorial.pad");
  ASSERT_NE(pad, nullptr);
  EXPECT_FALSE(pad->get_visible());
}

}  // namespace
