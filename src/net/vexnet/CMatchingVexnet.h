// CMatchingVexnet: rooms in the online lobby. A room is a lobby of the lobby server,
// created, searched, joined and left through the lobby client; its members are the lobby's
// users. While players gather a member's id is its position in the lobby's member list
// (the creator, at 0, is the server). When the host launches the game the lobby names a
// dedicated game server (DedicatedServer.h); every member connects to it as member 1, the
// game server becomes the server member and hands out the network ids, which the members
// map back onto the lobby's records through the names they replicate in packet slot 0.
//
//   CMatching::SetMatchingProvider(CMatching::MATCHING_PROVIDER_VEXNET);
//   CMatching::Get()->Initialize(6);          // asks for the server configuration
//   ... signed in: SearchRoom / CreateJoinRoom / JoinRoom, Update() every frame
//
// Everything but the packet receivers runs on the render thread; the receivers (packet
// types 2, 3, 4 and 9, on the receiver thread) touch only the own and server ids and the
// event queues.
#pragma once

#include <atomic>
#include <map>
#include <string>
#include <vector>

#include "net/core/CMatching.h"
#include "net/core/EventQueue.h"
#include "net/core/NetLocks.h"
#include "net/core/NetStructMembers.h"
#include "net/matching/CRoomAttributes.h"
#include "net/matching/CRoomSearchFilter.h"
#include "net/matching/tFriendInfo.h"
#include "net/matching/tRoomInfo.h"

class CLobbyParameterAndQuery;
class CMatchingVexnetLobbyObserver;
class CSignInVexnetObserver;

namespace net {
class LobbyClient;
class LoginClient;
class VexnetSocial;
}  // namespace net

enum _EVENTS_VEXNET_INTERNAL {
  VEXNET_ROOM_CREATED = 4,
  VEXNET_JOIN_FAILED = 9,
  VEXNET_ROOM_FULL = 10,
  VEXNET_GAME_STARTING = 11,
  VEXNET_CONNECTION_LOST = 12
};

class CMatchingVexnet : public CMatching {
 public:
  enum { MAX_PLAYER_PARAM = 128, ATTRIBUTE_BLOCK = 128, JOIN_OPTION = 3, SEARCH_PAGE = 15, GAME_SERVER_MEMBER = 1 };
  enum { PENDING_NONE = 0, PENDING_CREATE = 3, PENDING_LEAVE = 5, PENDING_SEARCH = 7, PENDING_JOIN = 9 };
  enum { MEMBER_KIND_LIST = 3, MEMBER_KIND_CHANGE_SERVER = 4, MEMBER_KIND_ROOM_STATUS = 5, MEMBER_ENTRY_SIZE = 32 };

  // A member's name in the service, replicated in packet slot 0 once the game starts.
  class MemberInfoNetStruct : public NetStruct {
   public:
    MemberInfoNetStruct();
    NetStructString<16u> m_name;
  };

  explicit CMatchingVexnet(bool platformMode);
  ~CMatchingVexnet() override;

  int JoinRoomInternal(unsigned long long room) override;
  int CreateJoinRoomInternal(bool visible, CRoomAttributes& attributes) override;
  int SearchRoomInternal(CRoomSearchFilter& filter, bool restart, unsigned char option) override;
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
  void OpenRoom(bool) override {}
  void CloseRoom() override {}
  void ShowRoom() override {}
  void HideRoom() override {}
  bool IsRoomClosed() override { return m_roomLocked; }
  bool IsRoomHidden() override { return m_roomHidden; }
  std::string GetMemberName(int member) override;
  int GetMemberCount() const override;
  bool IsInRoom() override;
  bool IsInRoom(int member) override;
  int GetMemberId() const override;
  void SetMemberId(int member) override { m_ownMemberId = member; }
  int GetServerMemberId() const override;
  uint32_t GetMemberMask(int member) override;
  std::vector<tFriendInfo> GetFriendsList(bool onlineOnly) override;
  std::vector<tRoomInfo> GetRoomList() override;
  int SendInvitation(const char* subject, const char* text, bool flag) override;
  int ReceiveInvitation() override { return 0; }
  unsigned long long GetInvitationRoomId() override { return 0; }
  CRoomAttributes& GetRoomAttributes() override;
  CRoomAttributes GetSearchRoomAttributes(unsigned long long room) override;
  int GenerateNewMemberId() override { return -1; }
  // The room being joined or created.
  unsigned long long GetRoomId() override { return static_cast<unsigned long long>(static_cast<long long>(m_roomId)); }

