/*
 * Keeps one connection per member index in 32 slots and routes frames between the transports and
 * the callbacks registered per packet type. Sends to a member look up its slot, and the type's
 * protocol picks the transport kind. Incoming frames arrive through sReceiverCallback, which finds
 * the connection by network id. Disconnecting only marks a connection; Update later releases its
 * transport and slot. The slots are shared between threads under ConnectionsLock, which the lookup
 * helpers expect their caller to hold.
 */
#include "net/connection/CConnectionManager.h"

#include "net/connection/CConnection.h"
#include "net/connection/ConnectionsLock.h"
#include "net/core/CMatching.h"
#include "net/transport/CTransportManager.h"

#include <new>

CConnectionManager* CConnectionManager::s_connectionManager = nullptr;
CNetMutex CConnectionManager::m_connections_mutex;
// Static, so registrations made by other layers survive Terminate and a later Initialize;
// TerminateInternal clears only the two types registered here.
CConnectionManager::tReceiveEntry CConnectionManager::s_recvCBMap[PACKET_TYPE_COUNT] = {};

CConnectionManager* GetConnectionMgr() { return CConnectionManager::GetInstance(); }

CConnectionManager::~CConnectionManager() = default;

CConnectionManager* CConnectionManager::GetInstance() { return s_connectionManager; }

bool CConnectionManager::IsInitialized() { return s_connectionManager != nullptr && s_connectionManager->m_initialized; }

int CConnectionManager::Initialize() {
  if (s_connectionManager != nullptr && s_connectionManager->m_initialized) return 0;
  if (s_connectionManager == nullptr) {
    s_connectionManager = new (std::nothrow) CConnectionManager();
    if (s_connectionManager == nullptr) return -1;
  }
  return s_connectionManager->InitializeInternal();
}

int CConnectionManager::Terminate() {
  if (s_connectionManager == nullptr) return 0;
  // Runs while s_connectionManager is still set, because closing connections post their events
  // through GetConnectionMgr.
  s_connectionManager->TerminateInternal();
  delete s_connectionManager;
  s_connectionManager = nullptr;
  return 0;
}

int CConnectionManager::InitializeInternal() {
  RegisterPacketType(PACKET_TYPE_CONNECTION_CONTROL, PROTOCOL_TYPE_MEMBERS, &CConnectionManager::PacketReceiverCallback);
  RegisterPacketType(PACKET_TYPE_PING, PROTOCOL_TYPE_MEMBERS, &CConnectionManager::PingReceiverCallback);
  CMatching* matching = CMatching::Get();
  // Read once here: without matching at this point each protocol stays at TRANSPORT_TYPE_NONE
  // until InitializeInternal runs again.
  for (int protocol = 0; protocol < 3; ++protocol) {
    m_protocolTransports[protocol] =
        matching != nullptr ? matching->GetTransportType(static_cast<tPROTOCOL_TYPE>(protocol)) : TRANSPORT_TYPE_NONE;
  }
  for (CConnection*& slot : m_connections) slot = nullptr;
  // The sinks and hooks are in place before the transports start, so the first frame already finds
  // its receiver.
  CTransportManager::SetFrameSink(&CConnectionManager::sReceiverCallback);
  CTransportManager::SetPassHook(&CConnectionManager::sKeepAlivePass);
  CTransportManager::SetPeerLostSink(&CConnectionManager::sPeerLost);
  CTransportManager::SetClaimQuery(&CConnectionManager::sIsClaimed);
  if (CTransportManager::Initialize() != 0) return -1;
  for (tTRANSPORT_TYPE kind : m_protocolTransports) CTransportManager::InitializeTransport(kind);
  m_initialized = true;
  return 0;
}

int CConnectionManager::TerminateInternal() {
  m_initialized = false;
  // Connections close while the transports still exist, since Disconnect sends its notice through
  // them. The queue is cleared last because closing posts events into it.
  DisconnectAll();
  for (int index = 0; index < 32; ++index) DestroySlot(index);
  CTransportManager::Terminate();
  CTransportManager::SetFrameSink(nullptr);
  CTransportManager::SetPassHook(nullptr);
  CTransportManager::SetPeerLostSink(nullptr);
  CTransportManager::SetClaimQuery(nullptr);
  UnregisterPacketType(PACKET_TYPE_CONNECTION_CONTROL);
  UnregisterPacketType(PACKET_TYPE_PING);
  m_eventQueue.Clear();
  return 0;
}

