// CConnectionManager: one connection per room member in 32 slots (the member index), the
// registry of the ten frame packet types with their protocols and receive callbacks, and
// the send operations every layer above uses. Received frames are dispatched on the
// receiver thread; callbacks run there with the transport mutex and the connections mutex
// held and hand their results to the render thread through their own queues.
//
//   CConnectionManager::RegisterPacketType(PACKET_TYPE_SEQUENCED, PROTOCOL_TYPE_MEMBERS, OnPacket);
//   GetConnectionMgr()->SendTo(PACKET_TYPE_SEQUENCED, member, bytes, length);
#pragma once

#include "net/core/EventQueue.h"
#include "net/core/NetLocks.h"
#include "net/core/NetTypes.h"
#include "net/core/NetworkId.h"

#include <vector>

class CConnection;
struct tMsgPing;

class CConnectionManager {
 public:
  CConnectionManager() = default;
  // Joins whose handshake has not finished are held apart, at most this many: a request
  // past them drops the oldest, so unfinished joins neither take seats nor the table.
  enum { PENDING_JOIN_LIMIT = 8 };
  enum EVENTS {
    EVENT_CONNECTED = 0x600001,
    EVENT_CONNECTION_CLOSED = 0x600002,
    EVENT_CONNECTION_LAGGING = 0x600003,
    EVENT_MEMBER_DISCONNECTED = 0x600004
  };

  typedef void (*tMemberReceiveCallback)(int member, void* data, int length);
  typedef void (*tNetworkIdReceiveCallback)(CNetworkId& sender, void* data, int length);

  struct tReceiveEntry {
    tPROTOCOL_TYPE protocol;
    tMemberReceiveCallback byMember;
    tNetworkIdReceiveCallback byNetworkId;
  };

  virtual ~CConnectionManager();
  virtual int Update();
  virtual void* GetImpl() { return nullptr; }

  static int Initialize();
  static int Terminate();
  static CConnectionManager* GetInstance();
  static bool IsInitialized();

  static int RegisterPacketType(tPACKET_TYPE type, tPROTOCOL_TYPE protocol, tMemberReceiveCallback callback);
  static int RegisterPacketType(tPACKET_TYPE type, tPROTOCOL_TYPE protocol, tNetworkIdReceiveCallback callback);
  static int UnregisterPacketType(tPACKET_TYPE type);
  static bool IsPacketTypeRegistered(tPACKET_TYPE type);
  // The transport kind of the type's protocol when the type is registered, else 0.
  static tTRANSPORT_TYPE GetPacketTransportType(int type);
  tTRANSPORT_TYPE GetTransportType(tPROTOCOL_TYPE protocol);
  int InitializeInternal();
  int TerminateInternal();

  CConnection* GetConnectionByMemberId(int member);
  CConnection* GetConnectionByNetworkId(const CNetworkId& id);
  int GetMemberId(const CNetworkId& id);
  int AddConnection(int member, CConnection* connection);
  // The member's connection, made and added when it has none; null, with AddConnection's
  // answer in failure, when it cannot be added. Under the connections' lock.
  CConnection* ConnectionForMember(int member, int* failure);
  int Connect(int member, const CNetworkId& id);
  int Accept(int member, const CNetworkId& id, unsigned long long key);
  CNetworkId GetMemberNetworkId(int member);
  void SetConnectionTimeouts(int milliseconds);

  int SendTo(tPACKET_TYPE type, int member, void* data, int length);
  int SendToAll(tPACKET_TYPE type, void* data, int length);
  int SendToServer(tPACKET_TYPE type, void* data, int length);
  int SendTo(tPACKET_TYPE type, CNetworkId& id, void* data, int length);
  int SendBroadcast(tPACKET_TYPE type, void* data, int length);

  int Disconnect(int member, bool notify);
  void DisconnectPeer(int member);
  int DisconnectAll();
  bool IsConnected(int member);
  int GetConnectionCount(bool connectedOnly);
  // Connections whose handshake finished: the members seated in the room besides this device.
  int GetSeatedCount();
  std::vector<int> GetConnMemberIdList(bool all);
  int GetServerPing();
  void KeepAliveConnections();

  // Every received frame, on the receiver thread.
  static void sReceiverCallback(int type, CNetworkId& sender, void* payload, int length);
  // Frame type 5, connection control, and frame type 0, ping.
  static void PacketReceiverCallback(CNetworkId& sender, void* payload, int length);
  static void PingReceiverCallback(CNetworkId& sender, void* payload, int length);
  void ProcessConnectionRequest(const CNetworkId& sender, const uint8_t* packet, int length);
  void ProcessConnectionResponse(const CNetworkId& sender, const uint8_t* packet, int length);
  void ProcessConnectionFinalize(const CNetworkId& sender, const uint8_t* packet, int length);
  void ProcessDisconnect(const CNetworkId& sender, const uint8_t* packet, int length);
  void ProcessDisconnectPeer(const CNetworkId& sender, const uint8_t* packet, int length);
  void ProcessPingAnswer(const CNetworkId& sender, const tMsgPing& ping);
  // The connection in the accepting state whose peer is the sender, or null.
  CConnection* PendingJoinFrom(const CNetworkId& sender);
  // Drops the oldest unfinished joins until one more fits under PENDING_JOIN_LIMIT.
  void MakeRoomForJoin();

  // The statistics this platform does not keep.
  void PingConnections() {}
  void PrintStatistics() {}
  void PrintMergedStatistics() {}
  void GetBandwidth(int&, int&) {}
  void ReportStatistic(int, int) {}
  void ReportStatistic(int, float) {}

  CEventQueue<EVENTS, 20u> m_eventQueue;
  static CNetMutex m_connections_mutex;

 protected:
  CConnection* m_connections[32] = {};
  tTRANSPORT_TYPE m_protocolTransports[3] = {};
  bool m_initialized = false;

  // A transport lost its peer for good: the connection to it drops.
  static void sPeerLost(const CNetworkId& peer);
  // A connection stands for the peer: its TCP streams are in use.
  static bool sIsClaimed(const CNetworkId& peer);
  static void sKeepAlivePass();
  void DestroySlot(int index);

  static CConnectionManager* s_connectionManager;
  static tReceiveEntry s_recvCBMap[PACKET_TYPE_COUNT];
};

CConnectionManager* GetConnectionMgr();
