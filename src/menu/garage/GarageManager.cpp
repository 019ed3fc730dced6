/*
 * Keeps the nine places, their cars and their pick cubes, and mirrors who stands where in the
 * profile's garage table. InitGarage collects the owned cars and requests placement, which the 3D
 * load carries out through AddCarToGarage, the step that puts a car on a place. DestroySlotCar
 * frees a car without touching the profile; ClearGarage relies on this to keep the saved layout,
 * while ClearSlot also zeroes the entry. Owned cars are held as catalogue indices and profile
 * entries as car ids, so CarManager has to convert between the two.
 */
#include "menu/garage/GarageManager.h"

#include <cstdio>

#include "game/car/RaceCar.h"
#include "game/career/CarManager.h"
#include "game/career/EventManager.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileManager.h"
#include "menu/flash/RayCastManager.h"
#include "menu/state/RaceCarLoadingThread.h"
#include "platform/hub/Game.h"
#include "scene/CSceneManager.h"
#include "scene/ISceneNode.h"

using strova::scene::ISceneNode;

// Place 5 comes before place 4: four cars fill 1, 2, 3 and 5.
const int GarageManager::NodeOrder[SLOT_COUNT] = {1, 2, 3, 5, 4, 6, 7, 8, 9};

namespace {

RaceCar* BuildGarageCar(int carIndex) {
  return new RaceCar(carIndex, nullptr, 0, true, CONTROL_DISPLAY, false, false, nullptr, -1, nullptr, nullptr);
}

GarageManager::CarBuilder s_builder = BuildGarageCar;

PlayerProfile* Profile() {
  ProfileManager* profiles = Game::GetProfileManager();
  return profiles ? profiles->GetCurrentProfile() : nullptr;
}

// Place s lives at index s - 1 and also records its own number, because RestoreSavedPlacement
// reads the place from the entry and not from its position. A car id of 0 marks an empty place.
void WriteProfileEntry(int slot, int carId) {
  PlayerProfile* profile = Profile();
  if (!profile || slot < 1 || slot > GarageManager::SLOT_COUNT) return;
  profile->m_garage[slot - 1].carId = carId;
  profile->m_garage[slot - 1].slot = slot;
}

ISceneNode* FindFromRoot(const char* name) {
  strova::scene::CSceneManager* smgr = Game::s_pInstance ? Game::s_pInstance->m_pSceneManager : nullptr;
  return smgr ? smgr->getSceneNodeFromName(name, smgr->getRootSceneNode()) : nullptr;
}

ISceneNode* FindSlotNode(const char* pattern, int slot) {
  char name[32];
  std::snprintf(name, sizeof name, pattern, slot);
  return FindFromRoot(name);
}

}  // namespace

void GarageManager::SetCarBuilder(CarBuilder builder) { s_builder = builder ? builder : BuildGarageCar; }

ISceneNode* GetMarkerNode(int slot) { return FindSlotNode("car%1d_node", slot); }
ISceneNode* GetCubeNode(int slot) { return FindSlotNode("cube%1d_node", slot); }

GarageManager::GarageManager()
    : m_selectedSlot(0), m_wallsNode(nullptr), m_lastSelectedCar(nullptr), m_viewedSlot(0), m_placeCars(false),
      m_eyePosition(0, 0, 0), m_eyeRotation(0, 0, 0, 1), m_duplicateSlot(0), m_clickTime(0),
      m_pressSeen(false) {}

// Frees the cars that are left. Cubes and ray cast registrations are given up in ClearGarage.
GarageManager::~GarageManager() {
  for (int slot = 1; slot <= SLOT_COUNT; ++slot) DestroySlotCar(slot);
}

GarageManager::Slot* GarageManager::GetSlot(int slot) {
  return slot >= 1 && slot <= SLOT_COUNT ? &m_slots[slot - 1] : nullptr;
}

int GarageManager::CarId(const RaceCar* car) {
  CarManager* cars = Game::GetCarMgr();
  return car && cars ? cars->GetCarInfo(car->BaseCar::m_carIndex, 0) : 0;
}

