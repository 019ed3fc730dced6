// The online provider over the stand-in lobby: creating, listing and joining rooms,
// identity while gathering and once the game starts, members leaving and kicked, the
// lobby's errors, the parameters sent to the lobby and the members' names in slot 0.
#include <gtest/gtest.h>
#include <kestrhost/log_capture.h>

#include <memory>
#include <string>
#include <vector>

#include "net/connection/CConnectionManager.h"
#include "net/players/CNetPlayerManager.h"
#include "net/vexnet/CSignInVexnetObserver.h"
#include "net/vexnet/VexnetFixture.h"

namespace {

using kestrtest::LobbyWriter;

class LobbyProviderTest : public VexnetTest {
 protected:
  bool Called(const std::string& call) {
    for (const std::string& c : m_service.calls)
      if (c == call) return true;
    return false;
  }
  // The data of the first such internal event, which goes; -999 when there is none.
  static int TakeInternal(int id) {
    int member = -999;
    if (!CMatching::m_eventQueueInternal.HasEventOccured(id, false)) return member;
    CMatching::m_eventQueueInternal.GetEventData(id, &member, sizeof member);
    CMatching::m_eventQueueInternal.ConsumeEvent(id);
    return member;
  }
  // Joins a room of bob and cy (ids 0 and 1); answers its id.
  int JoinBobsRoom() {
    const int room = m_service.AddRoom("bob", AttributeBlock(GameAttributes(1)), {"bob", "cy"});
    EXPECT_EQ(0, m_provider->JoinRoom(static_cast<unsigned long long>(room)));
    Frame();
    return room;
  }
};

TEST_F(LobbyProviderTest, ReadyOnceTheConfigurationIsThere) {
  EXPECT_TRUE(m_provider->ComponentsCreated());
  Frame();
  EXPECT_TRUE(Public(CMatching::EVENT_INITIALIZED));
  EXPECT_EQ(-1, m_provider->GetServerMemberId());  // not signed in yet
  EXPECT_EQ(-1, m_provider->GetMemberId());
  EXPECT_EQ(-1, m_provider->CreateJoinRoom(true, GameAttributes(1)));
  SignIn();
  EXPECT_TRUE(m_provider->FriendsRequested());
  EXPECT_EQ(0, m_provider->GetServerMemberId());
}

TEST_F(LobbyProviderTest, CreatingARoomMakesTheCreatorItsServer) {
  SignIn();
  m_provider->SetPlayerParam("1|2|3", false);
  EXPECT_EQ(0, m_provider->CreateJoinRoom(true, GameAttributes(4)));
  EXPECT_TRUE(Called("create-lobby ann 1 0 6 128 1|2|3"));
  EXPECT_EQ(CMatchingVexnetLobbyObserver::STATE_ROOM_CREATED, Observer()->m_state);
  EXPECT_EQ(CMatchingVexnet::PENDING_CREATE, m_provider->GetPendingRequest());
  Frame();
  EXPECT_EQ(CMatchingVexnet::PENDING_NONE, m_provider->GetPendingRequest());
  EXPECT_TRUE(Public(CMatching::EVENT_LOCAL_PLAYER_READY));
  EXPECT_TRUE(Called("status 3"));
  EXPECT_EQ(101, m_provider->GetCurrentRoomId());
  EXPECT_EQ("ann:0", Members());
  EXPECT_EQ("1|2|3", Observer()->m_members[0].m_params);
  EXPECT_EQ(0, m_provider->GetMemberId());
  EXPECT_EQ(0, m_provider->GetServerMemberId());
  EXPECT_TRUE(m_provider->IsServer());
  EXPECT_TRUE(m_provider->IsHost());
  EXPECT_TRUE(m_provider->IsInRoom());
  EXPECT_EQ(1, m_provider->GetMemberCount());
  EXPECT_EQ(4, m_provider->GetRoomAttributes().GetAttributeInt(ROOM_ATTRIBUTES_INT_1));
  // The room's attributes went out as the 128-byte block the lobby lists.
  ASSERT_NE(nullptr, m_service.FindRoom(101));
  CRoomAttributes listed;
  ASSERT_TRUE(listed.Unserialize(reinterpret_cast<const char*>(m_service.FindRoom(101)->attributes.data()), 128));
  EXPECT_EQ(4, listed.GetAttributeInt(ROOM_ATTRIBUTES_INT_1));
}

TEST_F(LobbyProviderTest, ASearchListsTheRoomsThatPassTheFilter) {
  SignIn();
  const int bob = m_service.AddRoom("bob", AttributeBlock(GameAttributes(1)), {"bob", "cy"});
  m_service.AddRoom("dee", AttributeBlock(GameAttributes(2)), {"dee"});
  CRoomSearchFilter filter;
  filter.SetSearchAttributeInt(ROOM_ATTRIBUTES_INT_1, ROOM_SEARCH_EQUAL, 1);
  EXPECT_EQ(0, m_provider->SearchRoom(filter, true, 1));
  EXPECT_TRUE(Called("list 4242 0 15 1"));
  Frame();
  Frame();
  EXPECT_TRUE(Public(CMatching::EVENT_ROOM_LIST_CHANGED));
  const std::vector<tRoomInfo> rooms = m_provider->GetRoomList();
  ASSERT_EQ(1u, rooms.size());
  EXPECT_EQ(static_cast<unsigned long long>(bob), rooms[0].roomId);
  EXPECT_EQ("bob", rooms[0].hostName);
  EXPECT_EQ(2, rooms[0].memberCount);
  EXPECT_EQ(1, m_provider->GetSearchRoomAttributes(rooms[0].roomId).GetAttributeInt(ROOM_ATTRIBUTES_INT_1));
  EXPECT_EQ(Observer()->m_listTime, m_provider->GetLastListTime());
  // By name: the filter is empty, so any room of that host is listed.
  m_provider->SearchRoomInternal("dee");
  EXPECT_TRUE(Called("list-name dee"));
  Frame();
  ASSERT_EQ(1u, m_provider->GetRoomList().size());
  EXPECT_EQ("dee", m_provider->GetRoomList()[0].hostName);
}

TEST_F(LobbyProviderTest, AJoinerTakesItsPositionAsItsIdUntilTheGameStarts) {
  SignIn();
  m_provider->SetPlayerParam("p", false);
  const int room = JoinBobsRoom();
  EXPECT_TRUE(Called("join " + std::to_string(room) + " 3 p"));
  EXPECT_TRUE(Public(CMatching::EVENT_LOCAL_PLAYER_READY));
  EXPECT_EQ("bob:0 cy:1 ann:2", Members());
  EXPECT_EQ(2, Observer()->m_ownIndex);
  // The signed-in "Ann" is the lobby's "ann": names compare in lower case.
  EXPECT_EQ(2, m_provider->GetMemberId());
  EXPECT_EQ(0, m_provider->GetServerMemberId());
  EXPECT_FALSE(m_provider->IsServer());
  EXPECT_FALSE(m_provider->IsHost());
  EXPECT_EQ(3, m_provider->GetMemberCount());
  EXPECT_TRUE(m_provider->IsInRoom(2));
  EXPECT_FALSE(m_provider->IsInRoom(3));
  EXPECT_EQ("cy", m_provider->GetMemberName(1));
  EXPECT_EQ("", m_provider->GetMemberName(7));
  EXPECT_EQ(-1, Observer()->GetMemberByMemberId(7).m_memberId);
  // From the game server's address on, identity is the connections'.
  m_provider->SetMemberId(17);
  CMatchingVexnet::s_IsGameStarting = true;
  EXPECT_EQ(17, m_provider->GetMemberId());
  EXPECT_EQ(1, m_provider->GetServerMemberId());
  EXPECT_EQ(1, m_provider->GetMemberCount());
}

TEST_F(LobbyProviderTest, MembersComeAndGoThroughPushes) {
  SignIn();
  const int room = JoinBobsRoom();
  m_service.RemoteJoin(room, "dee", "x");
  EXPECT_TRUE(Public(CMatching::EVENT_MEMBER_JOINED));
  EXPECT_EQ("bob:0 cy:1 ann:2 dee:3", Members());
  EXPECT_EQ("x", Observer()->m_members[3].m_params);
  // A member leaving from the middle renumbers those behind it.
  m_service.RemoteLeave(room, "cy");
  EXPECT_EQ("bob:0 ann:1 dee:2", Members());
  EXPECT_EQ(1, m_provider->GetMemberId());
  EXPECT_FALSE(m_provider->IsHost());
  // The host leaves and names ann: this device becomes master and the players hear of it.
  CNetPlayerManager::Initialize(6);
  m_service.RemoteLeave(room, "bob");
  EXPECT_EQ("ann:0 dee:1", Members());
  EXPECT_TRUE(m_provider->IsHost());
  EXPECT_TRUE(GetNetPlayerMgr()->m_eventQueue.HasEventOccured(CNetPlayerManager::EVENT_HOST_CHANGED, true));
  // A departure of someone not in the room changes nothing.
  m_service.Push(21, LobbyWriter().Text("ann").Text("zed"));
  EXPECT_EQ("ann:0 dee:1", Members());
}

TEST_F(LobbyProviderTest, KickingAnotherMemberAndBeingKicked) {
  SignIn();
  m_provider->CreateJoinRoom(true, GameAttributes(1));
  Frame();
  const int room = m_provider->GetCurrentRoomId();
  m_service.RemoteJoin(room, "bob");
  m_service.RemoteJoin(room, "cy");
  ASSERT_EQ("ann:0 bob:1 cy:2", Members());
  Public(CMatching::EVENT_MEMBER_DISCONNECTED);
  EXPECT_EQ(1, m_provider->KickMember(7));
  EXPECT_EQ(0, m_provider->KickMember(1));
  EXPECT_TRUE(Called("kick bob"));
  EXPECT_TRUE(Public(CMatching::EVENT_MEMBER_DISCONNECTED));
  EXPECT_EQ("ann:0 cy:1", Members());

  // Joined elsewhere, not the host: kicking is refused; being kicked loses the room.
  const int other = m_service.AddRoom("dee", AttributeBlock(GameAttributes(1)), {"dee"});
  m_provider->LeaveRoom();
  m_provider->JoinRoom(static_cast<unsigned long long>(other));
  Frame();
  ASSERT_EQ("dee:0 ann:1", Members());
  EXPECT_EQ(1, m_provider->KickMember(0));
  m_service.calls.clear();
  m_service.RemoteKick(other, "ann");
  EXPECT_TRUE(Public(CMatching::EVENT_ROOM_LOST));
  EXPECT_TRUE(Observer()->m_members.empty());
  EXPECT_TRUE(Called("leave"));
}

TEST_F(LobbyProviderTest, LobbyErrorsBecomeEvents) {
  SignIn();
  struct Case {
    int code;
    int publicEvent;
  };
  const Case cases[] = {{16398, CMatching::EVENT_ROOM_FULL}, {16399, CMatching::EVENT_JOIN_FAILED},
                        {16430, CMatching::EVENT_JOIN_FAILED}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    Observer()->OnMPFunctionError("", c.code);
    Frame();
    Frame();
    EXPECT_TRUE(Public(c.publicEvent));
    EXPECT_EQ(c.code, Observer()->m_lastError);
  }
  Observer()->OnMPFunctionError("", 16464);
  EXPECT_TRUE(CSignIn::Get()->m_eventQueue.HasEventOccured(SIGNIN_EVENT_SIGNED_IN_ELSEWHERE, true));
  Observer()->OnMPFunctionError("", -2);
  EXPECT_TRUE(CMatchingVexnet::s_eventQueueVexnetInternal.HasEventOccured(VEXNET_CONNECTION_LOST, true));
  Observer()->OnMPFunctionError("", 77);
  EXPECT_EQ(77, Observer()->m_lastError);
}

TEST_F(LobbyProviderTest, AFullOrVanishedRoomFailsTheJoin) {
  SignIn();
  const int full = m_service.AddRoom("bob", AttributeBlock(GameAttributes(1)), {"bob", "cy"}, 2);
  m_provider->JoinRoom(static_cast<unsigned long long>(full));
  Frame();
  Frame();
  EXPECT_TRUE(Public(CMatching::EVENT_ROOM_FULL));
  m_provider->JoinRoom(999);
  Frame();
  Frame();
  EXPECT_TRUE(Public(CMatching::EVENT_JOIN_FAILED));
  EXPECT_FALSE(Public(CMatching::EVENT_LOCAL_PLAYER_READY));
}

TEST_F(LobbyProviderTest, TheConnectionLostClearsTheFlagsButKeepsTheMembers) {
  SignIn();
  JoinBobsRoom();
  Observer()->OnMPNetworkError(-2);
  EXPECT_EQ(0, Observer()->m_loggedIn);
  EXPECT_EQ(0, Observer()->m_connected);
  EXPECT_EQ(0, Observer()->m_inRoom);
  EXPECT_EQ("bob:0 cy:1 ann:2", Members());
  EXPECT_TRUE(CMatchingVexnet::s_eventQueueVexnetInternal.HasEventOccured(VEXNET_CONNECTION_LOST, true));
}

TEST_F(LobbyProviderTest, MemberMasksAndPlayerParameters) {
  const struct {
    int member;
    uint32_t mask;
  } masks[] = {{0, 0}, {1, 1}, {16, 1}, {17, 2}, {33, 4}, {512, 0x80000000u}, {513, 0}, {-1, 0}};
  for (const auto& c : masks) EXPECT_EQ(c.mask, m_provider->GetMemberMask(c.member)) << c.member;

  SignIn();
  m_provider->CreateJoinRoom(true, GameAttributes(1));
  Frame();
  const std::string longest(128, 'p');
  EXPECT_FALSE(m_provider->SetPlayerParam((longest + "q").c_str(), true));
  EXPECT_EQ("", m_provider->GetPlayerParam());
  EXPECT_FALSE(Called("user-param " + longest + "q"));
  EXPECT_TRUE(m_provider->SetPlayerParam(longest.c_str(), true));
  EXPECT_TRUE(Called("user-param " + longest));
  EXPECT_EQ(longest, Observer()->m_members[0].m_params);
  EXPECT_EQ(longest, m_service.FindRoom(m_provider->GetCurrentRoomId())->members[0].params);
}

TEST_F(LobbyProviderTest, TheGameStartsOnceAndOnlyTheHostSendsParameters) {
  SignIn();
  const int room = JoinBobsRoom();
  CRoomAttributes attributes = GameAttributes(5);
  m_service.calls.clear();
  m_provider->SendGameParameters(attributes);
  EXPECT_TRUE(m_service.calls.empty());
  m_service.RemoteLeave(room, "bob");
  m_service.RemoteLeave(room, "cy");
  ASSERT_TRUE(m_provider->IsHost());
  m_provider->SendGameParameters(attributes);
  EXPECT_TRUE(Called("game-param 128"));
  CRoomAttributes sent;
  ASSERT_TRUE(sent.Unserialize(reinterpret_cast<const char*>(m_service.FindRoom(room)->attributes.data()), 128));
  EXPECT_EQ(5, sent.GetAttributeInt(ROOM_ATTRIBUTES_INT_1));

  m_provider->StartGame();
  EXPECT_TRUE(Called("launch"));
  EXPECT_TRUE(CMatchingVexnet::s_eventQueueVexnetInternal.HasEventOccured(VEXNET_GAME_STARTING, true));
  EXPECT_EQ(CMatchingVexnetLobbyObserver::STATE_GAME_STARTED, Observer()->m_state);
  m_service.calls.clear();
  CMatchingVexnet::s_IsGameStarting = true;
  m_provider->StartGame();
  EXPECT_TRUE(m_service.calls.empty());
  EXPECT_FALSE(CMatchingVexnet::s_eventQueueVexnetInternal.HasEventOccured(VEXNET_GAME_STARTING, false));
}

TEST_F(LobbyProviderTest, NamesFromSlotZeroMapTheLobbyRecordsToNetworkIds) {
  SignIn();
  JoinBobsRoom();
  CMatchingVexnet::s_IsGameStarting = true;
  m_provider->SetMemberId(17);
  // The game server's member information: itself (1), ann (17), bob (33), cy (49).
  const int ids[] = {1, 17, 33, 49};
  for (int i = 0; i < 4; ++i) m_provider->SetMemberInfoId(i, ids[i]);
  m_provider->SetMemberName(1, "ANN");
  m_provider->SetMemberName(2, "Bob");
  m_provider->SetMemberName(3, "cy");
  m_provider->SyncMemberId();
  EXPECT_EQ("bob:33 cy:49 ann:17", Members());
  EXPECT_EQ("bob", m_provider->GetMemberName(33));
}

// Names and connections become known in either order: the own name is published on the
// connection, a member's name can come before the game server lists its id. The records
// take the ids once both are there, without waiting for another name to arrive.
TEST_F(LobbyProviderTest, TheOwnNameAndMembersListedAfterTheirNamesAreMappedToo) {
  SignIn();
  JoinBobsRoom();
  CMatchingVexnet::s_IsGameStarting = true;
  m_provider->SetMemberId(17);
  m_provider->SetMemberInfoId(0, 1);
  m_provider->SetMemberInfoId(1, 17);
  // bob's name arrived in slot 0 before his id was listed: nothing to map yet.
  m_provider->SetMemberName(2, "Bob");
  m_provider->SyncMemberId();
  EXPECT_EQ("bob:0 cy:1 ann:2", Members());
  // The connection to the game server: the own name is published and mapped.
  GetConnectionMgr()->m_eventQueue.AddEvent(CConnectionManager::EVENT_CONNECTED, nullptr, 0);
  Frame();
  EXPECT_EQ("Ann", m_provider->GetMemberNameRecord(1).m_name.GetValue());
  EXPECT_EQ("bob:0 cy:1 ann:17", Members());
  // The game server lists bob: his record follows at the next frame.
  m_provider->SetMemberInfoId(2, 33);
  Frame();
  EXPECT_EQ("bob:33 cy:1 ann:17", Members());
}

// Slot 0 as the game server writes it carries every member's name; from any other member
// only that member's own record is taken.
TEST_F(LobbyProviderTest, AMemberOtherThanTheServerSpeaksOnlyForItsOwnName) {
  SignIn();
  JoinBobsRoom();
  CMatchingVexnet::s_IsGameStarting = true;
  const int ids[] = {1, 17, 33, 49};
  for (int i = 0; i < 4; ++i) m_provider->SetMemberInfoId(i, ids[i]);
  // A slot-0 body naming bob (33) "cy" and cy (49) "bob", written as by a server (its
  // records replicate once it is connected).
  m_provider->SetMemberId(1);
  GetConnectionMgr()->m_eventQueue.AddEvent(CConnectionManager::EVENT_CONNECTED, nullptr, 0);
  Frame();
  m_provider->SetMemberName(2, "cy");
  m_provider->SetMemberName(3, "bob");
  // (Each written for a destination of its own: a record in flight to one is not sent twice.)
  auto body = [&](int destination) {
    std::unique_ptr<NetBitStream> stream(new NetBitStream(1024));
    EXPECT_TRUE(m_provider->WritePacketData(destination, 7, *stream));
    return stream;
  };
  std::unique_ptr<NetBitStream> fromCy = body(17);
  std::unique_ptr<NetBitStream> fromServer = body(33);
  m_provider->SetMemberName(2, "");
  m_provider->SetMemberName(3, "");
  m_provider->SetMemberId(17);
  // From cy: its own record only; bob keeps his (empty) name.
  m_provider->ReadPacketData(49, 7, *fromCy);
  EXPECT_FALSE(fromCy->HasReadError());
  EXPECT_EQ("", m_provider->GetMemberNameRecord(2).m_name.GetValue());
  EXPECT_EQ("bob", m_provider->GetMemberNameRecord(3).m_name.GetValue());
  // From the game server: both.
  m_provider->ReadPacketData(1, 8, *fromServer);
  EXPECT_EQ("cy", m_provider->GetMemberNameRecord(2).m_name.GetValue());
  EXPECT_EQ("bob", m_provider->GetMemberNameRecord(3).m_name.GetValue());
}

TEST_F(LobbyProviderTest, MemberListsAndServerChangesComeFromTheGameServerOnly) {
  CMatchingVexnet::s_IsGameStarting = true;
  m_provider->SetMemberId(17);
  CMatching::m_eventQueueInternal.Clear();
  // Kind 3: a count, then 32-byte entries led by a little-endian id.
  auto list = [](std::vector<int> ids, int count) {
    std::vector<uint8_t> body = {3, static_cast<uint8_t>(count)};
    for (int id : ids) {
      std::vector<uint8_t> entry(32, 0xEE);
      for (int b = 0; b < 4; ++b) entry[b] = static_cast<uint8_t>(static_cast<uint32_t>(id) >> (8 * b));
      body.insert(body.end(), entry.begin(), entry.end());
    }
    return body;
  };
  std::vector<uint8_t> body = list({17, 33, 49}, 3);
  m_provider->PacketReceived(1, body.data(), static_cast<int>(body.size()));
  EXPECT_EQ(33, TakeInternal(CMatching::INTERNAL_MEMBER_JOINED));
  EXPECT_EQ(49, TakeInternal(CMatching::INTERNAL_MEMBER_JOINED));
  EXPECT_FALSE(CMatching::m_eventQueueInternal.HasEventOccured(CMatching::INTERNAL_MEMBER_JOINED, false));
  // Only the own id; a count past the packet; from another member; counts 0 and above 127.
  for (const auto& sent : {std::make_pair(1, list({17}, 1)), std::make_pair(33, list({49}, 1)),
                           std::make_pair(1, list({}, 0)), std::make_pair(1, list({49}, 200))}) {
    m_provider->PacketReceived(sent.first, sent.second.data(), static_cast<int>(sent.second.size()));
    EXPECT_FALSE(CMatching::m_eventQueueInternal.HasEventOccured(CMatching::INTERNAL_MEMBER_JOINED, false));
  }
  body = list({33, 49}, 5);
  m_provider->PacketReceived(1, body.data(), static_cast<int>(body.size()));
  EXPECT_TRUE(CMatching::m_eventQueueInternal.HasEventOccured(CMatching::INTERNAL_MEMBER_JOINED, true));
  EXPECT_TRUE(CMatching::m_eventQueueInternal.HasEventOccured(CMatching::INTERNAL_MEMBER_JOINED, true));
  EXPECT_FALSE(CMatching::m_eventQueueInternal.HasEventOccured(CMatching::INTERNAL_MEMBER_JOINED, false));

  // Kind 4 names a new server: obeyed from the server, ignored from anyone else.
  const std::vector<uint8_t> change = {4, 33, 0, 0, 0};
  m_provider->PacketReceived(49, change.data(), static_cast<int>(change.size()));
  EXPECT_EQ(1, m_provider->GetServerMemberId());
  m_provider->PacketReceived(1, change.data(), static_cast<int>(change.size()));
  EXPECT_EQ(33, m_provider->GetServerMemberId());
  EXPECT_EQ(33, TakeInternal(CMatching::INTERNAL_SERVER_CHANGED));
}

TEST_F(LobbyProviderTest, TerminateLeavesDisconnectsAndForgetsTheGameStart) {
  SignIn();
  JoinBobsRoom();
  CMatchingVexnet::s_IsGameStarting = true;
  m_service.calls.clear();
  m_provider->Terminate();
  EXPECT_TRUE(Called("disconnect"));
  EXPECT_FALSE(CMatchingVexnet::s_IsGameStarting);
  EXPECT_FALSE(m_provider->IsActive());
  EXPECT_EQ(CMatchingVexnetLobbyObserver::STATE_IDLE, Observer()->m_state);
  EXPECT_EQ(0, CSignInVexnetObserver::Get()->m_configLoaded);
}

TEST(LobbyProviderChoice, TheOnlineProviderIsMadeForProvidersThreeAndFour) {
  for (CMatching::MATCHING_PROVIDERS provider :
       {CMatching::MATCHING_PROVIDER_VEXNET, CMatching::MATCHING_PROVIDER_VEXNET_FLAGGED}) {
    net::ResetAllForTests();
    kestrtest::OnlineStandIn service;
    CMatching::SetMatchingProvider(provider);
    EXPECT_NE(nullptr, dynamic_cast<CMatchingVexnet*>(CMatching::Get())) << provider;
    EXPECT_EQ(CMatchingVexnet::Instance(), CMatching::Get()) << provider;
  }
  net::ResetAllForTests();
}

TEST(LobbyProviderChoice, AnUnknownProviderGivesNoMatchingAndSaysSo) {
  net::ResetAllForTests();
  kestrhost::LogCapture log;
  // 7: inside the range the enumeration's values span, named by none of them.
  CMatching::SetMatchingProvider(static_cast<CMatching::MATCHING_PROVIDERS>(7));
  EXPECT_EQ(nullptr, CMatching::Get());
  EXPECT_TRUE(log.contains("Net", "matching provider 7 is not one of the providers"));
  net::ResetAllForTests();
}

}  // namespace
