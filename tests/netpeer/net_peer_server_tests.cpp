// The game-server mode: net_peer as the online lobby's game server, server member 1 with
// protocol 1 over TCP, and two devices (net_peer clients with the online mapping) that
// connect to it over UDP and TCP. Each process has its own scripted clock; the test steps
// them together, 63 ms a frame, and waits only for answers.
#include "PeerProcess.h"
#include "support/net/NetLoopback.h"

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

bool Contains(const std::vector<std::string>& lines, const std::string& wanted) {
  for (const std::string& line : lines) {
    if (line == wanted) return true;
  }
  return false;
}

class GameServerPeer : public ::testing::Test {
 protected:
  void SetUp() override {
    std::signal(SIGPIPE, SIG_IGN);
    const unsigned port = nettest::FreeUdpPort();
    for (int i = 0; i < 3; ++i) {
      m_peers.emplace_back(new PeerProcess(port));
      m_peers.back()->Run("wifi 127.0.0.1");
      m_peers.back()->Run("clock " + std::to_string(m_clock));
    }
    const std::vector<std::string> listen = Server().Run("gameserver");
    ASSERT_EQ(1u, listen.size());
    std::istringstream words(listen[0]);
    std::string word;
    words >> word >> m_udp >> m_tcp;
    ASSERT_NE(0u, m_tcp);
  }

  PeerProcess& Server() { return *m_peers[0]; }

  // Every peer takes the frame, then reads what the frame sent it before the next one, so
  // a busy machine delays no datagram by frames.
  void Step() {
    m_clock += 63;
    for (auto& peer : m_peers) peer->Run("step " + std::to_string(m_clock));
    for (auto& peer : m_peers) peer->Run("drain");
  }

  // Device i (1 or 2) connects over UDP and TCP; answers once both sides see it connected.
  void ConnectDevice(size_t i, int expectedId) {
    PeerProcess& device = *m_peers[i];
    device.Run("tcp");
    device.Run("online");
    ASSERT_EQ(std::vector<std::string>{"connect 0"},
              device.Run("connect 1 " + std::to_string(m_udp) + " " + std::to_string(m_tcp)));
    bool client = false, server = false;
    for (int step = 0; step < 300 && !(client && server); ++step) {
      Step();
      client = client || Contains(device.Run("events"), "event 0x600001 1");
      server = server || Contains(Server().Run("events"), "event 0x600001 " + std::to_string(expectedId));
    }
    ASSERT_TRUE(client && server) << "device " << i;
    for (auto& peer : m_peers) peer->Run("drain");
    Step();
    EXPECT_TRUE(Contains(device.Run("state"), "member " + std::to_string(expectedId)));
  }

  // The unhandled messages of the type on device i as "sender word0".
  std::vector<std::string> Received(size_t i, const std::string& type) {
    std::vector<std::string> got;
    for (const std::string& line : m_peers[i]->Run("recv " + type)) {
      std::istringstream words(line);
      std::string word;
      int sender = 0, serial = 0, word0 = 0, word1 = 0;
      words >> word >> sender >> serial >> word0 >> word1;
      got.push_back(std::to_string(sender) + " " + std::to_string(word0));
    }
    return got;
  }

  std::vector<std::unique_ptr<PeerProcess>> m_peers;
  unsigned m_udp = 0;
  unsigned m_tcp = 0;
  long m_clock = 100000;
};

}  // namespace

TEST_F(GameServerPeer, DevicesGetIdsInOrderAndEachOnesMessagesReachTheOther) {
  ConnectDevice(1, 17);
  ConnectDevice(2, 33);
  for (size_t i = 1; i < 3; ++i) m_peers[i]->Run("packets");
  m_peers[1]->Run("msgs 20");
  m_peers[2]->Run("lap");
  std::vector<std::string> atSecond, atFirst;
  for (int step = 0; step < 1000 && (atSecond.size() < 20 || atFirst.empty()); ++step) {
    Step();
    for (const std::string& line : Received(2, "MsgTotalTime")) atSecond.push_back(line);
    for (const std::string& line : Received(1, "MsgSetLap")) atFirst.push_back(line);
  }
  ASSERT_EQ(20u, atSecond.size());
  for (size_t k = 0; k < atSecond.size(); ++k) EXPECT_EQ("17 17", atSecond[k]) << k;  // (own id, k)
  EXPECT_EQ(std::vector<std::string>{"33 0"}, atFirst);  // own car, lap 1
}

