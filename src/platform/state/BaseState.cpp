/*
 * Runs the current menu's page, 3D scene and Flash movies together, taking the menu number from
 * the state stack and looking up its page, scene name and parameter in the menu table. OnMenuReset
 * brings all three in line with the menu: StateCreate calls it at once, while FLAG_MENU_RESET
 * makes StateUpdate call it at the start of a frame. Load3D and Unload3D go by the name of the
 * loaded scene, so a scene survives a change between menus that share it.
 */
#include "platform/state/BaseState.h"

#include <cstring>

#include "game/camera/Camera.h"
#include "game/scene/BaseScene.h"
#include "game/sound/SoundManager.h"
#include "menu/FlashDataBase.h"
#include "platform/hub/Game.h"
#include "scene/CSceneManager.h"
#include "platform/state/FlashMovies.h"
#include "platform/state/MenuTable.h"
#include "video/driver/IVideoDriver.h"
#include "kestrbase/memory/CustomAlloc.h"
#include "platform/state/GP_Base.h"
#include "platform/state/StateStack.h"

namespace {

const char kNoScene[] = "NO_LOADED_SCENE";

int CurrentMenu() { return Game::GetStateStack()->m_currentMenu; }

// Null counts as empty text, since strcmp must not get a null pointer.
bool SameText(const char* a, const char* b) { return std::strcmp(a ? a : "", b ? b : "") == 0; }

}  // namespace

BaseState::BaseState() : m_pCurrentPage(nullptr), m_flags(0), m_firstUpdate(false), m_returnMenu(MENU_NONE), m_sceneChronoWasRunning(false), m_igmMode(0), m_pCurrentCar(nullptr), m_pAcademyCar(nullptr) {}

BaseState::~BaseState() {}

const char* BaseState::GetName() { return "BaseState"; }

void BaseState::StateCreate() {
  m_firstUpdate = true;
  // A reused state still holds the page of its last push, which StateDestroy closed. Clearing the
  // pointer makes OnMenuReset see a page change and start the page again.
  m_pCurrentPage = nullptr;
  m_flags = 0;
  OnMenuReset(false);
}

void BaseState::StateDestroy(bool unload3D) {
  if (m_pCurrentPage) m_pCurrentPage->ExecuteGPClose();
  if (unload3D) Unload3D();
}

void BaseState::StatePause() {}

void BaseState::StateResume() { Load3D(); }

bool BaseState::StateUpdate(int dt) {
  if (m_firstUpdate) {
    m_firstUpdate = false;
    // The first update counts as 1 ms, so a long frame spent loading does not make the page and
    // scene jump. The fade and the movies still get the real frame time.
    dt = 1;
  }
  if (m_flags & FLAG_MENU_RESET) {
    // Cleared before the call, so a request raised during the reset is kept for the next frame.
    m_flags &= ~static_cast<unsigned int>(FLAG_MENU_RESET);
    OnMenuReset(false);
  }
  BaseScene* scene = Game::GetScene();
  bool available = Is3DAvailable();
  // A menu without 3D is never live but still updates its page; with 3D, a missing or paused scene
  // stops the page too, while fade and movies run on.
  bool live = available && scene && !scene->m_paused;
  if (GetUpdateFade()) m_fade.update(static_cast<unsigned int>(Game::GetTrueDT()));
  if (live) scene->ScenePreUpdate(dt);
  // A menu whose scene is not live yet does not update its page.
  if (m_pCurrentPage && (!available || live)) m_pCurrentPage->ExecuteGPUpdate(dt);
  if (live) {
    scene->SceneUpdate(dt);
    if (m_pCurrentPage) m_pCurrentPage->ExecuteGPPostUpdateScene(dt);
    if (strova::scene::CSceneManager* manager = Game::s_pInstance ? Game::s_pInstance->m_pSceneManager : nullptr)
      manager->update(static_cast<float>(dt), false);
    // The camera moves after the scene and scene manager have advanced, so it works from this
    // frame's positions.
    if (Camera* camera = scene->GetCamera()) camera->Camera_Update(dt);
    scene->SceneUpdateAudio(dt);
  }
  return FlashMovies::Current().SWFUpdate(Game::GetTrueDT());
}

void BaseState::StateRender() {
  m_fade.render();
  FlashMovies::Current().SWFRender(false);
  if (m_pCurrentPage) m_pCurrentPage->ExecuteGPPostRender();
}

int BaseState::DoAction(int) { return 0; }

void BaseState::OnLoad3DScene() {}

void BaseState::OnUnLoad3DScene() {}

