// Sync points on one device: the host alone, a client's view of the replicated point, and
// the mask over the room.
#include "net/game/CSyncPointManager.h"

#include "net/NetTestSupport.h"
#include "net/core/COnline.h"
#include "support/net/FakeMatching.h"
#include "support/net/NetWire.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class SyncPointTest : public NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    m_matching.reset(new FakeMatching());
    GetOnline()->SetIsOnlineGame(true);
  }
  void TearDown() override {
    m_matching.reset();
    NetTest::TearDown();
  }
  CSyncPointManager& Sync() { return *GetSyncPointMgr(); }
  std::unique_ptr<FakeMatching> m_matching;
};

}  // namespace

TEST_F(SyncPointTest, OutsideAnOnlineGameEveryCallPasses) {
  GetOnline()->SetIsOnlineGame(false);
  m_matching->SetRoom(17, 1, {});
  EXPECT_TRUE(Sync().TestSyncPoint(1, 0xFFFFFFFF));
  EXPECT_EQ(0u, Sync().GetCurrentId());
}

TEST_F(SyncPointTest, HostAlonePassesOnItsThirdCall) {
  m_matching->SetRoom(1, 1, {1});
  EXPECT_FALSE(Sync().TestSyncPoint(1, 0xFFFFFFFF));  // opened and released at once
  EXPECT_EQ(1u, Sync().GetCurrentId());
  EXPECT_TRUE(Sync().IsReleased());
  EXPECT_FALSE(Sync().TestSyncPoint(1, 0xFFFFFFFF));  // clears its own flag
  EXPECT_FALSE(Sync().HasReached(0));
  EXPECT_TRUE(Sync().TestSyncPoint(1, 0xFFFFFFFF));
  EXPECT_EQ(0u, Sync().GetCurrentId());
}

TEST_F(SyncPointTest, HostWaitsForEveryMemberOfMaskAndRoom) {
  m_matching->SetRoom(1, 1, {1, 17, 33});
  EXPECT_FALSE(Sync().TestSyncPoint(1, 0x3));  // member 33 is not in the mask
  EXPECT_FALSE(Sync().IsReleased());
  Sync().TestSyncPoint(1, 0x3);
  EXPECT_FALSE(Sync().IsReleased());
  EXPECT_TRUE(Sync().TestMask(0x4, false));
  EXPECT_FALSE(Sync().TestMask(0x3, true));
  m_matching->SetRoom(1, 1, {1, 33});  // member 17 left: only room members count
  EXPECT_FALSE(Sync().TestSyncPoint(1, 0x3));
  EXPECT_TRUE(Sync().IsReleased());
}

TEST_F(SyncPointTest, ClientWaitsForTheHostAndRefusesAnotherId) {
  m_matching->SetRoom(17, 1, {});
  EXPECT_FALSE(Sync().TestSyncPoint(1, 0xFFFFFFFF));  // not opened yet
  EXPECT_FALSE(Sync().HasReached(1));
  Sync().m_syncPointId.SetValue(1);  // as the host's packet replicates it
  EXPECT_FALSE(Sync().TestSyncPoint(1, 0xFFFFFFFF));
  EXPECT_TRUE(Sync().HasReached(1));
  EXPECT_FALSE(Sync().TestSyncPoint(2, 0xFFFFFFFF));  // another id: nothing changes
  EXPECT_TRUE(Sync().HasReached(1));
  EXPECT_EQ(1u, Sync().GetCurrentId());
  Sync().m_released.SetValue(true);
  EXPECT_TRUE(Sync().TestSyncPoint(1, 0xFFFFFFFF));  // passes in the frame it sees the release
  EXPECT_FALSE(Sync().HasReached(1));
}

namespace {
int s_hookCalls = 0;
void CountSync() { ++s_hookCalls; }
}  // namespace

TEST_F(SyncPointTest, ReaderRunsTheSessionsHookAndLoadsTheHostsState) {
  m_matching->SetRoom(17, 1, {});
  s_hookCalls = 0;
  CSyncPointManager::SetSyncReceivedHook(&CountSync);
  // The host's slot data from its table: the point (id 1, released), then every flag, 17's set.
  NetWire wire;
  wire.Bit(true).Bit(true).Bits(1, 3).Bit(true);
  for (int index = 0; index < 32; ++index) wire.Bit(true).Bit(index == 0 || index == 1);
  const std::vector<uint8_t> bytes = wire.Packed();
  NetBitStream stream(static_cast<uint32_t>(bytes.size()));
  stream.SetBuffer(bytes.data(), static_cast<uint32_t>(bytes.size()));
  Sync().ReadPacketData(1, 1, stream);
  EXPECT_EQ(1, s_hookCalls);
  EXPECT_EQ(1u, Sync().GetCurrentId());
  EXPECT_TRUE(Sync().IsReleased());
  EXPECT_TRUE(Sync().HasReached(0));
  EXPECT_FALSE(Sync().HasReached(1));  // its own index is skipped
  EXPECT_FALSE(stream.HasReadError());
}
