// The login page's keyboard and sign-in over the sample multiplayer movie: typing, erasing,
// the masked password and the blinking cursor on a test clock, the edit's end when the
// platform keyboard closes, the sign-in and the leaderboard over a recording online client.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "FrontEndNativesFixture.h"
#include "game/career/XPManager.h"
#include "menu/TextFormat.h"
#include "menu/natives/FrontEndNetwork.h"
#include "menu/natives/FrontEndOnline.h"
#include "menu/natives/LoginNatives.h"
#include "platform/Application.h"
#include "platform/input/Keyboard.h"

using namespace nativetest;

namespace {

// The clock counts microseconds and stands still until a test moves it, which makes the cursor and
// masking times exact.
uint64_t s_micros = 0;
uint64_t TestClock() { return s_micros; }

// The online client and network play as recorders.
struct RecordingOnline : FrontEndOnline, FrontEndNetwork {
  // Calls that act are logged in order as text; the questions leave no trace. A test can therefore
  // compare the whole log, and an unexpected call shows as an extra line.
  std::vector<std::string> log;
  bool ready = true, signedIn = false, remember = false;
  int kind = 1;
  bool newData = true;
  std::vector<OrbixLeaderboardEntry> rows;
  bool IsLoginReady() override { return ready; }
  bool IsSignedIn() override { return signedIn; }
  bool GetRememberMe() override { return remember; }
  void SetRememberMe(bool r) override {
    remember = r;
    log.push_back(std::string("remember ") + (r ? "1" : "0"));
  }
  std::string RememberedUsername() override { return "kept_user"; }
  std::string RememberedPassword() override { return "kept_pw"; }
  void SignIn(const char* u, const char* p, const char* t) override {
    log.push_back(std::string("signIn ") + u + " " + p + " " + t);
  }
  int LeaderboardKind() override { return kind; }
  bool HasNewLeaderboardData() override { return newData; }
  void ClearNewLeaderboardData() override { newData = false; }
  int LeaderboardEntryCount() override { return static_cast<int>(rows.size()); }
  OrbixLeaderboardEntry LeaderboardEntry(int i) override { return rows[static_cast<size_t>(i)]; }
  void SetMainCharacterXP(int xp) override { log.push_back("xp " + std::to_string(xp)); }
  void UpdatePlayerParam() override { log.push_back("updatePlayerParam"); }
  void TerminateConnection() override { log.push_back("terminate"); }
  void InitConnection(int p) override { log.push_back("init " + std::to_string(p)); }
  void SendRequestLostPassword(const char* user) override { log.push_back(std::string("lostPassword ") + user); }
};

class LoginNativesTest : public FrontEndNativesTest {
 protected:
  std::vector<Probe> probes() override {
    return {{4, "press", {"n"}, "pressTextField(n);"},
            {4, "key", {"k"}, "pressKeyboardKey(k);"},
            {4, "lost", {}, "Multi_SendVexnet_Password();"},
            {4, "statusBar", {"b"}, "setStatusBarHidden(b);"},
            {4, "leave", {}, "ExitApplication();"}};
  }
  void SetUp() override {
    FrontEndNativesTest::SetUp();
    s_micros = 1000000;
    SetFrontEndWallClock(TestClock);
    // The result is dropped; the call is made once the test clock is in place and before a test
    // moves it.
    GetCurrentTimeMiliseconds();
    SetFrontEndOnline(&online);
    SetFrontEndNetwork(&online);
    for (int m = 0; m < 42 && !movieOf(4); ++m) enter(m);
    ASSERT_NE(movieOf(4), nullptr);
    // The text buffers and the cursor's phase are globals shared by the tests, so they start empty
    // and off each time.
    s_username[0] = s_password[0] = s_lastusername[0] = s_lastpassword[0] = '\0';
    blink = false;
  }
  void TearDown() override {
    // The recorder is a member of this fixture, so the front end must let go of it, and of the
    // test clock, before the fixture is gone.
    SetFrontEndOnline(nullptr);
    SetFrontEndNetwork(nullptr);
    SetFrontEndWallClock(nullptr);
    FrontEndNativesTest::TearDown();
  }
  void press(const char* field) { call(4, "press", {swfcore::as_value(field)}); }
  void keys(std::vector<int> list) {
    for (int k : list) call(4, "key", {swfcore::as_value(k)});
  }
  void after(int ms) {
    // Moves the clock and then runs one update, however long the time: after(2499) is a single
    // step, not many frames.
    s_micros += static_cast<uint64_t>(ms) * 1000;
    menu->UpdateTextEntry();
  }
  // The keyboard box's text as last shown (its one-element array joins to the text).
  std::string box() {
    std::string shown = last(4, "update_KeyboardUserName_txt(");
    // The prefix is 28 characters long, and 29 also takes off the closing parenthesis:
    // "update_KeyboardUserName_txt(**)" has 31, leaving 2. last() empties the record, so
    // "<unchanged>" means no new text since the previous look, and other calls recorded meanwhile
    // are lost.
    return shown.empty() ? "<unchanged>" : shown.substr(28, shown.size() - 29);
  }
  Keyboard* keyboard() { return Application::GetInstance()->GetKeyboard(); }
  RecordingOnline online;
};

}  // namespace

