/*
 * Turns the shell's calls for start, frame, pause, end, keys and touches into calls on the single
 * Application and its Game hub. Build, frame, pause and teardown exclude one another through
 * g_frameLock, while a touch takes only g_gameLifetimeLock and so need not wait for a frame to
 * finish. Where both locks are needed, g_frameLock comes first; the reverse order could deadlock.
 * Key presses are latched in atomic flags until they are asked for.
 */
#include "platform/AppCallbacks.h"

#include "JavaCallbacks.h"
#include "platform/Application.h"
#include "kestrbase/file/DataFolder.h"
#include "platform/hub/Game.h"
#include "platform/hub/GameHeaderCamera.h"
#include "platform/input/Keyboard.h"
#include "platform/state/BaseState.h"

#include <android/log.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

// A countdown in frames: while it is above zero, touches and key presses are not taken. Set to 3,
// it drops to 2, 1 and 0 at the start of three running frames, so input counts again from the
// third.
std::atomic<int> mWaitForInit{0};
std::atomic<int> mbAppRunning{0};
std::atomic<int> mAppPaused{0};
// Frames left until the game resumes. The frame that takes it from 1 to 0 does the resume, so that
// work runs inside appRender and not on the thread that called appPause.
std::atomic<int> m_timerForResume{0};

int mCurrentLanguage = 0;
int DEVICE_SCREEN_WIDTH = 0;
int DEVICE_SCREEN_HEIGHT = 0;
// Put in front of file names as it is, so the folder must end with its own slash.
char g_appPath[1024] = {};

std::atomic<bool> bBackKey{false};
std::atomic<bool> bMenuKey{false};

namespace {

const char kTag[] = "KestrV9Q";
const char kDefaultDataFolder[] = "/sdcard/kestrune/games/KestrV9Q/";
const int kKeyBack = 4;
const int kKeyMenu = 82;
const int kTouchPress = 0;
const int kTouchMove = 1;
const int kTouchRelease = 2;

// Held by appRender for the whole frame, by appInit and appDeinit while the application
// is built and torn down, and taken by appPause.
std::mutex g_frameLock;

// Held while the application (and with it the game hub) is created or destroyed, and
// while a touch from the input thread is handed to the hub's touch queue.
std::mutex g_gameLifetimeLock;

// Keeps the three axes together: a reader can't get x from one sample and y from the next.
std::mutex g_accelerometerLock;
SAccelerometerRecord g_accelerometer = {0.0f, 0.0f, 0.0f};

std::atomic<OSWallClock> g_wallClock{nullptr};

void queueTouch(int kind, int x, int y, int id) {
  if (mWaitForInit.load() > 0) return;
  // Keeps the hub alive between the null test and the call, since teardown holds the same lock.
  std::lock_guard<std::mutex> lifetime(g_gameLifetimeLock);
  if (Game* hub = Game::s_pInstance) hub->AddMouseEvent(static_cast<eTouchEvents>(kind), x, y, id);
}

// On failure a usable buffer is left as an empty string, so a caller that ignores the result
// doesn't open a cut-off path.
bool joinPath(char* out, size_t outSize, const char* name, const char* caller) {
  if (out == nullptr || outSize == 0) return false;
  out[0] = '\0';
  if (name == nullptr) return false;
  const int n = std::snprintf(out, outSize, "%s%s", g_appPath, name);
  // snprintf returns the length the whole text needs without its terminator, so equality is
  // already too long. With outSize 8, seven characters fit and eight are refused.
  if (n < 0 || static_cast<size_t>(n) >= outSize) {
    out[0] = '\0';
    __android_log_print(ANDROID_LOG_ERROR, kTag, "%s: path too long for \"%s\"", caller, name);
    return false;
  }
  return true;
}

}  // namespace

void StoreAccelerometer(float x, float y, float z) {
  std::lock_guard<std::mutex> lock(g_accelerometerLock);
  g_accelerometer = {x, y, z};
}

