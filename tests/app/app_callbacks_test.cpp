// The application callbacks: frame counting, pause and resume, key latches, touch
// forwarding, paths and the wall clock.
#include "platform/ShellFixture.h"
#include "game/profile/IOManager.h"

#include "JniNames.h"
#include "kestrbase/file/DataFolder.h"
#include "platform/input/Accelerometer.h"
#include "platform/input/Keyboard.h"
#include "support/TempDataFolder.h"

#include <kestrhost/log_capture.h>

#include <cstdlib>
#include <cstring>
#include <string>

extern "C" {
// Both JNI entry points are declared here by hand with C linkage, so the tests can call them as
// the Java side would. The tests pass null for the environment and the object.
JNIEXPORT void JNICALL KESTR_JNI(GameGLSurfaceView, nativePause)(JNIEnv*, jobject);
JNIEXPORT void JNICALL KESTR_JNI(GameGLSurfaceView, nativeResume)(JNIEnv*, jobject);
}

namespace {

class AppCallbacksTest : public ShellFixture {};

// Touch and key are sent before each frame is rendered, so the fourth pair is the first to come
// after three finished frames. A dropped key press returns its own code, 4, and a latched one
// returns 1.
TEST_F(AppCallbacksTest, InputOfTheFirstThreeFramesIsDropped) {
  mWaitForInit.store(3);  // as after the library load
  startApp();
  for (int frame = 1; frame <= 4; ++frame) {
    notifyTouchPress(frame, 10 * frame, 0);
    EXPECT_EQ(notifyKeyPressed(4), frame == 4 ? 1 : 4) << "frame " << frame;
    appRender();
  }
  // Only the touch made after the third frame reached the touch queue (and the state).
  EXPECT_EQ(nb.count("StateOnTouch"), 1);
  EXPECT_TRUE(nb.has("StateOnTouch(0, 4, 40, 0)"));
  EXPECT_TRUE(isBackKeyPressed());
}

TEST_F(AppCallbacksTest, TouchesNeedAGameAndReachItsTouchScreenWithTheirKind) {
  notifyTouchPress(0, 0, 0);  // no game yet: dropped
  startApp();
  appRender();  // the first state is pushed
  nb.calls.clear();
  // The coordinates and the pointer differ in every call, so a mixed-up kind or argument shows in
  // the recorded text. The three entries are then compared as one slice, which also fixes their
  // order and lets nothing come between them.
  notifyTouchPress(1, 2, 3);
  notifyTouchMoved(4, 5, 3);
  notifyTouchReleased(7, 8, 3);
  appRender();
  // Pointer 3 became controller 0.
  EXPECT_EQ((std::vector<std::string>{"StateOnTouch(0, 1, 2, 0)", "StateOnTouch(1, 4, 5, 0)",
                                      "StateOnTouch(2, 7, 8, 0)"}),
            std::vector<std::string>(nb.calls.begin() + nb.indexOf("StateOnTouch(0, 1, 2, 0)"),
                                     nb.calls.begin() + nb.indexOf("StateOnTouch(0, 1, 2, 0)") + 3));
  // No expectation follows the last touch: the test passes if the call returns with no game to
  // receive it.
  Application::DestroyInstance();
  notifyTouchPress(5, 5, 5);  // the game is gone: dropped
}

// The count of StateUpdate calls tells which frames ran the game: it stays at 1 through the paused
// frame, the resuming frame and the resume screen, and reaches 2 only on the frame after those.
TEST_F(AppCallbacksTest, AfterAResumeTheFirstFrameOnlyResumesAndTheSecondUpdates) {
  startApp();
  appRender();
  ASSERT_EQ(nb.count("StateUpdate"), 1);

  KESTR_JNI(GameGLSurfaceView, nativePause)(nullptr, nullptr);
  EXPECT_TRUE(Application::GetInstance()->IsPaused());
  ASSERT_NE(sound(), nullptr);
  EXPECT_EQ(sound()->GetPauseCount(), 1);
  appRender();  // paused: nothing runs
  EXPECT_EQ(nb.count("StateUpdate"), 1);

  // The resume call only leaves a request. The pause flag is cleared inside the next appRender,
  // which also raises the resume screen.
  KESTR_JNI(GameGLSurfaceView, nativeResume)(nullptr, nullptr);
  EXPECT_TRUE(Application::GetInstance()->IsPaused()) << "the resume waits for the next frame";
  appRender();
  EXPECT_FALSE(Application::GetInstance()->IsPaused());
  EXPECT_TRUE(Application::GetInstance()->m_resumeScreenActive);
  EXPECT_EQ(nb.count("StateUpdate"), 1) << "the resuming frame does not update";
  appRender();  // the resume screen: the game waits
  EXPECT_EQ(nb.count("StateUpdate"), 1);
  EXPECT_FALSE(Application::GetInstance()->m_resumeScreenActive);
  appRender();
  EXPECT_EQ(nb.count("StateUpdate"), 2);
}

TEST_F(AppCallbacksTest, NothingRunsBeforeTheStartOrOnceTheApplicationStopped) {
  appRender();
  EXPECT_TRUE(nb.calls.empty());
  startApp();
  // The event is zeroed first, so only the kind and the type, 4, carry meaning. That GUI event
  // ends the running state, after which a frame neither updates nor draws.
  strova::SEvent close = {};
  close.Kind = strova::EEK_GUI;
  close.GUIEvent.EventType = 4;
  Application::GetInstance()->onEvent(close);
  // Start-up has recorded calls of its own, so the list is emptied to leave just what the next
  // frame does.
  nb.calls.clear();
  appRender();
  EXPECT_EQ(nb.count("StateUpdate"), 0);
  EXPECT_EQ(nb.count("beginScene"), 0);
}

// The stored reading reaches the game during appRender, with each axis keeping its place and
// changing its sign. Three different values of mixed sign would expose swapped axes or a lost
// sign.
TEST_F(AppCallbacksTest, EachFramePassesTheAccelerometerNegated) {
  startApp();
  StoreAccelerometer(1.5f, -2.0f, 9.75f);
  appRender();
  const Accelerometer* reading = Game::GetAccelerometer();
  EXPECT_FLOAT_EQ(reading->m_x, -1.5f);
  EXPECT_FLOAT_EQ(reading->m_y, 2.0f);
  EXPECT_FLOAT_EQ(reading->m_z, -9.75f);
}

// Reading a latch also clears it, which is why each second read is false. The latches work without
// a started application. A key that has no latch, such as 24, gets its own code back.
TEST_F(AppCallbacksTest, BackAndMenuLatchOncePerPress) {
  EXPECT_EQ(notifyKeyPressed(4), 1);
  EXPECT_EQ(notifyKeyPressed(82), 1);
  EXPECT_EQ(notifyKeyPressed(24), 24);
  notifyKeyReleased(4);  // a release changes nothing
  EXPECT_TRUE(isBackKeyPressed());
  EXPECT_FALSE(isBackKeyPressed());
  EXPECT_TRUE(isMenuKeyPressed());
  EXPECT_FALSE(isMenuKeyPressed());
  notifyKeyPressed(4);
  notifyKeyPressed(4);  // two presses before a read are one latch
  EXPECT_TRUE(isBackKeyPressed());
  EXPECT_FALSE(isBackKeyPressed());
  notifyKeyPressed(82);
  // clearKeys drops the pending menu press before anyone has read it.
  clearKeys();
  EXPECT_FALSE(isMenuKeyPressed());
  EXPECT_FALSE(isBreakKeyPressed());
}

// The result tells whether the request was taken, and a refused one must leave no latch behind for
// a later read.
TEST_F(AppCallbacksTest, RequestOpenIGMLatchesMenuOnlyInTheRace) {
  EXPECT_EQ(AndroidOS_RequestOpenIGM(), 0) << "no game";
  startApp();
  appRender();
  nb.stateName = "GS_MenuMain";
  EXPECT_EQ(AndroidOS_RequestOpenIGM(), 0);
  EXPECT_FALSE(isMenuKeyPressed());
  nb.stateName = "GS_Race";
  EXPECT_EQ(AndroidOS_RequestOpenIGM(), 1);
  EXPECT_TRUE(isMenuKeyPressed());
}

// With no Java side to supply the text, the stored text is a null pointer and not an empty string,
// so readers must allow for null.
TEST_F(AppCallbacksTest, KeyboardFinishWithoutJavaStoresNoTextAndEndsTheEntry) {
  startApp();
  Keyboard* keyboard = Application::GetInstance()->GetKeyboard();
  keyboard->ShowKeyboard();
  ASSERT_TRUE(keyboard->m_editing);
  AndroidOS_onKeyboardFinish();
  EXPECT_EQ(keyboard->GetKeyboardText(), nullptr);
  EXPECT_FALSE(keyboard->m_visible);
  EXPECT_FALSE(keyboard->m_editing);
}

TEST_F(AppCallbacksTest, SaveAndConfigPathsAreBuiltOnTheDataFolder) {
  // Both ways of replacing the folder are cleared before the start, because the default applies
  // only when neither is set.
  unsetenv("KESTRV9Q_DATA_DIR");
  SetDataFolderOverride(nullptr);
  startApp();
  char out[256];
  ASSERT_TRUE(GetSaveFilePath(out, "profile1.sav"));
  EXPECT_STREQ(out, "/sdcard/kestrune/games/KestrV9Q/profile1.sav");
  ASSERT_TRUE(GetConfigFilePath(out, sizeof(out), "oconf.bar"));
  EXPECT_STREQ(out, "/sdcard/kestrune/games/KestrV9Q/oconf.bar");
}

TEST_F(AppCallbacksTest, TheEnvironmentVariableReplacesTheDataFolder) {
  SetDataFolderOverride(nullptr);
  setenv("KESTRV9Q_DATA_DIR", "/tmp/kestr data", 1);
  startApp();
  // The variable can go once the application has started, since the folder is kept in g_appPath.
  // The value had no closing slash, and the stored path has gained one.
  unsetenv("KESTRV9Q_DATA_DIR");
  EXPECT_STREQ(g_appPath, "/tmp/kestr data/");
  EXPECT_STREQ(Application::GetInstance()->GetDataPath(), "/tmp/kestr data/");
  char out[64];
  ASSERT_TRUE(GetSaveFilePath(out, "profile1.sav"));
  EXPECT_STREQ(out, "/tmp/kestr data/profile1.sav");
}

// The size must cover the terminating zero. With a 7-character folder, "profile1.sav" makes 19
// characters: 20 bytes succeed and 19 fail.
TEST_F(AppCallbacksTest, APathThatDoesNotFitFailsWithoutWritingPastTheBuffer) {
  kestrtest::TempDataFolder folder;
  startApp();
  const std::string expected = folder.path() + "profile1.sav";
  struct Case {
    size_t size;
    bool ok;
  } cases[] = {{expected.size() + 1, true}, {expected.size(), false}, {1, false}, {0, false}};
  for (const Case& c : cases) {
    char out[1100];
    // The fill makes a stray write visible: the byte just after the permitted size must still be
    // 'x'. For size 0 that is the first byte, so nothing at all may be written.
    std::memset(out, 'x', sizeof(out));
    kestrhost::LogCapture log;
    EXPECT_EQ(GetSaveFilePath(out, c.size, "profile1.sav"), c.ok) << c.size;
    if (c.ok) {
      EXPECT_EQ(expected, out);
    }
    // A failed call leaves an empty string, which needs at least one byte, so size 0 is left out
    // here.
    if (!c.ok && c.size > 0) {
      EXPECT_EQ(out[0], '\0');
      EXPECT_TRUE(log.contains("KestrV9Q", "path too long"));
    }
    EXPECT_EQ(out[c.size], 'x') << "wrote past " << c.size << " bytes";
  }
  char out[16];
  EXPECT_FALSE(GetSaveFilePath(out, nullptr));
  const std::string longName(2000, 'n');
  char big[1024];
  EXPECT_FALSE(GetConfigFilePath(big, longName.c_str()));
}

// The folder has 5 + 1100 + 1 = 1106 characters, more than the 1024-byte buffer. The result is
// false, yet the buffer holds a usable path, the default one.
TEST_F(AppCallbacksTest, AFolderTooLongForTheAppPathFallsBackToTheDefault) {
  const std::string longFolder = "/tmp/" + std::string(1100, 'd') + "/";
  SetDataFolderOverride(longFolder.c_str());
  kestrhost::LogCapture log;
  char out[1024];
  EXPECT_FALSE(ResolveDataFolder(out, sizeof(out)));
  EXPECT_STREQ(out, "/sdcard/kestrune/games/KestrV9Q/");
  EXPECT_TRUE(log.contains("KestrV9Q", "data folder too long"));
  SetDataFolderOverride(nullptr);
}

// Gives 12 * 1000 + 345678 / 1000 = 12345 ms, the remaining 678 microseconds being cut off.
void clockAt12s(struct timeval* now) {
  now->tv_sec = 12;
  now->tv_usec = 345678;
}
// The 999 microseconds add no millisecond, so the wrapped result is 4294968000 - 4294967296 = 704.
void clockLate(struct timeval* now) {
  now->tv_sec = 4294968;  // 4294968000 ms: past 2^32
  now->tv_usec = 999;
}

TEST_F(AppCallbacksTest, OSGetTimeIsWallClockMillisecondsWrappingIn32Bits) {
  SetOSWallClock(clockAt12s);
  EXPECT_EQ(OS_GetTime(), 12345);
  SetOSWallClock(clockLate);
  EXPECT_EQ(OS_GetTime(), static_cast<int>(4294968000ull - 4294967296ull));
}

TEST_F(AppCallbacksTest, TheDeviceLanguageIsTheOneGivenAtStart) {
  startApp(800, 480, 5);
  EXPECT_EQ(GetDeviceLanguage(), 5);
  EXPECT_EQ(DEVICE_SCREEN_WIDTH, 800);
  EXPECT_EQ(DEVICE_SCREEN_HEIGHT, 480);
}

// The running flag stays at 1 after the application is deleted, so it does not prove that an
// application exists. The closing render and pause calls must cope with a null instance.
TEST_F(AppCallbacksTest, DeinitDeletesTheApplicationButStaysRunning) {
  startApp();
  appDeinit();
  EXPECT_EQ(Application::GetInstance(), nullptr);
  EXPECT_EQ(Game::s_pInstance, nullptr);
  EXPECT_EQ(IOManager::PeekInstance(), nullptr) << "the hub's managers went with it";
  EXPECT_EQ(mbAppRunning.load(), 1);
  appRender();  // no application: nothing happens
  appPause(1);
}

}  // namespace