TEST_F(LoginNativesTest, TypingErasingAndTheThirteenCharacterLimit) {
  std::strcpy(s_username, "ab");
  press("UserName_txt");
  EXPECT_EQ(box(), "ab");
  EXPECT_TRUE(keyboard()->m_visible);
  EXPECT_EQ(keyboardStyle, 1);
  // Key 27 turns lower case into upper case, and from the digits, reached by key 29, it leads back
  // to lower case, which is why the style ends at 1.
  keys({1, 27, 2, 29, 10, 27, 26});  // q, upper case W, digit 0, lower case m
  EXPECT_STREQ(loginString, "abqW0m");
  EXPECT_EQ(last(4, "select_KeyboardStyle("), "select_KeyboardStyle(1)");
  // Seven erases for six characters, so the last one meets an empty text.
  keys({28, 28, 28, 28, 28, 28, 28});
  EXPECT_STREQ(loginString, "") << "erasing an empty text leaves it empty";
  for (int i = 0; i < 14; ++i) keys({3});
  EXPECT_STREQ(loginString, "eeeeeeeeeeeee") << "a fourteenth character is ignored";
  keys({0, -4, 30, 40});
  EXPECT_STREQ(loginString, "eeeeeeeeeeeee");
}

TEST_F(LoginNativesTest, APasswordCharacterShowsInClearFor3000MsAndTheCursorBlinks) {
  std::strcpy(s_password, "pw");
  press("Password_txt");
  EXPECT_EQ(box(), "**") << "opening the password field shows it masked";
  // Counted from the press, the cursor comes on at 1 ms and the 'r' is typed at the same moment.
  // The cursor then turns every 500 ms: nothing is due at 500, and at 501 it changes.
  after(1);
  EXPECT_EQ(box(), "**_");
  keys({4});  // 'r'
  EXPECT_EQ(box(), "**r") << "the cursor's phase was on: no underscore";
  after(499);
  EXPECT_EQ(box(), "<unchanged>");
  after(1);
  EXPECT_EQ(box(), "**r_");
  // One update at 3000 ms: the cursor turns off, while the 'r' typed at 1 ms is 2999 ms old and
  // still clear.
  after(2499);
  EXPECT_EQ(box(), "**r") << "2999 ms after typing the character still shows";
  // At 3001 ms the character reaches its 3000 ms and is masked. The cursor last turned at 3000 ms,
  // so it comes on again in the update at 3501 ms, and the box is read after both steps.
  after(1);
  after(500);
  EXPECT_EQ(box(), "***_");
  // Key 5 types a 't' and 28 removes it at once, so the text is "pwr" as before.
  keys({5, 28});
  EXPECT_EQ(box(), "***_") << "after an erase everything is masked at once";
  EXPECT_STREQ(passwordString, "pwr");
}

TEST_F(LoginNativesTest, TheEditEndsWhenThePlatformKeyboardCloses) {
  press("UserName_txt");
  keys({1, 2});
  after(1);
  EXPECT_EQ(menu->m_editedTextField, std::string("UserName_txt"));
  // Key 31 hides the platform keyboard but does not end the edit; the next UpdateTextEntry finds
  // the keyboard closed and copies the typed text into s_username.
  keys({31});
  EXPECT_FALSE(keyboard()->m_visible);
  EXPECT_STREQ(s_username, "") << "the value changes at the edit's end";
  after(16);
  EXPECT_STREQ(s_username, "qw");
  EXPECT_EQ(last(4, "update_Username_txt("), "update_Username_txt(qw)");
  EXPECT_EQ(menu->m_editedTextField[0], '\0');
  EXPECT_TRUE(menu->m_credentialsEdited);
  // The password's end shows it masked; the platform closing its keyboard ends it too.
  press("Password_txt");
  keys({1, 1, 1});
  // Stands for the platform closing the keyboard by itself: hidden and no longer editing, with no
  // key 31 from the movie.
  keyboard()->HideKeyboard();
  keyboard()->m_editing = false;
  // Emptied here so that the calls read below belong to the edit's end. They are taken in one
  // read, since a second one would find nothing.
  calls(movieOf(4));
  after(16);
  EXPECT_STREQ(s_password, "qqq");
  const std::vector<std::string> seen = calls(movieOf(4));
  EXPECT_NE(std::find(seen.begin(), seen.end(), "update_Password_txt(***)"), seen.end());
  EXPECT_NE(std::find(seen.begin(), seen.end(), "popMenu()"), seen.end());
}

