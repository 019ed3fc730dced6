// TCP transports: the standing listener (accepts peers without waiting), one outgoing
// transport per peer this device connects to, and one per accepted peer. A stream keeps a
// 4096-byte carry buffer: a frame cut across reads waits for its remaining bytes, so every
// frame arrives once and whole. A stream that stops making sense (bad magic, a length
// outside 8 to 4096, type bit 7) is closed rather than parsed from the middle of a frame.
// A stream its peer hung up or reset is closed too, and so is an accepted stream that no
// connection claims within CLAIM_TIMEOUT_MS (the handshake's time): peers that come and
// go, or connect and stay silent, never fill the transport table, which bounds unclaimed
// streams besides (CTransportManager::AddTransport).
#pragma once

#include "net/transport/CSocket.h"
#include "net/transport/CTransport.h"
#include "net/transport/FrameStream.h"

#include <atomic>

class CTcp : public CTransport {
 public:
  // A socket on the port with options 6; listening when flags bit 0 is set.
  static CTcp* CreateByPort(unsigned short port, uint32_t flags);
  // Adopts an accepted descriptor with options 4.
  static CTcp* CreateBySocketId(int descriptor, uint32_t flags);
  static int InitializeTransport();
  static int TerminateTransport();
  static bool s_initialized;
  enum { CLAIM_TIMEOUT_MS = HANDSHAKE_TIME_MS };

  ~CTcp() override = default;
  // 0 connected or would block, 1 in progress, -1 failed or not a TCP id.
  int Connect(const CNetworkId& id) override;
  int Send(const CNetworkId& id, const void* data, int length) override;
  int Receive() override;
  CNetworkId GetLocalNetworkId() override;
  CNetworkId GetPeerNetworkId() override;
  tTRANSPORT_TYPE GetType() override { return TRANSPORT_TYPE_TCP; }
  bool IsConnected() override { return m_socket.IsConnected(); }
  bool IsConnectedTo(const CNetworkId& id) override { return GetPeerNetworkId().Matches(id); }
  bool CanDisconnectFrom(const CNetworkId& id) override { return IsConnectedTo(id); }
  int GetWaitDescriptor() override { return m_socket.GetDescriptor(); }
  bool IsBroken() override { return m_broken; }
  bool ExpireUnclaimed(uint32_t now) override;
  bool IsUnclaimed(uint64_t* order) override;

  void AcceptConnections();
  void ReceivePackets();
  bool IsOpen() const { return m_socket.IsOpen(); }

 private:
  explicit CTcp(uint32_t flags) : CTransport(flags) {}
  static void DeliverFrame(void* self, const uint8_t* frame, int length);
  void CloseBrokenStream();
  void CloseEndedStream();

  CSocket m_socket;
  net::FrameStream m_stream;
  bool m_broken = false;
  // An accepted stream waits for a connection to claim its peer from this time on.
  bool m_accepted = false;
  bool m_claimed = false;
  uint32_t m_acceptedAt = 0;
  uint64_t m_acceptOrder = 0;
  static std::atomic<uint64_t> s_accepted;
};
