// CMatching: the matching provider, the one object that knows whether this device is in a
// room, which members the room holds and which is the server, and how a member id maps to
// a bit of the 32-bit member mask. Every layer asks it for member identity, so it is
// declared here; the base's bodies live in matching/, the providers (local network,
// Bluetooth, online lobby) above it. Exactly one provider exists at a time (Get).
//
// Member masks: GetMemberMask(id) has at most one bit; its position is the member index
// (0 to 31) that indexes connection slots, member information and players. The room mask
// holds the bits of the room's members.
#pragma once

#include "net/core/EventQueue.h"
#include "net/core/NetBitStream.h"
#include "net/core/NetStruct.h"
#include "net/core/NetStructArray.h"
#include "net/core/NetStructMembers.h"
#include "net/core/NetTypes.h"
#include "net/core/NetworkId.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

class CRoomAttributes;
class CRoomSearchFilter;
struct tRoomInfo;
struct tFriendInfo;

class CMatching {
 public:
  enum MATCHING_PROVIDERS {
    MATCHING_PROVIDER_NONE = 0,
    MATCHING_PROVIDER_LOCAL = 1,
    MATCHING_PROVIDER_BLUETOOTH = 2,
    MATCHING_PROVIDER_VEXNET = 3,
    MATCHING_PROVIDER_VEXNET_FLAGGED = 4
  };

  enum EVENTS {
    EVENT_ERROR = 0x400000,
    EVENT_INITIALIZED = 0x400001,
    EVENT_TERMINATED = 0x400002,
    EVENT_ROOM_LIST_CHANGED = 0x400003,
    EVENT_ROOM_SEARCH_EMPTY = 0x400004,
    EVENT_LOCAL_PLAYER_READY = 0x400008,
    EVENT_ROOM_LEFT = 0x400009,
    EVENT_ROOM_LOST = 0x40000A,
    EVENT_ROOM_ENDED = 0x40000B,
    EVENT_MEMBER_JOINED = 0x40000C,
    EVENT_MEMBER_LEFT = 0x40000D,
    EVENT_MEMBER_DISCONNECTED = 0x40000E,
    EVENT_ROOM_ATTRIBUTES_CHANGED = 0x40000F,
    EVENT_JOIN_FAILED = 0x400010,
    EVENT_ROOM_FULL = 0x400011,
    EVENT_SERVER_CHANGED = 0x400012,
    EVENT_INVITATION_SENT = 0x400013,
    EVENT_INVITATION_FAILED = 0x400014,
    EVENT_PASSWORD_SENT = 0x400016,
    EVENT_PASSWORD_SEND_FAILED = 0x400017,
    EVENT_MAIL_SENT = 0x400018,
    EVENT_MAIL_SEND_FAILED = 0x400019
  };

  enum EVENTS_INTERNAL {
    INTERNAL_INITIALIZED = 0x800001,
    INTERNAL_ROOM_ENTERED = 0x800003,
    INTERNAL_ROOM_LEFT = 0x800004,
    INTERNAL_MEMBER_JOINED = 0x800006,
    INTERNAL_MEMBER_LEFT = 0x800007,
    INTERNAL_ROOM_STATE_CHANGED = 0x80000A,
    INTERNAL_SERVER_CHANGED = 0x80000B,
    INTERNAL_JOIN_FAILED = 0x80000C,
    INTERNAL_ROOM_FULL = 0x80000D,
    INTERNAL_ROOM_LIST_CHANGED = 0x80000E,
    INTERNAL_ROOM_SEARCH_EMPTY = 0x80000F,
    INTERNAL_PING_ROOMS = 0x800010,
    INTERNAL_INVITATION_SENT = 0x800014,
    INTERNAL_INVITATION_SEND_FAILED = 0x800015,
    INTERNAL_INVITATION_RECEIVE_FAILED = 0x800017
  };

  // One member's entry of the replicated member information (wire order as declared).
  class MemberInfoNetStruct : public NetStruct {
   public:
    MemberInfoNetStruct();
    // Member id -1, team 0, an empty attribute, through the setters (changes replicate).
    void Reset();

    NetStructInt<32u> m_memberId;
    NetStructUInt<8u> m_teamId;
    NetStructByteArray<64u> m_memberAttribute;
  };

  enum { MAX_MEMBER_ATTRIBUTE = 64, MEMBER_SLOTS = 32 };

  CMatching();

