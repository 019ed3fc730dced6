/*
 * Owns the single application object and turns platform calls (start, frame, touch, pause, resume)
 * into calls on the game seam that AppGame() returns. CreateInstance builds the object and runs
 * Init; after that each Update call advances one frame: network input, device, state change, then
 * the QPX screen, the resume screen or the game, and network output near the end. ResumeGame
 * mostly sets flags, and UpdateResumeManager spreads the reload over the following Update calls.
 * The swap-buffer switch and the globals resumeManager and mBackupSwap carry state between those
 * steps.
 */
#include "platform/Application.h"

#include "JavaCallbacks.h"
#include "core/ProcessBuffer.h"
#include "os/Timer.h"
#include "platform/AppCallbacks.h"
#include "platform/AppGameSeam.h"
#include "platform/memory/CustomAlloc.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <new>

#include <android/log.h>

// Each row holds a different single bit and a different key code, so onEvent can stop at the first
// match; key 38, for example, raises bit 0x00000001. The rows are not in bit order, so a row index
// is not a bit number.
const SGamepadMapping GAMEPAD_LAYOUT[32] = {
    {0x00000001u, 38},  {0x00000002u, 40},  {0x00000004u, 37},  {0x00000008u, 39},
    {0x00000010u, 70},  {0x00000020u, 77},  {0x00000400u, 81},  {0x00000800u, 87},
    {0x00001000u, 69},  {0x00002000u, 82},  {0x00004000u, 78},  {0x00000040u, 65},
    {0x00000080u, 83},  {0x00000100u, 68},  {0x00000200u, 32},  {0x00008000u, 13},
    {0x00010000u, 27},  {0x00020000u, 115}, {0x00040000u, 116}, {0x00080000u, 117},
    {0x00100000u, 118}, {0x00200000u, 119}, {0x00400000u, 122}, {0x00800000u, 9},
    {0x01000000u, 16},  {0x02000000u, 17},  {0x04000000u, 187}, {0x08000000u, 49},
    {0x10000000u, 50},  {0x20000000u, 51},  {0x40000000u, 52},  {0x80000000u, 79},
};

// EME_LEFT_DOWN -> press, EME_LEFT_UP -> release, EME_MOVED -> move.
const int MOUSE_TYPE_TO_TOUCH[7] = {0, -1, -1, 2, -1, -1, 1};

unsigned char resumeManager = 0;
unsigned char mBackupSwap = 0;

Application* Application::s_pInstance = nullptr;
DRIVER_TYPE Application::m_DriverType = 0;
strova::core::stringc Application::m_TextureHashnameSuffix;
strova::core::stringc Application::m_TextureHashnamePattern;

namespace {

const char kTag[] = "Application";
const int kPausedNetworkLimitMs = 7500;
const int kGuiEventClose = 4;
const int kKeyPause = 49;   // '1'
const int kKeyResume = 50;  // '2'
const int kMenuMainFront = 8;
const int kMenuRaceStart = 26;
const int kFlashFileMenu = 4;
const int kFlashRowLoading = 9;
const int kFlashRowLoadingIPad = 10;
const int kDeviceTypeIPad = 7;

// A null state name counts as no match, which keeps strcmp from reading a null pointer.
bool CurrentStateIs(const char* name) {
  const char* current = AppGame().GetCurrentStateName();
  return current != nullptr && std::strcmp(current, name) == 0;
}

// The kind follows the current menu, not the current state; callers treat 0 as no race to act on.
int CurrentRaceKind() {
  IAppGameSeam& game = AppGame();
  return game.GetMenuRaceKind(game.GetCurrentMenu());
}

}  // namespace

// Being noexcept, this operator may return null, and the new expression then skips the constructor
// and yields null. The null check in CreateInstance depends on that.
void* Application::operator new(size_t size) noexcept { return CustomAlloc(static_cast<unsigned>(size)); }
void Application::operator delete(void* block) noexcept { CustomFree(block); }

