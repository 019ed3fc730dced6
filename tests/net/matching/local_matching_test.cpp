// The local-network provider alone on loopback: provider choice and lifecycle, member
// ids and masks, the room list fed by announcements written from the wire tables, the
// search cycle, room flags and names.
#include "net/matching/LocalMatchingFixture.h"

#include "net/connection/CConnection.h"
#include "net/connection/CConnectionManager.h"
#include "net/core/PlatformHooks.h"
#include "net/transport/CTransportManager.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

namespace {

// The true passed here takes the event off the queue, where the lock test below passes false just
// to look. Tests that check one event twice depend on this: the second check must see a new event
// and not the old one.
bool TakeEvent(int id) { return CMatching::m_eventQueue.HasEventOccured(id, true); }

// Replaces the platform's host name in the member name test. The text needs 12 bytes with its
// terminator; strncpy writes no terminator into a smaller buffer.
bool TableHostName(char* buffer, size_t size) {
  std::strncpy(buffer, "table.local", size);
  return true;
}

}  // namespace

TEST_F(LocalMatchingTest, ProviderZeroBecomesTheLocalProviderAndIsNotReplacedLive) {
  // No provider has been chosen at this point, so the first Get() has to settle on one itself; the
  // next two checks show that it is the local one.
  CMatching* first = CMatching::Get();
  EXPECT_EQ(CMatching::MATCHING_PROVIDER_LOCAL, CMatching::GetMatchingProvider());
  EXPECT_NE(nullptr, dynamic_cast<CMatchingLocal*>(first));
  // With an instance alive, choosing another provider must leave that instance in place, so
  // pointers already handed out keep their meaning.
  CMatching::SetMatchingProvider(CMatching::MATCHING_PROVIDER_BLUETOOTH);
  EXPECT_EQ(first, CMatching::Get());
  // The provider choice is static and would outlast this test, so the instance is destroyed first
  // and the choice is then put back to local for whatever runs next.
  CMatching::Destroy();
  CMatching::SetMatchingProvider(CMatching::MATCHING_PROVIDER_LOCAL);
}

TEST_F(LocalMatchingTest, InitializeActivatesOnTheNextFrameAndAgainOnlyRaisesTheEvent) {
  CMatching::SetMatchingProvider(CMatching::MATCHING_PROVIDER_LOCAL);
  m_local = dynamic_cast<CMatchingLocal*>(CMatching::Get());
  // A result of 0 means only that the start was accepted. Until a frame has run the provider is
  // inactive, and creating a room returns -1.
  ASSERT_EQ(0, m_local->Initialize(6));
  EXPECT_FALSE(m_local->IsActive());
  EXPECT_EQ(-1, m_local->CreateJoinRoom(true, CRoomAttributes()));
  Frame();
  EXPECT_TRUE(m_local->IsActive());
  EXPECT_TRUE(TakeEvent(CMatching::EVENT_INITIALIZED));
  EXPECT_TRUE(CConnectionManager::IsPacketTypeRegistered(PACKET_TYPE_ROOM_SEARCH));
  EXPECT_TRUE(CConnectionManager::IsPacketTypeRegistered(PACKET_TYPE_MATCHING));
  // No Frame() follows this second call: an already active provider reports the event at once, so
  // a caller waiting for it is not left hanging.
  m_local->Initialize(6);
  EXPECT_TRUE(TakeEvent(CMatching::EVENT_INITIALIZED));
  // Terminate also acts without a frame: the provider is inactive, the event is raised and the
  // search packet type is unregistered by the time it returns.
  m_local->Terminate();
  EXPECT_FALSE(m_local->IsActive());
  EXPECT_TRUE(TakeEvent(CMatching::EVENT_TERMINATED));
  EXPECT_FALSE(CConnectionManager::IsPacketTypeRegistered(PACKET_TYPE_ROOM_SEARCH));
}

