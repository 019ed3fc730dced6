/*
 * Owns the game from start to end and runs its frame. Init connects the shell, network and online
 * hooks, creates the Game hub and settles the language; Update then takes packets in, runs the
 * device, changes state, updates network and game, and sends packets out. PauseGame stops the game
 * at once, but coming back is spread over frames: ResumeGame marks it, and UpdateResumeManager
 * reloads textures behind a loading movie before the game runs again. The hub, driver and sound
 * manager can each be missing, so their users test for null.
 */
#include "platform/Application.h"

#include <algorithm>

#include "DeviceServiceHooks.h"
#include "JavaCallbacks.h"
#include "core/ProcessBuffer.h"
#include "game/race/GP_RaceStart.h"
#include "game/race/GS_Race.h"
#include "game/car/RaceCar.h"
#include "game/profile/ProfileManager.h"
#include "game/render/PostEffects.h"
#include "game/sound/SoundManager.h"
#include "menu/FlashTables.h"
#include "menu/StringManager.h"
#include "menu/flash/FlashFX.h"
#include "menu/flash/Loading.h"
#include "net/core/COnline.h"
#include "platform/hub/GameHeaderFull.h"
#include "task/CCpuTaskHandler.h"
#include "task/CTaskManager.h"
#include "os/Timer.h"
#include "platform/AppCallbacks.h"
#include "app/AppNetwork.h"
#include "IDevice.h"
#include "platform/hub/DeviceConfig.h"
#include "platform/hub/Game.h"
#include "platform/input/Keyboard.h"
#include "platform/state/BaseState.h"
#include "platform/state/FlashMovies.h"
#include "platform/state/MenuTable.h"
#include "platform/state/StateStack.h"
#include "video/driver/IVideoDriver.h"
#include "kestrbase/memory/CustomAlloc.h"
#include "net/core/PlatformHooks.h"
#include "online/platform/ZQ_API.h"
#include "app/OnlineAcademyHost.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <new>
#include <vector>

#include <android/log.h>

// Pairs one action bit with one key code per row; the 32 rows use each bit once and no key twice,
// so the search in onEvent can stop at its first match. Keys 49 and 50 also pause and resume
// there.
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

// Raised by InitResumeManager and taken down at the end of Update, where the sound engine is
// started again.
unsigned char resumeManager = 0;
// Holds mbIsEnableSwapBuffer while the resume screen changes it.
unsigned char mBackupSwap = 0;

Application* Application::s_pInstance = nullptr;
DRIVER_TYPE Application::m_DriverType = 0;
strova::core::stringc Application::m_TextureHashnameSuffix;
strova::core::stringc Application::m_TextureHashnamePattern;

namespace {

const char kTag[] = "Application";
const int kPausedNetworkLimitMs = 7500;
// The most game time one frame hands the game: a frame that comes late (the renderer
// stalled, the process was held up) must not move the race by seconds in one step, which
// carries the cars through walls and off the world. The network keeps the real time.
const int kMaxGameStepMs = 100;
const int kGuiEventClose = 4;
const int kKeyPause = 49;   // '1'
const int kKeyResume = 50;  // '2'
const int kMenuMainFront = 8;
const int kMenuRaceStart = 26;
const int kFlashFileMenu = 4;
const int kFlashRowLoading = 9;
const int kFlashRowLoadingIPad = 10;
const int kDeviceTypeIPad = 7;

BaseState* CurrentState() { return Game::s_pInstance ? Game::GetCurrentState() : nullptr; }

bool CurrentStateIs(const char* name) {
  BaseState* state = CurrentState();
  const char* current = state ? state->GetName() : nullptr;
  return current != nullptr && std::strcmp(current, name) == 0;
}

int CurrentMenu() { return Game::s_pInstance ? Game::GetStateStack()->m_currentMenu : MENU_NONE; }

// Column 0 of the current menu's table row. A paused game with 0 here has no time limit on its
// connection, and ResumeGame asks for the pause menu on values other than 0 and 3.
int CurrentRaceKind() { return MenuTable::Current().aMenuData(CurrentMenu(), 0); }

SoundManager* Sound() { return SoundManager::PeekInstance(); }

void RunDevice() {
  if (strova::IDevice* device = GetGameDevice()) device->run();
}

}  // namespace

