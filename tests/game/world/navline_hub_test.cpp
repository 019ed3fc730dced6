// The hub's navigation-line manager: made once, answering the floor sections' line lookup
// by name and testing its lanes against the track's collision manager.
#include <gtest/gtest.h>

#include <kestrhost/log_capture.h>

#include "NavLineTestLines.h"
#include "game/collision/CCollisionManager.h"
#include "game/collision/NavLineLookup.h"
#include "kestrbase/seam/WaitingNeighbour.h"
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
  kestr::resetWaitingNeighbours();
  kestrhost::LogCapture log;
  lines->NavLineInitPostCollInit();
  EXPECT_FALSE(lines->GetNavLine(8)->m_lanes[LANE_CENTER][0].m_isValid);
  int said = 0;
  for (const kestrhost::LogLine& line : log.lines()) said += line.text.find("CCollisionManager") != std::string::npos;
  EXPECT_EQ(said, 1);
  lines->Uninit();
  NavLineManager::ManageInstance(true);
  SetNavLineIndexLookup(nullptr);
}
