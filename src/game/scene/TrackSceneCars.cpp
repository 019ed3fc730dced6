// The race cars of the scene: the opponents' candidate models, one car built per loading
// frame with its control type, model, tuning and grid place, a car leaving the race, and
// the track's reset for a restart.
#include <android/log.h>

#include <algorithm>

#include "game/car/RaceCar.h"
#include "game/car/TrafficCar.h"
#include "game/career/CareerManager.h"
#include "game/career/CarManager.h"
#include "game/career/EventManager.h"
#include "game/career/SponsorMng.h"
#include "game/collision/CCollisionManager.h"
#include "game/objects/SceneObjectManager.h"
#include "game/objects/ScriptManager.h"
#include "game/scene/TrackScene.h"
#include "game/scene/TrackRace.h"
#include "game/world/TrafficManager.h"
#include "platform/hub/DeviceConfig.h"
#include "platform/hub/Game.h"
#include "scene/ISceneNode.h"

bool TrackScene::m_ForceOneCarModel = false;

namespace {

// The opponents' lowest and highest class for a player car of class 1 to 10.
const int PREDEFINED_AI_CARS_IDS_RANGE[10][2] = {{1, 2}, {1, 3}, {2, 4}, {3, 4}, {4, 6},
                                                 {5, 7}, {6, 8}, {7, 8}, {8, 9}, {9, 10}};
const int CAR_INFO_CLASS = 11;
const int CAR_INFO_TUNING = 47;  // 47 to 56
const int TUNING_COUNT = 10;
const char* const kTag = "TrackScene";

int slotCarIndex(int slot) {
  Game* game = Game::s_pInstance;
  if (!game || slot < 0 || slot >= Game::MAX_RACE_SLOTS) return -1;
  return game->m_raceCarIndex[slot];
}

template <typename T>
void eraseAll(std::vector<T*>& list, T* car) {
  list.erase(std::remove(list.begin(), list.end(), car), list.end());
}

}  // namespace

void TrackScene::InitLoadCars(int count) {
  m_opponentCarIds.clear();
  m_loadedCarCount = 0;
  m_carCount = count;
  if (count == 0) return;
  CarManager* cars = Game::GetCarMgr();
  const int playerClass = cars->GetCarInfo(slotCarIndex(0), CAR_INFO_CLASS);
  Game* game = Game::s_pInstance;
  int low = 0;
  int high = 0;
  if (game && game->m_raceFromEvent) {
    EventManager* events = Game::GetEventMgr();
    const int event = events->GetEventIndexByID(game->m_currentEventID);
    low = events->GetEventCatLow(event);
    high = events->GetEventCatHigh(event);
    // A replayed earlier cup: the opponents' top class rises to the player's.
    if (game->m_currentCupID < Game::GetCareerMgr()->GetLastUnlockCupID() && high < playerClass) {
      low += playerClass - high;
      high = playerClass;
    }
  } else {
    // A class outside the table takes its nearest row.
    const int row = std::min(std::max(playerClass, 1), 10) - 1;
    low = PREDEFINED_AI_CARS_IDS_RANGE[row][0];
    high = PREDEFINED_AI_CARS_IDS_RANGE[row][1];
  }
  cars->GetCarList(low, high, m_opponentCarIds);
}

int TrackScene::LoadCars() {
  if (m_loadedCarCount < m_carCount) {
    LoadCar(m_loadedCarCount);
    ++m_loadedCarCount;
  }
  if (m_loadedCarCount < m_carCount) return 0;
  TrafficManager* traffic = Game::GetTrafficMgr();
  traffic->InitTraffic(this);
  for (int i = 0; i < traffic->GetTrafficCount(); ++i) m_allCars.push_back(traffic->GetTrafficCar(i));
  return 1;
}

bool TrackScene::CanUseCarInRace(int model, bool force) {
  if (force || m_raceCars.empty()) return true;
  for (RaceCar* car : m_raceCars)
    if (car->BaseCar::m_carIndex == model) return false;
  return true;
}

