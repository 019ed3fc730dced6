// The main-menu state around the garage scene: what it adds when the scene loads, takes
// away when it unloads, and does at each menu change.
#include <cstdio>

#include "IDevice.h"
#include "game/car/RaceCar.h"
#include "game/career/CarManager.h"
#include "game/career/UnlockManager.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileManager.h"
#include "game/render/CustomSceneManager.h"
#include "game/render/PostEffects.h"
#include "game/sound/SoundManager.h"
#include "menu/FlashDataBase.h"
#include "menu/flash/FlashFXHandler.h"
#include "menu/flash/T_SWFManager.h"
#include "menu/state/GS_MenuMain.h"
#include "menu/state/MenuMainAccess.h"
#include "menu/state/RaceCarLoadingThread.h"
#include "platform/Application.h"
#include "platform/hub/Game.h"
#include "platform/state/StateStack.h"
#include "scene/ISceneNode.h"
#include "video/driver/IVideoDriver.h"
#include "video/texture/CTextureManager.h"

namespace {

// Equals minus three halves of pi. StateUpdate puts the spinner back to the same angle, so the two
// constants must stay equal.
const float kSpinnerStart = -4.71238898f;
const unsigned kTextureFlag = 2;
const unsigned kDriverOption = 0x2000;
const char* const kPalmMarkers[3] = {"palmtree_node", "palmtree_node01", "palmtree_node02"};

using menumain::CurrentMenu;
using menumain::Root;

strova::scene::ISceneNode* FindUnderRoot(const char* name) {
  strova::scene::ISceneNode* root = Root();
  return root ? SceneHelper::FindNodeByName(root, name) : nullptr;
}

PlayerProfile* Profile() {
  ProfileManager* profiles = Game::GetProfileManager();
  return profiles ? profiles->GetCurrentProfile() : nullptr;
}

strova::video::IVideoDriver* Driver() {
  strova::IDevice* device = GetGameDevice();
  return device ? device->getVideoDriver() : nullptr;
}

strova::scene::ISceneNode* LoadSceneAt(const char* marker, const char* file) {
  strova::scene::ISceneNode* node = FindUnderRoot(marker);
  CustomSceneManager* smgr = GetCustomSceneManager();
  if (!node || !smgr) return nullptr;
  // The absolute position is refreshed before it is read, so that the scene is not built at a
  // stale place.
  node->updateAbsolutePosition(false);
  const strova::core::vector3df position = node->getAbsolutePosition();
  return smgr->SceneMng_Construct(nullptr, file, true, &position);
}

// Takes the pointer by reference, so the caller's member is null afterwards even when there is no
// scene manager. A null node is accepted, which makes a second call harmless.
void DropScene(strova::scene::ISceneNode*& node) {
  if (!node) return;
  if (CustomSceneManager* smgr = GetCustomSceneManager()) smgr->SceneMng_Deconstruct(node, nullptr);
  node = nullptr;
}

void SelectPostEffectZero() {
  if (Application::m_DriverType != 1 || !Game::s_pInstance) return;
  if (PostEffects* chain = Game::s_pInstance->m_pPostEffects) chain->SetEffect(0);
}

// Loading turns the driver option off and clears the texture flag; unloading sets both. Other
// creation flags are kept: 6 becomes 4 on load and 6 again on unload. The earlier state is not
// remembered, so unloading sets the flag even if it was clear before.
void SetGarageRenderFlags(bool loaded) {
  if (strova::video::IVideoDriver* driver = Driver()) {
    driver->setOption(kDriverOption, !loaded);
    if (strova::video::CTextureManager* textures = driver->getTextureManager()) {
      const uint32_t flags = textures->getCreationFlags();
      textures->setCreationFlags(loaded ? flags & ~kTextureFlag : flags | kTextureFlag);
    }
  }
}

}  // namespace

