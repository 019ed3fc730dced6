// The shipped lobby client as the online provider is given it (the default factory table)
// against the stand-in lobby server on loopback (tests/online/standin/lobby.py): requests
// made in one frame go out one after another, each once the one before has its reply, so
// no reply is dropped as no longer matching; a connection that goes drops what waits.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "net/vexnet/OnlineClient.h"
#include "online/support/LobbyTestKit.h"
#include "online/support/StandIn.h"
#include "support/TempDataFolder.h"

namespace {

using onlinetest::pumpUntil;

class LobbyRequestsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    net::SetOnlineClient(nullptr);
    folder.write("oconf.bar", "TQI: 7\n");
  }
  // The client of the lobby on loopback, connected and logged in.
  void open(const std::string& sessions) {
    ASSERT_TRUE(service.start(sessions, "127.0.0.1", "lobby.py"));
    const std::string url = "socket://127.0.0.1:" + std::to_string(service.port());
    lobby.reset(net::OnlineClient().makeLobby(&observer, url.c_str()));
    lobby->EstablishConnection();
    ASSERT_TRUE(pump([&] { return observer.has("established"); }));
    lobby->LobbyLogin(7, "me", 2, 1);
    ASSERT_TRUE(pump([&] { return observer.has("login @10"); }));
  }
  bool pump(const std::function<bool()>& done) {
    return pumpUntil(done, [&] { lobby->Update(); });
  }

  kestrtest::TempDataFolder folder;
  onlinetest::StandIn service;
  onlinetest::RecordingLobbyObserver observer;
  std::unique_ptr<net::LobbyClient> lobby;
};

const char kLogin[] = R"({"recv": 1}, {"send": 2}, {"recv": 5}, {"send": 6, "fields": [["int", 0]]})";

// Leaving a room asks for the room list in the same frame, and readiness sends the status
// and then the parameters: every reply reaches the observer, in the order asked.
TEST_F(LobbyRequestsTest, RequestsOfOneFrameEachGetTheirReply) {
  ASSERT_NO_FATAL_FAILURE(open(std::string("[[") + kLogin + R"(,
      {"recv": 19}, {"send": 20, "fields": [["int", 0]]},
      {"recv": 96}, {"send": 97, "fields": [["int", 0], ["int", 0]]},
      {"recv": 39}, {"send": 40, "fields": [["int", 0]]},
      {"recv": 36}, {"send": 37, "fields": [["int", 0]]}, {"hold": true}]])"));
  lobby->LeaveLobby();
  lobby->GetLobbyListWithGameParam(1001, 0, 15, nullptr, 1);
  lobby->SetPlayerStatus(3);
  lobby->SetUserParameter("1 2 3", 5);
  ASSERT_TRUE(pump([&] { return observer.has("param 37"); })) << ::testing::PrintToString(observer.calls);
  EXPECT_EQ(observer.names(), (std::vector<std::string>{"established", "login @10", "leave", "list @10",
                                                        "param 40", "param 37"}));
  EXPECT_EQ(onlinetest::logLines(service, "recv "),
            (std::vector<std::string>{"recv 1", "recv 5", "recv 19", "recv 96", "recv 39", "recv 36"}));
}

// A lobby that closes while a reply is awaited: the request waiting behind it is not sent
// and the observer hears the lost connection, not a refused request.
TEST_F(LobbyRequestsTest, WaitingRequestsGoWithTheConnection) {
  ASSERT_NO_FATAL_FAILURE(open(std::string("[[") + kLogin + R"(, {"recv": 19}, {"close": true}]])"));
  lobby->LeaveLobby();
  lobby->GetLobbyListWithGameParam(1001, 0, 15, nullptr, 1);
  ASSERT_TRUE(pump([&] { return observer.has("network -2"); })) << ::testing::PrintToString(observer.calls);
  for (int i = 0; i < 20; ++i) lobby->Update();
  EXPECT_FALSE(observer.has("network 50")) << ::testing::PrintToString(observer.calls);
  EXPECT_FALSE(observer.has("leave"));
  EXPECT_EQ(onlinetest::logLines(service, "recv "), (std::vector<std::string>{"recv 1", "recv 5", "recv 19"}));
}

}  // namespace
