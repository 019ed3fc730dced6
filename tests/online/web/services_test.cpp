// The components against the stand-in service: the key order of every request kind (the
// stand-in checks each against its table), one whole session, the weekly challenge's
// chain, and what stays out of logs and files.
#include <gtest/gtest.h>
#include <kestrhost/log_capture.h>

#include <dirent.h>

#include <memory>
#include <string>
#include <vector>

#include "online/support/OnlineFixture.h"
#include "online/support/RecordingAcademyHost.h"
#include "online/web/OrbixAcademy.h"
#include "online/web/OrbixLeaderboard.h"
#include "online/web/OrbixLogin.h"
#include "online/web/OrbixMessage.h"
#include "online/web/OrbixSereverConfig.h"
#include "online/web/OrbixUser.h"
#include "online/web/OrbixUserFriend.h"
#include "support/EngineLogCapture.h"
#include "support/TempDataFolder.h"

namespace {

using onlinetest::OnlineTest;
using onlinetest::RecordingAcademyHost;
using onlinetest::RecordingObserver;
using onlinetest::runComponent;
using Calls = std::vector<std::string>;

// A single entry is enough for a whole session, because the last entry of a list goes on
// answering: OneSession sends twelve requests against this one.
const char kServiceAnswers[] = R"([{"service": true}])";

// The observer's calls without the rests of successes.
Calls heads(const Calls& calls) {
  // Cuts a success after its function number and keeps a failure whole, code included. "success 15
  // 0 abc" becomes "success 15", while "failure 15 -100" stays. A success without a second space
  // is kept as it is, since substr then runs to the end.
  Calls out;
  for (const std::string& call : calls) {
    const size_t second = call.find(' ', call.find(' ') + 1);
    out.push_back(call.rfind("success", 0) == 0 ? call.substr(0, second) : call);
  }
  return out;
}

// The function words of the stand-in's log, and whether every line says keys=ok.
std::vector<std::string> functions(const onlinetest::StandIn& service, bool* allKeysOk = nullptr) {
  // Relies on "function=" being in each log line. In "kind=GET function=15 target=ok" the word
  // starts at 9 and the next space is at 20, so 20 - 9 - 9 = 2 characters are taken: "15". Academy
  // requests show up with a leading "g".
  std::vector<std::string> out;
  if (allKeysOk != nullptr) *allKeysOk = true;
  for (const std::string& line : service.requests()) {
    const size_t at = line.find("function=");
    out.push_back(line.substr(at + 9, line.find(' ', at) - at - 9));
    // The keys are checked only when the caller passes a flag. A bad line is added as a failure
    // without stopping, so one run lists all the bad lines.
    if (allKeysOk != nullptr && line.find("keys=ok") == std::string::npos) {
      *allKeysOk = false;
      ADD_FAILURE() << line;
    }
  }
  return out;
}

// Shared base of the component tests. The observer is a member, so one list collects the calls of
// the configuration and of the components in the order they happen, and it outlives the components
// that a test makes locally.
class ServicesTest : public OnlineTest {
 protected:
  // Starts the stand-in with answers and loads the configuration from it, as the game does.
  void loadConfiguration(const std::string& answers) {
    // The ASSERT macros leave only this helper and need it to return void. After a failure here
    // the calling test carries on and fails again at its own checks.
    ASSERT_TRUE(startService(answers));
    folder.write("oconf.bar", "TQI: 7\r\nWebPort: " + std::to_string(service.port()) + "\r\n");
    // The component can end with this function, because what it loaded is kept statically and is
    // there for the components made later.
    OrbixSereverConfig config("1.2.0");
    // This is why each list of observer calls begins with "success 1" unless the test clears it.
    config.RegisterObserver(&observer);
    int result = -1;
    ASSERT_EQ(config.SendGetServerConfig(result), 1);
    ASSERT_TRUE(runComponent(&config));
    ASSERT_TRUE(OrbixSereverConfig::IsLoadConfig());
  }
  void run(OrbixWebComponent& component) { ASSERT_TRUE(runComponent(&component)); }

