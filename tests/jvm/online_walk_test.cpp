// The front end online (a real JVM under -Xcheck:jni, a copy of the shipped sample data
// folder, host/scripts/online_walk.txt) against the stand-in service on loopback
// (tests/support/online_service.py, its own process): the data folder's "oconf.bar" names
// the service's host and port and its "test_accounts.txt" the player's account, so the
// game's own online client (the server configuration, the web login, the lobby's opening
// and login, friends, mail, the leaderboard and the academy challenge) runs for real. The
// service's log shows each request as it came, the step frames the page after each tap.
#include "OnlineWalk.h"

namespace {

using namespace onlinewalk;

TEST_F(OnlineWalkTest, TheFrontEndSignsInAndShowsFriendsMailLeaderboardAndAcademyFromTheService) {
  const Outcome r = walk("ann secret");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  expectNoMissingTexture(dir + "/frames");
  EXPECT_EQ(r.err.find("Exception"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("WARNING"), std::string::npos) << r.err;

  const std::vector<std::string> out = lines(r.out);
  const char* const expected[][2] = {{"boot", "GS_Init page=1"},           {"title", "GS_MenuMain page=4"},
                                     {"menu_main", "GS_MenuMain page=5"},   {"multiplayer", "GS_MenuMain page=8"},
                                     {"multiplayer_desk", "GS_MenuMain page=8"}, {"online", "GS_MenuMain page=8"},
                                     {"signed_in", "GS_MenuMain page=8"},   {"friends", "GS_MenuMain page=8"},
                                     {"invited", "GS_MenuMain page=8"},     {"notice_closed", "GS_MenuMain page=8"},
                                     {"leaderboard", "GS_MenuMain page=8"},
                                     {"academy", "GS_MenuMain page=8"}};
  ASSERT_NO_FATAL_FAILURE(expectStepLines(out, expected, sizeof expected / sizeof expected[0])) << r.out << r.err;

  // The service saw the sign-in's requests in order: the configuration (game 7, the
  // client's version), the web login with the test account (its password never logged),
  // the lobby server's address, the lobby's opening and login with the login's user id;
  // then the friends list, the invitation to its first friend (type 8, by name), the
  // experience board's first ten rows with countries and the academy chain: the week (2),
  // the previous week's rank (week 1), the track, the car, the week's top five.
  const std::vector<std::string> log = lines(serviceLog);
  const char* const requests[] = {
      "web f 1 i=7 v=1.0.2",
      "web f 15 i=7 u=ann p=*",
      "web f 107 i=7 u=70011",
      "lobby 1 establish",
      "lobby 5 login game=7 user=70011",
      "web f 61 i=7 u=70011 a=0 c=0",
      "web f 77 i=7 u=70011 t=8 l= o= un=BORIS",
      "web f 111 i=7 u=70011 p=10 t=1 x=0 c=1 l=0",
      "web g 32 i=7 u=70011 l=30",
      "web g 114 i=7 u=70011 t=2 l=30 w=1",
      "web g 30 i=7 u=70011 l=30",
      "web g 31 i=7 u=70011 l=30",
      "web g 112 i=7 u=70011 p=5 t=2 l=30 x=0",
  };
  size_t at = 0;
  for (const char* request : requests) {
    at = findFrom(log, at, request);
    ASSERT_LT(at, log.size()) << request << " in order in:\n" << serviceLog;
    ++at;
  }
  EXPECT_EQ(serviceLog.find("secret"), std::string::npos);

  // What the game told the multiplayer movie: the sign-in's success with the player's
  // name, then the invitation's "Message sent".
  const size_t loggedIn = r.err.find("I NetTrace: movie 4 calls loggin_success(ann,");
  const size_t sent = r.err.find("I NetTrace: movie 4 calls showErrorMessage(Message sent)");
  ASSERT_NE(loggedIn, std::string::npos) << r.err;
  ASSERT_NE(sent, std::string::npos) << r.err;
  EXPECT_LT(loggedIn, sent);

  // The notice's red band over the bottom of the desk screen while "Message sent" is up;
  // the player's tap on it closes it, and it stays closed on the pages after.
  const auto noticePixels = [this](const std::string& step) {
    Rgb frame;
    if (!readRgb(dir + "/frames/" + step + ".png", &frame)) return -1L;
    long count = 0;
    for (unsigned y = 290; y < 360; ++y)
      for (unsigned x = 260; x < 690; ++x) count += near(frame.at(x, y), 128, 16, 16);
    return count;
  };
  EXPECT_GT(noticePixels("invited"), 20000);
  for (const char* step : {"notice_closed", "leaderboard", "academy"}) EXPECT_EQ(noticePixels(step), 0) << step;

  // The pages as the player sees them on the desk: the friends list's first name beside
  // its button, the board's first name beside the board's, and the challenge's best time
  // (59000 ms) and the player's (61000 ms) beside the challenge's race button.
  // Read off the desk screen's part right of the first column, where those texts are
  // (ImageMagick's crop), so that the reading sees those lines alone.
  const auto columnText = [this](const std::string& step) {
    const std::string part = dir + "/" + step + "-column.png";
    if (runCommand("convert '" + dir + "/frames/" + step + ".png' -crop 250x50+355+178 +repage '" + part + "'",
                   dir + "/ocr.err")
            .status != 0)
      return std::string();
    return ocrText(part, dir + "/ocr.err");
  };
  const std::string friends = columnText("friends");
  EXPECT_NE(friends.find("boris"), std::string::npos) << friends;
  const std::string invited = columnText("invited");
  EXPECT_EQ(invited.find("martin"), std::string::npos) << invited;
  const std::string board = columnText("leaderboard");
  EXPECT_NE(board.find("martin"), std::string::npos) << board;
  EXPECT_EQ(board.find("00:59"), std::string::npos) << board;
  const std::string academy = columnText("academy");
  EXPECT_NE(academy.find("00:59.000"), std::string::npos) << academy;
  EXPECT_NE(academy.find("01:01.000"), std::string::npos) << academy;

  // One sub-page at a time, as the player sees the desk (tesseract's two readings of the
  // whole frame): the choice of network, the login page ONLINE opened, the online page the
  // sign-in opened and the challenge's page each show their own labels and none of the
  // other pages'.
  const struct {
    const char* step;
    std::vector<const char*> shown, hidden;
  } pages[] = {
      {"multiplayer_desk", {"online", "wi-fi"}, {"log in", "user name", "join game", "invite", "signed in", "ready"}},
      {"online", {"log in", "user name", "password"}, {"wi-fi", "join game", "invite", "signed in", "ready"}},
      {"signed_in", {"join game", "signed in", "invite"}, {"log in", "user name", "password", "wi-fi", "ready"}},
      {"academy", {"ranking", "race the week"}, {"join game", "invite", "log in", "wi-fi", "ready"}},
  };
  for (const auto& page : pages) {
    const std::string text = ocrText(dir + "/frames/" + page.step + ".png", dir + "/ocr.err");
    for (const char* label : page.shown)
      EXPECT_NE(text.find(label), std::string::npos) << page.step << ": " << label << "\n" << text;
    for (const char* label : page.hidden)
      EXPECT_EQ(text.find(label), std::string::npos) << page.step << ": " << label << "\n" << text;
    // No label shows its string key or an error text in its place.
    for (const char* wrong : {"multiplayer:", "menu_texts:", "err:"})
      EXPECT_EQ(text.find(wrong), std::string::npos) << page.step << ": " << wrong << "\n" << text;
  }

  // The sign-in's state shown once it succeeded (isMultiConnectionOnline), not before.
  const std::string state = frameText(dir, "signed_in", "150x26+355+130");
  EXPECT_NE(state.find("signed in"), std::string::npos) << state;
  EXPECT_EQ(frameText(dir, "online", "150x26+355+130").find("signed"), std::string::npos);

  // KEEP ME before the sign-in: the login profile keeps the signed-in name for the next
  // start (its remember byte set, the name behind it).
  const std::string profile = readFile(dir + "/data/profile.sav");
  ASSERT_GE(profile.size(), 35u);
  EXPECT_EQ(profile[31], 1);
  EXPECT_EQ(std::string(profile.begin() + 32, profile.begin() + 35), "ann");
}

// A refused password: the service answers the login with error 49, the login page says so
// and the game asks for nothing further (no lobby, no friends); the rest of the walk's taps
// fall on a menu that is not signed in.
TEST_F(OnlineWalkTest, ARefusedPasswordIsShownOnTheLoginPageAndNothingElseIsAsked) {
  const Outcome r = walk("ann wrong");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const std::vector<std::string> log = lines(serviceLog);
  ASSERT_EQ(log.size(), 2u) << serviceLog;
  EXPECT_EQ(log[0].rfind("web f 1 ", 0), 0u) << serviceLog;
  EXPECT_EQ(log[1].rfind("web f 15 i=7 u=ann p=*", 0), 0u) << serviceLog;
  EXPECT_NE(r.err.find("I NetTrace: movie 4 calls showErrorMessage(Unknown user name or password,menu_10)"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(r.err.find("loggin_success"), std::string::npos) << r.err;
}

}  // namespace
