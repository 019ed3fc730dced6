// The matching base's per-frame translation of internal events into public ones, and the
// member list that follows the connections.
#include "net/core/CMatching.h"

#include "net/connection/CConnection.h"
#include "net/connection/CConnectionManager.h"
#include "net/core/COnline.h"
#include "net/matching/CRoomAttributes.h"
#include "net/players/CNetPlayerManager.h"
#include "net/message/CMessaging.h"
#include "net/packet/CPacketManager.h"

namespace {

// Takes one occurrence of the event; with data, copies its 4-byte member id first.
template <typename Queue>
bool Take(Queue& queue, int id, int* data = nullptr) {
  if (!queue.HasEventOccured(id, false)) return false;
  if (data != nullptr) {
    *data = -1;
    // The -1 set above stays if the queue writes nothing, so an earlier event's id in a reused
    // variable is not taken for this one's.
    queue.GetEventData(id, data, sizeof *data);
  }
  queue.ConsumeEvent(id);
  return true;
}

}  // namespace

// m_active turns true here, not in Initialize, so CMatchingLocal's search and create calls return
// -1 until INTERNAL_INITIALIZED has been taken. The managers are set up before EVENT_INITIALIZED
// is added.
void CMatching::ProcessLifecycleEvents() {
  if (Take(m_eventQueueInternal, INTERNAL_INITIALIZED)) {
    m_active = true;
    CPacketManager::Initialize();
    CMessaging::Initialize();
    CNetPlayerManager::Initialize(m_maxMembers);
    m_eventQueue.AddEvent(EVENT_INITIALIZED, nullptr, 0);
  }
  // The || stops at the first hit: if both failures are queued, the send failure waits for the
  // next call.
  if (Take(m_eventQueueInternal, INTERNAL_INVITATION_RECEIVE_FAILED) ||
      Take(m_eventQueueInternal, INTERNAL_INVITATION_SEND_FAILED)) {
    m_eventQueue.AddEvent(EVENT_INVITATION_FAILED, nullptr, 0);
  }
  if (Take(m_eventQueueInternal, INTERNAL_INVITATION_SENT)) m_eventQueue.AddEvent(EVENT_INVITATION_SENT, nullptr, 0);
}

void CMatching::ProcessRoomEvents() {
  if (Take(m_eventQueueInternal, INTERNAL_ROOM_ENTERED)) {
    if (CNetPlayerManager* players = GetNetPlayerMgr()) players->AddPlayer(GetMemberId(), 0);
    GetOnline()->SyncTime();
  }
  if (Take(m_eventQueueInternal, INTERNAL_JOIN_FAILED)) m_eventQueue.AddEvent(EVENT_JOIN_FAILED, nullptr, 0);
  if (Take(m_eventQueueInternal, INTERNAL_ROOM_FULL)) m_eventQueue.AddEvent(EVENT_ROOM_FULL, nullptr, 0);
  // Players, connections and message queues are cleared before the public event is added, so a
  // room entered in answer to it does not start with the old one's state.
  if (Take(m_eventQueueInternal, INTERNAL_ROOM_LEFT)) {
    if (CNetPlayerManager* players = GetNetPlayerMgr()) players->ResetPlayers();
    if (CConnectionManager* connections = GetConnectionMgr()) connections->DisconnectAll();
    if (CMessaging* messaging = CMessaging::Get()) messaging->ResetQueues(true);
    m_eventQueue.AddEvent(EVENT_ROOM_LEFT, nullptr, 0);
  }
  Take(m_eventQueueInternal, INTERNAL_PING_ROOMS);
  if (Take(m_eventQueueInternal, INTERNAL_ROOM_LIST_CHANGED)) m_eventQueue.AddEvent(EVENT_ROOM_LIST_CHANGED, nullptr, 0);
  if (Take(m_eventQueueInternal, INTERNAL_ROOM_SEARCH_EMPTY)) m_eventQueue.AddEvent(EVENT_ROOM_SEARCH_EMPTY, nullptr, 0);
  CRoomAttributes& attributes = GetRoomAttributes();
  if (attributes.HasChanged()) {
    m_eventQueue.AddEvent(EVENT_ROOM_ATTRIBUTES_CHANGED, nullptr, 0);
    // Server and clients both report the change, but clients do not send the attributes on.
    if (IsServer()) attributes.Resend();
  }
  CNetPlayerManager* players = GetNetPlayerMgr();
  if (players != nullptr && players->m_eventQueue.HasEventOccured(CNetPlayerManager::EVENT_LOCAL_PLAYER_ACTIVE, true)) {
    m_eventQueue.AddEvent(EVENT_LOCAL_PLAYER_READY, nullptr, 0);
    GetOnline()->SyncTime();
  }
}

