// The application object over the real hub, with recording neighbours and video driver:
// start-up order, frame time, pause and resume with the resume screen, engine events and
// the network rules.
#include "platform/ShellFixture.h"

#include "IDevice.h"
#include "io/IFileSystem.h"
#include "core/ProcessBuffer.h"
#include "kestrbase/file/AFile.h"
#include "kestrbase/file/DataFolder.h"
#include "game/profile/IOManager.h"
#include "game/profile/ProfileManager.h"
#include "menu/FlashTables.h"
#include "menu/StringManager.h"
#include "menu/flash/FlashFX.h"
#include "menu/flash/Loading.h"
#include "net/core/PlatformHooks.h"
#include "game/race/GP_RaceStart.h"
#include "platform/hub/DeviceConfig.h"
#include "platform/input/GamePadManager.h"
#include "support/Eventually.h"
#include "support/ProfileFileWriter.h"
#include "support/StringPackWriter.h"
#include <kestrhost/log_capture.h>
#include "support/MenuSamples.h"
#include "support/TempDataFolder.h"
#include "support/WavWriter.h"
#include "task/CCpuTaskHandler.h"
#include "swfcore/as/as_environment.h"
#include "swfcore/display/sprite_instance.h"
#include "task/CTaskManager.h"
#include "video/driver/IVideoDriver.h"
#include "support/FileFaults.h"

#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

class ApplicationTest : public ShellFixture {
 protected:
  // The application started, its first frame run: the first menu's state is current.
  void startAndEnterFirstState(int width = 800, int height = 480, int language = 2) {
    startApp(width, height, language);
    app()->Update();
    ASSERT_NE(Game::GetCurrentState(), nullptr);
    nb.calls.clear();
  }
  // The game-pad words a key left after the next frame's processing.
  unsigned pressedActions() {
    hub()->ProcessGamePads();
    return static_cast<unsigned>(hub()->GetGamePadAction(GAMEPAD_ACTION_PRESSED, 0));
  }
  unsigned releasedActions() { return static_cast<unsigned>(hub()->GetGamePadAction(GAMEPAD_ACTION_RELEASED, 0)); }

  strova::SEvent key(int code, bool down = true) {
    strova::SEvent e = {};
    e.Kind = strova::EEK_KEY;
    e.KeyEvent.Key = code;
    e.KeyEvent.PressedDown = down;
    return e;
  }
  strova::SEvent mouse(int type, int x, int y) {
    strova::SEvent e = {};
    e.Kind = strova::EEK_MOUSE;
    e.MouseEvent.EventType = type;
    e.MouseEvent.X = x;
    e.MouseEvent.Y = y;
    return e;
  }
  // Delivered by the device at once, as its run delivers queued events: the application
  // first, then the GUI environment and the scene manager. True when one consumed it.
  bool deliver(const strova::SEvent& e) { return app()->GetDevice()->postEventFromUser(e, false); }
  // A root variable of a movie, quoted, or "undefined" when unset.
  static std::string rootVariable(swfcore::FlashFX& movie, const char* name) {
    swfcore::sprite_instance* root = swfcore::cast_to<swfcore::sprite_instance>(movie.GetFlashRoot());
    if (!root) return "<no root>";
    swfcore::as_value value = root->get_environment()->get_variable(swfcore::bx_string(name), swfcore::with_stack());
    if (value.is_undefined()) return "undefined";
    swfcore::bx_string buffer;
    return std::string("\"") + value.to_string(&buffer).c_str() + "\"";
  }
  // Runs frames until the resume screen has ended.
  void finishResumeScreen() {
    for (int i = 0; i < 10 && app()->m_resumeScreenActive; ++i) app()->Update();
    ASSERT_FALSE(app()->m_resumeScreenActive);
  }
};

