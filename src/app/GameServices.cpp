// The hub's services that need no engine device: statics, getters, menu requests, race
// types, clocks, orientation, cars' detail choice and the automatic start.
#include <cstdio>
#include <cstring>

#include "game/race/GP_RaceTrackPreview.h"
#include "game/race/GS_Race.h"
#include "game/career/EventManager.h"
#include "game/profile/ProfileManager.h"
#include "game/scene/BaseScene.h"
#include "game/sound/SoundManager.h"
#include "kestrbase/file/AFile.h"
#include "menu/StringManager.h"
#include "platform/Application.h"
#include "platform/hub/DeviceConfig.h"
#include "platform/hub/Game.h"
#include "platform/hub/GameAssert.h"
#include "platform/input/Accelerometer.h"
#include "platform/input/Gyroscope.h"
#include "platform/state/BaseState.h"
#include "platform/state/MenuTable.h"
#include "platform/state/StateStack.h"
#include "video/driver/IVideoDriver.h"

// Holds the hub's static settings and the calls that work with or without an engine device. Menu
// requests go through the state stack, with the menu table deciding whether an unforced change is
// allowed; SetRaceType turns a race type and an optional event row into the settings of the next
// race. Several calls reach the current state through the stack, which is created on first use,
// and the getters that need the hub give null without one.
Game* Game::s_pInstance = nullptr;
int Game::s_nTrueDT = 0;
int Game::s_nSlowMotion = 1;
int Game::NATIVE_SCREEN_WIDTH = 480;
int Game::NATIVE_SCREEN_HEIGHT = 320;
int Game::m_numberOfOpponents = 5;
int Game::m_defaultCarID = 42;
int Game::m_defaultTrackID = 1;
bool Game::EnableMirroredCar = true;
bool Game::EnableTrails = true;
bool Game::EnableRaceSWF = true;
bool Game::EnableAnimateNotVisible = true;
bool Game::EnableTransparentRoadNodes = true;
bool Game::EnableSolidRoadNodes = true;

// Repeats the initial values of the statics above, so a changed default has to be changed in both
// places. The hub is destroyed first, so its teardown still runs with the settings it was used
// with.
void GameResetForTests() {
  Game::DestroyGame();
  Game::s_nTrueDT = 0;
  Game::s_nSlowMotion = 1;
  Game::NATIVE_SCREEN_WIDTH = 480;
  Game::NATIVE_SCREEN_HEIGHT = 320;
  Game::m_numberOfOpponents = 5;
  Game::m_defaultCarID = 42;
  Game::m_defaultTrackID = 1;
  Game::EnableMirroredCar = true;
  Game::EnableTrails = true;
  Game::EnableRaceSWF = true;
  Game::EnableAnimateNotVisible = true;
  Game::EnableTransparentRoadNodes = true;
  Game::EnableSolidRoadNodes = true;
  Game::SetDeviceParametersHook(nullptr);
}

namespace {

const char kMarkerFile[] = "filev9_int";

// The one-byte marker that tells the front end has been entered.
void WriteFrontEndMarker() {
  // Mode "wb" truncates the file, so repeated requests leave it one byte long. A failure to open
  // it is ignored and the menu request goes on.
  AFILE* file = Fopen(kMarkerFile, "wb");
  if (!file) return;
  const unsigned char zero = 0;
  Fwrite(&zero, 1, 1, file);
  Fclose(file);
}

bool IsCurrentState(const char* name) {
  BaseState* state = Game::GetCurrentState();
  return state && state->IsStateOfKind(name);
}

}  // namespace

StateStack* Game::GetStateStack() { return Singleton<StateStack>::ManageInstance(false); }

Accelerometer* Game::GetAccelerometer() { return Singleton<Accelerometer>::ManageInstance(false); }

Gyroscope* Game::GetGyroscope() { return Singleton<Gyroscope>::ManageInstance(false); }

BaseState* Game::GetCurrentState() { return GetStateStack()->StateCurrent(); }

BaseScene* Game::GetScene() { return s_pInstance ? s_pInstance->m_pScene : nullptr; }

