/*
 * Room membership is a plain list, and the masks come from ids alone, in blocks of sixteen. Each
 * change to the room or to either id ends by marking the cached room mask dirty.
 */
#include "FakeMatching.h"

#include <algorithm>

FakeMatching::FakeMatching() {
  m_active = true;
  SetInstance(this);
}

FakeMatching::~FakeMatching() {
  // Another instance installed since then stays in place.
  if (Get() == this) SetInstance(nullptr);
}

uint32_t FakeMatching::MaskOf(int member) {
  if (member < 1) return 0;
  const int shift = (member - 1) >> 4;
  // Id 33 gives shift 2 and mask 4; ids above 512 have no bit, and shifting by 32 or more would be
  // undefined.
  return shift < 32 ? 1u << shift : 0;
}

void FakeMatching::SetRoom(int localMember, int serverMember, const std::vector<int>& members) {
  m_localMember = localMember;
  m_serverMember = serverMember;
  m_members = members;
  MarkRoomMaskDirty();
}

void FakeMatching::SetLocalMember(int member) {
  m_localMember = member;
  MarkRoomMaskDirty();
}

void FakeMatching::SetServerMember(int member) {
  m_serverMember = member;
  MarkRoomMaskDirty();
}

tTRANSPORT_TYPE FakeMatching::GetTransportType(tPROTOCOL_TYPE protocol) {
  const int index = static_cast<int>(protocol);
  return index >= 0 && index <= 2 ? m_transports[index] : TRANSPORT_TYPE_NONE;
}

bool FakeMatching::IsInRoom(int member) { return std::find(m_members.begin(), m_members.end(), member) != m_members.end(); }

int FakeMatching::GenerateNewMemberId() {
  if (m_nextIndex >= 0) {
    const int index = m_nextIndex++;
    return index < 32 ? IdOfIndex(index) : -1;
  }
  // A bit is taken if any member of its block is in the room: with members 1 and 33, the next id
  // is 17.
  uint32_t used = 0;
  for (int member : m_members) used |= MaskOf(member);
  for (int index = 0; index < 32; ++index) {
    if (!(used >> index & 1)) return IdOfIndex(index);
  }
  return -1;
}
