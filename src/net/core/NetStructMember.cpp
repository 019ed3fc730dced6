/*
 * Stamps changed values from a counter shared by the structures and answers acknowledgement
 * queries from the member's masks.
 */
#include "net/core/NetStructMember.h"

#include "net/core/MemberIdentity.h"
#include "net/core/NetFrame.h"
#include "net/core/NetStruct.h"

void NetStructMember::SetChanged() {
  m_changed = true;
  // The owner's bits count as already sent: with owner mask 4, destination bit 1 gets the value
  // and bit 4 does not.
  m_sentMask = m_acknowledgedMask = m_ownerMask;
  m_changeNumber = NetStruct::s_changeCounter++;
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