void Application::CreateInstance(const char* dataPath, DRIVER_TYPE driver, int option, int /*width*/,
                                 int /*height*/) {
  DestroyInstance();
  // Small screens get half-width Flash render targets.
  if (DEVICE_SCREEN_WIDTH <= 511) AppGame().HalveWideFlashRenderTargets();
  Application* app = new Application();
  if (app == nullptr) {
    __android_log_print(ANDROID_LOG_ERROR, kTag, "cannot allocate the application");
    return;
  }
  // Published before Init, so code that Init calls can already reach the object through
  // GetInstance. The constructor still runs while GetInstance returns null.
  s_pInstance = app;
  // The game starts at the surface size, not at the size it was asked for.
  app->Init(dataPath, driver, option, DEVICE_SCREEN_WIDTH, DEVICE_SCREEN_HEIGHT);
}

void Application::DestroyInstance() {
  Application* app = s_pInstance;
  // Cleared before the delete, so GetInstance returns null while the destructor shuts the game
  // down. Deleting null does nothing, which lets CreateInstance call this on a first start.
  s_pInstance = nullptr;
  delete app;
}

Application::Application()
    : m_resumeScreenInitialised(false),
      m_resumeScreenActive(false),
      m_isRunning(false),
      m_profilingClockStart(0),
      m_lastFrameTime(0),
      m_hideStatusBar(false),
      m_pendingOrientation(-1),
      m_keyboard(nullptr),
      m_pendingRacePauseMenu(false),
      m_pendingPause(false),
      m_version(),
      m_isPaused(false),
      m_pausedTime(0) {
  m_keyboard = AppGame().CreateKeyboard();
  char* version = nativeGetVersion();
  SetVersion(version);
  // SetVersion has copied the text into m_version, so the string can be released here.
  std::free(version);
}

Application::~Application() {
  IAppGameSeam& game = AppGame();
  // Online play is shut down while the game still exists, and the keyboard goes last.
  game.OnlineDestroy();
  game.DestroyGame();
  if (m_keyboard != nullptr) game.DeleteKeyboard(m_keyboard);
  m_keyboard = nullptr;
}

void Application::SetVersion(const char* text) {
  // At most 14 characters, so the space and the terminator always fit.
  size_t n = 0;
  if (text != nullptr) {
    while (n < 14 && text[n] != '\0') ++n;
    std::memcpy(m_version, text, n);
  }
  // For "1.0.3" n ends at 5, so the space goes to index 5 and the terminator to 6. Fourteen
  // characters put them at 14 and 15, the last byte of the array; a null text leaves a single
  // space.
  m_version[n] = ' ';
  m_version[n + 1] = '\0';
}

void Application::Init(const char* dataPath, DRIVER_TYPE driver, int /*option*/, int width, int height) {
  IAppGameSeam& game = AppGame();
  // DeviceConfig::SetupGameForDevice picks its table row from this value, so it is stored ahead of
  // the setup calls below.
  m_DriverType = driver;
  game.SetNativeScreenSize(width, height);
  game.CreateGame(this);
  m_dataPath = dataPath != nullptr ? dataPath : "";
  game.CpuTaskHandlerInit(1);
  strova::core::setProcessBufferHeapSize(strova::core::RenderThreadProcessBufferHeapSize);
  SetUIOrientation(0, true);
  // -1 means that no change is waiting. This withdraws the request stored just above, so the first
  // Update has none to deliver.
  m_pendingOrientation = -1;
  game.SetupGameForDevice();
  game.GameInit();
  m_isRunning = true;
  // The clock is read after GameInit, so its loading time does not count in the first frame's dt.
  m_profilingClockStart = static_cast<int>(strova::os::Timer::getRealTime());
  m_lastFrameTime = m_profilingClockStart;

  game.SetCurrentProfile(0);
  game.SetCurrentProfile(1);
  int language = game.GetProfileLanguage();
  // A negative language means the profile has none yet: the device's language is taken and saved,
  // so later starts find it. If that is negative too, the current language is left alone.
  if (language < 0) {
    language = GetDeviceLanguage();
    game.SetProfileLanguage(language);
    game.SaveCurrentProfile();
  }
  if (language >= 0) {
    game.SetCurrentLanguage(language);
    game.QPXSendGameInfo(language);
  }
  game.RefreshPacks(1);
  m_hideStatusBar = true;

  game.DriverSetOption(0x100, true);  // dynamic batching
  game.DriverSetClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  game.DriverClearBuffers(1);
  game.OnlineInitialize();
  game.SoundManagerInit();
}