TEST_F(GameServerPeer, TheRaceMessagesGoToEveryDeviceWhenTold) {
  ConnectDevice(1, 17);
  ConnectDevice(2, 33);
  for (size_t i = 1; i < 3; ++i) m_peers[i]->Run("packets");
  Server().Run("loadrace 17 1 33 0");
  Server().Run("startrace 3000");
  Server().Run("syncping");
  Server().Run("carstate 17");
  // MsgLoadRace's first word: member ids 17 and 33 in its first two bytes.
  const struct {
    const char* type;
    std::string seen;
  } expected[] = {{"MsgLoadRace", "1 " + std::to_string(17 | 33 << 8)},
                  {"MsgStartRace", "1 3000"},
                  {"MsgSyncPing", "1 1"},
                  {"MsgCarState", "1 17"}};
  for (size_t device = 1; device < 3; ++device) {
    for (const auto& message : expected) {
      std::vector<std::string> got;
      for (int step = 0; step < 1000 && got.empty(); ++step) {
        Step();
        got = Received(device, message.type);
      }
      EXPECT_EQ(std::vector<std::string>{message.seen}, got) << message.type << " at device " << device;
    }
  }
}

TEST_F(GameServerPeer, ASilentServerSendsNothingMore) {
  ConnectDevice(1, 17);
  m_peers[1]->Run("packets");
  Server().Run("silent");
  Server().Run("syncping");
  for (auto& peer : m_peers) peer->Run("drain");
  // Sixty frames later nothing came: the device's connection to the server heard nothing
  // since the server fell silent.
  long before = -1;
  for (const std::string& line : m_peers[1]->Run("state")) {
    if (line.rfind("conn 1 ", 0) == 0) before = std::stol(line.substr(line.rfind(' ') + 1));
  }
  for (int step = 0; step < 60; ++step) Step();
  for (auto& peer : m_peers) peer->Run("drain");
  Step();
  EXPECT_TRUE(Received(1, "MsgSyncPing").empty());
  long after = -1;
  for (const std::string& line : m_peers[1]->Run("state")) {
    if (line.rfind("conn 1 ", 0) == 0) after = std::stol(line.substr(line.rfind(' ') + 1));
  }
  EXPECT_EQ(before, after);
}

TEST_F(GameServerPeer, TheLoadedRaceHoldsItsStartSyncPointUntilEveryDeviceReachedItAndClosesItAfter) {
  ConnectDevice(1, 17);
  ConnectDevice(2, 33);
  for (size_t i = 1; i < 3; ++i) m_peers[i]->Run("packets");
  // Before a race is loaded the server opens nothing: a device waits at the point.
  for (int step = 0; step < 20; ++step) {
    Step();
    ASSERT_TRUE(Contains(m_peers[1]->Run("syncpoint 1 ffffffff"), "pass 0"));
  }
  EXPECT_EQ(std::vector<std::string>{"syncstate 0 0 held 0 reached"}, Server().Run("syncstate"));

  Server().Run("loadrace 17 0 33 1");
  // The first device alone is kept waiting, the point open and not released.
  for (int step = 0; step < 60; ++step) {
    Step();
    ASSERT_TRUE(Contains(m_peers[1]->Run("syncpoint 1 ffffffff"), "pass 0")) << step;
  }
  EXPECT_EQ(std::vector<std::string>{"syncstate 1 0 held 1 reached 0 1"}, Server().Run("syncstate"));

  // Once the second reaches it too, both pass; the server closes the point after.
  bool passed[3] = {false, false, false};
  for (int step = 0; step < 300 && !(passed[1] && passed[2]); ++step) {
    Step();
    for (size_t i = 1; i < 3; ++i)
      if (!passed[i]) passed[i] = Contains(m_peers[i]->Run("syncpoint 1 ffffffff"), "pass 1");
  }
  ASSERT_TRUE(passed[1] && passed[2]);
  std::vector<std::string> state;
  for (int step = 0; step < 300 && state != std::vector<std::string>{"syncstate 0 0 held 0 reached"}; ++step) {
    Step();
    state = Server().Run("syncstate");
  }
  EXPECT_EQ(std::vector<std::string>{"syncstate 0 0 held 0 reached"}, state);
}
