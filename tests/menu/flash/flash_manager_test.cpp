// Menu changes over the game's own menu and Flash tables with the sample menu movies: the
// movies kept and their script state, shared files, planes that load without showing,
// the capture of pointers, the state numbers around a camera transition, pad keys, the
// information menu's confirmation and a full house of movie slots.
#include <kestrhost/log_capture.h>

#include <algorithm>
#include <cstring>

#include "flash_manager_fixture.h"
#include "game/camera/Camera.h"
#include "support/game/CameraScene.h"
#include "menu/CameraInfo.h"
#include "menu/MenuData.h"

using flashtest::FlashManagerTest;

namespace {

// Looks for the exact recorded text, arguments included, and ignores other calls in the list.
// Tests that must rule out further calls compare the whole vector instead.
bool has(const std::vector<std::string>& calls, const std::string& call) {
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}


// Each pair is a menu number and its expected configuration row. The other tests enter menus by
// bare number, so a changed menu table shows up here by name.
TEST_F(FlashManagerTest, TheMenusOfTheTestsNameTheirConfigurations) {
  const int menus[][2] = {{3, 2}, {4, 1}, {6, 3}, {19, 15}, {23, 32}, {38, 29}, {39, 30}};
  for (const auto& m : menus) EXPECT_EQ(GetMenuData(m[0]).flashConfigRow, m[1]) << "menu " << m[0];
}

// Goes through menus 3, 4 and 6, which all name the HUD but put it on different planes. The
// handler pointer shows that the slot is the same, and the script variable shows that the movie in
// it was not loaded afresh.
TEST_F(FlashManagerTest, AMovieBothMenusNameStaysLoadedWithItsScriptState) {
  enter(3);
  FlashFXHandler* hud = movieOf(FLASH_MAIN_MENU_2D_HUD);
  FlashFXHandler* main = movieOf(FLASH_MAIN_MENU);
  ASSERT_NE(hud, nullptr);
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(hud->m_is2D);
  EXPECT_FALSE(main->m_is2D);
  // A fresh load would start with a new root without this member. The number 42.0 reads back as
  // the text "42" through variable().
  hud->GetFlashRoot()->set_member(swfcore::bx_stringi("kept"), swfcore::as_value(42.0));

  // Menu 4 shows the splash and holds the HUD loaded on plane 1 without showing it.
  enter(4);
  EXPECT_EQ(movieOf(FLASH_MAIN_MENU_2D_HUD), hud);
  EXPECT_FALSE(hud->m_shown);
  EXPECT_EQ(hud->m_plane, 1);
  // The name lookup answers -1 when no slot holds the file, so this checks the unload itself and
  // not just an empty plane.
  EXPECT_EQ(swf()->GetFxIDByName("main_menu.swf"), -1) << "menu 4 names no main menu";

  enter(6);
  EXPECT_EQ(movieOf(FLASH_MAIN_MENU_2D_HUD), hud) << "the same slot";
  EXPECT_TRUE(hud->m_shown);
  EXPECT_EQ(hud->m_plane, 0);
  EXPECT_EQ(variable(hud, "kept"), "42");
  EXPECT_EQ(swf()->GetFxIDByName("splash_screen.swf"), -1) << "unloaded, its slot free";
  // Planes 3 to 5 hold loaded movies that are not shown.
  for (int file : {FLASH_CAREER, FLASH_QUICKRACE, FLASH_OPTIONS}) {
    ASSERT_NE(movieOf(file), nullptr) << file;
    EXPECT_FALSE(movieOf(file)->m_shown) << file;
  }
  EXPECT_EQ(swf()->GetPlaneByFlashFile(FLASH_OPTIONS), 5);
}

// The two file numbers name one file on disk. On the change from 38 to 39 the loaded movie is
// taken over and its m_flashFile rewritten, so a lookup by the old number finds nothing
// afterwards.
TEST_F(FlashManagerTest, FilesFifteenAndSixteenShareOneMovie) {
  enter(38);
  FlashFXHandler* single = movieOf(FLASH_END_RACE_SINGLE);
  ASSERT_NE(single, nullptr);
  single->GetFlashRoot()->set_member(swfcore::bx_stringi("kept"), swfcore::as_value("yes"));
  enter(39);
  EXPECT_EQ(movieOf(FLASH_END_RACE_SINGLE_2), single);
  EXPECT_EQ(movieOf(FLASH_END_RACE_SINGLE), nullptr);
  EXPECT_EQ(single->m_flashFile, FLASH_END_RACE_SINGLE_2);
  EXPECT_EQ(variable(single, "kept"), "yes");
}

// Menu 4 gives a hidden and a shown movie side by side, so each check on the HUD has a counterpart
// on the splash that proves the input was really sent.
TEST_F(FlashManagerTest, ObjectZeroLoadsAMovieThatIsNeverAdvancedTouchedOrKeyed) {
  enter(4);
  FlashFXHandler* hidden = movieOf(FLASH_MAIN_MENU_2D_HUD);
  FlashFXHandler* splash = movieOf(FLASH_SPLASH);
  ASSERT_NE(hidden, nullptr);
  ASSERT_NE(splash, nullptr);
  // Reading the calls marks them as seen. What the movies recorded while loading is dropped here
  // and cannot pass for a reaction to the input below.
  calls(hidden);
  calls(splash);
  // Six updates of 34 ms make 204 ms, enough for the splash to reach its second root frame, where
  // frames2 is first set. The hidden movie must still lack the variable.
  for (int i = 0; i < 6; ++i) swf()->SWFUpdate(34);
  EXPECT_EQ(variable(hidden, "frames2"), "undefined");
  EXPECT_NE(variable(splash, "frames2"), "undefined");
  swf()->SWFDispatchTouchEvent(TOUCH_EVENT_PRESS, 10, 10, 0);
  // The first argument is the plane and the second the pointer. The position (-1, -1) means that
  // no touch was passed to that plane: the HUD sits on plane 1, the splash on plane 0.
  EXPECT_EQ(swf()->TouchPosition(1, 0), strova::core::position2d<int>(-1, -1));
  EXPECT_EQ(swf()->TouchPosition(0, 0), strova::core::position2d<int>(10, 10));
  swf()->SWFDispatchKeyEvent(true, 0);
  EXPECT_TRUE(calls(hidden).empty());
  EXPECT_TRUE(has(calls(splash), "onReceiveKeyState(0,0,1)"));
}

TEST_F(FlashManagerTest, APointerIsFollowedFromTheFirstFrameItIsDownOnTheMovieUntilItsRelease) {
  enter(19);
  FlashFXHandler* hud = movieOf(FLASH_MAIN_MENU_2D_HUD);
  ASSERT_NE(hud, nullptr);
  // The x values in the steps depend on this width: -20, -10 and 700 lie outside a movie 480 wide,
  // and 100 lies inside.
  ASSERT_EQ(hud->GetW(), 480);
  calls(hud);
  // The steps run in order and build on each other. The sixth is a move with no press before it,
  // yet it captures the pointer and reports state 1, so a move counts as a pointer that is down.
  struct Step {
    eTouchEvents type;
    int x;
    bool captured;          // after the frame
    const char* reported;   // the cursor state change the movie sees, or null
  } steps[] = {
      {TOUCH_EVENT_PRESS, -20, false, nullptr},        // down outside: not handed over
      {TOUCH_EVENT_MOVE, -10, false, nullptr},
      {TOUCH_EVENT_MOVE, 100, true, "onReceiveCursorState(0,1)"},  // moved onto it while down
      {TOUCH_EVENT_MOVE, 700, true, nullptr},          // off the movie again: still followed
      {TOUCH_EVENT_RELEASE, 700, false, "onReceiveCursorState(0,0)"},  // the release is delivered
      {TOUCH_EVENT_MOVE, 100, true, "onReceiveCursorState(0,1)"},
      {TOUCH_EVENT_RELEASE, 100, false, "onReceiveCursorState(0,0)"},
  };
  for (const Step& step : steps) {
    swf()->SWFDispatchTouchEvent(step.type, step.x, 50, 0);
    // Capture and the movie's cursor calls are settled in the update, not in the dispatch, so each
    // step needs its own frame before it is checked.
    swf()->SWFUpdate(16);
    EXPECT_EQ(swf()->Captured(0, 0), step.captured) << step.x;
    // Only the calls made since the previous step are returned, so a step without a report must
    // leave this list empty.
    const std::vector<std::string> seen = calls(hud);
    if (step.reported) {
      EXPECT_TRUE(has(seen, step.reported)) << step.x;
    } else {
      EXPECT_TRUE(seen.empty()) << step.x << " " << (seen.empty() ? "" : seen[0]);
    }
  }
  EXPECT_EQ(hud->GetController(0).cursor.x, 100.0f);
}

// Pointers are numbered 0 to 3. Number 4 is the first outside the range and must not spill into a
// neighbour, while 3 is the last that works.
TEST_F(FlashManagerTest, PointerFourChangesNothingAndClearTouchReleasesEveryPointer) {
  enter(19);
  swf()->SWFDispatchTouchEvent(TOUCH_EVENT_PRESS, 30, 40, 4);
  for (int pointer = 0; pointer < 4; ++pointer) {
    EXPECT_EQ(swf()->TouchPosition(0, pointer), strova::core::position2d<int>(-1, -1));
    EXPECT_EQ(swf()->PlaneCursor(0, pointer).state, 0);
  }
  swf()->SWFDispatchTouchEvent(TOUCH_EVENT_PRESS, 30, 40, 3);
  // Without this update the pointer would not be captured yet, and ClearTouch would have nothing
  // to release.
  swf()->SWFUpdate(16);
  EXPECT_TRUE(swf()->Captured(0, 3));
  swf()->ClearTouch();
  EXPECT_FALSE(swf()->Captured(0, 3));
  EXPECT_EQ(swf()->PlaneCursor(0, 3).state, 0);
  EXPECT_EQ(swf()->PlaneCursor(0, 3).x, 30.0f) << "positions stay";
}

// The transition must be set on the scene's camera before the menu is entered, because enter()
// sends the state numbers. While it is set, 99 goes out in place of the menu's own numbers.
TEST_F(FlashManagerTest, ACameraTransitionHoldsState99UntilItEnds) {
  Camera camera(nullptr);
  camera.m_transitionInfo = &aCamInfoData[1];
  kestrtest::CameraScene scene(&camera);
  Game::SetScene(&scene);
  enter(6);
  FlashFXHandler* hud = movieOf(FLASH_MAIN_MENU_2D_HUD);
  FlashFXHandler* main = movieOf(FLASH_MAIN_MENU);
  FlashFXHandler* career = movieOf(FLASH_CAREER);
  EXPECT_TRUE(has(calls(hud), "main_menu_2d_movie_controller.useState(99)"));
  EXPECT_TRUE(has(calls(main), "main_menu_movie_controller.useState(99)"));
  EXPECT_TRUE(calls(career).empty()) << "not shown";
  swf()->OnTransitionCamAnimEnd();
  // The 99 was already read above, so the full list holds just what the end of the transition
  // sent: 3 for the HUD and 0 for the main menu.
  EXPECT_EQ(calls(hud), std::vector<std::string>{"main_menu_2d_movie_controller.useState(3)"});
  EXPECT_EQ(calls(main), std::vector<std::string>{"main_menu_movie_controller.useState(0)"});
  // Without a transition the end of a camera move sends nothing.
  camera.m_transitionInfo = nullptr;
  swf()->OnTransitionCamAnimEnd();
  EXPECT_TRUE(calls(hud).empty());
  // The all flag reaches the hidden movies too.
  swf()->SWFManageFlashState(false, true);
  EXPECT_EQ(calls(career), std::vector<std::string>{"table_stack_movieClipController.useState(0)"});
  // The scene and camera are locals of this test and are gone before TearDown runs, so the game
  // must let go of the pointer here.
  Game::SetScene(nullptr);
}

// Mask bits 1, 2, 4 and 8 give the codes 64 to 67, one per bit. With 1 | 8 both actions are down
// and the higher one wins, giving 67. Mask 32 and an empty mask still send a key event, with code
// 0.
TEST_F(FlashManagerTest, PadPressesSendTheHighestActionsKeyCode) {
  enter(19);
  FlashFXHandler* hud = movieOf(FLASH_MAIN_MENU_2D_HUD);
  calls(hud);
  struct Case {
    int mask;
    const char* sent;
  } cases[] = {{1, "onReceiveKeyState(0,64,1)"}, {2, "onReceiveKeyState(0,65,1)"}, {4, "onReceiveKeyState(0,66,1)"},
               {8, "onReceiveKeyState(0,67,1)"}, {1 | 8, "onReceiveKeyState(0,67,1)"}, {32, "onReceiveKeyState(0,0,1)"},
               {0, "onReceiveKeyState(0,0,1)"}};
  for (const Case& c : cases) {
    Game* game = Game::s_pInstance;
    game->ResetGamePad();
    if (c.mask) game->GamePadEvt(true, c.mask, 0);
    game->ProcessGamePads();
    // Drops whatever was recorded before the dispatch, so that the comparison below sees exactly
    // one call.
    calls(hud);
    swf()->SWFDispatchKeyEvent(true, 0);
    EXPECT_EQ(calls(hud), std::vector<std::string>{c.sent}) << c.mask;
  }
  // The pad is still empty from the last case, so the release carries code 0, with 0 as its
  // key-down argument.
  swf()->SWFDispatchKeyEvent(false, 0);
  EXPECT_EQ(calls(hud), std::vector<std::string>{"onReceiveKeyState(0,0,0)"});
}

// The request is a one-shot flag: it must be set before the menu is entered, and opening the
// confirmation clears it. The menu's own buttons are hidden behind the confirmation.
TEST_F(FlashManagerTest, TheInformationMenuOpensItsConfirmationOnceWhenAsked) {
  Game::s_pInstance->m_pendingConfirmation = true;
  enter(23);
  FlashFXHandler* info = movieOf(FLASH_INFO);
  ASSERT_NE(info, nullptr);
  EXPECT_FALSE(Game::s_pInstance->m_pendingConfirmation);
  EXPECT_TRUE(has(calls(info), "pushMenu(menu_Confirm)"));
  for (const char* path : {"menu_Info.btn_Help", "menu_Info.btn_About", "menu_Info.btn_Controls", "menu_Info.btn_Reset",
                           "menu_Info.btn_info_back", "menu_Info.btn_Twitter"}) {
    ASSERT_NE(info->Find(path), nullptr) << path;
    EXPECT_FALSE(info->Find(path)->get_visible()) << path;
  }
  // Loaded again without the flag: the plain menu.
  enter(4);
  enter(23);
  EXPECT_FALSE(has(calls(movieOf(FLASH_INFO)), "pushMenu(menu_Confirm)"));
}

TEST_F(FlashManagerTest, WithEverySlotBusyAFurtherFileIsNotLoadedAndOneLineSaysSo) {
  // A slot counts as taken as soon as its file name is not empty, so names alone fill the house,
  // with no movie behind them.
  for (int slot = 0; slot < T_SWFManager::SLOT_COUNT; ++slot)
    std::snprintf(swf()->GetFx(slot)->m_fileName, FlashFXHandler::FILE_NAME_BYTES, "busy%d.swf", slot);
  kestrhost::LogCapture capture;
  enter(19);
  EXPECT_EQ(movieOf(FLASH_MAIN_MENU_2D_HUD), nullptr);
  EXPECT_EQ(swf()->PlaneSlot(0), -1);
  int lines = 0;
  for (const kestrhost::LogLine& line : capture.lines())
    lines += line.text.find("no free movie slot for main_menu_2d_hud.swf") != std::string::npos;
  // Exactly one: a line repeated for the same file would fail too.
  EXPECT_EQ(lines, 1);
  // Empties the made-up names again, so that the shutdown in TearDown finds no slot claiming a
  // movie it does not hold.
  for (int slot = 0; slot < T_SWFManager::SLOT_COUNT; ++slot) swf()->GetFx(slot)->m_fileName[0] = '\0';
}

// The return value tells whether the call found its target: false for a file that is not loaded
// and for a clip path the movie does not have.
TEST_F(FlashManagerTest, CallsReachOnlyShownFilesAndNamedPaths) {
  enter(19);
  swfcore::as_value text("t");
  EXPECT_TRUE(swf()->SWFRefreshFlashData(FLASH_MAIN_MENU_2D_HUD, FLASH_CONTROLLER_MAIN_MENU_2D));
  EXPECT_TRUE(has(calls(movieOf(FLASH_MAIN_MENU_2D_HUD)), "main_menu_2d_movie_controller.refresh_flash_data()"));
  EXPECT_FALSE(swf()->SWFInvokeASCallback(FLASH_MAIN_MENU, "_root", "onResetFocus", nullptr, 0)) << "not loaded";
  EXPECT_FALSE(swf()->SWFInvokeASCallback(FLASH_MAIN_MENU_2D_HUD, "no_such_clip", "onBack", nullptr, 0));
  EXPECT_TRUE(swf()->SWFSetFlashState(FLASH_MAIN_MENU_2D_HUD, FLASH_CONTROLLER_MAIN_MENU_2D, 8));
  // The whole list is compared, which also shows that the failed call to no_such_clip left nothing
  // on this movie.
  EXPECT_EQ(calls(movieOf(FLASH_MAIN_MENU_2D_HUD)), std::vector<std::string>{"main_menu_2d_movie_controller.useState(8)"});
}

// With true even the movies of the current menu go. A free slot has an empty file name and no
// root, and a plane without a movie holds slot -1.
TEST_F(FlashManagerTest, UnloadingAllFreesEverySlot) {
  enter(6);
  swf()->SWFUnLoad(true);
  for (int slot = 0; slot < T_SWFManager::SLOT_COUNT; ++slot) {
    EXPECT_STREQ(swf()->GetFx(slot)->m_fileName, "");
    EXPECT_EQ(swf()->GetFx(slot)->GetRoot(), nullptr);
  }
  for (int plane = 0; plane < T_SWFManager::PLANE_COUNT; ++plane) EXPECT_EQ(swf()->PlaneSlot(plane), -1);
}

}  // namespace