void GS_MenuMain::OnLoad3DScene() {
  Singleton<UnlockManager>::ManageInstance(false)->ClearAllUnlock();
  if (FlashDataBase* db = Game::GetFlashDB()) db->WriteToDB<int>(116, -1);
  ShowCareerCompletion();

  CarManager* cars = Game::GetCarMgr();
  PlayerProfile* profile = Profile();
  // The default car stands in when there is no profile or the profile has no selected car (-1).
  const int carId = profile && profile->m_selectedCar != -1 ? profile->m_selectedCar : Game::m_defaultCarID;
  const int index = cars ? cars->GetCarIdxFromId(carId) : -1;
  // An id missing from the catalogue, or a missing car manager, gives -1, and then no car is built
  // here.
  if (index != -1) {
    char marker[64];
    std::snprintf(marker, sizeof marker, CAR_POSITION_TEMPLATE, 1);
    strova::scene::ISceneNode* spot = FindUnderRoot(marker);
    m_pCurrentCar = new RaceCar(index, nullptr, 0, true, CONTROL_DISPLAY, false, true, nullptr, -1, nullptr, nullptr);
    if (m_pCurrentCar->m_node && Root()) Root()->addChild(m_pCurrentCar->m_node);
    // Clears the three lowest flag bits and keeps the rest, for example 0x1F becomes 0x18. The
    // loader and PlaceCarPending do the same to their cars.
    m_pCurrentCar->m_flags &= ~7u;
    DisplayCarDriver(m_pCurrentCar, false);
    MoveCarToNode(m_pCurrentCar, spot);
    // Makes the next StateUpdate in a carousel menu put the spinner back to its start.
    m_carReloaded = true;
  }

  m_carCount = cars ? cars->GetCarCount() : 0;
  // The scene can load more than once, so the previous list is freed before a new one is
  // allocated.
  delete[] m_sortedCars;
  // At least one zeroed element is allocated, so the list is not null even when there are no cars.
  // It must exist before SortCars() runs.
  m_sortedCars = new int[m_carCount > 0 ? m_carCount : 1]();
  SortCars();
  // The loader gives its cars this same name, so a lookup by name works whichever of the two built
  // the car.
  if (m_pCurrentCar && m_pCurrentCar->m_node) m_pCurrentCar->m_node->setName("SelectableMenuCar");
  if (profile && profile->m_selectedCar == -1 && m_pCurrentCar) m_selectedPos = 0;

  // The track is set only when it differs, so music already on this track is left alone.
  if (SoundManager* sound = Game::GetSoundManager())
    if (sound->GetMusicTrack() != 602) sound->SetMusicTrack(602);

  // A missing marker leaves a null entry, which DropScene accepts at unload.
  for (int i = 0; i < 3; ++i) m_decorNodes[i] = LoadSceneAt(kPalmMarkers[i], "anim_palmtrees.bdae");
  m_projectorNode = LoadSceneAt("projector_node", "projector_new.bdae");

  // Comes after the scenes above are constructed, so the changed creation flags apply to what is
  // created from here on.
  SetGarageRenderFlags(true);
  if (strova::scene::ISceneNode* grid = FindUnderRoot("CarGrid_node")) grid->setVisible(false);
  if (strova::scene::ISceneNode* grid = FindUnderRoot("CarGrid01_node")) grid->setVisible(false);
  // A pitch of 0 means level, so LevelCamera leaves the camera alone until something tilts it.
  m_cameraPitch = 0;
  SelectPostEffectZero();
}

void GS_MenuMain::OnUnLoad3DScene() {
  SetGarageRenderFlags(false);
  // The order matters. Pending tasks end first; then manage() deletes the current car if the cache
  // does not hold it, or only detaches its node if it does; then clear() deletes the cached cars.
  // Clearing first would leave manage() unable to recognise a cached car, and it would delete that
  // car a second time.
  raceCarLoadingFunctor.wait();
  raceCarLoadingFunctor.manage(m_pCurrentCar);
  m_pCurrentCar = nullptr;
  raceCarLoadingFunctor.clear();
  delete[] m_sortedCars;
  m_sortedCars = nullptr;
  for (strova::scene::ISceneNode*& node : m_decorNodes) DropScene(node);
  DropScene(m_projectorNode);
  SelectPostEffectZero();
}

void GS_MenuMain::OnMenuReset(bool resumed) {
  BaseState::OnMenuReset(resumed);
  m_spinner.m_value = kSpinnerStart;
  m_spinner.m_speed = m_spinner.m_minSpeed;
  const int menu = CurrentMenu();
  T_SWFManager* swf = Game::GetSWFMgr();
  if ((menu == 5 || menu == 6) && swf) {
    if (FlashFXHandler* hud = swf->GetFxByByFlashFile(6)) hud->SetVisible("btn_VEXNA", true);
    ShowCareerCompletion();
  }
  if (menu == 8 && swf) {
    if (FlashFXHandler* multi = swf->GetFxByByFlashFile(4)) {
      // The flag works for one reset: it hides the two option buttons and the label, and is then
      // cleared so that the next visit shows them. It is cleared even if the multiplayer movie is
      // not loaded, but stays set when there is no movie manager.
      const bool show = !isFromShouldGoMultiMenu;
      multi->SetVisible("btn_option_local", show);
      multi->SetVisible("btn_option_online", show);
      multi->SetVisible("menu_3.mc_label", show);
    }
    isFromShouldGoMultiMenu = false;
  }
  if (menu == 15) RegisterRenderCarCallbacks();
}

void GS_MenuMain::RegisterRenderCarCallbacks() {
  T_SWFManager* swf = Game::GetSWFMgr();
  FlashFXHandler* selection = swf ? swf->GetFxByByFlashFile(7) : nullptr;
  if (!selection || !selection->GetFlashRoot()) return;
  // The search starts at the movie's root: from no character it finds nothing.
  swfcore::array<swfcore::character*>& found = selection->FindCharacters(selection->GetFlashRoot(), "RenderCar", 0);
  // This state is passed along with the callback, so it must stay alive for as long as the movie
  // can call RenderCar.
  for (int i = 0; i < found.size(); ++i) selection->RegisterDisplayCallback(found[i], RenderCar, this);
}
