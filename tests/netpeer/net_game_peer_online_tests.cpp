// Two game peers (net_game_peer) in one online lobby: each signs in through the online
// stand-in, whose lobby is a LobbyHub of this test on loopback TCP, so both meet the same
// rooms and members; the game server is a net_peer process in its game-server mode. The
// lobby's rooms and members (ids by position, a member leaving from the middle, a kick),
// the launch that connects both to the game server as member 1 over UDP and TCP, the names
// mapped to the network ids, the server's MsgLoadRace, the car states of packet slot 3
// that the server relays from each device to the other, and the server's silence. Every process has its own scripted
// clock; the test steps them together, 63 ms a frame, and waits only on answers.
#include "PeerProcess.h"
#include "support/net/LobbyHub.h"
#include "support/net/NetLoopback.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

bool Has(const std::vector<std::string>& lines, const std::string& wanted) {
  for (const std::string& line : lines)
    if (line == wanted) return true;
  return false;
}

bool HasPrefix(const std::vector<std::string>& lines, const std::string& prefix) {
  for (const std::string& line : lines)
    if (line.compare(0, prefix.size(), prefix) == 0) return true;
  return false;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += "[" + line + "] ";
  return text;
}

class OnlinePeers : public ::testing::Test {
 protected:
  void SetUp() override {
    std::signal(SIGPIPE, SIG_IGN);
    m_server.reset(new PeerProcess(nettest::FreeUdpPort(), KESTR_NET_SERVER_PEER));
    m_server->Run("wifi 127.0.0.1");
    m_server->Run("clock " + std::to_string(m_clock));
    const std::vector<std::string> listen = m_server->Run("gameserver");
    ASSERT_EQ(1u, listen.size());
    std::istringstream words(listen[0]);
    std::string word;
    words >> word >> m_udp >> m_tcp;
    ASSERT_NE(0u, m_tcp);
    m_hub.SetGameServer("127.0.0.1", static_cast<uint16_t>(m_tcp), static_cast<uint16_t>(m_udp));

    // The users type their names in lower case; the service calls them by capitalised ones.
    const char* users[2][2] = {{"ann", "Ann"}, {"bob", "Bob"}};
    for (int i = 0; i < 2; ++i) {
      m_peers.emplace_back(new PeerProcess(nettest::FreeUdpPort()));
      m_peers[i]->Run("wifi 127.0.0.1");
      m_peers[i]->Run("clock " + std::to_string(m_clock));
      m_peers[i]->Run(std::string("online ") + std::to_string(m_hub.Port()) + " " + users[i][0] + " " + users[i][1]);
    }
    ASSERT_TRUE(StepUntil([&] { return Has(A().Run("signedin"), "signedin 1") && Has(B().Run("signedin"), "signedin 1"); }));
  }

  PeerProcess& A() { return *m_peers[0]; }
  PeerProcess& B() { return *m_peers[1]; }

  // One frame of every process; the hub answers what the frames asked.
  void Step() {
    m_clock += 63;
    for (auto& peer : m_peers) peer->Run("step " + std::to_string(m_clock));
    // A silent server runs no frames: nothing it received is dispatched any more.
    if (!m_serverSilent) m_server->Run("step " + std::to_string(m_clock));
    m_hub.Pump();
    for (auto& peer : m_peers) peer->Run("drain");
    if (!m_serverSilent) m_server->Run("drain");
    for (size_t i = 0; i < m_peers.size(); ++i)
      for (const std::string& line : m_peers[i]->Run("calls")) m_calls[i].push_back(line);
  }

  bool StepUntil(const std::function<bool()>& condition, int frames = 400) {
    for (int i = 0; i < frames; ++i) {
      if (condition()) return true;
      Step();
    }
    return condition();
  }

  // The lobby member records of a peer ("member <id> <name>"), in order.
  std::vector<std::string> Members(PeerProcess& peer) {
    std::vector<std::string> members;
    for (const std::string& line : peer.Run("lobby"))
      if (line.compare(0, 7, "member ") == 0) members.push_back(line);
    return members;
  }
  std::string Me(PeerProcess& peer) {
    for (const std::string& line : peer.Run("lobby"))
      if (line.compare(0, 3, "me ") == 0) return line;
    return "";
  }

