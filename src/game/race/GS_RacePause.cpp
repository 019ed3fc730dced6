// The game pause, the pause menu of "igMenu.swf" with its buttons, its control-layout
// editor, and the pauses and notices that network play forces.
#include <cstring>

#include "game/profile/ProfileManager.h"
#include "game/race/GS_Race.h"
#include "game/car/RaceNetwork.h"
#include "game/race/RaceStateWorld.h"
#include "game/render/FadeEffect.h"
#include "menu/FlashDataBase.h"
#include "menu/MenuData.h"
#include "menu/StringManager.h"
#include "net/core/CMatching.h"
#include "net/core/COnline.h"
#include "platform/hub/Game.h"
#include "platform/state/GP_Base.h"
#include "swfcore/as/as_value.h"

namespace {

// Moves the race between driving, the pause menu and the layout editor through m_igmMode, while
// m_isPaused separately records the pause. PauseToIGM pauses and opens the menu, and
// IGMExecuteSetGameData turns the movie's button events into a resume, a quit or a restart
// request. IGMUpdate shows the movies that fit the mode and carries out a requested restart once
// the fade reaches its hold phase.
enum { FLASH_HUD = 8, FLASH_IGM = 11, MENU_FRONT_END = 3, MENU_TRACK_PREVIEW = 24, PAGE_NORMAL_RACE = 10 };
enum { ONLINE_LOBBY = 3 };
// Flash measures in twips, 20 to a pixel, so bounds of 2000 twips are 100 pixels.
const float kTwips = 20.0f;

RaceStateWorld& World() { return RaceStateWorld::Current(); }

// A null first string matches nothing, so a missing name or element selects no button; the second
// must not be null.
bool Is(const char* a, const char* b) { return a && std::strcmp(a, b) == 0; }

// A localised string; one the packs lack reads as an empty text.
const char* Text(int id) {
  const StringManager* strings = StringManager::s_pStringManagerInstance;
  const char* text = strings ? strings->GetString(id) : nullptr;
  return text ? text : "";
}

}  // namespace

void GS_Race::UpdateWheelCenter() {
  RaceStateWorld& world = World();
  swfcore::character* wheel = m_hudHandles[HUD_STEERING_WHEEL];
  if (!wheel) return;
  float xMin, xMax, yMin, yMax;
  world.GetBounds(wheel, &xMin, &xMax, &yMin, &yMax);
  // Left edge plus half the width, in pixels: bounds of 200 to 1000 twips give 10 + 40 * 0.5 = 30.
  float x = xMin / kTwips + ((xMax - xMin) / kTwips) * 0.5f;
  float y = yMin / kTwips + ((yMax - yMin) / kTwips) * 0.5f;
  world.SetWheelCenter(GetGameplayInfo(PAGE_NORMAL_RACE), x, y);
}

void GS_Race::SetGamePause(bool pause, bool withSound) {
  RaceStateWorld& world = World();
  // Placed ahead of the early return, so the centre is refreshed even when the race wasn't paused.
  if (!pause) UpdateWheelCenter();
  if (pause == m_isPaused) return;
  // Set before the network check, so in an online race the flag follows the menu while scene,
  // sounds and chronos run on.
  m_isPaused = pause;
  // A networked race against other players is never frozen locally.
  if (GetOnline()->IsOnlineGame() && !RaceNetwork::Current().AcademyRace()) return;
  world.SetScenePaused(m_trackScene, pause);
  int count = world.PlayerCount();
  if (pause) {
    world.PauseAllSounds();
    if (withSound) world.PlaySound("SFX_MENU_PAUSE");
    for (int i = 0; i < count; ++i) {
      RaceCar* car = world.Player(i);
      if (car && world.ChronoRunning(car)) world.PauseChrono(car);
    }
    // The last elimination may already have stopped this chrono; remembering its state keeps a
    // resume from starting it again.
    m_sceneChronoWasRunning = world.SceneChronoRunning(m_trackScene);
    if (m_sceneChronoWasRunning) world.PauseSceneChrono(m_trackScene);
  } else {
    world.ResumeAllSounds();
    for (int i = 0; i < count; ++i) {
      RaceCar* car = world.Player(i);
      if (car && !world.ChronoRunning(car)) world.ResumeChrono(car);
    }
    if (m_sceneChronoWasRunning) world.ResumeSceneChrono(m_trackScene);
  }
}

void GS_Race::ShowNetworkMessage(int reason) {
  swfcore::as_value text(Text(reason == 9 ? 0x4004b : 0x60107));
  World().Invoke(FLASH_IGM, "_root", "showConnectionLost", &text, 1);
}

void GS_Race::PauseToIGM(int reason) {
  RaceStateWorld& world = World();
  // With the menu already open, a second call neither pauses nor focuses again; it can only add
  // the network message and clear the watchdog.
  if (m_igmMode == IGM_MENU) {
    if (reason != 0) {
      ShowNetworkMessage(reason);
      RaceNetwork::Current().ClearSyncWatchdog();
    }
    return;
  }
  world.DeactivatePostEffects();
  SetGamePause(true, true);
  world.InitOptions();
  world.Invoke(FLASH_IGM, "_root", "menu_main.onFocusIn", nullptr, 0);
  if (reason != 0) ShowNetworkMessage(reason);
  // A forced pause during layout editing keeps the editor's mode, so the player isn't thrown out
  // of it.
  if (m_igmMode != IGM_CUSTOMIZE) m_igmMode = IGM_MENU;
}

