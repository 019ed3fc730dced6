/*
 * Drives the local-network provider over real loopback UDP sockets while the test steps its frames
 * by hand. SetUp installs the loopback hooks and picks the discovery port before Start chooses and
 * initialises the provider, and m_local is usable only from Start until TearDown. Datagrams arrive
 * on a receiver thread, so the helpers that send to the provider follow each body with a
 * keep-alive and wait for its answer before the test goes on. DiscoveryListener hears the
 * discovery port on a socket of its own.
 */
#include "net/matching/LocalMatchingFixture.h"

#include "net/connection/CConnectionManager.h"
#include "net/core/COnline.h"
#include "net/transport/CTransportManager.h"
#include "net/transport/NetSettings.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

DiscoveryListener::DiscoveryListener() {
  m_fd = socket(AF_INET, SOCK_DGRAM, 0);
  const int one = 1;
  // Must be set before bind, as the provider may use the same port at the same time.
  setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_addr.s_addr = htonl(INADDR_ANY);
  // The port is read once here, so a listener has to be created after SetUp has chosen it.
  local.sin_port = htons(net::GetNetSettings().discoveryPort);
  // A failed bind leaves m_fd at -1: Next then returns false without waiting and the destructor
  // closes nothing.
  if (bind(m_fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
    close(m_fd);
    m_fd = -1;
  }
}

DiscoveryListener::~DiscoveryListener() {
  if (m_fd >= 0) close(m_fd);
}

// Frames of other types are dropped, and so are frames behind the first match in the same
// datagram; a later call cannot find them.
bool DiscoveryListener::Next(int type, std::vector<uint8_t>* payload, double seconds) {
  // Real time, not the scripted clock, so the wait ends even when no frame is run.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (m_fd >= 0 && std::chrono::steady_clock::now() < deadline) {
    pollfd wait{m_fd, POLLIN, 0};
    // Waits in slices of 50 ms so that the deadline is looked at again; a timeout or a poll error
    // just leads to another try.
    if (poll(&wait, 1, 50) <= 0) continue;
    uint8_t buffer[4096];
    const ssize_t got = recv(m_fd, buffer, sizeof buffer, 0);
    if (got <= 0) continue;
    for (const nettest::Frame& frame : nettest::DecodeFrames(std::vector<uint8_t>(buffer, buffer + got))) {
      if (frame.type == type) {
        *payload = frame.payload;
        return true;
      }
    }
  }
  return false;
}

void LocalMatchingTest::SetUp() {
  NetTest::SetUp();
  nettest::InstallLoopbackHooks();
  nettest::UseFreeDiscoveryPort();
}

void LocalMatchingTest::TearDown() {
  // The pointer was borrowed from CMatching::Get(), so it is cleared and not deleted.
  m_local = nullptr;
  NetTest::TearDown();
}

void LocalMatchingTest::Start(int maxMembers) {
  CMatching::SetMatchingProvider(CMatching::MATCHING_PROVIDER_LOCAL);
  // Gives null when another kind of provider is active, and the assertion below then stops Start
  // before the pointer is used.
  m_local = dynamic_cast<CMatchingLocal*>(CMatching::Get());
  ASSERT_NE(nullptr, m_local);
  m_local->Initialize(maxMembers);
  Frame();
  ASSERT_TRUE(m_local->IsActive());
}

// The order matters: the clock moves first, then waiting packets are read, so that Update works on
// what this frame received.
void LocalMatchingTest::Frame() {
  AdvanceFrames(1);
  GetOnline()->ReceivePackets();
  m_local->Update();
}

void LocalMatchingTest::Search() {
  CRoomSearchFilter filter;
  ASSERT_EQ(0, m_local->SearchRoom(filter, true, 0));
}

uint16_t LocalMatchingTest::DiscoveryPort() const { return net::GetNetSettings().discoveryPort; }

std::vector<uint8_t> LocalMatchingTest::Announcement(const CNetworkId& id, int member, int count, bool removed,
                                                     CRoomAttributes attributes) {
  net::tLanAnnouncement announcement;
  announcement.networkId = id;
  announcement.memberId = member;
  announcement.memberCount = count;
  announcement.removed = removed;
  uint8_t block[net::LAN_BLOCK_SIZE];
  net::WriteLanBlock(announcement, block);
  NetBitStream body(net::LAN_BODY_CAPACITY);
  body.WriteByte(net::LAN_KIND_SERVER_RESPONSE, 8);
  body.WriteByteArray(block, sizeof block);
  attributes.Serialize(body, net::LAN_ROOM_SECTIONS);
  // Copies just the bytes written, not the whole capacity, because the stream ends with this
  // function.
  return std::vector<uint8_t>(body.GetBufferPtr(), body.GetBufferPtr() + body.GetSizeBytes());
}

CRoomAttributes LocalMatchingTest::GameAttributes(int level) {
  CRoomAttributes attributes;
  attributes.SetAttributeInt(ROOM_ATTRIBUTES_INT_0, CRoomAttributes::GAME_TAG);
  attributes.SetAttributeInt(ROOM_ATTRIBUTES_INT_1, level);
  return attributes;
}

CNetworkId LocalMatchingTest::UdpId(uint16_t port) {
  CNetworkId id;
  id.m_flags = CNetworkId::FLAG_UDP;
  id.m_udpAddress = nettest::Loopback();
  id.m_udpPort = port;
  return id;
}

void LocalMatchingTest::Deliver(nettest::TestPeer& peer, const std::vector<uint8_t>& body) {
  // Sent to the provider's own UDP socket, then a keep-alive on the same socket: its
  // answer proves the receiver thread has dispatched the body before it.
  const uint16_t port = GetTransportMgr()->GetListenNetworkId(TRANSPORT_TYPE_UDP).m_udpPort;
  peer.SendFrame(port, PACKET_TYPE_ROOM_SEARCH, body);
  peer.SendFrame(port, PACKET_TYPE_KEEP_ALIVE, {});
  nettest::Frame answer;
  ASSERT_TRUE(peer.ReceiveType(PACKET_TYPE_KEEP_ALIVE_ANSWER, &answer, 3.0));
  // The receiver thread only queues the body; the frame handles it.
  m_local->HandleHeardBodies();
}

// Returns without running a frame, so whatever the provider does in Update about the request is
// still to come.
void LocalMatchingTest::AskToJoin(nettest::TestPeer& joiner, int32_t member, uint64_t key) {
  const uint16_t port = GetTransportMgr()->GetListenNetworkId(TRANSPORT_TYPE_UDP).m_udpPort;
  joiner.SendFrame(port, PACKET_TYPE_CONNECTION_CONTROL, nettest::Handshake(0, member, 0, key));
  joiner.SendFrame(port, PACKET_TYPE_KEEP_ALIVE, {});
  nettest::Frame answer;
  ASSERT_TRUE(joiner.ReceiveType(PACKET_TYPE_KEEP_ALIVE_ANSWER, &answer));
}