void Application::Update() {
  IAppGameSeam& game = AppGame();
  // Sampled once, so the whole frame follows the same path even if the connection is terminated
  // halfway through it.
  const bool online = game.IsOnlineGame();
  // An offline pause freezes everything, including m_lastFrameTime. An online game goes on
  // exchanging packets while paused.
  if (m_isPaused && !online) return;
  if (online) game.ReceivePackets();
  // A change that arrives while paused or locked stays in m_pendingOrientation and is delivered by
  // the first frame that allows it.
  if (!m_isPaused && m_pendingOrientation != -1 && !game.OrientationLocked()) {
    game.OnOrientationChange(m_pendingOrientation);
    m_pendingOrientation = -1;
  }
  game.DeviceRun();
  const bool stateChanged = game.DoStateChange();

  const int now = static_cast<int>(strova::os::Timer::getRealTime());
  int dt;
  // While either flag is set no game time passes, so the wait does not show up later as one long
  // step.
  if (m_pendingRacePauseMenu || m_pendingPause) {
    dt = 0;
    m_lastFrameTime = now;
  } else {
    dt = now - m_lastFrameTime;
  }
  if (m_isPaused) UpdatePausedInRaceMenu(dt);
  if (online && game.GetTerminateFlag()) UpdateNetworkTermination();
  if (online) {
    game.OnlineUpdate(static_cast<float>(dt));
    game.NetworkManagerUpdate(dt);
  }

  // On a frame that changed state nothing below is updated or drawn. Otherwise exactly one of the
  // QPX screen, the resume screen and the game gets the frame.
  if (!stateChanged) {
    if (game.isQPXActive()) {
      if (game.paintQPX()) game.releaseQPX();
    } else if (m_resumeScreenActive) {
      UpdateResumeManager();
    } else {
      // Only an online game gets here paused: it is updated with a step of 0 and not rendered.
      game.GameUpdate(m_isPaused ? 0 : dt);
      if (!m_isPaused) game.GameRender();
    }
  }
  if (online) game.SendPackets();
  // This also absorbs an offline pause. If the last frame was at 10000 and the first one after the
  // resume is at 15000, dt is 5000, but that frame belongs to the resume screen and the game never
  // sees the jump.
  m_lastFrameTime = now;

  // InitResumeManager sets this earlier in the same Update, so the sounds come back only after the
  // resume screen's first frame. In the race-start menu only the engine is resumed here.
  if (resumeManager) {
    game.ResumeEngine();
    if (game.GetCurrentStateInGameMenuWord() == 0 && game.GetCurrentMenu() != kMenuRaceStart) {
      game.ResumeAllSounds();
    }
    resumeManager = 0;
  }
}

// A networked race left in the background too long loses its connection.
void Application::UpdatePausedInRaceMenu(int dt) {
  if (CurrentRaceKind() == 0) return;
  IAppGameSeam& game = AppGame();
  m_pausedTime += dt;
  // The limit itself is still allowed: with 100 ms frames the total is 7500 after 75 frames, and
  // the 76th, at 7600, ends the connection.
  if (m_pausedTime <= kPausedNetworkLimitMs) return;
  game.TerminateConnection();
  if (!CurrentStateIs("GS_Race")) return;
  if (game.GetRaceStateNetworkFlag()) {
    game.SetTerminateFlag(true);
  } else {
    game.PauseToIGM(12);
  }
}

void Application::UpdateNetworkTermination() {
  IAppGameSeam& game = AppGame();
  // Outside this menu the terminate flag stays set, so Update comes back here on later online
  // frames and the message waits until the menu can show it.
  if (CurrentStateIs("GS_MenuMain") && game.GetCurrentMenu() == kMenuMainFront) {
    const char* args[2] = {game.GetString(0x60107), "menu_3"};
    game.InvokeASFunction(kFlashFileMenu, "_root", "showErrorMessage", args, 2);
    game.SetTerminateFlag(false);
  }
  game.TerminateConnection();
}