// Passing false closes the menu but leaves m_isPaused set. A restart uses this to keep the race
// frozen during the fade, and ResetRace lifts the pause later.
void GS_Race::ResumeFromIGM(bool unpause) {
  if (unpause) SetGamePause(false, true);
  m_igmMode = IGM_NONE;
}

void GS_Race::IGMUpdate() {
  RaceStateWorld& world = World();
  // Both movies are set from the mode on every call, so code that changes m_igmMode needn't switch
  // them itself.
  world.SetMovieActive(FLASH_HUD, m_igmMode == 0 || m_igmMode >= 3);
  world.SetMovieActive(FLASH_IGM, m_igmMode == IGM_MENU || m_igmMode == IGM_CUSTOMIZE);
  if (m_restartPending && m_fade.m_phase == FadeEffect::PHASE_HOLD) {
    world.UnloadAllSounds();
    world.SetRandomMusic();
    // When the track preview is already the current menu, a reset flag is raised instead of
    // setting the same menu again.
    if (CurrentMenu() == MENU_TRACK_PREVIEW) {
      m_flags |= FLAG_MENU_RESET;
    } else {
      Game::SetCurrentMenu(eMenus(MENU_TRACK_PREVIEW), false);
    }
    // Cleared here so that the restart is triggered once and not on each update of the hold phase.
    m_restartPending = false;
  }
}

void GS_Race::QuitRace(bool online) {
  World().UnloadAllSounds();
  Game::SetCurrentMenu(eMenus(MENU_FRONT_END), false);
  Game::GetProfileManager()->SaveCurrentProfile();
  CMatching* matching = CMatching::Get();
  // The session is closed only when the caller asks for it and a match is active. The online flag
  // has to be read here, before it is cleared below.
  if (online && GetOnline()->IsOnlineGame() && matching != nullptr && matching->IsActive()) {
    CMatching::SetMatchingProvider(CMatching::MATCHING_PROVIDER_NONE);
    // Fetched again because the provider has just changed; the earlier pointer isn't reused, and
    // null is allowed for.
    if (CMatching* current = CMatching::Get()) current->Terminate();
    GetOnline()->SetIsOnlineGame(false);
  }
}

void GS_Race::IGMExecuteSetGameData(const char* name, swfcore::FlashFXData&) {
  RaceStateWorld& world = World();
  // The event name says only that something was clicked; which button it was comes from the Flash
  // database.
  const char* element = Game::GetFlashDB()->ReadFromDBString(DB_BUTTON_CLICK);
  if (m_igmMode == IGM_MENU && Is(name, "buttonClick")) {
    if (Is(element, "restart_btn")) {
      m_restartPending = true;
      // Game::Fade (1000, 1000, forced) on this, the current state.
      m_fade.fade(0, 1000, 1000, true);
      ResumeFromIGM(false);
    } else if (Is(element, "return_btn") || Is(element, "btn_lostConnectionOk")) {
      QuitRace(true);
    } else if (Is(element, "resume_btn")) {
      // If a restart is already fading in, resume closes the menu but keeps the pause until the
      // reset.
      ResumeFromIGM(!m_restartPending);
      RaceNetwork::Current().ResumeGame();
      if (CurrentRaceKind() != 1) world.SetVisible(m_hudHandles[HUD_BTN_INFO], true);
    } else if (Is(element, "back_btn")) {
      // The flag decides what back means: set, it quits the race without closing the network
      // session; clear, it only silences the option sounds.
      if (m_backFromPauseMenu) {
        QuitRace(false);
        m_backFromPauseMenu = false;
      } else {
        world.StopOptionSounds();
      }
    }
  } else if (m_igmMode == IGM_MENU && Is(name, "Option Menu")) {
    world.SetOptionsFromFlash();
    world.ApplyMinimapOption();
  } else if (m_igmMode == IGM_CUSTOMIZE && Is(name, "buttonClick") && Is(element, "custom_controls_btn")) {
    VivozuVE* menu = world.Movie(FLASH_IGM);
    swfcore::character* back = world.Find(menu, "back_custom_controls_btn");
    float x, y;
    world.GetTranslation(back, &x, &y);
    // Zero marks the position as not yet computed. The first click stores it, for example 2000
    // twips give 100 + 75 = 175, and later clicks reuse it, so the button doesn't move down
    // another 75 each time.
    if (m_customBackButtonY == 0.0f) m_customBackButtonY = y / kTwips + 75.0f;
    world.SetPosition(menu, back, x / kTwips, m_customBackButtonY);
  }
}

void GS_Race::MultiMsgPlayerDisconnected(const char* name) {
  m_disconnectNotice = 1;
  m_disconnectNoticeTime = 2000;
  // A null name becomes empty and a long one is cut. The terminator is written separately because
  // strncpy adds none when the source fills the given length.
  std::strncpy(m_disconnectedName, name ? name : "", NAME_BYTES - 1);
  m_disconnectedName[NAME_BYTES - 1] = '\0';
}

void GS_Race::MultiMsgSetWaitForClients(bool wait) { m_waitForClients = wait; }
