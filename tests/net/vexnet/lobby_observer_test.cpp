// The lobby observer over reply and push bodies written from the field lists: the room
// list's rules, the member pushes, and bodies that lie about their lengths and counts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/vexnet/VexnetFixture.h"

namespace {

using kestrtest::LobbyWriter;

class LobbyObserverTest : public VexnetTest {
 protected:
  void List(const LobbyWriter& body) {
    std::unique_ptr<DataPacket> packet = body.Packet();
    Observer()->OnMPListSessionSuccess(packet.get());
  }
  void Join(const LobbyWriter& body) {
    std::unique_ptr<DataPacket> packet = body.Packet();
    Observer()->OnMPJoinSessionSuccess(packet.get());
  }
  std::string Rooms() {
    std::string text;
    for (const tVexnetRoom& room : Observer()->m_rooms) text += room.m_name + ":" + std::to_string(room.m_lobbyId) + " ";
    return text;
  }
};

TEST_F(LobbyObserverTest, TheRoomListReplacesByNameAndDropsWhatTheFilterRefuses) {
  SignIn();
  const std::vector<uint8_t> one = AttributeBlock(GameAttributes(1));
  List(LobbyWriter().Int(3).Room(5, "bob", 2, one).Room(6, "cy", 1, one).Room(7, "bob", 3, one));
  EXPECT_EQ("bob:7 cy:6 ", Rooms());
  EXPECT_EQ(3, Observer()->m_rooms[0].m_playerCount);
  EXPECT_EQ(CMatchingVexnetLobbyObserver::STATE_ROOM_LIST, Observer()->m_state);
  const int listTime = Observer()->m_listTime;
  EXPECT_GT(listTime, 0);
  // Count 0 empties the list and keeps the time.
  Observer()->m_listTime = 12;
  List(LobbyWriter().Int(0));
  EXPECT_EQ("", Rooms());
  EXPECT_EQ(12, Observer()->m_listTime);
  EXPECT_EQ(1, Observer()->m_listReceived);
  // The search filter of the provider decides.
  CRoomSearchFilter filter;
  filter.SetSearchAttributeInt(ROOM_ATTRIBUTES_INT_1, ROOM_SEARCH_EQUAL, 2);
  m_provider->SearchRoom(filter, true, 0);
  List(LobbyWriter().Int(2).Room(5, "bob", 2, one).Room(6, "cy", 1, AttributeBlock(GameAttributes(2))));
  EXPECT_EQ("cy:6 ", Rooms());
}

TEST_F(LobbyObserverTest, CountsAndLengthsBeyondThePacketStopTheReading) {
  SignIn();
  const std::vector<uint8_t> one = AttributeBlock(GameAttributes(1));
  // A count of two billion rooms with one entry, then one cut inside its player count.
  LobbyWriter cut;
  cut.Int(0x7FFFFFFF).Room(5, "bob", 2, one).Int(6).Text("cy").Text("").Raw({0, 0, 0, 0, 0, 0});
  List(cut);
  EXPECT_EQ("bob:5 ", Rooms());
  // A join reply promising a thousand members holds two.
  Join(LobbyWriter().Int(1000).Member("bob", 0, "").Member("ann", 0, ""));
  EXPECT_EQ("bob:0 ann:1", Members());
  EXPECT_EQ(1, Observer()->m_ownIndex);
  // A name whose length runs past the packet reads as empty, never past the packet.
  Join(LobbyWriter().Int(1).Text("bob", 400));
  EXPECT_EQ(":0", Members());
  // Names are cut to 31 characters.
  const std::string longName(40, 'n');
  Join(LobbyWriter().Int(1).Member(longName, 2, "p"));
  ASSERT_EQ(1u, Observer()->m_members.size());
  EXPECT_EQ(std::string(31, 'n'), Observer()->m_members[0].m_name);
  EXPECT_EQ(2, Observer()->m_members[0].m_status);
  EXPECT_EQ("p", Observer()->m_members[0].m_params);
}

TEST_F(LobbyObserverTest, MemberPushes) {
  SignIn();
  Join(LobbyWriter().Int(2).Member("bob", 0, "b1").Member("ann", 0, ""));
  // 38: the parameter blob up to its first zero byte; 41: the status byte.
  Deliver(38, LobbyWriter().Text("bob").Text("").Blob({'x', 'y', 0, 'z'}));
  EXPECT_EQ("xy", Observer()->m_members[0].m_params);
  Deliver(41, LobbyWriter().Text("bob").Text("").Byte(3));
  EXPECT_EQ(3, Observer()->m_members[0].m_status);
  Deliver(41, LobbyWriter().Text("zed").Text("").Byte(4));
  // 18: joined after the launch, id -1; 47: back again, or new with id -1.
  Deliver(18, LobbyWriter().Member("cy", 1, ""));
  EXPECT_EQ("bob:0 ann:1 cy:-1", Members());
  Deliver(47, LobbyWriter().Text("cy").Text("").Byte(5).Text("back"));
  EXPECT_EQ(5, Observer()->m_members[2].m_status);
  EXPECT_EQ("back", Observer()->m_members[2].m_params);
  Deliver(47, LobbyWriter().Text("dee").Text("").Byte(0).Text(""));
  EXPECT_EQ("bob:0 ann:1 cy:-1 dee:-1", Members());
  // Ignored kinds change nothing.
  for (int kind : {35, 51, 76, 99}) Deliver(kind, LobbyWriter().Text("bob").Text("").Byte(9));
  EXPECT_EQ("bob:0 ann:1 cy:-1 dee:-1", Members());
  // 44 the game starts; 80 the account signed in elsewhere.
  Deliver(44, LobbyWriter());
  EXPECT_TRUE(CMatchingVexnet::s_eventQueueVexnetInternal.HasEventOccured(VEXNET_GAME_STARTING, true));
  Deliver(80, LobbyWriter());
  EXPECT_TRUE(CSignIn::Get()->m_eventQueue.HasEventOccured(SIGNIN_EVENT_SIGNED_IN_ELSEWHERE, true));
}

TEST_F(LobbyObserverTest, SixteenMembersAtMost) {
  SignIn();
  Join(LobbyWriter().Int(1).Member("ann", 0, ""));
  for (int i = 1; i < 20; ++i) Deliver(17, LobbyWriter().Member("m" + std::to_string(i), 0, ""));
  ASSERT_EQ(16u, Observer()->m_members.size());
  EXPECT_EQ(15, Observer()->m_members.back().m_memberId);
  EXPECT_STREQ("m15", Observer()->m_members.back().m_name);
}

TEST_F(LobbyObserverTest, RepliesMoveTheLobbyState) {
  SignIn();
  EXPECT_EQ(1, Observer()->m_connected);
  EXPECT_EQ(1, Observer()->m_loggedIn);
  EXPECT_EQ(CMatchingVexnetLobbyObserver::STATE_LOGGED_IN, Observer()->m_state);
  std::unique_ptr<DataPacket> none = LobbyWriter().Packet();
  Observer()->OnMPGetLobbyInfo(none.get());
  EXPECT_EQ(CMatchingVexnetLobbyObserver::STATE_LOGGED_IN, Observer()->m_state);
  Join(LobbyWriter().Int(1).Member("ann", 0, ""));
  EXPECT_EQ(1, Observer()->m_inRoom);
  Observer()->OnMPGetLobbyInfo(none.get());
  EXPECT_EQ(CMatchingVexnetLobbyObserver::STATE_ROOM_INFO, Observer()->m_state);
  Observer()->OnMPLeaveSessionSuccess();
  EXPECT_EQ(0, Observer()->m_inRoom);
  EXPECT_EQ(-1, Observer()->m_ownIndex);
  EXPECT_EQ(-1, Observer()->m_lobbyId);
  EXPECT_TRUE(Observer()->m_members.empty());
  Observer()->OnMPDisconnectSuccess();
  EXPECT_EQ(CMatchingVexnetLobbyObserver::STATE_IDLE, Observer()->m_state);
  EXPECT_EQ(0, Observer()->m_connected);
}

}  // namespace
