// The bottom of the multiplayer stack: every open transport in one 60-slot table, frames
// around every outgoing packet, the parsing of every received buffer, keep-alive answers,
// host names and the receiver thread that polls the transports pass after pass.
//
//   CTransportManager::Initialize();                 // starts the receiver thread
//   CTransportManager::InitializeTransport(TRANSPORT_TYPE_UDP);
//   GetTransportMgr()->Send(TRANSPORT_TYPE_UDP, peer, PACKET_TYPE_SEQUENCED, data, length);
//   CTransportManager::Terminate();                  // joins it, closes every transport
//
// Received frames go to the frame sink (the connection manager registers it), with the
// transport mutex held. Lock order: the transport mutex before the connections mutex,
// on every thread.
#pragma once

#include "net/core/NetLocks.h"
#include "net/core/NetTypes.h"
#include "net/core/NetworkId.h"
#include "net/transport/CTransport.h"

#include <atomic>
#include <cstdint>
#include <string>

class CTransportManager {
 public:
  // Accepted streams no connection claimed yet are at most UNCLAIMED_PER_ADDRESS from one
  // address and UNCLAIMED_LIMIT in all: a newer one evicts the oldest. The table holds
  // them apart from the streams connections use.
  enum { TABLE_SLOTS = 60, UNCLAIMED_PER_ADDRESS = 4, UNCLAIMED_LIMIT = 16 };

  typedef void (*tFrameSink)(int type, CNetworkId& sender, void* payload, int length);
  typedef void (*tPassHook)();
  typedef void (*tPeerLostSink)(const CNetworkId& peer);
  typedef bool (*tClaimQuery)(const CNetworkId& peer);

  virtual int InitializeInternal();
  virtual int TerminateInternal();
  virtual int StartReceiverThread() = 0;
  virtual int StopReceiverThread() = 0;
  virtual void AbortNetwork() {}
  virtual ~CTransportManager();
  virtual std::string GetHostname(const CNetworkId& id) = 0;
  virtual std::string GetLocalhostname() = 0;

  // 0 (also on a manager already initialised: no second receiver thread), -1 on failure.
  static int Initialize();
  static int Terminate();
  static CTransportManager* GetInstance();
  static bool IsInitialized();
  static int InitializeTransport(tTRANSPORT_TYPE kind);

  // The first empty slot's index. A newcomer that is an unclaimed stream first evicts the
  // oldest unclaimed ones past the bounds; with every slot taken the oldest unclaimed
  // stream gives up its slot, and without one the newcomer is destroyed (its socket
  // closed, one log line) and -1 returned. Null is ignored (-1).
  int AddTransport(CTransport* transport);
  static void AcceptCallback(tTRANSPORT_TYPE kind, CTransport* transport);
  CTransport* GetTransportByPeer(tTRANSPORT_TYPE kind, const CNetworkId& id);
  bool IsConnectedTo(const CNetworkId& id);

  int Send(CTransport* transport, const CNetworkId& id, int type, const void* data, int length);
  int Send(tTRANSPORT_TYPE kind, const CNetworkId& id, int type, const void* data, int length);
  // Broadcast on the kind (0 and nothing sent for a kind outside 1 to 4).
  int Send(tTRANSPORT_TYPE kind, int type, const void* data, int length);
  void SendToAllTransport(int type, const CNetworkId& id, const void* data, int length);
  void KeepAlive(const CNetworkId& id);

  // One polling pass over the table.
  void Receive();
  // Parses a received buffer frame by frame and hands each frame on.
  static void ReceiverCallback(CTransport* transport, CNetworkId& sender, const uint8_t* buffer, int length);

  CNetworkId GetListenNetworkId(tTRANSPORT_TYPE kind);
  bool IsTransportAvailable(tTRANSPORT_TYPE kind);
  int Connect(const CNetworkId& id);
  CNetworkId PrepareConnectionNetworkId(const CNetworkId& id);
  int Disconnect(const CNetworkId& id);
  int EnableBroadcast(CNetworkId id);
  void DisableBroadcast(CNetworkId id);

  void Update();
  bool IsMainThreadBlocked() { return false; }

  static CNetworkId GetBroadcastNetworkId(tTRANSPORT_TYPE kind);
  static void SetFrameSink(tFrameSink sink) { s_frameSink.store(sink); }
  static void SetPassHook(tPassHook hook) { s_passHook.store(hook); }
  static void SetPeerLostSink(tPeerLostSink sink) { s_peerLostSink.store(sink); }
  // Answers whether a connection stands for a peer; without one no transport expires.
  static void SetClaimQuery(tClaimQuery query) { s_claimQuery.store(query); }
  // True when a connection claims the peer, or when nothing is there to ask.
  static bool IsPeerClaimed(const CNetworkId& peer);
  // True once Terminate asked the receiver thread to stop: a transport reading a flood of
  // datagrams ends its loop instead of holding Terminate up.
  static bool IsStopRequested() { return s_transportManager != nullptr && s_transportManager->m_stop; }
  // A transport lost its peer for good (a broken stream); the connection to it drops.
  static void ReportPeerLost(const CNetworkId& peer);

  // The transport mutex; held by every walk of the table. Process-wide, so the
  // connection layer can take it first whether or not a manager exists.
  static CNetMutex s_mutex;
  // The occupied slots (tests, the full-table check).
  int GetTransportCount();
  CTransport* GetTransport(int slot) { return slot >= 0 && slot < TABLE_SLOTS ? m_transports[slot] : nullptr; }

 protected:
  CTransportManager() = default;
  // The receiver thread's pass: wait for readability outside the mutex, poll, keep alive.
  void ReceiverThreadExecute();
  void WaitForTraffic(int microseconds);
  // Evicts the oldest unclaimed streams (from the address only, when sameAddress) until at
  // most keep of them are left; the slot of the last one evicted, or -1.
  int EvictUnclaimed(bool sameAddress, uint32_t address, int keep);

  std::atomic<bool> m_initialized{false};
  CTransport* m_transports[TABLE_SLOTS] = {};
  std::atomic<bool> m_stop{false};
  int64_t m_mainThreadTime = 0;

  static CTransportManager* s_transportManager;
  static std::atomic<tFrameSink> s_frameSink;
  static std::atomic<tPassHook> s_passHook;
  static std::atomic<tPeerLostSink> s_peerLostSink;
  static std::atomic<tClaimQuery> s_claimQuery;
};

CTransportManager* GetTransportMgr();
