// Rooms, the lobby's players, their parameters and the slots.
#include "NetworkFixture.h"

#include "game/network/NetworkRoomNames.h"
#include "net/core/COnline.h"
#include "net/message/CMessaging.h"

#include <cstring>

// Rooms 11 and 12 tie at five members. The earlier one must win, so a later room replaces the
// choice only when it has strictly more.
TEST_F(NetworkManagerTest, JoinRoomMinusOneJoinsTheFirstFullestRoom) {
  matching->rooms = {Room(10, "A", 3), Room(11, "B", 5), Room(12, "C", 5)};
  Net().UpdateRoomList();
  Net().JoinRoom(-1);
  EXPECT_EQ(matching->joined, std::vector<unsigned long long>{11});
  EXPECT_EQ(Net().m_state, NetworkManager::NS_JOINING);

  matching->rooms.clear();
  Net().UpdateRoomList();
  game.calls.clear();
  EXPECT_FALSE(Net().JoinRoom(-1));
  EXPECT_EQ(game.Calls("showErrorMessage"), std::vector<std::string>{"showErrorMessage('#40072','Multi_menu')"});
}

TEST_F(NetworkManagerTest, JoiningTakesTheRoomsTrackAndAIFill) {
  matching->rooms = {Room(10, "A", 1, false, 3, true)};
  Net().UpdateRoomList();
  EXPECT_TRUE(Net().JoinRoom(0));
  EXPECT_EQ(Net().m_trackIndex, 3);
  // Index and id are different numbers: index 3 gives id 4 here, while CreateRoom with index 2
  // gives id 6 further down. Code that needs one must not be handed the other.
  EXPECT_EQ(Net().m_trackId, 4);  // the map's entry 3
  EXPECT_TRUE(Net().m_aiFill);
  EXPECT_FALSE(Net().m_isHost);
  EXPECT_TRUE(Net().m_waitForStartSignal);
}

TEST_F(NetworkManagerTest, PrivateAndFullRoomsAreFiltered) {
  matching->friends = {"Pal"};
  struct Case {
    tRoomInfo room;
    bool searchingForHost;
    bool kept;
  };
  // Six members make a room full, and that rules it out whether or not a friend owns it. The last
  // two rows have the same private status and size; the name search is what lets the stranger's
  // room through.
  const Case cases[] = {
      {Room(1, "Pal", 6, true), false, false},   // full, though a friend's
      {Room(2, "Zed", 5, false), false, true},   // public with 5
      {Room(3, "Zed", 6, false), false, false},  // public but full
      {Room(4, "Pal", 2, true), false, true},    // a friend's private room
      {Room(5, "Host", 2, true), false, false},  // a stranger's private room
      {Room(6, "HoSt", 2, true), true, true},    // searched for by name, any case
  };
  for (const Case& c : cases) {
    matching->rooms = {c.room};
    Net().m_searchByName = c.searchingForHost;
    std::strcpy(Net().m_searchedName, "host");
    Net().UpdateRoomList();
    EXPECT_EQ(Net().m_rooms.size(), c.kept ? 1u : 0u) << c.room.roomId;
  }
}

TEST_F(NetworkManagerTest, QuickPlayAndSearchByNameInTheSearchingState) {
  // Quick play with nothing found.
  Net().m_state = NetworkManager::NS_SEARCHING;
  Net().m_playNow = true;
  Net().m_roomListChanged = true;
  Net().Update(16);
  EXPECT_EQ(game.Calls("multi_initRoomSelection"), std::vector<std::string>{"multi_initRoomSelection(true)"});
  EXPECT_EQ(game.Calls("play_now_success"), std::vector<std::string>{"play_now_success(false)"});
  EXPECT_FALSE(Net().m_playNow);
  // A search by name waits while two rooms match, then joins the single one.
  Net().m_searchByName = true;
  std::strcpy(Net().m_searchedName, "bob");
  Net().m_state = NetworkManager::NS_SEARCHING;
  // Both rooms are private and this test names no friend, so they pass the filter through the name
  // match, which ignores case. Two matches are ambiguous: no join is made and the search stays on.
  matching->rooms = {Room(7, "Bob", 1, true), Room(8, "BOB", 1, true)};
  Net().UpdateRoomList();
  Net().m_roomListChanged = true;
  Net().Update(16);
  EXPECT_TRUE(matching->joined.empty());
  EXPECT_TRUE(Net().m_searchByName);
  matching->rooms = {Room(8, "BOB", 1, true)};
  Net().Update(16);  // the provider's list differs: shown again
  Net().UpdateRoomList();
  Net().m_roomListChanged = true;
  Net().Update(16);
  EXPECT_EQ(matching->joined, std::vector<unsigned long long>{8});
  EXPECT_FALSE(Net().m_searchByName);
}

