// Rooms of the local-network provider between net_peer processes on loopback: discovery
// by broadcast on one discovery port per test, joining, the full mesh, the room-full
// refusal, hidden and closed rooms, and the successor taking over from a killed server.
// Every process has its own scripted clock; the test steps them together, 63 ms a frame.
#include "PeerProcess.h"
#include "support/net/NetLoopback.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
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

bool StartsWith(const std::vector<std::string>& lines, const std::string& prefix) {
  for (const std::string& line : lines) {
    if (line.compare(0, prefix.size(), prefix) == 0) return true;
  }
  return false;
}

class PeerLan : public ::testing::Test {
 protected:
  void SetUp() override {
    std::signal(SIGPIPE, SIG_IGN);
    m_port = nettest::FreeUdpPort();
  }

  PeerProcess& Add(int maximum = 6) {
    m_peers.emplace_back(new PeerProcess(m_port));
    PeerProcess& peer = *m_peers.back();
    peer.Run("wifi 127.0.0.1");
    peer.Run("clock " + std::to_string(m_clock));
    EXPECT_EQ(std::vector<std::string>{"provider 0"}, peer.Run("provider 1 " + std::to_string(maximum)));
    peer.Run("frame");  // the provider becomes active
    return peer;
  }

  void Step() {
    m_clock += 63;
    for (auto& peer : m_peers) {
      if (peer) peer->Run("step " + std::to_string(m_clock));
    }
    for (auto& peer : m_peers) {
      if (peer) peer->Run("drain");
    }
    // Player-list events live 20 frames: collect them every frame.
    for (size_t i = 0; i < m_peers.size(); ++i) {
      if (!m_peers[i]) continue;
      for (const std::string& line : m_peers[i]->Run("players")) m_players[i].insert(line);
    }
  }

  // Steps until the condition holds (false after the given frames).
  bool StepUntil(const std::function<bool()>& condition, int frames = 400) {
    for (int i = 0; i < frames; ++i) {
      if (condition()) return true;
      Step();
    }
    return condition();
  }

  // Collects matching events per peer (kept across calls).
  const std::vector<std::string>& Events(size_t peer) {
    for (const std::string& line : m_peers[peer]->Run("mevents")) m_events[peer].push_back(line);
    return m_events[peer];
  }

  bool HasEvent(size_t peer, const std::string& line) { return Contains(Events(peer), line); }

  void Create(size_t peer, bool visible) {
    ASSERT_EQ(std::vector<std::string>{"create 0"}, m_peers[peer]->Run(std::string("create ") + (visible ? "1" : "0") + " 4"));
  }

  // Searches until the room of the given member count is listed; answers its id.
  std::string FindRoom(size_t peer, int count) {
    m_peers[peer]->Run("search");
    std::string found;
    StepUntil([&] {
      for (const std::string& line : m_peers[peer]->Run("rooms")) {
        std::istringstream words(line);
        std::string word, id, host;
        int members = 0;
        words >> word >> id >> host >> members;
        if (members == count) {
          found = id;
          m_lastHost = host;
          return true;
        }
      }
      return false;
    });
    return found;
  }

  void Join(size_t peer, const std::string& room) {
    ASSERT_EQ(std::vector<std::string>{"join 0"}, m_peers[peer]->Run("join " + room));
  }

  // Every live peer's state, members and events, for failure messages.
  std::string Dump() {
    std::string text;
    for (size_t i = 0; i < m_peers.size(); ++i) {
      if (!m_peers[i]) continue;
      text += "peer " + std::to_string(i) + ":";
      for (const std::string& line : m_peers[i]->Run("state")) text += " [" + line + "]";
      for (const std::string& line : Members(i)) text += " [" + line + "]";
      for (const std::string& line : Events(i)) text += " [" + line + "]";
      for (const std::string& line : m_peers[i]->Run("players")) text += " [" + line + "]";
      text += "\n";
    }
    return text;
  }

  std::vector<std::string> Members(size_t peer) { return m_peers[peer]->Run("members"); }

  unsigned m_port = 0;
  long m_clock = 100000;
  std::string m_lastHost;
  std::vector<std::unique_ptr<PeerProcess>> m_peers;
  std::map<size_t, std::vector<std::string>> m_events;
  std::map<size_t, std::set<std::string>> m_players;
};

}  // namespace