SAccelerometerRecord LoadAccelerometer() {
  std::lock_guard<std::mutex> lock(g_accelerometerLock);
  return g_accelerometer;
}

// False means the configured folder was not used, not that out is empty: the default folder may
// have been copied instead.
bool ResolveDataFolder(char* out, size_t size) {
  if (out == nullptr || size == 0) return false;
  const char* folder = GetDataFolder();
  const size_t n = std::strlen(folder);
  if (n < size) {
    std::memcpy(out, folder, n + 1);
    return true;
  }
  __android_log_print(ANDROID_LOG_ERROR, kTag, "data folder too long (%zu bytes); using %s", n, kDefaultDataFolder);
  if (sizeof(kDefaultDataFolder) > size) {
    out[0] = '\0';
    return false;
  }
  std::memcpy(out, kDefaultDataFolder, sizeof(kDefaultDataFolder));
  return false;
}

void appInit(int width, int height, int language) {
  std::free(nativeGetVersion());
  // The language, screen size and path must be set before CreateInstance, whose Init reads them.
  mCurrentLanguage = language;
  DEVICE_SCREEN_WIDTH = width;
  DEVICE_SCREEN_HEIGHT = height;
  ResolveDataFolder(g_appPath, sizeof(g_appPath));
  GFX_InitializeAndroid();
  // A pause from another Java thread waits until the application is built, as it waits
  // for a frame or for the teardown.
  std::lock_guard<std::mutex> frame(g_frameLock);
  std::lock_guard<std::mutex> lifetime(g_gameLifetimeLock);
  // The 480 and 320 have no effect: CreateInstance ignores both and takes DEVICE_SCREEN_WIDTH and
  // DEVICE_SCREEN_HEIGHT.
  Application::CreateInstance(g_appPath, 1, 0, 480, 320);
}

void appRender() {
  std::lock_guard<std::mutex> lock(g_frameLock);
  if (mbAppRunning.load() == 0 || mAppPaused.load() == 1) return;
  if (mWaitForInit.load() > 0) mWaitForInit.fetch_sub(1);
  if (m_timerForResume.load() > 0) {
    // The frame that resumes does not update the game.
    if (m_timerForResume.fetch_sub(1) == 1) {
      GFX_InitializeAndroid();
      if (Application* app = Application::GetInstance()) app->ResumeGame();
    }
    return;
  }
  Application* app = Application::GetInstance();
  if (app == nullptr || !app->IsRunning()) return;
  app->Update();
  // Fetched again, so that an application removed or replaced during Update is not used through
  // the old pointer.
  if ((app = Application::GetInstance()) != nullptr) {
    const SAccelerometerRecord a = LoadAccelerometer();
    app->ReadAcceleration(-a.mAccelerometerX, -a.mAccelerometerY, -a.mAccelerometerZ);
  }
  AndroidOS_updateSoundEngine();
}

// A pause takes effect before this returns, between two frames. A resume is only requested, and
// several requests before the next frame still give one resume.
void appPause(int pause) {
  std::lock_guard<std::mutex> lock(g_frameLock);
  if (pause != 0) {
    if (Application* app = Application::GetInstance()) app->PauseGame();
  } else {
    m_timerForResume.store(1);
  }
}

void appDeinit() {
  std::lock_guard<std::mutex> lock(g_frameLock);
  std::lock_guard<std::mutex> lifetime(g_gameLifetimeLock);
  Application::DestroyInstance();
}

// Back and Menu are latched and answered with 1; other codes come back unchanged. During the
// countdown even Back returns 4 and leaves no flag.
int notifyKeyPressed(int code) {
  if (mWaitForInit.load() > 0) return code;
  if (code == kKeyBack) {
    bBackKey.store(true);
    return 1;
  }
  if (code == kKeyMenu) {
    bMenuKey.store(true);
    return 1;
  }
  return code;
}

int notifyKeyReleased(int code) { return code; }

// The exchange reads and clears in one step, so a press is reported once, and two presses between
// polls count as one.
bool isBackKeyPressed() { return bBackKey.exchange(false); }
bool isMenuKeyPressed() { return bMenuKey.exchange(false); }

