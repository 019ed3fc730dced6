// The one process-level object of the game.
//
//   Application::CreateInstance(dataPath, 1, 0, 480, 320)   // from appInit: creates the game
//   Application::GetInstance()->Update();                    // once a frame, from appRender
//   PauseGame() / ResumeGame()                               // life cycle; every resume shows
//                                                            // the resume screen while the
//                                                            // driver reloads its resources
//   Application::DestroyInstance();                          // from appDeinit
//
// It is the engine device's event receiver: engine mouse events become touches, key
// events game-pad actions (GAMEPAD_LAYOUT), a GUI close event stops the frames.
//
// It drives the game hub (Game) and calls the subsystems it steers (multiplayer, Flash,
// sound, profiles, strings) directly.
// The process-wide switches that other parts read (texture naming, automatic start)
// come from AppStatics and read as Application::m_CheckForMipmap and so on.
#pragma once

#include "IEventReceiver.h"
#include "core/SAllocator.h"
#include "platform/hub/AppStatics.h"
#include "game/render/CustomColladaFactory.h"

#include <cstddef>

class Keyboard;
namespace strova {
class IDevice;
}

typedef int DRIVER_TYPE;  // 1: the OpenGL ES 2 driver

// One row of the game-pad layout: the action bit an engine key code raises.
struct SGamepadMapping {
  unsigned action;
  int key;
};
extern const SGamepadMapping GAMEPAD_LAYOUT[32];
// Engine mouse event type (0 to 6) -> touch kind (0 press, 1 move, 2 release) or -1.
extern const int MOUSE_TYPE_TO_TOUCH[7];

// The resume screen's statics: resume the sounds after the next frame; the explicit-swap
// switch as it was before the resume screen.
extern unsigned char resumeManager;
extern unsigned char mBackupSwap;

class Application : public strova::IEventReceiver, public AppStatics {
 public:
  static void CreateInstance(const char* dataPath, DRIVER_TYPE driver, int option, int width, int height);
  static void DestroyInstance();
  static Application* GetInstance() { return s_pInstance; }

  static Application* s_pInstance;
  static DRIVER_TYPE m_DriverType;
  static strova::core::stringc m_TextureHashnameSuffix;
  static strova::core::stringc m_TextureHashnamePattern;

  Application();
  ~Application() override;

  static void* operator new(size_t size) noexcept;
  static void operator delete(void* block) noexcept;

  void Init(const char* dataPath, DRIVER_TYPE driver, int option, int width, int height);
  void Update();
  // Touches, pad keys, pause and resume keys and the GUI's close event; consumes none, so
  // the device still delivers each to the GUI environment and the scene manager.
  bool onEvent(const strova::SEvent& event) override;

  void PauseGame();
  void ResumeGame();
  void ReadAcceleration(float x, float y, float z);
  void ReadTouchScreen(int kind, float x, float y, int id);
  void SetUIOrientation(int orientation, bool force);
  void SetVersion(const char* text);

  Keyboard* GetKeyboard();
  void RemoveKeyboard();
  bool IsKeyboardInEditMode();

  strova::IDevice* GetDevice();
  bool IsWifiEnabled();
  bool IsBluetoothEnabled() { return true; }
  bool IsBluetoothSupported() { return false; }
  void ShowAlert(const char* title, const char* text, const char* button);
  void CloseNetworkConnection();
  void DidBecomeActive();

  bool IsRunning() const { return m_isRunning; }
  bool IsPaused() const { return m_isPaused; }
  const char* GetVersion() const { return m_version; }
  const char* GetDataPath() const { return m_dataPath.c_str(); }

  bool m_resumeScreenInitialised;
  bool m_resumeScreenActive;
  bool m_isRunning;
  int m_profilingClockStart;
  int m_lastFrameTime;
  strova::core::stringc m_dataPath;
  bool m_hideStatusBar;
  int m_pendingOrientation;
  Keyboard* m_keyboard;
  bool m_pendingRacePauseMenu;
  bool m_pendingPause;
  char m_version[16];
  bool m_isPaused;
  int m_pausedTime;
  // The object factory of every scene file the game loads.
  CustomColladaFactory m_colladaFactory;

 private:
  void UpdatePausedInRaceMenu(int dt);
  void UpdateNetworkTermination();
  void UpdateResumeManager();
  void InitResumeManager();
  void DrawResumeScreenManager();
};

// Tests: destroys the instance and puts the statics back to their start values.
void ApplicationResetForTests();
