/*
 * Runs the race as a game state: it loads the track, then drives one page at a time, chosen by the
 * current menu. OnMenuReset closes the old page, reloads the movies, finds the HUD's characters
 * again and starts the new page, so the handles hold only until the next menu change. Each update
 * after loading takes input and pause requests first, then the base state, scripts and scene
 * objects, and lastly the HUD and the race-end test. Pausing goes through pending flags, which
 * UpdatePauseRequests serves one at a time. While m_isLoading is set, updates only load, and
 * rendering decides when loading is over.
 */
#include "game/race/GS_Race.h"

#include <cstring>

#include <chrono>

#include "game/car/RaceNetwork.h"
#include "game/race/RaceStateWorld.h"
#include "game/objects/ObjectWorld.h"
#include "game/profile/ProfileManager.h"
#include "game/scene/BaseScene.h"
#include "menu/FlashDataBase.h"
#include "menu/MenuData.h"
#include "net/core/COnline.h"
#include "os/RandomSources.h"
#include "platform/hub/Game.h"
#include "platform/state/FlashMovies.h"
#include "platform/state/GP_Base.h"
#include "platform/state/LoadingScreen.h"
#include "platform/state/StateStack.h"

namespace {

enum { FLASH_HUD = 8, FLASH_IGM = 11, MENU_FRONT_END = 3, MENU_COUNTDOWN = 27, MENU_START = 26 };
enum { PAGE_NORMAL_RACE = 10 };
// The event type of a release on a character (VivozuVE::EVENT_CLICKED).
const int kReleaseEvent = 2;
// Broken together, five objects make one batch; fewer are forgotten after 4000 ms.
enum { HAVOC_BATCH = 5, HAVOC_FORGET_MS = 4000 };

// The race state's own random source, seeded from the millisecond clock at start.
uint32_t g_nRandomSeed = static_cast<uint32_t>(
    std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count());

strova::os::RandomDraws s_draws("race");
[[maybe_unused]] const bool s_drawsListed = strova::os::listRandomDraws(&s_draws);

RaceStateWorld& World() { return RaceStateWorld::Current(); }

// A null first string matches nothing, so names read from the database can be passed in unchecked.
bool Is(const char* a, const char* b) { return a && std::strcmp(a, b) == 0; }

[[maybe_unused]] const bool s_randomListed = strova::os::listRandomSource(&GS_Race::SetRandomSeed);

// A level object the player's car breaks counts on the race state, while it is the current
// state.
void CountBrokenObject() {
  if (GS_Race* race = GS_Race::FromState(Game::GetCurrentState())) ++race->m_brokenObjects;
}

// The comma expression registers the counter while statics are initialised; the flag itself only
// gives that call a place to run.
[[maybe_unused]] const bool s_brokenObjectsCounted = (ObjectWorld::SetBrokenObjectCounter(&CountBrokenObject), true);

}  // namespace

void GS_Race::SetRandomSeed(uint32_t seed) { g_nRandomSeed = seed; }
uint32_t GS_Race::GetRandomSeed() { return g_nRandomSeed; }

const int EliminationTimes[5] = {60, 45, 45, 30, 30};

GS_Race::GS_Race()
    : m_isLoading(false),
      m_loadingStep(0),
      m_trackScene(nullptr),
      m_isPaused(false),
      m_raceEnded(false),
      m_restartPending(false),
      m_customizeControlsOpen(false),
      m_backFromPauseMenu(false),
      m_customBackButtonY(0.0f),
      m_hudMovie(nullptr),
      m_hudHandles(),
      m_havocCount(0),
      m_havocTimer(0),
      m_skipActive(false),
      m_eliminationCount(0),
      m_nextEliminationTime(60000),
      m_eliminationBeepTime(10000),
      m_disconnectNotice(0),
      m_disconnectNoticeTime(-1),
      m_disconnectedName(),
      m_waitForClients(false),
      m_lastDisplaySpeed(0),
      m_hudScale(100.0f),
      m_controlAlpha(1.0f),
      m_countdownStep(-1),
      m_countdownTimer(-1),
      m_countdownGo(false),
      m_achievementTimer(0),
      m_timeDiffShown(false),
      m_timeDiffHideTime(0),
      m_timeDiffNextTime(10000) {}

