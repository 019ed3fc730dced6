/*
 * Carries frames over UDP sockets, one datagram at a time. InitializeTransport puts the two
 * standing sockets into the manager's table, and the manager's polling then drives Receive, which
 * stamps each datagram with its sender and passes it to ReceiverCallback. Send works only on an
 * open socket and for an id with the UDP flag.
 */
#include "net/transport/CUdp.h"

#include "net/transport/CTransportManager.h"
#include "net/transport/Frame.h"
#include "net/transport/NetSettings.h"

bool CUdp::s_initialized = false;

CUdp* CUdp::CreateByPort(unsigned short port, uint32_t flags) {
  CUdp* udp = new CUdp(flags);
  udp->OpenSocket(port, (flags & FLAG_BROADCAST) != 0);
  return udp;
}

int CUdp::InitializeTransport() {
  if (s_initialized) return 0;
  CTransportManager* manager = GetTransportMgr();
  if (manager != nullptr) {
    manager->AddTransport(CreateByPort(net::GetNetSettings().discoveryPort, FLAG_RECEIVE_ONLY));
    manager->AddTransport(CreateByPort(0, FLAG_LISTENING | FLAG_BROADCAST));
  }
  s_initialized = true;
  return 0;
}

// Clears only the flag, so the next InitializeTransport adds transports again; a socket closes
// when its CUdp is destroyed.
int CUdp::TerminateTransport() {
  s_initialized = false;
  return 0;
}

CUdp::~CUdp() { CloseSocket(); }

int CUdp::OpenSocket(unsigned short port, bool broadcast) {
  // An open socket is kept as it is, whatever port is asked for.
  if (m_socket.IsOpen()) return 0;
  const unsigned options = broadcast ? (CSocket::OPTION_REUSE | CSocket::OPTION_BROADCAST) : CSocket::OPTION_REUSE;
  return m_socket.OpenUDP(port, options);
}

void CUdp::CloseSocket() {
  if (m_socket.IsOpen()) m_socket.Close();
}

int CUdp::Send(const CNetworkId& id, const void* data, int length) {
  if (!m_socket.IsOpen() || (id.m_flags & CNetworkId::FLAG_UDP) == 0) return -1;
  in_addr address{};
  address.s_addr = id.m_udpAddress;
  return m_socket.SendTo(address, id.m_udpPort, data, length);
}

int CUdp::Receive() {
  if (!m_socket.IsOpen()) return -1;
  uint8_t buffer[net::FRAME_MAX_SIZE];
  // Drains the socket until ReceiveFrom returns less than 1, and checks for a stop before each
  // read.
  while (!CTransportManager::IsStopRequested()) {
    in_addr address{};
    unsigned short port = 0;
    const int got = m_socket.ReceiveFrom(address, port, reinterpret_cast<char*>(buffer), sizeof buffer);
    if (got < 1) return got;
    CNetworkId sender;
    // With this flag set, the sender's id can be passed straight back to Send as a destination.
    sender.m_flags = CNetworkId::FLAG_UDP;
    sender.m_udpAddress = address.s_addr;
    sender.m_udpPort = port;
    CTransportManager::ReceiverCallback(this, sender, buffer, got);
  }
  return 0;
}

CNetworkId CUdp::GetLocalNetworkId() {
  CNetworkId id;
  id.m_flags = CNetworkId::FLAG_UDP;
  id.m_udpAddress = m_socket.GetLocalAddress();
  id.m_udpPort = m_socket.GetLocalPort();
  return id;
}
