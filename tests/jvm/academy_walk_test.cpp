// The online menu's academy page in the launcher against the stand-in service on loopback
// (tests/support/OnlineWalk.h, host/scripts/academy_walk.txt): after the sign-in and the
// week's challenge, RANKING, PREVIOUS WEEK, NEXT WEEK and RACE. The service's requests
// say which week each tap asked for, the launcher's trace what the game told the movie,
// the desk's frames what the player reads, and the last step's line that the challenge
// race runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OnlineWalk.h"

namespace {

using namespace onlinewalk;

TEST_F(OnlineWalkTest, TheAcademyPageShowsTheWeeksRankingStepsThroughTheWeeksAndStartsTheChallengeRace) {
  const Outcome r = walk("ann secret", "academy_walk.txt", 2300);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.err.find("Exception"), std::string::npos) << r.err;

  const std::vector<std::string> out = lines(r.out);
  const char* const expected[][2] = {
      {"boot", "GS_Init page=1"},              {"title", "GS_MenuMain page=4"},
      {"menu_main", "GS_MenuMain page=5"},     {"multiplayer", "GS_MenuMain page=8"},
      {"multiplayer_desk", "GS_MenuMain page=8"}, {"online", "GS_MenuMain page=8"},
      {"signed_in", "GS_MenuMain page=8"},     {"friends", "GS_MenuMain page=8"},
      {"invited", "GS_MenuMain page=8"},       {"leaderboard", "GS_MenuMain page=8"},
      {"academy", "GS_MenuMain page=8"},       {"academy_page", "GS_MenuMain page=8"},
      {"academy_board", "GS_MenuMain page=8"},
      {"academy_prev", "GS_MenuMain page=8"},  {"academy_next", "GS_MenuMain page=8"},
      {"academy_race", "GS_Race page=24"}};
  ASSERT_NO_FATAL_FAILURE(expectStepLines(out, expected, sizeof expected / sizeof expected[0])) << r.out << r.err;

  // After the challenge chain (its week's five around the player): the top ten of week 2
  // (RANKING), of week 1 (PREVIOUS WEEK), of week 2 again (NEXT WEEK), in that order.
  const std::vector<std::string> log = lines(serviceLog);
  size_t at = findFrom(log, 0, "web g 112 i=7 u=70011 p=5 ");
  ASSERT_LT(at, log.size()) << serviceLog;
  for (const char* week : {"w=2", "w=1", "w=2"}) {
    const std::string request = std::string("web g 112 i=7 u=70011 p=10 t=2 l=30 x=0 ") + week;
    size_t next = at + 1;
    while (next < log.size() && log[next] != request) ++next;
    ASSERT_LT(next, log.size()) << "the top ten of " << week << " after line " << at << " in:\n" << serviceLog;
    at = next;
  }

  // The movie heard each ranking: the week's dates with an earlier week on week 2 and a
  // later one on week 1, and the first row, the week's best (59000 ms).
  EXPECT_NE(r.err.find("calls setAcademyWeek("), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(",true,false)"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(",false,true)"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("calls addAcademyEntry(0,1,MARTIN,00:59.000,false)"), std::string::npos) << r.err;

  // The page as the player reads it beside the desk's column: the first rows' names and
  // times.
  const std::string board = frameText(dir, "academy_board", "380x50+355+154");
  for (const char* word : {"martin", "00:59.000", "ann", "01:01.000"})
    EXPECT_NE(board.find(word), std::string::npos) << word << " in: " << board;
}

}  // namespace