  // The room on both: A creates it (AI fill on), B finds it and joins.
  void BJoinsAnnsRoom(const std::vector<std::string>& expected) {
    B().Run("search");
    const std::string room = "room 0 Ann " + std::to_string(expected.size() - 1);
    ASSERT_TRUE(StepUntil([&] { return Has(B().Run("rooms"), room); })) << Joined(B().Run("rooms"));
    B().Run("join 0");
    ASSERT_TRUE(StepUntil([&] { return Members(A()) == expected && Members(B()) == expected; }))
        << Joined(Members(A())) << " / " << Joined(Members(B()));
  }

  long m_clock = 100000;
  unsigned m_udp = 0, m_tcp = 0;
  bool m_serverSilent = false;
  kestrtest::LobbyHub m_hub;
  std::unique_ptr<PeerProcess> m_server;
  std::vector<std::unique_ptr<PeerProcess>> m_peers;
  std::vector<std::string> m_calls[2];
};

}  // namespace

TEST_F(OnlinePeers, ALobbyOfTwoPeersKeepsItsMembersByPositionAndKicks) {
  A().Run("create 0 1");
  ASSERT_TRUE(StepUntil([&] { return Members(A()) == std::vector<std::string>{"member 0 Ann"}; }));
  ASSERT_EQ(1u, m_hub.Rooms().size());
  const int room = m_hub.Rooms()[0].id;
  // A third member the lobby plays (no process behind it) sits between the two.
  m_hub.AddMember(room, "Cy");
  ASSERT_TRUE(StepUntil([&] { return Members(A()).size() == 2; }));
  ASSERT_NO_FATAL_FAILURE(BJoinsAnnsRoom({"member 0 Ann", "member 1 Cy", "member 2 Bob"}));
  // Ids are positions: the creator is member 0 and the server; the joiner knows itself.
  EXPECT_EQ("me 0 server 0 starting 0", Me(A()));
  EXPECT_EQ("me 2 server 0 starting 0", Me(B()));

  // The member in the middle leaves: the one behind it moves up on both.
  m_hub.RemoveMember(room, "Cy");
  const std::vector<std::string> two = {"member 0 Ann", "member 1 Bob"};
  ASSERT_TRUE(StepUntil([&] { return Members(A()) == two && Members(B()) == two; }));
  EXPECT_EQ("me 1 server 0 starting 0", Me(B()));

  // Only the host may kick; the kicked peer loses its room and is told so.
  EXPECT_EQ(std::vector<std::string>{"kick 1"}, B().Run("kick 0"));
  EXPECT_EQ(std::vector<std::string>{"kick 0"}, A().Run("kick 1"));
  ASSERT_TRUE(StepUntil([&] {
    return Has(m_calls[1], "call showErrorMessage('#262211','menu_10')") &&
           Members(A()) == std::vector<std::string>{"member 0 Ann"};
  })) << Joined(m_calls[1]);
  EXPECT_TRUE(Members(B()).empty());
  // It leaves the lobby's room too, and can come back.
  ASSERT_TRUE(StepUntil([&] { return m_hub.Rooms()[0].members.size() == 1; }));
  ASSERT_NO_FATAL_FAILURE(BJoinsAnnsRoom(two));
}

