/*
 * Keeps the network clock and drives the frame of the multiplayer library. A frame calls
 * ReceivePackets first, which fixes the frame's network time, and SendPackets to flush what the
 * frame produced; Update runs matching, the log, disconnect detection and the clock retry. A
 * client aligns its clock by trading small packets with the server until it has enough samples,
 * then shifts m_baseTime once. Those answers arrive through a static callback on the receiver
 * thread, so the base time is atomic and the samples are guarded by m_sampleLock. Without an
 * online game the device acts as its own server.
 */
#include "net/core/COnline.h"

#include "net/connection/CConnectionManager.h"
#include "net/connection/ConnectionsLock.h"
#include "net/core/CMatching.h"
#include "net/core/NetFrame.h"
#include "net/core/NetLog.h"
#include "net/message/CMessaging.h"
#include "net/packet/CPacketManager.h"
#include "net/root/COnlineImpl.h"
#include "net/transport/CTransportManager.h"

#include <cstring>

namespace {

COnline* s_online = nullptr;

// Writes the low byte first whatever the processor's byte order, so devices of different kinds
// agree. Word 1 with the value 0x01020304 fills bytes 4 to 7 with 04 03 02 01.
void PutWord(uint8_t* packet, int index, uint32_t value) {
  for (int byte = 0; byte < 4; ++byte) packet[index * 4 + byte] = static_cast<uint8_t>(value >> (8 * byte));
}

uint32_t GetWord(const uint8_t* packet, int index) {
  uint32_t value = 0;
  for (int byte = 0; byte < 4; ++byte) value |= uint32_t(packet[index * 4 + byte]) << (8 * byte);
  return value;
}

CMatching* Matching() { return CMatching::Get(); }

}  // namespace

COnline* GetOnline() { return COnline::GetInstance(); }

// Creates the root on first use, so a call after Destroy brings up a fresh, uninitialized one. The
// object is a COnlineImpl, which is what makes the cast in Initialize valid.
COnline* COnline::GetInstance() {
  if (s_online == nullptr) s_online = new COnlineImpl();
  return s_online;
}

void COnline::Destroy() {
  if (s_online == nullptr) return;
  // Matching goes first, while the root still exists. ResetForTests leaves matching alone and has
  // to be paired with its own reset.
  CMatching::Destroy();
  s_online->Terminate();
  delete s_online;
  s_online = nullptr;
}

void COnline::ResetForTests() {
  if (s_online != nullptr) s_online->Terminate();
  delete s_online;
  s_online = nullptr;
}

COnline::~COnline() = default;

int COnline::Initialize() {
  if (m_initialized) return 0;
  // The base is set before the packet type is registered, because from then on the callback may
  // read the clock. Network time therefore starts near 0.
  m_baseTime.store(GetAbsoluteTime());
  CConnectionManager::RegisterPacketType(PACKET_TYPE_CLOCK_SYNC, PROTOCOL_TYPE_MEMBERS, &COnline::sPacketReceiverCallback);
  m_initialized = true;
  static_cast<COnlineImpl*>(this)->StartElapsedTimer();
  return 0;
}

int COnline::Terminate() {
  m_initialized = false;
  CConnectionManager::UnregisterPacketType(PACKET_TYPE_CLOCK_SYNC);
  m_eventQueue.Clear();
  return 0;
}

// Both values are cut to 32 bits and subtracted unsigned, so a wrap is harmless to differences.
// The signed result turns negative after 2^31 ms, about 24.8 days, so times should be compared
// through net::TimeDifference and not with a plain less-than.
int32_t COnline::ComputeNetworkTime() {
  return static_cast<int32_t>(static_cast<uint32_t>(GetAbsoluteTime()) - static_cast<uint32_t>(m_baseTime.load()));
}

void COnline::ReceivePackets() {
  // Sampled once, so that all code reading m_networkTime within a frame sees the same time. Clock
  // packets call ComputeNetworkTime instead, since they need the exact moment.
  m_networkTime = ComputeNetworkTime();
  ++m_frameCounter;
  net::SetFrameNetworkTime(m_networkTime);
  net::SetFrameCounter(net::GetFrameCounter() + 1);
  // Messaging purges what the game handled last frame before this frame's packets arrive.
  if (CMessaging::IsInitialized()) CMessaging::GetInstance()->ProcessRecvQueue();
  if (CPacketManager* packets = GetPacketManager()) packets->ReceivePackets();
}

void COnline::SendPackets() {
  if (CPacketManager* packets = GetPacketManager()) packets->SendPackets();
  // Acknowledged and unreliable messages leave the queue after the frame's packets.
  if (CMessaging::IsInitialized()) CMessaging::GetInstance()->ProcessSendQueue();
}

void COnline::Update(float) {
  if (!m_initialized) return;
  if (CMatching* matching = Matching()) matching->Update();
  GetNetLog()->Update();
  DetectDisconnect();
  // Covers a lost request or answer: the exchange has one packet under way at a time, so one loss
  // would stall it for good. On the server the call returns at once.
  if (!m_timeSynced && net::TimeDifference(m_networkTime, m_lastSyncRequest.load()) > TIME_SYNC_RETRY_MS) SendTimeSyncRequest();
}

void COnline::SetIsOnlineGame(bool online) { m_onlineGame = online; }

bool COnline::IsServer() {
  if (!m_onlineGame) return true;
  CMatching* matching = Matching();
  return matching != nullptr && matching->IsServer();
}