TEST_F(PeerLan, ThreePeersMeshAndTheSuccessorTakesOverFromAKilledServer) {
  for (int i = 0; i < 3; ++i) Add();
  Create(0, true);
  EXPECT_TRUE(Contains(Members(0), "self 1 server 1"));

  const std::string room = FindRoom(1, 1);
  ASSERT_FALSE(room.empty());
  EXPECT_EQ(std::string::npos, m_lastHost.find('.'));
  EXPECT_FALSE(m_lastHost.empty());
  Join(1, room);
  ASSERT_TRUE(StepUntil([&] { return Contains(Members(1), "self 17 server 1"); }));

  const std::string second = FindRoom(2, 2);
  ASSERT_FALSE(second.empty());
  Join(2, second);
  ASSERT_TRUE(StepUntil([&] { return Contains(Members(2), "self 33 server 1"); }));

  // Every member learns the others; B and C connect to each other through the directory.
  ASSERT_TRUE(StepUntil([&] {
    return HasEvent(0, "mevent 0x40000c 17") && HasEvent(0, "mevent 0x40000c 33") && HasEvent(1, "mevent 0x40000c 33") &&
           HasEvent(2, "mevent 0x40000c 17") && StartsWith(m_peers[1]->Run("state"), "conn 33 4") &&
           StartsWith(m_peers[2]->Run("state"), "conn 17 4");
  })) << Dump();
  for (size_t peer = 0; peer < 3; ++peer) {
    EXPECT_TRUE(StepUntil([&] { return Contains(Members(peer), "members 1 17 33"); })) << "peer " << peer;
  }
  // The player list reaches everyone: three active players; each owner saw its own. The
  // server's player comes first; the clients' take the next ids in the order their requests
  // arrive, which the network decides.
  auto MemberOf = [](size_t owner) { return owner == 0 ? 1 : static_cast<int>(1 + 16 * owner); };
  // The id of the member's player as peer 0 lists it, or -1.
  auto PlayerOf = [&](int member) {
    for (const std::string& line : m_players[0]) {
      int id = -1, owner = -1;
      if (std::sscanf(line.c_str(), "player %d %d", &id, &owner) == 2 && owner == member) return id;
    }
    return -1;
  };
  auto PlayersSeen = [&] {
    for (size_t peer = 0; peer < 3; ++peer) {
      for (int id = 0; id < 3; ++id) {
        if (m_players[peer].count("pevent 0x300000 " + std::to_string(id)) == 0) return false;
      }
      // A name already taken gets " (" + ('0' + member id) + ")".
      for (size_t owner = 0; owner < 3; ++owner) {
        const int member = MemberOf(owner);
        if (PlayerOf(member) < 0 || (owner == 0 && PlayerOf(member) != 0)) return false;
        const std::string prefix = "player " + std::to_string(PlayerOf(member)) + " " + std::to_string(member) + " 3 ";
        const std::string suffix = owner == 0 ? "" : std::string(" (") + static_cast<char>('0' + member) + ")";
        bool found = false;
        for (const std::string& line : m_players[peer]) {
          found = found || (line.compare(0, prefix.size(), prefix) == 0 && line.size() >= suffix.size() &&
                            line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0 &&
                            line.find(" (") == (owner == 0 ? std::string::npos : line.size() - suffix.size()));
        }
        if (!found) return false;
      }
    }
    return true;
  };
  EXPECT_TRUE(StepUntil(PlayersSeen)) << Dump();
  for (size_t owner = 0; owner < 3; ++owner)
    EXPECT_EQ(1u, m_players[owner].count("pevent 0x300001 " + std::to_string(PlayerOf(MemberOf(owner))))) << owner;
  EXPECT_TRUE(HasEvent(1, "mevent 0x400008 0"));

  // The server vanishes without a word: B, the successor, becomes server 17 and tells C.
  m_peers[0]->Run("kill");
  m_peers[0].reset();
  ASSERT_TRUE(StepUntil([&] { return Contains(Members(1), "self 17 server 17"); }, 800));
  ASSERT_TRUE(StepUntil([&] { return HasEvent(2, "mevent 0x400012 0") && Contains(Members(2), "self 33 server 17"); }));
  // The new server drops A's player and makes its own the host; C hears of the change.
  const std::string bHosts = "pevent 0x300004 " + std::to_string(PlayerOf(17));
  EXPECT_TRUE(StepUntil([&] { return m_players[2].count(bHosts) == 1; })) << Dump();
  EXPECT_TRUE(StepUntil([&] { return m_players[2].count("pevent 0x300003 0") == 1; })) << Dump();

  // B announces the room again; a new peer finds it and joins under B.
  Add();
  const std::string again = FindRoom(3, 2);
  ASSERT_FALSE(again.empty());
  Join(3, again);
  ASSERT_TRUE(StepUntil([&] { return Contains(Members(3), "self 49 server 17"); }));
  EXPECT_TRUE(StepUntil([&] { return HasEvent(1, "mevent 0x40000c 49"); }));
}

TEST_F(PeerLan, ARoomOfTwoRefusesTheThird) {
  for (int i = 0; i < 3; ++i) Add(2);
  Create(0, true);
  Join(1, FindRoom(1, 1));
  ASSERT_TRUE(StepUntil([&] { return Contains(Members(1), "self 17 server 1"); }));
  const std::string full = FindRoom(2, 2);
  ASSERT_FALSE(full.empty());
  Join(2, full);
  EXPECT_TRUE(StepUntil([&] { return HasEvent(2, "mevent 0x400011 0"); }));
  EXPECT_TRUE(Contains(Members(2), "self -1 server -2"));
}

TEST_F(PeerLan, HiddenRoomsAreNotListedOrDropOutAfterTwentySecondsAndClosingWithdraws) {
  for (int i = 0; i < 2; ++i) Add();
  Create(0, false);
  m_peers[1]->Run("search");
  for (int i = 0; i < 200; ++i) Step();  // three search cycles
  EXPECT_TRUE(m_peers[1]->Run("rooms").empty());
  m_peers[0]->Run("open 1");
  ASSERT_FALSE(FindRoom(1, 1).empty());
  // Hidden again: it stops answering and leaves the list 20 s after it was last heard.
  m_peers[0]->Run("hide");
  for (int i = 0; i < 300; ++i) Step();  // 18.9 s
  EXPECT_FALSE(m_peers[1]->Run("rooms").empty());
  EXPECT_TRUE(StepUntil([&] { return m_peers[1]->Run("rooms").empty(); }, 40));
  m_peers[0]->Run("open 1");
  ASSERT_FALSE(FindRoom(1, 1).empty());
  m_peers[0]->Run("close");
  EXPECT_TRUE(StepUntil([&] { return m_peers[1]->Run("rooms").empty(); }, 5));
}