  RecordingObserver observer;
  // Records what the academy passes to the game: the calls into the user interface and the cars.
  // It also supplies the name of the game state.
  RecordingAcademyHost host;
};

TEST_F(ServicesTest, OneSession) {
  loadConfiguration(kServiceAnswers);
  // The components are made after loadConfiguration, as they take the service URL when they are
  // constructed.
  OrbixLogin login;
  OrbixUserFriend friends;
  OrbixLeaderboard board;
  OrbixMessage mail;
  OrbixAcademy academy;
  OrbixUser user;
  for (OrbixWebComponent* c : std::vector<OrbixWebComponent*>{&login, &friends, &board, &mail, &academy, &user})
    c->RegisterObserver(&observer);
  ASSERT_EQ(login.SendLogin("u1", "pw-1", nullptr, 1, "d1", "EN", true), 1);
  run(login);
  ASSERT_TRUE(login.IsLoggedIn());
  EXPECT_STREQ(login.GetUID(), "U77");
  EXPECT_STREQ(login.GetUN(), "ann");
  // The keep-alive timer starts at 0: the first update sends one; then every 90000 ms.
  login.Update();
  // The update itself must have started the request, as the test sends nothing here. run then
  // brings it to its end, so that the next interval begins with no request open.
  ASSERT_TRUE(login.IsRequestActive());
  run(login);
  EXPECT_EQ(login.GetT(), 9);
  // Exactly 90000 ms is not enough, the next millisecond is. The interval check is a strict
  // "greater than".
  clock.advance(90000);
  login.Update();
  EXPECT_FALSE(login.IsRequestActive());
  clock.advance(1);
  login.Update();
  ASSERT_TRUE(login.IsRequestActive());
  run(login);
  // The components do not share the login's result by themselves. The user id has to be handed to
  // each one before its first request.
  for (OrbixWebComponent* c : std::vector<OrbixWebComponent*>{&friends, &board, &mail, &academy, &user})
    c->SetUID(login.GetUID());
  ASSERT_EQ(friends.sendGetUserFriends(0, 0), 1);
  run(friends);
  EXPECT_EQ(friends.GetFriendsCount(), 2);
  board.m_scoreDataCount = 2;
  ASSERT_EQ(board.sendRankGet(0, 0, 10, 1, false), 1);
  run(board);
  EXPECT_EQ(board.getLeaderboardSize(), 2);
  // The types are bits of a mask. The count that comes back is asked for by single type, here 8.
  ASSERT_EQ(mail.SendGetMessageCount(1 | 8 | 32, 0), 1);
  run(mail);
  EXPECT_EQ(mail.getMsgCount(8, 0), 3);
  // Starts the first request only. The academy sends the following ones itself from the replies,
  // so a single run covers the whole chain, and IsChainActive is false afterwards.
  ASSERT_EQ(academy.initAcademy(), 1);
  run(academy);
  EXPECT_FALSE(academy.IsChainActive());
  ASSERT_EQ(user.sendRetrievalPassword("u1"), 1);
  run(user);
  // The academy's four requests are missing here because it reports nothing to the observer. They
  // do appear in the service's log, checked next.
  EXPECT_EQ(heads(observer.calls), (Calls{"success 1", "success 15", "success 16", "success 16", "success 61",
                                          "success 111", "success 74", "success 52"}));
  bool keysOk = false;
  // Twelve requests in the order sent: the configuration, the login with two keep-alives, three
  // queries, the four of the academy chain and the password request.
  EXPECT_EQ(functions(service, &keysOk), (std::vector<std::string>{"1", "15", "16", "16", "61", "111", "74", "g32",
                                                                   "g30", "g31", "g112", "52"}));
  EXPECT_TRUE(keysOk);
  // The academy's chain ended in the hand-over: week 1, so no 114.
  EXPECT_EQ(host.calls, Calls{"4 _root updateAcademyChallenge (\"--:--.---\", \"--:--.---\", \"N/A\", 1, 43)"});
  // The host is given car 143 while the academy's own field holds 43. Both forms are checked, so
  // neither may be changed alone.
  EXPECT_EQ(host.academyCars, std::vector<int>{143});
  // In week 1 there is no week before to ask about, so the rank stays at -1.
  EXPECT_EQ(academy.m_lastWeekRank, -1);
  EXPECT_EQ(academy.m_latestWeek, 5);
  EXPECT_EQ(academy.m_challengeTrack, 3);
  EXPECT_EQ(academy.m_challengeCarId, 43);
  EXPECT_EQ(academy.m_periodStart, 20260108);
}

TEST_F(ServicesTest, AcademyWeeksAndRankings) {
  // The answers are used up in order, one per request, so each entry must stay at the position of
  // its request in the list checked at the end. The second makes the current week 4, and the third
  // then expects a question about week 3. The six-row ranking is followed by the entry for the top
  // 10 that replaces it.
  loadConfiguration(R"([{"service": true}, {"service": true, "reply": "g|32|r|s|4|"},
                        {"service": true, "expect_fields": {"w": "3"}}, {"service": true}, {"service": true},
                        {"service": true, "reply": "g|112|r|s|20260108|20260114|y|4|x|61500|0|1|ann|60000|0|"},
                        {"service": true, "reply": "g|113|r|s|1|2|1|ann|1|0|2|b|2|0|3|c|3|0|4|d|4|0|5|e|5|0|6|f|6|0"},
                        {"service": true, "expect_fields": {"p": "10", "x": "0", "w": "4"}},
                        {"service": true, "reply": "g|113|r|s|1|2|1|a|1|0|2|b|2|0|3|c|3|0|4|d|4|0|5|e|5|0|6|f|6|0|7|g|7|0|8|h|8|0|9|i|9|0|10|j|10|0"},
                        {"service": true, "reply": "g|530|r|e|40|"}])");
  // In another state than the main menu the academy still updates the user interface but hands
  // over no cars, which is why academyCars is expected to be empty.
  host.stateName = "GS_Race";
  OrbixAcademy academy;
  academy.RegisterObserver(&observer);
  academy.SetUID("U77");
  ASSERT_EQ(academy.initAcademy(), 1);
  run(academy);
  EXPECT_EQ(academy.m_selectedWeek, 4);
  EXPECT_EQ(academy.m_lastWeekRank, 3);
  // The times are milliseconds turned into minutes, seconds and thousandths. The player's 61500
  // becomes 01:01.500 and the best row's 60000 becomes 01:00.000. The best time comes first, then
  // the player's time and rank 4. OneSession shows the placeholders used when there are none.
  EXPECT_EQ(host.calls, Calls{"4 _root updateAcademyChallenge (\"01:00.000\", \"01:01.500\", \"4\", 1, 43)"});
  EXPECT_TRUE(host.academyCars.empty()) << "not in the main menu";
  // Around the player: 6 rows fall back to the top 10 (sent from the reply's handler, so
  // one run covers both); 10 rows are shown.
  ASSERT_EQ(academy.SendGetRankingAround(4, 5), 1);
  run(academy);
  EXPECT_TRUE(academy.m_rankingReady) << "the top-10 reply";
  // Tells which of the two rankings was shown last: false means the top 10 took the place of the
  // list around the player.
  EXPECT_FALSE(academy.m_lastRankingAround);
  // The same request again, but this time the reply has ten rows. It is used directly, so only one
  // further request appears in the log.
  ASSERT_EQ(academy.SendGetRankingAround(4, 5), 1);
  run(academy);
  EXPECT_TRUE(academy.m_rankingReady);
  EXPECT_EQ(academy.getLeaderboardSize(), 10);
  // Failures are swallowed.
  ASSERT_EQ(academy.SendGetTrack(4), 1);
  run(academy);
  // The last reply was an error with code 40, and still no failure line appears. Only the
  // configuration's success is in the list.
  EXPECT_EQ(heads(observer.calls), Calls{"success 1"});
  const std::vector<std::string> seen = functions(service);
  EXPECT_EQ(seen, (std::vector<std::string>{"1", "g32", "g114", "g30", "g31", "g112", "g113", "g112", "g113", "g30"}));
  const std::vector<std::string> lines = service.requests();
  // Index 2 is the question about last week's rank, which must name week 3. Index 7 is the
  // replacement top 10, which must ask for ten rows from 0 in week 4.
  EXPECT_NE(lines[2].find("fields=ok"), std::string::npos) << lines[2];
  EXPECT_NE(lines[7].find("fields=ok"), std::string::npos) << lines[7];
}