// Being noexcept, it may return null on failure: the new expression then skips the constructor and
// yields null, which is what CreateInstance tests for.
void* Application::operator new(size_t size) noexcept { return CustomAlloc(static_cast<unsigned>(size)); }
void Application::operator delete(void* block) noexcept { CustomFree(block); }

void Application::CreateInstance(const char* dataPath, DRIVER_TYPE driver, int option, int /*width*/,
                                 int /*height*/) {
  // The old application is gone before a new one is made, so two do not share the one hub.
  DestroyInstance();
  // Small screens get half-width Flash render targets.
  if (DEVICE_SCREEN_WIDTH <= 511) HalveWideRenderTargets();
  Application* app = new Application();
  if (app == nullptr) {
    __android_log_print(ANDROID_LOG_ERROR, kTag, "cannot allocate the application");
    return;
  }
  // Stored before Init, so that code reached from Init can already find the application.
  s_pInstance = app;
  // The game starts at the surface size, not at the size it was asked for.
  app->Init(dataPath, driver, option, DEVICE_SCREEN_WIDTH, DEVICE_SCREEN_HEIGHT);
}

void Application::DestroyInstance() {
  Application* app = s_pInstance;
  // Cleared before the delete, so nothing run by the destructor can find the half-destroyed
  // object. Without an application the delete of null does nothing.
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
  m_keyboard = new Keyboard();
  char* version = nativeGetVersion();
  SetVersion(version);
  std::free(version);
}

Application::~Application() {
  // A save that failed is made again before the game goes.
  Game::SaveUnsavedProfile();
  // The network ends before the hub it plays into is destroyed.
  AppNetworkOf().Destroy();
  Game::DestroyGame();
  delete m_keyboard;
  m_keyboard = nullptr;
}

// Copies the text and adds a space: "1.2.3" becomes "1.2.3 ", and null gives a single space. The
// longest result takes 14 + 1 + 1 = 16 characters.
void Application::SetVersion(const char* text) {
  // At most 14 characters, so the space and the terminator always fit.
  size_t n = 0;
  if (text != nullptr) {
    while (n < 14 && text[n] != '\0') ++n;
    std::memcpy(m_version, text, n);
  }
  m_version[n] = ' ';
  m_version[n + 1] = '\0';
}

void Application::Init(const char* dataPath, DRIVER_TYPE driver, int /*option*/, int width, int height) {
  // The engine device presents its frames through the renderer's explicit swap.
  strova::detail::deviceServiceHooks().swapBuffers = &AndroidOS_callSwapBuffers;
  // The multiplayer transports take the device's Wi-Fi address from the Java side.
  net::PlatformHooks netHooks = net::GetPlatformHooks();
  // Only this entry of the copied record changes, so the other hooks keep their values when it is
  // written back.
  netHooks.wifiAddress = [] { return static_cast<uint32_t>(GetWifiIP()); };
  net::SetPlatformHooks(netHooks);
  // The online client reads the shell's clock and folder paths.
  ZQ_API_ShellHooks onlineHooks = {&OS_GetTime, &GetSaveFilePath, &GetConfigFilePath};
  ZQ_API_SetShellHooks(onlineHooks);
  // The weekly challenge reads the game's car and track catalogues.
  InstallOnlineAcademyHost();
  m_DriverType = driver;
  Game::NATIVE_SCREEN_WIDTH = width;
  Game::NATIVE_SCREEN_HEIGHT = height;
  Game::CreateGame();
  m_dataPath = dataPath != nullptr ? dataPath : "";
  // One CPU task worker per process: an application created again keeps the worker
  // that is already waiting for tasks.
  if (strova::task::CCpuTaskHandler::ThreadsCount == 0) strova::task::CCpuTaskHandler::init(1);
  strova::core::setProcessBufferHeapSize(strova::core::RenderThreadProcessBufferHeapSize);
  SetUIOrientation(0, true);
  // Drops the request just stored, so the first Update has no orientation change to deliver.
  m_pendingOrientation = -1;
  DeviceConfig::SetupGameForDevice();
  if (Game::s_pInstance) Game::s_pInstance->Init();
  m_isRunning = true;
  // The frame clock starts after the hub's Init, so the time spent there is not part of the first
  // frame's step.
  m_profilingClockStart = static_cast<int>(strova::os::Timer::getRealTime());
  m_lastFrameTime = m_profilingClockStart;

  ProfileManager* profiles = Game::GetProfileManager();
  profiles->SetCurrentProfile(ProfileManager::PROFILE_INIT);
  profiles->SetCurrentProfile(ProfileManager::PROFILE_MAIN);
  PlayerProfile* profile = profiles->GetCurrentProfile();
  int language = profile ? profile->GetCurrentLanguage() : -1;
  // A negative value stands for no profile as well as for no language chosen yet. The device's
  // language is then used and saved with the profile.
  if (language < 0) {
    language = GetDeviceLanguage();
    if (profile) profile->SetCurrentLanguage(language);
    profiles->SaveCurrentProfile();
  }
  // The promotion overlay takes no game information: the library draws no promotion screen.
  // The string manager is the hub's: none without a hub.
  if (StringManager* strings = StringManager::s_pStringManagerInstance) {
    // If the language is still negative, the string manager keeps its own, but its packs are
    // refreshed either way.
    if (language >= 0) strings->m_language = language;
    strings->RefreshPacks(1);
  }
  m_hideStatusBar = true;

  if (strova::video::IVideoDriver* video = GetGameDriver()) {
    video->setOption(strova::video::IVideoDriver::EVDO_BATCHING, true);
    video->setClearColor(strova::video::SColor(0));
    video->clearBuffers(1);
  }
  AppNetworkOf().Initialize();
  if (SoundManager* sound = Sound()) sound->Init();
}