TEST_F(ApplicationTest, InitRunsItsStepsInOrder) {
  startApp(1024, 600, 2);
  // CreateGame, then Game::Init, then the profiles, the driver, the network and the sound.
  const char* order[] = {"MenuDataInit()", "setOption(256,1)", "setClearColor(0)", "clearBuffers(1)",
                         "OnlineInitialize()"};
  int last = -1;
  for (const char* call : order) {
    const int at = nb.indexOf(call);
    EXPECT_GT(at, last) << call;
    last = at;
  }
  // The hub made the string manager; the main profile is the current one.
  EXPECT_NE(StringManager::s_pStringManagerInstance, nullptr);
  EXPECT_EQ(Game::GetProfileManager()->GetCurrentSlot(), ProfileManager::PROFILE_MAIN);
  // The hub made the sound manager, and the start-up initialised its table.
  ASSERT_NE(sound(), nullptr);
  EXPECT_EQ(sound()->GetEntry(602).flags, 0x1021u);
  EXPECT_TRUE(app()->IsRunning());
  EXPECT_EQ(strova::task::CCpuTaskHandler::ThreadsCount, 1) << "one CPU task worker";
  EXPECT_EQ(strova::core::getProcessBufferHeapSize(), 0x80000);
  EXPECT_TRUE(app()->m_hideStatusBar);
  EXPECT_EQ(app()->m_pendingOrientation, -1);
  EXPECT_EQ(Application::m_DriverType, 1);
  EXPECT_EQ(app()->m_lastFrameTime, static_cast<int>(s_nowMs));
  // The hub runs at the surface size, on the OpenGL ES 2 driver (here its recording double).
  EXPECT_EQ(Game::NATIVE_SCREEN_WIDTH, 1024);
  EXPECT_EQ(Game::NATIVE_SCREEN_HEIGHT, 600);
  ASSERT_NE(app()->GetDevice(), nullptr);
  EXPECT_EQ(app()->GetDevice()->getVideoDriver(), kestrtest::CRecordingVideoDriver::Last());
  EXPECT_EQ(app()->GetDevice()->getEventReceiver(), app()) << "the application receives the engine events";
  EXPECT_EQ(DeviceConfig::s_DeviceType, 2) << "the device settings of the OpenGL ES 2 driver";
  EXPECT_EQ(hub()->m_deviceType, 2);
  EXPECT_NE(hub()->m_pPostEffects, nullptr) << "driver type 1 has a post-effect chain";
}

// The application made again (a new surface, a test) keeps the one worker: no second
// worker waits beside the first, so the idle worker is not taken for pending work.
TEST_F(ApplicationTest, CreatingTheApplicationAgainKeepsTheOneCpuWorker) {
  startApp();
  strova::thread::IThread* worker = strova::task::CCpuTaskHandler::Threads[0];
  Application::CreateInstance("/data/", 1, 0, 480, 320);
  Application::CreateInstance("/data/", 1, 0, 480, 320);
  EXPECT_EQ(strova::task::CCpuTaskHandler::ThreadsCount, 1);
  EXPECT_EQ(strova::task::CCpuTaskHandler::Threads[0], worker);
  EXPECT_TRUE(kestrtest::eventually([] { return !strova::task::CTaskManager::getInstance().hasPendingTask(); }));
}

// The multiplayer library asks the Java side for the Wi-Fi address through the hook the
// shell registers at start (no Java side here: the wrapper answers 0, and nothing is
// reported as waiting for the shell).
TEST_F(ApplicationTest, InitRegistersTheWifiAddressWithTheNetworkLibrary) {
  net::ResetPlatformHooks();
  startApp();
  ASSERT_NE(net::GetPlatformHooks().wifiAddress, nullptr);
  EXPECT_EQ(net::PlatformWifiAddress(), 0u);
  net::ResetPlatformHooks();
}

// The language the main profile's file holds, read by a profile manager of its own.
int SavedLanguage() {
  ProfileManager::ManageInstance(true);
  Game::GetProfileManager()->SetCurrentProfile(ProfileManager::PROFILE_MAIN);
  const int language = Game::GetProfileManager()->GetCurrentProfile()->GetCurrentLanguage();
  ProfileManager::ManageInstance(true);
  return language;
}

