// The Bluetooth provider on this platform's empty Bluetooth layer: the advertised device
// name built and parsed, and the layer's events (posted by the test, as a real layer
// would) listing and removing rooms.
#include "net/NetTestSupport.h"
#include "net/core/COnline.h"
#include "net/matching/CMatchingBluetooth.h"
#include "net/transport/CBluetoothSocket.h"
#include "support/net/NetLoopback.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// The test plays the Bluetooth layer: it posts events to the layer's queue, Update turns them into
// changes of the room list, and the outcome is read from the list or from the matching event
// queue. The layer's queue and the peer names are static and outlive a test, so they are cleared
// on both sides of it.
class BluetoothMatchingTest : public NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    nettest::InstallLoopbackHooks();
    nettest::UseFreeDiscoveryPort();
    CBluetoothSocketAbstract::s_eventQueue.Clear();
    CMatchingBluetooth::s_peerNames.clear();
  }
  void TearDown() override {
    CBluetoothSocketAbstract::s_eventQueue.Clear();
    CMatchingBluetooth::s_peerNames.clear();
    NetTest::TearDown();
  }

  void Start() {
    CMatching::SetMatchingProvider(CMatching::MATCHING_PROVIDER_BLUETOOTH);
    m_bt = dynamic_cast<CMatchingBluetooth*>(CMatching::Get());
    ASSERT_NE(nullptr, m_bt);
    m_bt->Initialize(2);
    // The provider is checked for being active only after one update.
    Frame();
    ASSERT_TRUE(m_bt->IsActive());
  }

  void Frame() {
    AdvanceFrames(1);
    m_bt->Update();
  }

  // Builds the layer's event block: the name, padded with zeros, in the first 256 bytes, then the
  // peer id in four bytes, lowest first. Peer 0x1234 becomes 34 12 00 00 at offset 256. The copy
  // stops at 255 bytes so that a zero always ends the name. The id parameter lets another event
  // use the same layout.
  static void PostFound(const std::string& name, uint32_t peer, int id = CMatchingBluetooth::EVENT_DEVICE_FOUND) {
    uint8_t data[CMatchingBluetooth::DEVICE_EVENT_SIZE] = {};
    std::memcpy(data, name.data(), std::min<size_t>(name.size(), 255));
    for (int i = 0; i < 4; ++i) data[256 + i] = static_cast<uint8_t>(peer >> (8 * i));
    CBluetoothSocketAbstract::s_eventQueue.AddEvent(id, data, sizeof data);
  }

  // A lost device carries just the four bytes of its peer id, with no name block.
  static void PostLost(uint32_t peer) {
    CBluetoothSocketAbstract::s_eventQueue.AddEvent(CMatchingBluetooth::EVENT_DEVICE_LOST, &peer, sizeof peer);
  }

  static bool Take(int id) { return CMatching::m_eventQueue.HasEventOccured(id, true); }

  CMatchingBluetooth* m_bt = nullptr;
};

}  // namespace

TEST_F(BluetoothMatchingTest, DeviceNameCarriesTheRoom) {
  tMatchingPeer peer;
  peer.memberId = 1;
  peer.hostName = "Kart";
  // This value is set but does not appear in the expected name, and neither does binary attribute
  // 0 below.
  peer.attributes.SetAttributeInt(ROOM_ATTRIBUTES_INT_0, CRoomAttributes::GAME_TAG);
  peer.attributes.SetAttributeInt(ROOM_ATTRIBUTES_INT_1, 5);
  peer.attributes.SetAttributeInt(ROOM_ATTRIBUTES_INT_3, 1);
  // Seven bytes with a zero after the third: the name takes the text up to that zero, so Bob is
  // written and xyz is not.
  peer.attributes.SetAttributeBin(ROOM_ATTRIBUTES_BIN_3, "Bob\0xyz", 7);
  peer.attributes.SetAttributeBin(ROOM_ATTRIBUTES_BIN_0, "never", 5);
  EXPECT_EQ("Kart|m=1|i_1=5|i_3=1|b_3=Bob|", CMatchingBluetooth::GenerateBluetoothDeviceName(peer));
  // Set after the binary attribute yet written before it: integers come first, each group by
  // rising index. An empty host name leaves the leading bar in place.
  peer.attributes.SetAttributeInt(ROOM_ATTRIBUTES_INT_7, -12);
  peer.attributes.SetAttributeBin(ROOM_ATTRIBUTES_BIN_4, "ab", 2);
  peer.hostName.clear();
  EXPECT_EQ("|m=1|i_1=5|i_3=1|i_7=-12|b_3=Bob|b_4=ab|", CMatchingBluetooth::GenerateBluetoothDeviceName(peer));
}