void Application::Update() {
  AppNetwork& network = AppNetworkOf();
  // Read once for the whole frame, so a frame that took packets in also sends its own, even if the
  // connection ends in between.
  const bool isOnline = network.IsOnlineGame();
  // Offline, a pause stops the whole frame, and m_lastFrameTime stands still with it. The first
  // step afterwards therefore spans the pause, but that frame goes to the resume screen and not to
  // the game.
  if (m_isPaused && !isOnline) return;
  if (isOnline) network.ReceivePackets();
  Game* hub = Game::s_pInstance;
  // A request made while the game is paused or the orientation is locked stays pending until a
  // later frame can deliver it.
  if (!m_isPaused && m_pendingOrientation != -1 && hub && !hub->OrientationLocked()) {
    hub->OnOrientationChange(static_cast<eInterfaceOrient>(m_pendingOrientation));
    m_pendingOrientation = -1;
  }
  RunDevice();
  // Read again, because events handled while the device ran may have changed the hub.
  hub = Game::s_pInstance;
  // A frame that changes state neither updates nor renders the game; the new state gets its first
  // update in the next frame.
  const bool stateChanged = hub && Game::GetStateStack()->DoStateChange();

  const int now = static_cast<int>(strova::os::Timer::getRealTime());
  int dt;
  // While a pause is pending no time passes for network or game, and resetting m_lastFrameTime
  // keeps the wait from arriving later as one long step.
  if (m_pendingRacePauseMenu || m_pendingPause) {
    dt = 0;
    m_lastFrameTime = now;
  } else {
    dt = now - m_lastFrameTime;
  }
  if (m_isPaused) UpdatePausedInRaceMenu(dt);
  if (isOnline && network.GetTerminateFlag()) UpdateNetworkTermination();
  if (isOnline) {
    GetOnline()->Update(static_cast<float>(dt));
    network.UpdateNetworkPlay(dt);
  }

  if (!stateChanged) {
    // No promotion overlay ever takes the frame: the library draws no promotion screen.
    if (m_resumeScreenActive) {
      UpdateResumeManager();
    } else if (hub) {
      // A frame of 250 ms gives the network 250 but the game 100. A paused online game is still
      // updated, with a step of 0, and is not rendered.
      hub->GameUpdate(m_isPaused ? 0 : std::min(dt, kMaxGameStepMs));
      if (!m_isPaused) hub->GameRender();
    }
  }
  if (isOnline) network.SendPackets();
  m_lastFrameTime = now;

  if (resumeManager) {
    if (SoundManager* sound = Sound()) {
      sound->ResumeEngine();
      GS_Race* race = GS_Race::FromState(CurrentState());
      const bool inGameMenu = race && race->m_igmMode != 0;
      // With the in-game menu open the engine runs again but the sounds stay paused. At the race
      // start InitResumeManager has already decided, so the sounds are left alone here too.
      if (!inGameMenu && CurrentMenu() != kMenuRaceStart) sound->ResumeAllSounds();
    }
    resumeManager = 0;
  }
}