TEST_F(ApplicationTest, ProfileLanguageOrTheDeviceLanguageChoosesTheStrings) {
  struct Case {
    int saved;  // -1: the main profile file holds no language
    int device;
    int language;  // the strings' and the saved one
  } cases[] = {{-1, 3, 3}, {1, 3, 1}, {4, 0, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved);
    kestrtest::TempDataFolder folder;
    kestrtest::SampleProfile saved;
    saved.language = c.saved;
    folder.write("profile1.sav", kestrtest::writeProfileFile(saved));
    startApp(800, 480, c.device);
    ASSERT_NE(StringManager::s_pStringManagerInstance, nullptr);
    EXPECT_EQ(StringManager::s_pStringManagerInstance->m_language, c.language);
    EXPECT_EQ(Game::GetProfileManager()->GetCurrentProfile()->GetCurrentLanguage(), c.language);
    Application::DestroyInstance();
    EXPECT_EQ(SavedLanguage(), c.language) << "a language taken from the device is saved";
  }
}

// A save that met a full disk is made again when the application pauses (the system may
// end it then without a word) and when it ends.
TEST_F(ApplicationTest, ASaveThatFailedIsMadeAgainWhenTheApplicationPausesOrEnds) {
  for (const bool pause : {true, false}) {
    SCOPED_TRACE(pause ? "a pause" : "the end");
    kestrtest::TempDataFolder folder;
    startApp();
    ProfileManager* profiles = Game::GetProfileManager();
    profiles->GetCurrentProfile()->m_cash = 15000;
    const SAFileSystemCalls fullDisk = {kestrtest::fullDiskWrite, nullptr, nullptr, nullptr};
    SetAFileSystemCalls(&fullDisk);
    profiles->SaveCurrentProfile();
    SetAFileSystemCalls(nullptr);
    ASSERT_TRUE(profiles->IsCurrentProfileUnsaved());
    ASSERT_EQ(kestrtest::profileFileCash(folder.read("profile1.sav")), 0);
    if (pause) {
      app()->PauseGame();
    } else {
      Application::DestroyInstance();
    }
    EXPECT_EQ(kestrtest::profileFileCash(folder.read("profile1.sav")), 15000);
    EXPECT_EQ(kestrtest::profileFileCash(folder.read("profile1.bak")), 15000);
    Application::DestroyInstance();
  }
}

TEST_F(ApplicationTest, NarrowSurfacesHalveTheWideFlashRenderTargets) {
  struct Case {
    int width;
    bool halved;
  } cases[] = {{480, true}, {511, true}, {512, false}, {800, false}};
  for (const Case& c : cases) {
    ResetFlashFileData();
    DEVICE_SCREEN_WIDTH = c.width;
    DEVICE_SCREEN_HEIGHT = 320;
    Application::CreateInstance("/data/", 1, 0, 480, 200);
    // The menu movie's 1024-wide render target, and a 256-wide one no rule touches.
    EXPECT_EQ(aFlashFileData[3].width, c.halved ? 512 : 1024) << c.width;
    EXPECT_EQ(aFlashFileData[2].width, 256) << c.width;
    // The game starts at the surface size, not at the size it was asked for.
    EXPECT_EQ(Game::NATIVE_SCREEN_WIDTH, c.width);
    EXPECT_EQ(Game::NATIVE_SCREEN_HEIGHT, 320);
  }
  ResetFlashFileData();
}

TEST_F(ApplicationTest, TheVersionKeepsFourteenCharactersAndASpace) {
  startApp();
  EXPECT_STREQ(app()->GetVersion(), " ");  // no Java: no version text
  app()->SetVersion("1.2.3");
  EXPECT_STREQ(app()->GetVersion(), "1.2.3 ");
  app()->SetVersion("0123456789abcdefghij");
  EXPECT_STREQ(app()->GetVersion(), "0123456789abcd ");
}