TEST_F(BluetoothMatchingTest, DeviceNamesParseAsTheTableSays) {
  const tMatchingPeer kart = CMatchingBluetooth::ParseBluetoothDeviceName("Kart|m=1|i_1=5|i_3=1|b_3=Bob|");
  EXPECT_EQ(1, kart.memberId);
  EXPECT_EQ("Kart", kart.hostName);
  // The name holds no member count; a parsed room starts with one member.
  EXPECT_EQ(1, kart.memberCount);
  EXPECT_EQ(5, kart.attributes.GetAttributeInt(ROOM_ATTRIBUTES_INT_1));
  EXPECT_EQ(1, kart.attributes.GetAttributeInt(ROOM_ATTRIBUTES_INT_3));
  EXPECT_FALSE(kart.attributes.IsAttibuteActive(ROOM_ATTRIBUTES_INT_2));
  char bob[8] = {};
  // Four bytes for three letters: the parsed value includes its terminating zero.
  EXPECT_EQ(4u, kart.attributes.GetAttributeBin(ROOM_ATTRIBUTES_BIN_3, bob, sizeof bob));
  EXPECT_STREQ("Bob", bob);

  // A member of -1 means that no room was recognised, though the host name may still be filled, as
  // for the second row. The last column tells whether integer attribute 1 was set. Fields are read
  // independently: an empty member id does not stop the attribute after it, and an empty attribute
  // does not spoil the member.
  const struct {
    const char* name;
    int member;
    const char* host;
    bool int1;
  } table[] = {
      {"Phone", -1, "", false},                     // no "|m=": not a room
      {"Phone|x|", -1, "Phone", false},
      {"|m=17|", 17, "", false},                    // no name part before position 1
      {"A|m=2|i_1=9", 2, "A", false},               // last field without its "|"
      {"A|m=|i_1=9|", -1, "A", true},               // empty member id
      {"A|m=3|i_1=|", 3, "A", false},               // empty value
      {"A|m=12345678901234567890123456789012|", -1, "A", false},  // 32 digits: not read
      {"A|m=4|i_1=1234567890123456789012345678901|", 4, "A", true},  // 31 digits: read
  };
  for (const auto& row : table) {
    const tMatchingPeer peer = CMatchingBluetooth::ParseBluetoothDeviceName(row.name);
    EXPECT_EQ(row.member, peer.memberId) << row.name;
    EXPECT_EQ(row.host, peer.hostName) << row.name;
    EXPECT_EQ(row.int1, peer.attributes.IsAttibuteActive(ROOM_ATTRIBUTES_INT_1)) << row.name;
  }
  // The host part may have at most 255 characters; one more and it is left empty, not cut.
  EXPECT_EQ("", CMatchingBluetooth::ParseBluetoothDeviceName(std::string(256, 'n') + "|m=1|").hostName);
  EXPECT_EQ(std::string(255, 'n'), CMatchingBluetooth::ParseBluetoothDeviceName(std::string(255, 'n') + "|m=1|").hostName);
}

