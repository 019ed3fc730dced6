// The hub's navigation-line manager: made once, answering the floor sections' line lookup
// by name and testing its lanes against the track's collision manager.
#include <gtest/gtest.h>

#include <kestrhost/log_capture.h>

#include "NavLineTestLines.h"
#include "game/collision/CCollisionManager.h"
#include "game/collision/NavLineLookup.h"
#include "platform/hub/Game.h"

using strova::core::vector3df;

TEST(NavLineHub, TheHubsManagerAnswersTheLineLookupAndUsesTheTrackCollision) {
  NavLineManager::ManageInstance(true);
  EXPECT_EQ(LookUpNavLineIndex("traffic_x"), -1);
  NavLineManager* lines = Game::GetNavLineMgr();
  ASSERT_NE(lines, nullptr);
  EXPECT_EQ(Game::GetNavLineMgr(), lines);
  navtest::addLine(*lines, 8, NAVLINE_TRAFFIC, {vector3df(0, 0, 0), vector3df(100, 0, 0)})->m_name = "traffic_x";
  EXPECT_EQ(LookUpNavLineIndex("traffic_x"), 8);
  // Without a collision manager the lanes find no floor, and that is said once.
  ASSERT_EQ(CCollisionManager::s_pInstance, nullptr);
  kestrhost::LogCapture log;
  lines->NavLineInitPostCollInit();
  EXPECT_FALSE(lines->GetNavLine(8)->m_lanes[LANE_CENTER][0].m_isValid);
  int said = 0;
  for (const kestrhost::LogLine& line : log.lines()) said += line.text.find("no collision manager") != std::string::npos;
  EXPECT_EQ(said, 1);
  lines->Uninit();
  NavLineManager::ManageInstance(true);
  EXPECT_EQ(LookUpNavLineIndex("traffic_x"), -1) << "the manager is gone";
}

TEST(NavLineHub, EveryHeldLineIsLetGoByUninitAndByTheManagersEnd) {
  // A line let go on its own lowers the count below a higher line's slot; Uninit still
  // lets that one go. A manager ended with lines held (the game closed during a race)
  // frees them: the leak checker of the test runs sees what is left.
  NavLineManager lines;
  navtest::addLine(lines, 2, NAVLINE_TRAFFIC, {vector3df(0, 0, 0), vector3df(100, 0, 0)});
  navtest::addLine(lines, 8, NAVLINE_TRAFFIC, {vector3df(0, 0, 0), vector3df(0, 0, 100)});
  lines.UninitNavLine(2);
  lines.Uninit();
  EXPECT_EQ(lines.GetNavLine(8), nullptr);
  EXPECT_EQ(lines.GetNavLineCount(), 0);
  NavLineManager ended;
  navtest::addLine(ended, 5, NAVLINE_CUSTOM_SPLINE, {vector3df(0, 0, 0), vector3df(50, 0, 0)});
}