TEST_F(LocalMatchingTest, MasksFollowTheIdTable) {
  // Sixteen ids share one bit, at index (id - 1) >> 4. Ids 1 and 16 give index 0, 17 gives 1, and
  // 512 gives 511 >> 4 = 31, the top bit. Id 513 would need index 32, which a 32-bit mask lacks,
  // so like 0 and -1 it has no mask.
  Start();
  const struct {
    int id;
    uint32_t mask;
  } table[] = {{0, 0}, {1, 1}, {16, 1}, {17, 2}, {512, 0x80000000u}, {513, 0}, {-1, 0}};
  for (const auto& row : table) {
    EXPECT_EQ(row.mask, m_local->GetMemberMask(row.id)) << row.id;
    // __builtin_ctz is undefined for zero, so ids without a mask are compared with index -1
    // instead. For 17 the mask is 2 and the count of trailing zeros is 1.
    EXPECT_EQ(row.mask == 0 ? -1 : __builtin_ctz(row.mask), m_local->GetMemberIndex(row.id)) << row.id;
  }
}

TEST_F(LocalMatchingTest, ServerIsOneAndItsIdsSkipThoseAboveAByte) {
  Start();
  ASSERT_EQ(0, m_local->CreateJoinRoom(true, CRoomAttributes()));
  EXPECT_EQ(1, m_local->GetMemberId());
  EXPECT_TRUE(m_local->IsServer());
  // The caller passed default attributes, yet attribute 0 holds the game tag. Searchers use that
  // attribute to tell this game's rooms from those of other programs.
  EXPECT_EQ(CRoomAttributes::GAME_TAG, m_local->GetRoomAttributes().GetAttributeInt(ROOM_ATTRIBUTES_INT_0));
  std::vector<int> ids;
  // Each id is 16 above the last, so each lands on a new bit: 17, 33 and on to 241. The sixteenth
  // call would reach 257, so it starts over at 18, whose bit is the one 17 has, (18 - 1) >> 4 = 1.
  for (int i = 0; i < 16; ++i) ids.push_back(m_local->GenerateNewMemberId());
  // 257 would be read as 1 where one byte carries a member id; 2 shares the server's bit.
  const std::vector<int> expected = {17, 33, 49, 65, 81, 97, 113, 129, 145, 161, 177, 193, 209, 225, 241, 18};
  EXPECT_EQ(expected, ids);
  // Handing out an id seats nobody. After sixteen of them the mask still shows only the server's
  // bit, which is also why 18 could be given while 17 was already out.
  EXPECT_EQ(1u, m_local->GetRoomMask());
  EXPECT_TRUE(m_local->TestRoomMask(0xFFFFFFFFu));
  EXPECT_FALSE(m_local->TestRoomMask(0));
}

TEST_F(LocalMatchingTest, AnnouncedRoomsAreListedOnceAndRefreshOnlyTimeAndCount) {
  Start();
  Search();
  nettest::TestPeer server;
  Deliver(server, Announcement(UdpId(server.Port()), 1, 2, false, GameAttributes(7)));
  std::vector<tRoomInfo> rooms = m_local->GetRoomList();
  ASSERT_EQ(1u, rooms.size());
  EXPECT_EQ(1u, rooms[0].roomId);
  EXPECT_EQ(2, rooms[0].memberCount);
  EXPECT_EQ(7, rooms[0].attributes.GetAttributeInt(ROOM_ATTRIBUTES_INT_1));
  Frame();
  EXPECT_TRUE(TakeEvent(CMatching::EVENT_ROOM_LIST_CHANGED));
  nettest::AdvanceClock(15000);
  // The count and attribute 1 both differ from the first announcement, so the checks below can
  // tell what a refresh takes over: the count moves from 2 to 3, while the attribute stays 7 and
  // does not become 9.
  Deliver(server, Announcement(UdpId(server.Port()), 1, 3, false, GameAttributes(9)));
  rooms = m_local->GetRoomList();
  ASSERT_EQ(1u, rooms.size());
  EXPECT_EQ(3, rooms[0].memberCount);
  EXPECT_EQ(7, rooms[0].attributes.GetAttributeInt(ROOM_ATTRIBUTES_INT_1));
  // Heard 15 s ago and again now: still listed 19 s later, gone after 20 s of silence.
  nettest::AdvanceClock(19000);
  Frame();
  EXPECT_EQ(1u, m_local->GetRoomList().size());
  // The room has now been silent for 19000 + 1001 = 20001 ms, just past the limit. At the check
  // before, 34 s had gone by since the first announcement, so only the refreshed time can have
  // kept it listed.
  nettest::AdvanceClock(1001);
  Frame();
  EXPECT_TRUE(m_local->GetRoomList().empty());
}

