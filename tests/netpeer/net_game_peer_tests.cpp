// Two game peers (net_game_peer: the network manager over the real network core and the
// local-network provider, with recording doubles for the race state, cars and movies) on
// loopback: a room created, found and joined with the lobby slots drawn, the race loaded
// with its grid and the host's AI cars, the start's sync point, car states in both directions,
// both finishes in both tables, and the AI host killed.
#include "PeerProcess.h"
#include "support/net/NetLoopback.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

bool Has(const std::vector<std::string>& lines, const std::string& prefix) {
  for (const std::string& line : lines)
    if (line.compare(0, prefix.size(), prefix) == 0) return true;
  return false;
}

int CountOf(const std::vector<std::string>& lines, const std::string& prefix) {
  int count = 0;
  for (const std::string& line : lines)
    if (line.compare(0, prefix.size(), prefix) == 0) ++count;
  return count;
}

class GamePeers : public ::testing::Test {
 protected:
  void SetUp() override {
    std::signal(SIGPIPE, SIG_IGN);
    const unsigned port = nettest::FreeUdpPort();
    for (int i = 0; i < 2; ++i) {
      m_peers.emplace_back(new PeerProcess(port));
      m_peers[i]->Run("wifi 127.0.0.1");
      m_peers[i]->Run("clock " + std::to_string(m_clock));
      m_peers[i]->Run("init");
    }
    for (int i = 0; i < 3; ++i) Step();
  }

  void Step() {
    m_clock += 63;
    for (auto& peer : m_peers)
      if (peer) peer->Run("step " + std::to_string(m_clock));
    for (auto& peer : m_peers)
      if (peer) peer->Run("drain");
    for (size_t i = 0; i < m_peers.size(); ++i)
      if (m_peers[i])
        for (const std::string& line : m_peers[i]->Run("calls")) m_calls[i].push_back(line);
  }

  bool StepUntil(const std::function<bool()>& condition, int frames = 400) {
    for (int i = 0; i < frames; ++i) {
      if (condition()) return true;
      Step();
    }
    return condition();
  }

  // Host 0 creates a room with AI fill on track 0, guest 1 finds it and joins; both see
  // both players with their cars.
  std::string Dump() {
    std::string text;
    for (size_t i = 0; i < m_peers.size(); ++i) {
      if (!m_peers[i]) continue;
      text += "peer " + std::to_string(i) + ":";
      for (const std::string& line : m_peers[i]->Run("players")) text += " [" + line + "]";
      for (const std::string& line : m_calls[i]) text += " {" + line + "}";
      text += "\n";
    }
    return text;
  }

  void MeetInALobby() {
    m_peers[0]->Run("create 0 1");
    Step();
    m_peers[1]->Run("search");
    ASSERT_TRUE(StepUntil([&] { return Has(m_peers[1]->Run("rooms"), "room 0 "); }));
    m_peers[1]->Run("join 0");
    ASSERT_TRUE(StepUntil([&] {
      for (auto& peer : m_peers) {
        int known = 0;
        for (const std::string& line : peer->Run("players")) {
          std::istringstream words(line);
          std::string word, name;
          int id = 0, car = -1;
          words >> word >> id >> name >> car;
          if (word == "player" && car >= 0) ++known;
        }
        if (known != 2) return false;
      }
      return true;
    })) << Dump();
  }

  std::vector<std::string> Remote(size_t peer) { return m_peers[peer]->Run("remote"); }

  long m_clock = 100000;
  std::vector<std::unique_ptr<PeerProcess>> m_peers;
  std::vector<std::string> m_calls[2];
};

}  // namespace