bool Application::onEvent(const strova::SEvent& event) {
  IAppGameSeam& game = AppGame();
  switch (event.Kind) {
    case strova::EEK_MOUSE: {
      const int type = event.MouseEvent.EventType;
      // Types outside 0 to 6 map to -1 like the unused entries, which keeps the table index in
      // range.
      const int kind = (type >= 0 && type < 7) ? MOUSE_TYPE_TO_TOUCH[type] : -1;
      if (kind >= 0) {
        wchar_t caption[64];
        // The text needs at most 38 characters even with two 11-character numbers, so it fits in
        // the 64.
        std::swprintf(caption, 64, L"%s - (%d, %d)", "Velmora 6", event.MouseEvent.X, event.MouseEvent.Y);
        game.SetWindowCaption(caption);
        game.AddMouseEvent(kind, event.MouseEvent.X, event.MouseEvent.Y, 0);
      }
      break;
    }
    case strova::EEK_KEY: {
      const int key = event.KeyEvent.Key;
      // Press and release both arrive here; the early return in PauseGame makes the second call
      // harmless. Keys 49 and 50 also have rows in GAMEPAD_LAYOUT, so they raise their pad bits as
      // well.
      if (key == kKeyPause) PauseGame();
      if (key == kKeyResume) ResumeGame();
      for (const SGamepadMapping& row : GAMEPAD_LAYOUT) {
        if (row.key == key) {
          game.GamePadEvt(0, row.action, event.KeyEvent.PressedDown);
          break;
        }
      }
      break;
    }
    case strova::EEK_GUI:
      if (event.GUIEvent.EventType == kGuiEventClose) m_isRunning = false;
      break;
    default:
      break;
  }
  game.PostEventFromUser(event);
  return true;
}

void Application::PauseGame() {
  if (m_isPaused) return;
  // Starts a new count for UpdatePausedInRaceMenu; the early return above keeps a repeated pause
  // from resetting it.
  m_pausedTime = 0;
  m_isPaused = true;
  IAppGameSeam& game = AppGame();
  if (game.HasSoundManager() && !game.AllSoundsPaused()) game.PauseAllSounds();
}

void Application::ResumeGame() {
  if (!m_isPaused) return;
  IAppGameSeam& game = AppGame();
  m_isPaused = false;
  // Still active means that an earlier resume was cut short by a pause, so its movie is unloaded
  // before InitResumeManager loads it again.
  if (m_resumeScreenActive) game.ResumeMovieUnload();
  // Every resume treats the OpenGL context as lost.
  m_resumeScreenInitialised = false;
  m_resumeScreenActive = true;
  if (CurrentStateIs("GS_MenuMain") && game.MenuMainShowsCar()) game.RegenerateCarTexture();
  const int raceKind = CurrentRaceKind();
  // From here Update passes a dt of 0 for as long as the flag is set.
  if (raceKind != 0 && raceKind != 3) m_pendingRacePauseMenu = true;
}

void Application::UpdateResumeManager() {
  IAppGameSeam& game = AppGame();
  if (game.GetMusicTrack() == 606 && !game.GetMusicResumeMarker()) game.SetMusicTrack(606);
  // Runs on the first frame after each resume, because ResumeGame clears the flag. The driver is
  // set up again here, before DriverReloadTexturesData is first called below.
  if (!m_resumeScreenInitialised) {
    InitResumeManager();
    game.DriverResetTexturesLoader();
    game.DriverReinitDriver();
    m_resumeScreenInitialised = true;
    game.PostEffectsReload();
  }
  // Drawn before each portion of textures, so the movie keeps moving during the reload: if the
  // reload call returns true three times and then false, the screen is drawn four times.
  DrawResumeScreenManager();
  if (game.DriverReloadTexturesData()) return;  // more textures next frame

  clearKeys();
  m_resumeScreenActive = false;
  game.ResumeMovieUnload();
  // Puts back the value that InitResumeManager saved, since DrawResumeScreenManager leaves the
  // switch at 0.
  mbIsEnableSwapBuffer.store(mBackupSwap);
  game.DriverRemoveUnused();
  if (CurrentStateIs("GS_MenuMain")) {
    game.SWFRelease3DRenderTargets(1);
    game.On3DLoad();
  }
}

