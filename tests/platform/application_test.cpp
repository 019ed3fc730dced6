// The application object through a recording game seam: start-up order, frame time,
// pause and resume with the resume screen, engine events and the network rules.
#include "platform/ShellFixture.h"

#include <string>

namespace {

// The fixture's clock moves only when a test calls advance(), which is why the tests can expect
// exact frame times. The key and mouse builders make engine events that tests pass straight to
// onEvent.
class ApplicationTest : public ShellFixture {
 protected:
  // Looked up on each call rather than kept, since the instance is null after DestroyInstance.
  Application* app() { return Application::GetInstance(); }

  strova::SEvent key(int code, bool down = true) {
    // Zeroing the whole event first gives the fields that a test does not set a fixed value.
    strova::SEvent e = {};
    e.Kind = strova::EEK_KEY;
    e.KeyEvent.Key = code;
    e.KeyEvent.PressedDown = down;
    return e;
  }
  // The type is a plain int, so a test can also send values outside the known range, such as -1.
  strova::SEvent mouse(int type, int x, int y) {
    strova::SEvent e = {};
    e.Kind = strova::EEK_MOUSE;
    e.MouseEvent.EventType = type;
    e.MouseEvent.X = x;
    e.MouseEvent.Y = y;
    return e;
  }
  // Runs frames until the resume screen has ended.
  void finishResumeScreen() {
    for (int i = 0; i < 10 && app()->m_resumeScreenActive; ++i) app()->Update();
    ASSERT_FALSE(app()->m_resumeScreenActive);
  }
};

// Only the relative order is fixed; other calls may come in between. Each step is judged by its
// first occurrence.
TEST_F(ApplicationTest, InitRunsItsStepsInOrder) {
  startApp(1024, 600, 2);
  const char* order[] = {"SetNativeScreenSize(1024, 600)", "CreateGame()", "CpuTaskHandlerInit(1)",
                         "SetupGameForDevice()", "GameInit()", "SetCurrentProfile(0)", "SetCurrentProfile(1)",
                         "RefreshPacks(1)", "DriverSetOption(256, 1)", "DriverSetClearColor(0.000000)",
                         "DriverClearBuffers(1)", "OnlineInitialize()", "SoundManagerInit()"};
  // Starting at -1 makes a missing first call fail as well, because indexOf then gives -1 and that
  // is not greater.
  int last = -1;
  for (const char* call : order) {
    const int at = seam.indexOf(call);
    EXPECT_GT(at, last) << call;
    last = at;
  }
  EXPECT_TRUE(app()->IsRunning());
  EXPECT_TRUE(app()->m_hideStatusBar);
  EXPECT_EQ(app()->m_pendingOrientation, -1);
  EXPECT_EQ(Application::m_DriverType, 1);
  // The clock stands at 1000000 ms during start-up, so the first frame is measured from there and
  // not from zero.
  EXPECT_EQ(app()->m_lastFrameTime, static_cast<int>(s_nowMs));
}

TEST_F(ApplicationTest, WithoutAProfileLanguageTheDeviceLanguageIsStoredAndSaved) {
  seam.profileLanguage = -1;
  startApp(800, 480, 3);
  EXPECT_TRUE(seam.has("SetProfileLanguage(3)"));
  // Saving first would write a profile that still lacks the language.
  EXPECT_GT(seam.indexOf("SaveCurrentProfile()"), seam.indexOf("SetProfileLanguage(3)"));
  EXPECT_TRUE(seam.has("SetCurrentLanguage(3)"));
  EXPECT_TRUE(seam.has("QPXSendGameInfo(3)"));
}

TEST_F(ApplicationTest, AProfileLanguageWins) {
  seam.profileLanguage = 1;
  startApp(800, 480, 3);
  // The stored language 1 beats the device's 3, so there is nothing new to save.
  EXPECT_FALSE(seam.has("SaveCurrentProfile()"));
  EXPECT_TRUE(seam.has("SetCurrentLanguage(1)"));
}

// The limit lies between 511 and 512, and the cases sit on both sides of it.
TEST_F(ApplicationTest, NarrowSurfacesHalveTheWideFlashRenderTargets) {
  struct Case {
    int width;
    bool halved;
  } cases[] = {{480, true}, {511, true}, {512, false}, {800, false}};
  for (const Case& c : cases) {
    // Without this, the line left by the 480 case would still be found in the 512 case.
    seam.calls.clear();
    DEVICE_SCREEN_WIDTH = c.width;
    DEVICE_SCREEN_HEIGHT = 320;
    // The instance is asked for 480 by 320 while the globals carry the surface size, so the two
    // can be told apart in the recorded call.
    Application::CreateInstance("/data/", 1, 0, 480, 320);
    EXPECT_EQ(seam.has("HalveWideFlashRenderTargets()"), c.halved) << c.width;
    // The game starts at the surface size, not at the size it was asked for.
    EXPECT_TRUE(seam.has("SetNativeScreenSize(" + std::to_string(c.width) + ", 320)")) << c.width;
  }
}

TEST_F(ApplicationTest, TheVersionKeepsFourteenCharactersAndASpace) {
  startApp();
  EXPECT_STREQ(app()->GetVersion(), " ");  // no Java: no version text
  app()->SetVersion("1.2.3");
  EXPECT_STREQ(app()->GetVersion(), "1.2.3 ");
  // Of these twenty characters the first fourteen stay, and the space is added after the cut, so a
  // long version does not lose it.
  app()->SetVersion("0123456789abcdefghij");
  EXPECT_STREQ(app()->GetVersion(), "0123456789abcd ");
}

TEST_F(ApplicationTest, AFrameRunsEngineStateStackUpdateAndRender) {
  startApp();
  // Start-up calls are dropped so that the positions below belong to this one frame.
  seam.calls.clear();
  advance(16);
  app()->Update();
  const char* order[] = {"DeviceRun()", "DoStateChange()", "GameUpdate(16)", "GameRender()"};
  int last = -1;
  for (const char* call : order) {
    EXPECT_GT(seam.indexOf(call), last) << call;
    last = seam.indexOf(call);
  }
  EXPECT_FALSE(seam.has("ReceivePackets()"));  // not online
  // DoStateChange answers true from here on, so the next frame must skip the game update.
  seam.stateChanges = true;
  seam.calls.clear();
  app()->Update();
  EXPECT_EQ(seam.count("GameUpdate"), 0) << "a frame that changed the state does not update it";
}

// Either pending flag holds the game's time at zero, yet frames keep running, so GameUpdate is
// still called.
TEST_F(ApplicationTest, APendingPauseGivesZeroFrameTimeAndTheNextFrameMeasuresFromIt) {
  startApp();
  advance(100);
  app()->m_pendingPause = true;
  app()->Update();
  EXPECT_TRUE(seam.has("GameUpdate(0)"));
  advance(100);
  app()->Update();
  EXPECT_EQ(seam.count("GameUpdate(0)"), 2);
  app()->m_pendingPause = false;
  advance(25);
  app()->Update();
  // The value is 25 and not 225: the two paused frames moved the last frame time on although they
  // gave the game nothing.
  EXPECT_TRUE(seam.has("GameUpdate(25)"));
  app()->m_pendingRacePauseMenu = true;
  advance(40);
  app()->Update();
  // The 40 ms are swallowed by the pending race pause menu, which adds a third zero update to the
  // two above.
  EXPECT_EQ(seam.count("GameUpdate(0)"), 3);
}

TEST_F(ApplicationTest, PausedAndNotOnlineNothingRuns) {
  startApp();
  app()->PauseGame();
  EXPECT_EQ(seam.count("PauseAllSounds"), 1);
  app()->PauseGame();  // already paused
  EXPECT_EQ(seam.count("PauseAllSounds"), 1);
  seam.calls.clear();
  app()->Update();
  // An empty list rules out commands such as DeviceRun and ReceivePackets, but not queries, which
  // leave no line.
  EXPECT_TRUE(seam.calls.empty());
}

TEST_F(ApplicationTest, PausingLeavesAlreadyPausedSoundsAlone) {
  // AllSoundsPaused now answers true, so a second pause would add the line that this test forbids.
  seam.allSoundsPaused = true;
  startApp();
  app()->PauseGame();
  EXPECT_EQ(seam.count("PauseAllSounds"), 0);
}

TEST_F(ApplicationTest, AResumeInARaceMenuComesBackInThePauseMenu) {
  struct Case {
    int raceKind;
    bool pauseMenu;
  } cases[] = {{0, false}, {1, true}, {2, true}, {3, false}};
  // Kinds 1 and 2 count as race menus, and their neighbours 0 and 3 show that the range ends on
  // both sides.
  for (const Case& c : cases) {
    startApp();
    seam.raceKind = c.raceKind;
    app()->PauseGame();
    app()->ResumeGame();
    EXPECT_EQ(app()->m_pendingRacePauseMenu, c.pauseMenu) << c.raceKind;
    // ResumeGame only marks the screen as active; its set-up is left to the next Update.
    EXPECT_TRUE(app()->m_resumeScreenActive);
    EXPECT_FALSE(app()->m_resumeScreenInitialised);
  }
}

// A stray resume must not raise the resume screen, since that would hold back the game's updates
// while it runs.
TEST_F(ApplicationTest, ResumeWithoutPauseDoesNothing) {
  startApp();
  app()->ResumeGame();
  EXPECT_FALSE(app()->m_resumeScreenActive);
}

TEST_F(ApplicationTest, AResumeInTheMainMenuRebuildsTheShownCar) {
  startApp();
  // The default state name GS_MenuMain already puts the game in the main menu, so only the car has
  // to be switched on.
  seam.showsCar = true;
  app()->PauseGame();
  app()->ResumeGame();
  EXPECT_TRUE(seam.has("RegenerateCarTexture()"));
}

// With two textures the screen takes three frames: the reload answers true, true and then false,
// which ends it. The game gets its first update in the fourth frame.
TEST_F(ApplicationTest, TheResumeScreenReloadsTexturesBeforeTheGameRunsAgain) {
  startApp();
  // Starting at 1 makes both changes visible: 0 after the first frame and 1 again when the screen
  // has ended.
  mbIsEnableSwapBuffer.store(1);
  seam.texturesLeft = 2;
  app()->PauseGame();
  app()->ResumeGame();
  // Drops what start, pause and resume recorded, so the counts and positions below cover the
  // screen's own frames.
  seam.calls.clear();

  app()->Update();  // first frame: set-up, draw, one texture
  EXPECT_EQ(seam.count("DriverResetTexturesLoader"), 1);
  EXPECT_GT(seam.indexOf("DriverReinitDriver()"), seam.indexOf("DriverResetTexturesLoader()"));
  EXPECT_TRUE(seam.has("PostEffectsReload()"));
  EXPECT_TRUE(seam.has("ResumeMovieLoad(9)"));
  EXPECT_TRUE(seam.has("ResumeMovieSetViewport(0, 0, 800, 480)"));
  EXPECT_TRUE(seam.has("ResumeMovieAdvance(1)"));
  EXPECT_TRUE(seam.has("ResumeMovieInvoke(_root, initLoadingScreen, 13)"));
  EXPECT_TRUE(seam.has("ResumeMovieSetText(extra_bonus.txt_bonus_title1, )"));
  EXPECT_TRUE(seam.has("ResumeMovieSetText(extra_bonus.txt_bonus_title2, )"));
  EXPECT_TRUE(seam.has("DriverSwapBuffers(2)"));
  EXPECT_EQ(mbIsEnableSwapBuffer.load(), 0) << "the Java renderer swaps after the frame";
  EXPECT_EQ(resumeManager, 0) << "sounds resumed at the end of the frame";
  EXPECT_TRUE(seam.has("ResumeEngine()"));
  EXPECT_EQ(seam.count("GameUpdate"), 0);

  notifyKeyPressed(4);  // BACK during the resume screen
  app()->Update();      // second texture
  EXPECT_TRUE(app()->m_resumeScreenActive);
  EXPECT_EQ(seam.count("DriverResetTexturesLoader"), 1) << "set up once";
  app()->Update();      // nothing left: the screen ends
  EXPECT_FALSE(app()->m_resumeScreenActive);
  EXPECT_FALSE(isBackKeyPressed()) << "keys pressed during the resume screen are dropped";
  EXPECT_EQ(mbIsEnableSwapBuffer.load(), 1) << "the explicit swap switch is restored";
  EXPECT_TRUE(seam.has("DriverRemoveUnused()"));
  EXPECT_TRUE(seam.has("SWFRelease3DRenderTargets(1)"));
  // The presence check just above is needed, because a missing release would give -1 and satisfy
  // this comparison.
  EXPECT_GT(seam.indexOf("On3DLoad()"), seam.indexOf("SWFRelease3DRenderTargets(1)"));
  EXPECT_EQ(seam.count("GameUpdate"), 0);
  app()->Update();
  EXPECT_EQ(seam.count("GameUpdate"), 1);
}

TEST_F(ApplicationTest, TheResumeScreenUsesTheTabletMovieAndReplaysTheLoadingMusic) {
  // Type 7 leads to movie row 10, where the default type 0 leads to row 9.
  seam.deviceType = 7;
  // The seam reports this track, and the same number is expected back through SetMusicTrack.
  seam.musicTrack = 606;
  startApp();
  app()->PauseGame();
  app()->ResumeGame();
  app()->Update();
  EXPECT_TRUE(seam.has("ResumeMovieLoad(10)"));
  EXPECT_TRUE(seam.has("SetMusicTrack(606)"));
}

TEST_F(ApplicationTest, InTheRaceStartMenuSoundsResumeAtOnceUnlessTheTutorialRuns) {
  struct Case {
    bool tutorial;
    int immediateResumes;
  } cases[] = {{false, 1}, {true, 0}};
  for (const Case& c : cases) {
    startApp();
    seam.currentMenu = 26;
    seam.tutorialActive = c.tutorial;
    app()->PauseGame();
    app()->ResumeGame();
    seam.calls.clear();
    app()->Update();
    // The end-of-frame resume skips ResumeAllSounds in menu 26.
    EXPECT_EQ(seam.count("ResumeAllSounds"), c.immediateResumes) << c.tutorial;
    // The resume at the end of the frame accounts for one ResumeEngine in both cases. Without the
    // tutorial the immediate resume adds another, so the counts are 2 and 1.
    EXPECT_EQ(seam.count("ResumeEngine"), c.immediateResumes + 1) << c.tutorial;
  }
}

TEST_F(ApplicationTest, KeyOnePausesThenRaisesItsGamePadAction) {
  startApp();
  app()->onEvent(key(49));
  EXPECT_TRUE(app()->IsPaused());
  EXPECT_TRUE(seam.has("GamePadEvt(0, 0x08000000, 1)"));
  // Key 50 is sent as a release and still ends the pause, so the resume does not depend on a
  // press. The action line carries 0 for the same reason.
  app()->onEvent(key(50, false));
  EXPECT_FALSE(app()->IsPaused());
  EXPECT_TRUE(seam.has("GamePadEvt(0, 0x10000000, 0)"));
}

TEST_F(ApplicationTest, KeysMapThroughTheGamePadLayout) {
  startApp();
  // The rows sample masks from the lowest bit, key 38, to the highest, key 79, whose 0x80000000
  // only fits an unsigned action.
  struct Case {
    int key;
    const char* call;
  } cases[] = {{38, "GamePadEvt(0, 0x00000001, 1)"}, {40, "GamePadEvt(0, 0x00000002, 1)"},
               {65, "GamePadEvt(0, 0x00000040, 1)"}, {13, "GamePadEvt(0, 0x00008000, 1)"},
               {187, "GamePadEvt(0, 0x04000000, 1)"}, {79, "GamePadEvt(0, 0x80000000, 1)"}};
  for (const Case& c : cases) {
    seam.calls.clear();
    app()->onEvent(key(c.key));
    EXPECT_TRUE(seam.has(c.call)) << c.key;
    EXPECT_TRUE(seam.has("PostEventFromUser(2)")) << "the camera sees every event";
  }
  seam.calls.clear();
  // An unmapped key still returns true and is still passed on; only the game pad action is left
  // out.
  EXPECT_TRUE(app()->onEvent(key(90)));  // 'Z' is in no row
  EXPECT_EQ(seam.count("GamePadEvt"), 0);
  EXPECT_TRUE(seam.has("PostEventFromUser(2)"));
}

TEST_F(ApplicationTest, MouseEventsBecomeTouchesWithPointerZero) {
  startApp();
  // Types 0, 3 and 6 become touch kinds 0, 2 and 1, so the kinds do not follow the order of the
  // types. The other types, -1 included, give no touch.
  struct Case {
    int type;
    int kind;  // -1: no touch
  } cases[] = {{0, 0}, {1, -1}, {2, -1}, {3, 2}, {4, -1}, {5, -1}, {6, 1}, {7, -1}, {-1, -1}};
  for (const Case& c : cases) {
    seam.calls.clear();
    app()->onEvent(mouse(c.type, 12, 34));
    // The count catches a doubled touch as well as a missing one; the exact arguments are checked
    // below.
    EXPECT_EQ(seam.count("AddMouseEvent"), c.kind >= 0 ? 1 : 0) << c.type;
    if (c.kind >= 0) {
      EXPECT_TRUE(seam.has("AddMouseEvent(" + std::to_string(c.kind) + ", 12, 34, 0)")) << c.type;
      EXPECT_TRUE(seam.has("SetWindowCaption(Velmora 6 - (12, 34))")) << c.type;
    }
    EXPECT_TRUE(seam.has("PostEventFromUser(1)"));
  }
}

TEST_F(ApplicationTest, OnlyGuiEventFourStopsTheFrames) {
  startApp();
  strova::SEvent gui = {};
  gui.Kind = strova::EEK_GUI;
  // Type 3 has to go first: after type 4 the application is no longer running, which would hide
  // any effect of type 3.
  gui.GUIEvent.EventType = 3;
  app()->onEvent(gui);
  EXPECT_TRUE(app()->IsRunning());
  gui.GUIEvent.EventType = 4;
  app()->onEvent(gui);
  EXPECT_FALSE(app()->IsRunning());
}

TEST_F(ApplicationTest, APendingOrientationIsAppliedOnceUnlessLocked) {
  startApp();
  app()->SetUIOrientation(2, false);
  // The lock delays the change but does not drop it: the request stays pending and is applied in
  // the first frame after the lock is lifted.
  seam.orientationLocked = true;
  app()->Update();
  EXPECT_FALSE(seam.has("OnOrientationChange(2)"));
  seam.orientationLocked = false;
  app()->Update();
  app()->Update();
  EXPECT_EQ(seam.count("OnOrientationChange(2)"), 1);
  // The seam does not change its own orientation when OnOrientationChange is recorded, so the test
  // sets it by hand.
  seam.orientation = 1;
  app()->SetUIOrientation(1, false);  // already the game's orientation
  EXPECT_EQ(app()->m_pendingOrientation, -1);
  // With true as the second argument, the request is kept even though it equals the game's
  // orientation.
  app()->SetUIOrientation(1, true);
  EXPECT_EQ(app()->m_pendingOrientation, 1);
}

TEST_F(ApplicationTest, PausedInAnOnlineRaceMenuTheConnectionEndsAfter7500ms) {
  startApp();
  seam.online = true;
  seam.raceKind = 1;
  seam.stateName = "GS_Race";
  app()->PauseGame();
  advance(7500);
  app()->Update();
  EXPECT_EQ(seam.count("TerminateConnection"), 0) << "7500 ms is not beyond the limit";
  EXPECT_TRUE(seam.has("ReceivePackets()"));
  EXPECT_TRUE(seam.has("GameUpdate(0)")) << "paused online frames give the game no time";
  EXPECT_FALSE(seam.has("GameRender()"));
  // The paused time adds up over frames: 7500 + 1 = 7501 is the first value beyond the limit. If
  // each frame counted alone, this 1 ms would not end the connection.
  advance(1);
  app()->Update();
  EXPECT_EQ(seam.count("TerminateConnection"), 1);
  EXPECT_TRUE(seam.has("PauseToIGM(12)"));
  // With the race's network flag set, a further paused frame also raises the terminate flag.
  seam.raceNetworkFlag = true;
  advance(16);
  app()->Update();
  EXPECT_TRUE(seam.has("SetTerminateFlag(1)"));
}

TEST_F(ApplicationTest, PausedOutsideARaceMenuNoTimeIsCounted) {
  startApp();
  seam.online = true;
  seam.raceKind = 0;
  app()->PauseGame();
  // This is well beyond 7500 ms, so it is the menu kind and not a short wait that keeps the
  // connection.
  advance(10000);
  app()->Update();
  EXPECT_EQ(seam.count("TerminateConnection"), 0);
  EXPECT_EQ(app()->m_pausedTime, 0);
}

TEST_F(ApplicationTest, ATerminatedNetworkGameShowsTheErrorInTheFrontEnd) {
  startApp();
  seam.online = true;
  seam.terminateFlag = true;
  seam.stateName = "GS_MenuMain";
  seam.currentMenu = 8;
  app()->Update();
  // The text string393479 is what the seam makes of id 393479, so this line also proves which
  // string was looked up.
  EXPECT_TRUE(seam.has("InvokeASFunction(4, _root, showErrorMessage, string393479, menu_3)"));
  EXPECT_TRUE(seam.has("SetTerminateFlag(0)"));
  EXPECT_EQ(seam.count("TerminateConnection"), 1);
  EXPECT_GT(seam.indexOf("SendPackets()"), seam.indexOf("GameRender()"));

  seam.calls.clear();
  seam.terminateFlag = true;
  seam.currentMenu = 5;  // elsewhere the flag stays and the connection is ended each frame
  app()->Update();
  app()->Update();
  EXPECT_EQ(seam.count("InvokeASFunction"), 0);
  // Two frames give two terminations, because nothing cleared the flag after the first.
  EXPECT_EQ(seam.count("TerminateConnection"), 2);
}

TEST_F(ApplicationTest, DestructionShutsTheNetworkThenTheGameThenTheKeyboard) {
  startApp();
  seam.calls.clear();
  Application::DestroyInstance();
  EXPECT_EQ(Application::GetInstance(), nullptr);
  // The network is shut down while the game still exists, and the keyboard is deleted only after
  // the game is gone.
  EXPECT_LT(seam.indexOf("OnlineDestroy()"), seam.indexOf("DestroyGame()"));
  EXPECT_LT(seam.indexOf("DestroyGame()"), seam.indexOf("DeleteKeyboard()"));
}

TEST_F(ApplicationTest, NetworkHelpers) {
  startApp();
  app()->CloseNetworkConnection();
  // Offline there is no connection to close, so the flag must stay untouched.
  EXPECT_FALSE(seam.has("SetTerminateFlag(1)"));
  seam.online = true;
  app()->CloseNetworkConnection();
  EXPECT_TRUE(seam.has("SetTerminateFlag(1)"));
  // Online, Wi-Fi off (no Java answers) and not on Bluetooth: back to the multiplayer root.
  app()->DidBecomeActive();
  EXPECT_TRUE(seam.has("InvokeASFunction(4, _root, goto_Multi_Root)"));
  EXPECT_EQ(seam.count("TerminateConnection"), 1);
  seam.matchingProvider = 2;
  app()->DidBecomeActive();
  // The count is still the 1 from the call before: with provider 2 the connection counts as
  // Bluetooth and is left alone although Wi-Fi is off.
  EXPECT_EQ(seam.count("TerminateConnection"), 1);
  EXPECT_TRUE(app()->IsBluetoothEnabled());
  // The two answers are independent: provider 2 makes the first true while this one stays false.
  EXPECT_FALSE(app()->IsBluetoothSupported());
}

}  // namespace