TEST_F(GamePeers, CreateSearchJoinAndRaceWithStatesBothWaysAndOneTable) {
  MeetInALobby();
  // The guest entered the lobby and both drew the occupied slots with the other's name.
  EXPECT_TRUE(Has(m_calls[1], "call gotoLobby()"));
  EXPECT_TRUE(Has(m_calls[0], "call Multiplayer_changeSlot(1,false,"));
  EXPECT_TRUE(Has(m_calls[1], "call Multiplayer_changeSlot(0,false,"));

  m_peers[0]->Run("seed 1");
  m_peers[0]->Run("load");
  // The host loads through its own message, delivered to it too.
  ASSERT_TRUE(StepUntil([&] { return Has(m_calls[0], "call SetCurrentMenu(24)") && Has(m_calls[1], "call SetCurrentMenu(24)"); }));
  // The same grid and four AI cars, with the same cars, on both.
  const std::vector<std::string> hostPlayers = m_peers[0]->Run("players");
  const std::vector<std::string> guestPlayers = m_peers[1]->Run("players");
  EXPECT_EQ(CountOf(hostPlayers, "aicar "), 4);
  std::vector<std::string> hostAI, guestAI;
  for (const std::string& line : hostPlayers)
    if (line.compare(0, 6, "aicar ") == 0) hostAI.push_back(line);
  for (const std::string& line : guestPlayers)
    if (line.compare(0, 6, "aicar ") == 0) guestAI.push_back(line);
  EXPECT_EQ(hostAI, guestAI);
  EXPECT_EQ(m_peers[0]->Run("host"), std::vector<std::string>{"host 1"});
  EXPECT_EQ(m_peers[1]->Run("host"), std::vector<std::string>{"host 0"});

  for (auto& peer : m_peers) peer->Run("race");
  // Sync point 1 passes on both, and its arrival arms the silence watch.
  for (auto& peer : m_peers) peer->Run("sync");
  ASSERT_TRUE(StepUntil([&] {
    return m_peers[0]->Run("synced")[0] == "synced 1 watch 1" && m_peers[1]->Run("synced")[0] == "synced 1 watch 1";
  }));
  m_peers[0]->Run("pos 5");
  m_peers[1]->Run("pos 7");
  ASSERT_TRUE(StepUntil([&] {
    const std::vector<std::string> a = Remote(0), b = Remote(1);
    return Has(a, "remote ") && a[0].substr(a[0].rfind(' ')) == " 7" && Has(b, "remote ") &&
           b[0].substr(b[0].rfind(' ')) == " 5" && Has(b, "ai 0 1005");
  }));
  // A changed member is seen within two rounds of the 300 ms state timer.
  m_peers[0]->Run("pos 9");
  int frames = 0;
  while (frames < 20) {
    Step();
    ++frames;
    const std::vector<std::string> b = Remote(1);
    if (Has(b, "remote ") && b[0].substr(b[0].rfind(' ')) == " 9") break;
  }
  EXPECT_LE(frames * 63, 2 * 300 + 63 * 2);

  m_peers[0]->Run("finish 61000");
  m_peers[1]->Run("finish 60000");
  ASSERT_TRUE(StepUntil([&] {
    const std::vector<std::string> a = m_peers[0]->Run("result");
    return CountOf(a, "row ") >= 2 && a[0].find(" 60000 ") != std::string::npos &&
           m_peers[1]->Run("result")[1].find(" 61000 ") != std::string::npos;
  }));
  std::vector<std::string> hostRows = m_peers[0]->Run("result"), guestRows = m_peers[1]->Run("result");
  EXPECT_EQ(hostRows, guestRows);
  EXPECT_TRUE(Has(m_calls[0], "call 13:ShowLobbyButton(true)"));
}

TEST_F(GamePeers, TheRaceViewOfALanRoomOfTwoIsTheManagers) {
  MeetInALobby();
  const std::string hostView = m_peers[0]->Run("view")[0], guestView = m_peers[1]->Run("view")[0];
  EXPECT_EQ(hostView.substr(0, 23), "view multi 1 players 2 ");
  EXPECT_EQ(guestView.substr(0, 23), "view multi 1 players 2 ");
  EXPECT_NE(hostView, guestView);  // each peer answers its own member id
  m_peers[0]->Run("seed 1");
  m_peers[0]->Run("load");
  ASSERT_TRUE(StepUntil([&] { return Has(m_calls[1], "call SetCurrentMenu(24)"); }));
  for (auto& peer : m_peers) peer->Run("race");
  for (auto& peer : m_peers) peer->Run("sync");
  ASSERT_TRUE(StepUntil([&] { return m_peers[0]->Run("synced")[0] == "synced 1 watch 1"; }));
  // The finish goes out as the race's end sends it: both tables count both, in order.
  m_peers[1]->Run("finish 60000");
  m_peers[0]->Run("finish 61000");
  ASSERT_TRUE(StepUntil([&] {
    return m_peers[0]->Run("view")[0].find(" finishers 2 position 2") != std::string::npos &&
           m_peers[1]->Run("view")[0].find(" finishers 2 position 1") != std::string::npos;
  })) << m_peers[0]->Run("view")[0] << " / " << m_peers[1]->Run("view")[0];
}

TEST_F(GamePeers, WhenTheAIHostIsKilledTheOtherTakesTheAICars) {
  MeetInALobby();
  m_peers[0]->Run("load");
  ASSERT_TRUE(StepUntil([&] { return Has(m_calls[0], "call SetCurrentMenu(24)") && Has(m_calls[1], "call SetCurrentMenu(24)"); }));
  for (auto& peer : m_peers) peer->Run("race");
  Step();
  m_peers[0]->Run("kill");
  m_peers[0].reset();
  ASSERT_TRUE(StepUntil([&] { return m_peers[1]->Run("host") == std::vector<std::string>{"host 1"}; }, 800));
  EXPECT_EQ(CountOf(m_calls[1], "call SetAIControl("), 4);
  EXPECT_TRUE(Has(m_calls[1], "call PlayerDisconnected("));
}
