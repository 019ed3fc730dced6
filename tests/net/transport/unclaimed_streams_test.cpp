// Accepted TCP streams that no connection claims, over real loopback sockets from several
// source addresses (every 127.x.y.z reaches this machine): they are bounded per address and
// in all, and a new peer takes the place of the oldest of them while they are still open.
#include "net/NetStack.h"
#include "net/connection/ConnectionPackets.h"
#include "net/transport/CTcp.h"
#include "net/transport/CTransportManager.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

class UnclaimedStreamsTest : public NetStackTest {
 protected:
  void SetUp() override {
    NetStackTest::SetUp();
    m_matching->SetTransportTypes(TRANSPORT_TYPE_UDP, TRANSPORT_TYPE_TCP, TRANSPORT_TYPE_UDP);
    StartStack();
  }
  void TearDown() override {
    for (int fd : m_streams) close(fd);
    NetStackTest::TearDown();
  }
  // A stream to the listener from 127.0.0.<host> that sends one byte of a frame and no more.
  int Silent(int host) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    from.sin_addr.s_addr = htonl(0x7F000000u | static_cast<uint32_t>(host));
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = nettest::Loopback();
    to.sin_port = htons(TcpPort());
    EXPECT_EQ(0, bind(fd, reinterpret_cast<const sockaddr*>(&from), sizeof from));
    EXPECT_EQ(0, connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to));
    const uint8_t first = nettest::EncodeFrame(PACKET_TYPE_KEEP_ALIVE, {})[0];
    EXPECT_EQ(1, send(fd, &first, 1, MSG_NOSIGNAL));
    m_streams.push_back(fd);
    return fd;
  }
  // A new peer from 127.0.0.<host> sends a keep-alive: true when the answer comes back.
  bool Served(int host) {
    const int fd = Silent(host);
    const std::vector<uint8_t> rest = nettest::EncodeFrame(PACKET_TYPE_KEEP_ALIVE, {});
    if (send(fd, rest.data() + 1, rest.size() - 1, MSG_NOSIGNAL) != static_cast<long>(rest.size() - 1)) return false;
    pollfd wait{fd, POLLIN, 0};
    uint8_t answer[64];
    return poll(&wait, 1, 5000) == 1 && recv(fd, answer, sizeof answer, 0) >= 8 &&
           answer[6] == PACKET_TYPE_KEEP_ALIVE_ANSWER;
  }
  // True once the server closed the stream (an end or a reset is waiting to be read).
  static bool Closed(int fd, int milliseconds) {
    pollfd wait{fd, POLLIN, 0};
    uint8_t byte;
    return poll(&wait, 1, milliseconds) == 1 && recv(fd, &byte, 1, MSG_DONTWAIT) <= 0;
  }
  int Unclaimed() {
    CNetMutexLock hold(CTransportManager::s_mutex);
    int count = 0;
    for (int slot = 0; slot < CTransportManager::TABLE_SLOTS; ++slot) {
      CTransport* transport = GetTransportMgr()->GetTransport(slot);
      uint64_t order = 0;
      count += transport != nullptr && transport->IsUnclaimed(&order);
    }
    return count;
  }
  std::vector<int> m_streams;
};

}  // namespace

// Mended: an accepted stream no connection claimed lived 30 s, and with the table full the
// newcomer was closed: sixty sockets sending one byte each shut every TCP peer out. Now a
// new peer is served while they are held, only the newest few of one address stay, and an
// unclaimed stream has the handshake's time.
TEST_F(UnclaimedStreamsTest, SilentStreamsAreBoundedAndANewPeerIsServedWhileTheyAreHeld) {
  std::vector<int> hostile;
  for (int i = 0; i < CTransportManager::TABLE_SLOTS; ++i) hostile.push_back(Silent(1));
  ASSERT_TRUE(Served(1));
  EXPECT_LE(Unclaimed(), static_cast<int>(CTransportManager::UNCLAIMED_PER_ADDRESS));
  // The first ones were closed to make room; the newest are still held.
  EXPECT_TRUE(Closed(hostile.front(), 2000));
  EXPECT_FALSE(Closed(hostile.back(), 100));

  // From many addresses, one each: no more than the limit in all, and still a new peer.
  std::vector<int> spread;
  for (int host = 2; host < 2 + 2 * CTransportManager::UNCLAIMED_LIMIT; ++host) spread.push_back(Silent(host));
  ASSERT_TRUE(Served(200));
  EXPECT_LE(Unclaimed(), static_cast<int>(CTransportManager::UNCLAIMED_LIMIT));
  EXPECT_TRUE(Closed(spread.front(), 2000));
  EXPECT_FALSE(Closed(spread.back(), 100));
  EXPECT_EQ(CTransport::HANDSHAKE_TIME_MS, static_cast<int>(CTcp::CLAIM_TIMEOUT_MS));
}

// With the table full of transports in use, a newcomer takes the slot of the oldest
// stream that no connection claimed.
TEST_F(UnclaimedStreamsTest, AFullTableGivesANewPeerTheSlotOfTheOldestUnclaimedStream) {
  const int silent = Silent(7);
  ASSERT_TRUE(nettest::WaitUntil([&] { return Unclaimed() == 1; }));
  CTransportManager* manager = GetTransportMgr();
  while (manager->GetTransportCount() < CTransportManager::TABLE_SLOTS) {
    ASSERT_GE(manager->AddTransport(CTcp::CreateByPort(0, 0)), 0);
  }
  ASSERT_TRUE(Served(8));
  EXPECT_TRUE(Closed(silent, 2000));
  EXPECT_EQ(CTransportManager::TABLE_SLOTS, manager->GetTransportCount());
}
