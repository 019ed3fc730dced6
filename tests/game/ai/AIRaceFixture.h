// The sample track as the race builds it (SampleTrackRaceFixture.h) and a race scene
// holding the test's race cars and traffic, installed as the hub's current scene, so the
// AI, the race logic and the traffic reach the cars through the game's own routing.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../car/SampleTrackRaceFixture.h"
#include "game/ai/AIBhvStateMachine.h"
#include "game/car/RaceWorld.h"
#include "game/scene/BaseScene.h"
#include "platform/state/StateStack.h"

namespace aitest {

// The current scene of a test race: its cars in race order and its traffic pool.
class RaceScene : public BaseScene {
 public:
  RaceScene() : BaseScene("TRACK_SCENE") {}
  RaceCar* GetCar(int index) override {
    return index >= 0 && index < static_cast<int>(cars.size()) ? cars[index] : nullptr;
  }
  int GetCarCount() override { return static_cast<int>(cars.size()); }
  TrafficCar* GetTrafficCar(int index) override {
    return index >= 0 && index < static_cast<int>(traffic.size()) ? traffic[index] : nullptr;
  }
  int GetTrafficCount() override { return static_cast<int>(traffic.size()); }
  std::vector<RaceCar*> cars;
  std::vector<TrafficCar*> traffic;
};

class AIRaceTest : public cartest::SampleTrackRaceTest {
 public:
  void SetUp() override {
    SampleTrackRaceTest::SetUp();
    if (HasFatalFailure()) return;
    scene = new RaceScene();
    Game::SetScene(scene);
    AIBhvStateMachine::SetRandomSeed(1);
  }
  void TearDown() override {
    Game::SetScene(nullptr);
    delete scene;
    scene = nullptr;
    SampleTrackRaceTest::TearDown();
  }
  // A race car of the scene, standing on the floor at a point of the centre route and
  // heading along it.
  RaceCar* place(int raceIndex, eControlType type, size_t point, float lateral = 0) {
    RaceCar* car = race(raceIndex, type);
    const auto& c = track.centre();
    const strova::core::vector3df at = c[point % c.size()];
    strova::core::vector3df dir = c[(point + 1) % c.size()] - at;
    dir.Y = 0;
    dir.normalize();
    const strova::core::vector3df side(dir.Z, 0, -dir.X);
    setOnFloor(car, at + side * lateral, std::atan2(dir.X, dir.Z));
    scene->cars.push_back(car);
    return car;
  }
  static void racingMenu() { Game::GetStateStack()->m_currentMenu = eMenus(28); }

  RaceScene* scene = nullptr;
};

}  // namespace aitest