// Offline the single device is member 1; -1 means online but without matching.
int COnline::GetLocalMemberId() {
  if (!m_onlineGame) return 1;
  CMatching* matching = Matching();
  return matching != nullptr ? matching->GetMemberId() : -1;
}

int COnline::GetPing() {
  if (!m_onlineGame) return 0;
  CConnectionManager* connections = GetConnectionMgr();
  return connections != nullptr ? connections->GetServerPing() : 0;
}

bool COnline::IsTimeSynced() { return IsServer() || m_timeSynced; }

void COnline::SyncTime() {
  if (IsServer()) {
    m_timeSynced = true;
    return;
  }
  // Transport and connections first: the receiver thread takes the sample lock inside them.
  ConnectionsLock order;
  CNetMutexLock hold(m_sampleLock);
  // Old samples were measured against a base that may have changed since, so a new synchronisation
  // starts from none.
  m_samples.clear();
  m_timeSynced = false;
  SendTimeSyncRequest();
}

void COnline::SendTimeSyncRequest() {
  if (IsServer()) return;
  const int32_t now = ComputeNetworkTime();
  // Noted even if no packet can be sent below, so the retry in Update stays paced.
  m_lastSyncRequest = now;
  uint8_t packet[TIME_SYNC_SIZE] = {};
  // The packet holds three words: the client's send time, the server's time and the client's
  // receive time. Only the first is known here.
  PutWord(packet, 0, static_cast<uint32_t>(now));
  CMatching* matching = Matching();
  CConnectionManager* connections = GetConnectionMgr();
  if (matching != nullptr && connections != nullptr) {
    connections->SendTo(PACKET_TYPE_CLOCK_SYNC, matching->GetServerMemberId(), packet, sizeof packet);
  }
}

void COnline::sPacketReceiverCallback(int member, void* data, int length) {
  CConnectionManager* connections = GetConnectionMgr();
  // The length must match exactly, since the words are read at fixed positions, and packets from
  // members without a connection are dropped.
  if (s_online == nullptr || data == nullptr || length != TIME_SYNC_SIZE || connections == nullptr ||
      !connections->IsConnected(member)) {
    return;
  }
  uint8_t packet[TIME_SYNC_SIZE];
  // Copied because the handlers write their own time into the packet, and the received buffer is
  // not theirs to change.
  std::memcpy(packet, data, sizeof packet);
  s_online->ProcessTimeSync(member, packet);
}

void COnline::ProcessTimeSync(int member, uint8_t* packet) {
  CMatching* matching = Matching();
  if (matching != nullptr && matching->IsServer()) {
    // The server fills in its time and returns the same packet, so the client's send time comes
    // back with it and the client need not remember it.
    PutWord(packet, 1, static_cast<uint32_t>(ComputeNetworkTime()));
    GetConnectionMgr()->SendTo(PACKET_TYPE_CLOCK_SYNC, member, packet, TIME_SYNC_SIZE);
    return;
  }
  // A client's clock follows the server's: an answer from any other member is not one.
  if (m_timeSynced || matching == nullptr || member != matching->GetServerMemberId()) return;
  AddTimeSyncSample(packet);
}

void COnline::AddTimeSyncSample(uint8_t* packet) {
  CNetMutexLock hold(m_sampleLock);
  PutWord(packet, 2, static_cast<uint32_t>(ComputeNetworkTime()));
  m_samples.push_back(tTimeSyncMsg{GetWord(packet, 0), GetWord(packet, 1), GetWord(packet, 2)});
  // Each answer triggers the next request until the set is full.
  if (m_samples.size() < TIME_SYNC_SAMPLES) {
    SendTimeSyncRequest();
    return;
  }
  uint64_t roundTrips = 0;
  // The unsigned 32-bit difference stays right across a wrap of the clock, and the 64-bit sum
  // cannot overflow.
  for (const tTimeSyncMsg& sample : m_samples) roundTrips += uint64_t(uint32_t(sample.clientReceive - sample.clientSend));
  const uint64_t meanRoundTrip = roundTrips / m_samples.size();
  const tTimeSyncMsg& last = m_samples.back();
  // The server's time was already half a round trip old on arrival. With one sample of send 1000,
  // server 5040 and receive 1080, the round trip is 80 and the offset 3960 + 40 = 4000, so the
  // client's 1080 becomes 5080.
  const uint32_t offset = (last.host - last.clientReceive) + static_cast<uint32_t>(meanRoundTrip / 2);
  m_timeSynced = true;
  // A lower base raises the network time. A server behind the client gives a wrapped offset, for
  // example 4294967196 for -100; ComputeNetworkTime keeps only the low 32 bits, so the result
  // still comes out 100 lower.
  m_baseTime.store(m_baseTime.load() - static_cast<int64_t>(offset));
  m_samples.clear();
}

// A nonzero value takes precedence over the cause: the game then gets the value under
// EVENT_DISCONNECTED. The cause is reported, under its own event, only when the value is 0.
void COnline::ReportDisconnect(tDisconnectCause cause, uint32_t value) {
  if (cause == DISCONNECT_CAUSE_NONE || value != 0) {
    m_eventQueue.AddEvent(EVENT_DISCONNECTED, &value, sizeof value);
  } else {
    const uint32_t data = static_cast<uint32_t>(cause);
    m_eventQueue.AddEvent(EVENT_DISCONNECTED_CAUSE, &data, sizeof data);
  }
}
