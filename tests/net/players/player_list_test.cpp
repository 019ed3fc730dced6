// The player list on one device with scripted room identity: joins, names, limits, the
// record updates and events, host choice, and slot 2 packets crafted from the record
// layout (manager record, one structure per slot, join requests, closing 0 bit).
#include "net/NetTestSupport.h"
#include "net/players/CNetPlayerManager.h"
#include "support/net/FakeMatching.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

class PlayerListTest : public NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    m_matching.reset(new FakeMatching());
  }
  void TearDown() override {
    CNetPlayerManager::Terminate();
    m_matching.reset();
    NetTest::TearDown();
  }
  CNetPlayerManager& Start(int maximum, int local, int server, const std::vector<int>& members) {
    m_matching->SetRoom(local, server, members);
    CNetPlayerManager::Initialize(maximum);
    return *GetNetPlayerMgr();
  }
  void Update() {
    AdvanceFrames(1);
    GetNetPlayerMgr()->Update(0);
  }
  // Takes every public event in order of ids: "0x300000:2" and so on.
  std::vector<std::string> Events() {
    std::vector<std::string> events;
    for (int id = 0x300000; id <= 0x300004; ++id) {
      int data = 0;
      while (GetNetPlayerMgr()->m_eventQueue.GetEventData(id, &data, sizeof data) >= 0) {
        char text[32];
        std::snprintf(text, sizeof text, "0x%x:%d", id, data);
        events.push_back(text);
        GetNetPlayerMgr()->m_eventQueue.ConsumeEvent(id);
      }
    }
    return events;
  }

  std::unique_ptr<FakeMatching> m_matching;
};

// One player record in full, as the wire carries it.
void WriteRecord(NetBitStream& stream, int playerId, int member, int localIndex, int state, const char* name) {
  CNetPlayerInfo record;
  record.SetPlayerId(playerId);
  record.SetMemberId(member);
  record.SetLocalIndex(localIndex);
  record.SetState(state);
  record.SetName(name);
  record.Serialize(stream, -1, 0);
}

struct SlotRecord {
  int slot, member, localIndex, state;
};

// Slot 2 with no manager record, the given slots, and join requests (local index, member).
NetBitStream Slot2(int slots, const std::vector<SlotRecord>& records, const std::vector<std::pair<int, int>>& requests = {}) {
  NetBitStream stream(4088);
  stream.WriteBit(0);
  for (int i = 0; i < slots; ++i) {
    bool written = false;
    for (const SlotRecord& record : records) {
      if (record.slot != i) continue;
      WriteRecord(stream, i, record.member, record.localIndex, record.state, "p");
      written = true;
    }
    if (!written) stream.WriteBit(0);
  }
  for (const auto& request : requests) {
    stream.WriteBit(1);
    stream.WriteByte(static_cast<uint32_t>(request.first), 8);
    WriteRecord(stream, -(request.first + 1), request.second, request.first, 1, "join");
  }
  stream.WriteBit(0);
  return stream;
}

}  // namespace

TEST_F(PlayerListTest, AddPlayerAnswersItsLimitsInOrder) {
  CNetPlayerManager& players = Start(4, 1, 1, {1, 17, 33, 49});
  for (int member : {1, 17, 33, 49}) ASSERT_EQ(0, players.AddPlayer(member, 0));
  EXPECT_EQ(CNetPlayerManager::ADD_EXISTS, players.AddPlayer(17, 0));
  EXPECT_EQ(CNetPlayerManager::ADD_NOT_IN_ROOM, players.AddPlayer(-1, 0));
  Update();  // the server's own player becomes active; the others wait for their owners
  EXPECT_EQ(1, players.GetPlayerCount());
  EXPECT_EQ(CNetPlayerManager::ADD_NO_ROOM, players.AddPlayer(65, 0));  // no free slot
  for (int id = 1; id < 4; ++id) players.GetPlayerInternal(id)->SetState(CNetPlayerInfo::STATE_ACTIVE);
  Update();
  EXPECT_EQ(4, players.GetPlayerCount());
  m_matching->SetRoom(1, 1, {});
  EXPECT_EQ(CNetPlayerManager::ADD_NO_ROOM, players.AddPlayer(-5, -5));  // the count is tested first
  EXPECT_EQ(-64, players.GetPlayer(9, false)->GetPlayerId());
  EXPECT_EQ(players.GetNullPlayer(), players.GetPlayer(9, false));
}