void CMatching::ProcessMemberEvents() {
  int member = -1;
  if (Take(m_eventQueueInternal, INTERNAL_MEMBER_JOINED, &member)) {
    m_eventQueue.AddEvent(EVENT_MEMBER_JOINED, &member, sizeof member);
  }
  // ProcessChangeServerMessage stores the new server id before queuing this event, so IsServer
  // already gives the new role.
  if (Take(m_eventQueueInternal, INTERNAL_SERVER_CHANGED)) {
    SetMemberInfoReplication(IsServer());
    m_eventQueue.AddEvent(EVENT_SERVER_CHANGED, nullptr, 0);
  }
  CConnectionManager* connections = GetConnectionMgr();
  if (connections == nullptr) return;
  // Every connection that ended this frame: the server forgets the serials its member sent,
  // so a device given the id later starts afresh. A client hears other members through the
  // server and forgets them when they leave the room.
  bool closed = false;
  while (Take(connections->m_eventQueue, CConnectionManager::EVENT_CONNECTION_CLOSED, &member)) {
    closed = true;
    if (IsServer() && CMessaging::IsInitialized()) CMessaging::GetInstance()->ForgetSender(member);
  }
  // Without the closed flag, a count of 0 would raise this event on every frame spent without
  // connections, such as while a server waits for its first client.
  if (closed && connections->GetConnectionCount(true) == 0) {
    GetOnline()->m_eventQueue.AddEvent(COnline::EVENT_NO_CONNECTION_LEFT, nullptr, 0);
  }
  if (Take(m_eventQueueInternal, INTERNAL_MEMBER_LEFT, &member)) {
    if (!IsServer() && CMessaging::IsInitialized()) CMessaging::GetInstance()->ForgetSender(member);
    // A slot can empty while its member's connection is still up. That connection is then ended
    // and EVENT_MEMBER_LEFT is not added here.
    if (connections->IsConnected(member)) {
      connections->Disconnect(member, false);
    } else {
      m_eventQueue.AddEvent(EVENT_MEMBER_LEFT, &member, sizeof member);
    }
  }
  if (Take(connections->m_eventQueue, CConnectionManager::EVENT_MEMBER_DISCONNECTED, &member)) {
    if (member == GetMemberId()) {
      m_eventQueue.AddEvent(EVENT_ROOM_LOST, &member, sizeof member);
      GetOnline()->ReportDisconnect(COnline::DISCONNECT_CAUSE_LOCAL_MEMBER_DROPPED, 0);
    } else {
      m_eventQueue.AddEvent(EVENT_MEMBER_DISCONNECTED, &member, sizeof member);
    }
  }
}

// Lifecycle events go first, so the call that activates matching also handles room and member
// events; until then those stay queued.
void CMatching::ProcessEvents() {
  ProcessLifecycleEvents();
  if (!m_active) return;
  ProcessRoomEvents();
  ProcessMemberEvents();
}

// Works in two passes: connected members are written into free slots, then slots whose member has
// no connection are cleared. A newcomer whose slot is still held by a departed member is passed
// over now and entered on a later call, so UpdateMemberIdList sees the slot empty in between and
// reports both the departure and the join.
void CMatching::FillServerMemberList() {
  CConnectionManager* connections = GetConnectionMgr();
  std::vector<int> members;
  if (connections != nullptr) members = connections->GetConnMemberIdList(false);
  members.push_back(GetMemberId());
  const int server = GetServerMemberId();
  for (int member : members) {
    const int index = GetMemberIndex(member);
    if (index < 0) continue;
    MemberInfoNetStruct& entry = m_memberInfo[static_cast<unsigned>(index)];
    // A filled slot is left alone, or its member's team and attribute would be wiped on each call.
    if (entry.m_memberId.GetValue() != -1) continue;
    if (member == server || (connections != nullptr && connections->IsConnected(member))) {
      entry.m_memberId.SetValue(member);
      entry.m_teamId.SetValue(0);
      entry.m_memberAttribute.SetBuffer(nullptr, 0);
    }
  }
  for (unsigned i = 0; i < MEMBER_SLOTS; ++i) {
    const int member = m_memberInfo[i].m_memberId.GetValue();
    // The server is not among its own connections, so the test below would clear its slot.
    if (member == -1 || member == server) continue;
    if (connections == nullptr || !connections->IsConnected(member)) m_memberInfo[i].Reset();
  }
}

// Compares each slot with the id seen on the last call. A slot going from -1 to 17 queues
// INTERNAL_MEMBER_JOINED with 17; going back to -1 queues INTERNAL_MEMBER_LEFT with 17, taken from
// the stored id because the slot no longer holds it.
void CMatching::UpdateMemberIdList() {
  if (!IsInRoom()) return;
  if (IsServer()) FillServerMemberList();
  for (unsigned i = 0; i < MEMBER_SLOTS; ++i) {
    const int member = m_memberInfo[i].m_memberId.GetValue();
    const int previous = m_previousMemberIds[i];
    if (member == previous) continue;
    if (member == -1) {
      m_eventQueueInternal.AddEvent(INTERNAL_MEMBER_LEFT, &previous, sizeof previous);
    } else if (previous == -1) {
      m_eventQueueInternal.AddEvent(INTERNAL_MEMBER_JOINED, &member, sizeof member);
    }
    m_previousMemberIds[i] = member;
  }
}
