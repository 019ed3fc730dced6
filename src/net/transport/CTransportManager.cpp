/*
 * Owns the table of open transports and moves frames between them and the rest of the network
 * code. A pass of Receive polls each occupied slot; a listener's new streams come back through
 * AcceptCallback into AddTransport, and received buffers come back through ReceiverCallback, which
 * splits them into frames for the sink. Outgoing data is framed once and sent through the
 * transport that matches the peer and the kind. One static mutex guards the table, and a transport
 * placed in it is deleted here and nowhere else. Initialize must come before the rest, and
 * Terminate empties the table before the instance goes.
 */
#include "net/transport/CTransportManager.h"

#include "net/core/COnline.h"
#include "net/transport/CTransportFactory.h"
#include "net/transport/CTransportManagerImpl.h"
#include "net/transport/Frame.h"
#include "net/transport/NetSettings.h"

#include <android/log.h>
#include <arpa/inet.h>

#include <new>

CTransportManager* CTransportManager::s_transportManager = nullptr;
// The same thread takes this mutex more than once: Send by kind holds it while GetTransportByPeer
// locks again, and Receive holds it while an accepted stream enters AddTransport. It has to stay
// recursive.
CNetMutex CTransportManager::s_mutex;
std::atomic<CTransportManager::tFrameSink> CTransportManager::s_frameSink{nullptr};
std::atomic<CTransportManager::tPassHook> CTransportManager::s_passHook{nullptr};
std::atomic<CTransportManager::tPeerLostSink> CTransportManager::s_peerLostSink{nullptr};
std::atomic<CTransportManager::tClaimQuery> CTransportManager::s_claimQuery{nullptr};

CTransportManager* GetTransportMgr() { return CTransportManager::GetInstance(); }

CTransportManager::~CTransportManager() = default;

CTransportManager* CTransportManager::GetInstance() { return s_transportManager; }

bool CTransportManager::IsInitialized() { return s_transportManager != nullptr && s_transportManager->m_initialized; }

int CTransportManager::Initialize() {
  if (s_transportManager != nullptr && s_transportManager->m_initialized) return 0;
  // An instance left over from a failed start is used again, so a later call can retry without
  // allocating.
  if (s_transportManager == nullptr) {
    s_transportManager = new (std::nothrow) CTransportManagerImpl();
    if (s_transportManager == nullptr) return -1;
  }
  return s_transportManager->InitializeInternal();
}

int CTransportManager::Terminate() {
  if (s_transportManager == nullptr) return 0;
  s_transportManager->TerminateInternal();
  delete s_transportManager;
  s_transportManager = nullptr;
  return 0;
}

int CTransportManager::InitializeTransport(tTRANSPORT_TYPE kind) { return CTransportFactory::InitializeTransport(kind); }

int CTransportManager::InitializeInternal() {
  CNetMutexLock hold(s_mutex);
  for (CTransport*& slot : m_transports) slot = nullptr;
  Update();
  m_stop = false;
  // The flag goes up before the thread starts, so its first pass already polls.
  m_initialized = true;
  if (StartReceiverThread() != 0) {
    m_initialized = false;
    return -1;
  }
  return 0;
}

int CTransportManager::TerminateInternal() {
  // Both flags change before the mutex is taken, so a pass already running under it leaves its
  // loop at the next slot. The thread is also stopped before locking: holding the mutex here could
  // leave the two threads waiting for each other.
  m_initialized = false;
  m_stop = true;
  StopReceiverThread();
  CNetMutexLock hold(s_mutex);
  for (CTransport*& slot : m_transports) {
    delete slot;
    slot = nullptr;
  }
  // Clears the TCP class's opened-once flag now that its listener is deleted, so the next start
  // opens a new one.
  CTransportFactory::TerminateTransport();
  return 0;
}