TEST_F(LocalMatchingTest, FiltersAndForeignProgramsKeepRoomsOut) {
  Start();
  CRoomSearchFilter filter;
  // The comparison is strict: the room with 5 is kept out and the one with 6 gets in.
  filter.SetSearchAttributeInt(ROOM_ATTRIBUTES_INT_1, ROOM_SEARCH_GREATER, 5);
  m_local->SearchRoom(filter, true, 0);
  nettest::TestPeer low, foreign, good;
  Deliver(low, Announcement(UdpId(low.Port()), 1, 1, false, GameAttributes(5)));
  // Sent twice because a repeated announcement takes the refresh path when its room is known; a
  // room the filter refused must not slip in that way.
  Deliver(low, Announcement(UdpId(low.Port()), 1, 1, false, GameAttributes(5)));
  CRoomAttributes other = GameAttributes(9);
  // Its attribute 1 is 9, which passes the filter, so only the wrong value in attribute 0 can keep
  // this room out.
  other.SetAttributeInt(ROOM_ATTRIBUTES_INT_0, 1234);
  Deliver(foreign, Announcement(UdpId(foreign.Port()), 1, 1, false, other));
  Deliver(good, Announcement(UdpId(good.Port()), 1, 1, false, GameAttributes(6)));
  const std::vector<tRoomInfo> rooms = m_local->GetRoomList();
  ASSERT_EQ(1u, rooms.size());
  EXPECT_EQ(6, rooms[0].attributes.GetAttributeInt(ROOM_ATTRIBUTES_INT_1));
}

TEST_F(LocalMatchingTest, OnlyTheRoomsOwnSocketWithdrawsIt) {
  Start();
  Search();
  nettest::TestPeer server, stranger;
  Deliver(server, Announcement(UdpId(server.Port()), 1, 1, false, GameAttributes(1)));
  ASSERT_EQ(1u, m_local->GetRoomList().size());
  // This body differs from the server's withdrawal below only in the member that sent it, not in a
  // single field, so the sending socket alone decides.
  Deliver(stranger, Announcement(UdpId(server.Port()), 1, 1, true, GameAttributes(1)));
  EXPECT_EQ(1u, m_local->GetRoomList().size());
  Deliver(server, Announcement(UdpId(server.Port()), 1, 1, true, GameAttributes(1)));
  EXPECT_TRUE(m_local->GetRoomList().empty());
}

TEST_F(LocalMatchingTest, OnlyTheJoinedServersOwnSocketSaysItsRoomIsFull) {
  Start();
  Search();
  nettest::TestPeer server, stranger;
  Deliver(server, Announcement(UdpId(server.Port()), 1, 1, false, GameAttributes(1)));
  ASSERT_EQ(1u, m_local->GetRoomList().size());
  ASSERT_EQ(0, m_local->JoinRoom(m_local->GetRoomList()[0].roomId));
  // The request leaves on the connection's resend tick.
  nettest::AdvanceClock(100);
  GetConnectionMgr()->Update();
  nettest::Frame request;
  ASSERT_TRUE(server.ReceiveType(PACKET_TYPE_CONNECTION_CONTROL, &request));
  ASSERT_EQ(0, request.payload[0]);
  const uint16_t port = GetTransportMgr()->GetListenNetworkId(TRANSPORT_TYPE_UDP).m_udpPort;
  // The kind is in byte 0 and two 4-byte member ids follow, so the key starts at 1 + 4 + 4 = 9.
  // The server's answer repeats the key of the request, names itself as 1 and gives this device id
  // 17.
  server.SendFrame(port, PACKET_TYPE_CONNECTION_CONTROL, nettest::Handshake(1, 1, 17, nettest::Le64(request.payload, 9)));
  ASSERT_TRUE(nettest::WaitUntil([&] {
    Frame();
    return GetConnectionMgr()->IsConnected(1);
  }));
  // Drops any such event left from the join, so that the check after the stranger's announcements
  // sees only what they caused.
  TakeEvent(CMatching::EVENT_ROOM_FULL);

  // A stranger naming member 1 with seven members, under the server's address or its own.
  Deliver(stranger, Announcement(UdpId(server.Port()), 1, 7, false, GameAttributes(1)));
  Deliver(stranger, Announcement(UdpId(stranger.Port()), 1, 7, false, GameAttributes(1)));
  Frame();
  EXPECT_TRUE(GetConnectionMgr()->IsConnected(1));
  EXPECT_FALSE(TakeEvent(CMatching::EVENT_ROOM_FULL));

  // The same fields as the stranger's first announcement, now from the server's own socket. This
  // time the client gives up its connection to member 1 and reports the room as full.
  Deliver(server, Announcement(UdpId(server.Port()), 1, 7, false, GameAttributes(1)));
  Frame();
  EXPECT_FALSE(GetConnectionMgr()->IsConnected(1));
  EXPECT_TRUE(TakeEvent(CMatching::EVENT_ROOM_FULL));
}