SoundManager* Game::GetSoundManager() { return SoundManager::ManageInstance(false); }

Camera* Game::GetCamera() {
  BaseScene* scene = GetScene();
  return scene ? scene->GetCamera() : nullptr;
}

void Game::SetScene(BaseScene* scene) {
  // Only the pointer is stored: a scene set before is not freed here, and without a hub the call
  // has no effect.
  if (s_pInstance) s_pInstance->m_pScene = scene;
}

// Three outcomes are possible: a request for the menu already current is dropped even when forced;
// an unforced one is dropped when the low byte of column 8 in the current menu's row is not zero;
// anything else goes to the stack.
void Game::SetCurrentMenu(eMenus menu, bool force) {
  // Written on every request for the front end, also one that is dropped below.
  if (menu == MENU_MAIN_FRONT_END) WriteFrontEndMarker();
  StateStack* stack = GetStateStack();
  if (menu == stack->m_currentMenu) return;
  if (!force && (MenuTable::Current().aMenuData(stack->m_currentMenu, 8) & 0xff) != 0) return;
  stack->SetMenu(menu);
}

// MENU_NONE means "go back": the target is then the current state's own return menu, and the
// current menu is expected to be a pushed one. With an explicit menu the stack closes down to that
// menu.
void Game::CloseMenu(eMenus menu) {
  StateStack* stack = GetStateStack();
  if (menu == MENU_NONE) {
    BaseState* state = stack->StateCurrent();
    menu = state ? state->m_returnMenu : MENU_NONE;
    GAME_ASSERT(stack->GetIsPushState(stack->m_currentMenu));
  }
  stack->CloseToMenu(menu);
}

bool Game::isGameplay() {
  int menu = GetStateStack()->m_currentMenu;
  // Both ends count: 24 and 32 are gameplay, 23 and 33 are not. New menu values must keep this
  // range contiguous.
  return menu >= 24 && menu <= 32;
}

bool Game::canChangeCamera() {
  int menu = GetStateStack()->m_currentMenu;
  // A subset of the gameplay range of isGameplay, so both tests need a look when menu numbers
  // move.
  return menu == 28 || menu == 31 || menu == 32;
}

void Game::Fade(int fadeTime, int holdTime, bool keepGoing) {
  BaseState* state = GetCurrentState();
  if (!state) return;
  const int phase = state->m_fade.m_phase;
  // A fade under way is not restarted unless keepGoing is set. The range test relies on the
  // running phases lying between PHASE_IN and PHASE_OUT in the enum.
  if (!keepGoing && phase >= FadeEffect::PHASE_IN && phase <= FadeEffect::PHASE_OUT) return;
  state->m_fade.fade(0, fadeTime, holdTime, keepGoing);
}

// The track preview is the page of row 6.
void Game::EndTrackPreview(bool skipped) {
  // The cast gives null when row 6 holds no page or one of another type, and the request is then
  // ignored.
  if (auto* preview = dynamic_cast<GP_RaceTrackPreview*>(MenuTable::Current().aGameplayInfoData(6))) preview->EndTrackPreview(skipped);
}

// Leaves a running race if there is one, then sets the flags for the automatic start. A race that
// is still loading is not left: the first block skips it, and the test at the end skips it too
// because the state is a GS_Race.
void autoStartGame(int host, const char* roomName) {
  BaseState* state = Game::GetCurrentState();
  GS_Race* race = GS_Race::FromState(state);
  if (state && state->IsStateOfKind("GS_Race") && !(race && race->m_isLoading)) {
    if (SoundManager* sound = SoundManager::PeekInstance()) sound->UnloadAllSounds();
    Game::SetCurrentMenu(eMenus(3), false);
    Application::m_autoStartLeftRace = true;
    Game::GetProfileManager()->SaveCurrentProfile();
  }
  Application::m_autoStartGameIsHost = host == 1;
  Application::m_autoStartDontShowWIFIWarningMessage = false;
  Application::m_autoStartGame = true;
  Application::m_autoStartGameStarted = false;
  // The buffer is cleared in full and at most its size less one is copied, so a long name is cut
  // and still ends in a zero. A null name leaves it empty.
  std::memset(Application::m_autoStartRoomName, 0, sizeof(Application::m_autoStartRoomName));
  if (roomName) std::strncpy(Application::m_autoStartRoomName, roomName, sizeof(Application::m_autoStartRoomName) - 1);
  // The state is asked for again because the menu request above may have changed it. From a state
  // other than the race or the main menu, the stack is closed down to menu 8.
  if (Game::GetCurrentState() && !IsCurrentState("GS_Race") && !IsCurrentState("GS_MenuMain")) {
    Game::CloseMenu(eMenus(8));
  }
}