// Every request kind of every component, each checked by the stand-in against its table.
TEST_F(ServicesTest, RequestKeysFollowTheTables) {
  loadConfiguration(kServiceAnswers);
  OrbixLogin login;
  OrbixUserFriend friends;
  OrbixLeaderboard board;
  OrbixMessage mail;
  OrbixAcademy academy;
  OrbixUser user;
  for (OrbixWebComponent* c : std::vector<OrbixWebComponent*>{&login, &friends, &board, &mail, &academy, &user}) {
    c->RegisterObserver(&observer);
    // The id is set by hand on all six, the login included, so the requests do not depend on a
    // reply having supplied it.
    c->SetUID("U77");
  }
  const int extras[] = {1, 1};
  // addScoreEntry appends to the text already in the buffer, so it has to start as an empty
  // string. One entry is added without extras and one with two, to cover both forms in a single
  // upload.
  char entries[256] = "";
  OrbixLeaderboard::addScoreEntry(entries, sizeof(entries), 952, 3, 2, nullptr, 0);
  OrbixLeaderboard::addScoreEntry(entries, sizeof(entries), 40, 0, 1, extras, 2);
  const int trophies[] = {4, 7, 9};
  // Each row names its component next to the call, since run needs to know which one to drive.
  // Requests with optional arguments appear more than once, with and without them, because the set
  // of keys can change. The calls returning bool are turned into 1 or 0 to fit the common
  // signature.
  const struct {
    OrbixWebComponent* component;
    std::function<int()> send;
  } requests[] = {
      {&login, [&] { return login.SendLogin("u1", "pw", "dev", 0, nullptr, nullptr, false); }},
      {&login, [&] { return login.sendRegister("u1", "pw", "e@x", "FR", 1, "dev", 2, "d", true); }},
      {&login, [&] { return login.SendLogout(); }},
      {&login, [&] { return login.SendGetLobbyServer(); }},
      {&login, [&] { return login.SendGetLobbyServerWithGameCenter("gc", "hu", "1.0"); }},
      {&login, [&] { return login.SendGameInvitationGetLobbyServer("cn1"); }},
      {&login, [&] { return login.SendGetProductInfo("EN"); }},
      {&login, [&] { return login.SendGetProductInfo(""); }},
      {&login, [&] { return login.SendGetAPNSInfo(1); }},
      {&friends, [&] { return friends.sendGetUserFriendsCount(); }},
      {&friends, [&] { return friends.sendAddUserFriend("bob", "hi", true); }},
      {&friends, [&] { return friends.sendAddUserFriend("123", nullptr, false); }},
      {&friends, [&] { return friends.sendConfirmUserFriend("123", 0, false); }},
      {&friends, [&] { return friends.sendDelUserFriend("bob", true); }},
      {&board, [&] { return board.sendHighScore(952, 3, 2); }},
      {&board, [&] { return board.sendHighScore(952, -1, 2); }},
      {&board, [&] { return board.sendHighScore(entries); }},
      {&board, [&] { return board.sendRankGet(-1, 0, 10, 1, true); }},
      {&board, [&] { return board.sendRankGetAroundPlayer(0, 5, 1); }},
      {&mail, [&] { return mail.SendGetMessageCount(-1, 0); }},
      {&mail, [&] { return mail.SendGetMessageHeader(1 | 8 | 32, 0, 0, 10); }},
      {&mail, [&] { return mail.SendGetMessageHeader(-1, 0, 0, 10); }},
      {&mail, [&] { return mail.SendReadMessage(11); }},
      {&mail, [&] { return mail.SendOnlineMessage("123", 8, "ignored", "ignored", false) ? 1 : 0; }},
      {&mail, [&] { return mail.SendOnlineMessage("bob", 2, "Hi", "Race?", true) ? 1 : 0; }},
      {&mail, [&] { return mail.SendDeleteMessage(11); }},
      {&mail, [&] { return mail.SendGetMySentMessageCount(); }},
      {&mail, [&] { return mail.SendGetMySentMessageHeader(0, 10); }},
      {&mail, [&] { return mail.SendReadMySentMessage(21); }},
      {&mail, [&] { return mail.SendDelMySentMessage(21); }},
      {&academy, [&] { return academy.UploadScore(61000, 5); }},
      {&academy, [&] { return academy.SendGetCar(3); }},
      {&user, [&] { return user.sendChangeUserName("u1", "pw", "u2", 1); }},
      {&user, [&] { return user.sendChangePassword("u1", "pw", "np", "np"); }},
      {&user, [&] { return user.sendChangeEmail("u1", "pw", "n@x"); }},
      {&user, [&] { return user.sendGetCountry("u1", "bob", 1); }},
      {&user, [&] { return user.sendGetCountry("u1", nullptr, 0); }},
      {&user, [&] { return user.sendChangeCountry("u1", "pw", "DE"); }},
      {&user, [&] { return user.sendGetUsedApp(nullptr); }},
      {&user, [&] { return user.sendGetUserUID("bob", true); }},
      {&user, [&] { return user.sendGetUserGameList("123", 0, 10, false); }},
      {&user, [&] { return user.sendGetUserGameList(nullptr, 0, 10, false); }},
      {&user, [&] { return user.sendGetUserState("bob", true); }},
      {&user, [&] { return user.sendGetUserStoreData("key", nullptr, false); }},
      {&user, [&] { return user.sendGetReputation("bob", true); }},
      {&user, [&] { return user.sendGetUserBestScore(nullptr, false); }},
      {&user, [&] { return user.sendGetUserInfo("123", false); }},
      {&user, [&] { return user.sendPointUserReputation("bob", 5, true); }},
      {&user, [&] { return user.sendGetUserAvatar("bob", true); }},
      {&user, [&] { return user.sendGetUserGameTrophyList(3, "bob", true); }},
      {&user, [&] { return user.sendSetUserStoreData("key", "value"); }},
      {&user, [&] { return user.sendDelUserStoreData("key"); }},
      {&user, [&] { return user.sendUpdateUserInfo("e@x", 1, "FR", "Bob", "Smith", 1, "1990-01-01"); }},
      {&user, [&] { return user.sendUpdateUserInfo(nullptr, -1, "FR", nullptr, nullptr, -1, nullptr); }},
      {&user, [&] { return user.sendSetUserState(3); }},
      {&user, [&] { return user.sendUploadUserAvatar("AVATARDATA"); }},
      {&user, [&] { return user.sendDownloadUserAvatar("K1"); }},
      {&user, [&] { return user.sendDelUserAvatar("K1"); }},
      {&user, [&] { return user.sendGetUserAvatarList(); }},
      {&user, [&] { return user.sendAwardTrophy(trophies, 3); }},
      {&user, [&] { return user.sendGetGameTrophyList(-1); }},
      {&user, [&] { return user.sendGetTrophyIcon(4, 1); }},
      {&user, [&] { return user.sendGetGameIcon(2, "icon"); }},
      {&user, [&] { return user.sendGetGeneralConditions("EN"); }},
      {&user, [&] { return user.sendGetChatWarning(); }},
      {&user, [&] { return user.sendGetAdvRSS(2); }},
      {&user, [&] { return user.sendGetAdvAttachment(7); }},
      {&user, [&] { return user.sendGetPromoRss("u1", 1, 2, "EN"); }},
      {&user, [&] { return user.sendGetPromoAttachment(nullptr, 7); }},
  };
  // Counts the finished requests. In the failure message it is therefore the zero-based row that
  // could not be sent.
  size_t sent = 0;
  for (const auto& r : requests) {
    ASSERT_EQ(r.send(), 1) << "request " << sent;
    // Each request is brought to its end before the next row, as several rows in turn use the same
    // component.
    run(*r.component);
    ++sent;
  }
  bool keysOk = false;
  // One more than the rows, for the configuration request at the start. A row that sent two
  // requests or none would break the count.
  EXPECT_EQ(functions(service, &keysOk).size(), sent + 1);
  EXPECT_TRUE(keysOk);
}

