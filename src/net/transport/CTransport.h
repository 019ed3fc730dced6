// One open channel of one kind, kept in the transport manager's table, polled by the
// receiver thread and sent through by both threads (always under the transport mutex).
// Flags: 1 listening (its local id is part of the device's listen id), 2 UDP opened with
// broadcasting allowed, 4 UDP receive only (never chosen for sending).
#pragma once

#include "net/core/NetworkId.h"

#include <cstdint>

class CTransport {
 public:
  enum { FLAG_LISTENING = 1, FLAG_BROADCAST = 2, FLAG_RECEIVE_ONLY = 4 };
  // How long a peer has to finish joining: an unfinished handshake ends after it, and so
  // does an accepted stream no connection claimed. A join on a local network takes a few
  // round trips, and a retransmission every 62 ms carries it over a lost datagram.
  enum { HANDSHAKE_TIME_MS = 10000 };

  explicit CTransport(uint32_t flags) : m_flags(flags) {}
  CTransport(const CTransport&) = delete;
  CTransport& operator=(const CTransport&) = delete;

  virtual ~CTransport() = default;
  virtual int Connect(const CNetworkId&) { return 0; }
  // The byte count sent, or a negative value.
  virtual int Send(const CNetworkId& id, const void* data, int length) = 0;
  // Reads everything available, handing each buffer to CTransportManager::ReceiverCallback.
  virtual int Receive() = 0;
  virtual int Disconnect() { return 0; }
  virtual CNetworkId GetLocalNetworkId() = 0;
  virtual CNetworkId GetPeerNetworkId() = 0;
  virtual tTRANSPORT_TYPE GetType() = 0;
  virtual bool IsConnected() = 0;
  virtual bool IsConnectedTo(const CNetworkId& id) = 0;
  virtual bool CanDisconnectFrom(const CNetworkId& id) = 0;
  virtual int StartBroadcast() { return 0; }
  virtual void StopBroadcast() {}
  // The descriptor the receiver thread waits on before a polling pass; -1 for none.
  virtual int GetWaitDescriptor() { return -1; }
  // True once the transport closed itself for good; the manager then destroys it.
  virtual bool IsBroken() { return false; }
  // Closes a transport that waited for a connection to claim it past its time (now in
  // milliseconds of the network root's clock); true when it did.
  virtual bool ExpireUnclaimed(uint32_t) { return false; }
  // True for an accepted stream that no connection has claimed yet, with its place in the
  // order of acceptance (lower is older); the manager evicts the oldest to bound them.
  virtual bool IsUnclaimed(uint64_t*) { return false; }

  bool IsListening() const { return (m_flags & FLAG_LISTENING) != 0; }
  uint32_t GetFlags() const { return m_flags; }

 protected:
  uint32_t m_flags;
};
