// The race start page: the grid under AI control, the start cut scene, the skip, the
// tutorial pages and the network start.
#include "game/race/GP_RaceStart.h"

#include <cstdio>

#include "game/camera/Camera.h"
#include "game/car/RaceCar.h"
#include "game/car/RaceNetwork.h"
#include "game/car/RaceWorld.h"
#include "game/objects/BaseSceneObject.h"
#include "game/objects/SceneObjectManager.h"
#include "game/race/GS_Race.h"
#include "game/race/RacePageWorld.h"
#include "game/race/RaceStateAccess.h"
#include "menu/flash/T_SWFManager.h"
#include "net/core/COnline.h"
#include "net/game/CSyncPointManager.h"
#include "platform/Application.h"
#include "platform/hub/Game.h"

namespace {

const int CUTSCENE_RACE_START = 1;
const int SCENE_OBJ_ANIMATED = 17;
const int SFX_MENU_CONFIRM_2 = 616;
const int MENU_COUNTDOWN = 27;
const int SKIP_CLICK = 2;
const int EV_RELEASE = 6;
const char* const SKIP_PROMPT = "hud.mc_touchToSkip.txt_touchToSkip.tf";
const char* const PANEL = "menu_Tutorial";
const char* const PANEL_TITLE = "menu_Tutorial.mc_title.mc_title_text.tf";
const char* const PANEL_BODY = "menu_Tutorial.txt_tutorial_Info.txt_label";
const char* const PANEL_PAD = "menu_Tutorial.pad";

bool NetworkGame() { return GetOnline()->IsOnlineGame(); }

// Calls step for each car that exists; empty player slots are skipped. The callback is a plain
// function pointer, so a lambda given here cannot capture anything and reaches the page through
// its second argument.
void ForEachCar(void (*step)(RaceCar*, GP_RaceStart*), GP_RaceStart* page) {
  RaceWorld& world = CurrentRaceWorld();
  for (int i = 0; i < world.PlayerCount(); ++i)
    if (RaceCar* car = world.Player(i)) step(car, page);
}

}  // namespace

GP_RaceStart::GP_RaceStart()
    : m_camAnimDone(false), m_tutorialShown(false), m_tutorialActive(false), m_tutorialStarted(false),
      m_tutorialPage(0), m_tutorialMovie(nullptr) {}

void GP_RaceStart::ExecuteGPInit() {
  RacePageWorld::Current().ResetTrack();
  m_savedControlTypes.clear();
  ForEachCar(
      [](RaceCar* car, GP_RaceStart* page) {
        car->SetToStartingPosition(-1, false, false);
        car->ResetCarDamage(0);
        // The control type has to be read before the switch to AI just below, because
        // ExecuteGPClose gives it back from this list.
        page->m_savedControlTypes.push_back(car->m_controlType);
        car->SetCarControlType(CONTROL_AI);
        car->SetActive(true);
        // A power boost: its timer and flag, and 50 km/h more forward speed.
        car->m_powerBoostCountdown = 2500;
        car->m_powerBoost = true;
        // The velocity is in metres per second: 13.888889 * 3.6 = 50.
        car->m_localVelocity.Z += 13.888889f;
      },
      this);
  if (BaseSceneObject* animated = Game::GetSceneObjMgr()->GetObj(SCENE_OBJ_ANIMATED))
    animated->SceneObjSetAnimBhv(0, eAnimatedObjectBHV(1));
  // Flags from an earlier run of the page are cleared. A leftover m_tutorialShown would make
  // ExecuteOnCamAnimEnd ignore the end of the cut scene, and the race would never move on to the
  // countdown.
  m_tutorialActive = m_camAnimDone = m_tutorialShown = false;
  // A networked race synchronises its time and is offered no skip; the touch and pad handlers of
  // this page return at once in that mode.
  if (NetworkGame())
    GetOnline()->SyncTime();
  else
    SetRaceSkipActive(true);
  m_tutorialMovie = nullptr;
}

// Puts the start cut scene at the last point of the player's navigation line and launches its
// camera. Without a player car nothing is launched.
void GP_RaceStart::ExecuteGPOn3DLoad() {
  RaceCar* player = CurrentRaceWorld().Player(0);
  if (!player) return;
  strova::core::vector3df position;
  strova::core::quaternion rotation;
  CutScenePlacement(player, true, position, rotation);
  SceneObjectManager* objects = Game::GetSceneObjMgr();
  objects->ExtraBDAEActivate(CUTSCENE_RACE_START, position, rotation);
  objects->ExtraBDAELaunchCutSceneCam(CUTSCENE_RACE_START);
}

// Runs for a skip as well as for the end of the cut scene, so a repeated call has to be harmless.
// A networked race only records the end here and ExecuteGPUpdate does the waiting. Otherwise the
// tutorial is tried: with pages to show, a pause is requested and the page stays; with none, the
// countdown menu follows directly. Once m_tutorialShown is set, a further call just withdraws the
// skip.
void GP_RaceStart::ExecuteOnCamAnimEnd() {
  if (NetworkGame()) {
    m_camAnimDone = true;
  } else if (!m_tutorialShown) {
    m_tutorialActive = false;
    m_tutorialPage = 0;
    m_tutorialStarted = false;
    if (Tutorial()) {
      m_tutorialShown = true;
      if (Application* app = Application::GetInstance()) app->m_pendingPause = true;
    } else {
      Game::SetCurrentMenu(eMenus(MENU_COUNTDOWN), true);
    }
  }
  SetRaceSkipActive(false);
}