TEST_F(PlayerListTest, OwnPlayerGoesActiveInOneUpdateAndNamesStayUnique) {
  CNetPlayerManager& players = Start(4, 1, 1, {1, 2});
  ASSERT_EQ(0, players.AddPlayer(1, 0));
  Update();
  EXPECT_EQ(CNetPlayerInfo::STATE_ACTIVE, players.GetPlayer(0, true)->GetState());
  EXPECT_EQ((std::vector<std::string>{"0x300000:0", "0x300001:0"}), Events());
  EXPECT_EQ("member1", players.GetPlayer(0, true)->GetName());
  // "member1" begins "member": a second player named "member" gets the member's digit.
  EXPECT_EQ("member (2)", players.GetPlayerName("member", 2));
  EXPECT_EQ("other", players.GetPlayerName("other", 2));
  EXPECT_EQ(0, players.GetHostPlayerId());
  EXPECT_TRUE(Events().empty());  // the first host after a reset is no change
}

TEST_F(PlayerListTest, ClientRemovalWaitsForTheServer) {
  CNetPlayerManager& players = Start(4, 17, 1, {1, 17});
  NetBitStream joined = Slot2(4, {{0, 17, 0, CNetPlayerInfo::STATE_ADDING}});
  players.ReadPacketData(1, 0, joined);
  Update();
  EXPECT_EQ((std::vector<std::string>{"0x300000:0", "0x300001:0"}), Events());
  players.RemovePlayer(0);
  EXPECT_EQ(CNetPlayerInfo::STATE_REMOVING, players.GetPlayerInternal(0)->GetState());
  Update();
  EXPECT_TRUE(Events().empty());
  NetBitStream freed = Slot2(4, {{0, -1, -1, CNetPlayerInfo::STATE_FREE}});
  players.ReadPacketData(1, 0, freed);
  Update();
  EXPECT_EQ((std::vector<std::string>{"0x300002:0", "0x300003:0"}), Events());
}

TEST_F(PlayerListTest, FreedAfterDisconnectPostsRemovedOnly) {
  CNetPlayerManager& players = Start(4, 17, 1, {1, 17});
  NetBitStream active = Slot2(4, {{1, 33, 0, CNetPlayerInfo::STATE_ACTIVE}});
  players.ReadPacketData(1, 0, active);
  Update();
  EXPECT_EQ((std::vector<std::string>{"0x300000:1"}), Events());
  NetBitStream down = Slot2(4, {{1, 33, 0, CNetPlayerInfo::STATE_DISCONNECTED}});
  players.ReadPacketData(1, 0, down);
  Update();
  EXPECT_EQ((std::vector<std::string>{"0x300002:1"}), Events());
  NetBitStream freed = Slot2(4, {{1, -1, -1, CNetPlayerInfo::STATE_FREE}});
  players.ReadPacketData(1, 0, freed);
  Update();
  EXPECT_EQ((std::vector<std::string>{"0x300003:1"}), Events());
}

TEST_F(PlayerListTest, ClientBelievesOnlyTheServer) {
  CNetPlayerManager& players = Start(4, 17, 1, {1, 17, 33});
  NetBitStream forged = Slot2(4, {{2, 33, 0, CNetPlayerInfo::STATE_ACTIVE}});
  players.ReadPacketData(33, 0, forged);
  Update();
  EXPECT_EQ(CNetPlayerInfo::STATE_FREE, players.GetPlayerInternal(2)->GetState());
  EXPECT_TRUE(Events().empty());
}

