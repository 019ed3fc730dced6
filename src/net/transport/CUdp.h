// UDP transports. Two stand for the device: a receive-only socket on the discovery port
// (room searches and announcements broadcast to it) and an ephemeral listening socket
// that sends every UDP frame, broadcasts included, and receives the answers and all game
// traffic. Each datagram is parsed as whole frames by the transport manager.
#pragma once

#include "net/transport/CSocket.h"
#include "net/transport/CTransport.h"

class CUdp : public CTransport {
 public:
  // Opens a socket on the port with options 3 when flags bit 1 is set, else 2; the
  // transport is returned even when the open fails (it then sends nothing).
  static CUdp* CreateByPort(unsigned short port, uint32_t flags);
  // The two standing transports, once until TerminateTransport.
  static int InitializeTransport();
  static int TerminateTransport();
  static bool s_initialized;

  ~CUdp() override;
  int Send(const CNetworkId& id, const void* data, int length) override;
  int Receive() override;
  CNetworkId GetLocalNetworkId() override;
  CNetworkId GetPeerNetworkId() override { return CNetworkId(); }
  tTRANSPORT_TYPE GetType() override { return TRANSPORT_TYPE_UDP; }
  bool IsConnected() override { return true; }
  bool IsConnectedTo(const CNetworkId&) override { return (m_flags & FLAG_RECEIVE_ONLY) == 0; }
  bool CanDisconnectFrom(const CNetworkId&) override { return false; }
  int GetWaitDescriptor() override { return m_socket.GetDescriptor(); }

  int OpenSocket(unsigned short port, bool broadcast);
  void CloseSocket();
  bool IsOpen() const { return m_socket.IsOpen(); }

 private:
  explicit CUdp(uint32_t flags) : CTransport(flags), m_socket(0) {}
  CSocket m_socket;
};
