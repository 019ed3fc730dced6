/*
 * Carries one peer from handshake to disconnection, driven by clocks that Update compares on each
 * pass. Connect and Accept set the state and peer, while incoming answers only add kinds to
 * m_confirmedId. Once those match m_peerId, Update posts the event and makes the connection
 * connected. Resends, keep-alives, lag and time-out are judged from m_lastSend and m_lastRecv.
 * Disconnect marks the object and tells the peer; the manager frees it later.
 */
#include "net/connection/CConnection.h"

#include "net/connection/CConnectionManager.h"
#include "net/core/CMatching.h"
#include "net/core/COnline.h"
#include "net/core/NetBitStream.h"
#include "net/core/NetFrame.h"
#include "net/transport/CTransportManager.h"

#include <sys/random.h>

#include <algorithm>
#include <chrono>
#include <random>

int32_t CConnection::s_lastSeq = 0;

namespace {

// The unsigned difference read as signed stays right across a clock wrap: since 0xFFFFFFF0 and now
// 0x30 give 64, which exceeds 62. A since later than now gives a negative number, so nothing
// counts as elapsed.
bool Elapsed(uint32_t now, uint32_t since, int32_t milliseconds) { return static_cast<int32_t>(now - since) > milliseconds; }

// The connection key is a secret of this handshake: only the accepting side learns it, so
// no other member (which is told every member's address) can present it. Drawn from the
// kernel's generator; zero is never used.
uint64_t NewConnectionKey() {
  uint64_t key = 0;
  if (getrandom(&key, sizeof key, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof key)) {
    std::random_device device;
    key = uint64_t(device()) << 32 ^ device() ^
          static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  }
  return key != 0 ? key : 1;
}

int OwnMemberId() {
  CMatching* matching = CMatching::Get();
  return matching != nullptr ? matching->GetMemberId() : -1;
}

}  // namespace

// Flags are only added, and a kind present in both takes the source's part. A UDP target merged
// with a TCP source ends with both.
void MergeNetworkIdKinds(CNetworkId& target, const CNetworkId& source) {
  if (source.m_flags & CNetworkId::FLAG_UDP) {
    target.m_udpAddress = source.m_udpAddress;
    target.m_udpPort = source.m_udpPort;
  }
  if (source.m_flags & CNetworkId::FLAG_TCP) {
    target.m_tcpAddress = source.m_tcpAddress;
    target.m_tcpPort = source.m_tcpPort;
  }
  if (source.m_flags & CNetworkId::FLAG_BT_UNRELIABLE) target.m_btUnreliableId = source.m_btUnreliableId;
  if (source.m_flags & CNetworkId::FLAG_BT_RELIABLE) target.m_btReliableId = source.m_btReliableId;
  target.m_flags |= source.m_flags;
}

uint32_t CConnection::Now() {
  COnline* online = GetOnline();
  return online != nullptr ? static_cast<uint32_t>(online->GetAbsoluteTime()) : 0;
}

CConnection::CConnection() = default;

CConnection::~CConnection() { Disconnect(); }

int CConnection::Connect(int member, const CNetworkId& peer) {
  // Tested before m_state changes: a repeated Connect during a handshake keeps the first start
  // time, so repeating it cannot stretch HANDSHAKE_TIMEOUT_MS.
  if (!IsHandshaking()) m_handshakeStart = Now();
  m_memberId = member;
  m_peerId = peer;
  m_state = STATE_CONNECTING;
  CTransportManager* transports = GetTransportMgr();
  const int result = transports != nullptr ? transports->Connect(peer) : -1;
  m_key = NewConnectionKey();
  const uint32_t now = Now();
  // Setting m_lastSend here delays the first request to an Update more than RESEND_MS later;
  // Connect itself sends none.
  m_lastRecv = m_lastSend = m_lastUpdate = now;
  return result;
}

int CConnection::Accept(int member, const CNetworkId& peer, uint64_t key) {
  if (!IsHandshaking()) m_handshakeStart = Now();
  m_memberId = member;
  MergeNetworkIdKinds(m_peerId, peer);
  m_state = STATE_ACCEPTING;
  CTransportManager* transports = GetTransportMgr();
  const int result = transports != nullptr ? transports->Connect(peer) : -1;
  // Stored before the response goes out, because SendHandshake copies m_key into it.
  m_key = key;
  const uint32_t now = Now();
  m_lastRecv = m_lastSend = m_lastUpdate = now;
  SendHandshake(CONTROL_CONNECT_RESPONSE);
  return result;
}

