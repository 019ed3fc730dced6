// The main-menu state's frame steps that wait on network play, over recording network and
// online-service doubles: the login retry, the automatic start without Wi-Fi and the
// leaderboard's three conditions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../platform/state/HubDoubles.h"
#include "menu/natives/FrontEndNetwork.h"
#include "menu/natives/FrontEndOnline.h"
#include "menu/state/GS_MenuMain.h"

using namespace kestrtest;

namespace {

// The tests set matching and provider as the answers the state will get. The calls that would
// change a connection are only written down, so an empty list proves that none was attempted.
struct RecordingNetwork : FrontEndNetwork {
  std::vector<std::string> calls;
  bool matching = false;
  int provider = 0;
  bool MatchingActive() override { return matching; }
  int Provider() override { return provider; }
  void InitConnection(int p) override { calls.push_back("InitConnection " + std::to_string(p)); }
  void SetHost(bool host) override { calls.push_back(std::string("SetHost ") + (host ? "1" : "0")); }
  void SetLobbyReturn(bool back) override { calls.push_back(std::string("SetLobbyReturn ") + (back ? "1" : "0")); }
};

// The sign-in and the received leaderboard: a sign-in is a login sent, a kind asked is a
// leaderboard filled (an empty board of kind 0 writes no row).
struct RecordingOnline : FrontEndOnline {
  std::vector<std::string> calls;
  bool loginReady = false, newBoard = false;
  bool IsLoginReady() override { return loginReady; }
  bool HasNewLeaderboardData() override { return newBoard; }
  bool IsSignedIn() override { return false; }
  bool GetRememberMe() override { return false; }
  void SetRememberMe(bool) override {}
  // Nothing is signed in here: IsSignedIn stays false, so the state cannot take the login as
  // finished.
  void SignIn(const char*, const char*, const char*) override { calls.push_back("Login"); }
  int LeaderboardKind() override {
    calls.push_back("FillLeaderboard");
    return 0;
  }
};

// The state is entered in menu 8, and each Frame then runs one update in which the waiting steps
// are checked.
class MenuMainOnlineTest : public HubFixture {
 protected:
  void SetUp() override {
    HubFixture::SetUp();
    menus.states[3] = {&menu, false};
    for (int m = 3; m <= 41; ++m) menus.menus[m].stateRow = 3;
    // Both doubles are installed before the menu is entered, so that entering it already meets
    // them.
    SetFrontEndNetwork(&net);
    SetFrontEndOnline(&login);
    Game::SetCurrentMenu(eMenus(8), true);
    stack()->DoStateChange();
  }
  void TearDown() override {
    // They are removed before the fixture's members are destroyed, because the front end holds
    // plain pointers to them.
    SetFrontEndNetwork(nullptr);
    SetFrontEndOnline(nullptr);
    HubFixture::TearDown();
  }
  int Count(const std::vector<std::string>& calls, const std::string& call) {
    int n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const std::string& c : calls) n += c == call;
    return n;
  }
  GS_MenuMain menu;
  RecordingNetwork net;
  RecordingOnline login;
};

// The request has to survive a frame in which the component is not ready. The frame that sends the
// login clears the flag, so the third frame sends nothing and the count stays at 1.
TEST_F(MenuMainOnlineTest, APendingLoginIsSentOnceWhenTheLoginComponentBecomesReady) {
  menu.m_loginPending = true;
  Frame(16);
  EXPECT_EQ(Count(login.calls, "Login"), 0);
  EXPECT_TRUE(menu.m_loginPending);
  login.loginReady = true;
  Frame(16);
  Frame(16);
  EXPECT_EQ(Count(login.calls, "Login"), 1);
  EXPECT_FALSE(menu.m_loginPending);
}

TEST_F(MenuMainOnlineTest, TheLeaderboardIsFilledOnlyUnderAllThreeConditions) {
  struct Case {
    bool matching;
    int provider;
    bool newBoard;
    int fills;
  } cases[] = {{true, 3, true, 1}, {false, 3, true, 0}, {true, 1, true, 0}, {true, 3, false, 0}};
  for (const Case& c : cases) {
    // Cleared per row, since the count would otherwise include the fill of the first row.
    login.calls.clear();
    net.matching = c.matching;
    net.provider = c.provider;
    login.newBoard = c.newBoard;
    Frame(16);
    EXPECT_EQ(Count(login.calls, "FillLeaderboard"), c.fills) << c.matching << " " << c.provider << " " << c.newBoard;
  }
}

TEST_F(MenuMainOnlineTest, AnAutomaticStartWithoutWifiWarnsOnceAndConnectsNothing) {
  Application::m_autoStartGame = true;
  Application::m_autoStartGameIsHost = true;
  // The warning must not count as shown yet, or the check after the first frame would prove
  // nothing.
  ASSERT_FALSE(Application::m_autoStartDontShowWIFIWarningMessage);
  Frame(16);
  EXPECT_TRUE(Application::m_autoStartDontShowWIFIWarningMessage) << "the warning is remembered as shown";
  EXPECT_FALSE(Application::m_autoStartGameStarted);
  Frame(16);
  // Although the host start was requested, neither frame calls InitConnection, SetHost or
  // SetLobbyReturn.
  EXPECT_TRUE(net.calls.empty());
  EXPECT_EQ(stack()->m_currentMenu, 8);
}

// Once the start is marked as started the step is skipped before its Wi-Fi check, so not even the
// warning is recorded.
TEST_F(MenuMainOnlineTest, AStartedAutomaticStartIsNotRunAgain) {
  Application::m_autoStartGame = true;
  Application::m_autoStartGameStarted = true;
  Frame(16);
  EXPECT_FALSE(Application::m_autoStartDontShowWIFIWarningMessage);
  EXPECT_TRUE(net.calls.empty());
}

}  // namespace
