// Two library instances in two processes over real loopback sockets: the handshake over
// UDP and over UDP with TCP, keep-alives, lag and time-out, and clock synchronisation.
// Each process has its own scripted clock; no test waits for time to pass, only for the
// other process to answer (with a deadline as failsafe).
#include "PeerProcess.h"
#include "support/net/NetLoopback.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <sstream>

namespace {

bool Contains(const std::vector<std::string>& lines, const std::string& wanted) {
  return std::find(lines.begin(), lines.end(), wanted) != lines.end();
}

class TwoPeers : public ::testing::Test {
 protected:
  void SetUp() override {
    const unsigned port = nettest::FreeUdpPort();
    m_server.reset(new PeerProcess(port));
    m_client.reset(new PeerProcess(port));
    for (PeerProcess* peer : {m_server.get(), m_client.get()}) {
      peer->Run("wifi 127.0.0.1");
      peer->Run("clock 100000");
    }
  }

  // Starts the server and connects the client to it; the listen ports.
  void Start(bool tcp) {
    if (tcp) {
      m_server->Run("tcp");
      m_client->Run("tcp");
    }
    const std::vector<std::string> listen = m_server->Run("listen");
    ASSERT_EQ(1u, listen.size());
    std::istringstream words(listen[0]);
    std::string word;
    words >> word >> m_udp >> m_tcp;
    const std::vector<std::string> connect =
        m_client->Run("connect 1 " + std::to_string(m_udp) + " " + std::to_string(tcp ? m_tcp : 0));
    ASSERT_EQ(std::vector<std::string>{"connect 0"}, connect);
  }

  // Steps both clocks by 63 ms and runs a frame on each until both have connected.
  void Handshake() {
    bool client = false;
    bool server = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!(client && server) && std::chrono::steady_clock::now() < deadline) {
      m_clock += 63;
      for (PeerProcess* peer : {m_client.get(), m_server.get()}) {
        peer->Run("clock " + std::to_string(m_clock));
        peer->Run("frame");
      }
      client = client || Contains(m_client->Run("events"), "event 0x600001 1");
      server = server || Contains(m_server->Run("events"), "event 0x600001 17");
    }
    ASSERT_TRUE(client);
    ASSERT_TRUE(server);
    // A request the client retransmitted before the response reached it may still be on its
    // way (it is answered again). Let every such packet land, then run one more frame on
    // each side.
    for (PeerProcess* peer : {m_server.get(), m_client.get()}) {
      peer->Run("drain");
      peer->Run("frame");
    }
  }

  // The last receive time the peer reports for the member's connection.
  long LastReceive(PeerProcess& peer, int member) {
    for (const std::string& line : peer.Run("state")) {
      std::istringstream words(line);
      std::string kind;
      int id = 0, state = 0;
      long received = 0;
      words >> kind >> id >> state >> received;
      if (kind == "conn" && id == member) return received;
    }
    return -1;
  }

  std::unique_ptr<PeerProcess> m_server;
  std::unique_ptr<PeerProcess> m_client;
  unsigned m_udp = 0;
  unsigned m_tcp = 0;
  long m_clock = 100000;
};

}  // namespace

TEST_F(TwoPeers, HandshakeOverUdpConnectsBothSides) {
  Start(false);
  Handshake();
  EXPECT_TRUE(Contains(m_client->Run("state"), "member 17"));
  const std::vector<std::string> state = m_server->Run("state");
  EXPECT_EQ(2u, state.size());  // member 1 and its one connection
}

TEST_F(TwoPeers, HandshakeOverUdpAndTcpConnectsBothSides) {
  Start(true);
  Handshake();
  EXPECT_TRUE(Contains(m_client->Run("state"), "member 17"));
}

TEST_F(TwoPeers, SilenceBringsKeepAlivesThenLagThenTheTimeOut) {
  Start(false);
  Handshake();
  // The client falls silent for 2001 ms of its clock: its receiver thread sends a
  // keep-alive, which refreshes the server's connection at the server's (moved) clock and
  // is answered, refreshing the client's.
  m_server->Run("clock " + std::to_string(m_clock + 1));
  m_client->Run("clock " + std::to_string(m_clock + 2001));
  ASSERT_TRUE(nettest::WaitUntil([&] { return LastReceive(*m_server, 17) == m_clock + 1; }, 10.0));
  ASSERT_TRUE(nettest::WaitUntil([&] { return LastReceive(*m_client, 1) == m_clock + 2001; }, 10.0));

  // Now the server stops answering altogether. The client steps its clock a second a
  // frame: one lag event, then (15 s of silence) the time-out towards the server. A reply
  // still in flight when the server stopped refreshes the connection and starts the
  // silence again (a busy machine delivers it frames later), so lag events are counted
  // from the last step that heard the server.
  m_server->Pause();
  m_client->Run("drain");
  // A busy machine can stretch the handshake past the lag time: the lag event that posted
  // is not this silence's (the lag clears in the first frames, which heard the server).
  m_client->Run("events");
  long now = m_clock + 2001;
  std::vector<std::string> events;
  int lagsSinceHeard = 0;
  long heard = LastReceive(*m_client, 1);
  for (int step = 0; step < 60 && !Contains(events, "event 0x600002 1"); ++step) {
    now += 1000;
    m_client->Run("clock " + std::to_string(now));
    m_client->Run("frame");
    const std::vector<std::string> stepEvents = m_client->Run("events");
    events.insert(events.end(), stepEvents.begin(), stepEvents.end());
    lagsSinceHeard += static_cast<int>(std::count(stepEvents.begin(), stepEvents.end(), "event 0x600003 1"));
    // Heard since the last look (any time in between): the silence starts again. The
    // connection reads -1 once it has timed out.
    const long last = LastReceive(*m_client, 1);
    if (last > heard) {
      heard = last;
      lagsSinceHeard = 0;
    }
  }
  EXPECT_EQ(1, lagsSinceHeard);
  EXPECT_TRUE(Contains(events, "event 0x600002 1"));
  EXPECT_TRUE(Contains(events, "event 0x500002 5"));
  m_server->Resume();
}

TEST_F(TwoPeers, ClientClockMeetsTheHostsAfterTwentySamples) {
  m_server->Run("online");
  m_client->Run("online");
  Start(false);
  Handshake();
  // The host's network time runs 1000 ms ahead of the client's from here on.
  m_server->Run("clock " + std::to_string(m_clock + 1000));
  m_client->Run("sync");
  ASSERT_TRUE(nettest::WaitUntil(
      [&] {
        const std::vector<std::string> time = m_client->Run("time");
        return !time.empty() && time[0].find("synced 1") != std::string::npos;
      },
      10.0));
  auto Time = [](PeerProcess& peer) {
    std::istringstream words(peer.Run("time").front());
    std::string word;
    long time = 0;
    words >> word >> time;
    return time;
  };
  // Both clocks stand still, so the round trips are 0: the error allowed is 2 ms.
  EXPECT_LE(std::labs(Time(*m_client) - Time(*m_server)), 2);
}
