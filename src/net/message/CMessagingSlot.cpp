// Packet slot 1: packing the send queue per destination, reading messages from packets
// and the per-packet histories.
#include "net/message/CMessaging.h"

#include "net/core/MemberIdentity.h"
#include "net/message/CMessage.h"
#include "net/packet/CPacketManager.h"

#include <android/log.h>

#include <memory>

namespace {

// Packing stops short of the packet's limit: the closing bit and the later slots' absent
// bits still fit, so the packet manager never rolls the messages back.
constexpr int kPacketBudgetBytes = CPacketManager::MAX_PACKET_BITS / 8 - 1;

}  // namespace

bool CMessaging::sWritePacketData(int member, int sequence, NetBitStream& stream) {
  return s_messaging != nullptr && s_messaging->WritePacketData(member, sequence, stream);
}

void CMessaging::sReadPacketData(int sender, int sequence, NetBitStream& stream) {
  if (s_messaging != nullptr) {
    s_messaging->ReadPacketData(sender, sequence, stream);
  } else {
    stream.SetReadError();  // nobody to read it: the packet is not taken
  }
}

void CMessaging::sProcessAcknowledgedPacket(int member, int sequence) {
  if (s_messaging != nullptr) s_messaging->ProcessAcknowledgedPacket(member, sequence);
}

void CMessaging::sProcessLostPacket(int member, int sequence) {
  if (s_messaging != nullptr) s_messaging->ProcessLostPacket(member, sequence);
}

bool CMessaging::WritePacketData(int member, int sequence, NetBitStream& stream) {
  CNetMutexLock hold(m_sendLock);
  if (m_sendQueue.empty()) {
    stream.WriteBit(0);
    return false;
  }
  stream.WriteBit(1);
  std::vector<tMessageKey> packed;
  PackMessages(member, stream, packed);
  CNetMutexLock history(m_historyLock);
  m_packetHistory[member][sequence] = std::move(packed);
  return true;
}

void CMessaging::PackMessages(int member, NetBitStream& stream, std::vector<tMessageKey>& packed) {
  const bool host = net::IsRoomServer();
  const int capacity = static_cast<int>(stream.GetCapacity()) < kPacketBudgetBytes ? static_cast<int>(stream.GetCapacity())
                                                                                    : kPacketBudgetBytes;
  // This device's own messages are packed before the ones it relays: however much another
  // member sends through the host, it cannot take the room of the host's own (the race's
  // load and start among them). Each group keeps the queue's order.
  const int self = net::LocalMemberId();
  for (int pass = 0; pass < 2; ++pass) {
    for (CMessage* message : m_sendQueue) {
      if ((message->GetSender() == self) != (pass == 0)) continue;
      if (message->IsHandled() || message->IsAcknowledgedBy(member) || message->HasBeenSentTo(member)) continue;
      if (host && !message->IsFor(member)) continue;
      const int freeBytes = capacity - static_cast<int>(stream.GetSizeBytes());
      if (freeBytes - 1 < static_cast<int>(message->GetDataSize()) + CMessage::HEADER_SIZE) continue;
      // The fit test leaves room, so a failed write only happens on a broken stream; the
      // packet manager then rolls the whole slot back.
      stream.WriteBit(1);
      if (!message->Serialize(stream)) return;
      packed.push_back(KeyOf(*message));
      message->SetSentFlag(member, true);
    }
  }
  stream.WriteBit(0);
}

void CMessaging::ReadPacketData(int sender, int, NetBitStream& stream) {
  if (stream.ReadBit() == 0) return;
  const bool host = net::IsRoomServer();
  while (!stream.HasReadError() && stream.ReadBit() == 1) {
    std::unique_ptr<CMessage> message(CMessage::Unserialize(stream));
    if (!message) return;  // the read error is set: the packet manager drops the packet
    // The host takes from a member only that member's own messages; relayed messages keep
    // their creator, so other senders come only in packets from the server member.
    if (host && message->GetSender() != sender) {
      __android_log_print(ANDROID_LOG_WARN, "Net", "message of member %d in a packet from member %d dropped",
                          message->GetSender(), sender);
      continue;
    }
    ReceiveMessage(message.release());
  }
}

std::vector<CMessaging::tMessageKey> CMessaging::TakeHistory(int member, int sequence, bool* found) {
  CNetMutexLock history(m_historyLock);
  std::vector<tMessageKey> keys;
  *found = false;
  auto packets = m_packetHistory.find(member);
  if (packets == m_packetHistory.end()) return keys;
  auto entry = packets->second.find(sequence);
  if (entry == packets->second.end()) return keys;
  keys = std::move(entry->second);
  packets->second.erase(entry);
  if (packets->second.empty()) m_packetHistory.erase(packets);
  *found = true;
  return keys;
}

void CMessaging::ProcessAcknowledgedPacket(int member, int sequence) {
  bool found = false;
  const std::vector<tMessageKey> keys = TakeHistory(member, sequence, &found);
  if (!found || keys.empty()) return;
  const std::set<tMessageKey> carried(keys.begin(), keys.end());
  CNetMutexLock hold(m_sendLock);
  for (CMessage* message : m_sendQueue) {
    if (carried.count(KeyOf(*message)) != 0) message->AcknowledgeMember(member);
  }
}

void CMessaging::ProcessLostPacket(int member, int sequence) {
  bool found = false;
  const std::vector<tMessageKey> keys = TakeHistory(member, sequence, &found);
  if (!found || keys.empty()) return;
  const std::set<tMessageKey> carried(keys.begin(), keys.end());
  CNetMutexLock hold(m_sendLock);
  for (CMessage* message : m_sendQueue) {
    if (carried.count(KeyOf(*message)) != 0) message->SetSentFlag(member, false);
  }
}
