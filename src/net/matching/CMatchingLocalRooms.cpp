// The local-network provider's broadcasts and room list: search requests, announcements
// and withdrawals, the change-server message, and the rooms they list.
#include "net/matching/CMatchingLocal.h"

#include "net/connection/CConnectionManager.h"
#include "net/transport/CTransportManager.h"

#include <android/log.h>

// A body that overflowed its stream is not sent at all. A result of 0 counts as success for
// SendToAll but as failure for a broadcast.
bool CMatchingLocal::SendBody(tPACKET_TYPE type, NetBitStream& body, bool toAll) {
  CConnectionManager* connections = GetConnectionMgr();
  if (connections == nullptr || body.HasError()) return false;
  void* bytes = const_cast<uint8_t*>(body.GetBufferPtr());
  const int length = static_cast<int>(body.GetSizeBytes());
  if (toAll) return connections->SendToAll(type, bytes, length) >= 0;
  return connections->SendBroadcast(type, bytes, length) > 0;
}

void CMatchingLocal::SendClientRequest() {
  NetBitStream body(net::LAN_BODY_CAPACITY);
  body.WriteByte(net::LAN_KIND_CLIENT_REQUEST, 8);
  // The time moves on only when the request went out, because AddServer measures each room's
  // response delay from it.
  if (SendBody(PACKET_TYPE_ROOM_SEARCH, body, false)) m_lastSearchTime = Now();
}

// Reads the local id, member count and attributes as they are now, so LeaveRoom must call it
// before it disconnects and resets. The order of kind byte, block and attributes is the one in
// which the receiving side reads them.
void CMatchingLocal::SendServerResponse(bool removed) {
  CTransportManager* transports = GetTransportMgr();
  if (transports == nullptr) return;
  net::tLanAnnouncement announcement;
  announcement.networkId = transports->GetListenNetworkId(TRANSPORT_TYPE_NONE);
  announcement.memberId = m_localMemberId;
  announcement.memberCount = GetMemberCount();
  announcement.removed = removed;
  uint8_t block[net::LAN_BLOCK_SIZE];
  net::WriteLanBlock(announcement, block);
  NetBitStream body(net::LAN_BODY_CAPACITY);
  body.WriteByte(net::LAN_KIND_SERVER_RESPONSE, 8);
  body.WriteByteArray(block, sizeof block);
  m_roomAttributes.Serialize(body, net::LAN_ROOM_SECTIONS);
  SendBody(PACKET_TYPE_ROOM_SEARCH, body, false);
}

void CMatchingLocal::SendChangeServerMessage() {
  NetBitStream body(net::LAN_BODY_CAPACITY);
  body.WriteByte(net::LAN_KIND_CHANGE_SERVER, 8);
  const uint32_t id = static_cast<uint32_t>(m_localMemberId);
  // The id goes out lowest byte first whatever the processor's byte order: 17 becomes 17, 0, 0, 0,
  // and PacketReceived puts it together again the same way.
  const uint8_t bytes[4] = {static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8), static_cast<uint8_t>(id >> 16),
                            static_cast<uint8_t>(id >> 24)};
  body.WriteByteArray(bytes, sizeof bytes);
  SendBody(PACKET_TYPE_MATCHING, body, true);
}

// Runs on the receiver thread, so it touches nothing of the room and just queues a copy of the
// body. The cast gives null when there is no matching object or it is of another kind.
void CMatchingLocal::sBroadcastPacketReceiverCallback(CNetworkId& sender, void* data, int length) {
  CMatchingLocal* matching = dynamic_cast<CMatchingLocal*>(s_Matching);
  if (matching == nullptr || data == nullptr || length < 1 || length > net::LAN_BODY_CAPACITY) return;
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  CNetMutexLock hold(matching->m_heardMutex);
  if (matching->m_heardBodies.size() >= MAX_HEARD_BODIES) return;
  matching->m_heardBodies.push_back(tHeardBody{sender, std::vector<uint8_t>(bytes, bytes + length)});
}

