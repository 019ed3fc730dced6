// What the eye sees of the garage (wall rays), taps on the places, the close-up's car
// swaps and the close-up menu's values.
#include <cstdio>

#include "game/camera/Camera.h"
#include "game/car/RaceCar.h"
#include "game/career/CarManager.h"
#include "game/objects/ScriptManager.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileManager.h"
#include "game/sound/SoundManager.h"
#include "menu/TextFormat.h"
#include "menu/flash/RayCastManager.h"
#include "menu/flash/T_SWFManager.h"
#include "menu/garage/GarageManager.h"
#include "platform/AppCallbacks.h"
#include "platform/hub/Game.h"
#include "platform/state/StateStack.h"
#include "scene/CCameraSceneNode.h"
#include "scene/CSceneManager.h"
#include "scene/ICameraSceneNode.h"
#include "scene/ISceneNode.h"
#include "scene/mesh/IMesh.h"
#include "scene/select/CSceneCollisionManager.h"
#include "core/triangle3d.h"
#include "swfcore/as/as_value.h"

using strova::core::line3df;
using strova::core::vector3df;
using strova::scene::ISceneNode;

namespace {

enum { FLASH_CAR_VIEW = 6, MENU_GARAGE = 19, MENU_GARAGE_CAR_VIEW = 20, MENU_MAIN_REDIRECT = 3 };

ISceneNode* CameraNode() {
  Camera* camera = Game::GetCamera();
  return camera ? camera->GetCameraNode() : nullptr;
}

ISceneNode* FindFromRoot(const char* name) {
  strova::scene::CSceneManager* smgr = Game::s_pInstance ? Game::s_pInstance->m_pSceneManager : nullptr;
  return smgr ? smgr->getSceneNodeFromName(name, smgr->getRootSceneNode()) : nullptr;
}

// Tells whether cars are hidden by wall rays or, in a scene without walls, just the first parked
// car is shown.
bool SceneHasWalls() { return FindFromRoot("collisionwalls_node") != nullptr; }

int CurrentMenu() {
  StateStack* stack = Game::s_pInstance ? Game::GetStateStack() : nullptr;
  return stack ? static_cast<int>(stack->m_currentMenu) : 0;
}

bool CarShown(const RaceCar* car) { return car && car->m_node && car->m_node->isVisible(); }

PlayerProfile* Profile() {
  ProfileManager* profiles = Game::GetProfileManager();
  return profiles ? profiles->GetCurrentProfile() : nullptr;
}

void SaveProfile() {
  if (ProfileManager* profiles = Game::GetProfileManager()) profiles->SaveCurrentProfile();
}

}  // namespace

bool GarageManager::RayHitsMesh(const line3df& line) {
  // Without walls or their selector nothing blocks a ray, so a place with at least one corner node
  // counts as in view.
  if (!m_wallsNode || !m_wallsNode->getTriangleSelector()) return false;
  strova::scene::CSceneCollisionManager* collision = Game::s_pInstance->m_pSceneManager->getSceneCollisionManager();
  vector3df point;
  strova::core::triangle3df triangle;
  return collision && collision->getCollisionPoint(line, m_wallsNode->getTriangleSelector(), point, triangle);
}

// Gives one line from the eye to each corner node that MakePlaceNodes put under the marker.
// Missing corners are left out, and without a camera the list stays empty, which IsSlotInView
// answers with false.
void GarageManager::GetRays(int slot, std::vector<line3df>& rays) {
  rays.clear();
  ISceneNode* eye = CameraNode();
  if (!eye) return;
  eye->updateAbsolutePosition(false);
  const vector3df from = eye->getAbsolutePosition();
  for (int k = 0; k < CORNER_COUNT; ++k) {
    char name[32];
    std::snprintf(name, sizeof name, "cube%1d_node_%d", slot, k);
    ISceneNode* corner = FindFromRoot(name);
    if (!corner) continue;
    corner->updateAbsolutePosition(false);
    rays.push_back(line3df(from, corner->getAbsolutePosition()));
  }
}

