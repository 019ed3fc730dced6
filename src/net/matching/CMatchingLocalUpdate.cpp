// The local-network provider's per-frame work (search cycle, successor and take-over, the
// connected event, the mesh, room-state announcements) and its part of packet slot 0: the
// room state and the member directory.
#include "net/matching/CMatchingLocal.h"

#include "net/connection/CConnection.h"
#include "net/connection/CConnectionManager.h"
#include "net/connection/ConnectionsLock.h"
#include "net/transport/CTransportManager.h"

#include <algorithm>

// Runs one frame. The base update and HandleHeardBodies() come before the m_active test, so both
// also run for an inactive provider, which then answers -1. The role picks the next step: a client
// searches and watches for its turn to take over, a server names the member that would follow it.
int CMatchingLocal::Update() {
  CMatching::Update();
  HandleHeardBodies();
  if (!m_active) return -1;
  if (!IsServer()) {
    if (m_discoveryActive) SearchStep();
    TakeOverAsSuccessor();
  } else {
    ChooseSuccessor();
  }
  ProcessConnectedEvent();
  ConnectToDirectory();
  ProcessRoomStateChanged();
  return 0;
}

void CMatchingLocal::SearchStep() {
  const uint32_t now = Now();
  int rooms = 0;
  {
    // The inner block holds the mutex just long enough to read the size, so it is released before
    // the request is sent.
    CNetMutexLock hold(m_roomListMutex);
    rooms = static_cast<int>(m_roomList.size());
  }
  // The wait between requests grows with the list: no rooms give 4, 5 rooms give 9, and 11 or more
  // stay at 15. The quotient below must exceed the limit, so with an empty list 4999 / 1000 = 4
  // still waits and 5000 / 1000 = 5 sends.
  const int limit = std::min(rooms + 4, 15);
  // A time of 0 means no search has been timed yet: the request goes out at once, and no
  // empty-search event is raised before a full wait has passed.
  if (m_lastSearchTime == 0) {
    SendClientRequest();
  } else if (Elapsed(now, m_lastSearchTime) / 1000 > limit) {
    if (rooms == 0) m_eventQueueInternal.AddEvent(INTERNAL_ROOM_SEARCH_EMPTY, nullptr, 0);
    SendClientRequest();
  }
  PurgeServers();
}

void CMatchingLocal::TakeOverAsSuccessor() {
  // Only the member named as successor goes on, and ids of 0 or below never match.
  if (m_localMemberId <= 0 || m_localMemberId != m_roomState.m_successor.GetValue()) return;
  CConnectionManager* connections = GetConnectionMgr();
  // While the link to the server stands, nothing changes. Without a connection manager the link
  // counts as lost.
  if (connections != nullptr && connections->IsConnected(m_serverMemberId)) return;
  // The new server id is stored before the message and the event, so whoever handles them finds
  // the change already made.
  m_serverMemberId = m_localMemberId.load();
  MarkRoomMaskDirty();
  // The room comes back open and visible, whatever the former server had set.
  m_roomState.m_closed.SetValue(false);
  m_roomState.m_hidden.SetValue(false);
  SendChangeServerMessage();
  const int id = m_localMemberId;
  m_eventQueueInternal.AddEvent(INTERNAL_SERVER_CHANGED, &id, sizeof id);
}

void CMatchingLocal::ChooseSuccessor() {
  CConnectionManager* connections = GetConnectionMgr();
  if (connections == nullptr || connections->GetConnectionCount(false) == 0) return;
  // The first seated member: a join still under way is no member to hand the room to.
  for (int member : connections->GetConnMemberIdList(true)) {
    // The first connected member in list order wins. If none is connected, the earlier choice
    // stays.
    if (!connections->IsConnected(member)) continue;
    // Written only on a real change, so repeating the same choice in the next frame leaves the
    // replicated field alone.
    if (member != m_roomState.m_successor.GetValue()) m_roomState.m_successor.SetValue(member);
    return;
  }
}

void CMatchingLocal::ProcessConnectedEvent() {
  CConnectionManager* connections = GetConnectionMgr();
  if (connections == nullptr || !connections->m_eventQueue.HasEventOccured(CConnectionManager::EVENT_CONNECTED, false)) return;
  connections->m_eventQueue.ConsumeEvent(CConnectionManager::EVENT_CONNECTED);
  if (IsServer()) {
    // The server answers a new connection with an announcement only while the room is both open
    // and visible.
    if (!IsRoomClosed() && !IsRoomHidden()) SendServerResponse(false);
  } else if (m_localMemberId != -1) {
    // A client's WritePacketData() enables only the entry that carries its own id, so the entry
    // must be filled before it can reach the server.
    FillOwnDirectoryEntry();
    m_eventQueueInternal.AddEvent(INTERNAL_ROOM_ENTERED, nullptr, 0);
  }
}

