// Scripted sessions with the stand-in lobby over loopback: the client's observer calls and
// states per script, the time-outs on the test clock, and lobbies that never answer, stop
// in the middle of a frame or flood the client.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "online/lobby/ConnectionLobby.h"
#include "online/lobby/OrbixMPLobby.h"
#include "online/support/LobbyTestKit.h"
#include "online/support/OnlineFixture.h"

namespace {

using onlinetest::pumpUntil;
using onlinetest::RecordingLobbyObserver;

// Runs a client against a scripted lobby service. The configuration file is written in SetUp,
// before a test makes its client. The observer is a member and outlives the clients, which are
// locals of the tests, so each test clears observer.client before its client goes.
class LobbySession : public onlinetest::OnlineTest {
 protected:
  void SetUp() override {
    OnlineTest::SetUp();
    folder.write("oconf.bar", "TQI: 7\n");
  }
  void start(const std::string& sessions) {
    ASSERT_TRUE(service.start(sessions, "127.0.0.1", "lobby.py"));
    // The port is known once the service runs, so clients have to be made after start.
    url = "socket://127.0.0.1:" + std::to_string(service.port());
  }
  bool pump(OrbixMPLobby& client, const std::function<bool()>& done) {
    return pumpUntil(done, [&] { client.Update(); });
  }
  // Takes the call without its state suffix: "login @10" finds "login @10 s=2 m=0".
  bool heard(const std::string& call) const { return observer.has(call); }
  // Opens and waits for the connection to be made (message 1 sent).
  bool open(OrbixMPLobby& client) {
    // Set before connecting, so that the very first call is already recorded with the client's
    // state (s) and master flag (m).
    observer.client = &client;
    client.mpSendEstablishConnection();
    return pump(client, [&] { return client.GetConnectPhase() == OrbixMPBase::PHASE_CONNECTED; });
  }
  // Needs a script that answers message 1 with 2 and message 5 with 6 and a result of 0. Login is
  // sent only after "established" was heard, since being connected just means that message 1 has
  // left.
  bool openAndLogIn(OrbixMPLobby& client) {
    if (!open(client) || !pump(client, [&] { return heard("established"); })) return false;
    client.mpSendLobbyLogin(7, "me", 2, 1);
    return pump(client, [&] { return heard("login @10"); });
  }

  std::string url;
  RecordingLobbyObserver observer;
};

TEST_F(LobbySession, LogInListAndARefusedCreate) {
  start(R"([[{"recv": 1}, {"dribble": 2},
             {"recv": 5, "expect": [["int", 7], ["str", "me"], ["byte", 1]]}, {"send": 6, "fields": [["int", 0]]},
             {"recv": 13, "expect": [["int", 7], ["byte", 1], ["int", 0], ["byte", 0], ["byte", 1]]},
             {"send": 14, "fields": [["int", 0], ["int", 2]]},
             {"recv": 11}, {"send": 12, "fields": [["int", 7]]},
             {"recv": 3}, {"send": 4}]])");
  OrbixMPLobby client(&observer, url.c_str());
  ASSERT_TRUE(open(client));
  ASSERT_TRUE(pump(client, [&] { return heard("established"); }));
  EXPECT_EQ(client.GetState(), 1);
  EXPECT_NE(client.GetPing(), nullptr);
  client.mpSendLobbyLogin(7, "me", 2, 1);
  ASSERT_TRUE(pump(client, [&] { return heard("login @10"); }));
  // The -5 does not reach the lobby: the script expects the fields 7, 1, 0, 0 and 1.
  client.mpSendGetLobbyList(7, -5, 0, nullptr, 1);
  ASSERT_TRUE(pump(client, [&] { return heard("list @10"); }));
  client.mpSendCreateLobby("room", 4, 2, 0, nullptr, 0, nullptr, 0, nullptr);
  ASSERT_TRUE(pump(client, [&] { return heard("function 7"); }));
  // During the "function 7" call the observer still saw state 3 and the master flag set. Once the
  // call is over the client is back in state 2 and no longer master, so an observer must not take
  // what it sees in the call as final.
  EXPECT_EQ(client.GetState(), 2);
  EXPECT_FALSE(client.mpIsMaster());
  client.mpSendDisconnect();
  ASSERT_TRUE(pump(client, [&] { return heard("disconnected"); }));
  EXPECT_EQ(observer.calls, (std::vector<std::string>{"established s=1 m=0", "login @10 s=2 m=0",
                                                      "list @10 s=2 m=0", "function 7 s=3 m=1",
                                                      "disconnected s=0 m=0"}));
  EXPECT_EQ(client.GetPing(), nullptr);
  EXPECT_EQ(client.GetPingTime(), -1);
  // Only the steps with an "expect" list log a frame line, here 5 and 13. "ok" means that the
  // fields the client sent were the expected ones.
  EXPECT_EQ(onlinetest::logLines(service, "frame "),
            (std::vector<std::string>{"frame 5 ok", "frame 13 ok"}));
  observer.client = nullptr;
}

