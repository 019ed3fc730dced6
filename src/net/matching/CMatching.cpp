// The matching base's identity answers, member information and statics; the provider
// choice, which knows the online provider too, is vexnet/CMatchingGet.cpp. Events and the
// member list are in CMatchingEvents.cpp, slot 0 and the lifecycle in CMatchingSlot.cpp.
#include "net/core/CMatching.h"

#include "net/matching/CRoomAttributes.h"
#include "net/matching/CRoomSearchFilter.h"
#include "net/matching/CSignIn.h"
#include "net/message/CMessaging.h"
#include "net/players/CNetPlayerManager.h"

#include <android/log.h>

CMatching* CMatching::s_Matching = nullptr;
CMatching::MATCHING_PROVIDERS CMatching::s_matchingProvider = CMatching::MATCHING_PROVIDER_NONE;
// GetRoomMask's cached answer, good only while m_roomMaskDirty is false.
uint32_t CMatching::s_roomMask = 0;
// ResetForTests destroys the instance only when this is set; otherwise it just drops the pointer.
bool CMatching::s_createdByGet = false;
CEventQueue<CMatching::EVENTS, 20u> CMatching::m_eventQueue;
CEventQueue<CMatching::EVENTS_INTERNAL, 20u> CMatching::m_eventQueueInternal;

// An id of -1 marks a free slot, which GetMemberIdList skips.
CMatching::MemberInfoNetStruct::MemberInfoNetStruct() : m_memberId(-1) {
  DeclareMember(&m_memberId);
  DeclareMember(&m_teamId);
  DeclareMember(&m_memberAttribute);
}

void CMatching::MemberInfoNetStruct::Reset() {
  m_memberId.SetValue(-1);
  m_teamId.SetValue(0);
  m_memberAttribute.SetBuffer(nullptr, 0);
}

CMatching::CMatching() {
  for (int& id : m_previousMemberIds) id = -1;
}

CMatching::~CMatching() = default;

void CMatching::SetMatchingProvider(MATCHING_PROVIDERS provider) {
  s_matchingProvider = provider;
}

// Terminate runs while s_Matching still points to the object, so code that reaches it through the
// static still finds it. The pointer is cleared before the delete, so it never refers to freed
// memory.
void CMatching::Destroy() {
  if (s_Matching == nullptr) return;
  CMatching* matching = s_Matching;
  matching->Terminate();
  if (CSignIn* signIn = CSignIn::Get()) signIn->Destroy();
  s_Matching = nullptr;
  s_createdByGet = false;
  delete matching;
}

void CMatching::ResetForTests() {
  if (s_createdByGet && s_Matching != nullptr) Destroy();
  s_createdByGet = false;
  s_Matching = nullptr;
  s_matchingProvider = MATCHING_PROVIDER_NONE;
  s_roomMask = 0;
  m_eventQueue.Clear();
  m_eventQueueInternal.Clear();
}

// The test for 0 or more keeps two unset ids of -1 from matching and making this device a server.
bool CMatching::IsServer() { return m_active && GetMemberId() >= 0 && GetMemberId() == GetServerMemberId(); }

bool CMatching::IsMemberServer(int member) { return member >= 0 && member == GetServerMemberId(); }

// The index is the position of the lowest set bit in the member's mask: mask 8 gives index 3. Zero
// must be caught first, because __builtin_ctz is undefined for it.
int CMatching::GetMemberIndex(int member) {
  const uint32_t mask = GetMemberMask(member);
  if (mask == 0) return -1;
  return __builtin_ctz(mask);
}

int CMatching::GetMemberIdByIndex(unsigned index) {
  if (index >= MEMBER_SLOTS) return -1;
  return m_memberInfo[index].m_memberId.GetValue();
}

// Rebuilt only when marked dirty, so code that changes the server or local id has to call
// MarkRoomMaskDirty. The server's mask covers every listed member, a client's only the server and
// itself: with the server at index 0 and the client at index 2 the client gets binary 101, which
// is 5, whoever else is in the room.
uint32_t CMatching::GetRoomMask() {
  if (m_roomMaskDirty) {
    uint32_t mask = GetMemberMask(GetServerMemberId());
    if (IsServer()) {
      for (int member : GetMemberIdList()) mask |= GetMemberMask(member);
    } else {
      mask |= GetMemberMask(GetMemberId());
    }
    s_roomMask = mask;
    m_roomMaskDirty = false;
  }
  return s_roomMask;
}