// Request texts byte for byte, as the stand-in decodes them.
TEST_F(ServicesTest, RequestTextsByteForByte) {
  // Made once the configuration is loaded (they copy the service URL then).
  std::unique_ptr<OrbixLeaderboard> boardMade;
  std::unique_ptr<OrbixUserFriend> friendsMade;
  std::unique_ptr<OrbixMessage> mailMade;
  std::unique_ptr<OrbixUser> userMade;
  // The lambdas below capture these names by reference, so they see the pointers and not the
  // objects. That lets the table exist while the pointers are still empty: its texts are needed to
  // build the answers, and the components can be made only after those answers have loaded the
  // configuration.
  auto& board = boardMade;
  auto& friends = friendsMade;
  auto& mail = mailMade;
  auto& user = userMade;
  const int trophies[] = {4, 7, 9};
  // A single trophy shows that the comma stands between numbers and not after each: {4, 7, 9}
  // gives "4,7,9", {4} gives "4".
  const int one[] = {4};
  // Fixes the details a table of keys would not catch. A first argument of -1 leaves out "l" in
  // the ranking request, while 0 sends "l|0|". The message count drops type 32 from the mask,
  // giving "1,8", but the header request keeps it: "1,8,32". A message of type 8 sends empty "l"
  // and "o" whatever the caller passed. Some texts end without a "|", and that is part of what is
  // compared.
  const struct {
    std::function<int()> send;
    const char* text;
  } cases[] = {
      {[&] { return board->sendRankGet(0, 0, 10, 1, true); }, "f|111|i|7|u|U77|p|10|t|1|x|0|c|1|l|0|"},
      {[&] { return board->sendRankGet(-1, 0, 10, 1, true); }, "f|111|i|7|u|U77|p|10|t|1|x|0|c|1|"},
      {[&] { return board->sendHighScore(952, -1, 2); }, "f|110|i|7|u|U77|t|2|s|952|"},
      {[&] { return friends->sendConfirmUserFriend("123", 0, false); }, "f|62|i|7|u|U77|n|123|c|0|"},
      {[&] { return mail->SendGetMessageCount(1 | 8 | 32, 0); }, "f|74|i|7|u|U77|t|1,8|r|0|"},
      {[&] { return mail->SendGetMessageHeader(1 | 8 | 32, 0, 0, 10); }, "f|75|i|7|u|U77|t|1,8,32|r|0|a|0|c|10|"},
      {[&] { return mail->SendOnlineMessage("123", 8, "x", "y", false) ? 1 : 0; }, "f|77|i|7|u|U77|t|8|l||o||n|123|"},
      {[&] { return user->sendSetUserState(3); }, "f|97|i|7|u|U77|a|3|"},
      {[&] { return user->sendAwardTrophy(trophies, 3); }, "f|85|i|7|u|U77|t|4,7,9|"},
      {[&] { return user->sendAwardTrophy(one, 1); }, "f|85|i|7|u|U77|t|4|"},
      {[&] { return user->sendUpdateUserInfo(nullptr, -1, "FR", nullptr, nullptr, -1, nullptr); },
       "f|82|i|7|u|U77|country|FR"},
      {[&] { return user->sendGetUserState(nullptr, false); }, "f|64|i|7|u|U77"},
      {[&] { return user->sendGetUserGameList("bob", 1, 2, true); }, "f|63|i|7|u|U77|d|1|l|2|un|bob|"},
      {[&] { return user->sendGetPromoAttachment("u1", 7); }, "f|205|i|7|a|7|u|u1|"},
  };
  // The first entry answers the configuration, then comes one per case in table order. The texts
  // go into the JSON unescaped, so a case must not contain quotes.
  std::string answers = R"([{"service": true})";
  for (const auto& c : cases) answers += std::string(R"(, {"service": true, "expect_text": ")") + c.text + "\"}";
  loadConfiguration(answers + "]");
  // From here on the lambdas may be called. Calling one earlier would go through an empty pointer.
  board.reset(new OrbixLeaderboard);
  friends.reset(new OrbixUserFriend);
  mail.reset(new OrbixMessage);
  user.reset(new OrbixUser);
  for (OrbixWebComponent* c : std::vector<OrbixWebComponent*>{board.get(), friends.get(), mail.get(), user.get()})
    c->SetUID("U77");
  for (const auto& c : cases) {
    ASSERT_EQ(c.send(), 1) << c.text;
    // The table does not name the component, so the one with an open request is looked up. The
    // user component is the remaining case and is not tested itself.
    OrbixWebComponent* component = board->IsRequestActive()     ? static_cast<OrbixWebComponent*>(board.get())
                                   : friends->IsRequestActive() ? static_cast<OrbixWebComponent*>(friends.get())
                                   : mail->IsRequestActive()    ? static_cast<OrbixWebComponent*>(mail.get())
                                                               : static_cast<OrbixWebComponent*>(user.get());
    run(*component);
  }
  const std::vector<std::string> lines = service.requests();
  // Ends the test on a wrong count, because the loop below uses the line number to index the
  // table.
  ASSERT_EQ(lines.size(), sizeof(cases) / sizeof(cases[0]) + 1);
  for (size_t i = 1; i < lines.size(); ++i)
    EXPECT_NE(lines[i].find("text=ok"), std::string::npos) << cases[i - 1].text << ": " << lines[i];
}