TEST_F(LobbySession, PushesReachTheObserverAndStrayRepliesDoNot) {
  start(R"([[{"recv": 1}, {"send": 2}, {"recv": 5}, {"send": 6, "fields": [["int", 0]]},
             {"send": 17, "fields": [["int", 1]]}, {"send": 44}, {"send": 43, "fields": [["int", 0]]},
             {"send": 4}, {"send": 51}, {"send": 80}, {"hold": true}]])");
  OrbixMPLobby client(&observer, url.c_str());
  ASSERT_TRUE(openAndLogIn(client));
  // 80 is the last message of the script, so once it is heard all the earlier ones have been
  // handled. 43, 4 and 51 leave no call, and 44 has moved the client to state 5, in game.
  ASSERT_TRUE(pump(client, [&] { return heard("push 80 @6"); }));
  EXPECT_EQ(observer.calls, (std::vector<std::string>{"established s=1 m=0", "login @10 s=2 m=0",
                                                      "push 17 @6 s=2 m=0", "push 44 @6 s=5 m=0",
                                                      "push 80 @6 s=5 m=0"}));
  EXPECT_TRUE(client.GetConnection()->isConnected());
  EXPECT_TRUE(client.mpIsInGame());
  observer.client = nullptr;
}

TEST_F(LobbySession, SilenceAfterLoginTimesOutAfter18000ms) {
  start(R"([[{"recv": 1}, {"send": 2}, {"recv": 5}, {"send": 6, "fields": [["int", 0]]}, {"recv": 22},
             {"hold": true}]])");
  OrbixMPLobby client(&observer, url.c_str());
  ASSERT_TRUE(openAndLogIn(client));
  client.mpSendGetLobbyInfo(3);
  // Waits until the lobby has read the request, so that the clock is not moved before it is out.
  // No Update runs meanwhile: the request is sent by the call itself.
  ASSERT_TRUE(onlinetest::waitForLogLines(service, "recv 22", 1));
  clock.advance(18000);
  for (int i = 0; i < 5; ++i) client.Update();
  // The limit is exclusive: at exactly 18000 ms the client still waits, and at 18001 it gives up.
  EXPECT_FALSE(heard("network 16434"));
  clock.advance(1);
  client.Update();
  EXPECT_EQ(observer.calls.back(), "network 16434 s=0 m=0");
  EXPECT_EQ(client.GetLobbyStatus(), OrbixMPLobby::kNoRequest);
  EXPECT_EQ(client.GetErrorCode(), 16434);
  client.Update();
  // The time-out has ended the connection, so the next Update reports -2 in place of the time-out.
  EXPECT_EQ(observer.calls.back(), "network -2 s=0 m=0");
  observer.client = nullptr;
}

