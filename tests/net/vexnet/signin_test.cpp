// The online sign-in over the stand-in service: the four steps, their pacing, the failures
// the observer turns into public events, and the provider choice.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "net/core/COnline.h"
#include "net/matching/CSignIn.h"
#include "net/vexnet/CSignInVexnet.h"
#include "net/vexnet/CSignInVexnetObserver.h"
#include "net/vexnet/VexnetClient.h"
#include "net/NetTestSupport.h"
#include "support/net/OnlineStandIn.h"

namespace {

class SignInTest : public NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    CSignIn::SetProvider(1);
    signIn = CSignIn::Get();
    ASSERT_NE(signIn, nullptr);
    signIn->Initialize();
    // The configuration arrives first: the login component runs only once it is there.
    int result = 0;
    net::VexnetClient::Get().ServerConfig("1.0")->SendGetServerConfig(result);
    net::VexnetClient::Get().ServerConfig()->Update();
  }
  bool Event(int id) { return signIn->m_eventQueue.HasEventOccured(id, true); }
  // Frames until signed in, at most limit.
  int FramesToSignIn(int limit) {
    // Counts from 1 and tests after each Update, so a sign-in completed by the first Update gives
    // 1; -1 means the limit ran out.
    for (int frame = 1; frame <= limit; ++frame) {
      signIn->Update();
      if (signIn->IsSignedIn()) return frame;
    }
    return -1;
  }

  kestrtest::OnlineStandIn service;
  CSignIn* signIn = nullptr;
  CSignInCredentials credentials{"u1", "pw", "Android"};
};

TEST_F(SignInTest, ImmediateRepliesFinishAllFourStepsInOneFrame) {
  service.immediate = true;
  EXPECT_EQ(signIn->SignIn(credentials), 1);
  EXPECT_TRUE(Event(SIGNIN_EVENT_LOGIN_STARTED));
  EXPECT_EQ(FramesToSignIn(1), 1);
  EXPECT_TRUE(Event(SIGNIN_EVENT_SIGNED_IN));
  // The order matters: the lobby can only be made once the address has come back, and the lobby
  // login follows the connection.
  std::vector<std::string> expected = {"login u1 pw Android", "lobby-server", "make-lobby socket://127.0.0.1:7000",
                                       "connect", "lobby-login 77 uid-u1 6 1"};
  EXPECT_EQ(service.calls, expected);
}

TEST_F(SignInTest, RepliesOnLaterFramesTakeOneStepAFrame) {
  EXPECT_EQ(signIn->SignIn(credentials), 1);
  // Four frames for four steps, because each reply is seen one Update later than its request.
  EXPECT_EQ(FramesToSignIn(10), 4);
  EXPECT_TRUE(Event(SIGNIN_EVENT_SIGNED_IN));
}

TEST_F(SignInTest, AStalledLobbyStaysAtItsStepUntilCancelled) {
  service.lobbyAccepts = false;
  signIn->SignIn(credentials);
  // Thirty frames are far more than the four a normal sign-in takes, so the lobby connection step
  // is waiting, not merely slow.
  EXPECT_EQ(FramesToSignIn(30), -1);
  auto* vexnet = static_cast<CSignInVexnet*>(signIn);
  EXPECT_TRUE(vexnet->m_loginSteps.HasEventOccured(SIGNINVEXNET_LOBBY_CONNECT, false));
  signIn->CancelLogin();
  // Cancelling must empty the step queue as well as end the connecting state, or the next Update
  // would go on with the old attempt.
  EXPECT_FALSE(vexnet->m_loginSteps.HasEvents());
  EXPECT_FALSE(vexnet->IsLobbyConnecting());
}

TEST_F(SignInTest, FailuresBecomePublicEvents) {
  struct Case {
    int error;
    bool timeout, network;
    int event, lastError;
  };
  // Errors 67 and 1 share public event 5, and 49 and 97 share event 6, so only the observer's last
  // error tells them apart. A time-out gives event 8 with last error 41, and a lost network event
  // 7 with -2.
  const Case cases[] = {{67, false, false, 5, 67}, {1, false, false, 5, 1},   {49, false, false, 6, 49},
                        {97, false, false, 6, 97}, {0, true, false, 8, 41},   {0, false, true, 7, -2}};
  for (const Case& c : cases) {
    // Names the failing row in the output: the first one shows as 5 * 1000 + 67 = 5067, the
    // time-out as 8000.
    SCOPED_TRACE(c.event * 1000 + c.error);
    service.loginError = c.error;
    service.loginTimesOut = c.timeout;
    service.networkError = c.network;
    // All rows use one sign-in object, so an event left from the row before could satisfy this
    // row's check.
    GetOnline()->m_eventQueue.Clear();
    signIn->m_eventQueue.Clear();
    signIn->SignIn(credentials);
    signIn->Update();
    EXPECT_TRUE(Event(c.event));
    EXPECT_FALSE(signIn->IsSignedIn());
    EXPECT_FALSE(static_cast<CSignInVexnet*>(signIn)->m_loginSteps.HasEvents());
    CSignInVexnetObserver* observer = CSignInVexnetObserver::Get();
    EXPECT_EQ(observer->m_lastError, c.lastError);
    EXPECT_EQ(observer->IsErrorUsernameNotExists(), c.error == 67);
    EXPECT_EQ(observer->IsErrorNoUsername(), c.error == 1);
    EXPECT_EQ(observer->IsErrorInvalidUsernameOrPassword(), c.error == 49);
    EXPECT_EQ(observer->IsErrorLoginAuthenticationFailed(), c.error == 97);
    EXPECT_EQ(observer->IsErrorNoConnection(), c.network);
    // Only the network failure is also reported on the general online queue.
    EXPECT_EQ(GetOnline()->m_eventQueue.HasEventOccured(0x500003, true), c.network);
  }
}

