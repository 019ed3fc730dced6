// The transport manager over real loopback sockets: frames in and out, the receiver
// thread's parsing of outside datagrams, broadcasts, the listen id and the table.
#include "net/NetStack.h"
#include "net/connection/CConnection.h"
#include "net/connection/ConnectionPackets.h"
#include "net/connection/ConnectionsLock.h"
#include "net/transport/CBluetoothTransport.h"
#include "net/transport/CSocket.h"
#include "net/transport/CTcp.h"
#include "net/transport/CUdp.h"
#include "net/transport/Frame.h"
#include "net/transport/NetSettings.h"

#include <kestrhost/log_capture.h>

#include <algorithm>
#include <memory>

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

using nettest::EncodeFrame;
using nettest::Frame;
using nettest::TestPeer;

namespace {

// Tests that call StartStack begin with the stack's own transports open, while those that call
// Initialize fill the table themselves and finish with their own Terminate.
class TransportManagerTest : public NetStackTest {};

// Counts up from first and wraps modulo 256: Bytes(4088, 3) starts 3, 4, 5, reaches 255 at index
// 252 and goes on with 0, so a payload shifted by a few bytes compares unequal.
std::vector<uint8_t> Bytes(size_t count, uint8_t first) {
  std::vector<uint8_t> bytes(count);
  for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>(first + i);
  return bytes;
}

// Takes a by value and appends to that copy, which puts two encoded frames back to back in the
// bytes of one datagram.
std::vector<uint8_t> Join(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace

// Each case is one datagram, followed by a marker frame: what arrived before the marker is
// exactly what the datagram delivered.
TEST_F(TransportManagerTest, DatagramsFromAPeerDeliverTheirValidFramesInOrder) {
  StartStack();
  TestPeer peer;
  // Several cases deliver nothing, which looks the same as a datagram not yet read. The marker
  // leaves the same socket afterwards, so once it has arrived the case's datagram has been dealt
  // with.
  const std::vector<uint8_t> marker = EncodeFrame(2, {0x4D});
  struct Case {
    const char* name;
    std::vector<uint8_t> datagram;
    std::vector<std::vector<uint8_t>> delivered;
  };
  // A frame's length counts its 8-byte header. Three payload bytes make 11, so 12 reaches one byte
  // past the datagram, 7 is less than a bare header, and 0x8008 is -32760 as a signed 16-bit
  // number. A bad second frame leaves the first one delivered, and an empty payload still counts
  // as a delivery.
  const std::vector<Case> cases = {
      {"two frames", Join(EncodeFrame(2, {1, 2}), EncodeFrame(2, {3})), {{1, 2}, {3}}},
      {"second magic bad", Join(EncodeFrame(2, {1}), EncodeFrame(2, {9}, 0xB000BEE4u)), {{1}}},
      {"length 0", EncodeFrame(2, {1, 2, 3}, 0xB000BEE5u, 0), {}},
      {"length 7", EncodeFrame(2, {1, 2, 3}, 0xB000BEE5u, 7), {}},
      {"length beyond the datagram", EncodeFrame(2, {1, 2, 3}, 0xB000BEE5u, 12), {}},
      {"negative length", EncodeFrame(2, {1}, 0xB000BEE5u, 0x8008), {}},
      {"type bit 7", EncodeFrame(0x82, {1}), {}},
      {"good then bit 7", Join(EncodeFrame(2, {5}), EncodeFrame(0x82, {6})), {{5}}},
      {"short tail", Join(EncodeFrame(2, {7}), {0xE5, 0xBE, 0x00}), {{7}}},
      {"type 12", EncodeFrame(12, {1}), {}},
      {"type 6 from a stranger", EncodeFrame(6, {1}), {}},
      {"empty payload", EncodeFrame(2, {}), {{}}},
  };
  // Deliveries pile up over the cases, so seen is the index where the current case starts. The
  // first case waits for 0 + 2 + 1 = 3 entries, the second for 3 + 1 + 1 = 5.
  size_t seen = 0;
  for (const Case& c : cases) {
    peer.SendRaw(UdpPort(), c.datagram);
    peer.SendRaw(UdpPort(), marker);
    ASSERT_TRUE(WaitForDeliveries(seen + c.delivered.size() + 1)) << c.name;
    const std::vector<Delivery> all = Deliveries();
    // The exact count catches a frame that should have been dropped: it would sit ahead of the
    // marker and make the list one longer.
    ASSERT_EQ(seen + c.delivered.size() + 1, all.size()) << c.name;
    for (size_t i = 0; i < c.delivered.size(); ++i) {
      EXPECT_EQ(c.delivered[i], all[seen + i].payload) << c.name;
      EXPECT_EQ(2, all[seen + i].type) << c.name;
      EXPECT_EQ(peer.Port(), all[seen + i].sender.m_udpPort) << c.name;
      EXPECT_EQ(nettest::Loopback(), all[seen + i].sender.m_udpAddress) << c.name;
      EXPECT_EQ(uint32_t(CNetworkId::FLAG_UDP), all[seen + i].sender.m_flags) << c.name;
    }
    EXPECT_EQ(std::vector<uint8_t>{0x4D}, all.back().payload) << c.name;
    seen = all.size();
  }
}

TEST_F(TransportManagerTest, KeepAliveRequestIsAnsweredWithAnEmptyTypeEight) {
  StartStack();
  TestPeer peer;
  // The request is a bare header of type 7. The peer has made no connection, so the answer depends
  // on the datagram's source address alone.
  peer.SendFrame(UdpPort(), 7, {});
  Frame answer;
  ASSERT_TRUE(peer.ReceiveType(8, &answer));
  EXPECT_TRUE(answer.payload.empty());
  EXPECT_EQ(0, answer.reserved);
}

TEST_F(TransportManagerTest, SendFramesPayloadsUpTo4088Bytes) {
  StartStack();
  TestPeer peer;
  CNetworkId to = PeerId(peer);
  const std::vector<uint8_t> largest = Bytes(4088, 3);
  // Send returns the size of the whole frame, header included: 4088 + 8 = 4096. One payload byte
  // more is refused with -1.
  EXPECT_EQ(4096, GetTransportMgr()->Send(TRANSPORT_TYPE_UDP, to, PACKET_TYPE_SEQUENCED, largest.data(), 4088));
  const std::vector<uint8_t> tooLarge = Bytes(4089, 3);
  EXPECT_EQ(-1, GetTransportMgr()->Send(TRANSPORT_TYPE_UDP, to, PACKET_TYPE_SEQUENCED, tooLarge.data(), 4089));
  // The cast picks the overload that takes a transport. One byte is a valid size, so the -1 comes
  // from the null transport.
  EXPECT_EQ(-1, GetTransportMgr()->Send(static_cast<CTransport*>(nullptr), to, PACKET_TYPE_SEQUENCED, largest.data(), 1));
  const uint8_t small[] = {9, 8};
  EXPECT_EQ(10, GetTransportMgr()->Send(TRANSPORT_TYPE_UDP, to, PACKET_TYPE_ROOM_SEARCH, small, 2));

  // Had a refused send put a datagram on the wire, it would turn up between these two receives;
  // the second must be the two-byte payload.
  const std::vector<Frame> first = peer.Receive();
  ASSERT_EQ(1u, first.size());
  EXPECT_EQ(6, first[0].type);
  EXPECT_EQ(0, first[0].reserved);
  EXPECT_EQ(largest, first[0].payload);
  const std::vector<Frame> second = peer.Receive();
  ASSERT_EQ(1u, second.size());
  EXPECT_EQ(2, second[0].type);
  EXPECT_EQ((std::vector<uint8_t>{9, 8}), second[0].payload);
}

TEST_F(TransportManagerTest, ListenIdIsTheSendingSocketAndUdpOpensTwoSocketsOnce) {
  StartStack();
  CTransportManager* manager = GetTransportMgr();
  EXPECT_EQ(2, manager->GetTransportCount());
  // Asking again for a type that is already open adds nothing to the table, so the count stays at
  // two.
  CTransportManager::InitializeTransport(TRANSPORT_TYPE_UDP);
  EXPECT_EQ(2, manager->GetTransportCount());

  const CNetworkId listen = manager->GetListenNetworkId(TRANSPORT_TYPE_NONE);
  EXPECT_EQ(uint32_t(CNetworkId::FLAG_UDP), listen.m_flags);
  EXPECT_EQ(nettest::Loopback(), listen.m_udpAddress);
  // One of the two sockets sits on the discovery port just to receive. The listen id has to name
  // the other one, because peers reply to the port that a datagram came from.
  EXPECT_NE(net::GetNetSettings().discoveryPort, listen.m_udpPort);
  CTransport* sender = manager->GetTransportByPeer(TRANSPORT_TYPE_UDP, listen);
  ASSERT_NE(nullptr, sender);
  EXPECT_EQ(listen.m_udpPort, sender->GetLocalNetworkId().m_udpPort);
  EXPECT_TRUE(manager->IsTransportAvailable(TRANSPORT_TYPE_UDP));
  // TCP counts as available although the table holds two UDP transports and nothing else: the
  // answer doesn't depend on an open transport.
  EXPECT_TRUE(manager->IsTransportAvailable(TRANSPORT_TYPE_TCP));
  EXPECT_FALSE(manager->IsTransportAvailable(TRANSPORT_TYPE_BT_RELIABLE));
  EXPECT_TRUE(manager->IsTransportAvailable(static_cast<tTRANSPORT_TYPE>(5)));
}

// Mended: the listening socket asks for address reuse only once the system has chosen its
// port. Asked before, the system hands a reusing socket ports other reusing sockets hold
// (about one in twenty of 1500 here), and the last one bound takes the other's datagrams:
// on one machine a device would receive the requests meant for its room's server.
TEST(UdpSocket, EveryPortTheSystemChoosesIsHeldByOneSocketOnly) {
  // All the sockets stay open until the ports are compared, since a closed one would let the
  // system hand its port out again. The process needs a descriptor limit above 1500 for this.
  std::vector<std::unique_ptr<CSocket>> sockets;
  std::vector<unsigned short> ports;
  for (int i = 0; i < 1500; ++i) {
    sockets.emplace_back(new CSocket());
    ASSERT_EQ(0, sockets.back()->OpenUDP(0, 3));
    ports.push_back(sockets.back()->GetLocalPort());
  }
  // Sorting puts equal ports next to each other, which is what adjacent_find looks for; reaching
  // the end means that no port was handed out twice.
  std::sort(ports.begin(), ports.end());
  EXPECT_EQ(ports.end(), std::adjacent_find(ports.begin(), ports.end()));
  // A fixed port is still shared by every instance that asks for reuse.
  CSocket first, second;
  // Opening port 0 finds a number that is free at the moment. The socket has to be closed before
  // the port is opened again, because this first opening did not ask for reuse.
  ASSERT_EQ(0, first.OpenUDP(0, 0));
  const unsigned short taken = first.GetLocalPort();
  first.Close();
  ASSERT_EQ(0, first.OpenUDP(taken, 2));
  EXPECT_EQ(0, second.OpenUDP(taken, 2));
}

TEST_F(TransportManagerTest, RoomBroadcastReachesEverySocketOnTheDiscoveryPortOfThisMachine) {
  StartStack();
  const uint16_t port = net::GetNetSettings().discoveryPort;
  const int listener = socket(AF_INET, SOCK_DGRAM, 0);
  const int one = 1;
  // The library already holds this port, so reuse must be requested before the bind or the bind
  // fails.
  setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_addr.s_addr = htonl(INADDR_ANY);
  local.sin_port = htons(port);
  ASSERT_EQ(0, bind(listener, reinterpret_cast<sockaddr*>(&local), sizeof local));

  const uint8_t search[] = {0x52};
  EXPECT_EQ(9, GetTransportMgr()->Send(TRANSPORT_TYPE_UDP, PACKET_TYPE_ROOM_SEARCH, search, 1));
  uint8_t buffer[64];
  sockaddr_in from{};
  socklen_t size = sizeof from;
  // The poll bounds the wait to two seconds; without it a lost broadcast would leave recvfrom
  // blocked for good.
  pollfd entry{listener, POLLIN, 0};
  ASSERT_EQ(1, poll(&entry, 1, 2000));
  ASSERT_EQ(9, recvfrom(listener, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &size));
  // The payload starts at index 8, right after the header, which is also why a one-byte payload
  // gives 9 bytes.
  EXPECT_EQ(0x52, buffer[8]);
  // The library's own receive-only socket on the port heard it too.
  ASSERT_TRUE(WaitForDeliveries(1));
  // The sender's port shows that the broadcast left through the listening socket and not through
  // the one on the discovery port.
  EXPECT_EQ(UdpPort(), Deliveries()[0].sender.m_udpPort);
  close(listener);

  // A broadcast over type 5 returns 0, unlike the -1 of a refused send.
  EXPECT_EQ(0, GetTransportMgr()->Send(static_cast<tTRANSPORT_TYPE>(5), PACKET_TYPE_ROOM_SEARCH, search, 1));
}

TEST_F(TransportManagerTest, HostBuildRefusesDestinationsOffTheLoopback) {
  StartStack();
  kestrhost::LogCapture log;
  CNetworkId lan;
  lan.m_flags = CNetworkId::FLAG_UDP;
  // Addresses in a network id are kept in network byte order, as inet_addr returns them, while
  // ports are in host order and take a plain 7651.
  lan.m_udpAddress = inet_addr("192.168.1.255");
  lan.m_udpPort = 7651;
  const uint8_t byte = 1;
  EXPECT_EQ(-1, GetTransportMgr()->Send(TRANSPORT_TYPE_UDP, lan, PACKET_TYPE_ROOM_SEARCH, &byte, 1));
  EXPECT_TRUE(log.contains("Net", "192.168.1.255"));
  EXPECT_EQ(htonl(0x7FFFFFFFu), CTransportManager::GetBroadcastNetworkId(TRANSPORT_TYPE_UDP).m_udpAddress);
}

namespace {
// One datagram handed to the send call: the address stays in network byte order, the port is
// turned to host order, and the length covers header and payload.
struct Recorded {
  uint32_t address;
  uint16_t port;
  size_t length;
};
// The hook is a plain function with no context argument, so its records live at namespace scope
// and outlast a test; a test clears them before it installs the hook.
std::vector<Recorded> s_recorded;
long RecordSendTo(int, const void*, unsigned long length, const sockaddr_in& to) {
  s_recorded.push_back(Recorded{to.sin_addr.s_addr, ntohs(to.sin_port), length});
  // Reporting the full length makes the send look complete to the caller, so Send returns its
  // usual frame size.
  return static_cast<long>(length);
}
}  // namespace

// The device values, seen through the datagram call; nothing leaves the machine.
TEST_F(TransportManagerTest, AndroidSettingsBroadcastToAllOnesPort7651) {
  net::SetNetSettings(net::AndroidNetSettings());
  s_recorded.clear();
  net::SetSendToCall(&RecordSendTo);
  ASSERT_EQ(0, CTransportManager::Initialize());
  // With a single broadcasting transport in the table, one Send must produce exactly one record.
  GetTransportMgr()->AddTransport(CUdp::CreateByPort(0, CTransport::FLAG_LISTENING | CTransport::FLAG_BROADCAST));
  const uint8_t search[] = {1, 2, 3};
  EXPECT_EQ(11, GetTransportMgr()->Send(TRANSPORT_TYPE_UDP, PACKET_TYPE_ROOM_SEARCH, search, 3));
  ASSERT_EQ(1u, s_recorded.size());
  // All ones reads the same in either byte order, so no htonl is needed here.
  EXPECT_EQ(0xFFFFFFFFu, s_recorded[0].address);
  EXPECT_EQ(7651, s_recorded[0].port);
  EXPECT_EQ(11u, s_recorded[0].length);
  const CNetworkId tcp = CTransportManager::GetBroadcastNetworkId(TRANSPORT_TYPE_TCP);
  EXPECT_EQ(0xFFFFFFFFu, tcp.m_tcpAddress);
  EXPECT_EQ(7651, tcp.m_tcpPort);
  EXPECT_EQ(uint32_t(CNetworkId::FLAG_TCP), tcp.m_flags);
  EXPECT_EQ(0xFFFFFFFFu, CTransportManager::GetBroadcastNetworkId(TRANSPORT_TYPE_BT_RELIABLE).m_btReliableId);
  // The manager goes down while the hook is still in place, and the real call returns afterwards
  // for the tests that follow.
  CTransportManager::Terminate();
  net::ResetSendToCall();
}

TEST_F(TransportManagerTest, DiscoveryPortComesFromTheEnvironment) {
  setenv("KESTRV9Q_NET_PORT", "40123", 1);
  EXPECT_EQ(40123, net::HostNetSettings().discoveryPort);
  // 70000 doesn't fit a 16-bit port, so the default 7651 is used and not the wrapped value 4464.
  setenv("KESTRV9Q_NET_PORT", "70000", 1);
  EXPECT_EQ(7651, net::HostNetSettings().discoveryPort);
  unsetenv("KESTRV9Q_NET_PORT");
  EXPECT_EQ(7651, net::HostNetSettings().discoveryPort);
  EXPECT_EQ(0x7FFFFFFFu, net::HostNetSettings().broadcastAddress);
}

// Mended: a transport that finds the table full is closed, not left open outside it.
TEST_F(TransportManagerTest, FullTableClosesTheNewTransport) {
  // Initialize alone leaves the table empty, which is why each added transport gets the slot
  // number i.
  ASSERT_EQ(0, CTransportManager::Initialize());
  CTransportManager* manager = GetTransportMgr();
  for (int i = 0; i < CTransportManager::TABLE_SLOTS; ++i) {
    ASSERT_EQ(i, manager->AddTransport(CBluetoothReliable::Create("s", "d", false)));
  }
  CUdp* extra = CUdp::CreateByPort(0, 0);
  // The descriptor is read before the add, because the refused transport is closed by the manager
  // and must not be asked afterwards.
  const int descriptor = extra->GetWaitDescriptor();
  ASSERT_GE(descriptor, 0);
  kestrhost::LogCapture log;
  EXPECT_EQ(-1, manager->AddTransport(extra));
  EXPECT_TRUE(log.contains("Net", "table full"));
  EXPECT_EQ(-1, fcntl(descriptor, F_GETFD));  // closed with its transport
  EXPECT_EQ(CTransportManager::TABLE_SLOTS, manager->GetTransportCount());
  CTransportManager::Terminate();
}

// Mended: a second Initialize answers 0 and starts no second receiver thread.
TEST_F(TransportManagerTest, SecondInitializeKeepsTheManagerAndItsTable) {
  StartStack();
  CTransportManager* manager = GetTransportMgr();
  EXPECT_EQ(0, CTransportManager::Initialize());
  EXPECT_EQ(manager, GetTransportMgr());
  EXPECT_EQ(2, manager->GetTransportCount());
  // A frame from outside shows that reception still works after the second call, which the pointer
  // and the count alone would not.
  TestPeer peer;
  peer.SendFrame(UdpPort(), 2, {1});
  EXPECT_TRUE(WaitForDeliveries(1));
}

TEST_F(TransportManagerTest, BluetoothTransportsOpenButNeverSend) {
  // The types must be set before StartStack, which opens the transports from them. The third
  // repeats the second, so two transports are opened and not three.
  m_matching->SetTransportTypes(TRANSPORT_TYPE_BT_UNRELIABLE, TRANSPORT_TYPE_BT_RELIABLE, TRANSPORT_TYPE_BT_RELIABLE);
  StartStack();
  CTransportManager* manager = GetTransportMgr();
  ASSERT_EQ(2, manager->GetTransportCount());
  EXPECT_TRUE(manager->GetTransport(0)->IsListening());
  EXPECT_TRUE(manager->GetTransport(1)->IsListening());
  EXPECT_EQ(TRANSPORT_TYPE_BT_UNRELIABLE, manager->GetTransport(0)->GetType());
  EXPECT_EQ(TRANSPORT_TYPE_BT_RELIABLE, manager->GetTransport(1)->GetType());
  CTransportManager::InitializeTransport(TRANSPORT_TYPE_BT_RELIABLE);
  EXPECT_EQ(2, manager->GetTransportCount());
  // Listening and available are separate answers: the transport is in the table and listens, yet
  // its type is reported as unavailable.
  EXPECT_FALSE(manager->IsTransportAvailable(TRANSPORT_TYPE_BT_UNRELIABLE));

  CNetworkId peer(TRANSPORT_TYPE_BT_RELIABLE, 77);
  // Connect succeeds and takes a slot even though the Send below fails, so its 0 is no sign that
  // data can flow.
  EXPECT_EQ(0, manager->Connect(peer));
  EXPECT_EQ(3, manager->GetTransportCount());
  const uint8_t byte = 0;
  EXPECT_EQ(-1, manager->Send(TRANSPORT_TYPE_BT_RELIABLE, peer, PACKET_TYPE_SEQUENCED, &byte, 1));
  // An id of 5 is refused, while an id of 0 is accepted.
  EXPECT_EQ(-1, manager->EnableBroadcast(CNetworkId(TRANSPORT_TYPE_BT_RELIABLE, 5)));
  EXPECT_EQ(0, manager->EnableBroadcast(CNetworkId(TRANSPORT_TYPE_BT_RELIABLE, 0)));
}

TEST_F(TransportManagerTest, ConnectOpensOneTcpTransportPerPeer) {
  m_matching->SetTransportTypes(TRANSPORT_TYPE_UDP, TRANSPORT_TYPE_TCP, TRANSPORT_TYPE_UDP);
  StartStack();
  CTransportManager* manager = GetTransportMgr();
  // Two UDP sockets and the TCP listener make three.
  ASSERT_EQ(3, manager->GetTransportCount());
  CNetworkId peer;
  peer.m_flags = CNetworkId::FLAG_TCP | CNetworkId::FLAG_UDP;
  peer.m_tcpAddress = peer.m_udpAddress = nettest::Loopback();
  peer.m_tcpPort = TcpPort();
  peer.m_udpPort = 9;
  // UDP needs nothing of its own: already "connected" through the listening socket.
  EXPECT_EQ(uint32_t(CNetworkId::FLAG_TCP), manager->PrepareConnectionNetworkId(peer).m_flags);
  EXPECT_EQ(0, manager->Connect(peer));
  // The outgoing transport and, once the listener accepted it, the accepted one.
  ASSERT_TRUE(nettest::WaitUntil([&] { return manager->GetTransportCount() == 5 && manager->IsConnectedTo(peer); }));
  EXPECT_EQ(0u, manager->PrepareConnectionNetworkId(peer).m_flags);
  EXPECT_EQ(0, manager->Connect(peer));
  EXPECT_EQ(5, manager->GetTransportCount());

  // The copy keeps the TCP address and port and drops the flag alone, so the failed lookup shows
  // that the flags decide.
  CNetworkId udpOnly = peer;
  udpOnly.m_flags = CNetworkId::FLAG_UDP;
  EXPECT_EQ(nullptr, manager->GetTransportByPeer(TRANSPORT_TYPE_TCP, udpOnly));
  const uint8_t byte = 0;
  EXPECT_EQ(-1, GetConnectionMgr()->SendBroadcast(PACKET_TYPE_ROOM_MESSAGE, const_cast<uint8_t*>(&byte), 1));
  EXPECT_EQ(0, manager->Disconnect(peer));
  EXPECT_EQ(nullptr, manager->GetTransportByPeer(TRANSPORT_TYPE_TCP, peer));
  // The outgoing transport is gone at once, but the receiver may or may not have closed the
  // accepted one yet, so 4 and 3 are both right here.
  EXPECT_LE(manager->GetTransportCount(), 4);
  // The stream the listener accepted then reads the hang-up and is closed as well.
  EXPECT_TRUE(nettest::WaitUntil([&] { return manager->GetTransportCount() == 3; }));
}

TEST_F(TransportManagerTest, HostNamesComeFromTheResolverOnce) {
  StartStack();
  CNetworkId local;
  local.m_flags = CNetworkId::FLAG_UDP;
  local.m_udpAddress = nettest::Loopback();
  const std::string expected = RunNetOracle("reverse_name.py", {});
  ASSERT_FALSE(expected.empty());
  // The oracle prints its answer as a line, hence the newline added to the host name. The second,
  // identical call must give the same name again.
  EXPECT_EQ(expected, GetTransportMgr()->GetHostname(local) + "\n");
  EXPECT_EQ(expected, GetTransportMgr()->GetHostname(local) + "\n");
  EXPECT_EQ("kestr-test", GetTransportMgr()->GetLocalhostname());
}

namespace {

// A blocking TCP client on 127.0.0.1; -1 when the connect failed.
int ConnectTcp(uint16_t port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = nettest::Loopback();
  to.sin_port = htons(port);
  if (connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Makes one send and treats a partial one as failure, which is enough for frames this small.
// MSG_NOSIGNAL turns a closed peer into a false result where SIGPIPE would end the test program.
bool SendAll(int fd, const std::vector<uint8_t>& bytes) {
  return send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<long>(bytes.size());
}

// Ends the stream with a reset instead of an orderly hang-up.
void CloseWithReset(int fd) {
  // Linger switched on with a time of zero makes close drop unsent data and send a reset.
  const linger abort{1, 0};
  setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
  close(fd);
}

}  // namespace

// Mended: an accepted stream whose peer hung up or reset it leaves the table, so more
// short-lived peers than the table has slots come and go and a new peer is still served;
// a connection that stays open keeps its slot and its data arrives (the clock stands, so
// no stream outlives its claim time here).
TEST_F(TransportManagerTest, TcpPeersThatHangUpFreeTheirSlots) {
  m_matching->SetTransportTypes(TRANSPORT_TYPE_UDP, TRANSPORT_TYPE_TCP, TRANSPORT_TYPE_UDP);
  StartStack();
  CTransportManager* manager = GetTransportMgr();
  const int standing = manager->GetTransportCount();
  const int honest = ConnectTcp(TcpPort());
  ASSERT_GE(honest, 0);
  ASSERT_TRUE(nettest::WaitUntil([&] { return manager->GetTransportCount() == standing + 1; }));

  // Half hang up after sending a frame, half reset without one.
  for (int pair = 0; pair < CTransportManager::TABLE_SLOTS + 30; ++pair) {
    const int fd = ConnectTcp(TcpPort());
    ASSERT_GE(fd, 0) << "pair " << pair;
    // The accept must be seen first. Until then the count is still standing + 1, and the wait at
    // the end of the turn would pass before the stream had entered the table.
    ASSERT_TRUE(nettest::WaitUntil([&] { return manager->GetTransportCount() == standing + 2; })) << "pair " << pair;
    if (pair % 2 == 0) {
      // The two-byte payload keeps these frames apart from the one-byte 'L' and 'H' looked for
      // later.
      ASSERT_TRUE(SendAll(fd, EncodeFrame(3, {uint8_t('c'), uint8_t(pair)})));
      close(fd);
    } else {
      CloseWithReset(fd);
    }
    ASSERT_TRUE(nettest::WaitUntil([&] { return manager->GetTransportCount() == standing + 1; })) << "pair " << pair;
  }

  const int late = ConnectTcp(TcpPort());
  ASSERT_GE(late, 0);
  ASSERT_TRUE(SendAll(late, EncodeFrame(3, {'L'})));
  ASSERT_TRUE(SendAll(honest, EncodeFrame(3, {'H'})));
  // Just the even turns sent a frame: 90 turns would give 45, and the two late frames bring the
  // wait to 47.
  const size_t churned = (CTransportManager::TABLE_SLOTS + 30) / 2;
  ASSERT_TRUE(WaitForDeliveries(churned + 2));
  std::vector<uint8_t> tail;
  for (const Delivery& delivery : Deliveries()) {
    if (delivery.payload.size() == 1 && (delivery.payload[0] == 'L' || delivery.payload[0] == 'H')) {
      tail.push_back(delivery.payload[0]);
    }
  }
  // 'L' and 'H' travel on different streams, so either may arrive first; sorting removes that
  // difference.
  std::sort(tail.begin(), tail.end());
  EXPECT_EQ((std::vector<uint8_t>{'H', 'L'}), tail);
  EXPECT_EQ(standing + 2, manager->GetTransportCount());
  close(late);
  close(honest);
}

// Mended: an accepted stream that no connection claims is closed after the claim time; one
// a member's handshake came over stays.
TEST_F(TransportManagerTest, UnclaimedTcpStreamsCloseAfterTheClaimTime) {
  m_matching->SetTransportTypes(TRANSPORT_TYPE_UDP, TRANSPORT_TYPE_TCP, TRANSPORT_TYPE_UDP);
  StartStack();
  CTransportManager* manager = GetTransportMgr();
  const int standing = manager->GetTransportCount();
  const int silent = ConnectTcp(TcpPort());
  const int member = ConnectTcp(TcpPort());
  ASSERT_GE(silent, 0);
  ASSERT_GE(member, 0);
  ASSERT_TRUE(nettest::WaitUntil([&] { return manager->GetTransportCount() == standing + 2; }));
  ASSERT_TRUE(SendAll(member, EncodeFrame(PACKET_TYPE_CONNECTION_CONTROL,
                                          nettest::Handshake(CONTROL_CONNECT_REQUEST, 33, 0, 0x77))));
  // The finalize goes out once the request has produced a connection, so the two handshake steps
  // can't run into each other.
  ASSERT_TRUE(nettest::WaitUntil([&] { return GetConnectionMgr()->GetConnectionCount(false) == 1; }));
  ASSERT_TRUE(SendAll(member, EncodeFrame(PACKET_TYPE_CONNECTION_CONTROL,
                                          nettest::Handshake(CONTROL_CONNECT_FINALIZE, 33, 1, 0x77))));
  ASSERT_TRUE(nettest::WaitUntil([&] {
    GetConnectionMgr()->Update();
    return GetConnectionMgr()->IsConnected(33);
  }));
  // The member keeps talking over its stream (a keep-alive every 5 s, heard before the
  // connection's update).
  auto talk = [&](int64_t milliseconds) {
    nettest::AdvanceClock(milliseconds);
    ASSERT_TRUE(SendAll(member, EncodeFrame(PACKET_TYPE_KEEP_ALIVE, {})));
    ASSERT_TRUE(nettest::WaitUntil([&] {
      ConnectionsLock hold;
      return GetConnectionMgr()->GetConnectionByMemberId(33)->GetLastRecvTime() == CConnection::Now();
    }));
    GetConnectionMgr()->Update();
  };
  // Stops one step short of the limit. If that were 20000, three talks would reach 15000, the next
  // call 19999 and the last one 20001, so both sides of the limit are tried.
  for (int waited = 5000; waited < CTcp::CLAIM_TIMEOUT_MS; waited += 5000) talk(5000);
  talk(4999);
  // This wait is meant to run out: just before the limit both streams must still be in the table.
  EXPECT_FALSE(nettest::WaitUntil([&] { return manager->GetTransportCount() < standing + 2; }, 0.3));
  talk(2);
  ASSERT_TRUE(nettest::WaitUntil([&] { return manager->GetTransportCount() == standing + 1; }));
  GetConnectionMgr()->Update();
  EXPECT_TRUE(GetConnectionMgr()->IsConnected(33));
  close(silent);
  close(member);
}
