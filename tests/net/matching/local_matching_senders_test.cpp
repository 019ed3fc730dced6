// What the local-network provider takes from whom: slot 0's room state and member
// directory only from the server on a client, and on the server only a member's own
// entry; the change of server only from the server or the successor naming itself.
#include "net/NetTestSupport.h"
#include "net/matching/CMatchingLocal.h"

namespace {

// A provider placed in a room without transports: this device's and the server's ids,
// the successor and the directory's members.
class PlacedLocal : public CMatchingLocal {
 public:
  PlacedLocal(int local, int server, int successor) {
    SetInstance(this);
    m_active = true;
    m_maxMembers = 6;
    m_localMemberId = local;
    m_serverMemberId = server;
    m_roomState.m_successor.SetValue(successor);
    m_roomState.m_closed.SetValue(true);
  }
  ~PlacedLocal() override { SetInstance(nullptr); }
  // Every one of the 32 member bits taken by a listed member.
  void FillRoom() {
    for (unsigned i = 0; i < MEMBER_SLOTS; ++i) m_memberInfo[i].m_memberId.SetValue(static_cast<int>(16 * i + 1));
    MarkRoomMaskDirty();
  }
};

// Slot 0 as a sender writes it, every structure in full: no room attributes, no member
// information, then the room state (closed = false) when given, then directory entries.
NetBitStream Slot(bool roomState, const std::vector<std::pair<int, uint16_t>>& entries) {
  NetBitStream stream(4088);
  stream.WriteBit(0);  // room attributes
  stream.WriteBit(0);  // member information
  if (roomState) {
    CMatchingLocal::RoomInfoNetStruct state;
    state.m_closed.SetValue(false);
    state.m_successor.SetValue(33);
    state.Serialize(stream, -1, 0);
  } else {
    stream.WriteBit(0);
  }
  for (int i = 0; i < CMatching::MEMBER_SLOTS; ++i) {
    bool written = false;
    for (const auto& entry : entries) {
      if (((entry.first - 1) >> 4) != i) continue;
      CMatchingLocal::MemberInfoNetStruct record;
      record.m_memberId.SetValue(entry.first);
      CNetworkId id;
      id.m_flags = CNetworkId::FLAG_UDP;
      id.m_udpAddress = 0x0100007F;
      id.m_udpPort = entry.second;
      record.m_networkId.SetValue(id);
      record.Serialize(stream, -1, 0);
      written = true;
    }
    if (!written) stream.WriteBit(0);
  }
  return stream;
}

class LocalSendersTest : public NetTest {};

}  // namespace

TEST_F(LocalSendersTest, ServerTakesFromAMemberOnlyItsOwnEntry) {
  PlacedLocal server(1, 1, -3);
  NetBitStream stream = Slot(true, {{17, 1717}, {33, 999}});
  server.ReadPacketData(17, 0, stream);
  EXPECT_EQ(17, server.GetDirectoryEntry(1).m_memberId.GetValue());
  EXPECT_EQ(1717, server.GetDirectoryEntry(1).m_networkId.GetValue().m_udpPort);
  EXPECT_EQ(-1, server.GetDirectoryEntry(2).m_memberId.GetValue());
  EXPECT_TRUE(server.IsRoomClosed());  // the room state is the server's own
}

TEST_F(LocalSendersTest, ServerRenamesAnEntryThatNamesAnotherMember) {
  PlacedLocal server(1, 1, -3);
  NetBitStream stream = Slot(false, {{18, 1818}});  // index 1, but member 18
  server.ReadPacketData(17, 0, stream);
  EXPECT_EQ(17, server.GetDirectoryEntry(1).m_memberId.GetValue());
}

TEST_F(LocalSendersTest, ClientTakesTheDirectoryAndRoomStateFromTheServerOnly) {
  PlacedLocal client(33, 1, -3);
  NetBitStream forged = Slot(true, {{17, 999}});
  client.ReadPacketData(17, 0, forged);
  EXPECT_EQ(-1, client.GetDirectoryEntry(1).m_memberId.GetValue());
  EXPECT_TRUE(client.IsRoomClosed());
  NetBitStream real = Slot(true, {{17, 1717}});
  client.ReadPacketData(1, 0, real);
  EXPECT_EQ(17, client.GetDirectoryEntry(1).m_memberId.GetValue());
  EXPECT_EQ(1717, client.GetDirectoryEntry(1).m_networkId.GetValue().m_udpPort);
  EXPECT_FALSE(client.IsRoomClosed());
  EXPECT_EQ(33, client.GetRoomState().m_successor.GetValue());
}

TEST_F(LocalSendersTest, ChangeOfServerOnlyFromTheServerOrTheSuccessorItself) {
  PlacedLocal client(33, 1, 17);
  const struct {
    int sender;
    int named;
    int serverAfter;
  } table[] = {{33, 33, 1}, {17, 33, 1}, {49, 49, 1}, {17, 17, 17}, {1, 1, 17}, {17, 49, 49}};
  for (const auto& row : table) {
    client.ProcessChangeServerMessage(row.sender, row.named);
    EXPECT_EQ(row.serverAfter, client.GetServerMemberId()) << row.sender << " naming " << row.named;
  }
}

TEST_F(LocalSendersTest, AFullRoomRefusesANewMemberIdInsteadOfSearchingForEver) {
  PlacedLocal server(1, 1, -3);
  server.FillRoom();
  EXPECT_EQ(0xFFFFFFFFu, server.GetRoomMask());
  EXPECT_EQ(-1, server.GenerateNewMemberId());
}
