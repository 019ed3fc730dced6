// Rooms of two and three library instances in their own processes over loopback, with
// sequenced packets, reliable messages and sync points, and the network emulation on
// (seeded) where the traffic should suffer. Each process has its own scripted clock; the
// test steps them together, 63 ms a frame, and waits only for answers.
#include "PeerProcess.h"
#include "support/net/NetLoopback.h"

#include <gtest/gtest.h>

#include <csignal>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Drives each library instance by sending text commands to its PeerProcess and comparing the
// answer lines. The PeerRoom fixture builds the room, either by direct connections (Start) or by
// search and join (StartRoom), and one of the two has to run before a test sends traffic. After
// that a test alternates Step, which moves the shared scripted clock, with Collect or a query,
// until a condition holds or a step limit ends the loop. Messages pile up in m_received by type
// and peer index, and tests compare them with the ids that MemberOf derives from that index.
bool Contains(const std::vector<std::string>& lines, const std::string& wanted) {
  for (const std::string& line : lines) {
    if (line == wanted) return true;
  }
  return false;
}

// One answer line of the "recv" command, its fields in the order they stand on the line after the
// leading word.
struct Received {
  int sender;
  int serial;
  int word0;
  int word1;
};

class PeerRoom : public ::testing::Test {
 protected:
  void SetUp() override { std::signal(SIGPIPE, SIG_IGN); }  // a killed peer's pipe

  // Member id of peer i: the server is 1, clients 17, 33, ...
  static int MemberOf(size_t peer) { return peer == 0 ? 1 : static_cast<int>(1 + 16 * peer); }

  // Starts the server and connects the clients one by one; packets and messaging on all.
  void Start(size_t count, bool online) {
    // All peers of a test are given this one port.
    const unsigned port = nettest::FreeUdpPort();
    for (size_t i = 0; i < count; ++i) {
      m_peers.emplace_back(new PeerProcess(port));
      m_peers.back()->Run("wifi 127.0.0.1");
      m_peers.back()->Run("clock " + std::to_string(m_clock));
      if (online) m_peers.back()->Run("online");
    }
    const std::vector<std::string> listen = m_peers[0]->Run("listen");
    ASSERT_EQ(1u, listen.size());
    std::istringstream words(listen[0]);
    std::string word;
    unsigned udp = 0;
    words >> word >> udp;
    // Grows by one id per connected client and goes to the server only: "room 1 17" after the
    // first client, "room 1 17 33" after the second.
    std::string room = "room 1";
    for (size_t i = 1; i < count; ++i) {
      ASSERT_EQ(std::vector<std::string>{"connect 0"}, m_peers[i]->Run("connect 1 " + std::to_string(udp) + " 0"));
      bool client = false, server = false;
      for (int step = 0; step < 300 && !(client && server); ++step) {
        Step();
        // The two ends may report the connection in different steps, so each flag stays set once
        // seen. The short circuit also stops asking that end for its events.
        client = client || Contains(m_peers[i]->Run("events"), "event 0x600001 1");
        server = server || Contains(m_peers[0]->Run("events"), "event 0x600001 " + std::to_string(MemberOf(i)));
      }
      ASSERT_TRUE(client && server) << "client " << i;
      room += " " + std::to_string(MemberOf(i));
      m_peers[0]->Run(room);
    }
    for (auto& peer : m_peers) peer->Run("drain");
    Step();
    for (auto& peer : m_peers) peer->Run("packets");
  }

  // The same room made by the local-network provider: the server creates it, the others
  // find it by broadcast and join; member ids come from the server (1, 17, 33, ...).
  void StartRoom(size_t count, bool online) {
    const unsigned port = nettest::FreeUdpPort();
    for (size_t i = 0; i < count; ++i) {
      m_peers.emplace_back(new PeerProcess(port));
      m_peers.back()->Run("wifi 127.0.0.1");
      m_peers.back()->Run("clock " + std::to_string(m_clock));
      if (online) m_peers.back()->Run("online");
      m_peers.back()->Run("provider 1 6");
      m_peers.back()->Run("frame");
    }
    // The clients can only find the room once it exists, so the server creates it before any of
    // them searches.
    ASSERT_EQ(std::vector<std::string>{"create 0"}, m_peers[0]->Run("create 1 0"));
    for (size_t i = 1; i < count; ++i) {
      m_peers[i]->Run("search");
      std::string room;
      for (int step = 0; step < 300 && room.empty(); ++step) {
        Step();
        // Cuts out the second word: the id starts at index 5, behind "room ", and runs to the next
        // space. In "room 12ab host 1" that space is at index 9, which gives "12ab". If several
        // rooms are listed, the last one wins.
        for (const std::string& line : m_peers[i]->Run("rooms")) room = line.substr(5, line.find(' ', 5) - 5);
      }
      ASSERT_FALSE(room.empty()) << "client " << i;
      m_peers[i]->Run("join " + room);
      const std::string self = "self " + std::to_string(MemberOf(i)) + " server 1";
      bool joined = false;
      for (int step = 0; step < 300 && !joined; ++step) {
        Step();
        joined = Contains(m_peers[i]->Run("members"), self);
      }
      ASSERT_TRUE(joined) << "client " << i;
    }
    // A client that has joined does not prove that the server lists it yet, so the server's list
    // is awaited too. For three peers it must read exactly "members 1 17 33", ids ascending.
    std::string members = "members";
    for (size_t i = 0; i < count; ++i) members += " " + std::to_string(MemberOf(i));
    for (int step = 0; step < 300 && !Contains(m_peers[0]->Run("members"), members); ++step) Step();
    ASSERT_TRUE(Contains(m_peers[0]->Run("members"), members));
    for (auto& peer : m_peers) peer->Run("packets");
  }