// Places 1 to 3 are judged by rays alone. For the others, useDistance lets a near car count as in
// view without a ray test.
bool GarageManager::IsSlotInView(int slot, ISceneNode*, bool useDistance) {
  // Stays 0 when the marker or the camera is missing, which the distance test below takes as near.
  float d2 = 0;
  ISceneNode* eye = CameraNode();
  if (slot > 3) {
    ISceneNode* marker = GetMarkerNode(slot);
    if (marker && eye) {
      marker->updateAbsolutePosition(false);
      eye->updateAbsolutePosition(false);
      d2 = marker->getAbsolutePosition().getDistanceFromSQ(eye->getAbsolutePosition());
    }
  }
  if (useDistance) {
    // The limits are squared distances, which spares a square root: 2000000 is about 1414 units,
    // 5000000 about 2236 and 7800000 about 2793.
    if (slot == 5 && d2 < 2000000.0f) return true;
    if ((slot == 4 || slot == 6) && d2 < 5000000.0f) return true;
    if (slot >= 7 && slot <= 9 && d2 < 7800000.0f) return true;
  }
  GetRays(slot, m_rays);
  // One free corner is enough: with three of four rays blocked the car is still shown.
  for (const line3df& ray : m_rays)
    if (!RayHitsMesh(ray)) return true;
  return false;
}

void GarageManager::UpdateVisibility() {
  if (ISceneNode* eye = CameraNode()) eye->updateAbsolutePosition(false);
  if (SceneHasWalls()) {
    for (int slot = 1; slot <= SLOT_COUNT; ++slot) {
      RaceCar* car = m_slots[slot - 1].car;
      if (car && car->m_node) car->m_node->setVisible(IsSlotInView(slot, car->m_node, true));
    }
    return;
  }
  // Without walls the first parked car is made visible and the search stops; the others keep the
  // visibility they had.
  for (const Slot& entry : m_slots)
    if (entry.car && entry.car->m_node) {
      entry.car->m_node->setVisible(true);
      return;
    }
}

void GarageManager::GarageUpdate(int) {
  if (isBackKeyPressed()) {
    Game::GetSoundManager()->Play2D(607, false, 0, false);
    // After this every place is empty, so the visibility pass and the update loop below find no
    // car to work on.
    ClearGarage();
    Game::SetCurrentMenu(eMenus(MENU_MAIN_REDIRECT), false);
  }
  UpdateVisibility();
  for (const Slot& entry : m_slots)
    if (CarShown(entry.car)) entry.car->GraphicUpdate(0);
}

void GarageManager::GarageTouch(eTouchEvents event, int x, int y, int) {
  if (event == TOUCH_EVENT_PRESS) m_pressSeen = true;
  if (event != TOUCH_EVENT_RELEASE || !m_pressSeen) return;
  RayCastManager* rays = Game::GetRayCastMgr();
  for (int slot = 1; slot <= SLOT_COUNT; ++slot) {
    Slot& entry = m_slots[slot - 1];
    // Places are tested in number order and the first cube hit takes the tap, even if another cube
    // lies under the same point.
    if (!entry.cube || !rays->IsObjectClicked(x, y, entry.cube, true)) continue;
    const bool again = slot == m_selectedSlot;
    m_selectedSlot = slot;
    if (entry.car)
      ClickedCar(slot, entry.car, again);
    else
      ClickedEmptySlot(slot, entry.cube);
    return;
  }
}

void GarageManager::ClickedCar(int slot, RaceCar* car, bool) {
  // Opens the close-up from the room page only, and not for a car that is hidden at the moment.
  if (CurrentMenu() != MENU_GARAGE || !CarShown(car)) return;
  // These places can be visible through the distance rule alone, so the tap asks for a free ray as
  // well. A car on place 5 with a squared distance of 1000000 is drawn, yet a tap on it does
  // nothing while all its corner rays are blocked.
  if ((slot == 5 || slot == 6 || slot == 8) && SceneHasWalls() && !IsSlotInView(slot, car->m_node, false)) return;
  m_viewedSlot = slot;
  // Names the place's own camera, such as "car5_node_cam", before the menu changes.
  if (ScriptManager* scripts = Game::GetScriptMgr()) {
    char name[32];
    std::snprintf(name, sizeof name, "car%1d_node_cam", slot);
    scripts->m_cutsceneCamNames[0] = name;
    scripts->m_cutsceneCamNames[1] = "";
    scripts->m_cutsceneCamNames[2] = "";
    scripts->m_cutsceneAnimator = nullptr;
  }
  Game::SetCurrentMenu(eMenus(MENU_GARAGE_CAR_VIEW), false);
  SetLastSelectedCar(car);
  SendDataToFlash(car->BaseCar::m_carIndex);
  // Starts the wait that SwapWhenReady applies before the first swap.
  m_clickTime = Game::s_pInstance->GetTime();
}