GS_Race::~GS_Race() {}

// Returns null for no state, for a state of another name and for one of another class, so callers
// can pass the current state whatever it is.
GS_Race* GS_Race::FromState(BaseState* state) {
  if (!state || std::strcmp(state->GetName(), "GS_Race") != 0) return nullptr;
  return dynamic_cast<GS_Race*>(state);
}

const char* GS_Race::GetName() { return "GS_Race"; }

int GS_Race::CurrentMenu() {
  StateStack* stack = Game::GetStateStack();
  return stack ? stack->m_currentMenu : 0;
}

int GS_Race::CurrentRaceKind() { return GetMenuData(CurrentMenu()).racePhase; }


// Puts the state into loading mode. The page is cleared so that the first OnMenuReset sees a
// change and starts its page.
void GS_Race::StateCreate() {
  m_loadingStep = 0;
  m_isLoading = true;
  m_pCurrentPage = nullptr;
  m_isPaused = false;
  m_customizeControlsOpen = false;
  m_backFromPauseMenu = false;
  m_waitForClients = false;
  m_customBackButtonY = 0.0f;
  m_controlAlpha = 1.0f;
  m_timeDiffShown = false;
  m_timeDiffNextTime = 10000;
  int trackId = static_cast<int>(Game::GetFlashDB()->ReadFromDBDouble(DB_TRACK_ID));
  // In a network game the room decides the track, and the one chosen in the local menus is
  // ignored.
  if (GetOnline()->IsOnlineGame()) trackId = RaceNetwork::Current().RoomTrackId();
  int trackIndex = World().GetTrackIdxFromId(trackId);
  // An unknown id falls back to the first track, so the index stored on the hub is never negative.
  if (trackIndex < 0) trackIndex = 0;
  if (Game::s_pInstance) Game::s_pInstance->m_currentTrackIndex = trackIndex;
  World().InitMinimap(trackIndex);
}

void GS_Race::StateDestroy(bool unload3D) {
  World().ReleaseMinimap();
  if (GetOnline()->IsOnlineGame()) RaceNetwork::Current().UnregisterCarStream();
  RaceNetwork::Current().SetAcademyRace(false);
  BaseState::StateDestroy(unload3D);
  World().SetWeatherType(0, 15, 500, 90.0f, 3);
}

bool GS_Race::StateUpdate(int dt) {
  // Nothing below may run yet, as the race is still being built.
  if (m_isLoading) {
    UpdateLoading();
    return true;
  }
  if (World().AutoStartRequested()) LeaveForFrontEnd();
  // Here a pending pause is set before UpdatePauseRequests runs, so it is served in this same
  // update.
  if (CurrentRaceKind() == 1 && World().BackKeyPressed()) {
    if (m_isPaused) {
      PauseMenuBack(false);
    } else if (Game::isGameplay()) {
      World().SetPendingPause(true);
    }
  }
  UpdatePauseRequests();
  Preupdate(dt);
  // Slow motion: the divisor is at least 1 and the race advances by at least 1 ms.
  int divisor = Game::GetSlowMotion();
  if (divisor < 1) divisor = 1;
  // With a divisor of 4, a frame of 33 ms becomes 8 ms; one of 3 ms would round down to 0 and is
  // raised to 1, so time never stands still.
  int step = dt / divisor;
  if (step < 1) step = 1;
  bool result = BaseState::StateUpdate(step);
  if (!m_isPaused) {
    World().ScriptUpdate(step);
    // Tested a second time because the race may have been paused while the scripts ran; the
    // objects then stay where they are.
    if (!m_isPaused) World().SceneObjectsUpdate(step);
  }
  UpdateHavoc(step);
  RaceUpdateHud(step);
  // Once true it is not worked out again, so a finished race stays finished.
  if (!m_raceEnded) m_raceEnded = CheckRaceEnd(false, false);
  IGMUpdate();
  return result;
}

