// The sample track built as the race builds it: the collision and level scenes from the
// sample files, the navigation lines from the level, completed against the collision; and
// a car put down on its floor. The race tests of the cars and of the AI start from it.
#pragma once

#include <gtest/gtest.h>

#include "CarTestFixture.h"
#include "IDevice.h"
#include "collada/database/CColladaDatabase.h"
#include "collada/nodes/CRootSceneNode.h"
#include "game/collision/CCollisionManager.h"
#include "game/collision/NavLineTrackCollision.h"
#include "support/game/SampleTrackScene.h"

namespace cartest {

class SampleTrackRaceTest : public CarTest {
 public:
  void SetUp() override {
    CarTest::SetUp();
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
  }
  void TearDown() override {
    cars.clear();
    delete CCollisionManager::s_pInstance;
    CCollisionManager::s_pInstance = nullptr;
    if (level) level->drop();
    level = nullptr;
    CarTest::TearDown();
  }
  strova::scene::ISceneNode* build(const char* file) {
    strova::collada::CColladaDatabase db(file);
    if (!db.getResFile()) return nullptr;
    return db.constructScene(GetGameDevice()->getVideoDriver());
  }
  // The car at rest on the floor under at, turned by yaw, on navigation line 0.
  static void setOnFloor(LogicCar* car, strova::core::vector3df at, float yaw) {
    car->PhysicSetup(at, strova::core::vector3df(0, yaw, 0), false, true);
    car->UpdateGroundPosition(true, false);
    car->SetPhysicPosition(strova::core::vector3df(at.X, car->m_groundHeight, at.Z));
    car->SetNavLineIndex(0, true);
  }

  strova::scene::ISceneNode* level = nullptr;
};

}  // namespace cartest
