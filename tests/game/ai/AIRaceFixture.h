// The sample track built as the race builds it (collision, level, navigation lines) and a
// race scene holding the test's race cars and traffic, installed as the hub's current
// scene, so the AI, the race logic and the traffic reach the cars through the game's own
// routing.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "../car/CarTestFixture.h"
#include "IDevice.h"
#include "collada/database/CColladaDatabase.h"
#include "collada/nodes/CRootSceneNode.h"
#include "game/ai/AIBhvStateMachine.h"
#include "game/car/RaceWorldSeams.h"
#include "game/collision/CCollisionManager.h"
#include "game/collision/NavLineLookup.h"
#include "game/collision/NavLineTrackCollision.h"
#include "game/scene/BaseScene.h"
#include "platform/state/StateStack.h"
#include "support/game/SampleTrackScene.h"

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

class AIRaceTest : public cartest::CarTest {
 public:
  void SetUp() override {
    CarTest::SetUp();
    SetNavLineIndexLookup([](const char* name) { return Game::GetNavLineMgr()->GetNavLineIndexByName(name); });
    folder.write("sampleCol.bdae", kestrtest::sampleCollisionSceneBytes(track));
    folder.write("sample_lines.bdae", kestrtest::sampleLevelSceneBytes(track));
    level = build("sample_lines.bdae");
    ASSERT_NE(level, nullptr);
    NavLineManager* lines = Game::GetNavLineMgr();
    lines->NavLineInitPreCollInit(level);
    strova::scene::ISceneNode* root = build("sampleCol.bdae");
    ASSERT_NE(root, nullptr);
    CCollisionManager::s_pInstance = new CCollisionManager(root, level);
    lines->SetCollision(&TrackCollisionForNavLines());
    lines->NavLineInitPostCollInit();
    scene = new RaceScene();
    Game::SetScene(scene);
    AIBhvStateMachine::SetRandomSeed(1);
  }
  void TearDown() override {
    Game::SetScene(nullptr);
    delete scene;
    cars.clear();
    delete CCollisionManager::s_pInstance;
    CCollisionManager::s_pInstance = nullptr;
    if (level) level->drop();
    SetNavLineIndexLookup(nullptr);
    CarTest::TearDown();
  }
  strova::scene::ISceneNode* build(const char* file) {
    strova::collada::CColladaDatabase db(file);
    if (!db.getResFile()) return nullptr;
    return db.constructScene(GetGameDevice()->getVideoDriver());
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
  void setOnFloor(LogicCar* car, strova::core::vector3df at, float yaw) {
    car->PhysicSetup(at, strova::core::vector3df(0, yaw, 0), false, true);
    car->UpdateGroundPosition(true, false);
    car->SetPhysicPosition(strova::core::vector3df(at.X, car->m_groundHeight, at.Z));
    car->SetNavLineIndex(0, true);
  }
  static void racingMenu() { Game::GetStateStack()->m_currentMenu = eMenus(28); }

  strova::scene::ISceneNode* level = nullptr;
  RaceScene* scene = nullptr;
};

}  // namespace aitest