TEST_F(PlayerListTest, ServerTakesJoinRequestsForTheirSenderAndOnlyOwnedSlots) {
  CNetPlayerManager& players = Start(4, 1, 1, {1, 17, 33});
  ASSERT_EQ(0, players.AddPlayer(1, 0));
  Update();
  Events();
  // Member 17 asks for a player claiming to be member 33's: it becomes 17's.
  NetBitStream request = Slot2(4, {}, {{0, 33}});
  players.ReadPacketData(17, 0, request);
  CNetPlayerInfo* joined = players.GetPlayerInternal(1);
  EXPECT_EQ(17, joined->GetMemberId());
  EXPECT_EQ(CNetPlayerInfo::STATE_ADDING, joined->GetState());
  EXPECT_EQ("join", joined->GetName());
  // Member 33 cannot move 17's player or the server's.
  NetBitStream forged = Slot2(4, {{0, 33, 0, CNetPlayerInfo::STATE_ACTIVE}, {1, 33, 0, CNetPlayerInfo::STATE_ACTIVE}});
  players.ReadPacketData(33, 0, forged);
  EXPECT_EQ(1, players.GetPlayerInternal(0)->GetMemberId());
  EXPECT_EQ(17, players.GetPlayerInternal(1)->GetMemberId());
  EXPECT_EQ(CNetPlayerInfo::STATE_ADDING, players.GetPlayerInternal(1)->GetState());
  // Its owner's activation is taken.
  NetBitStream owned = Slot2(4, {{1, 17, 0, CNetPlayerInfo::STATE_ACTIVE}});
  players.ReadPacketData(17, 0, owned);
  Update();
  EXPECT_EQ((std::vector<std::string>{"0x300000:1"}), Events());
}

TEST_F(PlayerListTest, HostMovesToAnActivePlayerWhenItsMemberLeaves) {
  CNetPlayerManager& players = Start(4, 1, 1, {1, 17, 33});
  ASSERT_EQ(0, players.AddPlayer(17, 0));  // the first player is the host: slot 0, member 17
  ASSERT_EQ(0, players.AddPlayer(1, 0));
  players.GetPlayerInternal(0)->SetState(CNetPlayerInfo::STATE_ACTIVE);
  Update();
  Events();
  EXPECT_EQ(0, players.GetHostPlayerId());
  m_matching->SetRoom(1, 1, {1, 33});  // member 17 left
  Update();
  Update();
  EXPECT_EQ(1, players.GetHostPlayerId());  // the server's own player
  const std::vector<std::string> events = Events();
  EXPECT_NE(events.end(), std::find(events.begin(), events.end(), "0x300004:1"));
}

// Mended: one member's join requests (a local index each) take at most its share of the
// table, here one slot of four for a room of four, and a later member still gets one.
TEST_F(PlayerListTest, OneMemberCannotFillThePlayerTable) {
  CNetPlayerManager& players = Start(4, 1, 1, {1, 17, 33});
  ASSERT_EQ(0, players.AddPlayer(1, 0));
  Update();
  NetBitStream flood = Slot2(4, {}, {{0, 17}, {1, 17}, {2, 17}, {3, 17}});
  players.ReadPacketData(17, 0, flood);
  NetBitStream again = Slot2(4, {}, {{4, 17}});
  players.ReadPacketData(17, 1, again);
  NetBitStream late = Slot2(4, {}, {{0, 33}});
  players.ReadPacketData(33, 0, late);
  std::vector<int> members;
  for (int id = 0; id < 4; ++id) {
    if (players.GetPlayerInternal(id)->GetState() != CNetPlayerInfo::STATE_FREE) members.push_back(players.GetPlayerInternal(id)->GetMemberId());
  }
  EXPECT_EQ((std::vector<int>{1, 17, 33}), members);
}