// The file's line has 15 letters, and the first 13, A to M, are kept, the same limit as for typed
// text.
TEST_F(LoginNativesTest, TheProfileNameFromLocalnameTxtIsCutToTheFieldsLimit) {
  data.write("localname.txt", std::string("ABCDEFGHIJKLMNO\n"));
  press("ChangeName_txt");
  EXPECT_STREQ(loginString, "ABCDEFGHIJKLM");
}

TEST_F(LoginNativesTest, CredentialsLoginAndTheTestAccounts) {
  // With m_credentialsEdited unset, the remembered name is filled in even though remember is
  // false; once the flag is set, the same call leaves the typed name alone.
  FillCredentials();
  EXPECT_STREQ(s_username, "kept_user");
  EXPECT_EQ(last(4, "login_set_remember_me("), "login_set_remember_me(false)");
  menu->m_credentialsEdited = true;
  std::strcpy(s_username, "typed");
  FillCredentials();
  EXPECT_STREQ(s_username, "typed") << "the page keeps what the player typed";
  online.ready = false;
  // While the client is not ready, Login only marks itself pending and asks the client for
  // nothing; a later call with a ready client does the whole sign-in and clears the mark.
  menu->Login();
  EXPECT_TRUE(menu->m_loginPending);
  EXPECT_TRUE(online.log.empty());
  online.ready = true;
  online.remember = true;
  std::strcpy(s_password, "secret");
  menu->Login();
  EXPECT_FALSE(menu->m_loginPending);
  // The order matters: the old connection is ended and a new one started before the sign-in is
  // sent.
  EXPECT_EQ(online.log, (std::vector<std::string>{"terminate", "init 3", "remember 1", "signIn typed secret Android"}));
  EXPECT_STREQ(s_lastusername, "typed");
  // No configured accounts: SetPlayer1 only pops the menu.
  calls(movieOf(4));
  NativePlayer1(swfcore::fn_call(nullptr, nullptr, nullptr, nullptr, 0, 0, "SetPlayer1"));
  EXPECT_EQ(calls(movieOf(4)), (std::vector<std::string>{"popMenu()"}));
  EXPECT_STREQ(s_username, "typed");
  data.write(TEST_ACCOUNTS_FILE, std::string("one pw1\ntwo pw2\n"));
  // The file holds one account to a line, name then password, and SetPlayer2 takes the second
  // line. The menu is popped before the two fields are updated, and "pw2" shows as three stars.
  NativePlayer2(swfcore::fn_call(nullptr, nullptr, nullptr, nullptr, 0, 0, "SetPlayer2"));
  EXPECT_STREQ(s_username, "two");
  EXPECT_STREQ(s_password, "pw2");
  EXPECT_EQ(calls(movieOf(4)), (std::vector<std::string>{"popMenu()", "update_Username_txt(two)", "update_Password_txt(***)"}));
}