// Takes ownership whatever the result: the slot index on success, or -1 with the transport already
// deleted. The caller must not touch the pointer after -1.
int CTransportManager::AddTransport(CTransport* transport) {
  if (transport == nullptr) return -1;
  CNetMutexLock hold(s_mutex);
  uint64_t order = 0;
  if (transport->IsUnclaimed(&order)) {
    // The newcomer is not in the table yet and so is not counted; keeping one fewer than each
    // limit leaves room for it. The limit for its own address is applied first, then the one for
    // the whole table.
    EvictUnclaimed(true, transport->GetPeerNetworkId().m_tcpAddress, UNCLAIMED_PER_ADDRESS - 1);
    EvictUnclaimed(false, 0, UNCLAIMED_LIMIT - 1);
  }
  for (int slot = 0; slot < TABLE_SLOTS; ++slot) {
    if (m_transports[slot] == nullptr) {
      m_transports[slot] = transport;
      return slot;
    }
  }
  // A full table gives the newcomer the slot of the oldest stream nobody claimed.
  const int freed = EvictUnclaimed(false, 0, 0);
  if (freed >= 0) {
    m_transports[freed] = transport;
    return freed;
  }
  // Left outside the table it would never be polled nor closed: close it now.
  __android_log_print(ANDROID_LOG_WARN, "Net", "transport table full (%d slots): new transport of kind %d closed",
                      TABLE_SLOTS, static_cast<int>(transport->GetType()));
  delete transport;
  return -1;
}

// Closes the oldest unclaimed streams until no more than keep remain, and returns the slot freed
// last, or -1 when none was. With acceptance orders 7, 3 and 9 and keep 1, it closes 3, then 7,
// and returns the slot that held 7. The caller must hold the mutex.
int CTransportManager::EvictUnclaimed(bool sameAddress, uint32_t address, int keep) {
  int freed = -1;
  for (;;) {
    int oldest = -1;
    uint64_t oldestOrder = 0;
    int count = 0;
    // The table is scanned afresh after each removal. Age comes from the acceptance order because
    // slots are reused and their position says nothing about it.
    for (int slot = 0; slot < TABLE_SLOTS; ++slot) {
      CTransport* candidate = m_transports[slot];
      uint64_t order = 0;
      if (candidate == nullptr || !candidate->IsUnclaimed(&order)) continue;
      if (sameAddress && candidate->GetPeerNetworkId().m_tcpAddress != address) continue;
      ++count;
      if (oldest < 0 || order < oldestOrder) {
        oldest = slot;
        oldestOrder = order;
      }
    }
    if (count <= keep || oldest < 0) return freed;
    __android_log_print(ANDROID_LOG_WARN, "Net", "%d TCP streams claimed by no connection: the oldest (port %u) closed", count,
                        m_transports[oldest]->GetPeerNetworkId().m_tcpPort);
    delete m_transports[oldest];
    m_transports[oldest] = nullptr;
    freed = oldest;
  }
}

// Ownership passes to the manager, or ends here when there is none, so the accepting transport can
// forget the pointer.
void CTransportManager::AcceptCallback(tTRANSPORT_TYPE, CTransport* transport) {
  if (s_transportManager != nullptr) {
    s_transportManager->AddTransport(transport);
  } else {
    delete transport;
  }
}

int CTransportManager::GetTransportCount() {
  CNetMutexLock hold(s_mutex);
  int count = 0;
  for (CTransport* transport : m_transports) count += transport != nullptr;
  return count;
}

// The lock ends with the call, so the pointer is sure to stay valid only if the caller already
// holds the mutex, as Send by kind does.
CTransport* CTransportManager::GetTransportByPeer(tTRANSPORT_TYPE kind, const CNetworkId& id) {
  CNetMutexLock hold(s_mutex);
  for (CTransport* transport : m_transports) {
    if (transport != nullptr && transport->GetType() == kind && transport->IsConnectedTo(id)) return transport;
  }
  return nullptr;
}