TEST_F(OnlinePeers, TheLaunchConnectsBothToTheGameServerWhichLoadsTheRaceAndRelaysTheCars) {
  A().Run("create 0 1");
  ASSERT_TRUE(StepUntil([&] { return Members(A()) == std::vector<std::string>{"member 0 Ann"}; }));
  ASSERT_NO_FATAL_FAILURE(BJoinsAnnsRoom({"member 0 Ann", "member 1 Bob"}));

  // From here on the server's TCP frames (its handshake answers and member lists) go out
  // in pieces of five bytes; they arrive whole.
  m_server->Run("splitwrites");
  // The host starts: the lobby names the game server, both connect to it as member 1 and
  // it gives them 17 and 33 in the order it hears them.
  A().Run("start");
  int idA = -1, idB = -1;
  ASSERT_TRUE(StepUntil([&] {
    std::istringstream a(Me(A())), b(Me(B()));
    std::string word;
    int server = 0;
    a >> word >> idA >> word >> server;
    if (server != 1) return false;
    b >> word >> idB >> word >> server;
    return server == 1 && idA > 1 && idB > 1;
  })) << Me(A()) << " / " << Me(B());
  EXPECT_EQ(50, idA + idB);
  EXPECT_TRUE(idA == 17 || idA == 33);
  EXPECT_EQ("me " + std::to_string(idA) + " server 1 starting 1", Me(A()));
  EXPECT_EQ("me " + std::to_string(idB) + " server 1 starting 1", Me(B()));
  // One network id with a UDP and a TCP part, at the ports the lobby named.
  const std::string serverId = "serverid 3 " + std::to_string(m_udp) + " " + std::to_string(m_tcp);
  EXPECT_TRUE(StepUntil([&] { return Has(A().Run("lobby"), serverId) && Has(B().Run("lobby"), serverId); }))
      << Joined(A().Run("lobby")) << " / " << Joined(B().Run("lobby"));

  // The names each device publishes ("ann", "bob") reach the other through the server and
  // map the lobby records ("Ann", "Bob") to the network ids.
  const std::vector<std::string> mapped = {"member " + std::to_string(idA) + " Ann",
                                           "member " + std::to_string(idB) + " Bob"};
  ASSERT_TRUE(StepUntil([&] { return Members(A()) == mapped && Members(B()) == mapped; }))
      << Joined(A().Run("lobby")) << " / " << Joined(B().Run("lobby"));

  // Both players, with their cars (the peers drive car 1), on both devices.
  auto knowsBoth = [&](PeerProcess& peer) {
    int known = 0;
    for (const std::string& line : peer.Run("players")) {
      std::istringstream words(line);
      std::string word, name;
      int id = 0, car = -1;
      words >> word >> id >> name >> car;
      if (word == "player" && (id == idA || id == idB) && car == 1) ++known;
    }
    return known == 2;
  };
  ASSERT_TRUE(StepUntil([&] { return knowsBoth(A()) && knowsBoth(B()); }))
      << Joined(A().Run("players")) << " / " << Joined(B().Run("players"));

  // The server's MsgLoadRace (its grid and two AI cars) starts the race on both.
  m_server->Run("loadrace " + std::to_string(idA) + " 0 " + std::to_string(idB) + " 1 ai 2 3 7");
  ASSERT_TRUE(StepUntil([&] {
    return Has(m_calls[0], "call SetCurrentMenu(24)") && Has(m_calls[1], "call SetCurrentMenu(24)");
  }));
  EXPECT_TRUE(HasPrefix(B().Run("players"), "aicar 1 7 "));

  // In the race each device streams its car on slot 3 (and the host its AI cars); the
  // server relays every car to the device that does not drive it.
  for (auto& peer : m_peers) peer->Run("race");
  A().Run("pos 5");
  B().Run("pos 7");
  ASSERT_TRUE(StepUntil([&] {
    const std::vector<std::string> a = A().Run("remote"), b = B().Run("remote");
    return Has(a, "remote " + std::to_string(idB) + " 7") && Has(b, "remote " + std::to_string(idA) + " 5") &&
           Has(b, "ai 0 1005") && Has(b, "ai 1 1005");
  })) << Joined(A().Run("remote")) << " / " << Joined(B().Run("remote"));
  const std::vector<std::string> cars = m_server->Run("cars");
  EXPECT_TRUE(Has(cars, "car " + std::to_string(idA) + " 5")) << Joined(cars);
  EXPECT_TRUE(Has(cars, "car " + std::to_string(idB) + " 7")) << Joined(cars);
  EXPECT_TRUE(Has(cars, "aicars 2 from " + std::to_string(idA))) << Joined(cars);

  // A moved car reaches the other device through the server again.
  B().Run("pos 9");
  ASSERT_TRUE(StepUntil([&] { return Has(A().Run("remote"), "remote " + std::to_string(idB) + " 9"); }));
  EXPECT_NE(std::vector<std::string>{"splits 0"}, m_server->Run("splits"));

  // The server's car-state messages arm the silence watch on both; then it falls silent.
  // More than 40 s later on the devices' clocks both pause the race (reason 12) and end
  // the connection.
  m_server->Run("carstate " + std::to_string(idA));
  ASSERT_TRUE(StepUntil([&] {
    return HasPrefix(A().Run("synced"), "synced 0 watch 1") && HasPrefix(B().Run("synced"), "synced 0 watch 1");
  }));
  m_server->Run("silent");
  m_serverSilent = true;
  // What the server sent before it fell silent is taken first.
  Step();
  Step();
  m_clock += 40100;
  ASSERT_TRUE(StepUntil([&] {
    return Has(m_calls[0], "call PauseRace(12)") && Has(m_calls[1], "call PauseRace(12)") &&
           Has(A().Run("provider"), "provider 0") && Has(B().Run("provider"), "provider 0");
  })) << Joined(A().Run("provider")) << Joined(B().Run("provider")) << Joined(m_calls[0]) << " / "
      << Joined(m_calls[1]);
}