void CConnection::AnswerRepeatedRequest(const CNetworkId& peer) {
  // Worked out before the merge, after which no kind would look new. With only UDP known, a
  // request over TCP gives true.
  const bool newKind = (m_peerId.m_flags & peer.m_flags) != peer.m_flags;
  MergeNetworkIdKinds(m_peerId, peer);
  if (newKind) {
    if (CTransportManager* transports = GetTransportMgr()) transports->Connect(peer);
  }
  m_lastRecv = Now();
  SendHandshake(CONTROL_CONNECT_RESPONSE);
}

void CConnection::SendHandshake(int subtype) {
  // A finalise leaves m_lastSend alone; otherwise answering frequent responses would keep putting
  // off the request still owed on a kind not yet confirmed.
  if (subtype != CONTROL_CONNECT_FINALIZE) m_lastSend = Now();
  uint8_t bytes[CONTROL_HANDSHAKE_SIZE];
  bytes[0] = static_cast<uint8_t>(subtype);
  // Bytes 1 to 4 hold this device's id, 5 to 8 the peer's and 9 to 16 the key, low half first, all
  // little-endian.
  net::PutLe32(bytes + 1, static_cast<uint32_t>(OwnMemberId()));
  net::PutLe32(bytes + 5, static_cast<uint32_t>(m_memberId));
  net::PutLe32(bytes + 9, static_cast<uint32_t>(m_key));
  net::PutLe32(bytes + 13, static_cast<uint32_t>(m_key >> 32));
  NetBitStream stream(CONTROL_STREAM_SIZE);
  stream.WriteByteArray(bytes, sizeof bytes);
  if (CTransportManager* transports = GetTransportMgr()) {
    transports->SendToAllTransport(PACKET_TYPE_CONNECTION_CONTROL, m_peerId, stream.GetBufferPtr(),
                                   static_cast<int>(stream.GetSizeBytes()));
  }
}

int CConnection::Disconnect() {
  if (m_state == STATE_DISCONNECTED) return 0;
  // Set before anything is sent, so a second call, such as the destructor's, returns at once and
  // repeats neither the notice nor the event.
  m_state = STATE_DISCONNECTED;
  uint8_t bytes[CONTROL_DISCONNECT_PEER_SIZE];
  bytes[0] = CONTROL_DISCONNECT_PEER;
  net::PutLe32(bytes + 1, static_cast<uint32_t>(OwnMemberId()));
  NetBitStream stream(CONTROL_STREAM_SIZE);
  stream.WriteByteArray(bytes, sizeof bytes);
  if (CTransportManager* transports = GetTransportMgr()) {
    transports->SendToAllTransport(PACKET_TYPE_CONNECTION_CONTROL, m_peerId, stream.GetBufferPtr(),
                                   static_cast<int>(stream.GetSizeBytes()));
  }
  PostEvent(CConnectionManager::EVENT_CONNECTION_CLOSED);
  return 0;
}

void CConnection::PostEvent(int id) {
  if (CConnectionManager* manager = GetConnectionMgr()) manager->m_eventQueue.AddEvent(id, &m_memberId, sizeof m_memberId);
}

int CConnection::Update() {
  const uint32_t now = Now();
  // Lag and time-out measure silence up to the previous update. If updates stop from 1000 to 21000
  // with the last frame at 900, the silence counts as 100 ms, not 20100, so a stall here does not
  // drop the peer at once.
  const uint32_t previous = m_lastUpdate;
  if (Elapsed(now, m_lastSend, RESEND_MS)) {
    if (m_state == STATE_CONNECTING) SendHandshake(CONTROL_CONNECT_REQUEST);
    if (m_state == STATE_ACCEPTING) SendHandshake(CONTROL_CONNECT_RESPONSE);
  }
  SendKeepAlive(now);
  CheckForLag(now);
  if ((m_state == STATE_CONNECTING || m_state == STATE_ACCEPTING) && m_peerId.m_flags == m_confirmedId.m_flags &&
      m_peerId.GetPackedKey() == m_confirmedId.GetPackedKey()) {
    PostEvent(CConnectionManager::EVENT_CONNECTED);
    m_state = STATE_CONNECTED;
  }
  if (m_timeout > 0 && m_state == STATE_CONNECTED && Elapsed(previous, m_lastRecv, m_timeout)) Timeout();
  // Measured to now and independent of m_timeout. It follows the promotion above, so a handshake
  // completed in this pass is kept even when late.
  if (IsHandshaking() && Elapsed(now, m_handshakeStart, HANDSHAKE_TIMEOUT_MS)) Timeout();
  m_lastUpdate = now;
  return 0;
}

