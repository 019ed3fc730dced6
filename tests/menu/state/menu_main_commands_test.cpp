// The main-menu state as the current state of the hub's state stack: the menu passage,
// the back key's 500 ms guard, the button table, the back button per menu and the
// natives' guard against other states.
#include <gtest/gtest.h>

#include <cstring>

#include "../../platform/state/HubDoubles.h"
#include "menu/FlashDataBase.h"
#include "menu/flash/FlashFXData.h"
#include "menu/garage/GarageManager.h"
#include "menu/natives/FrontEndNatives.h"
#include "menu/pages/GP_Vehicle.h"
#include "menu/state/GS_MenuMain.h"
#include "platform/AppCallbacks.h"
#include "swfcore/as/as_environment.h"
#include "swfcore/as/as_value.h"

using namespace kestrtest;

namespace {

// The clock counts microseconds and moves only when a test adds to it, so 400000 is 400 ms however
// long the test really takes.
uint64_t s_micros = 0;
uint64_t TestClock() { return s_micros; }

// Rows 3 and 1 of the state table hold the main-menu state and a plain one. A change between menus
// of the same row shows in Current() at once, while a change to the other row waits for
// DoStateChange.
class MenuMainCommandsTest : public HubFixture {
 protected:
  void SetUp() override {
    HubFixture::SetUp();
    menus.states[3] = {&menu, false};
    menus.states[1] = {&plain, false};
    for (int m = 3; m <= 41; ++m) menus.menus[m].stateRow = 3;
    // Menus 19 and 24 are moved to the plain state after the loop, which would otherwise put them
    // back on row 3.
    menus.menus[19].stateRow = 1;
    menus.menus[24].stateRow = 1;
    s_micros = 5000000;
    SetFrontEndWallClock(TestClock);
    // The first read starts the millisecond count, so it comes after the clock is installed. The
    // guard and the keys are globals and are cleared so that an earlier test's press cannot count
    // here.
    GetCurrentTimeMiliseconds();
    WaitTimeForBack = 0;
    clearKeys();
  }
  void TearDown() override {
    SetFrontEndWallClock(nullptr);
    HubFixture::TearDown();
  }
  // SetCurrentMenu asks for the menu and DoStateChange carries out the change, so the menu's state
  // is on the stack when this returns.
  void Enter(int m) {
    Game::SetCurrentMenu(eMenus(m), true);
    stack()->DoStateChange();
  }
  int Current() { return stack()->m_currentMenu; }
  // The button's name travels through entry 0 of the Flash database; the event itself carries an
  // empty data object. The name therefore has to be written before the event is sent.
  void Click(const char* button) {
    Game::GetFlashDB()->WriteToDB<const char*>(0, button);
    swfcore::FlashFXData data;
    menu.StateOnSetGameData("buttonClick", data);
  }
  GS_MenuMain menu;
  BaseState plain;
};

TEST_F(MenuMainCommandsTest, ThePassageMenuLeadsToTheMainMenuWithinOneUpdate) {
  Enter(3);
  ASSERT_EQ(stack()->GetStatePtr(), &menu);
  Frame(16);
  EXPECT_EQ(Current(), 5);
}

// The second press comes 400 ms after the accepted one and is refused, the third 600 ms after it
// and is taken. The third would fail if a refused press restarted the wait, being only 200 ms
// after the second.
TEST_F(MenuMainCommandsTest, BackPressedTwiceWithin500MsRunsTheBackActionOnce) {
  Enter(12);
  s_micros += 10000000;
  notifyKeyPressed(4);
  Frame(16);
  EXPECT_EQ(Current(), 11);
  Enter(12);
  s_micros += 400000;
  notifyKeyPressed(4);
  Frame(16);
  EXPECT_EQ(Current(), 12) << "400 ms after the last accepted back";
  s_micros += 200000;
  notifyKeyPressed(4);
  Frame(16);
  EXPECT_EQ(Current(), 11);
}

// Installing the clock again restarts the count, so the press arrives at 0 ms. It must not be
// mistaken for a press within 500 ms of an earlier one at time 0.
TEST_F(MenuMainCommandsTest, TheFirstBackOfARunIsTakenAtTheClocksFirstMillisecond) {
  SetFrontEndWallClock(TestClock);  // a run's clock starts at its first read: this press
  Enter(12);
  notifyKeyPressed(4);
  Frame(16);
  EXPECT_EQ(Current(), 11);
}

// The wait has to be longer than 500 ms: after a press at 0, 500 is refused and 501 taken; after
// one at 200, 700 is refused. After the restart 0 is taken again, although the last accepted press
// was at 501.
TEST(RepeatedPressTest, EachGuardTakesItsFirstPressThenOneEvery500Ms) {
  SetFrontEndWallClock(TestClock);
  unsigned back = 0, pad = 0;
  EXPECT_TRUE(TakeRepeatedPress(back, 0)) << "the first press, at the clock's start";
  EXPECT_FALSE(TakeRepeatedPress(back, 500));
  EXPECT_TRUE(TakeRepeatedPress(pad, 200)) << "another guard's first press";
  EXPECT_TRUE(TakeRepeatedPress(back, 501));
  EXPECT_FALSE(TakeRepeatedPress(pad, 700));
  SetFrontEndWallClock(TestClock);
  EXPECT_TRUE(TakeRepeatedPress(back, 0)) << "a restarted clock starts a new run";
  SetFrontEndWallClock(nullptr);
}

// A button can depend on the menu it is pressed in: btn_free_view leads from 11 to 12 but changes
// nothing in 15. Equal numbers in a row mean that the click has no effect on the menu.
TEST_F(MenuMainCommandsTest, ButtonsSelectTheirMenus) {
  struct Case {
    const char* button;
    int before, after;
  } cases[] = {
      {"btnOptions", 5, 18},    {"btnCareer", 5, 7},      {"btnQuickRace", 5, 21}, {"btn_i", 5, 23},
      {"btnMultiplayer", 5, 8}, {"btn_free_view", 11, 12}, {"btn_free_view", 15, 15}, {"BtnTrack", 5, 5},
      {"btn_CarSelect", 7, 15}, {"btn_normal_race", 21, 10}, {"btn_drift_challenge", 21, 10},
  };
  for (const Case& c : cases) {
    Enter(c.before);
    Click(c.button);
    EXPECT_EQ(Current(), c.after) << c.button << " in menu " << c.before;
  }
}

TEST_F(MenuMainCommandsTest, TheGarageButtonReadiesTheGarageManagerAndOpensTheGarage) {
  // Drops any instance left over, so that the one found after the click was made by it.
  GarageManager::ManageInstance(true);
  Enter(5);
  Click("btnGarage");
  // Menu 19 belongs to the other state, so the click only sets the target; the current menu would
  // change at the next DoStateChange.
  EXPECT_EQ(stack()->m_targetMenu, 19) << "the garage, in the plain state";
  GarageManager* garage = GarageManager::PeekInstance();
  ASSERT_NE(garage, nullptr) << "made when needed";
  EXPECT_TRUE(garage->m_placeCars) << "the next 3D load parks the owned cars";
  GarageManager::ManageInstance(true);
}

TEST_F(MenuMainCommandsTest, RaceTypeButtonsSetTheRaceTypeAndExitAsksForConfirmation) {
  Enter(21);
  Click("btn_time_attack");
  EXPECT_EQ(Game::s_pInstance->m_raceType, eRaceType(2));
  Enter(5);
  // Cleared first so that the click alone can account for the flag being set.
  Game::s_pInstance->m_pendingConfirmation = false;
  Click("btn_exit");
  EXPECT_EQ(Current(), 23);
  EXPECT_TRUE(Game::s_pInstance->m_pendingConfirmation);
}

// In menus 18 and 21 this button does nothing, which the last two rows pin down.
TEST_F(MenuMainCommandsTest, TheBackButtonLeavesEachMenuForItsOwnParent) {
  const int rows[][2] = {{7, 5}, {12, 11}, {13, 11}, {14, 11}, {16, 15}, {17, 15}, {41, 5}, {18, 18}, {21, 21}};
  for (const auto& row : rows) {
    Enter(row[0]);
    Click("btn_back");
    EXPECT_EQ(Current(), row[1]) << "back from " << row[0];
  }
}

TEST_F(MenuMainCommandsTest, ACarChangeUnderWayIgnoresAnotherNextVehicle) {
  Enter(11);
  menu.m_carChangeBusy = true;
  menu.m_selectedPos = 3;
  Click("btn_next_vehicle");
  Click("btn_previous_vehicle");
  EXPECT_EQ(menu.m_selectedPos, 3);
  EXPECT_TRUE(menu.m_carChangeBusy);
}

// The same native is called twice: under the plain state it must find no main menu and return
// without effect, and from menu 4 it goes on to menu 5.
TEST_F(MenuMainCommandsTest, FrontEndNativesDoNothingUnlessTheMainMenuStateIsCurrent) {
  swfcore::as_value result;
  swfcore::fn_call call(&result, nullptr, nullptr, nullptr, 0, 0, "Splash_Sreen_Release");
  Enter(19);  // the plain state
  ASSERT_EQ(stack()->GetStatePtr(), &plain);
  NativeSplashSreenRelease(call);
  // Carries out any change the native might have requested, so that a wrong request would show in
  // the next check.
  stack()->DoStateChange();
  EXPECT_EQ(Current(), 19);
  EXPECT_EQ(CurrentMenuMain(), nullptr);
  Enter(4);
  EXPECT_EQ(CurrentMenuMain(), &menu);
  NativeSplashSreenRelease(call);
  EXPECT_EQ(Current(), 5);
}

TEST_F(MenuMainCommandsTest, TheTransitionPageHandsOverToTheCarSelectionWhenTheFlightEnds) {
  Enter(10);
  // The offset starts away from zero so that its reset can be seen. The page is not handed the
  // menu and has to reach it as the current state.
  menu.m_cameraOffset = strova::core::vector3df(3, 4, 5);
  GP_Vehicle_Trans page;
  page.ExecuteOnCamAnimEnd();
  EXPECT_EQ(Current(), 11);
  EXPECT_EQ(menu.m_cameraOffset, strova::core::vector3df(0, 0, 0));
}

// With the press at (100, 200), the move to (140, 230) gives (40, 30). Measured from the previous
// move at (110, 190) it would give (30, 40).
TEST_F(MenuMainCommandsTest, TheFreeCameraDragIsMeasuredFromThePressPointAndDropsOnRelease) {
  GP_Vehicle page;
  page.ExecuteTouch(TOUCH_EVENT_PRESS, 100, 200, 0);
  page.ExecuteTouch(TOUCH_EVENT_MOVE, 110, 190, 0);
  EXPECT_EQ(GP_Vehicle::s_dragOffset[0], 10.0f);
  EXPECT_EQ(GP_Vehicle::s_dragOffset[1], -10.0f);
  page.ExecuteTouch(TOUCH_EVENT_MOVE, 140, 230, 0);
  EXPECT_EQ(GP_Vehicle::s_dragOffset[0], 40.0f) << "from the press point, not the last move";
  EXPECT_EQ(GP_Vehicle::s_dragOffset[1], 30.0f);
  page.ExecuteTouch(TOUCH_EVENT_RELEASE, 140, 230, 0);
  EXPECT_EQ(GP_Vehicle::s_dragOffset[0], 0.0f);
  EXPECT_EQ(GP_Vehicle::s_dragOffset[1], 0.0f);
}

// The full share is five stars per event: 40 of 100 is 40 percent, and 7 of 15 is 46.67, cut to
// 46.
TEST(FrontEndNatives, TheCareerStarShareIsWholePercentAndZeroWithoutEvents) {
  EXPECT_EQ(CareerStarPercent(40, 20), 40);
  EXPECT_EQ(CareerStarPercent(7, 3), 46) << "integer division";
  EXPECT_EQ(CareerStarPercent(5, 0), 0) << "no events";
}

// The vertical way adds up over the moves, 4 and then 8 pixels, and is used up once it passes the
// threshold: 12 gives a pitch speed of 2.4 and m_dragY returns to 0. The turntable takes the way
// since the last move, 124 - 104 = 20, divided by 4.
TEST_F(MenuMainCommandsTest, CarouselDragsTurnAndPitchOnlyPastTheirThresholds) {
  Enter(12);  // the free view takes touches over the whole height
  menu.m_spinner.m_direction = 1;
  menu.HandleMenuVehicle(TOUCH_EVENT_PRESS, 100, 100, 0);
  EXPECT_TRUE(menu.m_spinner.m_held);
  menu.HandleMenuVehicle(TOUCH_EVENT_MOVE, 104, 104, 0);
  EXPECT_EQ(menu.m_pitchSpeed, 0.0f) << "4 pixels down";
  EXPECT_FALSE(menu.m_spinner.m_dragged) << "4 pixels across";
  menu.HandleMenuVehicle(TOUCH_EVENT_MOVE, 124, 112, 0);
  EXPECT_FLOAT_EQ(menu.m_pitchSpeed, 2.4f) << "12 pixels down in all";
  EXPECT_EQ(menu.m_dragY, 0);
  EXPECT_TRUE(menu.m_spinner.m_dragged);
  EXPECT_FLOAT_EQ(menu.m_spinner.m_speed, 5.0f) << "20 pixels over the divisor 4";
  menu.HandleMenuVehicle(TOUCH_EVENT_MOVE, 100, 112, 0);
  EXPECT_EQ(menu.m_spinner.m_speed, 0.0f) << "a change of direction stops the turntable";
  EXPECT_EQ(menu.m_spinner.m_direction, 0);
  menu.HandleMenuVehicle(TOUCH_EVENT_RELEASE, 100, 112, 0);
  EXPECT_FALSE(menu.m_spinner.m_held);
  EXPECT_FLOAT_EQ(menu.m_spinner.m_minSpeed, 0.19634954f);
}

// In menu 11 a press at a tenth of the screen height is ignored and one at half height is taken,
// unlike the free view of menu 12.
TEST_F(MenuMainCommandsTest, TouchesOutsideTheTurntableBandStartNoDrag) {
  Enter(11);
  const int h = Game::NATIVE_SCREEN_HEIGHT;
  ASSERT_GT(h, 0);
  menu.HandleMenuVehicle(TOUCH_EVENT_PRESS, 100, h / 10, 0);
  EXPECT_FALSE(menu.m_spinner.m_held);
  menu.HandleMenuVehicle(TOUCH_EVENT_PRESS, 100, h / 2, 0);
  EXPECT_TRUE(menu.m_spinner.m_held);
}

TEST_F(MenuMainCommandsTest, APadWordWithTwoBitsMovesNothingAndOneBitChangesTheCar) {
  Enter(11);
  menu.m_carCount = 10;
  menu.m_selectedPos = 3;
  // Each event is processed before the next one is sent, so that the press and the release are
  // seen as separate changes.
  auto release = [this](int mask) {
    game->GamePadEvt(true, mask, 0);
    game->ProcessGamePads();
    game->GamePadEvt(false, mask, 0);
    game->ProcessGamePads();
  };
  // The word is 5, which equals no single button's bit, so no car change follows.
  release(4 | 1);  // left and up together
  EXPECT_EQ(menu.m_selectedPos, 3);
  release(4);  // left: the previous car
  EXPECT_EQ(menu.m_selectedPos, 2);
  release(8);
  EXPECT_EQ(menu.m_selectedPos, 3);
  Enter(4);
  // Two bits again, but the title screen does not look at which buttons they are.
  release(0x8000 | 2);
  EXPECT_EQ(Current(), 5) << "on the title screen any release goes on";
}

// The ids 0 and 13 lie just outside the valid range 1 to 12. The answer is an empty string and not
// null, so callers can use it as text.
TEST(FrontEndNatives, TrackTextsOutsideTheTwelveTracksAreEmpty) {
  for (int id : {0, 13, -1, 1000000}) {
    EXPECT_STREQ(TrackNameText(id), "") << id;
    EXPECT_STREQ(TrackCountryText(id), "") << id;
  }
}

TEST(FrontEndNatives, TheTableRegistersTheProfileResetFirstAndEachNameOnce) {
  ASSERT_GT(FrontEndNativeCount(), 0);
  EXPECT_STREQ(FrontEndNativeName(0), "resetProfile");
  for (int i = 0; i < FrontEndNativeCount(); ++i) {
    EXPECT_NE(FrontEndNative(i), nullptr);
    // Starting at i + 1 compares each pair of names once and never a name with itself.
    for (int j = i + 1; j < FrontEndNativeCount(); ++j) EXPECT_STRNE(FrontEndNativeName(i), FrontEndNativeName(j));
  }
  // One past the last entry gives null, which marks the end of the table.
  EXPECT_EQ(FrontEndNativeName(FrontEndNativeCount()), nullptr);
}

}  // namespace