// Requests refused before anything is sent: missing or invalid arguments, and caller values
// that would add keys of their own through a "|".
TEST_F(ServicesTest, RefusedRequestsSendNothing) {
  loadConfiguration(kServiceAnswers);
  OrbixLogin login;
  OrbixUserFriend friends;
  OrbixMessage mail;
  OrbixUser user;
  for (OrbixWebComponent* c : std::vector<OrbixWebComponent*>{&login, &friends, &mail, &user})
    c->RegisterObserver(&observer);
  // Each row gives the one line the observer must receive: the function number of the refused
  // request and -100. "pw|o|9" would add a key "o" with the value 9 if it went through. Other rows
  // cover a message of type 2 without a body, two new passwords that differ, an update with
  // nothing to change, and a country of 130 characters.
  const struct {
    std::function<int()> send;
    const char* failure;
  } cases[] = {
      {[&] { return login.SendLogin("u1", nullptr, nullptr, 0, nullptr, nullptr, false); }, "failure 15 -100"},
      {[&] { return login.SendLogin("u1", "pw|o|9", nullptr, 0, nullptr, nullptr, false); }, "failure 15 -100"},
      {[&] { return login.sendRegister("u1", "pw", nullptr, "FR", 0, nullptr, 0, nullptr, false); }, "failure 11 -100"},
      {[&] { return friends.sendAddUserFriend("bob", "hi|c|1", true); }, "failure 59 -100"},
      {[&] { return mail.SendOnlineMessage("bob", 1, "s", "b", true) ? 1 : 0; }, "failure 77 -100"},
      {[&] { return mail.SendOnlineMessage("bob", 2, "s", "", true) ? 1 : 0; }, "failure 77 -100"},
      {[&] { return mail.SendOnlineMessage(nullptr, 8, nullptr, nullptr, true) ? 1 : 0; }, "failure 77 -100"},
      {[&] { return mail.SendOnlineMessage("bob", 2, "s|x", "b", true) ? 1 : 0; }, "failure 77 -100"},
      {[&] { return user.sendChangePassword("u1", "pw", "a", "b"); }, "failure 50 -100"},
      {[&] { return user.sendSetUserState(1); }, "failure 97 -100"},
      {[&] { return user.sendPointUserReputation("bob", 2, true); }, "failure 68 -100"},
      {[&] { return user.sendAwardTrophy(nullptr, 0); }, "failure 85 -100"},
      {[&] { return user.sendUpdateUserInfo(nullptr, -1, nullptr, nullptr, nullptr, -1, nullptr); }, "failure 82 -100"},
      {[&] { return user.sendUpdateUserInfo(nullptr, -1, std::string(130, 'F').c_str(), nullptr, nullptr, -1, nullptr); },
       "failure 82 -100"},
      {[&] { return user.sendGetUserGameList(nullptr, -1, 0, false); }, "failure 63 -100"},
      {[&] { return user.sendSetUserStoreData(nullptr, "d"); }, "failure 66 -100"},
      {[&] { return user.sendGetUserStoreData("k|d", nullptr, false); }, "failure 65 -100"},
      {[&] { return user.sendGetUserUID(nullptr, true); }, "failure 58 -100"},
  };
  for (const auto& c : cases) {
    // Leaves only the call of this row to compare. On the first pass it also drops the
    // configuration's success.
    observer.calls.clear();
    EXPECT_EQ(c.send(), 0) << c.failure;
    // No component is run before this check, so the failure has to be reported from inside the
    // send call itself.
    EXPECT_EQ(observer.calls, Calls{c.failure});
  }
  observer.calls.clear();
  // The exception to the rule above: the result is 0 as for the others, but the observer hears
  // nothing. RequestKeysFollowTheTables sends the same request with kind 1 and succeeds.
  EXPECT_EQ(user.sendGetTrophyIcon(1, 3), 0);
  EXPECT_TRUE(observer.calls.empty()) << "a wrong icon kind is refused silently";
  EXPECT_EQ(service.requests().size(), 1u) << "only the configuration went out";
}

