// The network manager's online race against the game server as a process of its own
// (net_peer in its game-server mode): the lobby's announcement connects this device to it
// as member 1 over UDP and TCP, the server's MsgLoadRace starts the race, and once the
// server falls silent for more than 40 s of the test clock the race pauses (reason 12) and
// the connection ends. The device's frame is the application's: receive, the network root,
// the manager, send.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "NetworkFixture.h"
#include "net/connection/CConnectionManager.h"
#include "net/core/COnline.h"
#include "net/game/CSyncPointManager.h"
#include "net/matching/CSignIn.h"
#include "net/root/ResetForTests.h"
#include "net/vexnet/CMatchingVexnet.h"
#include "netpeer/PeerProcess.h"
#include "support/net/NetLoopback.h"
#include "support/net/OnlineStandIn.h"
#include "VexnetSignIn.h"

namespace {

class OnlineRaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    nettest::ResetNetworkOnLoopback();
    InstallTestClock(true);
    SetTestClockMs(0);
    NetworkManager::ClockMs();  // the first reading fixes the time base at 0
    NetGameWorld::Install(&game);
    service.immediate = true;
  }
  void TearDown() override {
    NetworkManager::ResetForTests();
    net::ResetAllForTests();
    NetGameWorld::Install(nullptr);
    InstallTestClock(false);
  }
  NetworkManager& Net() { return *NetworkManager::GetInstance(); }

  // One frame of this device and of the server, 63 ms on every clock.
  void Frame(PeerProcess& server) {
    nettest::AdvanceClock(63);
    m_clockMs += 63;
    SetTestClockMs(m_clockMs);
    m_peerClock += 63;
    COnline* online = GetOnline();
    online->ReceivePackets();
    online->Update(63.0f);
    Net().Update(63);
    online->SendPackets();
    // A silent server runs no frames: nothing it received is dispatched any more.
    if (m_serverSilent) return;
    server.Run("step " + std::to_string(m_peerClock));
    server.Run("drain");
  }
  template <class Done>
  bool FramesUntil(PeerProcess& server, Done done, int seconds = 30) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done() && std::chrono::steady_clock::now() < deadline) Frame(server);
    return done();
  }

  // The server peer listens as the online game server; this device signs in, is told of
  // it by the service and connects to it as member 17.
  void ConnectToGameServer(PeerProcess& server, CMatchingVexnet** provider) {
    server.Run("wifi 127.0.0.1");
    server.Run("clock 100000");
    const std::vector<std::string> listen = server.Run("gameserver");
    ASSERT_EQ(1u, listen.size());
    std::istringstream words(listen[0]);
    std::string word;
    unsigned udp = 0, tcp = 0;
    words >> word >> udp >> tcp;
    ASSERT_NO_FATAL_FAILURE(nettest::SignInThroughVexnet(provider));
    GetOnline()->SetIsOnlineGame(true);
    service.AnnounceGameServer("127.0.0.1", static_cast<uint16_t>(tcp), static_cast<uint16_t>(udp));
    ASSERT_TRUE(FramesUntil(server, [&] { return GetConnectionMgr()->IsConnected(1) && (*provider)->GetMemberId() == 17; }));
  }

  RecordingNetGame game;
  kestrtest::OnlineStandIn service;
  long m_clockMs = 0;
  int64_t m_peerClock = 100000;
  bool m_serverSilent = false;
};

TEST_F(OnlineRaceTest, TheServersLoadRaceStartsTheRaceAndItsSilenceEndsIt) {
  PeerProcess server(nettest::FreeUdpPort());
  CMatchingVexnet* provider = nullptr;
  ASSERT_NO_FATAL_FAILURE(ConnectToGameServer(server, &provider));
  EXPECT_TRUE(CMatchingVexnet::s_IsGameStarting);

  game.calls.clear();
  // On a busy machine the first message can go out before the device's side of the
  // connection takes messages: the server says it again until one arrives.
  bool loaded = false;
  for (int attempt = 0; attempt < 3 && !loaded; ++attempt) {
    server.Run("loadrace 17 0");
    loaded = FramesUntil(server, [&] { return game.Count("SetCurrentMenu(24)") >= 1; }, 10);
  }
  ASSERT_TRUE(loaded);

  // The race runs (the racing menu shown) and the server's car states come; then the
  // server falls silent.
  game.stateName = "GS_Race";
  game.loaded = true;
  game.menu = NetworkManager::MENU_RACING;
  server.Run("carstate 17");
  ASSERT_TRUE(FramesUntil(server, [&] { return Net().m_lastCarStateTime > 0; }));
  const long lastState = Net().m_lastCarStateTime;
  EXPECT_TRUE(GetConnectionMgr()->IsConnected(1));
  EXPECT_EQ(0, game.Count("PauseRace"));
  server.Run("silent");
  m_serverSilent = true;
  // 40 s of silence is not yet too long (the next frame adds its 63 ms).
  m_clockMs += lastState + 40000 - 63 - NetworkManager::ClockMs();
  Frame(server);
  EXPECT_EQ(0, game.Count("PauseRace"));
  EXPECT_TRUE(GetConnectionMgr() != nullptr && GetConnectionMgr()->IsConnected(1));
  Frame(server);
  EXPECT_EQ(std::vector<std::string>{"PauseRace(12)"}, game.Calls("PauseRace"));
  EXPECT_EQ(CMatching::MATCHING_PROVIDER_NONE, CMatching::GetMatchingProvider());
  EXPECT_FALSE(GetConnectionMgr() != nullptr && GetConnectionMgr()->IsConnected(1));
}

}  // namespace

namespace {

// The server's "syncstate" line: the open point's id, released, held, the reached indices.
std::string SyncState(PeerProcess& server) {
  const std::vector<std::string> lines = server.Run("syncstate");
  return lines.empty() ? std::string() : lines[0];
}

TEST_F(OnlineRaceTest, TheRaceStartWaitsAtTheServersSyncPointAndGoesOnWhenItReleasesIt) {
  PeerProcess server(nettest::FreeUdpPort());
  CMatchingVexnet* provider = nullptr;
  ASSERT_NO_FATAL_FAILURE(ConnectToGameServer(server, &provider));
  // The race state registers the car states and the sync points as it reads the track.
  Net().RegisterDataStream();
  bool loaded = false;
  for (int attempt = 0; attempt < 3 && !loaded; ++attempt) {
    server.Run("loadrace 17 0");
    loaded = FramesUntil(server, [&] { return game.Count("SetCurrentMenu(24)") >= 1; }, 10);
  }
  ASSERT_TRUE(loaded);

  // The race start page asks every frame; the server releases the point once this device
  // (member index 1) has reached it, and closes it once the device has passed.
  CSyncPointManager* sync = GetSyncPointMgr();
  ASSERT_TRUE(FramesUntil(server, [&] { return sync->TestSyncPoint(CSyncPointManager::SYNC_POINT_RACE_START, 0xFFFFFFFFu); }))
      << SyncState(server);
  EXPECT_TRUE(FramesUntil(server, [&] { return SyncState(server) == "syncstate 0 0 held 0 reached"; })) << SyncState(server);
}

}  // namespace