// Update calls this with the lock held, so ConnectionsLock has to nest on one thread. An empty
// slot is left as it is, and a connection not yet closed sends its notice from its destructor.
void CConnectionManager::DestroySlot(int index) {
  ConnectionsLock hold;
  delete m_connections[index];
  m_connections[index] = nullptr;
}

// Sets the protocol and the member callback only; a network-id callback registered for the same
// type stays, and the later call decides the protocol.
int CConnectionManager::RegisterPacketType(tPACKET_TYPE type, tPROTOCOL_TYPE protocol, tMemberReceiveCallback callback) {
  if (type < 0 || type >= PACKET_TYPE_COUNT) return -1;
  s_recvCBMap[type].protocol = protocol;
  s_recvCBMap[type].byMember = callback;
  return 0;
}

int CConnectionManager::RegisterPacketType(tPACKET_TYPE type, tPROTOCOL_TYPE protocol, tNetworkIdReceiveCallback callback) {
  if (type < 0 || type >= PACKET_TYPE_COUNT) return -1;
  s_recvCBMap[type].protocol = protocol;
  s_recvCBMap[type].byNetworkId = callback;
  return 0;
}

int CConnectionManager::UnregisterPacketType(tPACKET_TYPE type) {
  if (type >= 0 && type < PACKET_TYPE_COUNT) s_recvCBMap[type] = tReceiveEntry{};
  return -1;
}

bool CConnectionManager::IsPacketTypeRegistered(tPACKET_TYPE type) {
  if (type < 0 || type >= PACKET_TYPE_COUNT) return false;
  return s_recvCBMap[type].byMember != nullptr || s_recvCBMap[type].byNetworkId != nullptr;
}

tTRANSPORT_TYPE CConnectionManager::GetPacketTransportType(int type) {
  // The registration test also checks the range, so it has to come before the table is indexed
  // with type.
  if (s_connectionManager == nullptr || !IsPacketTypeRegistered(static_cast<tPACKET_TYPE>(type))) return TRANSPORT_TYPE_NONE;
  return s_connectionManager->GetTransportType(s_recvCBMap[type].protocol);
}

tTRANSPORT_TYPE CConnectionManager::GetTransportType(tPROTOCOL_TYPE protocol) {
  const int index = static_cast<int>(protocol);
  return index >= 0 && index < 3 ? m_protocolTransports[index] : TRANSPORT_TYPE_NONE;
}

CConnection* CConnectionManager::GetConnectionByMemberId(int member) {
  CMatching* matching = CMatching::Get();
  // The slot comes from matching, so a member it gives no index for cannot be found here, though
  // its connection can still be reached by network id.
  const int index = matching != nullptr ? matching->GetMemberIndex(member) : -1;
  return index >= 0 && index < 32 ? m_connections[index] : nullptr;
}

CConnection* CConnectionManager::GetConnectionByNetworkId(const CNetworkId& id) {
  for (CConnection* connection : m_connections) {
    if (connection != nullptr && connection->GetPeerNetworkId().Matches(id)) return connection;
  }
  return nullptr;
}

int CConnectionManager::GetMemberId(const CNetworkId& id) {
  ConnectionsLock hold;
  CConnection* connection = GetConnectionByNetworkId(id);
  return connection != nullptr ? connection->GetMemberId() : -1;
}

int CConnectionManager::AddConnection(int member, CConnection* connection) {
  CMatching* matching = CMatching::Get();
  const int index = matching != nullptr ? matching->GetMemberIndex(member) : -1;
  // An occupied slot is refused, not replaced. On -1 the caller still owns the connection; on
  // success the slot does.
  if (connection == nullptr || index < 0 || index >= 32 || m_connections[index] != nullptr) return -1;
  m_connections[index] = connection;
  return index;
}

CConnection* CConnectionManager::ConnectionForMember(int member, int* failure) {
  CConnection* connection = GetConnectionByMemberId(member);
  // Returned in whatever state it is in, even disconnected but not yet released by Update; Connect
  // or Accept then begins a new handshake on it.
  if (connection != nullptr) return connection;
  connection = new CConnection();
  const int added = AddConnection(member, connection);
  if (added >= 0) return connection;
  delete connection;
  *failure = added;
  return nullptr;
}

int CConnectionManager::Connect(int member, const CNetworkId& id) {
  ConnectionsLock hold;
  int failure = -1;
  CConnection* connection = ConnectionForMember(member, &failure);
  return connection != nullptr ? connection->Connect(member, id) : failure;
}