void GarageManager::InitGarage() {
  // Set before the early return, so the next 3D load still makes the place nodes when no owned
  // cars could be collected.
  m_placeCars = true;
  EventManager* events = Game::GetEventMgr();
  CarManager* cars = Game::GetCarMgr();
  if (!events || !cars) return;
  std::vector<int> unlock;
  events->GetUnlockList(unlock);
  for (int id : unlock) {
    const int index = cars->GetCarIdxFromId(id);
    // Appends to the list, which ClearGarage empties at the end of a visit. Unknown ids give a
    // negative index and are left out.
    if (index >= 0 && cars->GetCarState(index) == 3) m_ownedCars.push_back(index);
  }
}

int GarageManager::GetCarSlot(int carId, int excludedSlot) const {
  PlayerProfile* profile = Profile();
  if (!profile) return 0;
  for (int slot = 1; slot <= SLOT_COUNT; ++slot)
    if (slot != excludedSlot && profile->m_garage[slot - 1].carId == carId) return slot;
  return 0;
}

// The new car is built and checked before the old one is removed, so any early return leaves the
// place, its car and its profile entry as they were.
void GarageManager::AddCarToGarage(int carId, int slot, bool) {
  Slot* entry = GetSlot(slot);
  ISceneNode* marker = GetMarkerNode(slot);
  CarManager* cars = Game::GetCarMgr();
  const int index = cars ? cars->GetCarIdxFromId(carId) : -1;
  if (!entry || !marker || index < 0) return;
  RaceCar* car = s_builder(index);
  if (!car) return;
  if (!car->m_node) {
    delete car;
    return;
  }
  // A place holds one car: one standing there already goes first.
  DestroySlotCar(slot);
  strova::scene::CSceneManager* smgr = Game::s_pInstance->m_pSceneManager;
  smgr->getRootSceneNode()->addChild(car->m_node);
  car->m_flags &= ~7u;
  DisplayCarDriver(car, false);
  MoveCarToNode(car, marker);
  car->m_node->updateAbsolutePosition(false);
  Game::GetRayCastMgr()->RegisterNodeForRaycasting(car->m_node);
  entry->car = car;
  // Written last, so this method records a car only once it stands on the place.
  WriteProfileEntry(slot, carId);
}

void GarageManager::DestroySlotCar(int slot) {
  Slot* entry = GetSlot(slot);
  if (!entry || !entry->car) return;
  // Drops the selection along with the car, or it would point at freed memory.
  if (entry->car == m_lastSelectedCar) m_lastSelectedCar = nullptr;
  delete entry->car;
  entry->car = nullptr;
}

// Empties the place that ReplaceCar noted as holding a second copy of the viewed car. 0 means
// there is none, which also makes a repeated call harmless.
void GarageManager::ClearSlot() {
  if (!m_duplicateSlot) return;
  DestroySlotCar(m_duplicateSlot);
  WriteProfileEntry(m_duplicateSlot, 0);
  m_duplicateSlot = 0;
}

void GarageManager::ClearGarage() {
  // Saved before anything is torn down; the loop below leaves the profile table alone, so the
  // layout can be restored on the next visit.
  if (ProfileManager* profiles = Game::GetProfileManager()) profiles->SaveCurrentProfile();
  RayCastManager* rays = Game::GetRayCastMgr();
  for (int slot = 1; slot <= SLOT_COUNT; ++slot) {
    Slot& entry = m_slots[slot - 1];
    if (entry.cube) {
      rays->UnregisterNodeForRaycasting(entry.cube);
      entry.cube->remove();
      entry.cube = nullptr;
    }
    if (entry.car) {
      // Has to come before the car is deleted, because the node is reached through the car.
      rays->UnregisterNodeForRaycasting(entry.car->m_node);
      DestroySlotCar(slot);
    }
  }
  if (m_wallsNode) m_wallsNode->setTriangleSelector(nullptr);
  m_lastSelectedCar = nullptr;
  m_ownedCars.clear();
}