TEST_F(LocalMatchingTest, TheServerRefusesJoinersPastItsMaximum) {
  Start(6);
  ASSERT_EQ(0, m_local->CreateJoinRoom(true, GameAttributes(1)));
  const uint16_t port = GetTransportMgr()->GetListenNetworkId(TRANSPORT_TYPE_UDP).m_udpPort;
  // Seven devices ask without a member id and finish their handshakes; a keep-alive after
  // each packet proves the receiver has handled it before the next one.
  nettest::TestPeer joiners[7];
  auto sync = [&](nettest::TestPeer& joiner) {
    joiner.SendFrame(port, PACKET_TYPE_KEEP_ALIVE, {});
    nettest::Frame answer;
    ASSERT_TRUE(joiner.ReceiveType(PACKET_TYPE_KEEP_ALIVE_ANSWER, &answer));
  };
  auto ask = [&](nettest::TestPeer& joiner, uint64_t key) {
    joiner.SendFrame(port, PACKET_TYPE_CONNECTION_CONTROL, nettest::Handshake(0, -1, 0, key));
    sync(joiner);
  };
  // All seven ask before any of them finishes, so each holds an id at the same moment although the
  // room has just five free seats. Seats are decided when the handshake ends, not when the request
  // arrives.
  for (int i = 0; i < 7; ++i) ask(joiners[i], 1000 + i);
  EXPECT_EQ(1, m_local->GetMemberCount());  // joins under way hold no seat
  for (int i = 0; i < 7; ++i) {
    const int member = GetConnectionMgr()->GetMemberId(UdpId(joiners[i].Port()));
    ASSERT_GT(member, 1) << i;
    joiners[i].SendFrame(port, PACKET_TYPE_CONNECTION_CONTROL, nettest::Handshake(2, member, 1, 1000 + i));
    sync(joiners[i]);
    Frame();
  }
  Frame();
  // The server and five guests make six. Joiners finish in order, so the first five ids, 17 to 81
  // in steps of 16, are seated, and the last two lose even the ids they held while pending.
  EXPECT_EQ(6, m_local->GetMemberCount());
  for (int member : {17, 33, 49, 65, 81}) EXPECT_TRUE(GetConnectionMgr()->IsConnected(member)) << member;
  EXPECT_EQ(-1, GetConnectionMgr()->GetMemberId(UdpId(joiners[5].Port())));
  EXPECT_EQ(-1, GetConnectionMgr()->GetMemberId(UdpId(joiners[6].Port())));
  // A member already let in that asks again keeps its place in the full room.
  ask(joiners[0], 1000);
  // The repeated request carries the same key, 1000, and comes from a seated address. It must
  // neither be refused as one too many nor be given a second id or seat.
  EXPECT_EQ(6, m_local->GetMemberCount());
  EXPECT_EQ(17, GetConnectionMgr()->GetMemberId(UdpId(joiners[0].Port())));
}

TEST_F(LocalMatchingTest, CutAnnouncementsAndEmptyNetworkIdsAreIgnored) {
  Start();
  Search();
  nettest::TestPeer server;
  std::vector<uint8_t> body = Announcement(UdpId(server.Port()), 1, 1, false, GameAttributes(1));
  Deliver(server, std::vector<uint8_t>(body.begin(), body.begin() + 30));  // block cut
  Deliver(server, std::vector<uint8_t>(body.begin(), body.begin() + 45));  // attributes cut
  // This body has its full length, so it is the empty network id that gets it refused and not a
  // failed read.
  std::vector<uint8_t> empty = Announcement(CNetworkId(), 1, 1, false, GameAttributes(1));
  Deliver(server, empty);
  EXPECT_TRUE(m_local->GetRoomList().empty());
}