// Serves at most one request in each call, in a fixed order: pause menu, plain pause, lost
// connection, then the keys.
void GS_Race::UpdatePauseRequests() {
  RaceStateWorld& world = World();
  if (world.PendingPause()) {
    // The start page cannot be paused except in the tutorial. The request is cleared either way,
    // so a refused one does not open the menu later.
    bool open = CurrentMenu() != MENU_START || world.Tutorial(m_pCurrentPage);
    if (open) PauseToIGM(0);
    world.SetPendingPause(false);
    return;
  }
  if (world.PendingGamePause()) {
    SetGamePause(true, false);
    world.SetPendingGamePause(false);
    return;
  }
  if (RaceNetwork::Current().PendingConnectionLost()) {
    RaceNetwork::Current().SetPendingConnectionLost(false);
    PauseToIGM(12);
    return;
  }
  bool racing = Game::IsInRaceMode();
  bool menuKey = racing && world.MenuKeyPressed();
  if (menuKey) {
    if (!m_isPaused) {
      // The pending flag was already tested above, so this request opens the menu at the next
      // update.
      if (Game::isGameplay()) world.SetPendingPause(true);
    } else if (world.IsVisible(world.Find(world.Movie(FLASH_IGM), "menu_main"))) {
      // Reached only while the main pause menu is showing; in its sub-menus the menu key does
      // nothing.
      ResumeFromIGM(true);
      RaceNetwork::Current().ResumeGame();
      world.SetVisible(m_hudHandles[HUD_BTN_INFO], true);
    }
    return;
  }
  if (racing && world.BackKeyPressed()) {
    if (!m_isPaused) {
      if (Game::isGameplay()) world.SetPendingPause(true);
    } else {
      PauseMenuBack(true);
    }
  }
}

// Goes back one level, judged by what the pause movie shows: the main menu gets onBack, the
// control editor is saved and closed, and another menu is popped. markBack is recorded only for
// the main menu.
void GS_Race::PauseMenuBack(bool markBack) {
  RaceStateWorld& world = World();
  VivozuVE* menu = world.Movie(FLASH_IGM);
  swfcore::character* main = world.Find(menu, "menu_main");
  swfcore::character* custom = world.Find(menu, "menu_custom_controls");
  if (world.IsVisible(main) || world.IsEnabled(main)) {
    if (markBack) m_backFromPauseMenu = true;
    world.Invoke(FLASH_IGM, "_root", "onBack", nullptr, 0);
  } else if (world.IsVisible(custom) || m_customizeControlsOpen || world.IsEnabled(custom)) {
    m_customizeControlsOpen = false;
    m_igmMode = IGM_MENU;
    world.CustomizeSave();
    world.Invoke(FLASH_IGM, "back_btn", "onRelease", nullptr, 0);
  } else {
    world.Invoke(FLASH_IGM, "_root", "popMenu", nullptr, 0);
  }
}

void GS_Race::LeaveForFrontEnd() {
  World().UnloadAllSounds();
  Game::SetCurrentMenu(eMenus(MENU_FRONT_END), false);
  Game::GetProfileManager()->SaveCurrentProfile();
}

// Turns destruction into an occasional voice. Every five counts make a batch with a one in four
// chance of a line, and the rest carry over: 7 leaves 2 with a fresh timer. A smaller count is
// dropped once the timer passes 4000 ms, measured in slowed race time.
void GS_Race::UpdateHavoc(int dt) {
  if (m_havocCount == 0) {
    m_havocTimer = 0;
    return;
  }
  m_havocTimer += dt;
  if (m_havocCount >= HAVOC_BATCH) {
    g_nRandomSeed = g_nRandomSeed * 1664525u + 1013904223u;
    s_draws.count();
    // The upper 16 bits, scaled to the range 0 to 1, pass for values up to 16383, a quarter of all
    // 65536.
    if (static_cast<double>(g_nRandomSeed >> 16) / 65535.0 < 0.25) {
      // Two more steps of the same generator in one.
      g_nRandomSeed = g_nRandomSeed * 389569705u + 1196435762u;
      // Counts both steps folded into the line above, so the number of draws stays true to the
      // generator's position.
      s_draws.count(2);
      static const char* const kVoices[5] = {"VFX_URBAN_HAVOC_01", "VFX_URBAN_HAVOC_02", "VFX_URBAN_HAVOC_03",
                                             "VFX_URBAN_HAVOC_04", "VFX_URBAN_HAVOC_05"};
      World().PlaySound(kVoices[(g_nRandomSeed >> 16) % 5]);
    }
    m_havocCount -= HAVOC_BATCH;
    m_havocTimer = 0;
  } else if (m_havocTimer > HAVOC_FORGET_MS) {
    m_havocCount = 0;
    m_havocTimer = 0;
  }
}