bool CTransportManager::IsConnectedTo(const CNetworkId& id) {
  CNetMutexLock hold(s_mutex);
  for (CTransport* transport : m_transports) {
    if (transport != nullptr && transport->IsConnectedTo(id)) return transport->IsConnected();
  }
  return false;
}

// Takes no lock of its own: Send by kind holds the mutex around it, and keep-alive answers go out
// during a receiving pass that holds it. A frame that cannot be built gives -1 before anything is
// sent.
int CTransportManager::Send(CTransport* transport, const CNetworkId& id, int type, const void* data, int length) {
  if (transport == nullptr) return -1;
  uint8_t frame[net::FRAME_MAX_SIZE];
  const int frameLength = net::BuildFrame(frame, type, data, length);
  if (frameLength < 0) return -1;
  return transport->Send(id, frame, frameLength);
}

int CTransportManager::Send(tTRANSPORT_TYPE kind, const CNetworkId& id, int type, const void* data, int length) {
  CNetMutexLock hold(s_mutex);
  CTransport* transport = GetTransportByPeer(kind, id);
  if (transport == nullptr) return -1;
  return Send(transport, id, type, data, length);
}

CNetworkId CTransportManager::GetBroadcastNetworkId(tTRANSPORT_TYPE kind) {
  const net::NetSettings& settings = net::GetNetSettings();
  // Settings hold the address in host order while ids carry network order; ports stay in host
  // order.
  const uint32_t address = htonl(settings.broadcastAddress);
  CNetworkId id;
  switch (kind) {
    case TRANSPORT_TYPE_UDP:
      id.m_udpAddress = address;
      id.m_udpPort = settings.discoveryPort;
      id.m_flags = CNetworkId::FLAG_UDP;
      break;
    case TRANSPORT_TYPE_TCP:
      id.m_tcpAddress = address;
      id.m_tcpPort = settings.discoveryPort;
      id.m_flags = CNetworkId::FLAG_TCP;
      break;
    case TRANSPORT_TYPE_BT_UNRELIABLE:
    case TRANSPORT_TYPE_BT_RELIABLE: id = CNetworkId(kind, 0xFFFFFFFFu); break;
    default: break;
  }
  return id;
}

// The broadcast id is looked up like a peer, so this needs a transport of that kind that reports
// being connected to it; otherwise the result is -1. A kind outside the range gives 0.
int CTransportManager::Send(tTRANSPORT_TYPE kind, int type, const void* data, int length) {
  if (kind < TRANSPORT_TYPE_UDP || kind > TRANSPORT_TYPE_BT_RELIABLE) return 0;
  return Send(kind, GetBroadcastNetworkId(kind), type, data, length);
}

void CTransportManager::SendToAllTransport(int type, const CNetworkId& id, const void* data, int length) {
  static const tTRANSPORT_TYPE kOrder[] = {TRANSPORT_TYPE_UDP, TRANSPORT_TYPE_TCP, TRANSPORT_TYPE_BT_UNRELIABLE,
                                           TRANSPORT_TYPE_BT_RELIABLE};
  CNetMutexLock hold(s_mutex);
  for (tTRANSPORT_TYPE kind : kOrder) {
    // A kind's flag is bit kind - 1, so kind value 3 tests 1 << 2 = 4. A failed send on one kind
    // does not stop the others.
    if (id.m_flags & (1u << (kind - 1))) Send(kind, id, type, data, length);
  }
}

void CTransportManager::KeepAlive(const CNetworkId& id) { SendToAllTransport(PACKET_TYPE_KEEP_ALIVE, id, nullptr, 0); }