// The password, the new passwords and the private key password reach the service (it
// confirms them) but no log line, and no file of the data folder.
TEST_F(ServicesTest, SecretsStayOutOfLogsAndFiles) {
  // The three texts differ and none contains another, so a hit in the search below points to
  // exactly one of them.
  const char kPassword[] = "Pw-9f3k-Secret";
  const char kNewPassword[] = "Pw-new-77aa";
  // This one is not sent by the test. It arrives in the reply to the push settings request and is
  // read back from the login component further down.
  const char kKeyPassword[] = "keysecret";
  // Both captures start before the first request, and debug lines are switched on, so that the
  // search also covers the most talkative log level.
  kestrtest::EngineLogCapture engine;
  engine.includeDebugLines();
  kestrhost::LogCapture android;
  // Registration and the push settings go before the login: once logged in, the login
  // component's first update sends its keep-alive in place of whatever waits.
  loadConfiguration(std::string(R"([{"service": true}, {"service": true, "expect_fields": {"p": ")") + kPassword +
                    R"("}}, {"service": true}, {"service": true, "expect_fields": {"p": ")" + kPassword + R"("}},
                     {"service": true, "expect_fields": {"np": ")" + kNewPassword + R"(", "vp": ")" + kNewPassword +
                    R"("}}, {"service": true}])");
  OrbixLogin login;
  OrbixUser user;
  login.RegisterObserver(&observer);
  user.RegisterObserver(&observer);
  ASSERT_EQ(login.sendRegister("u1", kPassword, "e@x", "FR", 0, nullptr, 0, nullptr, false), 1);
  run(login);
  ASSERT_EQ(login.SendGetAPNSInfo(1), 1);
  run(login);
  ASSERT_EQ(login.SendLogin("u1", kPassword, nullptr, 0, nullptr, "EN", true), 1);
  run(login);
  ASSERT_EQ(user.sendChangePassword("u1", kPassword, kNewPassword, kNewPassword), 1);
  run(user);
  ASSERT_EQ(user.sendChangeEmail("u1", kPassword, "n@x"), 1);
  run(user);
  ASSERT_EQ(user.sendChangeCountry("u1", kPassword, "DE"), 1);
  run(user);
  ASSERT_EQ(user.sendChangeUserName("u1", kPassword, "u2", 0), 1);
  run(user);
  // Proves that the reply's text was really taken in. Otherwise its absence from the logs would
  // mean nothing.
  EXPECT_STREQ(login.getAPNSPrivateKeyPassword(), kKeyPassword);
  // Done before the folder is searched, so a password written to disk by the setter would be found
  // as well.
  user.setPassword(kPassword);
  EXPECT_STREQ(user.getPassword(), kPassword);
  const std::vector<std::string> lines = service.requests();
  // The configuration, two requests before the login, the login and four account changes. There
  // are only six answers, so the last one serves the final three requests.
  ASSERT_EQ(lines.size(), 8u);
  // The positive half of the test: registration, login and password change did deliver the
  // expected passwords. Without it the searches below would also pass if nothing had been sent.
  for (size_t i : {1u, 3u, 4u}) EXPECT_NE(lines[i].find("fields=ok"), std::string::npos) << lines[i];
  for (const char* secret : {kPassword, kNewPassword, kKeyPassword}) {
    EXPECT_EQ(service.log().find(secret), std::string::npos) << secret;
    EXPECT_EQ(engine.all().find(secret), std::string::npos) << secret;
    for (const kestrhost::LogLine& line : android.lines()) EXPECT_EQ(line.text.find(secret), std::string::npos);
    // Opened anew for each text, because the loop below reads the directory to its end.
    DIR* dir = opendir(folder.path().c_str());
    ASSERT_NE(dir, nullptr);
    while (dirent* entry = readdir(dir)) {
      // Skips "." and "..", which cannot be read as files, along with other names that begin with
      // a dot.
      if (entry->d_name[0] == '.') continue;
      const std::vector<unsigned char> bytes = folder.read(entry->d_name);
      // The string is built from the byte range and so keeps zero bytes. The search goes past them
      // and covers binary files to the end.
      EXPECT_EQ(std::string(bytes.begin(), bytes.end()).find(secret), std::string::npos) << entry->d_name;
    }
    closedir(dir);
  }
}

}  // namespace