// Returns true when the first page has been put on screen, and false when there is nothing to show
// or it has already run. ExecuteOnCamAnimEnd resets m_tutorialStarted before calling it.
bool GP_RaceStart::Tutorial() {
  if (m_tutorialStarted) return false;
  m_tutorialStarted = m_tutorialActive = true;
  GetTutorialStringAndSoundIDs(m_tutorialTexts);
  if (m_tutorialTexts.empty()) return false;
  // ExecuteGPClose hides the panel only if this pointer is set, so it also records that the panel
  // was opened.
  m_tutorialMovie = RaceHud::Current().Movie();
  RaceHud::Current().SetVisible(PANEL, true);
  RaceHud::Current().SetVisible(SKIP_PROMPT, false);
  SetMessages();
  return true;
}

// Fills the panel from the flat text list, where page n uses entries 2n and 2n + 1: page 1 takes
// its title from entry 2 and its body from entry 3. The pad picture and the ten button labels are
// hidden, since these pages use just a title and a body.
void GP_RaceStart::SetMessages() {
  RaceHud& hud = RaceHud::Current();
  const size_t title = 2 * static_cast<size_t>(m_tutorialPage);
  // Both entries must exist. With four texts, page 2 would start at entry 4, and 5 >= 4 leaves the
  // panel as it is.
  if (title + 1 >= m_tutorialTexts.size()) return;
  const char* titleText = m_tutorialTexts[title];
  const char* bodyText = m_tutorialTexts[title + 1];
  // The list holds null for a text that could not be looked up, so an empty string stands in for
  // it.
  hud.SetText(PANEL_TITLE, titleText ? titleText : "");
  hud.SetText(PANEL_BODY, bodyText ? bodyText : "");
  hud.SetVisible(PANEL_TITLE, true);
  hud.SetVisible(PANEL_BODY, true);
  hud.SetVisible(PANEL_PAD, false);
  char path[64];
  for (int i = 1; i <= 10; ++i) {
    snprintf(path, sizeof path, "menu_Tutorial.txt_control_btn%d", i);
    hud.SetVisible(path, false);
  }
}

// With four texts there are two pages: the first call moves from page 0 to page 1, and the second
// reaches 2, asks for the countdown menu and lifts the pause. The panel itself is hidden later, in
// ExecuteGPClose.
void GP_RaceStart::AdvanceTutorial() {
  ++m_tutorialPage;
  if (m_tutorialPage < static_cast<int>(m_tutorialTexts.size() / 2)) {
    SetMessages();
  } else {
    m_tutorialActive = false;
    Game::SetCurrentMenu(eMenus(MENU_COUNTDOWN), true);
    RacePause(false, true);
  }
  RacePageWorld::Current().Play2D(SFX_MENU_CONFIRM_2, false);
}

void GP_RaceStart::ExecuteFlashEventRace(VivozuVEEvent& event, GS_Race*) {
  if (NetworkGame()) return;
  // While the skip is offered and no pause menu is open, a click is used up here whether or not it
  // landed on the skip button.
  if (RaceSkipActive() && RacePauseMenuMode() == 0 && event.type == SKIP_CLICK) {
    if (event.character && event.character == RaceHudHandle(HUD_BTN_SKIP)) {
      ExecuteOnCamAnimEnd();
      SetRaceSkipActive(false);
      RacePageWorld::Current().Play2D(SFX_MENU_CONFIRM_2, false);
    }
    return;
  }
  // Any release turns the page, wherever on the screen it happens.
  if (event.type == EV_RELEASE && m_tutorialActive) AdvanceTutorial();
}

void GP_RaceStart::ExecuteGamePad(eGamePadActions kind, int) {
  if (kind != GAMEPAD_ACTION_RELEASED || NetworkGame() || !Game::s_pInstance) return;
  if (Game::s_pInstance->GetGamePadAction(GAMEPAD_ACTION_RELEASED, 0) != 1) return;
  // One pad action has two uses: it turns the page while the tutorial is up, and otherwise it
  // skips the cut scene.
  if (m_tutorialActive)
    AdvanceTutorial();
  else
    ExecuteOnCamAnimEnd();
}

// Only a networked race is polled here; a single-player race leaves through ExecuteOnCamAnimEnd or
// AdvanceTutorial. An academy race goes on at the first update, without waiting for the cut scene.
// For the others the sync point is not even tested until the local cut scene has ended.
void GP_RaceStart::ExecuteGPUpdate(int) {
  if (!NetworkGame()) return;
  // The countdown waits for every member at the race start's sync point.
  if (RaceNetwork::Current().AcademyRace() ||
      (m_camAnimDone && GetSyncPointMgr()->TestSyncPoint(CSyncPointManager::SYNC_POINT_RACE_START, 0xFFFFFFFFu)))
    Game::SetCurrentMenu(eMenus(MENU_COUNTDOWN), false);
}

void GP_RaceStart::ExecuteGPClose() {
  if (T_SWFManager* swf = Game::GetSWFMgr()) swf->ClearTouch();
  RaceWorld& world = CurrentRaceWorld();
  for (int i = 0; i < world.PlayerCount(); ++i) {
    RaceCar* car = world.Player(i);
    if (!car) continue;
    if (i < static_cast<int>(m_savedControlTypes.size()))
      car->SetCarControlType(static_cast<eControlType>(m_savedControlTypes[i]));
    car->InputBlock();
    car->SetToStartingPosition(-1, true, true);
  }
  if (Camera* camera = Game::GetCamera()) camera->SetCamPosConfigIndex(3);
  Game::GetSceneObjMgr()->ExtraBDAEDeactivate(CUTSCENE_RACE_START);
  SetRaceSkipActive(false);
  if (m_tutorialMovie) RaceHud::Current().SetVisible(PANEL, false);
}