void CTransportManager::Receive() {
  if (!m_initialized || m_stop) return;
  CNetMutexLock hold(s_mutex);
  COnline* online = GetOnline();
  const uint32_t now = online != nullptr ? static_cast<uint32_t>(online->GetAbsoluteTime()) : 0;
  // A stream accepted during the pass is polled in the same pass if it lands in a later slot than
  // its listener, otherwise in the next one.
  for (CTransport*& slot : m_transports) {
    if (m_stop) break;
    if (slot == nullptr) continue;
    // Reading comes before the expiry check, so a claim that results from data just read still
    // counts. IsBroken comes last and catches a close made by either step.
    slot->Receive();
    slot->ExpireUnclaimed(now);
    if (slot->IsBroken()) {
      delete slot;
      slot = nullptr;
    }
  }
}

void CTransportManager::ReceiverCallback(CTransport* transport, CNetworkId& sender, const uint8_t* buffer, int length) {
  int offset = 0;
  // One buffer may hold several frames: with frames of 16 and 24 bytes in 40, the offset goes 0,
  // 16, 40 and the loop ends. A bad header drops the rest of the buffer, but frames already handed
  // on stand.
  while (length - offset >= net::FRAME_HEADER_SIZE) {
    int frameLength = 0;
    int type = 0;
    if (net::CheckFrameHeader(buffer + offset, length - offset, &frameLength, &type) != net::FRAME_HEADER_OK) return;
    CTransportManager* manager = s_transportManager;
    // While the main thread is blocked, keep-alives go unanswered even though this thread still
    // runs. Answered or not, the frame goes on to the sink.
    if (manager != nullptr && manager->m_initialized && type == PACKET_TYPE_KEEP_ALIVE && !manager->IsMainThreadBlocked()) {
      manager->Send(transport, sender, PACKET_TYPE_KEEP_ALIVE_ANSWER, nullptr, 0);
    }
    // Loaded once into a local, so a sink cleared by another thread between the test and the call
    // cannot turn into a null call.
    if (tFrameSink sink = s_frameSink.load()) {
      // The payload points into the received buffer: sinks copy what they keep.
      sink(type, sender, const_cast<uint8_t*>(buffer + offset + net::FRAME_HEADER_SIZE), frameLength - net::FRAME_HEADER_SIZE);
    }
    offset += frameLength;
  }
}

// With no query installed every peer counts as claimed, so no stream is expired or evicted as
// unclaimed.
bool CTransportManager::IsPeerClaimed(const CNetworkId& peer) {
  tClaimQuery query = s_claimQuery.load();
  return query == nullptr || query(peer);
}

void CTransportManager::ReportPeerLost(const CNetworkId& peer) {
  if (tPeerLostSink sink = s_peerLostSink.load()) sink(peer);
}

// Merges the local ids of the listening transports into one id; TRANSPORT_TYPE_NONE takes all
// kinds. When two listeners share a kind, the later slot's address wins. No listener leaves the
// flags empty.
CNetworkId CTransportManager::GetListenNetworkId(tTRANSPORT_TYPE kind) {
  CNetMutexLock hold(s_mutex);
  CNetworkId listen;
  for (CTransport* transport : m_transports) {
    if (transport == nullptr || !transport->IsListening()) continue;
    if (kind != TRANSPORT_TYPE_NONE && transport->GetType() != kind) continue;
    const CNetworkId local = transport->GetLocalNetworkId();
    switch (transport->GetType()) {
      case TRANSPORT_TYPE_UDP:
        listen.m_udpAddress = local.m_udpAddress;
        listen.m_udpPort = local.m_udpPort;
        break;
      case TRANSPORT_TYPE_TCP:
        listen.m_tcpAddress = local.m_tcpAddress;
        listen.m_tcpPort = local.m_tcpPort;
        break;
      case TRANSPORT_TYPE_BT_UNRELIABLE: listen.m_btUnreliableId = local.m_btUnreliableId; break;
      case TRANSPORT_TYPE_BT_RELIABLE: listen.m_btReliableId = local.m_btReliableId; break;
      // Continues the loop over the table, not just the switch, so an unknown kind sets no flag.
      default: continue;
    }
    listen.m_flags |= 1u << (transport->GetType() - 1);
  }
  return listen;
}

