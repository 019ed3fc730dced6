/*
 * Carries the TCP side of the transports: a listener turns incoming connections into new streams,
 * and a stream turns the bytes it reads into frames. Receive takes the accept path or the read
 * path depending on whether the socket listens. Accepted streams reach the manager through
 * AcceptCallback, frames through ReceiverCallback. A stream that ends, breaks framing or stays
 * unclaimed too long closes its own socket and sets m_broken; deleting the object is left to the
 * manager.
 */
#include "net/transport/CTcp.h"

#include "net/core/COnline.h"
#include "net/transport/CTransportManager.h"

#include <android/log.h>


namespace {
const unsigned kOutgoingOptions = 6;
const unsigned kAcceptedOptions = 4;
const int kReadsPerPoll = 21;
}  // namespace

bool CTcp::s_initialized = false;
std::atomic<uint64_t> CTcp::s_accepted{0};

// The caller gets an object even when opening failed; Connect, Send and Receive check IsOpen
// before they use the socket.
CTcp* CTcp::CreateByPort(unsigned short port, uint32_t flags) {
  CTcp* tcp = new CTcp(flags);
  if (tcp->m_socket.OpenTCP(port, kOutgoingOptions) == 0 && (flags & FLAG_LISTENING)) tcp->m_socket.Listen();
  return tcp;
}

CTcp* CTcp::CreateBySocketId(int descriptor, uint32_t flags) {
  CTcp* tcp = new CTcp(flags);
  tcp->m_socket.Assign(descriptor, kAcceptedOptions);
  tcp->m_accepted = true;
  // Counts upward from 1, so a lower number is an older stream whatever table slot it lands in.
  tcp->m_acceptOrder = ++s_accepted;
  COnline* online = GetOnline();
  tcp->m_acceptedAt = online != nullptr ? static_cast<uint32_t>(online->GetAbsoluteTime()) : 0;
  return tcp;
}

int CTcp::InitializeTransport() {
  if (s_initialized) return 0;
  if (CTransportManager* manager = GetTransportMgr()) manager->AddTransport(CreateByPort(0, 5));
  s_initialized = true;
  return 0;
}

int CTcp::TerminateTransport() {
  s_initialized = false;
  return 0;
}

int CTcp::Connect(const CNetworkId& id) {
  if (!m_socket.IsOpen() || (id.m_flags & CNetworkId::FLAG_TCP) == 0) return -1;
  in_addr address{};
  address.s_addr = id.m_tcpAddress;
  return m_socket.Connect(address, id.m_tcpPort);
}

int CTcp::Send(const CNetworkId& id, const void* data, int length) {
  if (!m_socket.IsOpen() || !IsConnectedTo(id)) return -1;
  return m_socket.Send(data, length);
}

int CTcp::Receive() {
  if (!m_socket.IsOpen()) return 0;
  if (m_socket.IsListening()) {
    AcceptConnections();
  } else {
    ReceivePackets();
  }
  return 0;
}

void CTcp::AcceptConnections() {
  if (!m_socket.IsOpen() || !m_socket.IsListening()) return;
  in_addr address{};
  unsigned short port = 0;
  const int descriptor = m_socket.Accept(address, port);
  if (descriptor > 0) CTransportManager::AcceptCallback(TRANSPORT_TYPE_TCP, CreateBySocketId(descriptor, 0));
}

void CTcp::ReceivePackets() {
  // At most 21 reads a pass, so one busy stream cannot hold up the others; what is left waits for
  // the next pass.
  for (int read = 0; read < kReadsPerPoll && m_socket.IsOpen(); ++read) {
    const int got = m_socket.Receive(reinterpret_cast<char*>(m_stream.WritePointer()), m_stream.FreeSpace());
    // Fewer than one byte may only mean that nothing has arrived yet, so IsPeerGone decides
    // whether to close.
    if (got < 1) {
      if (m_socket.IsPeerGone()) CloseEndedStream();
      return;
    }
    m_stream.Commit(got);
    if (!m_stream.Deliver(&CTcp::DeliverFrame, this)) {
      CloseBrokenStream();
      return;
    }
  }
}

void CTcp::DeliverFrame(void* self, const uint8_t* frame, int length) {
  CTcp* tcp = static_cast<CTcp*>(self);
  CNetworkId peer = tcp->GetPeerNetworkId();
  CTransportManager::ReceiverCallback(tcp, peer, frame, length);
}

void CTcp::CloseBrokenStream() {
  // Read before Close, because the id comes from the socket and the report below still needs it.
  const CNetworkId peer = GetPeerNetworkId();
  __android_log_print(ANDROID_LOG_WARN, "Net", "TCP stream from port %u broke framing: transport closed", peer.m_tcpPort);
  m_socket.Close();
  m_broken = true;
  CTransportManager::ReportPeerLost(peer);
}

void CTcp::CloseEndedStream() {
  __android_log_print(ANDROID_LOG_INFO, "Net", "TCP stream ended by its peer (port %u): transport closed", m_socket.GetPeerPort());
  m_socket.Close();
  m_broken = true;
}

bool CTcp::ExpireUnclaimed(uint32_t now) {
  if (!m_accepted || m_claimed || m_broken) return false;
  const CNetworkId peer = GetPeerNetworkId();
  if (CTransportManager::IsPeerClaimed(peer)) {
    m_claimed = true;
    return false;
  }
  // The signed difference stays right when the 32-bit clock wraps: accepted at 0xFFFFFF00 and
  // checked at 0x2700, the stream has waited 256 + 9984 = 10240 ms, over the 10000 allowed. A wait
  // of exactly 10000 ms still passes.
  if (static_cast<int32_t>(now - m_acceptedAt) <= CLAIM_TIMEOUT_MS) return false;
  __android_log_print(ANDROID_LOG_WARN, "Net", "TCP stream from port %u claimed by no connection: transport closed",
                      peer.m_tcpPort);
  m_socket.Close();
  m_broken = true;
  return true;
}

bool CTcp::IsUnclaimed(uint64_t* order) {
  if (!m_accepted || m_claimed || m_broken) return false;
  if (CTransportManager::IsPeerClaimed(GetPeerNetworkId())) {
    m_claimed = true;
    return false;
  }
  *order = m_acceptOrder;
  return true;
}

CNetworkId CTcp::GetLocalNetworkId() {
  CNetworkId id;
  id.m_flags = CNetworkId::FLAG_TCP;
  id.m_tcpAddress = m_socket.GetLocalAddress();
  id.m_tcpPort = m_socket.GetLocalPort();
  return id;
}

CNetworkId CTcp::GetPeerNetworkId() {
  CNetworkId id;
  id.m_flags = CNetworkId::FLAG_TCP;
  id.m_tcpAddress = m_socket.GetPeerAddress();
  id.m_tcpPort = m_socket.GetPeerPort();
  return id;
}
