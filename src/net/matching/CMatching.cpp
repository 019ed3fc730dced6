// The matching base's identity answers, member information and statics. Room life, events
// and the slot 0 packet data arrive with the matching providers; until then those slots
// report that their call went nowhere.
#include "net/core/CMatching.h"

#include "kestrbase/seam/WaitingNeighbour.h"
#include "net/core/MemberIdentity.h"

#include <android/log.h>

CMatching* CMatching::s_Matching = nullptr;
CMatching::MATCHING_PROVIDERS CMatching::s_matchingProvider = CMatching::MATCHING_PROVIDER_NONE;
uint32_t CMatching::s_roomMask = 0;
CEventQueue<CMatching::EVENTS, 20u> CMatching::m_eventQueue;
CEventQueue<CMatching::EVENTS_INTERNAL, 20u> CMatching::m_eventQueueInternal;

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

void CMatching::SetMatchingProvider(MATCHING_PROVIDERS provider) { s_matchingProvider = provider; }

CMatching* CMatching::Get() {
  if (s_Matching != nullptr) return s_Matching;
  if (s_matchingProvider == MATCHING_PROVIDER_NONE) s_matchingProvider = MATCHING_PROVIDER_LOCAL;
  kestr::reportWaiting("matching providers", "CMatching::Get");
  return nullptr;
}

void CMatching::Destroy() {
  if (s_Matching == nullptr) return;
  s_Matching->Terminate();
  kestr::reportWaiting("CSignIn", "CSignIn::Destroy");
  delete s_Matching;
  s_Matching = nullptr;
}

void CMatching::ResetForTests() {
  s_Matching = nullptr;
  s_matchingProvider = MATCHING_PROVIDER_NONE;
  s_roomMask = 0;
  m_eventQueue.Clear();
  m_eventQueueInternal.Clear();
}

bool CMatching::IsServer() { return m_active && GetMemberId() >= 0 && GetMemberId() == GetServerMemberId(); }

bool CMatching::IsMemberServer(int member) { return member >= 0 && member == GetServerMemberId(); }

int CMatching::GetMemberIndex(int member) {
  const uint32_t mask = GetMemberMask(member);
  if (mask == 0) return -1;
  return __builtin_ctz(mask);
}

int CMatching::GetMemberIdByIndex(unsigned index) {
  if (index >= MEMBER_SLOTS) return -1;
  return m_memberInfo[index].m_memberId.GetValue();
}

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

bool CMatching::TestRoomMask(uint32_t mask) { return (mask & GetRoomMask()) == GetRoomMask(); }

void CMatching::ResendMemberData() {
  for (unsigned i = 0; i < MEMBER_SLOTS; ++i) m_memberInfo[i].Resend();
}

int CMatching::GetRoomMemberAttibute(int member, void* buffer, int size) {
  const int index = GetMemberIndex(member);
  if (index < 0 || size <= 0) return 0;
  return static_cast<int>(m_memberInfo[static_cast<unsigned>(index)].m_memberAttribute.GetBuffer(
      buffer, static_cast<uint32_t>(size)));
}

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
  if (size < 0 || size > MAX_MEMBER_ATTRIBUTE) {
    __android_log_print(ANDROID_LOG_WARN, "Net", "member attribute of %d bytes refused: at most %d", size,
                        static_cast<int>(MAX_MEMBER_ATTRIBUTE));
    return;
  }
  m_memberInfo[static_cast<unsigned>(index)].m_memberAttribute.SetBuffer(data, static_cast<uint32_t>(size));
}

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

bool CMatching::WritePacketData(int, int, NetBitStream&) {
  KESTR_SEAM_WAITING();
  return false;
}

void CMatching::ReadPacketData(int, int, NetBitStream&) { KESTR_SEAM_WAITING(); }

void CMatching::ProcessAcknowledgedPacket(int, int) { KESTR_SEAM_WAITING(); }

void CMatching::ProcessLostPacket(int, int) { KESTR_SEAM_WAITING(); }

void CMatching::UpdateMemberIdList() { KESTR_SEAM_WAITING(); }

int CMatching::Initialize(int) {
  KESTR_SEAM_WAITING();
  return -1;
}

int CMatching::Terminate() {
  KESTR_SEAM_WAITING();
  return 0;
}

int CMatching::Update() {
  KESTR_SEAM_WAITING();
  m_roomMaskDirty = true;
  return 0;
}