TEST_F(NetworkManagerTest, CreateRoomDescribesTheRoom) {
  game.profileName = "Anna";
  Net().CreateRoom(2, true, true);
  ASSERT_EQ(matching->created.size(), 1u);
  const CRoomAttributes& a = matching->created[0];
  EXPECT_EQ(a.GetAttributeInt(ROOM_ATTRIBUTES_INT_1), 2);
  EXPECT_EQ(a.GetAttributeInt(ROOM_ATTRIBUTES_INT_2), 1);
  EXPECT_EQ(a.GetAttributeInt(ROOM_ATTRIBUTES_INT_3), 1);
  // The name field has a fixed size of 16 bytes here, although "Anna" needs five with its
  // terminator. A reader must stop at the zero byte rather than take the size as a length.
  EXPECT_EQ(a.GetAttributeBinSize(ROOM_ATTRIBUTES_BIN_3), 16u);
  char host[16] = {};
  a.GetAttributeBin(ROOM_ATTRIBUTES_BIN_3, host, 16);
  EXPECT_STREQ(host, "Anna");
  EXPECT_EQ(Net().m_trackId, 6);
  EXPECT_TRUE(Net().m_isHost);
  EXPECT_EQ(Net().m_state, NetworkManager::NS_ROOM_CREATED);
  EXPECT_EQ(game.Count("Multiplayer_changeSlot("), 6);

  // Bluetooth: at most 10 bytes of the name.
  CMatching::SetMatchingProvider(CMatching::MATCHING_PROVIDER_BLUETOOTH);
  // Eleven letters, one over the limit, so a size of 10 proves a cut and not just a short name.
  game.profileName = "Bartholomew";
  Net().CreateRoom(0, false, false);
  EXPECT_EQ(matching->created.back().GetAttributeBinSize(ROOM_ATTRIBUTES_BIN_3), 10u);
}

TEST_F(NetworkManagerTest, LocalNamesOfSixteenCharactersAreShortened) {
  struct Case {
    const char* profile;
    const char* stored;
  };
  // m_name holds 16 bytes. Sixteen letters would leave no room for a terminator, so 12 are kept
  // and three dots added, 15 in all; fifteen letters already fit and stay unchanged.
  const Case cases[] = {{"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKL..."}, {"ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMNO"}};
  for (const Case& c : cases) {
    Net().ClearPlayerInfo();
    game.profileName = c.profile;
    ASSERT_TRUE(Net().AddPlayer(1, false));  // the local member: filled at once
    // The length is bounded because m_name need not end in a zero: a remote name can fill all 16
    // bytes.
    EXPECT_EQ(std::string(Net().FindPlayer(1)->m_name, strnlen(Net().FindPlayer(1)->m_name, 16)), c.stored);
  }
  EXPECT_EQ(Net().FindPlayer(1)->m_carId, 7);
  EXPECT_EQ(Net().FindPlayer(1)->m_decal, 2);
  EXPECT_EQ(Net().FindPlayer(1)->m_colours[0], 0x100000u * 4 + 7);  // field 59 + 3k for k = 1
}

