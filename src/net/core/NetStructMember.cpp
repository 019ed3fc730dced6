#include "net/core/NetStructMember.h"

#include "net/core/MemberIdentity.h"
#include "net/core/NetFrame.h"
#include "net/core/NetStruct.h"

void NetStructMember::SetChanged() {
  m_changed = true;
  m_sentMask = m_acknowledgedMask = m_ownerMask;
  m_changeNumber = NetStruct::s_changeCounter++;
}

void NetStructMember::SetAcked() { m_sentMask = m_acknowledgedMask = 0xFFFFFFFFu; }

void NetStructMember::SetAcked(uint32_t mask) {
  m_sentMask |= mask;
  m_acknowledgedMask |= mask;
}

bool NetStructMember::AcknowledgeChange(uint32_t mask, uint64_t stamp) {
  if (m_changeNumber >= stamp) return false;
  SetAcked(mask);
  return true;
}

bool NetStructMember::SetSentFlag(uint32_t mask, bool set, uint64_t stamp) {
  if (m_changeNumber >= stamp) return false;
  if (set) {
    m_sentMask |= mask;
  } else {
    m_sentMask &= ~mask;
  }
  return true;
}

bool NetStructMember::HasDataToSend(uint32_t roomMask, uint32_t destinationMask) {
  m_sentMask &= roomMask;
  m_acknowledgedMask &= roomMask;
  return (m_sentMask & destinationMask) == 0;
}

bool NetStructMember::AreChangesAcknowledgedBy(uint32_t mask) const { return (m_acknowledgedMask & mask) != 0; }

bool NetStructMember::AreChangesAcknowledged() const {
  if (net::IsRoomServer()) return net::TestRoomMask(m_acknowledgedMask);
  return AreChangesAcknowledgedBy(net::ServerMemberMask());
}

bool NetStructMember::IsChanged() {
  const bool changed = m_changed;
  m_changed = false;
  return changed;
}

int32_t NetStructMember::GetFrameTime() { return net::GetFrameNetworkTime(); }

bool NetStructMember::Serialize(NetBitStream& stream, uint32_t destinationMask) {
  if (IsOneBit()) {
    Write(stream);
    return true;
  }
  if ((m_sentMask & destinationMask) != 0) {
    stream.WriteBit(0);
    return false;
  }
  stream.WriteBit(1);
  Write(stream);
  return true;
}

bool NetStructMember::Load(NetBitStream& stream) {
  if (IsOneBit()) {
    Read(stream);
    return true;
  }
  if (stream.ReadBit() == 0) return false;
  Read(stream);
  return true;
}