void CMatchingLocal::HandleHeardBodies() {
  std::vector<tHeardBody> heard;
  {
    // The lock is held for the swap alone: the receiver thread can go on queuing while the bodies
    // are handled, and what it adds waits for the next call.
    CNetMutexLock hold(m_heardMutex);
    heard.swap(m_heardBodies);
  }
  for (const tHeardBody& entry : heard)
    BroadcastPacketReceived(entry.sender, entry.body.data(), static_cast<int>(entry.body.size()));
}

void CMatchingLocal::sPacketReceiverCallback(int member, void* data, int length) {
  if (CMatchingLocal* matching = dynamic_cast<CMatchingLocal*>(s_Matching)) matching->PacketReceived(member, data, length);
}

void CMatchingLocal::BroadcastPacketReceived(const CNetworkId& sender, const void* data, int length) {
  if (data == nullptr || length < 1 || length > net::LAN_BODY_CAPACITY) return;
  NetBitStream stream(net::LAN_BODY_CAPACITY);
  stream.SetBuffer(data, static_cast<uint32_t>(length));
  const uint32_t kind = stream.ReadByte(8);
  if (kind == net::LAN_KIND_SERVER_RESPONSE) {
    ProcessServerMessage(sender, stream);
  } else if (kind == net::LAN_KIND_CLIENT_REQUEST) {
    ProcessClientMessage(sender);
  }
}

void CMatchingLocal::PacketReceived(int member, const void* data, int length) {
  // One kind byte and four id bytes make 5; anything beyond them is ignored.
  if (data == nullptr || length < 5) return;
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  if (bytes[0] != net::LAN_KIND_CHANGE_SERVER) return;
  const uint32_t id = bytes[1] | (static_cast<uint32_t>(bytes[2]) << 8) | (static_cast<uint32_t>(bytes[3]) << 16) |
                      (static_cast<uint32_t>(bytes[4]) << 24);
  ProcessChangeServerMessage(member, static_cast<int>(id));
}

// The answer is a broadcast, so the requester's address is not needed and other searching devices
// can use it too. Hidden and closed rooms stay silent.
void CMatchingLocal::ProcessClientMessage(const CNetworkId&) {
  if (IsServer() && !IsRoomHidden()) SendServerResponse(false);
}

void CMatchingLocal::ProcessServerMessage(const CNetworkId& sender, NetBitStream& stream) {
  if (IsServer()) return;
  uint8_t block[net::LAN_BLOCK_SIZE];
  CRoomAttributes attributes;
  // A block or attributes that run past the datagram, or carry an oversized length, mark
  // the stream failed: such an announcement is dropped, never listed half-read.
  if (!stream.ReadByteArray(block, sizeof block) || stream.HasReadError() || !attributes.Unserialize(stream)) return;
  net::tLanAnnouncement announcement = net::ReadLanBlock(block);
  if (announcement.networkId.IsEmpty()) return;
  // Only the room's own server speaks for it: it sends from the UDP socket it announces.
  const bool own = (sender.m_flags & CNetworkId::FLAG_UDP) != 0 &&
                   (announcement.networkId.m_flags & CNetworkId::FLAG_UDP) != 0 &&
                   sender.m_udpAddress == announcement.networkId.m_udpAddress &&
                   sender.m_udpPort == announcement.networkId.m_udpPort;
  CConnectionManager* connections = GetConnectionMgr();
  // A full room is left only when the announcement comes from the member this device is
  // connected to, at the address that connection was made to.
  if (own && connections != nullptr && connections->IsConnected(announcement.memberId) &&
      announcement.memberCount > m_maxMembers &&
      connections->GetMemberNetworkId(announcement.memberId).Matches(announcement.networkId)) {
    // The count already includes this device, so with a maximum of 8 a count of 8 is fine and 9
    // means one too many. JoinRoomInternal, where the device is not yet counted, asks for fewer
    // than 8 instead.
    connections->Disconnect(announcement.memberId, false);
    m_eventQueueInternal.AddEvent(INTERNAL_ROOM_FULL, nullptr, 0);
  }
  if (announcement.removed) {
    if (own) RemoveServer(announcement.networkId);
  } else {
    AddServer(announcement.memberId, announcement.networkId, announcement.memberCount, attributes, own);
  }
}