TEST_F(SignInTest, SignOutPostsItsEventAndLogsOutOnlyWhenSignedIn) {
  signIn->SignOut();
  EXPECT_TRUE(Event(SIGNIN_EVENT_SIGNED_OUT));
  // The event is posted even with nobody signed in, but the service is not asked for a logout.
  EXPECT_TRUE(service.calls.empty());
  service.immediate = true;
  signIn->SignIn(credentials);
  signIn->Update();
  ASSERT_TRUE(signIn->IsSignedIn());
  signIn->SignOut();
  EXPECT_TRUE(Event(SIGNIN_EVENT_SIGNED_OUT));
  EXPECT_EQ(service.calls.back(), "logout");
  // SignOut only requests the logout; the signed-in state is still set when it returns.
  EXPECT_TRUE(signIn->IsSignedIn());
}

TEST_F(SignInTest, ATimeOutWhileSignedInSignsOutFirst) {
  service.immediate = true;
  signIn->SignIn(credentials);
  signIn->Update();
  ASSERT_TRUE(signIn->IsSignedIn());
  // Emptied so that the logout caused by the time-out is the only call left to compare.
  service.calls.clear();
  // Calls the observer directly, with no Update, so the sign-out and the event must both happen
  // inside this callback.
  service.loginObserver->OnRequestTimeout(16);
  EXPECT_FALSE(signIn->IsSignedIn());
  EXPECT_EQ(service.calls, std::vector<std::string>{"logout"});
  EXPECT_TRUE(Event(SIGNIN_EVENT_TIMEOUT));
}

TEST_F(SignInTest, TheLobbyAddressIsCutTo127Characters) {
  service.immediate = true;
  service.lobbyAddress = std::string(200, 'a');
  signIn->SignIn(credentials);
  signIn->Update();
  EXPECT_EQ(std::string(CSignInVexnetObserver::Get()->m_lobbyServerAddress), std::string(127, 'a'));
  // Entry 2 follows the login and the address request. The URL is built from the cut address, not
  // from the 200 characters the service gave.
  EXPECT_EQ(service.calls[2], "make-lobby socket://" + std::string(127, 'a'));
}

TEST_F(SignInTest, ASecondSignInWhilePendingQueuesAnotherFirstStep) {
  signIn->SignIn(credentials);
  signIn->SignIn(credentials);
  EXPECT_NE(FramesToSignIn(10), -1);
  // Both first steps were taken: each asked for the lobby server's address.
  EXPECT_EQ(std::count(service.calls.begin(), service.calls.end(), "lobby-server"), 2);
}

// Built on NetTest because SignInTest would already have initialised the provider. An
// uninitialised sign-in returns 0 and leaves no event and no request.
TEST_F(NetTest, SignInBeforeInitialiseAndTheDummyProvider) {
  kestrtest::OnlineStandIn service;
  CSignIn::SetProvider(1);
  CSignInCredentials credentials{"u1", "pw", "Android"};
  EXPECT_EQ(CSignIn::Get()->SignIn(credentials), 0);
  EXPECT_FALSE(CSignIn::Get()->m_eventQueue.HasEvents());
  EXPECT_TRUE(service.calls.empty());

  CSignIn::SetProvider(0);
  CSignIn* dummy = CSignIn::Get();
  EXPECT_EQ(dynamic_cast<CSignInVexnet*>(dummy), nullptr);
  dummy->Initialize();
  // The dummy accepts both forms of SignIn with 1, yet posts no event and does not become signed
  // in, so the return value alone proves nothing.
  EXPECT_EQ(dummy->SignIn(), 1);
  EXPECT_EQ(dummy->SignIn(credentials), 1);
  EXPECT_FALSE(dummy->m_eventQueue.HasEvents());
  EXPECT_FALSE(dummy->IsSignedIn());

  CSignIn::SetProvider(5);
  EXPECT_EQ(CSignIn::Get(), nullptr);
  // The choice is static and outlives this test, so a working provider is put back.
  CSignIn::SetProvider(1);
}

}  // namespace
