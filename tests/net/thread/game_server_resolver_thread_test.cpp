// The game server's host name is resolved on a worker thread: frames go on while the
// lookup is held, the frame after its answer connects member 1, a failed lookup connects
// nothing, and a newer announcement wins over an answer still outstanding. The real
// resolver answers "localhost" from the host's own tables.
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <condition_variable>
#include <mutex>
#include <string>

#include "net/connection/CConnectionManager.h"
#include "net/vexnet/DedicatedServer.h"
#include "net/vexnet/VexnetFixture.h"

namespace {

using kestrtest::LobbyWriter;

// A resolver the test holds until it lets the answer go.
struct HeldResolver {
  std::mutex mutex;
  std::condition_variable changed;
  bool released = false;
  bool entered = false;
  bool done = false;
  std::string asked;
  uint32_t answer = 0;
  bool resolves = true;
};
HeldResolver* g_held = nullptr;

bool heldResolve(const char* host, uint32_t* address) {
  std::unique_lock<std::mutex> hold(g_held->mutex);
  g_held->asked = host;
  g_held->entered = true;
  g_held->changed.notify_all();
  g_held->changed.wait(hold, [] { return g_held->released; });
  *address = g_held->answer;
  g_held->done = true;
  g_held->changed.notify_all();
  return g_held->resolves;
}

class GameServerResolverTest : public VexnetTest {
 protected:
  void SetUp() override {
    VexnetTest::SetUp();
    g_held = &m_held;
  }
  void TearDown() override {
    Release();
    // A worker that entered the held resolver is done with it before it goes.
    std::unique_lock<std::mutex> hold(m_held.mutex);
    m_held.changed.wait(hold, [this] { return !m_held.entered || m_held.done; });
    hold.unlock();
    VexnetTest::TearDown();
  }
  void Release() {
    std::lock_guard<std::mutex> hold(m_held.mutex);
    m_held.released = true;
    m_held.changed.notify_all();
  }
  void WaitEntered() {
    std::unique_lock<std::mutex> hold(m_held.mutex);
    m_held.changed.wait(hold, [this] { return m_held.entered; });
  }
  void Announce(const char* host) { Deliver(50, LobbyWriter().Text(host).Short(7000).Short(7001).Int(0)); }
  CNetworkId Connected() { return GetConnectionMgr()->GetMemberNetworkId(1); }

  HeldResolver m_held;
};

TEST_F(GameServerResolverTest, FramesGoOnWhileTheLookupIsHeld) {
  net::SetGameServerResolver(heldResolve);
  m_held.answer = inet_addr("10.9.8.7");
  Announce("game.example");
  WaitEntered();
  EXPECT_EQ("game.example", m_held.asked);
  // The lookup is held on the worker: every frame returns without a connection.
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_TRUE(Connected().IsEmpty());
  EXPECT_TRUE(net::GameServerResolutionPending());
  EXPECT_TRUE(CMatchingVexnet::s_IsGameStarting);
  Release();
  EXPECT_TRUE(nettest::WaitUntil([this] {
    Frame();
    return !Connected().IsEmpty();
  }));
  EXPECT_EQ(net::GameServerNetworkId(inet_addr("10.9.8.7"), 7000, 7001), Connected());
  EXPECT_FALSE(net::GameServerResolutionPending());
}

TEST_F(GameServerResolverTest, AnUnresolvableHostConnectsNothing) {
  net::SetGameServerResolver(heldResolve);
  m_held.resolves = false;
  Announce("nowhere.invalid");
  Release();
  EXPECT_TRUE(nettest::WaitUntil([this] {
    Frame();
    return !net::GameServerResolutionPending();
  }));
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_TRUE(Connected().IsEmpty());
  EXPECT_FALSE(net::GameServerResolutionPending());
}

TEST_F(GameServerResolverTest, ANewerAnnouncementWinsOverAnOutstandingLookup) {
  net::SetGameServerResolver(heldResolve);
  m_held.answer = inet_addr("10.9.8.7");
  Announce("old.example");
  WaitEntered();
  Announce("10.0.0.5");
  EXPECT_EQ(inet_addr("10.0.0.5"), Connected().m_udpAddress);
  Release();
  for (int i = 0; i < 50; ++i) Frame();
  EXPECT_EQ(inet_addr("10.0.0.5"), Connected().m_udpAddress);
}

TEST_F(GameServerResolverTest, ThePlatformResolverAnswersLocalhost) {
  Announce("localhost");
  EXPECT_TRUE(nettest::WaitUntil([this] {
    Frame();
    return !Connected().IsEmpty();
  }));
  EXPECT_EQ(nettest::Loopback(), Connected().m_udpAddress);
  EXPECT_EQ(nettest::Loopback(), Connected().m_tcpAddress);
}

}  // namespace