// A networked race left in the background too long loses its connection.
void Application::UpdatePausedInRaceMenu(int dt) {
  if (CurrentRaceKind() == 0) return;
  // PauseGame starts the count at zero. With steps of 100 ms, 75 frames reach exactly 7500, which
  // is still allowed; the 76th ends the connection.
  m_pausedTime += dt;
  if (m_pausedTime <= kPausedNetworkLimitMs) return;
  AppNetworkOf().TerminateConnection();
  if (!CurrentStateIs("GS_Race")) return;
  // While the race still loads the connection ends the race instead of opening the pause menu.
  GS_Race* race = GS_Race::FromState(CurrentState());
  if (race && race->m_isLoading) {
    // Update tests this flag right after this method returns, so the termination runs in the same
    // frame.
    AppNetworkOf().SetTerminateFlag(true);
  } else if (race) {
    race->PauseToIGM(12);
  }
}

// The flag comes down only once the front page of the main menu can show the message. Until then
// the connection is told to end again in each online frame.
void Application::UpdateNetworkTermination() {
  if (CurrentStateIs("GS_MenuMain") && CurrentMenu() == kMenuMainFront) {
    const StringManager* strings = StringManager::s_pStringManagerInstance;
    const char* message = strings ? strings->GetString(0x60107) : nullptr;
    const char* args[2] = {message ? message : "", "menu_3"};
    FlashMovies::Current().SWFInvokeASCallback(kFlashFileMenu, "_root", "showErrorMessage", args, 2);
    AppNetworkOf().SetTerminateFlag(false);
  }
  AppNetworkOf().TerminateConnection();
}

bool Application::onEvent(const strova::SEvent& event) {
  Game* hub = Game::s_pInstance;
  switch (event.Kind) {
    case strova::EEK_MOUSE: {
      const int type = event.MouseEvent.EventType;
      // The range test must come before the lookup, since the table has only seven entries. Types
      // mapped to -1 are not passed on as touches.
      const int kind = (type >= 0 && type < 7) ? MOUSE_TYPE_TO_TOUCH[type] : -1;
      if (kind >= 0) {
        wchar_t caption[64];
        std::swprintf(caption, 64, L"%s - (%d, %d)", "Velmora 6", event.MouseEvent.X, event.MouseEvent.Y);
        if (strova::IDevice* device = GetGameDevice()) device->setWindowCaption(caption);
        if (hub) hub->AddMouseEvent(static_cast<eTouchEvents>(kind), event.MouseEvent.X, event.MouseEvent.Y, 0);
      }
      break;
    }
    case strova::EEK_KEY: {
      const int key = event.KeyEvent.Key;
      // PressedDown is not tested: the release repeats the call, which returns at once because the
      // game is already paused. The resume key works the same way.
      if (key == kKeyPause) PauseGame();
      if (key == kKeyResume) ResumeGame();
      // Read again after the pause or resume, which runs before the key reaches the game.
      hub = Game::s_pInstance;
      for (const SGamepadMapping& row : GAMEPAD_LAYOUT) {
        if (row.key == key) {
          if (hub) hub->GamePadEvt(event.KeyEvent.PressedDown, static_cast<int>(row.action), 0);
          break;
        }
      }
      break;
    }
    case strova::EEK_GUI:
      // This ends the frames but destroys nothing: appRender stops calling Update once the
      // application no longer runs.
      if (event.GUIEvent.EventType == kGuiEventClose) m_isRunning = false;
      break;
    default:
      break;
  }
  // Not consumed: the device goes on to the GUI environment and then to the scene
  // manager, whose active camera sees every event.
  return false;
}

void Application::PauseGame() {
  // A second pause must not set m_pausedTime back to zero, or the limit on a paused network race
  // would start over.
  if (m_isPaused) return;
  m_pausedTime = 0;
  m_isPaused = true;
  // The system may end a paused application without a word: a save that failed is made
  // again now.
  Game::SaveUnsavedProfile();
  SoundManager* sound = Sound();
  if (sound && !sound->AllSoundsPaused()) sound->PauseAllSounds();
}

