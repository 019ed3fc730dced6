// Every component's reply parsers on the service's sample replies, fed to the component as
// the rest behind "s" (no network here), with the readers' out-of-range answers.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "online/support/OnlineFixture.h"
#include "online/support/RecordingAcademyHost.h"
#include "online/web/OrbixAcademy.h"
#include "online/web/OrbixLeaderboard.h"
#include "online/web/OrbixLogin.h"
#include "online/web/OrbixMessage.h"
#include "online/web/OrbixUser.h"
#include "online/web/OrbixUserFriend.h"
#include "support/RssWriter.h"
#include "support/StackThread.h"

namespace {

using onlinetest::OnlineTest;
using onlinetest::RecordingObserver;

// Hands rest to the component as the reply's remainder behind "s".
void feed(OrbixWebComponent& component, int functionId, const std::string& rest) {
  // The parser has to hold the reply before the success handler runs, since the handler is given
  // only the function id, by which it chooses how to read the fields.
  component.StartResponseParser(rest.data(), static_cast<int>(rest.size()));
  component.OnUpdateSuccess(functionId);
}

using RepliesTest = OnlineTest;

TEST_F(RepliesTest, RankingPages) {
  OrbixLeaderboard board;
  RecordingObserver observer;
  board.RegisterObserver(&observer);
  // Two extra values per score. The reply then splits into a head of six fields (y, position 7, x,
  // score 1500, extras 3 and 9) and rows of five: position, name, score and the two extras.
  board.m_scoreDataCount = 2;
  feed(board, 111, "y|7|x|1500|3|9|1|alice|2000|5|9|2|bob|1800|4|9|");
  EXPECT_EQ(board.getCurrentPlayerLeaderboardPosition(), 7);
  EXPECT_EQ(board.getCurrentPlayerLeaderboardScore(), 1500);
  ASSERT_NE(board.getCurrentPlayerLeaderboardScoreData(), nullptr);
  EXPECT_EQ(board.getCurrentPlayerLeaderboardScoreData()[0], 3);
  EXPECT_EQ(board.getCurrentPlayerLeaderboardScoreData()[1], 9);
  ASSERT_EQ(board.getLeaderboardSize(), 2);
  const struct {
    int position, score, extra0, extra1;
    const char* name;
  } rows[] = {{1, 2000, 5, 9, "alice"}, {2, 1800, 4, 9, "bob"}};
  for (int i = 0; i < 2; ++i) {
    const char* name = nullptr;
    int position = 0, score = 0, count = 0;
    const int* data = nullptr;
    ASSERT_TRUE(board.getLeaderboardEntry(i, &name, &position, &score, &data, &count));
    EXPECT_STREQ(name, rows[i].name);
    EXPECT_EQ(position, rows[i].position);
    EXPECT_EQ(score, rows[i].score);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(data[0], rows[i].extra0);
    EXPECT_EQ(data[1], rows[i].extra1);
    EXPECT_EQ(board.getLeaderboardEntryPlayerCountry(i), nullptr);
  }
  // The observer gets the rest as it arrived, all 47 characters, not the parsed rows.
  EXPECT_EQ(observer.calls.back(), "success 111 47 y|7|x|1500|3|9|1|alice|2000|5|9|2|bob|1800|4|9|");
  // Out of range and after the unranked answer.
  for (int index : {2, 5, -1}) {
    // Index 2 is one past the last row. The output pointers are null here, so a refused index must
    // be turned away before anything is written through them.
    EXPECT_FALSE(board.getLeaderboardEntry(index, nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(board.getLeaderboardEntryPlayerScore(index), -666666);
    EXPECT_EQ(board.getLeaderboardEntryPlayerPosition(index), -1);
    EXPECT_EQ(board.getLeaderboardEntryPlayerName(index), nullptr);
    EXPECT_EQ(board.getLeaderboardEntryPlayerScoreData(index), nullptr);
  }
  feed(board, 111, "n|");
  // An unranked answer leaves a size of -1, not 0, and the player's own values go back to -666666
  // instead of keeping the 7 and 1500 of the reply before.
  EXPECT_EQ(board.getLeaderboardSize(), -1);
  EXPECT_EQ(board.getCurrentPlayerLeaderboardPosition(), -666666);
  EXPECT_EQ(board.getCurrentPlayerLeaderboardScore(), -666666);
  feed(board, 111, "q|1|2|3|");
  EXPECT_EQ(board.getLeaderboardSize(), -1) << "neither y nor n";
  EXPECT_EQ(observer.calls.back(), "success 111 8 q|1|2|3|");
}

TEST_F(RepliesTest, RankingShapes) {
  const struct {
    int d;
    bool countries;
    int function;
    const char* rest;
    int size, ownPosition, ownScore;
    const char* lastName;
    const char* lastCountry;
  } cases[] = {
      // With countries: own country, then rows of position, name, country, score.
      {0, true, 111, "y|3|x|FR|900|1|ann|DE|990|2|ben|IT|950|", 2, 3, 900, "ben", "IT"},
      // A negative position: rows start at D + 4 whatever the countries.
      {1, false, 111, "y|-1|x|z|e|1|ann|990|4|", 1, -666666, -666666, "ann", nullptr},
      {0, false, 111, "n|1|ann|990|2|ben|950|", 2, -666666, -666666, "ben", nullptr},
      // Around the player: S / (D + 3); without the final "|" one row fewer.
      {1, false, 112, "1|ann|610|0|2|ben|620|0|", 2, -666666, -666666, "ben", nullptr},
      {1, false, 112, "1|ann|610|0|2|ben|620|0", 1, -666666, -666666, "ann", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rest);
    OrbixLeaderboard board;
    // D, the number of extra values, sets the width of a row: D + 3 fields, plus one for the
    // country. The first case has five head fields and eight more, so 8 / 4 = 2 rows. Around the
    // player S counts the separators: 8 / (1 + 3) = 2 rows, but without the final one 7 / 4 = 1.
    board.m_scoreDataCount = c.d;
    if (c.countries) board.sendRankGet(0, 0, 10, 1, true);  // sets the flag; no service: not sent
    EXPECT_EQ(board.withCountries(), c.countries);
    feed(board, c.function, c.rest);
    ASSERT_EQ(board.getLeaderboardSize(), c.size);
    EXPECT_EQ(board.getCurrentPlayerLeaderboardPosition(), c.ownPosition);
    EXPECT_EQ(board.getCurrentPlayerLeaderboardScore(), c.ownScore);
    EXPECT_STREQ(board.getLeaderboardEntryPlayerName(c.size - 1), c.lastName);
    // EXPECT_STREQ takes two null pointers as equal, so the cases without countries check here
    // that the getter gives null and not an empty string.
    EXPECT_STREQ(board.getLeaderboardEntryPlayerCountry(c.size - 1), c.lastCountry);
  }
  OrbixLeaderboard board;
  feed(board, 110, "a|b|c|12|e|");
  // This reply carries the position in its fourth field; the other fields are fillers.
  EXPECT_EQ(board.getCurrentPlayerLeaderboardPosition(), 12);
  // Names longer than their 64-byte field are cut.
  feed(board, 111, "n|1|" + std::string(100, 'x') + "|5|");
  EXPECT_EQ(std::strlen(board.getLeaderboardEntryPlayerName(0)), 63u);
}

TEST_F(RepliesTest, ScoreEntries) {
  char text[256] = "";
  ASSERT_TRUE(OrbixLeaderboard::addScoreEntry(text, sizeof(text), 952, 3, 2, nullptr, 0));
  EXPECT_STREQ(text, "l|3|t|2|sl|0|s|952|");
  // The entry is appended to what the buffer already holds, so it must be emptied between the two
  // calls.
  text[0] = '\0';
  const int extras[] = {1, 1};
  ASSERT_TRUE(OrbixLeaderboard::addScoreEntry(text, sizeof(text), 40, 0, 1, extras, 2));
  // The score itself goes out as sl 0, and each extra value follows as an entry of its own with sl
  // counting up from 1.
  EXPECT_STREQ(text, "l|0|t|1|sl|0|s|40|l|0|t|1|sl|1|s|1|l|0|t|1|sl|2|s|1|");
  // One byte short on purpose: 4 characters are present, the entry adds 19, and the terminator
  // makes 24. The call has to refuse before it writes, or the text would be left with half an
  // entry.
  char small[23] = "l|3|";
  EXPECT_FALSE(OrbixLeaderboard::addScoreEntry(small, sizeof(small), 952, 3, 2, nullptr, 0));
  EXPECT_STREQ(small, "l|3|") << "left as it was";
}

TEST_F(RepliesTest, MailCountsAndHeaders) {
  OrbixMessage mail;
  feed(mail, 74, "1^5^2^0|2^0^0^0|4^1^1^0|8^3^0^0|16^0^0^0|32^0^0^0|");
  // The first column of an entry is the mail type, and the second argument picks one of the three
  // counts behind it. Type 64 is not in the reply and count 3 is past the last, so both give -1.
  EXPECT_EQ(mail.getMsgCount(1, 0), 5);
  EXPECT_EQ(mail.getMsgCount(1, 1), 2);
  EXPECT_EQ(mail.getMsgCount(8, 0), 3);
  EXPECT_EQ(mail.getMsgCount(64, 0), -1);
  EXPECT_EQ(mail.getMsgCount(8, 3), -1);
  feed(mail, 75, "x|2|x|11^8^Invite^bob^1234^2011-05-01^0|12^2^Hello^ann^5678^2011-05-02^1|");
  // Three head fields come first, then one entry per mail: id, type, title, sender, sender's
  // number, creation date and read state.
  ASSERT_EQ(mail.getMsgListCount(), 2);
  EXPECT_EQ(mail.getMsgID(0), 11);
  EXPECT_EQ(mail.getMsgType(0), 8);
  EXPECT_STREQ(mail.getMsgTitle(1), "Hello");
  EXPECT_STREQ(mail.getMsgSender(0), "bob");
  EXPECT_STREQ(mail.getMsgSenderNumber(1), "5678");
  EXPECT_STREQ(mail.getMsgCreatedTime(1), "2011-05-02");
  EXPECT_EQ(mail.getMsgReadState(0), 0);
  EXPECT_EQ(mail.getMsgReadState(1), 1);
  EXPECT_EQ(mail.getMsgDesUserNameList(0), nullptr) << "a received list has no destinations";
  EXPECT_EQ(mail.getMsgDesUserName(0, 0), nullptr);
  EXPECT_EQ(mail.getMsgID(2), -1);
  EXPECT_EQ(mail.getMsgTitle(-1), nullptr);
  // A count beyond the entries present, and a negative one.
  feed(mail, 75, "x|1000000|x|11^8^Invite^bob^1234^2011-05-01^0|");
  // The list is bounded by the entries that are there, so a count of 1000000 must neither size it
  // nor be reported.
  EXPECT_EQ(mail.getMsgListCount(), 1);
  feed(mail, 75, "x|-5|x|11^8^a^b^c^d^0|");
  EXPECT_EQ(mail.getMsgListCount(), 0);
  // Sent headers and their destinations.
  feed(mail, 92, "x|1|x|21^Race?^11,12,13^ann,bob,averyveryverylongname|");
  ASSERT_EQ(mail.getMsgListCount(), 1);
  // A sent header has no type column, so the type reads -1. Its columns are id, title, the
  // receivers' numbers and their names, the last two being comma lists in the same order.
  EXPECT_EQ(mail.getMsgType(0), -1);
  EXPECT_STREQ(mail.getMsgDesUserNumberList(0), "11,12,13");
  // The getter returns a new array that the caller must free, hence the unique_ptr; the list
  // getters above return plain pointers that are not freed here.
  std::unique_ptr<char[]> name(mail.getMsgDesUserName(0, 1));
  EXPECT_STREQ(name.get(), "bob");
  std::unique_ptr<char[]> cut(mail.getMsgDesUserName(0, 2));
  EXPECT_STREQ(cut.get(), "averyveryverylo") << "15 characters";
  std::unique_ptr<char[]> number(mail.getMsgDesUserNumber(0, 2));
  EXPECT_STREQ(number.get(), "13");
  EXPECT_EQ(mail.getMsgDesUserName(1, 0), nullptr) << "index outside the list";
  EXPECT_EQ(mail.getMsgDesUserNumber(-1, 0), nullptr);
  feed(mail, 91, "17|");
  EXPECT_EQ(mail.getMySentMsgCount(), 17);
  feed(mail, 76, "body|text|");
  EXPECT_STREQ(mail.getMsgBody(), "body|text|");
  // The id is looked up in the list of the last header reply: 99 is not there and gives -1, 21 is
  // its first entry. The replies of 91 and 76 in between leave that list in place.
  mail.SendReadMessage(99);
  EXPECT_EQ(mail.getCurrentMsgPosition(), -1);
  mail.SendReadMessage(21);
  EXPECT_EQ(mail.getCurrentMsgPosition(), 0);
}

TEST_F(RepliesTest, FriendList) {
  OrbixUserFriend friends;
  RecordingObserver observer;
  friends.RegisterObserver(&observer);
  feed(friends, 61,
       "x|2|x|101^ann^FR^4.5,1,9^300^1^Racing^2^fr^key1^2011|102^bob^DE^2,0,3^10^0^^0^de^key2^2012|");
  // An entry has eleven columns: number, name, country, reputation, trophy score, state, game,
  // trophy, language, avatar key and avatar date. The reputation column is a comma list of value,
  // bad count and good count, so "4.5,1,9" gives 4.5, 1 and 9.
  ASSERT_EQ(friends.GetFriendsCount(), 2);
  EXPECT_STREQ(friends.GetUserNumber(0), "101");
  EXPECT_STREQ(friends.GetName(1), "bob");
  EXPECT_STREQ(friends.GetCountry(0), "FR");
  EXPECT_DOUBLE_EQ(friends.GetReputation(0), 4.5);
  EXPECT_EQ(friends.GetBadReputationCount(0), 1);
  EXPECT_EQ(friends.GetGoodReputationCount(0), 9);
  EXPECT_EQ(friends.GetTotalTrophyScore(0), 300);
  EXPECT_EQ(friends.GetState(0), 1);
  EXPECT_STREQ(friends.GetCurrentGame(0), "Racing");
  // The empty column between two separators has to keep its place; if it were skipped, the trophy,
  // language and key behind it would each move up by one.
  EXPECT_STREQ(friends.GetCurrentGame(1), "");
  EXPECT_EQ(friends.GetTrophy(0), 2);
  EXPECT_STREQ(friends.GetLanguage(1), "de");
  EXPECT_STREQ(friends.GetAvatarKey(1), "key2");
  EXPECT_STREQ(friends.GetAvatarLastUpdate(0), "2011");
  EXPECT_EQ(friends.GetName(2), nullptr);
  EXPECT_EQ(friends.GetState(2), -1);
  EXPECT_DOUBLE_EQ(friends.GetReputation(-1), -1.0);
  // A count beyond the entries, a negative count, a count reply.
  feed(friends, 61, "x|1000000000|x|101^ann|");
  // Only one entry follows the huge count, and it still counts as a friend although it stops after
  // the name.
  EXPECT_EQ(friends.GetFriendsCount(), 1);
  feed(friends, 61, "x|-3|x|101^ann|");
  EXPECT_EQ(friends.GetFriendsCount(), 0);
  feed(friends, 61, "x|0|x|");
  EXPECT_EQ(friends.GetFriendsCount(), 0);
  EXPECT_EQ(observer.calls.back(), "success 61 6 x|0|x|");
  feed(friends, 73, "5|");
  // This reply brings a number without entries. The count is then 5 while no records exist, so the
  // getters must check the records and not the count: index 4 gives -1.
  EXPECT_EQ(friends.GetFriendsCount(), 5);
  EXPECT_EQ(friends.GetName(0), nullptr);
  EXPECT_EQ(friends.GetTrophy(4), -1);
  // A language column holds 2 characters, an entry 511.
  feed(friends, 61, "x|1|x|1^n^c^1,2,3^4^5^g^6^english^" + std::string(600, 'k') + "|");
  EXPECT_STREQ(friends.GetLanguage(0), "en");
  EXPECT_EQ(std::strlen(friends.GetAvatarKey(0)), 31u);
}

TEST_F(RepliesTest, LoginReplies) {
  OrbixLogin login;
  RecordingObserver observer;
  login.RegisterObserver(&observer);
  feed(login, 15, "u|U77|t|7|");
  // The login counts only when both u and t are found; the replies below that lack one of them
  // show the other side.
  EXPECT_TRUE(login.IsLoggedIn());
  EXPECT_STREQ(login.GetUID(), "U77");
  EXPECT_EQ(login.GetT(), 7);
  feed(login, 16, "x|9|");
  // The reply of 16 renews T alone, taken from its second field.
  EXPECT_EQ(login.GetT(), 9);
  feed(login, 15, "u|U78|t|8|un|ann|n|555|gct|g1|");
  EXPECT_STREQ(login.GetUN(), "ann");
  EXPECT_STREQ(login.GetN(), "555");
  EXPECT_STREQ(login.GetGCT(), "g1");
  OrbixLogin other;
  other.RegisterObserver(&observer);
  feed(other, 15, "u|U1|x|7|");
  EXPECT_FALSE(other.IsLoggedIn());
  // The reply was delivered as a success, but without t it is turned into failure 40 for the
  // observer, and the component stays logged out.
  EXPECT_EQ(observer.calls.back(), "failure 15 40");
  feed(other, 15, "t|7|");
  EXPECT_EQ(observer.calls.back(), "failure 15 40");
  // Products: one entry per field, a trailing "|" adds an empty one.
  feed(login, 95, "7^1^Gold^x|7^2^Silver");
  // A fourth column is ignored, and without a trailing separator there is no extra entry.
  EXPECT_EQ(login.getProductListCount(), 2);
  feed(login, 95, "7^1^Gold|7^2^Silver|");
  ASSERT_EQ(login.getProductListCount(), 3);
  EXPECT_EQ(login.getProductTQI(1), 7);
  EXPECT_EQ(login.getProductID(1), 2);
  EXPECT_STREQ(login.getProductName(0), "Gold");
  // The empty entry is a real one: it reads as id 0 and an empty name, whereas an index outside
  // the list gives -1 or null.
  EXPECT_EQ(login.getProductID(2), 0);
  EXPECT_STREQ(login.getProductName(2), "");
  EXPECT_EQ(login.getProductID(3), -1);
  EXPECT_EQ(login.getProductName(-1), nullptr);
  // Push settings cut to 31 and 255 characters.
  feed(login, 83, std::string(40, 'h') + "|2195|fb.example|2196|/pub.pem|" + std::string(300, 'k') + "|secret|");
  EXPECT_EQ(std::strlen(login.getAPNSIP()), 31u);
  EXPECT_EQ(login.getAPNSPort(), 2195);
  EXPECT_STREQ(login.getAPNSFeedBackIP(), "fb.example");
  EXPECT_EQ(login.getAPNSFeedBackPort(), 2196);
  EXPECT_STREQ(login.getAPNSPublicPemPath(), "/pub.pem");
  EXPECT_EQ(std::strlen(login.getAPNSPrivateKeyPemPath()), 255u);
  EXPECT_STREQ(login.getAPNSPrivateKeyPassword(), "secret");
  // A refused registration with a suggestion.
  login.StartResponseParser("48|u|racer_2000_with_a_long_name|", 31);
  // On the failure path the first field is the error code, 48, and the name behind u becomes the
  // suggestion, cut to 15 characters.
  login.OnUpdateFailure(11);
  EXPECT_EQ(observer.calls.back(), "failure 11 48");
  EXPECT_STREQ(login.GetSuggestedUserName(), "racer_2000_with");
  // A successful 17 ends the login, and with it the keep-alive.
  feed(login, 17, "");
  EXPECT_FALSE(login.IsLoggedIn());
  EXPECT_FALSE(login.ShouldSendKeepAlive());
}

TEST_F(RepliesTest, LoginKeepAliveIsDueAcrossTheClockWrap) {
  OrbixLogin login;
  feed(login, 15, "u|U77|t|7|");
  // Starts 30000 ms below the largest int, so a longer interval wraps the clock to a negative
  // value. The check therefore has to work on the elapsed time; comparing with a stored due time
  // would go wrong. Exactly kKeepAliveMs is not yet due, one millisecond more is.
  clock.set(INT_MAX - 30000);
  login.SendKeepAlive();
  clock.advance(OrbixLogin::kKeepAliveMs);
  EXPECT_FALSE(login.ShouldSendKeepAlive());
  clock.advance(1);
  EXPECT_TRUE(login.ShouldSendKeepAlive());
}

TEST_F(RepliesTest, UserData) {
  OrbixUser user;
  // A leading "n" and name mark a reply about another player. The next reply has no such prefix
  // and must clear the name, or bob would seem to own the 1300.
  feed(user, 69, "n|bob|1200|");
  EXPECT_STREQ(user.getOtherUserName(), "bob");
  EXPECT_EQ(user.getUserBestScore(), 1200);
  feed(user, 69, "1300|");
  EXPECT_EQ(user.getOtherUserName(), nullptr);
  EXPECT_EQ(user.getUserBestScore(), 1300);
  feed(user, 67, "4.5,2,10|");
  EXPECT_DOUBLE_EQ(user.getUserReputation(), 4.5);
  EXPECT_EQ(user.getUserBadReputationCount(), 2);
  EXPECT_EQ(user.getUserGoodReputationCount(), 10);
  const struct {
    const char* rest;
    int count;
    const char* lastName;
    int lastTrophy;
  } games[] = {
      {"a^Racing^3|b^Puzzle^0", 2, "Puzzle", 0},
      {"n|bob|a^Racing^3|b^Puzzle^0", 3, "", 0},
      {"a^Racing^3|b^Puzzle^7|", 3, "", 0},
  };
  // The prefix does not shift the list, whose first entry is still a. It does raise the count by
  // one empty entry at the end, just as a trailing separator does, so callers have to expect a
  // last game without a name.
  for (const auto& g : games) {
    feed(user, 63, g.rest);
    ASSERT_EQ(user.getNumberUserGameList(), g.count) << g.rest;
    EXPECT_STREQ(user.getUserGamePID(0), "a");
    EXPECT_EQ(user.getUserGameTrophy(0), 3);
    EXPECT_STREQ(user.getUserGameName(g.count - 1), g.lastName);
    EXPECT_EQ(user.getUserGameTrophy(g.count - 1), g.lastTrophy);
    EXPECT_EQ(user.getUserGamePID(-1), nullptr);
    EXPECT_EQ(user.getUserGamePID(g.count), nullptr);
  }
  // State, both shapes.
  feed(user, 64, "t|2|x|busy|a|5|");
  EXPECT_EQ(user.getCurrentUserState(), 2);
  EXPECT_STREQ(user.getUserStateText(), "busy");
  EXPECT_EQ(user.getUserStateValue(), 5);
  feed(user, 64, "un|ann|t|3|x|away|a|6|");
  EXPECT_STREQ(user.getOtherUserName(), "ann");
  EXPECT_EQ(user.getCurrentUserState(), 3);
  EXPECT_STREQ(user.getUserStateText(), "away");
  EXPECT_EQ(user.getUserStateValue(), 6);
  // The field after the prefix is not t, so no value is read for it and the state stays -1. The
  // following field is passed over as a label and the one after it, "idle", is taken as the text.
  // Then b stands where a is expected, which leaves the value at -1.
  feed(user, 64, "n|ann|x|skip|idle|b|6|");
  EXPECT_EQ(user.getCurrentUserState(), -1);
  EXPECT_STREQ(user.getUserStateText(), "idle");
  EXPECT_EQ(user.getUserStateValue(), -1) << "no a: parsing stops";
  // Profile at the odd fields, with and without the prefix.
  const std::string profile =
      "v|first|un|bob|e|bob@x|ef|2|c|FR|ak|key|al|2011|r|4|fn|Bob|ln|Smith|s|1|b|1990-01-01|o|3600|tt|12|";
  // The values are taken by position, every second field, so the prefix must be removed as a pair
  // or all of them would be read from the wrong place.
  for (const std::string& rest : {profile, "n|ann|" + profile}) {
    feed(user, 81, rest);
    EXPECT_STREQ(user.getFirstValue(), "first");
    EXPECT_STREQ(user.getUserName(), "bob");
    EXPECT_STREQ(user.getEmail(), "bob@x");
    // The reply carries ef as 2 and the getter gives 1, so it does not hand out the raw field.
    EXPECT_EQ(user.getEmailFlag(), 1);
    EXPECT_STREQ(user.getCountry(), "FR");
    EXPECT_STREQ(user.getUserAvatarKey(), "key");
    EXPECT_STREQ(user.getUserAvatarLastUpdate(), "2011");
    // A reputation without commas is accepted too and gives just the value.
    EXPECT_DOUBLE_EQ(user.getUserReputation(), 4.0);
    EXPECT_STREQ(user.getFirstName(), "Bob");
    EXPECT_STREQ(user.getLastName(), "Smith");
    EXPECT_EQ(user.getSex(), 1);
    EXPECT_STREQ(user.getBirthday(), "1990-01-01");
    EXPECT_EQ(user.getOnlineTime(), 3600);
    EXPECT_EQ(user.getTotalTrophy(), 12);
  }
  // Avatars: own and another player's, the list, the data.
  feed(user, 70, "d|K1|t|2012|");
  EXPECT_STREQ(user.getUserAvatarKey(), "K1");
  EXPECT_STREQ(user.getUserAvatarLastUpdate(), "2012");
  feed(user, 70, "n|ann|d|K2|t|2013|");
  // The prefix decides where the avatar is stored: with it, key and date go to the other player's
  // fields.
  EXPECT_STREQ(user.getOtherUserAvatarKey(), "K2");
  EXPECT_STREQ(user.getOtherUserAvatarLastUpdate(), "2013");
  feed(user, 103, "k1^2011^1|k2^2012^0");
  ASSERT_EQ(user.getNumberAvatarList(), 2);
  EXPECT_STREQ(user.getAvatarKey(1), "k2");
  EXPECT_STREQ(user.getAvatarLastUpdate(0), "2011");
  EXPECT_EQ(user.getAvatarStatus(0), 1);
  EXPECT_EQ(user.getAvatarStatus(2), -1);
  feed(user, 101, "DATA|");
  EXPECT_STREQ(user.getUserAvatarData(), "DATA");
  feed(user, 101, "n|ann|ODATA|");
  // Avatar data for another player drops the player's own, so the two are not available together.
  EXPECT_EQ(user.getUserAvatarData(), nullptr);
  EXPECT_STREQ(user.getOtherUserAvatarData(), "ODATA");
  // Icons (kind 2: both from PARSE_DATA_NEW), the game icon, conditions, stored data.
  user.sendGetTrophyIcon(5, 2);
  feed(user, 84, "x|ICON1||ICON0|");
  EXPECT_STREQ(user.getTrophyIcon(1), "ICON1||");
  EXPECT_STREQ(user.getTrophyIcon(0), "ICON0|");
  feed(user, 84, "x|ICON1b|y|ICON0b|");
  EXPECT_STREQ(user.getTrophyIcon(0), "ICON0b|");
  feed(user, 90, "x|GICON|y|shorttext|z|42|");
  EXPECT_STREQ(user.getGameIcon(), "GICON|");
  // The text beside the icon is cut to 7 characters.
  EXPECT_STREQ(user.getGameIconText(), "shortte");
  EXPECT_EQ(user.getGameIconNumber(), 42);
  feed(user, 98, "d|Terms|t|Rules|");
  EXPECT_STREQ(user.getGeneralConditions(0), "Terms");
  EXPECT_STREQ(user.getGeneralConditions(1), "Rules");
  feed(user, 65, "n|bob|stored|");
  EXPECT_STREQ(user.getUserData(), "stored");
  feed(user, 53, "x|FR|");
  EXPECT_STREQ(user.getCountry(), "FR");
  feed(user, 99, "be nice");
  EXPECT_STREQ(user.getChatWarning(), "be nice");
  feed(user, 99, "");
  // An empty reply removes the warning altogether: null, not an empty string, unlike the feed
  // attachment further down.
  EXPECT_EQ(user.getChatWarning(), nullptr);
  // Feeds: XML into the records, attachments replace the text.
  const std::string xml = kestrtest::writeRss(kestrtest::sampleFeed());
  feed(user, 88, xml);
  // 88 and 204 fill separate feeds, so the halved document can be checked without touching the
  // complete one.
  feed(user, 204, xml.substr(0, xml.size() / 2));
  EXPECT_EQ(user.getAdvFeed().channels.size(), 2u);
  EXPECT_EQ(user.getPromoFeed().channels.size(), 2u) << "a partly parsed document is used";
  feed(user, 89, "ATT");
  EXPECT_EQ(user.getAdvFeed().attachment, "ATT");
  feed(user, 205, "");
  EXPECT_EQ(user.getPromoFeed().attachment, "");
}

// A feed reply just inside the 64 KiB reply cap whose item goes on opening elements, one
// inside the other (about 21000 deep), handled on a thread with the render thread's 1 MB
// stack: the feed is read as far as the nesting bound lets it, and the tree is freed.
TEST_F(RepliesTest, DeeplyNestedFeedIsReadOnASmallStack) {
  // The elements are never closed. Each adds three bytes, so filling 63 KiB nests them about 21000
  // deep, and a reader or a destructor that recursed once per level could exhaust the stack.
  std::string xml = "<rss version=\"2.0\"><channel><item><title>Deep</title>";
  while (xml.size() + 3 < 63 * 1024) xml += "<a>";
  // Kept outside the lambda so that the results outlive the user object, which is destroyed on the
  // small stack together with its tree.
  size_t channels = 0;
  std::string title;
  ASSERT_TRUE(kestrtest::runWithStack(1 << 20, [&] {
    OrbixUser user;
    feed(user, 88, xml);
    const rss& read = user.getAdvFeed();
    channels = read.channels.size();
    if (channels == 1 && read.channels[0].items.size() == 1) title = read.channels[0].items[0].title;
  }));
  EXPECT_EQ(channels, 1u);
  // The title comes before the nested elements, so it must survive even though the reading stops
  // at the bound.
  EXPECT_EQ(title, "Deep");
}

TEST_F(RepliesTest, AcademyReplies) {
  // The replies are checked against this host, with its 12 tracks and 50 cars, so it has to be
  // registered before the first one is fed.
  onlinetest::RecordingAcademyHost host;
  OrbixAcademy academy;
  RecordingObserver observer;
  academy.RegisterObserver(&observer);
  // Without a week the track request would go next: the track of 530 is checked first.
  const struct {
    const char* rest;
    int track, mapped;
  } tracks[] = {{"5|1|2|3|", 3, 1}, {"5|1|2|12|", 12, 9}, {"5|1|2|0|", 1, 0}, {"5|1|2|-4|", 1, 0}, {"5|1|2|13|", 1, 0}};
  for (const auto& t : tracks) {
    academy.initAcademy();  // the chain is active; no service here, so nothing goes out
    feed(academy, 530, t.rest);
    // The track is the fourth field and must lie between 1 and 12; 0, -4 and 13 all become 1. The
    // stored number is still the service's, and MapTrack turns it into the game's: 3 becomes 1, 12
    // becomes 9.
    EXPECT_EQ(academy.m_challengeTrack, t.track) << t.rest;
    EXPECT_EQ(OrbixAcademy::MapTrack(academy.m_challengeTrack), t.mapped) << t.rest;
  }
  const struct {
    const char* rest;
    int car;
  } cars[] = {{"0|1|2|36|", 43}, {"0|1|2|49|", 49}, {"0|1|2|50|", 0}, {"0|1|2|-3|", 0}};
  for (const auto& c : cars) {
    academy.initAcademy();
    feed(academy, 531, c.rest);
    // Car ids run from 0 to 49 with this host, so 49 passes while 50 and -3 fall back to 0. Id 36
    // is replaced by 43.
    EXPECT_EQ(academy.m_challengeCarId, c.car) << c.rest;
  }
  EXPECT_EQ(academy.m_periodStart, 1);
  EXPECT_EQ(academy.m_periodEnd, 2);
  // Around the player, D = 1, counted with the missing final "|": 6 rows fall back.
  academy.m_rankingReady = true;
  feed(academy, 613, "1|2|1|ann|610|0|2|ben|620|0|3|c|1|0|4|d|1|0|5|e|1|0|6|f|1|0");
  EXPECT_EQ(academy.getLeaderboardSize(), 6);
  EXPECT_FALSE(academy.m_rankingReady);
  EXPECT_FALSE(academy.m_lastRankingAround) << "the top-10 request was made";
  feed(academy, 613, "1|2|1|ann|610|0|2|ben|620|0");
  EXPECT_EQ(academy.getLeaderboardSize(), 2);
  EXPECT_STREQ(academy.getLeaderboardEntryPlayerName(1), "ben");
  // Last week's rank, "n" for none.
  feed(academy, 614, "1|2|n|");
  // The rank is the third field, behind the two of the period.
  EXPECT_EQ(academy.m_lastWeekRank, -1);
  feed(academy, 614, "1|2|17|");
  EXPECT_EQ(academy.m_lastWeekRank, 17);
  // The academy keeps the replies of its own chain to itself, so none of those fed above may reach
  // the observer as a success.
  for (const std::string& call : observer.calls) EXPECT_EQ(call.rfind("success", 0), std::string::npos) << call;
}

}  // namespace
