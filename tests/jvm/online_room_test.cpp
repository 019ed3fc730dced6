// The online lobby's rooms and the keyboard's sign-in against the stand-in service on
// loopback (tests/support/online_service.py): a real JVM under -Xcheck:jni on a copy of
// the shipped sample data folder walks host/scripts/online_room.txt (the room list, quick
// play into the service's sample room, ready, back, the friend's room found by name and
// joined, a room of the player's own, the visitor who comes into it kicked out) and
// host/scripts/online_keyboard.txt (a user name and password typed on the login page's
// keyboard). The service's log shows each request as it came, the game's net trace what
// it told the movie, the step frames the pages.
#include <algorithm>

#include "OnlineWalk.h"

namespace {

using namespace onlinewalk;

// Each request prefix found in the log in order, one line after another.
void expectInOrder(const std::vector<std::string>& log, const std::vector<std::string>& requests,
                   const std::string& whole) {
  size_t at = 0;
  for (const std::string& request : requests) {
    at = findFrom(log, at, request);
    ASSERT_LT(at, log.size()) << request << " in order in:\n" << whole;
    ++at;
  }
}

TEST_F(OnlineWalkTest, TheServiceRoomIsJoinedByQuickPlayAndByTheFriendsNameAndTheOwnRoomKicksItsVisitor) {
  const Outcome r = walk("ann secret", "online_room.txt", 1600);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  expectNoMissingTexture(dir + "/frames");
  EXPECT_EQ(r.err.find("Exception"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("WARNING"), std::string::npos) << r.err;
  const char* const expected[][2] = {{"boot", "GS_Init page=1"},         {"title", "GS_MenuMain page=4"},
                                     {"menu_main", "GS_MenuMain page=5"}, {"multiplayer", "GS_MenuMain page=8"},
                                     {"multiplayer_desk", "GS_MenuMain page=8"}, {"online", "GS_MenuMain page=8"},
                                     {"signed_in", "GS_MenuMain page=8"}, {"rooms", "GS_MenuMain page=8"},
                                     {"room", "GS_MenuMain page=8"},      {"ready", "GS_MenuMain page=8"},
                                     {"befriended", "GS_MenuMain page=8"}, {"left", "GS_MenuMain page=8"},
                                     {"friend_room", "GS_MenuMain page=8"}, {"created", "GS_MenuMain page=8"},
                                     {"visited", "GS_MenuMain page=8"},   {"kicked", "GS_MenuMain page=8"}};
  ASSERT_NO_FATAL_FAILURE(expectStepLines(lines(r.out), expected, sizeof expected / sizeof expected[0]))
      << r.out << r.err;

  // The lobby's requests in order: the login with the web login's user id, the room list
  // asked for by ROOMS and again by quick play (the player's user number, from entry 0, 15
  // rooms), the join of the listed room (lobby 501, join option 3) with the player's
  // parameter text, ready (the parameters again, ready now 1), the second member invited as
  // a friend, the room left and the list asked for again; the friend's rooms by the host's
  // name and the one found joined; left again, then the player's own room: named after the
  // player, visible, not locked, six places, its parameters, the creator's status; the
  // visitor kicked out by name.
  const std::vector<std::string> log = lines(serviceLog);
  ASSERT_NO_FATAL_FAILURE(expectInOrder(log,
                                        {"lobby 5 login game=7 user=70011", "lobby 96 list user=1001 start=0 count=15",
                                         "lobby 96 list user=1001 start=0 count=15",
                                         "lobby 15 join lobby=501 flag=3 parameters=", "lobby 36 parameters=",
                                         "web f 59 i=7 u=70011 un=CLARA", "lobby 19 leave lobby=501",
                                         "lobby 96 list user=1001 start=0 count=15", "lobby 97 name=BORIS",
                                         "lobby 15 join lobby=501 flag=3 parameters=", "lobby 19 leave lobby=501",
                                         "lobby 11 create name=ann visible=1 locked=0 capacity=6 parameters=",
                                         "lobby 39 status=3", "lobby 24 kick name=BORIS"},
                                        serviceLog));
  // Readiness in a room the player joined is the parameters' alone: no status goes to the
  // lobby before the player's own room is made.
  EXPECT_GT(findFrom(log, 0, "lobby 39 status="), findFrom(log, 0, "lobby 11 create")) << serviceLog;
  // Each room left is left before the next request: the leave's reply reaches the game, so
  // it sends no parameters to the room it left, and joins the next room from outside.
  for (size_t leave = findFrom(log, 0, "lobby 19 leave"); leave < log.size();
       leave = findFrom(log, leave + 1, "lobby 19 leave")) {
    const size_t next = std::min(findFrom(log, leave, "lobby 15 join"), findFrom(log, leave, "lobby 11 create"));
    EXPECT_GE(findFrom(log, leave, "lobby 36 parameters="), next)
        << "parameters sent after leaving, line " << leave << " of:\n" << serviceLog;
  }

  // The parameter texts: eight numbers, the sixth the experience, the seventh ready.
  const size_t ready = serviceLog.find("lobby 36 parameters=");
  ASSERT_NE(ready, std::string::npos);
  int values[8] = {};
  ASSERT_EQ(std::sscanf(serviceLog.c_str() + ready, "lobby 36 parameters=%d %d %d %d %d %d %d %d", &values[0],
                        &values[1], &values[2], &values[3], &values[4], &values[5], &values[6], &values[7]),
            8)
      << serviceLog;
  EXPECT_GE(values[0], 0) << serviceLog;
  EXPECT_EQ(values[6], 1) << serviceLog;

  // The slots the game filled from the join's member list: the host first, the player last.
  EXPECT_NE(r.err.find("I NetTrace: movie 4 calls Multiplayer_changeSlot(0,false,BORIS,"), std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("I NetTrace: movie 4 calls Multiplayer_changeSlot(1,false,CLARA,"), std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("I NetTrace: movie 4 calls Multiplayer_changeSlot(2,false,ann,"), std::string::npos)
      << r.err;

  // The room's members as the player sees them in the slots' column on the desk.
  const std::string room = frameText(dir, "room", "200x46+508+130");
  EXPECT_NE(room.find("boris"), std::string::npos) << room;
  EXPECT_NE(room.find("clara"), std::string::npos) << room;
  const std::string before = frameText(dir, "signed_in", "200x46+508+130");
  EXPECT_EQ(before.find("boris"), std::string::npos) << before;
  const std::string friendRoom = frameText(dir, "friend_room", "200x46+508+130");
  EXPECT_NE(friendRoom.find("boris"), std::string::npos) << friendRoom;
  // The player's own room: the player in the first slot, the visitor beside once the slots
  // are drawn again, and gone from them after the kick.
  const std::string created = frameText(dir, "created", "200x46+508+130");
  EXPECT_NE(created.find("ann"), std::string::npos) << created;
  const std::string visited = frameText(dir, "visited", "200x46+508+130");
  EXPECT_NE(visited.find("ann"), std::string::npos) << visited;
  EXPECT_NE(visited.find("boris"), std::string::npos) << visited;
  // The room list and the lobby each on their own (tesseract's two readings of the whole
  // frame): the list's quick play without the lobby's controls, the lobby's members and
  // controls without the list's or the online page's.
  const std::string list = ocrText(dir + "/frames/rooms.png", dir + "/ocr.err");
  EXPECT_NE(list.find("play now"), std::string::npos) << list;
  for (const char* label : {"ready", "befriend", "select", "invite", "join game", "log in"})
    EXPECT_EQ(list.find(label), std::string::npos) << label << "\n" << list;
  const std::string lobby = ocrText(dir + "/frames/room.png", dir + "/ocr.err");
  EXPECT_NE(lobby.find("befriend"), std::string::npos) << lobby;
  for (const char* label : {"play now", "invite", "join game", "log in", "online"})
    EXPECT_EQ(lobby.find(label), std::string::npos) << label << "\n" << lobby;

  // The room list shown is the online lobby's.
  const std::string kind = frameText(dir, "rooms", "150x26+355+130");
  EXPECT_NE(kind.find("online"), std::string::npos) << kind;
  // START and KICK, the host's controls, show in the player's own room only.
  for (const char* step : {"room", "friend_room"}) {
    EXPECT_EQ(frameText(dir, step, "142x24+207+178").find("start"), std::string::npos) << step;
    EXPECT_EQ(frameText(dir, step, "142x24+359+154").find("kick"), std::string::npos) << step;
  }
  EXPECT_NE(frameText(dir, "created", "142x24+207+178").find("start"), std::string::npos);
  EXPECT_NE(frameText(dir, "created", "142x24+359+154").find("kick"), std::string::npos);
  const std::string kicked = frameText(dir, "kicked", "200x46+508+130");
  EXPECT_NE(kicked.find("ann"), std::string::npos) << kicked;
  EXPECT_EQ(kicked.find("boris"), std::string::npos) << kicked;
}

// The sign-in typed on the keyboard: the login the service saw carries the typed name, and
// neither the service's log nor the game's shows the typed password.
TEST_F(OnlineWalkTest, TheKeyboardTypesTheNameAndPasswordTheSignInSends) {
  const Outcome r = walk("nobody nothing\nboris one\nclara two\ndora three", "online_keyboard.txt", 1040);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.err.find("Exception"), std::string::npos) << r.err;
  const char* const expected[][2] = {{"boot", "GS_Init page=1"},
                                     {"title", "GS_MenuMain page=4"},
                                     {"menu_main", "GS_MenuMain page=5"},
                                     {"multiplayer", "GS_MenuMain page=8"},
                                     {"multiplayer_desk", "GS_MenuMain page=8"},
                                     {"online", "GS_MenuMain page=8"},
                                     {"user_typed", "GS_MenuMain page=8"},
                                     {"password_typed", "GS_MenuMain page=8"},
                                     {"signed_in", "GS_MenuMain page=8"},
                                     {"password_sent", "GS_MenuMain page=8"},
                                     {"player_2", "GS_MenuMain page=8"},
                                     {"player_3", "GS_MenuMain page=8"},
                                     {"player_4", "GS_MenuMain page=8"}};
  ASSERT_NO_FATAL_FAILURE(expectStepLines(lines(r.out), expected, sizeof expected / sizeof expected[0]))
      << r.out << r.err;
  // The sign-in, then the typed name's lost password asked for.
  const std::vector<std::string> log = lines(serviceLog);
  ASSERT_NO_FATAL_FAILURE(expectInOrder(log,
                                        {"web f 1 i=7", "web f 15 i=7 u=ann p=*", "web f 107 i=7 u=70011",
                                         "lobby 5 login game=7 user=70011", "web f 52 i=7 u=ann"},
                                        serviceLog));
  EXPECT_EQ(serviceLog.find("secret"), std::string::npos) << serviceLog;
  EXPECT_EQ(r.err.find("secret"), std::string::npos) << r.err;
  EXPECT_EQ(r.out.find("secret"), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("I NetTrace: movie 4 calls loggin_success(ann,"), std::string::npos) << r.err;

  // The login page's user name as the keyboard left it, where it was blank before.
  const std::string typed = frameText(dir, "user_typed", "220x26+508+130");
  EXPECT_NE(typed.find("ann"), std::string::npos) << typed;
  // The service's answer to the lost password in the error notice.
  const std::string sent = frameText(dir, "password_sent", "440x40+255+285");
  EXPECT_NE(sent.find("password has been sent"), std::string::npos) << sent;
  // P2 to P4 fill the user name with the second to fourth test accounts.
  const char* const players[][2] = {{"player_2", "boris"}, {"player_3", "clara"}, {"player_4", "dora"}};
  for (const auto& player : players) {
    const std::string shown = frameText(dir, player[0], "220x26+508+130");
    EXPECT_NE(shown.find(player[1]), std::string::npos) << player[0] << ": " << shown;
  }
  const std::string blank = frameText(dir, "online", "220x26+508+130");
  EXPECT_EQ(blank.find("ann"), std::string::npos) << blank;
}

}  // namespace