void Application::ResumeGame() {
  if (!m_isPaused) return;
  m_isPaused = false;
  // A resume screen from an earlier return may still be up; its movie is unloaded here, because
  // InitResumeManager will load it again.
  if (m_resumeScreenActive) Loading::ResumeMovie().Unload();
  // Every resume treats the OpenGL context as lost.
  m_resumeScreenInitialised = false;
  // Until this is cleared, Update runs UpdateResumeManager in place of the game.
  m_resumeScreenActive = true;
  if (CurrentStateIs("GS_MenuMain")) {
    if (RaceCar* car = CurrentState()->m_pCurrentCar) car->RegenerateTexture();
  }
  const int raceKind = CurrentRaceKind();
  // While this is set, Update hands out steps of 0, so the race does not move on before its pause
  // menu comes.
  if (raceKind != 0 && raceKind != 3) m_pendingRacePauseMenu = true;
}

// Does one part of the return per frame. The first call sets up the movie and the driver, each
// call draws the screen and reloads some textures, and the call that finds none left hands the
// frame back to the game. Without a driver one call is enough.
void Application::UpdateResumeManager() {
  // The loading music starts again unless random music is to come back.
  SoundManager* sound = Sound();
  if (sound && sound->GetMusicTrack() == 606 && !sound->IsRandomMusic()) sound->SetMusicTrack(606);
  strova::video::IVideoDriver* video = GetGameDriver();
  if (!m_resumeScreenInitialised) {
    InitResumeManager();
    if (video) {
      video->resetTexturesLoader();
      video->ReinitDriver();
    }
    m_resumeScreenInitialised = true;
    // Follows ReinitDriver, so that the effects are reloaded on the renewed driver.
    if (Game::s_pInstance && Game::s_pInstance->m_pPostEffects) Game::s_pInstance->m_pPostEffects->Reload();
  }
  DrawResumeScreenManager();
  if (video && video->reloadTexturesData()) return;  // more textures next frame

  // Drops keys latched during loading, so that a Back pressed on the loading screen does not act
  // on the game.
  clearKeys();
  m_resumeScreenActive = false;
  Loading::ResumeMovie().Unload();
  // Must wait until the last resume frame is drawn, since DrawResumeScreenManager sets the flag to
  // 0 each time.
  mbIsEnableSwapBuffer.store(mBackupSwap);
  if (video) video->removeUnused();
  if (CurrentStateIs("GS_MenuMain")) {
    FlashMovies::Current().SWFRelease3DRenderTargets(true);
    FlashMovies::Current().On3DLoad();
  }
}

void Application::InitResumeManager() {
  // Saved before the next line overwrites it; UpdateResumeManager puts it back at the end.
  mBackupSwap = mbIsEnableSwapBuffer.load() != 0 ? 1 : 0;
  mbIsEnableSwapBuffer.store(1);
  AndroidOS_callSwapBuffers();
  if (SoundManager* sound = Sound()) {
    BaseState* state = CurrentState();
    // A page of another type gives null, which counts as no active tutorial. At the race start the
    // sounds come back now unless a tutorial is active.
    GP_RaceStart* start = state ? dynamic_cast<GP_RaceStart*>(state->m_pCurrentPage) : nullptr;
    if (CurrentMenu() == kMenuRaceStart && !(start && start->isTutorialActive())) {
      sound->ResumeEngine();
      sound->ResumeAllSounds();
    }
    resumeManager = 1;
  }
  swfcore::FlashFX& movie = Loading::ResumeMovie();
  const int row = DeviceConfig::s_DeviceType == kDeviceTypeIPad ? kFlashRowLoadingIPad : kFlashRowLoading;
  if (const char* file = aFlashFileData[row].fileName) movie.Load(file, nullptr);
  int width = 0, height = 0;
  strova::video::IVideoDriver* video = GetGameDriver();
  // Without a driver or a current target the viewport is 0 by 0.
  if (const strova::video::IRenderTarget* target = video ? video->getCurrentRenderTarget() : nullptr) {
    width = target->getSize().Width;
    height = target->getSize().Height;
  }
  movie.SetViewport(0, 0, width, height);
  movie.Update(1, false);
  std::vector<swfcore::as_value> empty(13, swfcore::as_value(""));
  movie.InvokeASCallback("_root", "initLoadingScreen", empty.data(), static_cast<int>(empty.size()));
  movie.SetText("extra_bonus.txt_bonus_title1", "", false);
  movie.SetText("extra_bonus.txt_bonus_title2", "", false);
}