TEST_F(ApplicationTest, AFrameRunsEngineStateStackUpdateAndRender) {
  startApp();
  EXPECT_EQ(Game::GetCurrentState(), nullptr) << "the first menu opens at the first frame";
  nb.calls.clear();
  // An engine event queued before the frame reaches the application when the device runs.
  strova::SEvent log = {};
  log.Kind = strova::EEK_LOG;
  app()->GetDevice()->postEventFromUser(log, true);
  const unsigned ticks = strova::os::Timer::getTickCount();
  advance(16);
  app()->Update();
  EXPECT_EQ(strova::os::Timer::getTickCount(), ticks + 1) << "the device ran once";
  EXPECT_EQ(Game::GetCurrentState(), &nb.state);
  const char* order[] = {"PostEventFromUser(3)", "StateUpdate(16)", "beginScene", "setOption(256,1)",
                         "StateRender()", "endScene"};
  int last = -1;
  for (const char* call : order) {
    EXPECT_GT(nb.indexOf(call), last) << call;
    last = nb.indexOf(call);
  }
  EXPECT_FALSE(nb.has("ReceivePackets()"));  // not online
  EXPECT_EQ(Game::s_nTrueDT, 16);
  EXPECT_EQ(hub()->GetTime(), 16);
}

TEST_F(ApplicationTest, APendingPauseGivesZeroFrameTimeAndTheNextFrameMeasuresFromIt) {
  startApp();
  advance(100);
  app()->m_pendingPause = true;
  app()->Update();
  EXPECT_TRUE(nb.has("StateUpdate(0)"));
  advance(100);
  app()->Update();
  EXPECT_EQ(nb.count("StateUpdate(0)"), 2);
  app()->m_pendingPause = false;
  advance(25);
  app()->Update();
  EXPECT_TRUE(nb.has("StateUpdate(25)"));
  app()->m_pendingRacePauseMenu = true;
  advance(40);
  app()->Update();
  EXPECT_EQ(nb.count("StateUpdate(0)"), 3);
}

// A frame that comes 21 s late (a stalled renderer) gives the game 100 ms, not a step that
// throws the cars off the track; the next frame measures from it again.
TEST_F(ApplicationTest, ALateFrameHandsTheGameAtMostATenthOfASecond) {
  startApp();
  advance(16);
  app()->Update();
  const int before = hub()->GetTime();
  advance(21480);
  app()->Update();
  EXPECT_TRUE(nb.has("StateUpdate(100)"));
  EXPECT_EQ(Game::s_nTrueDT, 100);
  EXPECT_EQ(hub()->GetTime(), before + 100);
  advance(100);
  app()->Update();
  EXPECT_EQ(nb.count("StateUpdate(100)"), 2);
  advance(17);
  app()->Update();
  EXPECT_TRUE(nb.has("StateUpdate(17)"));
}

TEST_F(ApplicationTest, PausedAndNotOnlineNothingRuns) {
  startApp();
  app()->PauseGame();
  EXPECT_TRUE(sound()->AllSoundsPaused());
  EXPECT_EQ(sound()->GetPauseCount(), 1);
  app()->PauseGame();  // already paused
  EXPECT_EQ(sound()->GetPauseCount(), 1);
  nb.calls.clear();
  app()->Update();
  EXPECT_TRUE(nb.calls.empty());
}

TEST_F(ApplicationTest, PausingLeavesAlreadyPausedSoundsAlone) {
  startApp();
  sound()->PauseAllSounds();
  app()->PauseGame();
  EXPECT_EQ(sound()->GetPauseCount(), 1);
}