void GS_Race::StateRender() {
  if (m_isLoading) {
    // Loading ends here and not in StateUpdate. This call still returns early, so normal drawing
    // begins with the next one.
    if (m_loadingStep == STEP_DONE) {
      m_loadingStep = STEP_CLOSED;
      LoadingScreen::Current().Stop();
      m_isLoading = false;
      if (World().AutoStartRequested()) LeaveForFrontEnd();
    } else {
      // The race's loading screen is drawn here only: DisplayFrame leaves race loads alone.
      LoadingScreen::Current().DisplayLoadingFrame();
    }
    // There may be no page yet this early, and a page that exists gets its post-render call during
    // loading too.
    if (m_pCurrentPage) m_pCurrentPage->ExecuteGPPostRender();
    return;
  }
  BaseState::StateRender();
}

// The order matters: close the old page, reload the movies, load the 3D side, find the handles,
// then start the new page. A page kept across the reset is restarted only if it asks for that, and
// just this case passes a reset to the scene.
void GS_Race::OnMenuReset(bool) {
  RaceStateWorld& world = World();
  GP_Base* newPage = GetGameplayInfo(GetMenuData(CurrentMenu()).page);
  bool changed = false;
  bool sceneReset = false;
  if (newPage != m_pCurrentPage) {
    if (m_pCurrentPage) m_pCurrentPage->ExecuteGPClose();
    m_pCurrentPage = newPage;
    changed = true;
  } else if (newPage && newPage->ExecuteGPAllwaysReset()) {
    newPage->ExecuteGPClose();
    changed = true;
    sceneReset = true;
  }
  // A change to no page has nothing to start.
  bool start = changed && m_pCurrentPage;
  // A save that failed is made again at every page change.
  if (changed) Game::SaveUnsavedProfile();

  FlashMovies::Current().SWFUnLoad(false);
  FlashMovies::Current().SWFLoad();
  // Without 3D the page's 3D step is skipped, but its ExecuteGPInit below still runs.
  if (Is3DAvailable()) {
    FlashMovies::Current().On3DLoad();
    if (start) m_pCurrentPage->ExecuteGPOn3DLoad();
    if (BaseScene* scene = Game::GetScene()) scene->SceneOnMenuReset(sceneReset);
  }

  // The movies were just reloaded, so the old pointers no longer hold. Clearing them first keeps
  // stale ones from being used before the search below.
  for (swfcore::character*& handle : m_hudHandles) handle = nullptr;
  const char* ambient = world.AmbientSound();
  if (ambient && ambient[0]) world.PlayLoop(ambient);

  ForgetHudState();
  m_hudMovie = world.Movie(FLASH_HUD);
  // The handle enum and aHUD_HANDLES must keep the same order, since one index serves both.
  for (int i = 0; i < HUD_COUNT; ++i) m_hudHandles[i] = world.Find(m_hudMovie, aHUD_HANDLES[i]);

  ApplyPauseMenuActivity();
  FlashMovies::Current().SWFManageFlashState(false, false);
  world.CustomizeUpdateFromProfile();
  // Comes last so that the page finds the movies, the HUD handles and the control layout ready.
  if (start) m_pCurrentPage->ExecuteGPInit();
}

// At most one of the two movies is active; while the controls are being customised, neither is.
void GS_Race::ApplyPauseMenuActivity() {
  World().SetMovieActive(FLASH_IGM, m_igmMode == IGM_MENU);
  World().SetMovieActive(FLASH_HUD, m_igmMode == IGM_NONE);
}

