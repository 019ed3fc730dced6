// CMatchingLocal: rooms on the local network. A device that creates a room is its server
// and announces it by broadcast; searching devices broadcast a request, collect the
// announcements into the room list and join by connecting to the server. The server
// relays every member's listen network id (the member directory), so members connect to
// each other: the room is a full mesh. When the server vanishes, the successor it named
// in the room state takes over and tells the others.
//
// Member ids: 1 << ((id - 1) >> 4) is an id's mask, so ids 1 to 16 own bit 0, 17 to 32
// bit 1, ...; the server hands out 1, 17, 33, ... in turn.
#pragma once

#include "net/core/CMatching.h"
#include "net/core/NetLocks.h"
#include "net/core/NetStructMembers.h"
#include "net/matching/CRoomAttributes.h"
#include "net/matching/CRoomSearchFilter.h"
#include "net/matching/LanWire.h"
#include "net/matching/tFriendInfo.h"
#include "net/matching/tMatchingPeer.h"
#include "net/matching/tRoomInfo.h"

#include <atomic>
#include <map>
#include <string>
#include <vector>

class CMatchingLocal : public CMatching {
 public:
  enum { PURGE_AFTER_MS = 20000, MAX_LISTED_ROOMS = 64, SUCCESSOR_NONE = -3, SERVER_NONE = -2 };

  class RoomInfoNetStruct : public NetStruct {
   public:
    RoomInfoNetStruct();
    NetStructBool m_closed;
    NetStructBool m_hidden;
    NetStructInt<32u> m_successor;
    NetStructInt<32u> m_memberIdCounter;
  };

  // One member directory entry: a member and its listen network id.
  class MemberInfoNetStruct : public NetStruct {
   public:
    MemberInfoNetStruct();
    NetStructInt<32u> m_memberId;
    NetStructNetworkId m_networkId;
  };

  CMatchingLocal();
  ~CMatchingLocal() override;

  int JoinRoomInternal(unsigned long long room) override;
  int CreateJoinRoomInternal(bool visible, CRoomAttributes& attributes) override;
  int SearchRoomInternal(CRoomSearchFilter& filter, bool restart, unsigned char flags) override;
  bool WritePacketData(int member, int sequence, NetBitStream& stream) override;
  void ReadPacketData(int member, int sequence, NetBitStream& stream) override;
  void ProcessAcknowledgedPacket(int member, int sequence) override;
  void ProcessLostPacket(int member, int sequence) override;
  int Initialize(int maxMembers) override;
  int Terminate() override;
  int Update() override;
  tTRANSPORT_TYPE GetTransportType(tPROTOCOL_TYPE protocol) override;
  int PingRooms() override;
  int LeaveRoom() override;
  int KickMember(int member) override;
  void OpenRoom(bool visible) override;
  void CloseRoom() override;
  void ShowRoom() override;
  void HideRoom() override;
  bool IsRoomClosed() override { return m_roomState.m_closed.GetValue(); }
  bool IsRoomHidden() override { return m_roomState.m_hidden.GetValue() || m_roomState.m_closed.GetValue(); }
  std::string GetMemberName(int member) override;
  int GetMemberCount() const override;
  bool IsInRoom() override;
  bool IsInRoom(int member) override;
  int GetMemberId() const override { return m_localMemberId; }
  void SetMemberId(int member) override;
  int GetServerMemberId() const override { return m_serverMemberId; }
  uint32_t GetMemberMask(int member) override;
  std::vector<tFriendInfo> GetFriendsList(bool) override { return {}; }
  std::vector<tRoomInfo> GetRoomList() override;
  int SendInvitation(const char* subject, const char* text, bool flag) override;
  int ReceiveInvitation() override;
  unsigned long long GetInvitationRoomId() override { return 0; }
  CRoomAttributes& GetRoomAttributes() override { return m_roomAttributes; }
  CRoomAttributes GetSearchRoomAttributes(unsigned long long room) override;
  int GenerateNewMemberId() override;

  static void Destroy() { CMatching::Destroy(); }

  void Reset();
  void SendClientRequest();
  void SendServerResponse(bool removed);
  void SendChangeServerMessage();
  void ProcessClientMessage(const CNetworkId& sender);
  void ProcessServerMessage(const CNetworkId& sender, NetBitStream& stream);
  void ProcessChangeServerMessage(int sender, int member);
  // Lists the announced room, or refreshes its count and time when the announcement comes
  // from the room's own socket (own): nobody else speaks for a listed room.
  void AddServer(int member, CNetworkId& networkId, int memberCount, CRoomAttributes& attributes, bool own);
  void RemoveServer(CNetworkId& networkId);
  void PurgeServers();
  // One broadcast body (packet types 2 and 3) from the sender, handled on the frame's thread.
  void BroadcastPacketReceived(const CNetworkId& sender, const void* data, int length);
  // Handles the broadcast bodies the receiver thread has heard since the last frame.
  void HandleHeardBodies();
  // One member body (packet type 4).
  void PacketReceived(int member, const void* data, int length);

  static void sBroadcastPacketReceiverCallback(CNetworkId& sender, void* data, int length);
  static void sPacketReceiverCallback(int member, void* data, int length);

  const RoomInfoNetStruct& GetRoomState() const { return m_roomState; }
  const MemberInfoNetStruct& GetDirectoryEntry(unsigned index) const { return m_directory[index]; }
  bool IsDiscoveryActive() const { return m_discoveryActive; }
  uint32_t GetLastSearchTime() const { return m_lastSearchTime; }

 protected:
  void SetServerBroadcast(bool removed);
  void SearchStep();
  void TakeOverAsSuccessor();
  void ChooseSuccessor();
  void ProcessConnectedEvent();
  void ConnectToDirectory();
  void ProcessRoomStateChanged();
  void FillOwnDirectoryEntry();
  bool SendBody(tPACKET_TYPE type, NetBitStream& body, bool toAll);
  // The millisecond clock, read modulo 2^32: times are compared only by Elapsed.
  static uint32_t Now();
  static int32_t Elapsed(uint32_t now, uint32_t since) { return static_cast<int32_t>(now - since); }

  // Broadcast bodies are only copied here on the receiver thread: handling them reads and
  // changes the room state and sends answers, which belong to the frame's thread.
  struct tHeardBody {
    CNetworkId sender;
    std::vector<uint8_t> body;
  };
  static const size_t MAX_HEARD_BODIES = 256;  // a flood past this in one frame is dropped
  CNetMutex m_heardMutex;
  std::vector<tHeardBody> m_heardBodies;
  bool m_discoveryActive = false;
  int m_nextRoomId = 1;
  // Written on the receiver thread too (a connection response assigns the local id).
  std::atomic<int> m_localMemberId{-1};
  std::atomic<int> m_serverMemberId{SERVER_NONE};
  CNetMutex m_roomListMutex;
  std::map<unsigned long long, tMatchingPeer> m_roomList;
  uint32_t m_lastSearchTime = 0;
  CRoomAttributes m_roomAttributes;
  CRoomSearchFilter m_searchFilter;
  RoomInfoNetStruct m_roomState;
  MemberInfoNetStruct m_directory[MEMBER_SLOTS];
  // Bits of directory members still to be connected (the mesh).
  uint32_t m_meshPending = 0;
};