TEST_F(ApplicationTest, WhileTheRacePauseMenuIsPendingTheHubGivesTheStateNoTime) {
  startAndEnterFirstState();
  app()->m_pendingRacePauseMenu = true;
  hub()->GameUpdate(40);
  EXPECT_TRUE(nb.has("StateUpdate(0)"));
  EXPECT_EQ(Game::s_nTrueDT, 40) << "the real frame time is still kept";
  EXPECT_EQ(hub()->GetTime(), 40);
}

TEST_F(ApplicationTest, AResumeInARaceMenuComesBackInThePauseMenu) {
  struct Case {
    int raceKind;
    bool pauseMenu;
  } cases[] = {{0, false}, {1, true}, {2, true}, {3, false}};
  for (const Case& c : cases) {
    startApp();
    nb.raceKind = c.raceKind;
    app()->PauseGame();
    app()->ResumeGame();
    EXPECT_EQ(app()->m_pendingRacePauseMenu, c.pauseMenu) << c.raceKind;
    EXPECT_TRUE(app()->m_resumeScreenActive);
    EXPECT_FALSE(app()->m_resumeScreenInitialised);
  }
}

TEST_F(ApplicationTest, ResumeWithoutPauseDoesNothing) {
  startApp();
  app()->ResumeGame();
  EXPECT_FALSE(app()->m_resumeScreenActive);
}

TEST_F(ApplicationTest, TheResumeScreenReloadsTexturesBeforeTheGameRunsAgain) {
  startAndEnterFirstState();
  // The sample loading movie where the engine's file system finds the game's files.
  kestrtest::TempDataFolder folder;
  folder.write(kestrtest::menuSampleFileName(9), kestrtest::menuSample(9)->write(true));  // loading.swf
  ASSERT_TRUE(app()->GetDevice()->getFileSystem()->changeWorkingDirectoryTo(folder.path().c_str()));
  mbIsEnableSwapBuffer.store(1);
  kestrtest::CRecordingVideoDriver::Last()->texturesLeft = 2;
  app()->PauseGame();
  app()->ResumeGame();
  nb.calls.clear();
  ASSERT_NE(hub()->m_pPostEffects, nullptr);
  kestrhost::LogCapture log;

  app()->Update();  // first frame: set-up, draw, one texture
  EXPECT_EQ(nb.count("resetTexturesLoader"), 1);
  EXPECT_GT(nb.indexOf("ReinitDriver"), nb.indexOf("resetTexturesLoader"));
  EXPECT_TRUE(log.contains("PostEffects", "render target made again after the context loss"))
      << "the post-effect chain makes its target again";
  // The loading movie is up over the whole surface, its first frame run and its texts
  // emptied.
  swfcore::FlashFX& resume = Loading::ResumeMovie();
  EXPECT_STREQ(resume.GetPath(), "loading.swf");
  swfcore::root* stage = resume.GetRoot();
  ASSERT_NE(stage, nullptr);
  EXPECT_EQ((std::vector<int>{stage->get_viewport_x0(), stage->get_viewport_y0(), stage->get_viewport_width(),
                              stage->get_viewport_height()}),
            (std::vector<int>{0, 0, 800, 480}));
  EXPECT_TRUE(stage->is_first_frame_done());
  EXPECT_EQ(rootVariable(resume, "tip_text"), "\"\"") << "initLoadingScreen gave the tip an empty text";
  EXPECT_STREQ(resume.GetText("extra_bonus.txt_bonus_title1"), "");
  EXPECT_STREQ(resume.GetText("extra_bonus.txt_bonus_title2"), "");
  EXPECT_TRUE(nb.has("swapBuffers(2)"));
  EXPECT_EQ(mbIsEnableSwapBuffer.load(), 0) << "the Java renderer swaps after the frame";
  EXPECT_EQ(resumeManager, 0) << "sounds resumed at the end of the frame";
  EXPECT_FALSE(sound()->AllSoundsPaused());
  EXPECT_EQ(nb.count("StateUpdate"), 0);

  notifyKeyPressed(4);  // BACK during the resume screen
  app()->Update();      // second texture
  EXPECT_TRUE(app()->m_resumeScreenActive);
  EXPECT_EQ(nb.count("resetTexturesLoader"), 1) << "set up once";
  app()->Update();      // nothing left: the screen ends
  EXPECT_FALSE(app()->m_resumeScreenActive);
  EXPECT_EQ(Loading::ResumeMovie().GetRoot(), nullptr) << "the loading movie goes with the screen";
  EXPECT_FALSE(isBackKeyPressed()) << "keys pressed during the resume screen are dropped";
  EXPECT_EQ(mbIsEnableSwapBuffer.load(), 1) << "the explicit swap switch is restored";
  EXPECT_TRUE(nb.has("removeUnused"));
  EXPECT_TRUE(nb.has("SWFRelease3DRenderTargets(1)"));
  EXPECT_GT(nb.indexOf("On3DLoad()"), nb.indexOf("SWFRelease3DRenderTargets(1)"));
  EXPECT_EQ(nb.count("StateUpdate"), 0);
  app()->Update();
  EXPECT_EQ(nb.count("StateUpdate"), 1);
}