  // The client's components and the observers this provider shares with sign-in.
  static net::LoginClient* GetOrbixLogin();
  static net::LobbyClient* GetOrbixMPLobby();
  static CMatchingVexnetLobbyObserver* GetOrbixMPLobbyObserver();
  static CSignInVexnetObserver* GetOrbixLoginObserver();
  // The provider when the online one is the singleton, else null.
  static CMatchingVexnet* Instance();

  void Reset();
  bool IsLoggedIn() const;
  bool IsHost() const;
  void StartGame();
  void SendSetPlayerStatus(unsigned char status);
  // Refused (false) above 128 characters.
  bool SetPlayerParam(const char* text, bool send);
  void SendGameParameters(CRoomAttributes& attributes);
  int SearchRoomInternal(const char* name);
  void SyncMemberId();
  int GetVexnetMemberId() const;
  const std::string& GetPlayerParam() const { return m_playerParam; }
  const CRoomSearchFilter& GetSearchFilter() const { return m_searchFilter; }
  int GetPendingRequest() const { return m_pending; }
  int GetCurrentRoomId() const { return m_roomId; }
  int GetLastListTime() const { return m_listTime; }
  const MemberInfoNetStruct& GetMemberNameRecord(unsigned index) const { return m_memberNames[index]; }
  net::VexnetSocial* Social() const { return m_social; }

  // The online social layer (friends, mail, user, leaderboards, weekly challenge).
  bool FriendsRequested() const { return m_friendsRequested != 0; }
  bool ComponentsCreated() const { return m_componentsCreated != 0; }
  bool IsFriendWith(const char* name, bool onlineOnly);
  void SendQZFriendInvite(const char* name);
  void SendQZFriendsGameInvite(const char* name);
  int SendRequestLostPassword(const char* name);
  void InitializeFriend();
  unsigned char m_rankingReceived = 0;

  // One member body (packet type 4) from a member; runs on the receiver thread.
  void PacketReceived(int member, const void* data, int length);
  static void sPacketReceiverCallback(int member, void* data, int length);
  static void sBroadcastPacketReceiverCallback(CNetworkId& sender, void* data, int length);

  static std::atomic<bool> s_IsGameStarting;
  static CEventQueue<_EVENTS_VEXNET_INTERNAL, 20u> s_eventQueueVexnetInternal;
  static std::string m_GameVersion;

  // Deletes the lobby observer singleton and forgets the game start (tests).
  static void ResetForTests();

 protected:
  MemberInfoNetStruct m_memberNames[MEMBER_SLOTS];

 private:
  int UpdateRoom();
  int ProcessVexnetEvents();
  int ProcessFriendEvents() { return 0; }
  void CreateComponents();
  unsigned SerializeAttributes(CRoomAttributes& attributes, char (&block)[ATTRIBUTE_BLOCK]);

  std::atomic<int> m_ownMemberId{-1};
  std::atomic<int> m_serverMemberId{-1};
  // The member ids the lobby records were last mapped with.
  std::vector<int> m_syncedMemberIds;
  CRoomAttributes m_roomAttributes;
  net::VexnetSocial* m_social = nullptr;
  std::map<unsigned long long, CRoomAttributes> m_roomAttributesById;
  CRoomSearchFilter m_searchFilter;
  CNetMutex m_joinLock;
  unsigned char m_platformMode = 0;
  unsigned char m_friendsRequested = 0;
  unsigned char m_componentsCreated = 0;
  std::string m_playerParam;
  CLobbyParameterAndQuery* m_lobbyParameters = nullptr;
  unsigned char m_joinOption = JOIN_OPTION;
  int m_roomId = -1;
  int m_pending = PENDING_NONE;
  int m_listTime = 0;
};
