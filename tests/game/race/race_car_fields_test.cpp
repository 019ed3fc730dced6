// What the race pages and the win and lose pages write on the race cars through the game's
// own neighbours, with real cars: the racing flag, the after-crash and takedown-view flags,
// the respawn timer, the power boost, the crash type, the wheels stopped at the end, and
// the traffic switched off by the end's second reset; and the race counters read back
// from the car.
#include <gtest/gtest.h>

#include "../car/CarTestFixture.h"
#include "game/race/RaceEndSeams.h"
#include "game/race/RacePageSeams.h"
#include "game/objects/ObjectWorld.h"
#include "game/world/TrafficManager.h"
#include "platform/hub/HubSeams.h"

namespace {

class RaceCarFieldsTest : public cartest::CarTest {};

TEST_F(RaceCarFieldsTest, ThePagesFlagsAndTimersLandOnTheCar) {
  RaceCar* car = race(0, CONTROL_PLAYER);
  seam::RacePageWorld& pages = seam::RacePages();
  pages.SetRacing(car, true);
  pages.SetAfterCrash(car, true);
  pages.SetTakedownView(car, true);
  pages.SetRespawnTimer(car, -1);
  EXPECT_TRUE(car->m_racingFlag);
  EXPECT_TRUE(car->m_afterCrash);
  EXPECT_TRUE(car->m_takedownView);
  EXPECT_EQ(car->m_respawnTimer, -1);
  pages.SetTakedownView(car, false);
  EXPECT_FALSE(car->m_takedownView);

  car->m_nitroMinimalUse = 3;
  pages.ResetNitroMinimalUse(car);
  EXPECT_EQ(car->m_nitroMinimalUse, 0);
  EXPECT_FLOAT_EQ(pages.NitroDurationFactor(car), 1.0f);

  car->m_crashType = CRASH_SURFACE;
  EXPECT_EQ(pages.CrashType(car), CRASH_SURFACE);

  // The start's boost: 2500 ms, the flag, and 50 km/h more forward speed.
  car->m_localVelocity = strova::core::vector3df(1.0f, 0.0f, 10.0f);
  pages.PowerBoost(car, 2500, 13.888889f);
  EXPECT_EQ(car->m_powerBoostCountdown, 2500);
  EXPECT_TRUE(car->m_powerBoost);
  EXPECT_FLOAT_EQ(car->m_localVelocity.Z, 23.888889f);
  EXPECT_FLOAT_EQ(car->m_localVelocity.X, 1.0f);
}

TEST_F(RaceCarFieldsTest, TheRaceEndClearsThePreviewStopsTheWheelsAndSwitchesTheTrafficOff) {
  RaceCar* car = race(0, CONTROL_PLAYER);
  seam::RaceEndWorld& end = seam::RaceEndWorlds();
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
  seam::RaceCarCounters& counters = seam::Counters();
  EXPECT_EQ(counters.Takedowns(car), 4);
  EXPECT_EQ(counters.Wrecks(car), 2);
  EXPECT_FLOAT_EQ(counters.DriftDistance(car), 123.5f);
  EXPECT_FLOAT_EQ(counters.BonusCash(car), 300.0f);
  EXPECT_EQ(counters.Takedowns(nullptr), 0);
}

}  // namespace