  // Every peer takes the frame, then reads what the frame sent it before the next one, so
  // a busy machine delays no datagram by frames.
  void Step() {
    m_clock += 63;
    // A killed peer leaves an empty pointer in its slot instead of being erased, so the other
    // indices, and the member ids computed from them, stay valid.
    for (auto& peer : m_peers) {
      if (peer) peer->Run("step " + std::to_string(m_clock));
    }
    for (auto& peer : m_peers) {
      if (peer) peer->Run("drain");
    }
  }

  // Collects the unhandled messages of the type on every live peer.
  void Collect(const std::string& type) {
    for (size_t i = 0; i < m_peers.size(); ++i) {
      if (!m_peers[i]) continue;
      for (const std::string& line : m_peers[i]->Run("recv " + type)) {
        std::istringstream words(line);
        std::string word;
        // Zeroed first, so that words missing at the end of a line read as 0.
        Received message{};
        words >> word >> message.sender >> message.serial >> message.word0 >> message.word1;
        m_received[type][i].push_back(message);
      }
    }
  }

  // An empty answer to "sq" counts as an empty queue; killed peers are skipped.
  bool QueuesEmpty() {
    for (auto& peer : m_peers) {
      if (peer && !peer->Run("sq").empty()) return false;
    }
    return true;
  }

  std::vector<std::unique_ptr<PeerProcess>> m_peers;
  // Message type, then peer index, then messages in order of arrival. Nothing clears it during a
  // test, so counts cover the whole run.
  std::map<std::string, std::map<size_t, std::vector<Received>>> m_received;
  long m_clock = 100000;
};

struct Conditions {
  const char* name;
  size_t peers;
  std::string command;  // the emulation command, with a seed appended per peer
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const Conditions& conditions, std::ostream* out) { *out << conditions.name; }

// PeerRoom already derives from Test, so only the parameter interface is added; TEST_F and TEST_P
// can then share the fixture.
class PeerRoomReliable : public PeerRoom, public ::testing::WithParamInterface<Conditions> {};

}  // namespace

TEST_P(PeerRoomReliable, FiveHundredMessagesFromEachMemberArriveExactlyOnce) {
  const Conditions& conditions = GetParam();
  Start(conditions.peers, false);
  // Each peer gets a different seed (41, 42, 43), so they do not all run the same emulated
  // sequence.
  for (size_t i = 0; i < m_peers.size(); ++i) m_peers[i]->Run(conditions.command + " " + std::to_string(41 + i));
  for (auto& peer : m_peers) peer->Run("msgs 500");
  const size_t expected = 500 * (conditions.peers - 1);
  auto AllArrived = [&] {
    for (size_t i = 0; i < m_peers.size(); ++i) {
      // Tests for "fewer than", not "different from": a surplus message lets the loop end and is
      // then reported by the exact counts below.
      if (m_received["MsgTotalTime"][i].size() < expected) return false;
    }
    return true;
  };
  int steps = 0;
  // Waiting for the queues as well as the arrivals keeps collecting while anything is still
  // outstanding, so a late repeat is counted. The limit of 6000 steps is 378 s of scripted time.
  for (; steps < 6000 && !(AllArrived() && QueuesEmpty()); ++steps) {
    Step();
    Collect("MsgTotalTime");
  }
  for (size_t receiver = 0; receiver < m_peers.size(); ++receiver) {
    // A multiset keeps repeats. Its size and the number of distinct values must both be 500: with
    // one message lost and another doubled the size is still 500, but only 499 values differ.
    std::map<int, std::multiset<int>> bySender;
    for (const Received& message : m_received["MsgTotalTime"][receiver]) {
      EXPECT_EQ(message.sender, message.word0);
      bySender[message.sender].insert(message.word1);
    }
    EXPECT_EQ(0u, bySender.count(MemberOf(receiver))) << "a member received its own message";
    for (size_t sender = 0; sender < m_peers.size(); ++sender) {
      if (sender == receiver) continue;
      const std::multiset<int>& got = bySender[MemberOf(sender)];
      EXPECT_EQ(500u, got.size()) << "receiver " << receiver << " sender " << sender;
      EXPECT_EQ(500u, std::set<int>(got.begin(), got.end()).size());
    }
  }
  EXPECT_TRUE(QueuesEmpty());
  RecordProperty("frames", steps);
}

