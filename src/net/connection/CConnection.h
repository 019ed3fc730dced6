// This device's view of one other member: its member id, the network id it is sent to,
// the handshake state and the clocks behind retransmission, keep-alive, lag and time-out.
// The connection manager owns connections and calls them with the transport mutex and
// the connections mutex held (ConnectionsLock), on both threads.
//
//   idle -> connecting (Connect) -> connected (response heard on every kind) -> disconnected
//   idle -> accepting (Accept, on a request) -> connected (finalise heard) -> disconnected
//   connected -> connected (AnswerRepeatedRequest, on a request repeated with its key)
// Connecting and accepting last at most HANDSHAKE_TIMEOUT_MS, the time-out setting aside:
// a peer that never completes its handshake holds neither a member id nor a slot.
#pragma once

#include "net/connection/CDataStats.h"
#include "net/connection/ConnectionPackets.h"
#include "net/core/EventQueue.h"
#include "net/core/NetTypes.h"
#include "net/core/NetworkId.h"
#include "net/transport/CTransport.h"

#include <cstdint>

enum tCONNECTION_STATISTIC { CONNECTION_STATISTIC_ROUND_TRIP = 8, CONNECTION_STATISTIC_COUNT = 9 };

class CConnection {
 public:
  enum STATE { STATE_IDLE = 0, STATE_DISCONNECTED = 1, STATE_CONNECTING = 2, STATE_ACCEPTING = 3, STATE_CONNECTED = 4 };
  enum EVENTS { EVENT_NONE = 0x600000 };
  enum { NO_MEMBER = static_cast<int>(0xFF2245EF), RESEND_MS = 62, KEEP_ALIVE_MS = 2000, LAG_MS = 2000,
         LAG_CLEAR_MS = 1000, DEFAULT_TIMEOUT_MS = 15000, PING_MAX_ROUND_TRIP_MS = 3000,
         HANDSHAKE_TIMEOUT_MS = CTransport::HANDSHAKE_TIME_MS };

  CConnection();
  virtual ~CConnection();
  virtual int Connect(int member, const CNetworkId& peer);
  virtual int Accept(int member, const CNetworkId& peer, uint64_t key);
  // A connected member's request repeated with its key (a retransmission that crossed the
  // response, or the same handshake arriving late on its other kind): answered again while
  // the connection stays connected, so the member is never seen leaving and rejoining.
  void AnswerRepeatedRequest(const CNetworkId& peer);
  virtual int Disconnect();
  virtual int Update();
  virtual int Send(int type, const void* data, int length);

  void SendKeepAlive(uint32_t now);
  void SetLastRecvTime();
  bool IsToServer();
  void ProcessConnectResponse(const CNetworkId& sender);
  void ProcessConnectFinalize(const CNetworkId& sender);
  void ProcessPing(const tMsgPing& ping);
  void ReportStatistic(tCONNECTION_STATISTIC kind, int value);

  int GetState() const { return m_state; }
  int GetMemberId() const { return m_memberId; }
  const CNetworkId& GetPeerNetworkId() const { return m_peerId; }
  const CNetworkId& GetConfirmedNetworkId() const { return m_confirmedId; }
  uint64_t GetKey() const { return m_key; }
  void SetTimeout(int milliseconds) { m_timeout = milliseconds; }
  int GetTimeout() const { return m_timeout; }
  bool IsLagging() const { return m_lagging; }
  bool IsHandshaking() const { return m_state == STATE_CONNECTING || m_state == STATE_ACCEPTING; }
  // Connected, or heard on every kind it was made for and connected at its next update.
  bool HasFinishedHandshake() const {
    return m_state == STATE_CONNECTED || (IsHandshaking() && m_peerId.m_flags == m_confirmedId.m_flags &&
                                          m_peerId.GetPackedKey() == m_confirmedId.GetPackedKey());
  }
  uint32_t GetHandshakeStart() const { return m_handshakeStart; }
  uint32_t GetLastRecvTime() const { return m_lastRecv; }
  CDataStats<int>& GetRoundTrips() { return m_stats[CONNECTION_STATISTIC_ROUND_TRIP]; }

  // Low 32 bits of the network root's absolute clock.
  static uint32_t Now();
  // The highest ping sequence accepted, shared by every connection.
  static int32_t s_lastSeq;

 private:
  void SendHandshake(int subtype);
  void CheckForLag(uint32_t now);
  void Timeout();
  void PostEvent(int id);

  CEventQueue<EVENTS, 20u> m_eventQueue;
  int m_state = STATE_IDLE;
  int m_memberId = NO_MEMBER;
  CNetworkId m_peerId;
  uint32_t m_lastRecv = 0;
  uint32_t m_lastSend = 0;
  uint32_t m_lastKeepAlive = 0;
  uint32_t m_lastUpdate = 0;
  uint32_t m_lagTime = 0;
  int m_timeout = DEFAULT_TIMEOUT_MS;
  bool m_lagging = false;
  CDataStats<int> m_stats[CONNECTION_STATISTIC_COUNT];
  CNetworkId m_confirmedId;
  uint64_t m_key = 0;
  // When the handshake under way began; a handshake that has not completed within
  // HANDSHAKE_TIMEOUT_MS is dropped, whatever the peer keeps sending meanwhile.
  uint32_t m_handshakeStart = 0;
};

// Copies each kind the source carries into the target (part and flag); others stay.
void MergeNetworkIdKinds(CNetworkId& target, const CNetworkId& source);
