/*
 * Queues outgoing and incoming messages, delivers local ones at once and lets the host relay
 * between members. The queues own their messages: a pointer handed to a send or receive method
 * must not be used afterwards, since it may already be deleted. Messages leave in two steps, first
 * marked handled and then purged by ProcessRecvQueue or ProcessSendQueue, which therefore have to
 * run regularly. The per-sender counts in m_receivedFrom mirror the receive queue and must change
 * with it.
 */
#include "net/message/CMessaging.h"

#include "net/core/MemberIdentity.h"
#include "net/message/CMessage.h"
#include "net/packet/CPacketManager.h"

#include <android/log.h>

#include <algorithm>
#include <new>

CMessaging* CMessaging::s_messaging = nullptr;
CMessaging::tRelayFilter CMessaging::s_relayFilter = nullptr;

CMessaging* GetMessaging() { return CMessaging::Get(); }

CMessaging::CMessaging() {
  ResetQueues(true);
  CPacketManager::RegisterPacketSlot(CPacketManager::PACKET_SLOT_MESSAGES, &CMessaging::sWritePacketData,
                                     &CMessaging::sReadPacketData, &CMessaging::sProcessAcknowledgedPacket,
                                     &CMessaging::sProcessLostPacket);
  m_initialized = true;
}

CMessaging::~CMessaging() {
  m_initialized = false;
  // The slot handlers are unregistered before the queues are emptied, so that no packet callback
  // reaches an instance being torn down.
  CPacketManager::UnregisterPacketSlot(CPacketManager::PACKET_SLOT_MESSAGES);
  ResetQueues(true);
}

int CMessaging::Initialize() {
  if (s_messaging == nullptr) s_messaging = new (std::nothrow) CMessaging();
  return s_messaging != nullptr ? 0 : -1;
}

int CMessaging::Terminate() {
  delete s_messaging;
  s_messaging = nullptr;
  return 0;
}

bool CMessaging::IsInitialized() { return s_messaging != nullptr && s_messaging->m_initialized; }

// Creates the instance on demand, also after Terminate; the result is null when the allocation
// failed.
CMessaging* CMessaging::Get() {
  Initialize();
  return s_messaging;
}

// The inner casts to 32 bits prevent sign extension: sender 2 with serial -1 gives
// 0x00000002FFFFFFFF, where a direct widening would overwrite the sender with ones.
CMessaging::tMessageKey CMessaging::KeyOf(const CMessage& message) {
  return (static_cast<uint64_t>(static_cast<uint32_t>(message.GetSender())) << 32) |
         static_cast<uint32_t>(message.GetSerial());
}

void CMessaging::ResetQueues(bool resetSerials) {
  {
    CNetMutexLock hold(m_recvLock);
    for (CMessage* message : m_recvQueue) delete message;
    m_recvQueue.clear();
    m_receivedFrom.clear();
  }
  {
    CNetMutexLock hold(m_sendLock);
    for (CMessage* message : m_sendQueue) delete message;
    m_sendQueue.clear();
  }
  CNetMutexLock serials(m_serialLock);
  CNetMutexLock history(m_historyLock);
  m_packetHistory.clear();
  if (!resetSerials) {
    // Kept serials without the gaps: whatever a sender had outstanding is taken as received.
    for (auto& window : m_serialWindows) window.second.MarkAllReceived();
    return;
  }
  m_serialWindows.clear();
  // The counter restarts only together with empty windows, because old windows would still record
  // the serials about to be reused.
  CMessage::m_messageSerial = 0;
}

// Frees what the game has handled and what has expired. A pointer from GetMessageFromQueue is thus
// good only until this runs after the message was handled or expired, or until the queues are
// reset.
void CMessaging::ProcessRecvQueue() {
  CNetMutexLock hold(m_recvLock);
  for (CMessage* message : m_recvQueue) {
    if (message->IsExpired()) message->SetHandled(true);
  }
  for (auto it = m_recvQueue.begin(); it != m_recvQueue.end();) {
    if (!(*it)->IsHandled()) {
      ++it;
      continue;
    }
    // Has to precede the delete, as it reads the message's sender.
    ForgetReceived(**it);
    delete *it;
    it = m_recvQueue.erase(it);
  }
}

