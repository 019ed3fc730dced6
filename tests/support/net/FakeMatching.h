// A matching provider for tests: scripted member ids, the local-network provider's member
// masks (ids 1 to 16 own bit 0, 17 to 32 bit 1, ...: 1 << ((id - 1) >> 4)) and a room made
// of the members it is given. Constructing one installs it as CMatching::Get(), active;
// destroying it uninstalls it.
//
//   FakeMatching matching;
//   matching.SetRoom(/*local*/ 1, /*server*/ 1, {1, 17, 33});
#pragma once

#include "net/core/CMatching.h"
#include "net/matching/CRoomAttributes.h"
#include "net/matching/CRoomSearchFilter.h"
#include "net/matching/tFriendInfo.h"
#include "net/matching/tRoomInfo.h"

#include <atomic>
#include <vector>

class FakeMatching : public CMatching {
 public:
  FakeMatching();
  ~FakeMatching() override;

  // The mask of a member id as the local-network provider computes it.
  static uint32_t MaskOf(int member);
  // The first member id that owns bit index.
  static int IdOfIndex(int index) { return index * 16 + 1; }

  // This device's id, the server's id and the members listed in the room (the server's
  // room mask holds their bits; a client's holds the server's and its own).
  void SetRoom(int localMember, int serverMember, const std::vector<int>& members);
  void SetLocalMember(int member);
  void SetServerMember(int member);
  void SetActive(bool active) { m_active = active; MarkRoomMaskDirty(); }
  // New members get ids in order of their requests (17, 33, 49, ...), as a game server
  // hands them out, instead of the first id the room leaves free.
  void HandOutIdsInOrder() { m_nextIndex = 1; }
  // The transport kind of each protocol (all UDP by default, as on the local network).
  void SetTransportTypes(tTRANSPORT_TYPE members, tTRANSPORT_TYPE room, tTRANSPORT_TYPE search) {
    m_transports[0] = members;
    m_transports[1] = room;
    m_transports[2] = search;
  }

  int JoinRoomInternal(unsigned long long) override { return 0; }
  int CreateJoinRoomInternal(bool, CRoomAttributes&) override { return 0; }
  int SearchRoomInternal(CRoomSearchFilter&, bool, unsigned char) override { return 0; }
  tTRANSPORT_TYPE GetTransportType(tPROTOCOL_TYPE protocol) override;
  int PingRooms() override { return 0; }
  int LeaveRoom() override { return 0; }
  int KickMember(int) override { return 0; }
  void OpenRoom(bool) override {}
  void CloseRoom() override { ++m_closeCount; }
  void ShowRoom() override {}
  void HideRoom() override {}
  bool IsRoomClosed() override { return false; }
  bool IsRoomHidden() override { return false; }
  std::string GetMemberName(int member) override { return "member" + std::to_string(member); }
  int GetMemberCount() const override { return static_cast<int>(m_members.size()); }
  bool IsInRoom() override { return !m_members.empty(); }
  bool IsInRoom(int member) override;
  int GetMemberId() const override { return m_localMember; }
  void SetMemberId(int member) override { SetLocalMember(member); }
  int GetServerMemberId() const override { return m_serverMember; }
  uint32_t GetMemberMask(int member) override { return MaskOf(member); }
  std::vector<int> GetMemberIdList() override { return m_members; }
  std::vector<tFriendInfo> GetFriendsList(bool) override { return {}; }
  std::vector<tRoomInfo> GetRoomList() override { return {}; }
  int SendInvitation(const char*, const char*, bool) override { return 0; }
  int ReceiveInvitation() override { return 0; }
  unsigned long long GetInvitationRoomId() override { return 0; }
  CRoomAttributes& GetRoomAttributes() override { return m_roomAttributes; }
  CRoomAttributes GetSearchRoomAttributes(unsigned long long) override { return CRoomAttributes(); }
  int GenerateNewMemberId() override;

  int CloseCount() const { return m_closeCount; }
  // The member information replicates from here (as on a room's server).
  void EnableMemberInfo() { SetMemberInfoReplication(true); }

 private:
  std::atomic<int> m_localMember{-1};  // set on the receiver thread by connection responses
  std::atomic<int> m_serverMember{-1};
  std::atomic<int> m_nextIndex{-1};  // read by connection requests on the receiver thread
  std::vector<int> m_members;
  CRoomAttributes m_roomAttributes;
  int m_closeCount = 0;
  tTRANSPORT_TYPE m_transports[3] = {TRANSPORT_TYPE_UDP, TRANSPORT_TYPE_UDP, TRANSPORT_TYPE_UDP};
};
