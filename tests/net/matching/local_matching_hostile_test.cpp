// The local-network provider against what other sockets may send or what its clock may
// read: announcements from strangers, joins that never finish, a clock past 2^31 and 2^32.
#include "net/matching/LocalMatchingFixture.h"

#include "net/connection/CConnection.h"
#include "net/connection/CConnectionManager.h"
#include "net/connection/ConnectionsLock.h"
#include "net/transport/CTransportManager.h"

#include <gtest/gtest.h>

#include <cstdint>

// Mended: any socket's announcement naming a listed room's server rewrote its member count
// and its time; a stranger could show a real room full to every searcher. Only the room's
// own socket refreshes it now, as only it withdraws it.
TEST_F(LocalMatchingTest, OnlyTheRoomsOwnSocketRefreshesItsCountAndTime) {
  Start(6);
  Search();
  nettest::TestPeer server, stranger;
  Deliver(server, Announcement(UdpId(server.Port()), 1, 2, false, GameAttributes(1)));
  Deliver(stranger, Announcement(UdpId(server.Port()), 1, 6, false, GameAttributes(1)));
  std::vector<tRoomInfo> rooms = m_local->GetRoomList();
  ASSERT_EQ(1u, rooms.size());
  EXPECT_EQ(2, rooms[0].memberCount);
  // The stranger keeps it in no list either: silent for 20 s on its own socket, it goes.
  for (int step = 0; step < 5; ++step) {
    nettest::AdvanceClock(4001);
    Deliver(stranger, Announcement(UdpId(server.Port()), 1, 3, false, GameAttributes(1)));
    Frame();
  }
  EXPECT_TRUE(m_local->GetRoomList().empty());
  // The server's own announcement still lists it and refreshes it.
  Deliver(server, Announcement(UdpId(server.Port()), 1, 4, false, GameAttributes(1)));
  Deliver(server, Announcement(UdpId(server.Port()), 1, 5, false, GameAttributes(1)));
  rooms = m_local->GetRoomList();
  ASSERT_EQ(1u, rooms.size());
  EXPECT_EQ(5, rooms[0].memberCount);
}

// Mended: the clock was read as int and subtracted as int, which overflows once the
// uptime passes 2^31 ms. Readings are unsigned now and compared by their difference: the
// search cycle and the room list keep their times across 2^31 and 2^32.
TEST_F(LocalMatchingTest, TheSearchAndTheRoomListKeepTheirTimesAcrossTheClocksWraps) {
  for (const int64_t wrap : {int64_t{1} << 31, int64_t{1} << 32}) {
    SCOPED_TRACE(wrap);
    nettest::SetClock(wrap - 3000);
    Start(6);
    DiscoveryListener listener;
    Search();
    Frame();
    std::vector<uint8_t> payload;
    ASSERT_TRUE(listener.Next(PACKET_TYPE_ROOM_SEARCH, &payload));
    const uint32_t first = m_local->GetLastSearchTime();
    EXPECT_EQ(static_cast<uint32_t>(wrap - 3000), first);
    nettest::TestPeer server;
    nettest::AdvanceClock(4000);  // past the wrap
    Deliver(server, Announcement(UdpId(server.Port()), 1, 2, false, GameAttributes(1)));
    std::vector<tRoomInfo> rooms = m_local->GetRoomList();
    ASSERT_EQ(1u, rooms.size());
    EXPECT_EQ(4000, rooms[0].responseDelay);
    // The next request waits five whole seconds (one room and four) from the first.
    nettest::AdvanceClock(1999);
    Frame();
    EXPECT_EQ(first, m_local->GetLastSearchTime());
    nettest::AdvanceClock(1);
    Frame();
    EXPECT_EQ(first + 6000u, m_local->GetLastSearchTime());
    // Heard after the wrap, the room stays 20 s and goes after.
    nettest::AdvanceClock(18000);
    Frame();
    EXPECT_EQ(1u, m_local->GetRoomList().size());
    nettest::AdvanceClock(1);
    Frame();
    EXPECT_TRUE(m_local->GetRoomList().empty());
    m_local->Terminate();
  }
}

namespace {

int PendingJoins() {
  ConnectionsLock hold;
  int count = 0;
  for (int index = 0; index < 32; ++index) {
    CConnection* connection = GetConnectionMgr()->GetConnectionByMemberId(16 * index + 1);
    count += connection != nullptr && connection->GetState() == CConnection::STATE_ACCEPTING;
  }
  return count;
}

}  // namespace

// Mended: a join under way held a seat for the whole handshake time, so one request from
// each of five ports, never finished, shut a room of six to every real guest. Now only a
// finished handshake holds a seat, and unfinished joins are held apart, a bounded number
// of them, the oldest dropped first.
TEST_F(LocalMatchingTest, UnfinishedJoinsHoldNoSeatAndAreBoundedOldestFirst) {
  Start(6);
  ASSERT_EQ(0, m_local->CreateJoinRoom(true, GameAttributes(1)));
  const uint16_t port = GetTransportMgr()->GetListenNetworkId(TRANSPORT_TYPE_UDP).m_udpPort;
  nettest::TestPeer hostile[5];
  for (int i = 0; i < 5; ++i) AskToJoin(hostile[i], -1, 500 + i);
  Frame();
  EXPECT_EQ(5, PendingJoins());
  EXPECT_EQ(1, m_local->GetMemberCount());

  // A real guest joins while the five are held.
  nettest::TestPeer guest;
  AskToJoin(guest, -1, 99);
  const int member = GetConnectionMgr()->GetMemberId(UdpId(guest.Port()));
  ASSERT_GT(member, 1);
  guest.SendFrame(port, PACKET_TYPE_CONNECTION_CONTROL, nettest::Handshake(2, member, 1, 99));
  ASSERT_TRUE(nettest::WaitUntil([&] {
    Frame();
    return GetConnectionMgr()->IsConnected(member);
  }));
  EXPECT_EQ(2, m_local->GetMemberCount());
  EXPECT_EQ(5, PendingJoins());
  EXPECT_EQ(member, m_local->GetRoomState().m_successor.GetValue());  // the seated guest, no pending join

  // Many more ports: no more than the limit are held, and the first ones asked are the
  // ones dropped.
  nettest::TestPeer more[CConnectionManager::PENDING_JOIN_LIMIT];
  for (int i = 0; i < CConnectionManager::PENDING_JOIN_LIMIT; ++i) {
    nettest::AdvanceClock(10);
    AskToJoin(more[i], -1, 700 + i);
  }
  Frame();
  EXPECT_EQ(CConnectionManager::PENDING_JOIN_LIMIT, PendingJoins());
  for (nettest::TestPeer& first : hostile) EXPECT_EQ(-1, GetConnectionMgr()->GetMemberId(UdpId(first.Port())));
  for (nettest::TestPeer& last : more) EXPECT_GT(GetConnectionMgr()->GetMemberId(UdpId(last.Port())), 1);
  EXPECT_TRUE(GetConnectionMgr()->IsConnected(member));
  EXPECT_EQ(2, m_local->GetMemberCount());
}