void TrackScene::LoadCar(int slot) {
  TrackRace& race = Race();
  const bool online = race.IsMultiplayer();
  eControlType control = CONTROL_PLAYER;
  if (slot != 0) {
    if (!online) control = CONTROL_AI;
    else if (slot < race.HumanPlayerCount()) control = CONTROL_REMOTE_HUMAN;
    else control = race.IsHost() ? CONTROL_AI : CONTROL_REMOTE_AI;
  }
  CarManager* cars = Game::GetCarMgr();
  // The player's model: the built player car's, or the race description's before it.
  const int playerModel = m_raceCars.empty() ? slotCarIndex(0) : m_raceCars[0]->BaseCar::m_carIndex;
  int model = slotCarIndex(slot);
  if (model == -1) {
    const int candidates = static_cast<int>(m_opponentCarIds.size());
    if (DeviceConfig::s_useOneCarModel || m_ForceOneCarModel || candidates == 0) {
      // No candidate in the class range takes the player's model too.
      model = playerModel;
    } else {
      for (int attempts = 1;; ++attempts) {
        const int k = getRand(0, candidates - 1);
        model = cars->GetCarIdxFromId(m_opponentCarIds[static_cast<size_t>(k)]);
        if (CanUseCarInRace(model, attempts > candidates || candidates == slot)) break;
      }
    }
  }
  int record = -1;
  int gridPlace = m_carCount - slot - 1;
  PlayerInfo* info = nullptr;
  if (online && !race.SingleCarFlag()) {
    const int local = race.LocalPlayerIndex();
    record = slot == 0 ? local : (slot <= local ? slot - 1 : slot);
    int carId = -1;
    int place = gridPlace;
    if (race.PlayerRecord(record, carId, place, info)) {
      const int fromId = cars->GetCarIdxFromId(carId);
      // A car id the catalogue does not know takes the player's model.
      model = fromId >= 0 ? fromId : playerModel;
      race.SetPlayerSlot(record, slot);
      gridPlace = place;
    }
  }
  int tuning[TUNING_COUNT];
  for (int i = 0; i < TUNING_COUNT; ++i) tuning[i] = slot == 0 ? cars->GetCarInfo(model, CAR_INFO_TUNING + i) : -1;
  const int sponsor = slot == 0 && !online ? Game::GetSponsorMng()->GetSponsor() : -1;
  RaceCar* car = new RaceCar(model, this, slot, slot == 0, control, slot != 0, control != CONTROL_AI, tuning, sponsor,
                             info, nullptr);
  // A car without its physics entries or its scene would race with positions that are not
  // numbers, or unseen: an opponent is left out of the race and its ranking. The player's
  // car stays, since the race is the player's.
  if (!car->IsConstructed() || !car->m_node) {
    if (slot != 0) {
      __android_log_print(ANDROID_LOG_ERROR, kTag, "car %d (model %d) cannot be built: left out of the race", slot,
                          model);
      delete car;
      return;
    }
    __android_log_print(ANDROID_LOG_ERROR, kTag, "the player's car (model %d) cannot be built", model);
  }
  car->SetToStartingPosition(gridPlace, true, false);
  m_raceCars.push_back(car);
  m_allCars.push_back(car);
  if (slot != 0) car->m_lod = LOD_NONE;
}

void TrackScene::RemoveCar(RaceCar* car, bool fromRaceCars) {
  if (!car || std::find(m_removedCars.begin(), m_removedCars.end(), car) != m_removedCars.end()) return;
  car->m_shown = 0;
  car->UpdateMeshes(0);
  // Kept until the scene ends, so its body and shadow go out of sight with it.
  for (strova::scene::ISceneNode* node : {car->m_node, car->m_bodyRootNode})
    if (node) node->setVisible(false);
  eraseAll(m_allCars, static_cast<LogicCar*>(car));
  // The car leaves the race either way, so no list may keep it.
  (void)fromRaceCars;
  RemoveCarSound(static_cast<int>(std::find(m_raceCars.begin(), m_raceCars.end(), car) - m_raceCars.begin()));
  eraseAll(m_raceCars, car);
  eraseAll(m_carsByRank, car);
  eraseAll(m_carsByCollectedItems, car);
  m_removedCars.push_back(car);
}

void TrackScene::ResetTrack() {
  Game::GetScriptMgr()->ScriptReset();
  Game::GetSceneObjMgr()->SceneObjects_Reset();
  if (CCollisionManager* collision = CCollisionManager::s_pInstance) collision->ResetWallAndFloorCollisionState(false);
  SetAdrenalineModeActivated(false, false);
  Game::GetTrafficMgr()->ResetTraffic();
  if (Game* game = Game::s_pInstance) game->ResetGamePad();
  for (size_t i = 0; i < m_allCars.size(); ++i) m_allCars[i]->ResetCar();
  m_isCarInShadow = false;
  Race().ResetRace();
  m_adrenalineCount = 0;
}