TEST_F(LocalMatchingTest, TheListHoldsAtMostSixtyFourRooms) {
  Start();
  Search();
  nettest::TestPeer server;
  for (int i = 0; i < 70; ++i) {
    // One socket names 70 different ports, and each new network id counts as a room of its own.
    // The first 64 fill the list and the last six are refused.
    Deliver(server, Announcement(UdpId(static_cast<uint16_t>(20000 + i)), 1, 1, false, GameAttributes(1)));
  }
  EXPECT_EQ(64u, m_local->GetRoomList().size());
  nettest::AdvanceClock(20001);
  Frame();
  Deliver(server, Announcement(UdpId(30000), 1, 1, false, GameAttributes(1)));
  EXPECT_EQ(1u, m_local->GetRoomList().size());
  // Room ids are not reused when the list empties: 64 were spent, so the next is 65. The six
  // refused rooms used up none, or this would be 71.
  EXPECT_EQ(65u, m_local->GetRoomList()[0].roomId);
}

TEST_F(LocalMatchingTest, SearchRequestsWaitForTheRoomCountPlusFourSeconds) {
  Start();
  DiscoveryListener listener;
  Search();
  Frame();
  std::vector<uint8_t> payload;
  ASSERT_TRUE(listener.Next(PACKET_TYPE_ROOM_SEARCH, &payload));
  // A search request is the single byte 2; announcements start with 1 and carry a block after it.
  EXPECT_EQ(std::vector<uint8_t>{2}, payload);
  const uint32_t first = m_local->GetLastSearchTime();
  EXPECT_EQ(nettest::Clock(), first);
  // Only whole seconds count, and they must exceed the limit, which is 4 for an empty list. 4999
  // ms is still 4 seconds and sends nothing; one more millisecond makes 5.
  nettest::AdvanceClock(4999);
  Frame();
  EXPECT_EQ(first, m_local->GetLastSearchTime());
  // An empty list is reported only once the first wait is over, so that servers have time to
  // answer before the search is called fruitless.
  EXPECT_FALSE(TakeEvent(CMatching::EVENT_ROOM_SEARCH_EMPTY));
  nettest::AdvanceClock(1);
  Frame();
  EXPECT_EQ(first + 5000, m_local->GetLastSearchTime());
  Frame();
  EXPECT_TRUE(TakeEvent(CMatching::EVENT_ROOM_SEARCH_EMPTY));
  // With eleven rooms the limit is 15 whole seconds: the next request after 16 s.
  nettest::TestPeer server;
  for (int i = 0; i < 11; ++i) {
    Deliver(server, Announcement(UdpId(static_cast<uint16_t>(21000 + i)), 1, 1, false, GameAttributes(1)));
  }
  const uint32_t second = m_local->GetLastSearchTime();
  // The wait follows the length of the list: 15999 ms still counts as 15 seconds, equal to 11 + 4,
  // and 16000 ms passes it.
  nettest::AdvanceClock(15999);
  Frame();
  EXPECT_EQ(second, m_local->GetLastSearchTime());
  nettest::AdvanceClock(1);
  Frame();
  EXPECT_EQ(second + 16000, m_local->GetLastSearchTime());
}

TEST_F(LocalMatchingTest, ServerAnnouncesItsRoomAndWithdrawsItOnClose) {
  Start();
  // Must be listening before the room is created, because the first announcement goes out during
  // CreateJoinRoom, with no frame in between.
  DiscoveryListener listener;
  ASSERT_EQ(0, m_local->CreateJoinRoom(true, GameAttributes(3)));
  std::vector<uint8_t> payload;
  ASSERT_TRUE(listener.Next(PACKET_TYPE_ROOM_SEARCH, &payload));
  // The block is read from byte 1 on, after the packet's kind, so the payload has to hold that
  // byte and the whole block before ReadLanBlock may touch it.
  ASSERT_EQ(1 + net::LAN_BLOCK_SIZE <= payload.size(), true);
  EXPECT_EQ(1, payload[0]);
  net::tLanAnnouncement block = net::ReadLanBlock(payload.data() + 1);
  EXPECT_EQ(1, block.memberId);
  EXPECT_EQ(1, block.memberCount);
  EXPECT_FALSE(block.removed);
  EXPECT_EQ(GetTransportMgr()->GetListenNetworkId(TRANSPORT_TYPE_UDP).m_udpPort, block.networkId.m_udpPort);
  m_local->CloseRoom();
  Frame();
  ASSERT_TRUE(listener.Next(PACKET_TYPE_ROOM_SEARCH, &payload));
  EXPECT_TRUE(net::ReadLanBlock(payload.data() + 1).removed);
}