void CMatchingLocal::ProcessChangeServerMessage(int sender, int member) {
  // Obeyed from the current server, or from the successor announcing itself.
  const bool fromServer = sender == m_serverMemberId;
  // The server may name any member, a successor just itself. With server 1 and successor 17, a
  // message from 17 naming 17 is obeyed, while 17 naming 33 or 33 naming 33 is ignored.
  const bool successor = sender == member && member == m_roomState.m_successor.GetValue();
  if (!fromServer && !successor) {
    __android_log_print(ANDROID_LOG_WARN, "Net", "change of server to %d from member %d ignored", member, sender);
    return;
  }
  // The new id is stored before the event is queued, since ProcessMemberEvents works out this
  // device's role when it takes the event.
  m_serverMemberId = member;
  MarkRoomMaskDirty();
  m_eventQueueInternal.AddEvent(INTERNAL_SERVER_CHANGED, &member, sizeof member);
}

// A room already listed keeps its id, name and attributes; its own server's announcement renews
// the count and time, and anyone else's changes nothing, so a silent room still ages out. The
// search filter is applied to new rooms only.
void CMatchingLocal::AddServer(int member, CNetworkId& networkId, int memberCount, CRoomAttributes& attributes, bool own) {
  CNetMutexLock hold(m_roomListMutex);
  const uint32_t now = Now();
  for (auto& entry : m_roomList) {
    if (entry.second.networkId.Matches(networkId)) {
      if (!own) return;
      entry.second.lastHeard = now;
      entry.second.memberCount = memberCount;
      return;
    }
  }
  if (!m_searchFilter.TestRoomAttributes(attributes)) return;
  if (m_roomList.size() >= MAX_LISTED_ROOMS) return;  // places free up as silent rooms are purged
  tMatchingPeer peer;
  peer.memberId = member;
  peer.networkId = networkId;
  peer.lastHeard = now;
  CTransportManager* transports = GetTransportMgr();
  peer.hostName = transports != nullptr ? transports->GetHostname(networkId) : std::string();
  peer.memberCount = memberCount;
  // In milliseconds: a request sent at 5000 and answered at 5040 gives 40.
  peer.responseDelay = Elapsed(now, m_lastSearchTime);
  peer.attributes = attributes;
  // Reset clears the list but not this counter, so an id from an earlier search finds no room and
  // JoinRoomInternal reports a failed join instead of entering a different one.
  m_roomList[static_cast<unsigned long long>(m_nextRoomId++)] = peer;
  if (m_discoveryActive) m_eventQueueInternal.AddEvent(INTERNAL_ROOM_LIST_CHANGED, nullptr, 0);
}

void CMatchingLocal::RemoveServer(CNetworkId& networkId) {
  CNetMutexLock hold(m_roomListMutex);
  for (auto entry = m_roomList.begin(); entry != m_roomList.end(); ++entry) {
    if (entry->second.networkId == networkId) {
      m_roomList.erase(entry);
      // Erasing invalidates the iterator, so the loop must end here.
      return;
    }
  }
}

void CMatchingLocal::PurgeServers() {
  CNetMutexLock hold(m_roomListMutex);
  const uint32_t now = Now();
  for (auto entry = m_roomList.begin(); entry != m_roomList.end();) {
    // The signed difference holds across the clock's wrap: heard at 4294967000 and checked at 500
    // gives 796 ms, so the room stays. At exactly 20000 ms it is still kept.
    if (Elapsed(now, entry->second.lastHeard) > PURGE_AFTER_MS) {
      entry = m_roomList.erase(entry);
    } else {
      ++entry;
    }
  }
}