void GS_Race::OnLoad3DScene() {
  Game* hub = Game::s_pInstance;
  RaceStateWorld& world = World();
  // A selection outside the car list is replaced by the default car, because it is stored as the
  // player's car below.
  if (hub && (hub->m_selectedCarIndex < 0 || hub->m_selectedCarIndex >= world.CarCount())) {
    hub->m_selectedCarIndex = world.CarIdxFromId(Game::m_defaultCarID);
  }
  RaceNetwork& net = RaceNetwork::Current();
  int cars;
  if (net.AcademyRace()) {
    cars = 1;
  } else if (GetOnline()->IsOnlineGame()) {
    // Four players in a room that adds two AI cars give 6; offline, five opponents and the player
    // also give 6.
    cars = net.PlayerCount() + (net.RoomAddsAI() ? net.AICount() : 0);
  } else {
    cars = Game::m_numberOfOpponents + 1;
  }
  // The player drives the selected car; the scene draws every other slot.
  if (hub) {
    // Slots other than the player's are set to -1, which marks them as still to be drawn. This
    // must precede InitLoadCars.
    for (int& slot : hub->m_raceCarIndex) slot = -1;
    hub->m_raceCarIndex[0] = hub->m_selectedCarIndex;
  }
  world.InitLoadCars(m_trackScene, cars);
}

void GS_Race::StateOnTouch(eTouchEvents event, int x, int y, int id) {
  // During the countdown with no pause menu open, the base state's touch handling is left out, but
  // the page still gets the touch.
  if (!(m_igmMode == IGM_NONE && CurrentMenu() == MENU_COUNTDOWN)) BaseState::StateOnTouch(event, x, y, id);
  if (m_pCurrentPage) m_pCurrentPage->ExecuteTouchRace(event, x, y, this);
}

void GS_Race::StateOnFlashEvent(VivozuVEEvent& event) {
  RaceStateWorld& world = World();
  // The control editor takes every event while it is open, so no HUD button or page reacts.
  if (m_customizeControlsOpen) {
    world.CustomizeFlashEvent(event);
    return;
  }
  BaseState::StateOnFlashEvent(event);
  swfcore::character* ch = static_cast<swfcore::character*>(event.character);
  // The null test keeps an event without a character from matching a handle that was not found.
  if (event.type == kReleaseEvent && ch && ch == m_hudHandles[HUD_BTN_IGM] && world.IsVisible(ch)) {
    world.SetPendingPause(true);
    event.handled = true;
  } else if (event.type == kReleaseEvent && ch && ch == m_hudHandles[HUD_BTN_INFO] && world.IsVisible(ch)) {
    // The request goes to the normal race page whichever page is current.
    world.SetCameraSwitch(GetGameplayInfo(PAGE_NORMAL_RACE));
    event.handled = true;
  } else if (m_pCurrentPage) {
    m_pCurrentPage->ExecuteFlashEventRace(event, this);
  }
}

void GS_Race::StateOnSetGameData(const char* name, swfcore::FlashFXData& data) {
  BaseState::StateOnSetGameData(name, data);
  if (Is(name, "buttonClick")) {
    const char* element = Game::GetFlashDB()->ReadFromDBString(DB_BUTTON_CLICK);
    if (Is(element, "EMP_btn")) {
      // The player car's EMP hook does nothing in this game.
    } else if (Is(element, "custom_controls_btn")) {
      // The flag diverts events to the editor and the mode switches both movies' rules; they are
      // set and cleared together.
      m_customizeControlsOpen = true;
      m_igmMode = IGM_CUSTOMIZE;
    } else if (Is(element, "back_custom_controls_btn")) {
      m_customizeControlsOpen = false;
      m_igmMode = IGM_MENU;
      World().CustomizeSave();
    } else if (Is(element, "reset_controls_pos_btn")) {
      World().CustomizeReset();
    }
  }
  // Passed on in every case, even when a button was handled above.
  IGMExecuteSetGameData(name, data);
}

// Fades advance only while no pause menu or control editor is open.
bool GS_Race::GetUpdateFade() { return m_igmMode == IGM_NONE; }