// The last argument makes the parameter's name the suffix of the test name, so names must be
// unique and contain only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Emulated, PeerRoomReliable,
                         ::testing::Values(Conditions{"TwoPreset2", 2, "emul 2 3"}, Conditions{"ThreePreset2", 3, "emul 2 3"},
                                           Conditions{"TwoPreset3", 2, "emul 3 3"}, Conditions{"ThreePreset3", 3, "emul 3 3"},
                                           Conditions{"TwoLossy", 2, "emulset 30 10 10"},
                                           Conditions{"ThreeLossy", 3, "emulset 30 10 10"}),
                         [](const ::testing::TestParamInfo<Conditions>& info) { return std::string(info.param.name); });

TEST_F(PeerRoom, LoopbackMessagesReachTheirCreatorOthersDoNot) {
  Start(3, false);
  for (size_t i = 0; i < m_peers.size(); ++i) m_peers[i]->Run("emul 2 3 " + std::to_string(7 + i));
  m_peers[1]->Run("control");
  m_peers[1]->Run("lap");
  // The queues could be empty before the messages have entered them, so at least 21 steps run
  // before an empty queue may end the loop.
  for (int step = 0; step < 3000 && !(step > 20 && QueuesEmpty()); ++step) {
    Step();
    Collect("MsgCarControl");
    Collect("MsgSetLap");
  }
  for (size_t i = 0; i < m_peers.size(); ++i) {
    ASSERT_EQ(1u, m_received["MsgCarControl"][i].size()) << "peer " << i;
    EXPECT_EQ(17, m_received["MsgCarControl"][i][0].sender);
    EXPECT_EQ(17, m_received["MsgCarControl"][i][0].word0);
    // The creator is peer 1, member 17: it receives its own MsgCarControl like the others do, but
    // not its own MsgSetLap.
    EXPECT_EQ(i == 1 ? 0u : 1u, m_received["MsgSetLap"][i].size()) << "peer " << i;
  }
}

TEST_F(PeerRoom, UnreliableMessageGoesOutInTheRoundOfItsFrame) {
  Start(2, false);
  m_peers[1]->Run("unreliable");
  for (int step = 0; step < 20; ++step) {
    Step();
    Collect("MsgPeerUnreliable");
  }
  ASSERT_EQ(1u, m_received["MsgPeerUnreliable"][0].size());
  EXPECT_EQ(17, m_received["MsgPeerUnreliable"][0][0].word0);
  EXPECT_TRUE(QueuesEmpty());
}

TEST_F(PeerRoom, SyncPointReleasesClientsFirstAndTheHostLast) {
  Start(3, true);
  // Holds the step at which each peer passed, -1 while it has not.
  std::vector<int> passed(m_peers.size(), -1);
  for (int step = 0; step < 400; ++step) {
    Step();
    for (size_t i = 0; i < m_peers.size(); ++i) {
      // A peer that has passed is not asked again, since a further request would be a new wait at
      // the point.
      if (passed[i] >= 0) continue;
      if (Contains(m_peers[i]->Run("syncpoint 1 ffffffff"), "pass 1")) passed[i] = step;
    }
    if (passed[0] >= 0) break;
  }
  // These come before the comparisons because a client still at -1 would satisfy "host later than
  // client" without ever having passed.
  ASSERT_GE(passed[1], 0);
  ASSERT_GE(passed[2], 0);
  ASSERT_GE(passed[0], 0);
  // Strictly greater: passing in the same step as a client counts as a failure, so the host has to
  // be at least one frame later.
  EXPECT_GT(passed[0], passed[1]);
  EXPECT_GT(passed[0], passed[2]);
  // Closed: once the host's state has arrived, a client asking again waits for the host
  // to open it anew.
  for (int step = 0; step < 10; ++step) Step();
  EXPECT_TRUE(Contains(m_peers[1]->Run("syncpoint 1 ffffffff"), "pass 0"));
}

TEST_F(PeerRoom, MemberKilledMidSyncDoesNotBlockTheOthers) {
  StartRoom(3, true);
  for (int step = 0; step < 30; ++step) {
    Step();
    // Peer 2 never asks for the point, so the two that do must be held for all 30 steps.
    for (size_t i = 0; i < 2; ++i) EXPECT_TRUE(Contains(m_peers[i]->Run("syncpoint 1 ffffffff"), "pass 0"));
  }
  m_peers[2]->Run("kill");
  m_peers[2].reset();
  // The host's matching drops the member once its connection times out.
  std::vector<int> passed(2, -1);
  for (int step = 0; step < 1000 && passed[0] < 0; ++step) {
    Step();
    for (size_t i = 0; i < 2; ++i) {
      if (passed[i] < 0 && Contains(m_peers[i]->Run("syncpoint 1 ffffffff"), "pass 1")) passed[i] = step;
    }
  }
  EXPECT_GE(passed[1], 0);
  // This also proves that the host passed at all: had it run into the step limit it would still be
  // -1, which is not greater than the client's step.
  EXPECT_GT(passed[0], passed[1]);
}
