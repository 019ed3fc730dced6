// Two cars without AI race three laps of the sample track in the shipped library: the
// track's collision and level scenes are built from the sample files, the navigation
// lines from the level, and each car's control is fed scripted button input toward its
// aim point, frame by frame through the race-frame driver.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "CarTestFixture.h"
#include "IDevice.h"
#include "collada/database/CColladaDatabase.h"
#include "collada/nodes/CRootSceneNode.h"
#include "game/car/CarControl.h"
#include "game/collision/CCollisionManager.h"
#include "game/collision/NavLineLookup.h"
#include "game/collision/NavLineTrackCollision.h"
#include "support/game/RaceFrameDriver.h"
#include "support/game/SampleTrackScene.h"

namespace {

using cartest::CarTest;
using strova::core::vector3df;

struct CarRaceTest : CarTest {
  strova::scene::ISceneNode* level = nullptr;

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
  }
  void TearDown() override {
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
  // A car whose control runs without AI on button steering and the automatic throttle.
  RaceCar* scripted(int raceIndex, const vector3df& at, float yaw) {
    RaceCar* car = race(raceIndex, CONTROL_AI);
    car->SetCarControlType(CONTROL_KEEP);
    CarControlSettings s;
    s.m_steeringType = 0;
    s.m_throttleType = 2;
    s.m_sensitivity = 100;
    s.m_tractionControl = true;
    car->GetCarControl()->SetCarControlSettings(s);
    car->PhysicSetup(at, vector3df(0, yaw, 0), false, true);
    car->UpdateGroundPosition(true, false);
    car->SetPhysicPosition(vector3df(at.X, car->m_groundHeight, at.Z));
    car->SetNavLineIndex(0, true);
    return car;
  }
};

TEST_F(CarRaceTest, TwoScriptedCarsCompleteThreeLaps) {
  Game::s_pInstance->m_laps = 3;
  const auto& c = track.centre();
  const size_t n = c.size();
  const vector3df dir = c[0] - c[n - 2];
  const float yaw = std::atan2(dir.X, dir.Z);
  const vector3df side = vector3df(dir.Z, 0, -dir.X) * (1.0f / std::sqrt(dir.X * dir.X + dir.Z * dir.Z));
  RaceCar* a = scripted(0, c[n - 2] + side * 60.0f, yaw);
  RaceCar* b = scripted(1, c[n - 2] - side * 60.0f - dir * 0.6f, yaw);
  kestrtest::RaceFrameDriver frame({a, b});
  int ms = 0;
  int order = -1;  // the first car past lap 3
  while (ms < 120000 && (a->m_currentLap <= 3 || b->m_currentLap <= 3)) {
    for (RaceCar* car : {a, b}) {
      car->m_navLineOffset = 0;  // aim along the line itself
      const float aim = car->ComputeAimAngle(true);
      int flags = CarControl::INPUT_ACCELERATE;
      if (aim > 0.02f) flags |= CarControl::INPUT_LEFT;
      if (aim < -0.02f) flags |= CarControl::INPUT_RIGHT;
      if (car->GetCurrentSpeed(false) > (car == a ? 120 : 105)) flags = (flags & ~CarControl::INPUT_ACCELERATE);
      car->GetCarControl()->SetInputFlags(flags);
    }
    frame.run(33);
    ms += 33;
    if (order < 0 && a->m_currentLap > 3) order = 0;
    if (order < 0 && b->m_currentLap > 3) order = 1;
    if (ms % 3300 == 0)
      std::printf("t %6d ms  car 0 lap %d left %8.1f  car 1 lap %d left %8.1f  gap %8.1f\n", ms, a->m_currentLap,
                  a->m_distanceLeft, b->m_currentLap, b->m_distanceLeft, a->GetDistanceWithCar(b, true));
  }
  for (RaceCar* car : {a, b})
    std::printf("car %d crash %d flags %x speed %.1f gear %d pos %.0f %.0f %.0f throttle %.1f brake %.1f\n", car->m_raceIndex,
                car->m_crashType, car->m_collisionFlags, car->GetCurrentSpeed(false), car->m_gear, car->m_position.X,
                car->m_position.Y, car->m_position.Z, car->m_throttle, car->m_brake);
  std::printf("finished after %d ms: first car %d; laps %d and %d\n", ms, order, a->m_currentLap, b->m_currentLap);
  EXPECT_EQ(a->m_crashType, 0);
  EXPECT_EQ(b->m_crashType, 0);
  EXPECT_GT(a->m_currentLap, 3);
  EXPECT_GT(b->m_currentLap, 3);
  ASSERT_GE(order, 0);
  RaceCar* first = order == 0 ? a : b;
  RaceCar* second = order == 0 ? b : a;
  EXPECT_GE(first->GetDistanceWithCar(second, true), 0.0f);
}

}  // namespace