void CConnection::Timeout() {
  if (IsToServer()) {
    if (COnline* online = GetOnline()) online->ReportDisconnect(COnline::DISCONNECT_CAUSE_HOST_TIMEOUT, 0);
  }
  Disconnect();
}

int CConnection::Send(int type, const void* data, int length) {
  if (m_state == STATE_DISCONNECTED) return 0;
  CTransportManager* transports = GetTransportMgr();
  if (transports == nullptr) return -1;
  const tTRANSPORT_TYPE kind = CConnectionManager::GetPacketTransportType(type);
  const int result = transports->Send(kind, m_peerId, type, data, length);
  if (result >= 0) m_lastSend = Now();
  return result;
}

void CConnection::SendKeepAlive(uint32_t now) {
  if (m_state != STATE_CONNECTED) return;
  // Own traffic does not hide a silent peer: with the last send 500 ms ago, the last frame 2500
  // and the last keep-alive 2100, one is still sent. m_lastKeepAlive spaces these out.
  const bool quiet = Elapsed(now, m_lastKeepAlive, KEEP_ALIVE_MS) && Elapsed(now, m_lastRecv, KEEP_ALIVE_MS);
  if (!quiet && !Elapsed(now, m_lastSend, KEEP_ALIVE_MS)) return;
  m_lastKeepAlive = m_lastSend = now;
  if (CTransportManager* transports = GetTransportMgr()) transports->KeepAlive(m_peerId);
}

void CConnection::CheckForLag(uint32_t now) {
  if (m_state != STATE_CONNECTED) return;
  const uint32_t previous = m_lastUpdate;
  if (Elapsed(previous, m_lastRecv, LAG_MS)) {
    if (!m_lagging) {
      PostEvent(CConnectionManager::EVENT_CONNECTION_LAGGING);
      m_lagging = true;
    }
    // Renewed on each lagging update, so the flag falls only once LAG_CLEAR_MS has passed since
    // the last of them; until then no second lag event is posted.
    m_lagTime = now;
  } else if (m_lagging && Elapsed(previous, m_lagTime, LAG_CLEAR_MS)) {
    m_lagging = false;
  }
}

void CConnection::SetLastRecvTime() { m_lastRecv = Now(); }

bool CConnection::IsToServer() {
  CMatching* matching = CMatching::Get();
  return matching != nullptr && m_memberId == matching->GetServerMemberId();
}

void CConnection::ProcessConnectResponse(const CNetworkId& sender) {
  MergeNetworkIdKinds(m_confirmedId, sender);
  // A repeated response is answered again, since the accepting side resends it until a finalise
  // gets through.
  SendHandshake(CONTROL_CONNECT_FINALIZE);
}

void CConnection::ProcessConnectFinalize(const CNetworkId& sender) { MergeNetworkIdKinds(m_confirmedId, sender); }

void CConnection::ProcessPing(const tMsgPing& ping) {
  COnline* online = GetOnline();
  const int32_t networkNow = online != nullptr ? online->ComputeNetworkTime() : 0;
  // The peer's send time is outside input: the clocks' difference is taken modulo 2^32,
  // as the network clock itself wraps.
  const int32_t roundTrip = net::TimeDifference(networkNow, ping.sendTime);
  // Pings below the highest sequence and round trips over 3000 ms stay out of the statistics, yet
  // they still renew the receive time.
  if (roundTrip <= PING_MAX_ROUND_TRIP_MS && ping.sequence >= s_lastSeq) {
    ReportStatistic(CONNECTION_STATISTIC_ROUND_TRIP, roundTrip);
    s_lastSeq = ping.sequence;
  }
  SetLastRecvTime();
}

void CConnection::ReportStatistic(tCONNECTION_STATISTIC kind, int value) {
  if (kind != CONNECTION_STATISTIC_ROUND_TRIP) return;
  m_stats[kind].Add(std::max(value, 0));
}
