// The application callbacks: the plain functions the JNI natives forward the Java side's
// life cycle and input to.
//
//   JNI_OnLoad                -> mWaitForInit = 3 (input is dropped for three frames)
//   GameRenderer.nativeInit   -> appInit (creates the Application and the game)
//   GameRenderer.nativeRender -> appRender (one frame, under the frame lock)
//   GameGLSurfaceView pause   -> appPause(1) at once; resume -> appPause(0): next frame
//   GameRenderer.nativeDestroy-> appDeinit
//
// Touches and keys may come on another Java thread: touches go into the game's touch
// queue (its own lock), the two hardware keys are latched in atomic flags, the
// accelerometer reading is handed over as one record. The frame lock keeps a pause from
// interleaving with a frame.
//
// Not done here: anything with the game itself (the Application does that), drawing, or
// the swap after a frame (the Java renderer swaps when nativeRender returns).
#pragma once

#include <sys/time.h>

#include <atomic>
#include <cstddef>

// Life-cycle flags, shared between the Java threads and the render thread.
extern std::atomic<int> mWaitForInit;     // frames during which input is ignored
extern std::atomic<int> mbAppRunning;     // 1 once appInit has run
extern std::atomic<int> mAppPaused;       // 1 between nativePause and nativeResume
extern std::atomic<int> m_timerForResume; // frames until a pending resume runs

extern int mCurrentLanguage;
extern int DEVICE_SCREEN_WIDTH;
extern int DEVICE_SCREEN_HEIGHT;
extern char g_appPath[1024];

// Latched presses of BACK and MENU.
extern std::atomic<bool> bBackKey;
extern std::atomic<bool> bMenuKey;

// One accelerometer reading, stored and read as a whole.
struct SAccelerometerRecord {
  float mAccelerometerX;
  float mAccelerometerY;
  float mAccelerometerZ;
};
void StoreAccelerometer(float x, float y, float z);
SAccelerometerRecord LoadAccelerometer();

// Life cycle.
void appInit(int width, int height, int language);
void appRender();
void appPause(int pause);
void appDeinit();

// Keys (Android key codes: 4 BACK, 82 MENU).
int notifyKeyPressed(int code);
int notifyKeyReleased(int code);
bool isBackKeyPressed();
bool isMenuKeyPressed();
void clearKeys();
bool isBreakKeyPressed();
int AndroidOS_RequestOpenIGM();

// Touches, in pixels, with the Java pointer id.
void notifyTouchPress(int x, int y, int id);
void notifyTouchMoved(int x, int y, int id);
void notifyTouchReleased(int x, int y, int id);

// The soft keyboard closed: its text goes to the application's keyboard.
void AndroidOS_onKeyboardFinish();

// The data folder followed by name. False (and an empty out) when out cannot hold the
// whole path with its terminator.
bool GetSaveFilePath(char* out, size_t outSize, const char* name);
bool GetConfigFilePath(char* out, size_t outSize, const char* name);
template <size_t N>
bool GetSaveFilePath(char (&out)[N], const char* name) { return GetSaveFilePath(out, N, name); }
template <size_t N>
bool GetConfigFilePath(char (&out)[N], const char* name) { return GetConfigFilePath(out, N, name); }

// Wall-clock milliseconds (seconds * 1000 + microseconds / 1000), wrapping in 32 bits.
int OS_GetTime();
int GetDeviceLanguage();

// Copies the data folder (kestrbase/file/DataFolder.h: KESTRV9Q_DATA_DIR or the default,
// ending in '/') into out. When it does not fit, logs it and copies the default folder
// instead (nothing when even that does not fit) and returns false.
bool ResolveDataFolder(char* out, size_t size);

// Platform hooks other platforms fill in; empty here.
void GFX_InitializeAndroid();
void AndroidOS_updateSoundEngine();
void DBG_OUT(const char* format, ...);
int m_QPXNew(int value);
int m_VexnetNew(int value);
int m_VexnetDraw();
void NotifyTrophy(int trophy);
int ReadUserInfo(char* name, int nameSize, char* password, int passwordSize);
int SaveUserInfo(bool remember, char* name, char* password);
void getMaxInstancesOfSameSound();
void setStopOnMusic(int value);

// Tests: the wall clock OS_GetTime reads (null restores gettimeofday), and a reset of
// every static above to its value before the library was loaded.
typedef void (*OSWallClock)(struct timeval* now);
void SetOSWallClock(OSWallClock clock);
void AppCallbacksResetForTests();