TEST_F(LoginNativesTest, LeaderboardKindsMarkThePlayerWithoutRegardToCase) {
  // Both rows count as the player's because case is ignored for the mark, but just the second has
  // exactly this name, so for kind 2 its score of 320 is sent as the experience and 83456 is not.
  std::strcpy(s_lastusername, "Kes");
  OrbixLeaderboardEntry a, b;
  a.position = 1;
  a.name = "KES";
  a.score = 83456;
  a.hasData = true;
  // For kind 3 the row shows data[1], data[0] and their share in percent, rounded down: 3 * 100 /
  // 8 = 37. The second row has no data and shows 0 for the share as well.
  a.data[0] = 3;
  a.data[1] = 8;
  b.position = 2;
  b.name = "Kes";
  b.score = 320;
  online.rows = {a, b};
  char time[64];
  Game::FormatPrecisionTimeNotFake(83456, time);
  char time2[64];
  Game::FormatPrecisionTimeNotFake(320, time2);
  const std::string big = FormatNumber(83456, false);
  const std::string rank1 = std::to_string(XPManager::GetRankForXP(83456)), rank2 = std::to_string(XPManager::GetRankForXP(320));
  struct Case {
    int kind;
    std::vector<std::string> rows;
    std::vector<std::string> log;
  } cases[] = {
      // (The sample's function takes seven arguments: the missing ones show undefined.)
      {1,
       {"addLeaderboardEntry(0,1,KES,true," + std::string(time) + ",undefined,undefined)",
        std::string("addLeaderboardEntry(1,2,Kes,true,") + time2 + ",undefined,undefined)"},
       {}},
      {2,
       {"addLeaderboardEntry(0,1,KES,true," + rank1 + "," + big + ",undefined)",
        "addLeaderboardEntry(1,2,Kes,true," + rank2 + ",320,undefined)"},
       {"xp 320", "updatePlayerParam"}},
      {3, {"addLeaderboardEntry(0,1,KES,true,8,3,37)", "addLeaderboardEntry(1,2,Kes,true,0,0,0)"}, {}},
  };
  for (const Case& c : cases) {
    online.kind = c.kind;
    // FillLeaderboard clears the flag for kinds 1 to 3, so it is set again for each case.
    online.newData = true;
    online.log.clear();
    calls(movieOf(4));
    menu->FillLeaderboard();
    EXPECT_EQ(calls(movieOf(4)), c.rows) << "kind " << c.kind;
    EXPECT_EQ(online.log, c.log) << "only the exact name updates the experience";
    EXPECT_FALSE(online.newData);
  }
  online.kind = 4;
  online.newData = true;
  menu->FillLeaderboard();
  EXPECT_TRUE(online.newData) << "another kind leaves the flag set";
  menu->ClearLeaderboard();
  const std::vector<std::string> blank = calls(movieOf(4));
  // The record was not emptied after the call for kind 4, so exactly ten rows also means that kind
  // added none.
  ASSERT_EQ(blank.size(), 10u);
  EXPECT_EQ(blank[0], "addLeaderboardEntry(,,,false,,,undefined)");
}

TEST_F(LoginNativesTest, TheLostPasswordRequestNamesTheTypedUserFromTheMainMenuOnly) {
  std::strcpy(s_username, "racer");
  call(4, "lost");
  EXPECT_EQ(online.log, std::vector<std::string>{"lostPassword racer"});
  // With the states popped the movie is still loaded and can call the native, but the main menu is
  // no longer there to answer.
  Game::GetStateStack()->PopAllStates();
  online.log.clear();
  call(4, "lost");
  EXPECT_TRUE(online.log.empty()) << "outside the main menu nothing is asked";
}

TEST_F(LoginNativesTest, TheStatusBarFlagFollowsTheMovieInTheMainMenuOnly) {
  call(4, "statusBar", {swfcore::as_value(true)});
  EXPECT_TRUE(app->m_hideStatusBar);
  call(4, "statusBar", {swfcore::as_value(false)});
  EXPECT_FALSE(app->m_hideStatusBar);
  Game::GetStateStack()->PopAllStates();
  call(4, "statusBar", {swfcore::as_value(true)});
  EXPECT_FALSE(app->m_hideStatusBar) << "outside the main menu the flag is kept";
}

TEST_F(LoginNativesTest, ExitApplicationSavesTheProfileFromTheMainMenuOnly) {
  ProfileManager* profiles = Game::GetProfileManager();
  auto reloadedMusic = [&] {
    // LoadProfile is made to read the stored profile again by taking back the mark of the earlier
    // attempt; otherwise the volume still in memory could be what is compared.
    profiles->m_loadAttempted[ProfileManager::PROFILE_MAIN] = false;
    profiles->LoadProfile(ProfileManager::PROFILE_MAIN);
    return profile()->m_musicVolume;
  };
  profile()->m_musicVolume = 33;
  call(4, "leave");
  EXPECT_FLOAT_EQ(reloadedMusic(), 33) << "the profile was saved before the exit";
  Game::GetStateStack()->PopAllStates();
  // The volume in memory is now 44, so reading 33 back shows that the stored profile was left as
  // it was.
  profile()->m_musicVolume = 44;
  call(4, "leave");
  EXPECT_FLOAT_EQ(reloadedMusic(), 33) << "outside the main menu nothing is saved";
}