  // Virtual operations in slot order.
  virtual int JoinRoomInternal(unsigned long long room) = 0;
  virtual int CreateJoinRoomInternal(bool visible, CRoomAttributes& attributes) = 0;
  virtual int SearchRoomInternal(CRoomSearchFilter& filter, bool restart, unsigned char flags) = 0;
  virtual bool WritePacketData(int member, int sequence, NetBitStream& stream);
  virtual void ReadPacketData(int member, int sequence, NetBitStream& stream);
  virtual void ProcessAcknowledgedPacket(int member, int sequence);
  virtual void ProcessLostPacket(int member, int sequence);
  virtual void UpdateMemberIdList();
  virtual ~CMatching();
  virtual int Initialize(int maxMembers);
  virtual int Terminate();
  virtual int Update();
  virtual tTRANSPORT_TYPE GetTransportType(tPROTOCOL_TYPE protocol) = 0;
  virtual int PingRooms() = 0;
  virtual int LeaveRoom() = 0;
  virtual int KickMember(int member) = 0;
  virtual void OpenRoom(bool visible) = 0;
  virtual void CloseRoom() = 0;
  virtual void ShowRoom() = 0;
  virtual void HideRoom() = 0;
  virtual bool IsRoomClosed() = 0;
  virtual bool IsRoomHidden() = 0;
  virtual std::string GetMemberName(int member) = 0;
  virtual int GetMemberCount() const = 0;
  virtual bool IsInRoom() = 0;
  virtual bool IsInRoom(int member) = 0;
  virtual int GetMemberId() const = 0;
  virtual void SetMemberId(int member) = 0;
  virtual int GetServerMemberId() const = 0;
  virtual void SetTeamId(int member, unsigned char team);
  virtual unsigned char GetTeamId(int member);
  virtual void SetRoomMemberAttibute(int member, const void* data, int size);
  virtual uint32_t GetMemberMask(int member) = 0;
  virtual std::vector<int> GetMemberIdList();
  virtual std::vector<tFriendInfo> GetFriendsList(bool onlineOnly) = 0;
  virtual std::vector<tRoomInfo> GetRoomList() = 0;
  virtual int SendInvitation(const char* subject, const char* text, bool flag) = 0;
  virtual int ReceiveInvitation() = 0;
  virtual int ReceiveGameBootInvitation();
  virtual unsigned long long GetInvitationRoomId() = 0;
  virtual CRoomAttributes& GetRoomAttributes() = 0;
  virtual CRoomAttributes GetSearchRoomAttributes(unsigned long long room) = 0;
  virtual int GenerateNewMemberId() = 0;
  virtual unsigned long long GetRoomId();
  virtual int LimitRoomSlots(unsigned int slots);

  // Statics.
  static void SetMatchingProvider(MATCHING_PROVIDERS provider);
  static MATCHING_PROVIDERS GetMatchingProvider() { return s_matchingProvider; }
  static CMatching* Get();
  static void Destroy();

  // Non-virtual operations.
  bool IsServer();
  bool IsMemberServer(int member);
  int GetMemberIndex(int member);
  int GetMemberIdByIndex(unsigned index);
  uint32_t GetRoomMask();
  bool TestRoomMask(uint32_t mask);
  void ResendMemberData();
  int GetRoomMemberAttibute(int member, void* buffer, int size);
  void LockRoom(bool close);
  int JoinRoom(unsigned long long room);
  int CreateJoinRoom(bool visible, CRoomAttributes attributes);
  int SearchRoom(CRoomSearchFilter filter, bool restart, unsigned char flags);
  void ProcessEvents();
  bool IsActive() const { return m_active; }
  // The room-locked flag goes (LockRoom sets it): the host reopens its lobby after a race.
  void ClearRoomLock() { m_roomLocked = false; }
  int GetMaxMembers() const { return m_maxMembers; }

  // Packet slot 0 hooks, forwarding to the singleton.
  static bool sWritePacketData(int member, int sequence, NetBitStream& stream);
  static void sReadPacketData(int member, int sequence, NetBitStream& stream);
  static void sProcessAcknowledgedPacket(int member, int sequence);
  static void sProcessLostPacket(int member, int sequence);

  static CEventQueue<EVENTS, 20u> m_eventQueue;
  static CEventQueue<EVENTS_INTERNAL, 20u> m_eventQueueInternal;

  // Forgets the singleton without terminating it and chooses no provider; both queues
  // are emptied. For tests, which own the provider they install.
  static void ResetForTests();

 private:
  void ProcessLifecycleEvents();
  void ProcessRoomEvents();
  void ProcessMemberEvents();
  void FillServerMemberList();

 protected:
  // Makes a provider the singleton (a provider constructed by Get, or a test's own).
  // Installs matching; one that Get() made on its own (and so owns) goes first.
  static void SetInstance(CMatching* matching) {
    if (s_createdByGet && s_Matching != nullptr && s_Matching != matching) Destroy();
    s_Matching = matching;
  }
  void MarkRoomMaskDirty() { m_roomMaskDirty = true; }
  // Every member-info entry empty (through the setters) and its previous id -1.
  void ResetMemberInfo();
  void SetMemberInfoReplication(bool enabled);

  static bool s_createdByGet;

  static CMatching* s_Matching;
  static MATCHING_PROVIDERS s_matchingProvider;
  static uint32_t s_roomMask;

  bool m_active = false;
  bool m_roomHidden = false;
  bool m_roomLocked = false;
  std::atomic<bool> m_roomMaskDirty{true};  // also set on the receiver thread
  int m_maxMembers = 0;
  NetStructArray<MemberInfoNetStruct, 32u> m_memberInfo;
  int m_previousMemberIds[MEMBER_SLOTS];
};