// Builds the client-to-client links from the directory. A changed entry sets the member's bit in
// m_meshPending, and the bit stays through failed attempts until the connection stands. A link
// that drops later is not retried here until the entry changes again.
void CMatchingLocal::ConnectToDirectory() {
  if (IsServer() || !IsInRoom()) return;
  CConnectionManager* connections = GetConnectionMgr();
  if (connections == nullptr) return;
  for (MemberInfoNetStruct& entry : m_directory) {
    const int member = entry.m_memberId.GetValue();
    // Read the changed flag of every entry so an old change never counts later.
    const bool changed = entry.IsChanged();
    if (member <= 0 || member == m_localMemberId) continue;
    const uint32_t bit = GetMemberMask(member);
    if (changed) m_meshPending |= bit;
    if ((m_meshPending & bit) == 0) continue;
    // A member without a connection object keeps this default and is therefore dialled like an
    // idle one.
    int state = CConnection::STATE_IDLE;
    {
      // The lock covers the use of the connection pointer. Only the copied state leaves the block,
      // so Connect() is called after the lock is released.
      ConnectionsLock hold;
      if (CConnection* connection = connections->GetConnectionByMemberId(member)) state = connection->GetState();
    }
    if (state == CConnection::STATE_CONNECTED) {
      m_meshPending &= ~bit;
    } else if (state == CConnection::STATE_IDLE || state == CConnection::STATE_DISCONNECTED) {
      // Not connected and no handshake under way: try (again) this frame.
      connections->Connect(member, entry.m_networkId.GetValue());
    }
  }
}

void CMatchingLocal::ProcessRoomStateChanged() {
  if (!m_eventQueueInternal.HasEventOccured(INTERNAL_ROOM_STATE_CHANGED, true)) return;
  // An open, visible room is announced as open, and a closed one as closed even when hidden. A
  // room that is hidden but open sends nothing.
  if (IsServer() && (!IsRoomHidden() || IsRoomClosed())) SendServerResponse(IsRoomClosed());
}

bool CMatchingLocal::WritePacketData(int member, int sequence, NetBitStream& stream) {
  bool wrote = CMatching::WritePacketData(member, sequence, stream);
  const bool server = IsServer();
  m_roomState.SetEnabled(server);
  // Serialize() stands to the left of || so that it runs even if something was written before.
  // With the operands swapped, a true wrote would skip it and the reader would lose its place.
  wrote = m_roomState.Serialize(stream, member, sequence) != NetStruct::SERIALIZE_NOTHING || wrote;
  CConnectionManager* connections = GetConnectionMgr();
  const int destinationIndex = GetMemberIndex(member);
  for (int i = 0; i < MEMBER_SLOTS; ++i) {
    MemberInfoNetStruct& entry = m_directory[i];
    const int id = entry.m_memberId.GetValue();
    // The server empties the entries of members that are no longer connected before serializing
    // them, so the removal can travel in this same packet.
    if (server && id != -1 && id != m_localMemberId && (connections == nullptr || !connections->IsConnected(id))) {
      entry.m_memberId.SetValue(-1);
      entry.m_networkId.SetValue(CNetworkId());
    }
    // The server offers the whole directory, a client just its own entry. The id is read again
    // because the step above may have set it to -1.
    entry.SetEnabled(server || entry.m_memberId.GetValue() == m_localMemberId);
    // The destination's own entry (by its index) is never sent back to it.
    const bool condition = !(server && i == destinationIndex);
    wrote = entry.ConditionalSerialize(condition, stream, member, sequence) != NetStruct::SERIALIZE_NOTHING || wrote;
  }
  return wrote;
}

void CMatchingLocal::ReadPacketData(int member, int sequence, NetBitStream& stream) {
  CMatching::ReadPacketData(member, sequence, stream);
  const bool server = IsServer();
  // False on the server itself, so the server never takes the room state from a member.
  const bool fromServer = !server && member == m_serverMemberId;
  m_roomState.ConditionalLoad(fromServer, stream, member, 0);
  const int ownIndex = GetMemberIndex(member);
  for (int i = 0; i < MEMBER_SLOTS; ++i) {
    MemberInfoNetStruct& entry = m_directory[i];
    // A client takes the directory from its server; the server takes from a member only
    // that member's own entry, and only naming that member.
    if (fromServer || (server && i == ownIndex)) {
      entry.Load(stream, member, 0);
      // If member 3 sends an entry naming 5, the server stores 3.
      if (server && entry.m_memberId.GetValue() != member) entry.m_memberId.SetValue(member);
    } else {
      // The entry must still be consumed, or the next one would be read from the wrong bit.
      entry.Erase(stream);
    }
    if (stream.HasReadError()) return;
  }
}

// WritePacketData() hands the sequence to the base, the room state and each entry, so the
// acknowledgement has to reach the same set. A structure added there needs a line here and in
// ProcessLostPacket().
void CMatchingLocal::ProcessAcknowledgedPacket(int member, int sequence) {
  CMatching::ProcessAcknowledgedPacket(member, sequence);
  m_roomState.ProcessAcknowledgedPacket(member, sequence);
  for (MemberInfoNetStruct& entry : m_directory) entry.ProcessAcknowledgedPacket(member, sequence);
}

void CMatchingLocal::ProcessLostPacket(int member, int sequence) {
  CMatching::ProcessLostPacket(member, sequence);
  m_roomState.ProcessLostPacket(member, sequence);
  for (MemberInfoNetStruct& entry : m_directory) entry.ProcessLostPacket(member, sequence);
}
