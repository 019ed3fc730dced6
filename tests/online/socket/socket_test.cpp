// Sockets on loopback: the split connect with its time limits on the test clock, select,
// bind, accept, datagrams, and the worker thread.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstring>
#include <vector>

#include "online/socket/CAndroidSocket.h"
#include "online/socket/HostCache.h"
#include "online/socket/Thread.h"
#include "online/support/OnlineFixture.h"

namespace {

using onlinetest::OnlineTest;

bool loopbackResolver(const char*, unsigned char address[4]) {
  const unsigned char local[4] = {127, 0, 0, 1};
  std::memcpy(address, local, 4);
  return true;
}

// The address is left unwritten, since a lookup that returns false has none to give.
bool failingResolver(const char*, unsigned char*) { return false; }

// A listening socket on 127.0.0.1 with an ephemeral port.
struct Listener {
  int fd = -1;
  unsigned short port = 0;
  explicit Listener(int backlog) {
    fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in at;
    std::memset(&at, 0, sizeof(at));
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof(at));
    listen(fd, backlog);
    // The bind asked for port 0, which lets the kernel pick a free one; only getsockname can tell
    // which it was.
    socklen_t size = sizeof(at);
    getsockname(fd, reinterpret_cast<sockaddr*>(&at), &size);
    port = ntohs(at.sin_port);
  }
  // Closing also ends the listening, so later connects to this port are refused.
  ~Listener() { close(fd); }
};

// Fills the listener's accept queue, so that a further connection is neither accepted
// nor refused: its handshake waits.
std::vector<int> fillBacklog(const Listener& listener) {
  // The caller owns the returned descriptors and must keep them open for as long as the queue has
  // to stay full.
  std::vector<int> clients;
  for (int i = 0; i < 4; ++i) {
    // Non-blocking, because the connects that no longer fit in the queue would otherwise hang the
    // test here.
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_in to;
    std::memset(&to, 0, sizeof(to));
    to.sin_family = AF_INET;
    to.sin_port = htons(listener.port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof(to));
    clients.push_back(fd);
  }
  return clients;
}

TEST_F(OnlineTest, ConnectToAPeerThatNeverAcceptsFailsAfter30000ms) {
  online::setHostResolver(&loopbackResolver);
  Listener listener(0);
  const std::vector<int> queued = fillBacklog(listener);
  CAndroidSocket socket("peer", listener.port, nullptr);
  ASSERT_EQ(socket.CreateSocket(), 1);
  EXPECT_EQ(socket.ConnectByName("peer", 1), 0);  // started: EINPROGRESS
  ASSERT_EQ(socket.GetConnectState(), OrbixSocket::CONNECT_PENDING);
  // The limit is exclusive: with 30000 ms elapsed the attempt is still pending, and at 30001 ms
  // the next Connect call gives up and drops the descriptor to -1. Connect returns 0 in both
  // cases, so only the state tells waiting from failure.
  clock.advance(30000);
  EXPECT_EQ(socket.Connect(), 0);
  EXPECT_EQ(socket.GetConnectState(), OrbixSocket::CONNECT_PENDING) << "30000 ms itself still waits";
  clock.advance(1);
  EXPECT_EQ(socket.Connect(), 0);
  EXPECT_EQ(socket.GetConnectState(), OrbixSocket::CONNECT_FAILED);
  EXPECT_EQ(socket.GetState(), 7);
  EXPECT_EQ(socket.GetSocket(), -1);
  // ConnectTo has no limit.
  CAndroidSocket direct(nullptr, 0, nullptr);
  ASSERT_EQ(direct.CreateTcpSocket(), 1);
  EXPECT_EQ(direct.ConnectTo("127.0.0.1", listener.port), 0);
  // The second ConnectTo call polls the attempt already under way; even 1000000 ms later it is
  // still pending.
  clock.advance(1000000);
  EXPECT_EQ(direct.ConnectTo("127.0.0.1", listener.port), 0);
  EXPECT_EQ(direct.GetConnectState(), OrbixSocket::CONNECT_PENDING);
  for (int fd : queued) close(fd);
}

TEST_F(OnlineTest, ConnectByNameGivesUpAfter10000msOfFailedLookups) {
  online::setHostResolver(&failingResolver);
  CAndroidSocket socket("nowhere.invalid", 80, nullptr);
  ASSERT_EQ(socket.CreateSocket(), 1);
  EXPECT_EQ(socket.ConnectByName("nowhere.invalid", 80), 0);
  // The time runs from the first failed lookup. Unlike the connect limit, this one is inclusive:
  // 9999 ms still allows another try and leaves the state at CONNECT_NONE, while exactly 10000 ms
  // fails.
  clock.advance(9999);
  EXPECT_EQ(socket.ConnectByName("nowhere.invalid", 80), 0);
  EXPECT_EQ(socket.GetConnectState(), OrbixSocket::CONNECT_NONE);
  clock.advance(1);
  EXPECT_EQ(socket.ConnectByName("nowhere.invalid", 80), 0);
  EXPECT_EQ(socket.GetConnectState(), OrbixSocket::CONNECT_FAILED);
  EXPECT_EQ(socket.GetState(), 7);
}