void BaseState::OnMenuReset(bool resumed) {
  MenuTable& menus = MenuTable::Current();
  GP_Base* oldPage = m_pCurrentPage;
  GP_Base* newPage = menus.aGameplayInfoData(menus.aMenuData(CurrentMenu(), 2));
  bool start = false;
  bool restarted = false;
  if (oldPage == newPage) {
    // A kept page is neither closed nor initialised unless it asks for a restart, which then runs
    // the same close and start steps as a page change.
    if (newPage && newPage->ExecuteGPAllwaysReset()) {
      newPage->ExecuteGPClose();
      restarted = true;
      start = true;
    }
  } else {
    if (oldPage) oldPage->ExecuteGPClose();
    m_pCurrentPage = newPage;
    // Start is set only with a page present, so the calls below need no null check.
    start = newPage != nullptr;
  }
  // A save that failed is made again at every page change.
  if (oldPage != newPage || restarted) Game::SaveUnsavedProfile();

  FlashMovies::Current().SWFUnLoad(false);
  FlashMovies::Current().SWFLoad();

  if (Is3DAvailable()) {
    // This does nothing when the right scene is already loaded, yet the 3D notices below are sent
    // at each reset of a 3D menu.
    Load3D();
    FlashMovies::Current().On3DLoad();
    if (start) m_pCurrentPage->ExecuteGPOn3DLoad();
    if (BaseScene* scene = Game::GetScene()) scene->SceneOnMenuReset(restarted);
  } else {
    Unload3D();
  }

  if (!resumed) FlashMovies::Current().SWFManageFlashState(false, false);
  // Initialised last, when the movies and the scene are in place.
  if (start) m_pCurrentPage->ExecuteGPInit();
}

void BaseState::OnCamAnimEnd(bool transition) {
  if (transition) {
    FlashMovies::Current().OnTransitionCamAnimEnd();
    if (BaseScene* scene = Game::GetScene()) scene->OnTransitionCamAnimEnd();
  }
  if (m_pCurrentPage) m_pCurrentPage->ExecuteOnCamAnimEnd();
}

const char* BaseState::Get3DSceneFileName() {
  const char* name = MenuTable::Current().aMenuDataText(CurrentMenu(), 3);
  return name ? name : kNoScene;
}

const char* BaseState::GetParam() {
  const char* param = MenuTable::Current().aMenuDataText(CurrentMenu(), 7);
  return param ? param : "";
}

bool BaseState::Is3DAvailable() { return !SameText(Get3DSceneFileName(), kNoScene); }

bool BaseState::Is3DNewScene() {
  if (!SameText(Get3DSceneFileName(), BaseScene::m_currentScene)) return true;
  Game* hub = Game::s_pInstance;
  // The same scene name still counts as new when another track is chosen: selected 4 with current
  // 2 reloads, while -1 means no choice and leaves the name to decide.
  int selected = hub ? hub->m_selectedTrack : -1;
  return selected != -1 && selected != BaseScene::m_currentTrack;
}

void BaseState::StateOnTouch(eTouchEvents event, int x, int y, int id) {
  BaseScene* scene = Game::GetScene();
  if (scene && !SameText(BaseScene::m_currentScene, kNoScene)) scene->SceneOnTouch(event, x, y, id);
  FlashMovies::Current().SWFDispatchTouchEvent(event, x, y, id);
  if (m_pCurrentPage) m_pCurrentPage->ExecuteTouch(event, x, y, id);
}

void BaseState::StateOnGamePadAction(eGamePadActions action, int param) {
  if (action == GAMEPAD_ACTION_PRESSED) {
    FlashMovies::Current().SWFDispatchKeyEvent(true, param);
    Game* hub = Game::s_pInstance;
    // Compared with the whole word, so it matches only when no other action was pressed in the
    // same frame.
    if (hub && hub->GetGamePadAction(GAMEPAD_ACTION_PRESSED, 0) == 0x800000) ShowMemoryStats("Memory Stats");
  } else if (action == GAMEPAD_ACTION_RELEASED) {
    FlashMovies::Current().SWFDispatchKeyEvent(false, param);
  }
  if (m_pCurrentPage) m_pCurrentPage->ExecuteGamePad(action, param);
}

void BaseState::StateOnSetGameData(const char* name, swfcore::FlashFXData& data) {
  if (SameText(name, "buttonClick")) {
    const char* button = Game::GetFlashDB()->ReadFromDBString(DB_BUTTON_CLICK);
    if (button && (SameText(button, "mute_btn") || SameText(button, "btn_music"))) {
      if (SoundManager* sound = SoundManager::PeekInstance()) sound->SetMusicPlaying(!sound->IsMusicPlaying());
    }
  }
  if (m_pCurrentPage) m_pCurrentPage->ExecuteSetGameData(name, data);
}

void BaseState::StateOnFlashEvent(VivozuVEEvent& event) {
  if (m_pCurrentPage) m_pCurrentPage->ExecuteFlashEvent(event);
}

bool BaseState::GetUpdateFade() { return true; }

bool BaseState::Load3D() {
  // True is returned only when a load was started, not when the scene was already there.
  if (!Is3DAvailable() || !Is3DNewScene()) return false;
  Unload3D();
  if (Game* hub = Game::s_pInstance) hub->LoadScene();
  OnLoad3DScene();
  return true;
}

bool BaseState::Unload3D() {
  if (SameText(BaseScene::m_currentScene, kNoScene)) return false;
  // The hook runs while the scene still exists. The driver's clean-up comes last, as what the
  // scene held can become unused only once it is freed.
  OnUnLoad3DScene();
  FlashMovies::Current().SWFRelease3DRenderTargets(true);
  if (Game* hub = Game::s_pInstance) hub->FreeScene();
  if (strova::video::IVideoDriver* driver = GetGameDriver()) driver->removeUnused();
  return true;
}

// GetName is virtual and the match is exact, so a derived state with its own name does not answer
// to "BaseState".
bool BaseState::IsStateOfKind(const char* name) { return SameText(GetName(), name); }
