// CConnectionManager: one connection per room member in 32 slots (the member index), the
// registry of the ten frame packet types with their protocols and receive callbacks, and
// the send operations every layer above uses. Its body comes with the connections.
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

class CConnectionManager {
 public:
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
  std::vector<int> GetConnMemberIdList(bool all);
  int GetServerPing();
  void KeepAliveConnections();

  CEventQueue<EVENTS, 20u> m_eventQueue;
  static CNetMutex m_connections_mutex;

 protected:
  CConnection* m_connections[32] = {};
  tTRANSPORT_TYPE m_protocolTransports[3] = {};
  bool m_initialized = false;

  static CConnectionManager* s_connectionManager;
  static tReceiveEntry s_recvCBMap[PACKET_TYPE_COUNT];
};

CConnectionManager* GetConnectionMgr();