void clearKeys() {
  bBackKey.store(false);
  bMenuKey.store(false);
}

bool isBreakKeyPressed() { return false; }

// Raises the same flag as the Menu key, and only while the current state is GS_Race; the menu
// itself is not opened here.
int AndroidOS_RequestOpenIGM() {
  BaseState* state = Game::s_pInstance ? Game::GetCurrentState() : nullptr;
  const char* name = state ? state->GetName() : nullptr;
  if (name == nullptr || std::strcmp(name, "GS_Race") != 0) return 0;
  bMenuKey.store(true);
  return 1;
}

void notifyTouchPress(int x, int y, int id) { queueTouch(kTouchPress, x, y, id); }
void notifyTouchMoved(int x, int y, int id) { queueTouch(kTouchMove, x, y, id); }
void notifyTouchReleased(int x, int y, int id) { queueTouch(kTouchRelease, x, y, id); }

void AndroidOS_onKeyboardFinish() {
  char* text = AndroidOS_getKeyboardText();
  Application* app = Application::GetInstance();
  if (app != nullptr) {
    Keyboard* keyboard = app->GetKeyboard();
    keyboard->SetKeyboardText(text);
    keyboard->HideKeyboard();
    keyboard->m_editing = false;
  }
  // The text is owned here and freed even when no application took it.
  std::free(text);
}

bool GetSaveFilePath(char* out, size_t outSize, const char* name) {
  if (!joinPath(out, outSize, name, "GetSaveFilePath")) return false;
  DBG_OUT("filePath = %s", out);
  return true;
}

bool GetConfigFilePath(char* out, size_t outSize, const char* name) {
  return joinPath(out, outSize, name, "GetConfigFilePath");
}

int OS_GetTime() {
  struct timeval now = {0, 0};
  OSWallClock clock = g_wallClock.load();
  if (clock != nullptr) {
    clock(&now);
  } else {
    gettimeofday(&now, nullptr);
  }
  const unsigned long long ms = static_cast<unsigned long long>(now.tv_sec) * 1000ull +
                                static_cast<unsigned long long>(now.tv_usec) / 1000ull;
  // Keeps the low 32 bits, so the result wraps about every 49.7 days and can be negative: 2147483
  // s and 648000 us make 2147483648 ms, returned as -2147483648. Use it for differences, not as a
  // date.
  return static_cast<int>(static_cast<unsigned>(ms));
}

int GetDeviceLanguage() { return mCurrentLanguage; }

void GFX_InitializeAndroid() {}
void AndroidOS_updateSoundEngine() {}
void DBG_OUT(const char*, ...) {}
int m_QPXNew(int value) { return value; }
int m_VexnetNew(int value) { return value; }
int m_VexnetDraw() { return 1; }
void NotifyTrophy(int) {}
int ReadUserInfo(char*, int, char*, int) { return 1; }
int SaveUserInfo(bool, char*, char*) { return 1; }
void getMaxInstancesOfSameSound() {}
void setStopOnMusic(int) {}

void SetOSWallClock(OSWallClock clock) { g_wallClock.store(clock); }

void AppCallbacksResetForTests() {
  std::lock_guard<std::mutex> lock(g_frameLock);
  std::lock_guard<std::mutex> lifetime(g_gameLifetimeLock);
  // The application goes first, while the path, screen size and clock it ran with still stand.
  Application::DestroyInstance();
  mWaitForInit.store(0);
  mbAppRunning.store(0);
  mAppPaused.store(0);
  m_timerForResume.store(0);
  mCurrentLanguage = 0;
  DEVICE_SCREEN_WIDTH = 0;
  DEVICE_SCREEN_HEIGHT = 0;
  std::memset(g_appPath, 0, sizeof(g_appPath));
  clearKeys();
  StoreAccelerometer(0.0f, 0.0f, 0.0f);
  g_wallClock.store(nullptr);
}