TEST_F(ApplicationTest, TheResumeScreenUsesTheTabletMovieAndReplaysTheLoadingMusic) {
  kestrtest::TempDataFolder folder;
  ::mkdir(folder.file("Audio").c_str(), 0755);
  kestrtest::WavLayout wav;
  wav.data.push_back(kestrtest::pcm16Bytes(kestrtest::toneSamples(2205, 1, 440.0, 22050, 8000.0)));
  folder.write("Audio/m_loading.wav", kestrtest::writeWav(wav));
  SetDataFolderOverride(folder.path().c_str());
  startApp();
  sound()->SetMusicTrack(606);
  const long long before = sound()->GetEntry(606).kept.GetId();
  ASSERT_NE(before, -1);
  DeviceConfig::s_DeviceType = 7;
  app()->PauseGame();
  app()->ResumeGame();
  kestrtest::CRecordingVideoDriver::Last()->texturesLeft = 1;  // the screen stays up after this frame
  app()->Update();
  SetDataFolderOverride(nullptr);
  EXPECT_STREQ(Loading::ResumeMovie().GetPath(), "loading2_IPAD.swf");
  // Played again: a new kept emitter.
  EXPECT_NE(sound()->GetEntry(606).kept.GetId(), before);
  EXPECT_EQ(sound()->GetMusicTrack(), 606);
}

TEST_F(ApplicationTest, InTheRaceStartMenuSoundsResumeAtOnceUnlessTheTutorialRuns) {
  struct Case {
    bool tutorial;
    int immediateResumes;
  } cases[] = {{false, 1}, {true, 0}};
  for (const Case& c : cases) {
    startAndEnterFirstState();
    Game::GetStateStack()->m_currentMenu = eMenus(26);
    GP_RaceStart start;
    start.m_tutorialActive = c.tutorial;
    Game::GetCurrentState()->m_pCurrentPage = &start;
    app()->PauseGame();
    app()->ResumeGame();
    nb.calls.clear();
    app()->Update();
    // The end-of-frame resume skips ResumeAllSounds in menu 26.
    EXPECT_EQ(sound()->AllSoundsPaused(), c.immediateResumes == 0) << c.tutorial;
    Game::GetCurrentState()->m_pCurrentPage = nullptr;
  }
}

TEST_F(ApplicationTest, KeyOnePausesThenRaisesItsGamePadAction) {
  startApp();
  app()->onEvent(key(49));
  EXPECT_TRUE(app()->IsPaused());
  EXPECT_EQ(pressedActions(), 0x08000000u);
  app()->onEvent(key(50));
  EXPECT_FALSE(app()->IsPaused());
  EXPECT_EQ(pressedActions(), 0x10000000u);
  app()->onEvent(key(50, false));
  hub()->ProcessGamePads();
  EXPECT_EQ(releasedActions(), 0x10000000u);
}