TEST_F(LocalMatchingTest, LockedRoomsRefuseOpenAndShow) {
  Start();
  ASSERT_EQ(0, m_local->CreateJoinRoom(false, GameAttributes(3)));
  Frame();
  m_local->LockRoom(false);
  EXPECT_FALSE(m_local->IsRoomClosed());
  m_local->OpenRoom(true);
  m_local->ShowRoom();
  // OpenRoom and ShowRoom return nothing here, so their refusal is seen by the missing internal
  // event and by the room staying hidden.
  EXPECT_FALSE(CMatching::m_eventQueueInternal.HasEventOccured(CMatching::INTERNAL_ROOM_STATE_CHANGED, false));
  EXPECT_TRUE(m_local->IsRoomHidden());
  // A lock does not stop hiding. This call also proves that the event checked above does appear
  // when a change is accepted.
  m_local->HideRoom();
  EXPECT_TRUE(CMatching::m_eventQueueInternal.HasEventOccured(CMatching::INTERNAL_ROOM_STATE_CHANGED, false));
}

TEST_F(LocalMatchingTest, MemberNamesEndBeforeTheFirstDot) {
  // Starts from the current hooks and replaces one, so the others keep working. It is set before
  // the provider starts, so the name is in place for whatever reads it.
  net::PlatformHooks hooks = net::GetPlatformHooks();
  hooks.hostName = &TableHostName;
  net::SetPlatformHooks(hooks);
  Start();
  ASSERT_EQ(0, m_local->CreateJoinRoom(true, GameAttributes(3)));
  EXPECT_EQ("table", m_local->GetMemberName(1));
  EXPECT_FALSE(m_local->IsInRoom(17));
  EXPECT_TRUE(m_local->IsInRoom(1));
}

namespace {

// Runs tests/netpeer/oracle/lan.py with the arguments; calls ready on each output line.
std::string RunLanOracle(const std::string& arguments, const std::function<void(const std::string&)>& line) {
  // popen passes the text to a shell, which splits it at spaces; that is how a mode and a port
  // reach the script as two arguments.
  const std::string command = std::string("python3 ") + KESTR_SOURCE_DIR + "/tests/netpeer/oracle/lan.py " + arguments;
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return "no python";
  char text[512];
  // fgets keeps the newline, so callbacks must compare with "ready\n". Each line is handed over
  // while the script still runs, which lets a callback act on the provider in the middle of the
  // exchange.
  while (std::fgets(text, sizeof text, pipe) != nullptr) {
    output += text;
    line(std::string(text));
  }
  // When the script fails, its text is kept behind the prefix so that a failing check can print
  // the reason.
  if (pclose(pipe) != 0) output = "python failed: " + output;
  return output;
}

}  // namespace

TEST_F(LocalMatchingTest, OutsidePeerAnnouncesARoomThatIsListed) {
  Start();
  Search();
  const uint16_t port = GetTransportMgr()->GetListenNetworkId(TRANSPORT_TYPE_UDP).m_udpPort;
  // This blocks until the script ends and runs no frame meanwhile, so the script's "answered" has
  // to come about without one.
  const std::string output = RunLanOracle("announce " + std::to_string(port), [](const std::string&) {});
  ASSERT_NE(std::string::npos, output.find("answered")) << output;
  Frame();
  const std::vector<tRoomInfo> rooms = m_local->GetRoomList();
  ASSERT_EQ(1u, rooms.size());
  // The 3 and the 42 are chosen by the script, so a change there has to be made here too.
  EXPECT_EQ(3, rooms[0].memberCount);
  EXPECT_EQ(42, rooms[0].attributes.GetAttributeInt(ROOM_ATTRIBUTES_INT_1));
  EXPECT_NE(std::string::npos, output.find("port "));
}