void CMessaging::ProcessSendQueue() {
  if (!m_initialized) return;
  CNetMutexLock hold(m_sendLock);
  const bool host = net::IsRoomServer();
  for (CMessage* message : m_sendQueue) {
    // The host's own messages to itself are delivered here, in the frame they are queued.
    if (host && message->IsFromMe() && message->IsForMe() && !HasMessageBeenQueued(message)) {
      if (CMessage* copy = message->Duplicate()) AddToRecvQueue(copy);
      message->AcknowledgeMember(message->GetSender());
    }
    // An unreliable message is dropped here whether or not it was acknowledged, so it can be
    // packed only between its queuing and this call.
    if (!message->IsReliable() || message->IsAcknowledged()) message->SetHandled(true);
  }
  for (auto it = m_sendQueue.begin(); it != m_sendQueue.end();) {
    if (!(*it)->IsHandled()) {
      ++it;
      continue;
    }
    delete *it;
    it = m_sendQueue.erase(it);
  }
}

void CMessaging::SendMsg(CMessage* message) {
  if (message == nullptr) return;
  // Asks for all members; SetDestinationMask narrows that by the message's routing and loopback.
  message->SetDestinationMask(0xFFFFFFFFu);
  AddToSendQueue(message);
}

// A message to the local member skips the send queue and the duplicate check. Otherwise the mask
// is assigned directly, so host routing does not redirect it.
void CMessaging::SendMsgTo(CMessage* message, int member) {
  if (message == nullptr) return;
  if (member == net::LocalMemberId()) {
    AddToRecvQueue(message);
    return;
  }
  message->AssignDestinationMask(net::MemberMask(member));
  AddToSendQueue(message);
}

void CMessaging::SendMsgToServer(CMessage* message) {
  if (message == nullptr) return;
  message->AssignDestinationMask(net::ServerMemberMask());
  AddToSendQueue(message);
}

void CMessaging::AddToSendQueue(CMessage* message) {
  if (message == nullptr) return;
  // ReceiveMessage deletes the message, so it is gone when this returns. The two methods cannot
  // call each other endlessly, because MustForward is false for a local message.
  if (message->IsLocal()) {
    ReceiveMessage(message);
    return;
  }
  CNetMutexLock hold(m_sendLock);
  // The local member's own bit is set at once, so the wait is for the others only.
  message->AcknowledgeMember(net::LocalMemberId());
  // Ascending priority; equal priorities keep their queuing order (the queue is sorted,
  // so this is the place a stable sort would give it).
  auto after = std::find_if(m_sendQueue.begin(), m_sendQueue.end(),
                            [message](const CMessage* queued) { return CMessage::CompareMsgSendPriority(message, queued); });
  m_sendQueue.insert(after, message);
  if (message->IsUrgent()) {
    if (CPacketManager* packets = CPacketManager::GetInstance()) packets->SetLastSendTime(0);
  }
}

void CMessaging::AddToRecvQueue(CMessage* message) {
  if (message == nullptr) return;
  CNetMutexLock hold(m_recvLock);
  int& queued = m_receivedFrom[message->GetSender()];
  if (queued >= RECV_LIMIT) {
    // Logs the first refusal and then one in every RECV_LIMIT, so refusals 1, 257 and 513, to keep
    // a flood out of the log.
    if (m_receivesRefused++ % RECV_LIMIT == 0) {
      __android_log_print(ANDROID_LOG_WARN, "Net", "member %d has %d messages waiting to be read: more dropped (%u so far)",
                          message->GetSender(), static_cast<int>(RECV_LIMIT), m_receivesRefused);
    }
    // Leaving before UpdateSerials keeps the serial unrecorded, so a later copy is not mistaken
    // for a duplicate.
    delete message;
    return;
  }
  ++queued;
  UpdateSerials(*message);
  m_recvQueue.push_back(message);
}