// True when the mask covers the whole room; extra bits do no harm. For room mask 5, mask 7 passes
// and mask 4 fails. An empty room mask passes with any argument.
bool CMatching::TestRoomMask(uint32_t mask) { return (mask & GetRoomMask()) == GetRoomMask(); }

void CMatching::ResendMemberData() {
  for (unsigned i = 0; i < MEMBER_SLOTS; ++i) m_memberInfo[i].Resend();
}

// Returns 0 for an unknown member or a size of 0 or less, which is tested before the cast to
// unsigned.
int CMatching::GetRoomMemberAttibute(int member, void* buffer, int size) {
  const int index = GetMemberIndex(member);
  if (index < 0 || size <= 0) return 0;
  return static_cast<int>(m_memberInfo[static_cast<unsigned>(index)].m_memberAttribute.GetBuffer(
      buffer, static_cast<uint32_t>(size)));
}

// With close false the room is only flagged as locked and CloseRoom is not called.
void CMatching::LockRoom(bool close) {
  if (close) CloseRoom();
  m_roomLocked = true;
}

void CMatching::SetTeamId(int member, unsigned char team) {
  const int index = GetMemberIndex(member);
  if (index >= 0) m_memberInfo[static_cast<unsigned>(index)].m_teamId.SetValue(team);
}

unsigned char CMatching::GetTeamId(int member) {
  const int index = GetMemberIndex(member);
  if (index < 0) return 0;
  return static_cast<unsigned char>(m_memberInfo[static_cast<unsigned>(index)].m_teamId.GetValue());
}

void CMatching::SetRoomMemberAttibute(int member, const void* data, int size) {
  const int index = GetMemberIndex(member);
  if (index < 0) return;
  // A negative size would turn into a huge count in the cast below. A refused call leaves the
  // member's earlier attribute as it was.
  if (size < 0 || size > MAX_MEMBER_ATTRIBUTE) {
    __android_log_print(ANDROID_LOG_WARN, "Net", "member attribute of %d bytes refused: at most %d", size,
                        static_cast<int>(MAX_MEMBER_ATTRIBUTE));
    return;
  }
  m_memberInfo[static_cast<unsigned>(index)].m_memberAttribute.SetBuffer(data, static_cast<uint32_t>(size));
}

// The ids come in slot order, which need not be the order of joining.
std::vector<int> CMatching::GetMemberIdList() {
  std::vector<int> ids;
  for (unsigned i = 0; i < MEMBER_SLOTS; ++i) {
    const int id = m_memberInfo[i].m_memberId.GetValue();
    if (id != -1) ids.push_back(id);
  }
  return ids;
}

int CMatching::ReceiveGameBootInvitation() { return 0; }

unsigned long long CMatching::GetRoomId() { return 0; }

int CMatching::LimitRoomSlots(unsigned int) { return 0; }


namespace {

// Empties the message queues and the player list before a room is entered, so nothing from the
// previous session carries over. Either manager may be absent.
void ResetSession() {
  if (CMessaging* messaging = CMessaging::Get()) messaging->ResetQueues(true);
  if (CNetPlayerManager* players = GetNetPlayerMgr()) players->ResetPlayers();
}

}  // namespace

// The joiner turns member-info replication off, where CreateJoinRoom turns it on. Old member data
// is cleared before the provider's own join starts.
int CMatching::JoinRoom(unsigned long long room) {
  ResetSession();
  ResetMemberInfo();
  SetMemberInfoReplication(false);
  return JoinRoomInternal(room);
}

int CMatching::CreateJoinRoom(bool visible, CRoomAttributes attributes) {
  ResetSession();
  ResetMemberInfo();
  // Overwrites whatever the caller put in integer attribute 0. The attributes were passed by
  // value, so the caller's object keeps its own.
  attributes.SetAttributeInt(ROOM_ATTRIBUTES_INT_0, CRoomAttributes::GAME_TAG);
  SetMemberInfoReplication(true);
  return CreateJoinRoomInternal(visible, attributes);
}

// Adds the condition that attribute 0 equals the tag CreateJoinRoom writes, so rooms without it do
// not match. A provider that cannot carry the tag has to erase this condition again, as the
// Bluetooth one does.
int CMatching::SearchRoom(CRoomSearchFilter filter, bool restart, unsigned char flags) {
  filter.SetSearchAttributeInt(ROOM_ATTRIBUTES_INT_0, ROOM_SEARCH_EQUAL, CRoomAttributes::GAME_TAG);
  return SearchRoomInternal(filter, restart, flags);
}