TEST_F(ApplicationTest, KeysMapThroughTheGamePadLayout) {
  startApp();
  struct Case {
    int key;
    unsigned action;
  } cases[] = {{38, 0x00000001u}, {40, 0x00000002u}, {65, 0x00000040u},
               {13, 0x00008000u}, {187, 0x04000000u}, {79, 0x80000000u}};
  for (const Case& c : cases) {
    nb.calls.clear();
    EXPECT_FALSE(deliver(key(c.key)));
    EXPECT_EQ(pressedActions(), c.action) << c.key;
    EXPECT_EQ(nb.count("PostEventFromUser(2)"), 1) << "the application leaves every event to the camera";
  }
  nb.calls.clear();
  EXPECT_FALSE(deliver(key(90)));  // 'Z' is in no row
  EXPECT_EQ(pressedActions(), 0u);
  EXPECT_EQ(nb.count("PostEventFromUser(2)"), 1);
}

TEST_F(ApplicationTest, MouseEventsBecomeTouchesWithPointerZero) {
  startAndEnterFirstState();
  // The types that make no touch first, then a press, a move and a release of one touch.
  struct Case {
    int type;
    int kind;  // -1: no touch
  } cases[] = {{1, -1}, {2, -1}, {4, -1}, {5, -1}, {7, -1}, {-1, -1}, {0, 0}, {6, 1}, {3, 2}};
  for (const Case& c : cases) {
    nb.calls.clear();
    deliver(mouse(c.type, 12, 34));
    hub()->ProcessMouseEvents();
    EXPECT_EQ(nb.count("StateOnTouch"), c.kind >= 0 ? 1 : 0) << c.type;
    if (c.kind >= 0) {
      EXPECT_TRUE(nb.has("StateOnTouch(" + std::to_string(c.kind) + ", 12, 34, 0)")) << c.type;
    }
    EXPECT_TRUE(nb.has("PostEventFromUser(1)"));
  }
}

TEST_F(ApplicationTest, OnlyGuiEventFourStopsTheFrames) {
  startApp();
  strova::SEvent gui = {};
  gui.Kind = strova::EEK_GUI;
  gui.GUIEvent.EventType = 3;
  app()->onEvent(gui);
  EXPECT_TRUE(app()->IsRunning());
  gui.GUIEvent.EventType = 4;
  app()->onEvent(gui);
  EXPECT_FALSE(app()->IsRunning());
}

TEST_F(ApplicationTest, APendingOrientationIsAppliedOnceUnlessLocked) {
  startApp();
  strova::video::IVideoDriver* video = app()->GetDevice()->getVideoDriver();
  app()->SetUIOrientation(2, false);
  hub()->m_orientationLocked = true;
  app()->Update();
  EXPECT_EQ(hub()->m_interfaceOrient, 0);
  EXPECT_EQ(app()->m_pendingOrientation, 2);
  hub()->m_orientationLocked = false;
  app()->Update();
  EXPECT_EQ(hub()->m_interfaceOrient, 2);
  EXPECT_EQ(video->getOrientation(), strova::video::EOO_180);
  EXPECT_EQ(app()->m_pendingOrientation, -1);
  hub()->m_interfaceOrient = eInterfaceOrient(1);
  app()->SetUIOrientation(1, false);  // already the game's orientation
  EXPECT_EQ(app()->m_pendingOrientation, -1);
  app()->SetUIOrientation(1, true);
  EXPECT_EQ(app()->m_pendingOrientation, 1);
}