TEST_F(BluetoothMatchingTest, LayerEventsListAndRemoveRooms) {
  Start();
  CRoomSearchFilter filter;
  filter.SetSearchAttributeInt(ROOM_ATTRIBUTES_INT_1, ROOM_SEARCH_EQUAL, 5);
  ASSERT_EQ(0, m_bt->SearchRoom(filter, true, 0));
  // While searching, the device's own name has no member field, so by the parsing rules above it
  // does not look like a room.
  EXPECT_EQ("KestRune Device", CBluetoothSocketAbstract::s_DisplayName);
  PostFound("Kart|m=1|i_1=5|b_3=Bob|", 0x1234);
  PostFound("Kart|m=1|i_1=6|", 0x2345);  // filtered out
  PostFound("Headset", 0x3456);          // not a room
  Frame();
  std::vector<tRoomInfo> rooms = m_bt->GetRoomList();
  ASSERT_EQ(1u, rooms.size());
  // The peer id of the device serves as the room id.
  EXPECT_EQ(0x1234u, rooms[0].roomId);
  EXPECT_EQ("Kart", rooms[0].hostName);
  EXPECT_EQ(1, rooms[0].memberCount);
  // The list is already up to date after the first frame, but the event raised with it is looked
  // for after one more.
  Frame();
  EXPECT_TRUE(Take(CMatching::EVENT_ROOM_LIST_CHANGED));
  // The filtered room counts here and the headset does not: names are remembered for each device
  // that parses as a room, whatever the filter says.
  EXPECT_EQ(2u, CMatchingBluetooth::s_peerNames.size());

  PostLost(0x1234);
  Frame();
  EXPECT_TRUE(m_bt->GetRoomList().empty());
  Frame();
  EXPECT_FALSE(Take(CMatching::EVENT_ROOM_SEARCH_EMPTY));  // 0x2345's name is still known
  // With the last remembered name gone the search counts as empty, which an empty room list alone
  // did not bring about.
  PostLost(0x2345);
  Frame();
  Frame();
  EXPECT_TRUE(Take(CMatching::EVENT_ROOM_SEARCH_EMPTY));

  PostFound("Kart|m=1|i_1=5|", 0x4567);
  Frame();
  ASSERT_EQ(1u, m_bt->GetRoomList().size());
  // A lost peer is posted in the layout of a found device; the name is empty, so the room is
  // removed by its peer id.
  PostFound("", 0x4567, CMatchingBluetooth::EVENT_PEER_LOST);
  Frame();
  EXPECT_TRUE(m_bt->GetRoomList().empty());

  const int unavailable = 0;
  CBluetoothSocketAbstract::s_eventQueue.AddEvent(CMatchingBluetooth::EVENT_UNAVAILABLE, &unavailable, 4);
  Frame();
  // The loss of Bluetooth is reported in the queue of the online object, not in the matching queue
  // that Take reads.
  EXPECT_TRUE(GetOnline()->m_eventQueue.HasEventOccured(COnline::EVENT_DISCONNECTED, false));
}

TEST_F(BluetoothMatchingTest, CreatingAdvertisesTheRoomAndLeavingWaitsForTheLastMember) {
  Start();
  CRoomAttributes attributes;
  attributes.SetAttributeInt(ROOM_ATTRIBUTES_INT_2, 3);
  ASSERT_EQ(0, m_bt->CreateJoinRoom(true, attributes));
  // The device name changes within CreateJoinRoom itself, before any frame is run.
  EXPECT_EQ("|m=1|i_2=3|", CBluetoothSocketAbstract::s_DisplayName);
  EXPECT_TRUE(m_bt->IsServer());
  // Rooms found while serving are not listed: discovery events wait in the queue.
  PostFound("Kart|m=1|", 0x99);
  Frame();
  EXPECT_TRUE(m_bt->GetRoomList().empty());
  m_bt->LeaveRoom();
  // Leaving is only requested at this point. Nobody else has joined, so the next frame completes
  // it, and the event is read one frame after that.
  EXPECT_TRUE(m_bt->IsLeavePending());
  Frame();
  EXPECT_FALSE(m_bt->IsLeavePending());
  Frame();
  EXPECT_TRUE(Take(CMatching::EVENT_ROOM_LEFT));
  EXPECT_EQ(TRANSPORT_TYPE_BT_UNRELIABLE, m_bt->GetTransportType(PROTOCOL_TYPE_MEMBERS));
  EXPECT_EQ(TRANSPORT_TYPE_BT_RELIABLE, m_bt->GetTransportType(PROTOCOL_TYPE_ROOM));
  EXPECT_EQ(TRANSPORT_TYPE_BT_RELIABLE, m_bt->GetTransportType(PROTOCOL_TYPE_SEARCH));
  // The value 3 is none of the three protocols above and gets no transport.
  EXPECT_EQ(TRANSPORT_TYPE_NONE, m_bt->GetTransportType(static_cast<tPROTOCOL_TYPE>(3)));
}

TEST_F(BluetoothMatchingTest, JoiningAnUnlistedRoomFails) {
  Start();
  // No search has run, so room 77 is unknown. The failure comes as an event after the next frame,
  // not as a result of the call.
  m_bt->JoinRoom(77);
  Frame();
  EXPECT_TRUE(Take(CMatching::EVENT_JOIN_FAILED));
}