int CConnectionManager::Accept(int member, const CNetworkId& id, unsigned long long key) {
  ConnectionsLock hold;
  int failure = -1;
  CConnection* connection = ConnectionForMember(member, &failure);
  return connection != nullptr ? connection->Accept(member, id, key) : failure;
}

bool CConnectionManager::IsConnected(int member) {
  ConnectionsLock hold;
  CConnection* connection = GetConnectionByMemberId(member);
  return connection != nullptr && connection->GetState() == CConnection::STATE_CONNECTED;
}

int CConnectionManager::GetConnectionCount(bool connectedOnly) {
  ConnectionsLock hold;
  int count = 0;
  for (CConnection* connection : m_connections) {
    if (connection != nullptr && (!connectedOnly || connection->GetState() == CConnection::STATE_CONNECTED)) ++count;
  }
  return count;
}

int CConnectionManager::GetSeatedCount() {
  ConnectionsLock hold;
  int count = 0;
  // Counts a connection as soon as its peer is confirmed on all its kinds: with three connected
  // and one awaiting its next Update this gives 4, where GetConnectionCount(true) gives 3.
  for (CConnection* connection : m_connections) count += connection != nullptr && connection->HasFinishedHandshake();
  return count;
}

std::vector<int> CConnectionManager::GetConnMemberIdList(bool all) {
  CMatching* matching = CMatching::Get();
  std::vector<int> members;
  if (all || (matching != nullptr && matching->IsServer())) {
    ConnectionsLock hold;
    for (CConnection* connection : m_connections) {
      if (connection != nullptr) members.push_back(connection->GetMemberId());
    }
  } else {
    // A device that is not the server gets just the server's id, whether or not a connection to it
    // exists, or -1 without matching.
    members.push_back(matching != nullptr ? matching->GetServerMemberId() : -1);
  }
  return members;
}

CNetworkId CConnectionManager::GetMemberNetworkId(int member) {
  ConnectionsLock hold;
  CConnection* connection = GetConnectionByMemberId(member);
  return connection != nullptr ? connection->GetPeerNetworkId() : CNetworkId();
}

void CConnectionManager::SetConnectionTimeouts(int milliseconds) {
  ConnectionsLock hold;
  for (CConnection* connection : m_connections) {
    // Reaches only connections that exist now; one made later starts with DEFAULT_TIMEOUT_MS. Zero
    // or less turns the time-out off for connected peers, while the handshake limit still applies.
    if (connection != nullptr) connection->SetTimeout(milliseconds);
  }
}

int CConnectionManager::SendTo(tPACKET_TYPE type, int member, void* data, int length) {
  ConnectionsLock hold;
  CConnection* connection = GetConnectionByMemberId(member);
  return connection != nullptr ? connection->Send(type, data, length) : 0;
}

int CConnectionManager::SendToAll(tPACKET_TYPE type, void* data, int length) {
  ConnectionsLock hold;
  for (CConnection* connection : m_connections) {
    if (connection != nullptr && connection->GetState() == CConnection::STATE_CONNECTED) connection->Send(type, data, length);
  }
  return 0;
}

int CConnectionManager::SendToServer(tPACKET_TYPE type, void* data, int length) {
  CMatching* matching = CMatching::Get();
  return matching != nullptr ? SendTo(type, matching->GetServerMemberId(), data, length) : 0;
}

int CConnectionManager::SendTo(tPACKET_TYPE type, CNetworkId& id, void* data, int length) {
  CTransportManager* transports = GetTransportMgr();
  if (transports == nullptr) return 0;
  // Bypasses the connections: no state is checked and no m_lastSend moves, so keep-alives do not
  // take this traffic into account.
  return transports->Send(GetPacketTransportType(type), id, type, data, length);
}

int CConnectionManager::SendBroadcast(tPACKET_TYPE type, void* data, int length) {
  CTransportManager* transports = GetTransportMgr();
  if (transports == nullptr) return 0;
  return transports->Send(GetPacketTransportType(type), type, data, length);
}

