// The race frame: every car of m_allCars is pre-updated and updated, car pairs collide,
// traffic and weather move on, the cars post-update and draw, the collisions are managed
// (or only cleared on the countdown's pages), the network hears the player's car and
// cars that touched two cars in the frame crash. Then the ranks and the lives.
#include <algorithm>

#include "game/camera/Camera.h"
#include "game/car/CarPairs.h"
#include "game/car/RaceCar.h"
#include "game/career/TrophyManager.h"
#include "game/collision/CCollisionManager.h"
#include "game/render/SceneHelper.h"
#include "game/scene/TrackScene.h"
#include "game/scene/TrackRace.h"
#include "game/world/CWeatherManager.h"
#include "game/world/TrafficManager.h"
#include "menu/MenuData.h"
#include "platform/hub/Game.h"
#include "platform/state/StateStack.h"
#include "scene/ICameraSceneNode.h"

int TrackScene::RacePhase() {
  StateStack* stack = Game::GetStateStack();
  const int menu = stack ? static_cast<int>(stack->m_currentMenu) : -1;
  return menu < 0 ? 0 : GetMenuData(menu).racePhase;
}

void TrackScene::SceneUpdate(int dt) {
  strova::scene::ICameraSceneNode* eye = m_camera ? m_camera->GetCameraNode() : nullptr;
  CCollisionManager* collision = CCollisionManager::s_pInstance;
  if (eye && collision && m_lensFlareNode) {
    if (collision->TestLODRay(eye->getAbsolutePosition(), m_sunPosition))
      m_lensFlareNode->setVisible(false);
    else if (!m_lensFlareHidden)
      m_lensFlareNode->setVisible(true);
  }
  m_materialEffects.UpdateEffect(dt);
  const int carStep = m_subStepDivisor == 0 ? 0 : dt / m_subStepDivisor;
  SceneUpdateNormal(dt, carStep);
  UpdateLifeStatus();
}

void TrackScene::SceneUpdateNormal(int dt, int carStep) {
  // Every loop re-reads the list's size: a step may take a car out.
  for (size_t i = 0; i < m_allCars.size(); ++i) m_allCars[i]->PreUpdateCar(carStep);
  for (size_t i = 0; i < m_allCars.size(); ++i) {
    LogicCar* car = m_allCars[i];
    car->m_previousPosition = car->m_position;
    car->UpdateCar(carStep);
  }
  CollideCarPairs(m_allCars);
  Game::GetTrafficMgr()->UpdateTraffic(dt);
  RaceCar* player = GetPlayerCar();
  Game::GetWeatherManager()->UpdateWeather(dt, player ? player->GetCurrentSpeed(false) : 0.0f);
  ScenePostUpdate(dt);
  const bool countdown = RacePhase() == 1;
  for (size_t i = 0; i < m_allCars.size(); ++i) {
    if (countdown)
      m_allCars[i]->ClearCollisionFlags();
    else
      m_allCars[i]->ManageCollisions(dt);
  }
  Race().UpdateNetworkPlayerCar(dt, player);
  CrashMultiHitCars(m_allCars);
}

void TrackScene::ScenePostUpdate(int dt) {
  for (size_t i = 0; i < m_allCars.size(); ++i) m_allCars[i]->PostUpdate(dt);
  if (!Race().RaceEnded()) UpdateRanks();
  for (size_t i = 0; i < m_allCars.size(); ++i) m_allCars[i]->GraphicUpdate(dt);
  BaseScene::SceneUpdate(dt);
  UpdateImpactSounds(dt);
  RaceCar* player = GetPlayerCar();
  TrophyManager* trophies = player ? Game::GetTrophyMgr() : nullptr;
  if (!trophies) return;
  trophies->m_position = player->m_rank;
  trophies->m_takedowns = player->m_takedowns;
  trophies->m_wrecks = player->m_crashCount;
  trophies->m_jumpDistance = player->m_totalJump;
  trophies->m_driftDistance = player->m_totalDrift;
  trophies->GenerateTrophies();
}

void TrackScene::UpdateRanks() {
  m_carsByRank.clear();
  const bool online = Race().IsMultiplayer();
  for (RaceCar* car : m_raceCars)
    if (online || !car->IsDisabled()) m_carsByRank.push_back(car);
  std::sort(m_carsByRank.begin(), m_carsByRank.end(),
            [](RaceCar* a, RaceCar* b) { return SceneHelper::CompareRank(a, b); });
  for (size_t i = 0; i < m_carsByRank.size(); ++i) m_carsByRank[i]->SetRank(static_cast<int>(i) + 1);
}

void TrackScene::UpdateLifeStatus() {
  if (RacePhase() != 2) return;
  for (RaceCar* car : m_raceCars) {
    if (car->IsDisabled() || !car->IsOutOfLives() || car->IsPlayerCar()) continue;
    // A car's disabled flag is its inactive state, which hides its node too.
    car->SetActive(false);
  }
}