void Application::InitResumeManager() {
  IAppGameSeam& game = AppGame();
  // The value must be saved before the next line overwrites it. The switch is then on for the one
  // explicit swap and goes off again in DrawResumeScreenManager.
  mBackupSwap = mbIsEnableSwapBuffer.load() != 0 ? 1 : 0;
  mbIsEnableSwapBuffer.store(1);
  AndroidOS_callSwapBuffers();
  if (game.HasSoundManager()) {
    // The step at the end of Update leaves the sounds alone in this menu, so they are resumed
    // here, except during a tutorial.
    if (game.GetCurrentMenu() == kMenuRaceStart && !game.IsTutorialActive()) {
      game.ResumeEngine();
      game.ResumeAllSounds();
    }
    resumeManager = 1;
  }
  game.ResumeMovieLoad(game.GetDeviceType() == kDeviceTypeIPad ? kFlashRowLoadingIPad : kFlashRowLoading);
  int width = 0, height = 0;
  game.DriverGetCurrentRenderTargetSize(&width, &height);
  game.ResumeMovieSetViewport(0, 0, width, height);
  game.ResumeMovieAdvance(1);
  // The count passed with the call must match the size of this array.
  const char* empty[13] = {"", "", "", "", "", "", "", "", "", "", "", "", ""};
  game.ResumeMovieInvoke("_root", "initLoadingScreen", empty, 13);
  game.ResumeMovieSetText("extra_bonus.txt_bonus_title1", "");
  game.ResumeMovieSetText("extra_bonus.txt_bonus_title2", "");
}

void Application::DrawResumeScreenManager() {
  IAppGameSeam& game = AppGame();
  mbIsEnableSwapBuffer.store(0);  // the Java renderer swaps after the frame
  game.DeviceRun();
  game.DriverBeginScene();
  game.ResumeMovieAdvance(20);
  game.ResumeMovieRender();
  game.DriverEndScene();
  game.DriverSwapBuffers(2);
}

void Application::ReadAcceleration(float x, float y, float z) { AppGame().OnAcceleration(x, y, z); }

void Application::ReadTouchScreen(int kind, float x, float y, int id) {
  // Coordinates lose their fraction towards zero, so 12.9 becomes 12. The kinds are those of
  // MOUSE_TYPE_TO_TOUCH, and engine mouse events share this path with id 0.
  AppGame().AddMouseEvent(kind, static_cast<int>(x), static_cast<int>(y), id);
}

void Application::SetUIOrientation(int orientation, bool force) {
  // A forced request is stored even if it equals the current orientation; an unforced one is
  // dropped if it is already pending or in effect.
  if (force) {
    m_pendingOrientation = orientation;
  } else if (orientation != m_pendingOrientation && orientation != AppGame().GetOrientation()) {
    m_pendingOrientation = orientation;
  }
}

Keyboard* Application::GetKeyboard() {
  // Created again on demand after RemoveKeyboard, whereas IsKeyboardInEditMode never creates one.
  if (m_keyboard == nullptr) m_keyboard = AppGame().CreateKeyboard();
  return m_keyboard;
}

void Application::RemoveKeyboard() {
  if (m_keyboard != nullptr) AppGame().DeleteKeyboard(m_keyboard);
  m_keyboard = nullptr;
}

bool Application::IsKeyboardInEditMode() {
  return m_keyboard != nullptr && AppGame().IsKeyboardInEditMode(m_keyboard);
}

strova::IDevice* Application::GetDevice() { return AppGame().GetDevice(); }

bool Application::IsWifiEnabled() { return nativeIsWifiEnabled() != 0; }

void Application::ShowAlert(const char*, const char*, const char*) {}

void Application::CloseNetworkConnection() {
  IAppGameSeam& game = AppGame();
  // Only raises the flag; the connection is ended by UpdateNetworkTermination in a later Update.
  if (game.IsOnlineGame()) game.SetTerminateFlag(true);
}

void Application::DidBecomeActive() {
  IAppGameSeam& game = AppGame();
  // The platform's Wi-Fi query comes last, so it is made only for an online game whose matching
  // provider is not 2.
  if (!game.IsOnlineGame() || game.GetMatchingProvider() == 2 || IsWifiEnabled()) return;
  ShowAlert(game.GetString(0x40052), game.GetString(0x40029), nullptr);
  game.TerminateConnection();
  game.InvokeASFunction(kFlashFileMenu, "_root", "goto_Multi_Root", nullptr, 0);
}

void ApplicationResetForTests() {
  // Goes first, so the destructor still runs with the statics as the game left them.
  Application::DestroyInstance();
  Application::m_DriverType = 0;
  resumeManager = 0;
  mBackupSwap = 0;
}