TEST_F(LobbySession, ReplyTimeOutRunsAcrossTheClockWrap) {
  start(R"([[{"recv": 1}, {"send": 2}, {"recv": 5}, {"send": 6, "fields": [["int", 0]]}, {"recv": 22},
             {"hold": true}]])");
  OrbixMPLobby client(&observer, url.c_str());
  ASSERT_TRUE(openAndLogIn(client));
  // The clock wraps 9001 ms into the wait, about halfway, and the limit must still fall at 18001
  // ms.
  clock.set(INT_MAX - 9000);
  client.mpSendGetLobbyInfo(3);
  ASSERT_TRUE(onlinetest::waitForLogLines(service, "recv 22", 1));
  clock.advance(18000);
  client.Update();
  EXPECT_FALSE(heard("network 16434"));
  clock.advance(1);
  client.Update();
  EXPECT_EQ(observer.calls.back(), "network 16434 s=0 m=0");
  observer.client = nullptr;
}

TEST_F(LobbySession, LobbiesThatStopAnsweringEndIn41BeforeLogin) {
  const char* scripts[] = {
      R"([[{"hold": true}]])",                                    // accepts and never answers
      R"([[{"recv": 1}, {"raw": "000a0102"}, {"hold": true}]])",  // half a frame
  };
  for (const char* script : scripts) {
    start(script);
    // The observer is shared by both scripts, so the calls of the first must not count for the
    // second.
    observer.calls.clear();
    OrbixMPLobby client(&observer, url.c_str());
    // Only the connection is waited for: "established" needs message 2, which neither script sends
    // whole.
    ASSERT_TRUE(open(client)) << script;
    // The clock stands still here, so however many updates run, silence or half a frame alone must
    // not be reported.
    for (int i = 0; i < 50; ++i) client.Update();
    EXPECT_TRUE(observer.calls.empty()) << script;
    clock.advance(18001);
    client.Update();
    // Before login the same time-out is reported as 41, not as the 16434 seen after it.
    EXPECT_EQ(observer.calls, std::vector<std::string>{"network 41 s=0 m=0"}) << script;
    observer.client = nullptr;
    service.stop();
  }
}

TEST_F(LobbySession, AFloodIsTakenOneMessageAnUpdateThenTheCloseIsReported) {
  start(R"([[{"recv": 1}, {"send": 2}, {"flood": 300, "type": 51}, {"send": 21}, {"close": true}]])");
  OrbixMPLobby client(&observer, url.c_str());
  ASSERT_TRUE(open(client));
  ASSERT_TRUE(pump(client, [&] { return heard("network -2"); }));
  // The 300 messages of type 51 make no calls. 21 comes through behind them, and the close is
  // reported only after it, so data received before a close is not lost.
  EXPECT_EQ(observer.names(), (std::vector<std::string>{"established", "push 21 @6", "network -2"}));
  client.Update();
  client.Update();
  // Three calls so far, and each of the two further updates adds another "network -2".
  EXPECT_EQ(observer.names().size(), 5u);
  EXPECT_EQ(observer.calls.back(), "network -2 s=0 m=0");
  observer.client = nullptr;
}

TEST_F(LobbySession, KeepAliveLeaves10001msAfterTheLastSend) {
  start(R"([[{"recv": 1}, {"send": 2}, {"recv": 5}, {"send": 6, "fields": [["int", 0]]}, {"recv": 9},
             {"send": 10}, {"hold": true}]])");
  OrbixMPLobby client(&observer, url.c_str());
  ASSERT_TRUE(openAndLogIn(client));
  const int lastSend = client.GetConnection()->getLastSendTime();
  // Set from the recorded send time and not advanced, so the limit is hit to the millisecond:
  // nothing leaves at 10000, and message 9 does at 10001.
  clock.set(lastSend + 10000);
  client.Update();
  EXPECT_EQ(client.GetConnection()->getLastSendTime(), lastSend);
  clock.set(lastSend + 10001);
  client.Update();
  EXPECT_EQ(client.GetConnection()->getLastSendTime(), lastSend + 10001);
  ASSERT_TRUE(onlinetest::waitForLogLines(service, "recv 9", 1));
  // The server's answer without its result is a broken reply; the connection stays.
  ASSERT_TRUE(pump(client, [&] { return heard("network 40"); }));
  EXPECT_TRUE(client.GetConnection()->isConnected());
  observer.client = nullptr;
}

}  // namespace