TEST_F(ApplicationTest, PausedInAnOnlineRaceMenuTheConnectionEndsAfter7500ms) {
  startAndEnterFirstState();
  nb.online = true;
  nb.raceKind = 1;
  Game::GetStateStack()->PushState(&nb.race);
  app()->PauseGame();
  advance(7500);
  app()->Update();
  EXPECT_EQ(nb.count("TerminateConnection"), 0) << "7500 ms is not beyond the limit";
  EXPECT_TRUE(nb.has("ReceivePackets()"));
  EXPECT_TRUE(nb.has("StateUpdate(0)")) << "paused online frames give the game no time";
  EXPECT_FALSE(nb.has("beginScene"));
  advance(1);
  app()->Update();
  EXPECT_EQ(nb.count("TerminateConnection"), 1);
  EXPECT_EQ(nb.race.m_igmMode, GS_Race::IGM_MENU) << "the lost connection opens the pause menu";
  EXPECT_FALSE(nb.has("SetTerminateFlag(1)"));
  // A race still loading ends instead.
  nb.race.m_isLoading = true;
  advance(16);
  app()->Update();
  EXPECT_TRUE(nb.has("SetTerminateFlag(1)"));
}

TEST_F(ApplicationTest, PausedOutsideARaceMenuNoTimeIsCounted) {
  startApp();
  nb.online = true;
  nb.raceKind = 0;
  app()->PauseGame();
  advance(10000);
  app()->Update();
  EXPECT_EQ(nb.count("TerminateConnection"), 0);
  EXPECT_EQ(app()->m_pausedTime, 0);
}

TEST_F(ApplicationTest, ATerminatedNetworkGameShowsTheErrorInTheFrontEnd) {
  kestrtest::TempDataFolder folder;
  kestrtest::writeStringPackSamples(folder.path());
  startAndEnterFirstState(800, 480, 2);
  nb.online = true;
  nb.terminateFlag = true;
  nb.stateName = "GS_MenuMain";
  Game::GetStateStack()->m_currentMenu = eMenus(8);
  app()->Update();
  // The message in the device's language.
  EXPECT_TRUE(nb.has("InvokeASFunction(4, _root, showErrorMessage, " + kestrtest::sampleString(2, 6, 0x107) +
                     ", menu_3)"));
  EXPECT_TRUE(nb.has("SetTerminateFlag(0)"));
  EXPECT_EQ(nb.count("TerminateConnection"), 1);
  EXPECT_GT(nb.indexOf("SendPackets()"), nb.indexOf("endScene"));

  nb.calls.clear();
  nb.terminateFlag = true;
  Game::GetStateStack()->m_currentMenu = eMenus(5);  // elsewhere the flag stays and the connection is ended each frame
  app()->Update();
  app()->Update();
  EXPECT_EQ(nb.count("InvokeASFunction"), 0);
  EXPECT_EQ(nb.count("TerminateConnection"), 2);
}

TEST_F(ApplicationTest, DestructionShutsTheNetworkThenTheGame) {
  startApp();
  nb.calls.clear();
  Application::DestroyInstance();
  EXPECT_EQ(Application::GetInstance(), nullptr);
  EXPECT_EQ(Game::s_pInstance, nullptr);
  EXPECT_TRUE(nb.has("OnlineDestroy(1)")) << "network play is shut while the hub's managers still exist";
  EXPECT_EQ(IOManager::PeekInstance(), nullptr);
}

TEST_F(ApplicationTest, NetworkHelpers) {
  startApp();
  app()->CloseNetworkConnection();
  EXPECT_FALSE(nb.has("SetTerminateFlag(1)"));
  nb.online = true;
  app()->CloseNetworkConnection();
  EXPECT_TRUE(nb.has("SetTerminateFlag(1)"));
  // Online, Wi-Fi off (no Java answers) and not on Bluetooth: back to the multiplayer root.
  app()->DidBecomeActive();
  EXPECT_TRUE(nb.has("InvokeASFunction(4, _root, goto_Multi_Root)"));
  EXPECT_EQ(nb.count("TerminateConnection"), 1);
  nb.matchingProvider = 2;
  app()->DidBecomeActive();
  EXPECT_EQ(nb.count("TerminateConnection"), 1);
  EXPECT_TRUE(app()->IsBluetoothEnabled());
  EXPECT_FALSE(app()->IsBluetoothSupported());
}

}  // namespace