// Defaults are set first, the type's own values next, and an event row's parameters last. For
// example, type 5 with row -1 gives 3 takedowns within 180; with a row, parameters 1 and 2 replace
// both numbers.
void Game::SetRaceType(eRaceType type, int row) {
  const bool fromRow = row != -1;
  // The lambda looks the row up only when called, so every call sits behind fromRow; with row -1
  // the event manager is not touched.
  auto param = [row](int n) { return Game::GetEventMgr()->GetEventParam(row, n); };
  m_raceType = type;
  m_raceFromEvent = fromRow;
  m_laps = 3;
  m_secondCount[0] = 1;
  m_secondCount[1] = 5;
  m_raceInfo.timeLimit = 0;
  m_raceInfo.takedownObjective = 0;
  switch (static_cast<int>(type)) {
    case 0:
      m_lives[0] = m_lives[1] = 1;
      m_numberOfOpponents = 5;
      if (fromRow) m_laps = param(1);
      break;
    case 1:
      m_lives[0] = m_lives[1] = 2;
      // A row changes nothing for this type: its laps stay at the default of 3.
      m_numberOfOpponents = 5;
      break;
    case 2:
      m_lives[0] = m_lives[1] = 1;
      m_numberOfOpponents = 0;
      if (fromRow) {
        m_laps = param(1);
        m_numberOfOpponents = param(2);
      }
      break;
    case 3:
      m_lives[0] = m_lives[1] = 1;
      m_numberOfOpponents = 1;
      if (fromRow) m_laps = param(1);
      break;
    case 4:
      m_lives[0] = 1;
      m_lives[1] = 0;
      m_numberOfOpponents = 5;
      if (fromRow) {
        m_laps = param(1);
        m_secondCount[1] = param(2);
      }
      break;
    case 5:
      m_lives[0] = m_lives[1] = 1;
      m_numberOfOpponents = 5;
      m_raceInfo.takedownObjective = 3;
      m_raceInfo.timeLimit = 180;
      if (fromRow) {
        m_raceInfo.takedownObjective = param(1);
        m_raceInfo.timeLimit = param(2);
      }
      break;
    case 8:
      m_lives[0] = m_lives[1] = 1;
      m_numberOfOpponents = 5;
      m_raceInfo.collectorObjective = 10;
      m_raceInfo.timeLimit = 210;
      if (fromRow) {
        m_raceInfo.collectorObjective = param(1);
        m_raceInfo.timeLimit = param(2);
      }
      break;
    case 9:
      m_lives[0] = m_lives[1] = 1;
      m_numberOfOpponents = 0;
      m_laps = 1;
      m_raceInfo.driftObjective = 100;
      m_raceInfo.timeLimit = 180;
      if (fromRow) {
        m_laps = param(1);
        m_numberOfOpponents = param(2);
        m_raceInfo.driftObjective = param(3);
        m_raceInfo.timeLimit = param(4);
      }
      break;
    default:  // 6, 7 and unknown types keep lives and opponents
      break;
  }
  // Copied after the switch so that it takes the final lap count, including one read from the row.
  m_raceInfo.laps = m_laps;
}

void Game::SetNumberOfOpponents(int count) { m_numberOfOpponents = count; }

void Game::ClearRaceInfo() {}