TEST_F(LocalMatchingTest, OutsidePeerDecodesTheSearchRequestAndTheAnnouncement) {
  Start();
  const uint16_t udp = GetTransportMgr()->GetListenNetworkId(TRANSPORT_TYPE_UDP).m_udpPort;
  const std::string output = RunLanOracle("listen " + std::to_string(DiscoveryPort()), [&](const std::string& line) {
    // Packets sent before the script listens would be lost, so everything waits for its "ready"
    // line. Other lines return at once, which keeps the search and the room creation from running
    // again.
    if (line != "ready\n") return;
    Search();
    Frame();  // the request goes out at once
    CRoomAttributes attributes;
    attributes.SetAttributeInt(ROOM_ATTRIBUTES_INT_2, -7);
    m_local->CreateJoinRoom(true, attributes);  // announced at creation
  });
  EXPECT_NE(std::string::npos, output.find("request\n")) << output;
  // The script prints attributes as unsigned 32-bit numbers, so -7 appears as 4294967296 - 7 =
  // 4294967289. Attribute 0 was not set by this test; it is the tag that every created room
  // carries.
  EXPECT_NE(std::string::npos,
            output.find("announce member 1 count 1 removed 0 udp " + std::to_string(udp) + " ints 0=2952838885 2=4294967289\n"))
      << output;
}

// Mended: unfinished joins from one socket hold one member id between them, and a join
// that never finishes lets its id go after the handshake time; a real guest still joins.
TEST_F(LocalMatchingTest, OneSocketHoldsOnePendingJoinAndUnfinishedJoinsTimeOut) {
  Start(6);
  ASSERT_EQ(0, m_local->CreateJoinRoom(true, GameAttributes(1)));
  const uint16_t port = GetTransportMgr()->GetListenNetworkId(TRANSPORT_TYPE_UDP).m_udpPort;
  nettest::TestPeer hostile;
  // Each request has a new key, so it looks like a new join. If each kept its own id, 40 of them
  // would use up all 32 member bits.
  for (int i = 0; i < 40; ++i) AskToJoin(hostile, -1, 5000 + i);
  // Ids it names itself replace its pending join as well.
  for (int32_t member : {49, 65, 81}) AskToJoin(hostile, member, 7000);
  Frame();
  EXPECT_EQ(1, m_local->GetMemberCount());
  // After 43 requests a single connection remains. The false makes unfinished joins count as well;
  // none of them adds to the member count above.
  EXPECT_EQ(1, GetConnectionMgr()->GetConnectionCount(false));

  nettest::TestPeer guest;
  AskToJoin(guest, -1, 99);
  const int member = GetConnectionMgr()->GetMemberId(UdpId(guest.Port()));
  ASSERT_GT(member, 1);
  guest.SendFrame(port, PACKET_TYPE_CONNECTION_CONTROL, nettest::Handshake(2, member, 1, 99));
  ASSERT_TRUE(nettest::WaitUntil([&] {
    Frame();
    return GetConnectionMgr()->IsConnected(member);
  }));

  // The hostile join never finished: it ends after the handshake time; the guest, which
  // keeps talking, stays.
  for (int waited = 0; waited <= CConnection::HANDSHAKE_TIMEOUT_MS; waited += 5000) {
    // The loop also runs when waited equals the limit, so the clock ends past the handshake time
    // whether or not that is a multiple of 5000.
    nettest::AdvanceClock(5000);
    // The guest repeats its request and its last handshake step with the same id and key, so it is
    // heard from in every step while the hostile socket stays silent.
    AskToJoin(guest, member, 99);
    guest.SendFrame(port, PACKET_TYPE_CONNECTION_CONTROL, nettest::Handshake(2, member, 1, 99));
    ASSERT_TRUE(nettest::WaitUntil([&] {
      Frame();
      return GetConnectionMgr()->IsConnected(member);
    }));
  }
  Frame();
  // The count was also 1 before the guest came, but then it was the hostile join. The next check
  // is needed to show that the one left is the guest.
  EXPECT_EQ(1, GetConnectionMgr()->GetConnectionCount(false));
  EXPECT_TRUE(GetConnectionMgr()->IsConnected(member));
}