void CMessaging::ForgetReceived(const CMessage& message) {
  auto entry = m_receivedFrom.find(message.GetSender());
  if (entry == m_receivedFrom.end()) return;
  // Dropping the entry at zero keeps the map limited to senders with messages waiting.
  if (--entry->second <= 0) m_receivedFrom.erase(entry);
}

int CMessaging::CountReceivedFrom(int sender) const {
  auto entry = m_receivedFrom.find(sender);
  return entry == m_receivedFrom.end() ? 0 : entry->second;
}

void CMessaging::ReceiveMessage(CMessage* message) {
  if (message == nullptr) return;
  // Works on duplicates because the original is deleted at the end; AddToRecvQueue ignores the
  // null of a failed copy.
  if (message->IsForMe() && !HasMessageBeenQueued(message)) AddToRecvQueue(message->Duplicate());
  // The host relays to the other destinations (and back to a creator that kept its bit).
  // A member has at most RELAY_LIMIT messages waiting in the host's queue: what it sends
  // beyond them is not relayed, so no member can grow the host's memory without bound.
  // The relay filter keeps from the others what the creator may not send them.
  if (net::IsRoomServer() && message->MustForward() &&
      (s_relayFilter == nullptr || s_relayFilter(message->GetTypeName(), message->GetSender()))) {
    if (CountQueuedFrom(message->GetSender()) < RELAY_LIMIT) {
      AddToSendQueue(message->Duplicate());
    } else if (m_relaysRefused++ % RELAY_LIMIT == 0) {
      __android_log_print(ANDROID_LOG_WARN, "Net", "member %d has %d messages waiting for relay: more not relayed (%u so far)",
                          message->GetSender(), static_cast<int>(RELAY_LIMIT), m_relaysRefused);
    }
  }
  delete message;
}

int CMessaging::CountQueuedFrom(int sender) {
  CNetMutexLock hold(m_sendLock);
  int count = 0;
  for (const CMessage* message : m_sendQueue) count += !message->IsHandled() && message->GetSender() == sender;
  return count;
}

// Returns the oldest unhandled message of the type, still owned by the queue. The caller marks it
// handled, or the next call finds the same one again.
CMessage* CMessaging::GetMessageFromQueue(const char* typeName) {
  if (typeName == nullptr) return nullptr;
  CNetMutexLock hold(m_recvLock);
  for (CMessage* message : m_recvQueue) {
    if (!message->IsHandled() && message->GetTypeName() == typeName) return message;
  }
  return nullptr;
}

// True also when no such message is queued. An unreliable one counts as outstanding until
// ProcessSendQueue marks it handled.
bool CMessaging::AreMessagesAcknowledged(const char* typeName) {
  if (typeName == nullptr) return true;
  CNetMutexLock hold(m_sendLock);
  return std::none_of(m_sendQueue.begin(), m_sendQueue.end(), [typeName](CMessage* message) {
    return !message->IsHandled() && message->GetTypeName() == typeName;
  });
}

void CMessaging::PrintRecvQueue(FILE* out) {
  CNetMutexLock hold(m_recvLock);
  PrintQueue(out, "RQ> ", m_recvQueue);
}

void CMessaging::PrintSendQueue(FILE* out) {
  CNetMutexLock hold(m_sendLock);
  PrintQueue(out, "SQ> ", m_sendQueue);
}

// The caller holds the queue's lock. An entry shows sender:serial, then the acknowledged (A) and
// destination (D) masks.
void CMessaging::PrintQueue(FILE* out, const char* prefix, const std::list<CMessage*>& queue) {
  if (queue.empty() || out == nullptr) return;
  std::fputs(prefix, out);
  for (CMessage* message : queue) {
    std::fprintf(out, "[%i:%i|A:0x%X|D:0x%X] ", message->GetSender(), message->GetSerial(),
                 message->GetAcknowledgedMask(), message->GetDestinationMask());
  }
  std::fputs("\n", out);
}
