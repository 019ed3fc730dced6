// What the win and lose pages write on the race cars through the game's own neighbours,
// with real cars: the preview flag cleared and the wheels stopped at the end, and
// the traffic switched off by the end's second reset; and the race counters read back
// from the car.
#include <gtest/gtest.h>

#include "../car/CarTestFixture.h"
#include "game/race/RaceEndWorld.h"
#include "game/objects/ObjectWorld.h"
#include "game/world/TrafficManager.h"

namespace {

class RaceCarFieldsTest : public cartest::CarTest {};

TEST_F(RaceCarFieldsTest, TheRaceEndClearsThePreviewStopsTheWheelsAndSwitchesTheTrafficOff) {
  RaceCar* car = race(0, CONTROL_PLAYER);
  RaceEndWorld& end = RaceEndWorld::Current();
  car->m_racingFlag = true;
  car->m_wheelSpinRate[0] = 4.0f;
  car->m_wheelSpinRate[1] = -2.0f;
  end.ClearPreview(car);
  end.StopWheels(car);
  EXPECT_FALSE(car->m_racingFlag);
  EXPECT_EQ(car->m_wheelSpinRate[0], 0.0f);
  EXPECT_EQ(car->m_wheelSpinRate[1], 0.0f);

  TrafficManager* traffic = TrafficManager::ManageInstance(false);
  ASSERT_NE(traffic, nullptr);
  traffic->m_isEnabled = true;
  end.ResetTraffic(true);
  EXPECT_TRUE(traffic->m_isEnabled);
  end.ResetTraffic(false);
  EXPECT_FALSE(traffic->m_isEnabled);
  TrafficManager::ManageInstance(true);
}

TEST_F(RaceCarFieldsTest, TheRaceCountersAreTheCarsOwnAndCashBonusesAddUp) {
  RaceCar* car = race(0, CONTROL_PLAYER);
  car->m_takedowns = 4;
  car->m_crashCount = 2;
  car->m_totalDrift = 123.5f;
  ObjectCars::Current().AddCollectedCash(car, 250.0f);
  ObjectCars::Current().AddCollectedCash(car, 50.0f);
  const BonusCounters counters = CountersOf(car);
  EXPECT_EQ(counters.takedowns, 4);
  EXPECT_EQ(counters.wrecks, 2);
  EXPECT_FLOAT_EQ(counters.driftDistance, 123.5f);
  EXPECT_FLOAT_EQ(counters.bonusCash, 300.0f);
  const BonusCounters none = CountersOf(nullptr);
  EXPECT_EQ(none.takedowns + none.wrecks, 0);
  EXPECT_EQ(none.driftDistance + none.bonusCash, 0.0f);
}

}  // namespace
