// A race launched from an online room, in the launched game: a real JVM under -Xcheck:jni
// on a copy of the shipped sample data folder walks host/scripts/online_race.txt against
// the stand-in service on loopback (tests/support/online_service.py), which runs the online
// game server as the project's net_peer in its game-server mode. The player signs in, makes
// a room, kicks out the service's visitor and starts it; the lobby names the game server,
// the game connects to it and is given a member id, says it is ready to load once its
// room's members are all in the game, the server loads the race with the player on the grid
// and holds the race start until the player is there; the player drives to the finish and the multiplayer end
// of race shows the player's time, read off the step frame by tesseract.
#include <regex>

#include "OnlineWalk.h"

namespace {

using namespace onlinewalk;

TEST_F(OnlineWalkTest, ARaceLaunchedFromAnOnlineRoomIsRacedOverTheGameServerToTheEndOfRace) {
  const Outcome r = walk("ann secret", "online_race.txt", 13200, KESTR_NET_SERVER_PEER);
  ASSERT_EQ(r.status, 0) << r.out << r.err << serviceLog;
  EXPECT_EQ(r.err.find("Exception"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("ERROR: AddressSanitizer"), std::string::npos) << r.err;

  const char* const expected[][2] = {
      {"boot", "GS_Init page=1"},           {"title", "GS_MenuMain page=4"},      {"menu_main", "GS_MenuMain page=5"},
      {"multiplayer", "GS_MenuMain page=8"}, {"multiplayer_desk", "GS_MenuMain page=8"},
      {"online", "GS_MenuMain page=8"},      {"signed_in", "GS_MenuMain page=8"},  {"created", "GS_MenuMain page=8"},
      {"visited", "GS_MenuMain page=8"},     {"kicked", "GS_MenuMain page=8"},
      {"race_preview", "GS_Race page=24"},   {"race_start", "GS_Race page=26"},    {"countdown", "GS_Race page=27"},
      {"racing", "GS_Race page=28"},         {"race_end", "GS_Race page=33"},
      {"race_result", "BaseState page=36"}};
  ASSERT_NO_FATAL_FAILURE(expectStepLines(lines(r.out), expected, sizeof expected / sizeof expected[0]))
      << r.out << r.err << serviceLog;

  // The service's side in order: the room made, the visitor kicked, the room launched, its
  // one connected player told the game server's address; the server heard the player's
  // name and its lobby-ready over the game's session and loaded the race with that player
  // (the first member id it gives) on grid slot 0 and no AI cars.
  const std::vector<std::string> log = lines(serviceLog);
  size_t at = 0;
  for (const char* request : {"game listen ", "lobby 5 login game=7 user=70011", "lobby 11 create name=",
                              "lobby 24 kick name=BORIS", "lobby 42 launch lobby=", "lobby 50 game server players=ann",
                              "game loadrace 17 0 ai 0"}) {
    at = findFrom(log, at, request);
    ASSERT_LT(at, log.size()) << request << " in order in:\n" << serviceLog;
    ++at;
  }

  // The end of race as the player sees it: its one row, the player's place, name and race
  // time, read off the step frame as the game gave it to the movie (its net trace), in the
  // table's panel (tesseract's layout pass over the whole mostly dark frame may find no
  // text block at all).
  std::smatch row;
  const std::regex traced("End_Race_Multi row 1 ann ([0-9]+:[0-9]{2}\\.[0-9]{3})");
  ASSERT_TRUE(std::regex_search(r.err, row, traced)) << r.err;
  EXPECT_EQ(r.err.find("End_Race_Multi row 2 "), std::string::npos) << r.err;
  const std::string text = frameText(dir, "race_result", "760x340+20+20");
  EXPECT_NE(text.find("ann"), std::string::npos) << text;
  EXPECT_NE(text.find(row[1].str()), std::string::npos) << row[1].str() << "\n" << text;
}

}  // namespace
