// A race car put on its start slot: the slot's line (slot + 2, the start lines following the
// centre route and the camera line), its first point and the direction of its first segment,
// or the last ones in reverse, and the reset control type.
#include <gtest/gtest.h>

#include <cmath>

#include "CarTestFixture.h"
#include "game/render/SceneHelper.h"
#include "support/net/OnlineGameScope.h"

using strova::core::vector3df;

using CarStartTest = cartest::CarTest;

TEST_F(CarStartTest, StartingPositionFollowsTheSlotsLine) {
  NavLineManager& lines = *Game::GetNavLineMgr();
  navtest::addLine(lines, 4, NAVLINE_CENTER_ROUTE, {vector3df(100, 0, 200), vector3df(100, 0, 300), vector3df(150, 0, 350)});
  RaceCar* car = race(0, CONTROL_AI);
  ASSERT_EQ(1, car->SetToStartingPosition(2, false, false));
  EXPECT_EQ(4, car->m_navLineIndex);
  EXPECT_EQ(1, car->m_targetNavPoint);
  EXPECT_FLOAT_EQ(100.0f, car->m_position.X);
  EXPECT_FLOAT_EQ(200.0f, car->m_position.Z);
  const float forward = SceneHelper::GetYRotationFromDirection(vector3df(0, 0, 100), true);
  EXPECT_NEAR(std::fmod(-forward + 2 * 3.14159265f, 2 * 3.14159265f), car->m_rotation.Y, 1e-4);
  // The reset gives the player's car its own control.
  EXPECT_EQ(CONTROL_PLAYER, car->m_controlType);
  // Another slot number keeps slot 2; in reverse the last point and segment.
  ASSERT_EQ(1, car->SetToStartingPosition(9, false, true));
  EXPECT_EQ(4, car->m_navLineIndex);
  EXPECT_FLOAT_EQ(150.0f, car->m_position.X);
  EXPECT_FLOAT_EQ(350.0f, car->m_position.Z);
  // The last slot takes the last start line (7), not the line after it.
  navtest::addLine(lines, 7, NAVLINE_START, {vector3df(0, 0, 0), vector3df(0, 0, 100)});
  navtest::addLine(lines, 8, NAVLINE_TRAFFIC, {vector3df(900, 0, 0), vector3df(900, 0, 100)});
  ASSERT_EQ(1, car->SetToStartingPosition(5, false, false));
  EXPECT_EQ(7, car->m_navLineIndex);
  EXPECT_FLOAT_EQ(0.0f, car->m_position.X);
  // A slot whose line is missing leaves the car where it was.
  EXPECT_EQ(0, car->SetToStartingPosition(0, false, false));
  RaceCar* opponent = race(3, CONTROL_PLAYER);
  opponent->ResetCar();
  EXPECT_EQ(CONTROL_AI, opponent->m_controlType);
}

// On the grid of an online race the body's pending network correction is cleared; a local
// race leaves it as it was.
TEST_F(CarStartTest, AnOnlineGridClearsTheNetworkCorrection) {
  kestrtest::OnlineGameScope net(false);
  NavLineManager& lines = *Game::GetNavLineMgr();
  navtest::addLine(lines, 2, NAVLINE_CENTER_ROUTE, {vector3df(0, 0, 0), vector3df(0, 0, 100)});
  RaceCar* car = race(1, CONTROL_AI);
  auto pend = [car] {
    car->m_netCorrectionMs = 500;
    car->m_netPosition = vector3df(1, 2, 3);
    car->m_netYaw = 0.5f;
    car->m_netPositionDelta = vector3df(0.1f, 0, 0.2f);
    car->m_netYawDelta = 0.01f;
  };
  for (bool online : {false, true}) {
    net.Set(online);
    pend();
    ASSERT_EQ(1, car->SetToStartingPosition(0, false, false));
    EXPECT_EQ(car->m_netCorrectionMs, online ? 0 : 500) << online;
    EXPECT_EQ(car->m_netPosition, online ? vector3df() : vector3df(1, 2, 3));
    EXPECT_FLOAT_EQ(car->m_netYaw, online ? 0.0f : 0.5f);
    EXPECT_EQ(car->m_netPositionDelta, online ? vector3df() : vector3df(0.1f, 0, 0.2f));
    EXPECT_FLOAT_EQ(car->m_netYawDelta, online ? 0.0f : 0.01f);
  }
}
