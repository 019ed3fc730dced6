// The Bluetooth transports, kind 3 unreliable and kind 4 reliable, over the empty
// Bluetooth socket: they open, register and answer queries, but never connect, send or
// receive on this platform. The two classes differ only in their kind and flag.
#pragma once

#include "net/transport/CBluetoothSocket.h"
#include "net/transport/CTransport.h"

#include <string>

// Holds all the behaviour of both kinds, so the derived classes add just a constructor argument, a
// factory and a flag. Queries about peers and connections answer no, and Send and Receive return
// -1, so a caller sees a transport that exists but reaches nobody.
class CBluetoothTransport : public CTransport {
 public:
  ~CBluetoothTransport() override;

  int Open(const std::string& session, const std::string& device, bool listen);
  int Listen(const std::string& session, const std::string& device) { return Open(session, device, true); }
  int Initialize();
  int Disconnect() override;
  int Connect(const CNetworkId& id) override;
  int Send(const CNetworkId&, const void*, int) override { return -1; }
  int Receive() override { return -1; }
  // Both ids carry the kind with a zero address part, which is enough to tell which transport they
  // belong to.
  CNetworkId GetLocalNetworkId() override { return CNetworkId(m_kind, 0); }
  CNetworkId GetPeerNetworkId() override { return CNetworkId(m_kind, 0); }
  tTRANSPORT_TYPE GetType() override { return m_kind; }
  bool IsConnected() override { return false; }
  bool IsConnectedTo(const CNetworkId&) override { return false; }
  bool CanDisconnectFrom(const CNetworkId&) override { return false; }
  bool IsPeer() { return false; }
  bool IsClient() { return false; }
  // Needs an initialized transport, a socket acting as server and a request to listen. The socket
  // of this platform is never a server, so the answer here is false.
  bool IsListeningRequested() { return m_initialized && m_socket.IsServer() && m_listenRequest; }
  void AcceptConnections();
  int StartBroadcast() override { return 0; }
  void StopBroadcast() override {}
  void SetMode(_tBLUETOOTH_SESSION) {}
  const CNetworkId& GetTarget() const { return m_target; }

 protected:
  // Protected, so a transport always comes from one of the two derived classes and has a definite
  // kind.
  explicit CBluetoothTransport(tTRANSPORT_TYPE kind) : CTransport(0), m_kind(kind) {}
  // The standing transport of the kind, added to the transport manager.
  static void AddStanding(CBluetoothTransport* transport);

 private:
  tTRANSPORT_TYPE m_kind;
  // Held by value: it lives and ends with the transport, whose destructor calls it once more
  // before it goes.
  CBluetoothSocket m_socket;
  bool m_listenRequest = false;
  bool m_acceptRequest = false;
  std::string m_sessionName;
  std::string m_deviceName;
  bool m_initialized = false;
  // Set by Connect and kept after Disconnect.
  CNetworkId m_target;
};

class CBluetoothUnreliable : public CBluetoothTransport {
 public:
  // The constructor is private, so this is the way to get an instance. It comes back initialized
  // and opened, and belongs to the caller until it is handed on, as AddStanding does.
  static CBluetoothUnreliable* Create(const std::string& session, const std::string& device, bool listen);
  static int InitializeTransport();
  static int TerminateTransport();
  // Tells whether the standing transport was set up. The reliable class has a flag of its own, so
  // either kind can be started and stopped without the other.
  static bool s_initialized;

 private:
  CBluetoothUnreliable() : CBluetoothTransport(TRANSPORT_TYPE_BT_UNRELIABLE) {}
};

class CBluetoothReliable : public CBluetoothTransport {
 public:
  static CBluetoothReliable* Create(const std::string& session, const std::string& device, bool listen);
  static int InitializeTransport();
  static int TerminateTransport();
  static bool s_initialized;

 private:
  CBluetoothReliable() : CBluetoothTransport(TRANSPORT_TYPE_BT_RELIABLE) {}
};

extern const char* const kDefaultBluetoothSession;