// TCP is judged by the UDP listener's address, and reliable Bluetooth by the unreliable listener's
// id.
bool CTransportManager::IsTransportAvailable(tTRANSPORT_TYPE kind) {
  switch (kind) {
    case TRANSPORT_TYPE_UDP:
    case TRANSPORT_TYPE_TCP: return GetListenNetworkId(TRANSPORT_TYPE_UDP).m_udpAddress != 0;
    case TRANSPORT_TYPE_BT_UNRELIABLE:
    case TRANSPORT_TYPE_BT_RELIABLE: return GetListenNetworkId(TRANSPORT_TYPE_BT_UNRELIABLE).m_btUnreliableId != 0;
    default: return true;
  }
}

// Removes the kinds that already have a transport to this peer, so Connect does not open a second
// one. An id with UDP and TCP flags whose TCP stream exists comes back with UDP only.
CNetworkId CTransportManager::PrepareConnectionNetworkId(const CNetworkId& id) {
  CNetMutexLock hold(s_mutex);
  CNetworkId prepared = id;
  for (CTransport* transport : m_transports) {
    // Compares with the untouched id, so clearing one kind in the copy does not affect how later
    // slots match.
    if (transport == nullptr || !transport->IsConnectedTo(id)) continue;
    switch (transport->GetType()) {
      case TRANSPORT_TYPE_UDP:
        prepared.m_udpAddress = 0;
        prepared.m_udpPort = 0;
        break;
      case TRANSPORT_TYPE_TCP:
        prepared.m_tcpAddress = 0;
        prepared.m_tcpPort = 0;
        break;
      case TRANSPORT_TYPE_BT_UNRELIABLE: prepared.m_btUnreliableId = 0; break;
      case TRANSPORT_TYPE_BT_RELIABLE: prepared.m_btReliableId = 0; break;
      default: continue;
    }
    prepared.m_flags &= ~(1u << (transport->GetType() - 1));
  }
  return prepared;
}

int CTransportManager::Connect(const CNetworkId& id) {
  if (!m_initialized) return -1;
  // Held across both steps, so no other thread can add a transport to this peer between the check
  // and the connect.
  CNetMutexLock hold(s_mutex);
  CTransportFactory::ConnectTransport(PrepareConnectionNetworkId(id));
  return 0;
}

// Deletes each transport that agrees to part from the peer, of whatever kind; finding none also
// gives 0.
int CTransportManager::Disconnect(const CNetworkId& id) {
  CNetMutexLock hold(s_mutex);
  for (CTransport*& slot : m_transports) {
    if (slot != nullptr && slot->CanDisconnectFrom(id)) {
      delete slot;
      slot = nullptr;
    }
  }
  return 0;
}

// The id names one of this device's own transports, not a peer. It must share a kind flag as well
// as match, and the first such slot alone is started; -1 means none was found.
int CTransportManager::EnableBroadcast(CNetworkId id) {
  CNetMutexLock hold(s_mutex);
  for (CTransport* transport : m_transports) {
    if (transport == nullptr) continue;
    const CNetworkId local = transport->GetLocalNetworkId();
    if ((local.m_flags & id.m_flags) != 0 && local.Matches(id)) return transport->StartBroadcast();
  }
  return -1;
}

void CTransportManager::DisableBroadcast(CNetworkId id) {
  CNetMutexLock hold(s_mutex);
  for (CTransport* transport : m_transports) {
    if (transport == nullptr) continue;
    const CNetworkId local = transport->GetLocalNetworkId();
    if ((local.m_flags & id.m_flags) != 0 && local.Matches(id)) {
      transport->StopBroadcast();
      return;
    }
  }
}

// Stamps the main thread's time from the network root's clock, or 0 without a root.
void CTransportManager::Update() {
  COnline* online = GetOnline();
  m_mainThreadTime = online != nullptr ? online->GetAbsoluteTime() : 0;
}