// Id 0 is refused unless the second argument is true, and an id that is already present is refused
// again.
TEST_F(NetworkManagerTest, AddPlayerRefusals) {
  EXPECT_FALSE(Net().AddPlayer(0, false));
  EXPECT_TRUE(Net().AddPlayer(0, true));
  EXPECT_TRUE(Net().AddPlayer(17, false));
  EXPECT_FALSE(Net().AddPlayer(17, false));
  // A remote player waits for its information: a request went out for it.
  EXPECT_EQ(Net().FindPlayer(17)->m_carId, -1);
  EXPECT_EQ(CMessaging::Get()->GetSendQueueSize(), 1u);
  CMatching::SetMatchingProvider(CMatching::MATCHING_PROVIDER_VEXNET);
  // Under the local provider id 1 is accepted as the local member; here even the true flag that
  // let id 0 in does not help.
  EXPECT_FALSE(Net().AddPlayer(1, true));  // the online game server is never a player
}

TEST_F(NetworkManagerTest, SlotsShowPlayersWithShortNamesAndEmptySlots) {
  AddRemote(17, "Fernando");
  AddRemote(33, "Lewis", -1);
  Net().m_trackIndex = 4;
  game.calls.clear();
  Net().UpdateAllSlots();
  const std::vector<std::string> slots = game.Calls("Multiplayer_changeSlot");
  ASSERT_EQ(slots.size(), 6u);
  // "Fernando" has eight letters and becomes six plus dots. A filled slot passes eleven arguments,
  // an empty one eight; both carry track index 4.
  EXPECT_EQ(slots[0], "Multiplayer_changeSlot(0,false,'Fernan...','car3',true,4,'',false,0,2,true)");
  // No parameters yet: shown empty.
  EXPECT_EQ(slots[1], "Multiplayer_changeSlot(1,true,'','',false,4,'',false)");
  EXPECT_EQ(slots[5], "Multiplayer_changeSlot(5,true,'','',false,4,'',false)");
  EXPECT_EQ(ShortName("Seven77", 7, 6), "Seven77");
}

TEST_F(NetworkManagerTest, LobbyUserInfoFillsTheSendersRecordWithSixteenCharacters) {
  Net().AddPlayer(17, false);
  MsgLobbyUserInfo* info = Received<MsgLobbyUserInfo>(17);
  // Nineteen letters: the record takes the first 16 and no terminator, unlike a local name, which
  // is shortened with dots on storing.
  info->SetName("ABCDEFGHIJKLMNOPQRS");
  info->m_data.carId = 12;
  info->m_data.experience = 250;
  Queue(info);
  // From a stranger: ignored.
  MsgLobbyUserInfo* stranger = Received<MsgLobbyUserInfo>(49);
  stranger->SetName("Mallory");
  Queue(stranger);
  Net().ProcessMessages();
  const PlayerInfo* player = Net().FindPlayer(17);
  EXPECT_EQ(std::string(player->m_name, 16), "ABCDEFGHIJKLMNOP");
  EXPECT_EQ(player->m_carId, 12);
  EXPECT_EQ(player->m_experiencePoints, 250);
  EXPECT_EQ(Net().GetPlayerCount(), 1);
  // The dots appear at display time, from the 16 stored letters. The -1 is the track index, which
  // has not been set in this test.
  EXPECT_EQ(game.Calls("Multiplayer_changeSlot(0,false")[0], "Multiplayer_changeSlot(0,false,'ABCDEF...','car12',true,-1,'',false,0,1,true)");
}

// The list is a ring of five: the sixth name lands in entry 0 and the next position becomes 1.
// Lookup ignores case.
TEST_F(NetworkManagerTest, TheSixthAddedFriendOverwritesTheFirst) {
  const char* names[] = {"one", "two", "three", "four", "five", "six"};
  for (const char* name : names) Net().AddedFriend(name);
  EXPECT_FALSE(Net().InAddedFriends("one"));
  EXPECT_TRUE(Net().InAddedFriends("SIX"));
  EXPECT_TRUE(Net().InAddedFriends("two"));
  EXPECT_EQ(Net().m_addedFriendNext, 1);
}

TEST_F(NetworkManagerTest, ExperienceShowsTheRank) {
  Net().SetMainCharacterXP(0);
  Net().SetMainCharacterXP(450);
  EXPECT_EQ(game.Calls("set_lvl_after_login"),
            (std::vector<std::string>{"set_lvl_after_login(0,'')", "set_lvl_after_login(5,'')"}));
  EXPECT_EQ(Net().m_experiencePoints, 450);
}