// The connect limit and the lookup limit both count across the wrap of the clock.
TEST_F(OnlineTest, ConnectLimitsRunAcrossTheClockWrap) {
  online::setHostResolver(&loopbackResolver);
  Listener listener(0);
  const std::vector<int> queued = fillBacklog(listener);
  CAndroidSocket socket("peer", listener.port, nullptr);
  ASSERT_EQ(socket.CreateSocket(), 1);
  // Starting 15000 ms before INT_MAX, the advance of 30000 lands on INT_MIN + 14999. The elapsed
  // time is right only if the two readings are subtracted modulo 2^32.
  clock.set(INT_MAX - 15000);
  EXPECT_EQ(socket.ConnectByName("peer", 1), 0);
  ASSERT_EQ(socket.GetConnectState(), OrbixSocket::CONNECT_PENDING);
  clock.advance(30000);
  socket.Connect();
  EXPECT_EQ(socket.GetConnectState(), OrbixSocket::CONNECT_PENDING);
  clock.advance(1);
  socket.Connect();
  EXPECT_EQ(socket.GetConnectState(), OrbixSocket::CONNECT_FAILED);
  for (int fd : queued) close(fd);

  online::setHostResolver(&failingResolver);
  CAndroidSocket lookup("nowhere.invalid", 80, nullptr);
  ASSERT_EQ(lookup.CreateSocket(), 1);
  // Here the wrap falls between the two retries' start and end: 9999 ms after INT_MAX - 5000 the
  // clock reads INT_MIN + 4998.
  clock.set(INT_MAX - 5000);
  lookup.ConnectByName("nowhere.invalid", 80);
  clock.advance(9999);
  lookup.ConnectByName("nowhere.invalid", 80);
  EXPECT_EQ(lookup.GetConnectState(), OrbixSocket::CONNECT_NONE);
  clock.advance(1);
  lookup.ConnectByName("nowhere.invalid", 80);
  EXPECT_EQ(lookup.GetConnectState(), OrbixSocket::CONNECT_FAILED);
}

TEST_F(OnlineTest, ConnectAcceptAndExchangeBytes) {
  online::setHostResolver(&loopbackResolver);
  CAndroidSocket server(nullptr, 0, nullptr);
  ASSERT_EQ(server.CreateTcpSocket(), 1);
  // Port 0 is a request for a free port, so the number to connect to is read back with
  // GetSocketPort.
  const int port = server.Bind("127.0.0.1", 0);
  ASSERT_GE(port, 0);
  server.Listen(4);
  const unsigned short bound = server.GetSocketPort();
  ASSERT_NE(bound, 0);
  CAndroidSocket client("peer", bound, nullptr);
  ASSERT_EQ(client.CreateSocket(), 1);
  // The port given to the constructor is the one dialled: the server accepts this connection
  // although 1 is passed here.
  EXPECT_EQ(client.ConnectByName("peer", 1), 0);  // started
  int connected = 0;
  // Connect is polled until it returns nonzero. A 0 is acceptable only while the attempt is
  // pending, so a failed connect stops the test at once and does not use up the 1000 rounds.
  for (int i = 0; i < 1000 && connected == 0; ++i) {
    connected = client.Connect();
    if (connected == 0) {
      ASSERT_EQ(client.GetConnectState(), OrbixSocket::CONNECT_PENDING);
    }
  }
  ASSERT_NE(connected, 0);
  // Accept hands over a new socket object that the test must delete.
  OrbixSocket* accepted = server.Accept();
  ASSERT_NE(accepted, nullptr);
  EXPECT_STREQ(accepted->GetAcceptIP(), "127.0.0.1");
  EXPECT_EQ(accepted->GetAcceptPort(), client.GetSocketPort());
  EXPECT_EQ(accepted->GetSocketType(), 1);
  EXPECT_EQ(client.Select(XSOCKET_SELECT_WRITE), 1);
  EXPECT_TRUE(client.IsReadyForRW());
  EXPECT_EQ(client.Send("ping", 4), 4);
  char buffer[8] = {0};
  EXPECT_EQ(accepted->Recv(buffer, sizeof(buffer)), 4);
  EXPECT_STREQ(buffer, "ping");
  // The server has sent nothing, so there is nothing to read and the result is 0; a mode other
  // than read or write gives -1, as does a closed socket further down.
  EXPECT_EQ(client.Select(XSOCKET_SELECT_READ), 0);
  EXPECT_EQ(client.Select(2), -1);
  // Deleting the accepted socket closes its end, which the client sees as a Recv of 0 bytes.
  delete accepted;
  EXPECT_EQ(client.Recv(buffer, sizeof(buffer)), 0) << "the peer closed";
  client.CloseSocket();
  EXPECT_EQ(client.Select(XSOCKET_SELECT_READ), -1);
}