void Application::DrawResumeScreenManager() {
  mbIsEnableSwapBuffer.store(0);  // the Java renderer swaps after the frame
  RunDevice();
  strova::video::IVideoDriver* video = GetGameDriver();
  if (video) video->beginScene();
  swfcore::FlashFX& movie = Loading::ResumeMovie();
  // A fixed step, not measured time, so a slow batch of textures does not make the movie jump.
  movie.Update(20, false);
  movie.Render();
  if (video) {
    video->endScene();
    video->swapBuffers(2);
  }
}

void Application::ReadAcceleration(float x, float y, float z) {
  if (Game* hub = Game::s_pInstance) hub->OnAcceleration(x, y, z);
}

void Application::ReadTouchScreen(int kind, float x, float y, int id) {
  if (Game* hub = Game::s_pInstance) {
    // The casts cut toward zero: 12.9 becomes 12 and -0.5 becomes 0.
    hub->AddMouseEvent(static_cast<eTouchEvents>(kind), static_cast<int>(x), static_cast<int>(y), id);
  }
}

// Only stores the request; Update delivers it. With orientation 1 current and nothing pending, a
// request for 1 is ignored and one for 3 is stored, unless force is set. Without a hub the current
// orientation counts as 0.
void Application::SetUIOrientation(int orientation, bool force) {
  const int current = Game::s_pInstance ? static_cast<int>(Game::s_pInstance->m_interfaceOrient) : 0;
  if (force) {
    m_pendingOrientation = orientation;
  } else if (orientation != m_pendingOrientation && orientation != current) {
    m_pendingOrientation = orientation;
  }
}

// Makes a new keyboard after RemoveKeyboard, so callers need no null test. A pointer kept from
// before that removal is no longer valid.
Keyboard* Application::GetKeyboard() {
  if (m_keyboard == nullptr) m_keyboard = new Keyboard();
  return m_keyboard;
}

void Application::RemoveKeyboard() {
  delete m_keyboard;
  m_keyboard = nullptr;
}

bool Application::IsKeyboardInEditMode() { return m_keyboard != nullptr && m_keyboard->m_editing; }

strova::IDevice* Application::GetDevice() { return GetGameDevice(); }

bool Application::IsWifiEnabled() { return nativeIsWifiEnabled() != 0; }

void Application::ShowAlert(const char*, const char*, const char*) {}

void Application::CloseNetworkConnection() {
  // Only asks for the end; the next online Update carries it out in UpdateNetworkTermination.
  if (AppNetworkOf().IsOnlineGame()) AppNetworkOf().SetTerminateFlag(true);
}

void Application::DidBecomeActive() {
  // Provider 2 is Bluetooth, which does not need Wi-Fi, so only the other online games end here
  // when Wi-Fi is off.
  if (!AppNetworkOf().IsOnlineGame() || AppNetworkOf().MatchingProvider() == 2 || IsWifiEnabled()) return;
  const StringManager* strings = StringManager::s_pStringManagerInstance;
  ShowAlert(strings ? strings->GetString(0x40052) : nullptr, strings ? strings->GetString(0x40029) : nullptr, nullptr);
  AppNetworkOf().TerminateConnection();
  FlashMovies::Current().SWFInvokeASCallback(kFlashFileMenu, "_root", "goto_Multi_Root", nullptr, 0);
}

void ApplicationResetForTests() {
  // Comes before GameResetForTests, because the destructor still saves the profile and destroys
  // the hub through Game.
  Application::DestroyInstance();
  GameResetForTests();
  strova::task::CTaskManager::getInstance().reset();  // stops the CPU worker Init started
  Application::m_DriverType = 0;
  AppStatics::ResetForTests();
  resumeManager = 0;
  mBackupSwap = 0;
}
