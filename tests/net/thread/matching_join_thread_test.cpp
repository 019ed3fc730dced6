// Joining a listed room on the render thread while the receiver thread keeps adding the
// announcements it hears: the two take the transports' lock and the room list's lock, and
// must take them in one order (ThreadSanitizer reports the other order as a deadlock).
#include "net/matching/LocalMatchingFixture.h"

#include "net/transport/CTransportManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

class MatchingJoinThreadTest : public LocalMatchingTest {};

}  // namespace

TEST_F(MatchingJoinThreadTest, JoiningWhileAnnouncementsArriveTakesTheLocksInOneOrder) {
  Start();
  Search();
  nettest::TestPeer server;
  Deliver(server, Announcement(UdpId(server.Port()), 1, 2, false, GameAttributes(7)));
  ASSERT_EQ(1u, m_local->GetRoomList().size());
  const uint16_t port = GetTransportMgr()->GetListenNetworkId(TRANSPORT_TYPE_UDP).m_udpPort;

  // Rooms of other servers keep arriving; each new one is added under the list's lock from
  // inside the receiver thread's dispatch.
  std::vector<std::vector<uint8_t>> bodies;
  for (uint16_t i = 0; i < 50; ++i)
    bodies.push_back(Announcement(UdpId(static_cast<uint16_t>(22000 + i)), 1, 1, false, GameAttributes(7)));
  std::atomic<bool> done{false};
  std::thread announcer([&] {
    nettest::TestPeer others;
    for (size_t i = 0; !done; i = (i + 1) % bodies.size()) {
      others.SendFrame(port, PACKET_TYPE_ROOM_SEARCH, bodies[i]);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });
  // At least 200 joins, and on until the receiver thread has added a room: on a loaded
  // machine the joins can all run before the announcer is first scheduled.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (int join = 0; join < 200 || (m_local->GetRoomList().size() <= 1 && std::chrono::steady_clock::now() < deadline);
       ++join) {
    m_local->JoinRoom(m_local->GetRoomList()[0].roomId);
    Frame();
  }
  done = true;
  announcer.join();
  EXPECT_GT(m_local->GetRoomList().size(), 1u);
}