TEST_F(OnlineTest, ConnectToARefusingPortFails) {
  int port = 0;
  {
    // The listener lives only in this block: it yields a port number that was just valid and that
    // nobody listens on afterwards.
    Listener gone(1);
    port = gone.port;
  }
  CAndroidSocket socket(nullptr, 0, nullptr);
  ASSERT_EQ(socket.CreateTcpSocket(), 1);
  // ConnectTo returns 0 both while waiting and once refused, so the loop watches the state.
  for (int i = 0; i < 1000 && socket.GetConnectState() != OrbixSocket::CONNECT_FAILED; ++i)
    ASSERT_EQ(socket.ConnectTo("127.0.0.1", static_cast<unsigned short>(port)), 0);
  EXPECT_EQ(socket.GetConnectState(), OrbixSocket::CONNECT_FAILED);
  EXPECT_TRUE(socket.IsErrorOccurred());
}

TEST_F(OnlineTest, BindWalksToTheNextFreePort) {
  Listener taken(1);
  CAndroidSocket socket(nullptr, 0, nullptr);
  ASSERT_EQ(socket.CreateTcpSocket(), 1);
  // The port is held by the listener, so Bind has to settle on another and return the one it
  // really got.
  const int bound = socket.Bind("127.0.0.1", taken.port);
  EXPECT_NE(bound, taken.port);
  EXPECT_EQ(bound, socket.GetSocketPort());
  EXPECT_GT(bound, 0);
}

TEST_F(OnlineTest, DatagramsCarryTheSendersAddress) {
  CAndroidSocket receiver(nullptr, 0, nullptr);
  ASSERT_EQ(receiver.CreateUdpSocket(), 1);
  EXPECT_EQ(receiver.GetSocketType(), 2);
  receiver.Bind("127.0.0.1", 0);
  CAndroidSocket sender(nullptr, 0, nullptr);
  ASSERT_EQ(sender.CreateUdpSocket(), 1);
  sender.Bind("127.0.0.1", 0);
  // Without an address nothing goes out. A stray datagram would show up in the last RecvFrom,
  // which expects 2 bytes and not 3.
  EXPECT_EQ(sender.SendTo("abc", 3, nullptr, receiver.GetSocketPort()), 0);
  EXPECT_EQ(sender.SendTo("abc", 3, "127.0.0.1", receiver.GetSocketPort()), 3);
  char buffer[8] = {0};
  char* ip = nullptr;
  unsigned short port = 0;
  EXPECT_EQ(receiver.RecvFromUnkownIP(buffer, sizeof(buffer), &ip, &port), 3);
  EXPECT_STREQ(buffer, "abc");
  EXPECT_STREQ(ip, "127.0.0.1");
  EXPECT_EQ(port, sender.GetSocketPort());
  // The sender's address comes back in an array the caller must free with delete[].
  delete[] ip;
  EXPECT_EQ(sender.SendTo("de", 2, "127.0.0.1", receiver.GetSocketPort()), 2);
  EXPECT_EQ(receiver.RecvFrom(buffer, sizeof(buffer)), 2);
}

TEST_F(OnlineTest, LocalAddressIsNeverLoopback) {
  CAndroidSocket socket(nullptr, 0, nullptr);
  char buffer[64] = "unset";
  EXPECT_EQ(socket.GetLocalIP(buffer), 1);
  EXPECT_STRNE(buffer, "127.0.0.1");
}

class CountingThread : public Thread {
 public:
  // Atomic because the test reads it while the worker is running; the plain counters are read only
  // while the thread is stopped.
  std::atomic<int> passes{0};
  int prepares = 0;
  int finishes = 0;
  int prepareResult = 0;
  int Prepare() override {
    ++prepares;
    return prepareResult;
  }
  void Kernel() override { passes.fetch_add(1); }
  void Finish() override { ++finishes; }
  // The worker has to be stopped here, before this class's members and its Kernel override go
  // away; the base destructor would be too late.
  ~CountingThread() override { Stop(); }
};

TEST(OnlineThread, StartStopAndStopAgain) {
  CountingThread thread;
  EXPECT_EQ(thread.Stop(), 0) << "a thread never started";
  EXPECT_EQ(thread.finishes, 0);
  ASSERT_EQ(thread.Start(), 0);
  // Waiting for three passes shows that Kernel is called repeatedly, not just once per start.
  while (thread.passes.load() < 3) {
  }
  EXPECT_TRUE(thread.IsCurrectThreadRunning());
  EXPECT_EQ(thread.Stop(), 0);
  EXPECT_FALSE(thread.IsCurrectThreadRunning());
  EXPECT_EQ(thread.finishes, 1);
  EXPECT_EQ(thread.Stop(), 0);
  EXPECT_EQ(thread.finishes, 1) << "Finish runs once";
  // Started again after a stop.
  ASSERT_EQ(thread.Start(), 0);
  EXPECT_EQ(thread.Stop(), 0);
  EXPECT_EQ(thread.finishes, 2);
  // A failing Prepare makes Start return its result and leaves no thread running.
  thread.prepareResult = -1;
  EXPECT_EQ(thread.Start(), -1);
  EXPECT_FALSE(thread.IsCurrectThreadRunning());
}

}  // namespace