const char* Game::GetRaceTypeString(int type) {
  // Types 0 to 9 map to string ids 0x60004 to 0x6000D. Any other type, missing strings or a
  // missing text gives an empty string, so the result is not null.
  if (type < 0 || type > 9) return "";
  const StringManager* strings = StringManager::s_pStringManagerInstance;
  const char* text = strings ? strings->GetString(0x60004 + type) : nullptr;
  return text ? text : "";
}

// The application has no profiling switch: its profiling clock runs from Init and is never
// restarted.
void Game::GetTimeResetClockForProfiling() {}

bool Game::UseHiResCarMeshType(bool hiRes) {
  // In a race the caller's wish counts together with the gameplay detail level; elsewhere hiRes is
  // ignored and the menu level alone decides.
  if (IsCurrentState("GS_Race")) return hiRes && DeviceConfig::s_GameplayCarLOD == 3;
  return DeviceConfig::s_MenuCarLOD == 3;
}

int Game::GetCurrentSingleUserAction(eGamePadActions action) {
  // Masks that are not positive are refused, so this is the highest of bits 0 to 30.
  for (int n = 32; n >= 0; --n) {
    // A shift by 32 is undefined for a 32-bit value, hence the explicit 0 for the first round. The
    // search runs downwards: with bits 3 and 5 both active the result is 5.
    unsigned int mask = n >= 32 ? 0u : (1u << n);
    if (IsGamePadButtonActive(action, static_cast<int>(mask), 0)) return n;
  }
  return -1;
}

void Game::OnOrientationChange(eInterfaceOrient orientation) {
  // Stored before the driver is looked up, so the orientation is remembered even when there is no
  // driver to tell.
  m_interfaceOrient = orientation;
  if (strova::video::IVideoDriver* driver = GetGameDriver()) {
    driver->setOrientation(static_cast<strova::video::E_ORIENTATION>(FromUIOrientToOrthoOrient(orientation)));
  }
}

int Game::FromUIOrientToOrthoOrient(eInterfaceOrient orientation) {
  // Only 4 changes its number, to 1; 2 and 3 pass through and every other value becomes 0.
  switch (static_cast<int>(orientation)) {
    case 2: return 2;
    case 3: return 3;
    case 4: return 1;
    default: return 0;
  }
}

bool Game::OrientationLocked() {
  // Device type 7 reports unlocked whatever the stored flag says.
  if (DeviceConfig::s_DeviceType == 7) return false;
  return m_orientationLocked;
}

void Game::OnAcceleration(float x, float y, float z) { GetAccelerometer()->moved(x, y, z); }

char* Game::FormatPrecisionTimeNotFake(unsigned int ms, char* out) {
  // Example: 83456 ms gives "01:23.456". Minutes are not wrapped into hours, so the largest input
  // gives "71582:47.295" and out needs 13 bytes with the final zero.
  std::sprintf(out, "%02d:%02d.%03d", static_cast<int>(ms / 60000), static_cast<int>(ms / 1000 % 60),
               static_cast<int>(ms % 1000));
  return out;
}

char* Game::FormatDate(int day, int month, int year, char* out) {
  // Without a current profile the dates take the order of language -1 (month first).
  const PlayerProfile* profile = Game::GetProfileManager()->GetCurrentProfile();
  const int language = profile ? profile->GetCurrentLanguage() : -1;
  // For 5 March 2024, language 3 gives "05.03.2024", languages 2, 4 and 5 give "05/03/2024",
  // language 6 gives "2024.03.05" and the rest "03/05/2024". With a four-digit year out needs 11
  // bytes.
  const char* separator = (language == 3 || language == 6) ? "." : "/";
  if (language >= 2 && language <= 5) {
    std::sprintf(out, "%02d%s%02d%s%04d", day, separator, month, separator, year);
  } else if (language == 6) {
    std::sprintf(out, "%04d%s%02d%s%02d", year, separator, month, separator, day);
  } else {
    std::sprintf(out, "%02d%s%02d%s%04d", month, separator, day, separator, year);
  }
  return out;
}

// The date is packed as year, month and day digits: 20240305 splits into day 5, month 305 / 100 =
// 3 and year 2024.
char* Game::FormatDate(int date, char* out) { return FormatDate(date % 100, date % 10000 / 100, date / 10000, out); }