int CConnectionManager::Disconnect(int member, bool notify) {
  CMatching* matching = CMatching::Get();
  const bool server = matching != nullptr && matching->IsServer();
  // Members are told before the connection drops, so the leaving member is still among those
  // SendToAll addresses. Member 7 with notify goes out as the subtype, 7 in little-endian bytes 1
  // to 4, and 1 in byte 5. One still in its handshake is dropped without this notice.
  if (server && IsConnected(member)) {
    uint8_t bytes[CONTROL_DISCONNECT_MEMBER_SIZE] = {};
    bytes[0] = CONTROL_DISCONNECT_MEMBER;
    net::PutLe32(bytes + 1, static_cast<uint32_t>(member));
    bytes[5] = notify ? 1 : 0;
    SendToAll(PACKET_TYPE_CONNECTION_CONTROL, bytes, sizeof bytes);
  }
  if (server) {
    DisconnectPeer(member);
  } else if (matching != nullptr && member == matching->GetMemberId()) {
    // Off the server, a device naming itself is leaving, so all its connections close.
    DisconnectAll();
  } else {
    DisconnectPeer(member);
  }
  // Posted even when no connection was found, and in addition to the closing event from the
  // connection itself.
  if (notify) m_eventQueue.AddEvent(EVENT_MEMBER_DISCONNECTED, &member, sizeof member);
  return 0;
}

void CConnectionManager::DisconnectPeer(int member) {
  ConnectionsLock hold;
  if (CConnection* connection = GetConnectionByMemberId(member)) connection->Disconnect();
}

int CConnectionManager::DisconnectAll() {
  ConnectionsLock hold;
  for (CConnection* connection : m_connections) {
    if (connection != nullptr) connection->Disconnect();
  }
  return 0;
}

int CConnectionManager::Update() {
  CTransportManager* transports = GetTransportMgr();
  if (transports != nullptr) transports->Update();
  ConnectionsLock hold;
  for (int index = 0; index < 32; ++index) {
    CConnection* connection = m_connections[index];
    if (connection == nullptr) continue;
    connection->Update();
    // True after a time-out in the Update just above or an earlier Disconnect. The peer's id is
    // used before DestroySlot, which frees the object holding it.
    if (connection->GetState() != CConnection::STATE_DISCONNECTED) continue;
    if (transports != nullptr) transports->Disconnect(connection->GetPeerNetworkId());
    DestroySlot(index);
  }
  return 0;
}

void CConnectionManager::KeepAliveConnections() {
  // Read before waiting for the lock, so a frame may be stamped later than now; the signed
  // difference is then negative and that clock makes no keep-alive due.
  const uint32_t now = CConnection::Now();
  ConnectionsLock hold;
  for (CConnection* connection : m_connections) {
    if (connection != nullptr) connection->SendKeepAlive(now);
  }
}

void CConnectionManager::sKeepAlivePass() {
  if (CConnectionManager* manager = s_connectionManager) manager->KeepAliveConnections();
}

void CConnectionManager::sPeerLost(const CNetworkId& peer) {
  CConnectionManager* manager = s_connectionManager;
  if (manager == nullptr) return;
  ConnectionsLock hold;
  // Only marks the connection and posts its event; the slot stays occupied until the next Update
  // releases it.
  if (CConnection* connection = manager->GetConnectionByNetworkId(peer)) connection->Disconnect();
}

bool CConnectionManager::sIsClaimed(const CNetworkId& peer) {
  CConnectionManager* manager = s_connectionManager;
  // Without a manager the answer is claimed, so the lack of a table does not make streams look
  // unused.
  if (manager == nullptr) return true;
  ConnectionsLock hold;
  return manager->GetConnectionByNetworkId(peer) != nullptr;
}

void CConnectionManager::sReceiverCallback(int type, CNetworkId& sender, void* payload, int length) {
  ConnectionsLock hold;
  // Keep-alives need no registration; they only renew the receive time and return before the table
  // is indexed with their type.
  const bool keepAlive = type == PACKET_TYPE_KEEP_ALIVE || type == PACKET_TYPE_KEEP_ALIVE_ANSWER;
  if (!keepAlive && !IsPacketTypeRegistered(static_cast<tPACKET_TYPE>(type))) return;
  CConnectionManager* manager = s_connectionManager;
  if (manager != nullptr) {
    if (CConnection* connection = manager->GetConnectionByNetworkId(sender)) {
      const int member = connection->GetMemberId();
      connection->SetLastRecvTime();
      if (keepAlive) return;
      if (tMemberReceiveCallback callback = s_recvCBMap[type].byMember) {
        callback(member, payload, length);
        return;
      }
    }
  }
  if (keepAlive) return;
  // Reached for unknown senders, and for known ones when the type has no member callback, as with
  // connection control and ping. A type with only a member callback is dropped for an unknown
  // sender.
  if (tNetworkIdReceiveCallback callback = s_recvCBMap[type].byNetworkId) callback(sender, payload, length);
}