// Parks the first owned car that no profile entry names and opens it at once. When every owned car
// has a place, the tap has no effect.
void GarageManager::ClickedEmptySlot(int slot, ISceneNode*) {
  CarManager* cars = Game::GetCarMgr();
  for (int index : m_ownedCars) {
    const int id = cars->GetCarInfo(index, 0);
    if (GetCarSlot(id, -1) != 0) continue;
    AddCarToGarage(id, slot, false);
    SaveProfile();
    RaceCar* car = m_slots[slot - 1].car;
    // AddCarToGarage reports no failure, so the place itself is checked for the new car.
    if (!car) return;
    m_lastSelectedCar = car;
    ClickedCar(slot, car, false);
    return;
  }
}

// Puts the neighbouring owned car on the viewed place. With fewer than two owned cars there is
// nothing to swap to.
void GarageManager::ReplaceCar(bool next) {
  const int count = static_cast<int>(m_ownedCars.size());
  if (!m_lastSelectedCar || count < 2) return;
  int v = -1;
  for (int i = 0; i < count && v < 0; ++i)
    if (m_ownedCars[i] == m_lastSelectedCar->BaseCar::m_carIndex) v = i;
  if (v < 0) return;
  // Wraps at both ends. With three cars, previous from 0 gives (0 + 3 - 1) % 3 = 2 and next from 2
  // gives 0; adding count keeps the result from going negative.
  const int other = next ? (v + 1) % count : (v + count - 1) % count;
  const int id = Game::GetCarMgr()->GetCarInfo(m_ownedCars[other], 0);
  // Remembers where else the incoming car stands, so ClearSlot can empty that place on return.
  // Viewing place 1, a swap to the car of place 2 notes 2; going on to the car of place 3 notes 3,
  // and place 2 keeps its car.
  m_duplicateSlot = GetCarSlot(id, m_viewedSlot);
  Slot* viewed = GetSlot(m_viewedSlot);
  if (viewed && viewed->car == m_lastSelectedCar) {
    delete viewed->car;
    viewed->car = nullptr;
  }
  // The old car is gone by now, so the pointer is cleared before a new car is built and set again
  // from the place, or to null if nothing was parked.
  m_lastSelectedCar = nullptr;
  AddCarToGarage(id, m_viewedSlot, false);
  SaveProfile();
  m_lastSelectedCar = viewed ? viewed->car : nullptr;
  if (m_lastSelectedCar) SendDataToFlash(m_lastSelectedCar->BaseCar::m_carIndex);
}

// Sends the values by position, so order and count must match what the two Flash functions expect.
// Without a car manager or Flash manager nothing is sent.
void SendDataToFlash(int carIndex) {
  CarManager* cars = Game::GetCarMgr();
  T_SWFManager* swf = Game::GetSWFMgr();
  if (!cars || !swf) return;
  char name[128];
  std::snprintf(name, sizeof name, "%s %s", cars->GetCarString(carIndex, 1, 0), cars->GetCarString(carIndex, 1, 1));
  char price[64];
  FormatMoney(cars->GetCarInfo(carIndex, 5), price, sizeof price, 2);
  swfcore::as_value stats[22];
  stats[0] = swfcore::as_value(name);
  // Positions 1 to 16 are filled with 0 to keep the later values at their places.
  for (int i = 1; i <= 16; ++i) stats[i] = swfcore::as_value(0);
  stats[17] = swfcore::as_value(price);
  stats[18] = swfcore::as_value(cars->GetCarInfo(carIndex, 1));
  stats[19] = swfcore::as_value(cars->GetCarState(carIndex));
  stats[20] = swfcore::as_value(false);
  stats[21] = swfcore::as_value(cars->GetCarInfo(carIndex, 57));
  swf->SWFInvokeASCallback(FLASH_CAR_VIEW, "_root", "set_car_stats", stats, 22);
  PlayerProfile* profile = Profile();
  char cash[64];
  // Without a profile the cash is shown as 0.
  FormatMoney(profile ? static_cast<int>(profile->m_cash) : 0, cash, sizeof cash, 2);
  swfcore::as_value career[3] = {swfcore::as_value(cash), swfcore::as_value(cars->GetCarInfo(carIndex, 57)),
                                 swfcore::as_value(0)};
  swf->SWFInvokeASCallback(FLASH_CAR_VIEW, "_root", "setCareerStuff", career, 3);
}
