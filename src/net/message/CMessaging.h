// CMessaging: reliable delivery of messages through the server member, with send and
// receive queues, relaying, acknowledgements and re-sends on packet slot 1. A reliable
// message stays queued, and is packed again after each loss, until every destination
// acknowledged a packet that carried it; receivers drop duplicates by tracking each
// sender's serials and the ones still missing between them.
//
//   CMessage* message = CMessage::CreateMessage("MsgSetLap", true);
//   CMessaging::Get()->SendMsg(message);        // the queue owns it from here
//   ...
//   if (CMessage* lap = CMessaging::Get()->GetMessageFromQueue("MsgSetLap")) lap->SetHandled(true);
//
// Slot 1: 1, then per packed message 1 and the message (type id, header, payload), then 0.
// A message is known by its sender's member id and its serial in the packet histories and
// its sender's serial window. Render thread only; the locks guard re-entry from the slot
// handlers.
#pragma once

#include "net/core/NetBitStream.h"
#include "net/core/NetLocks.h"

#include <cstdint>
#include <cstdio>
#include <list>
#include <string>
#include <map>
#include <set>
#include <vector>

class CMessage;

class CMessaging {
 public:
  // A message's identity: its sender's member id (high word) and its serial (low word).
  typedef uint64_t tMessageKey;
  // How many serials per sender are tracked, ending at the newest one seen. A serial older
  // than the window is taken as already received and dropped, so no sender can hold more
  // than SERIAL_WINDOW - 1 missing serials whatever serials it sends. 4096 is the span of a
  // message hash's 12 serial bits: a sender never has more messages outstanding than that.
  enum { SERIAL_WINDOW = 4096, RELAY_LIMIT = 2048 };

  CMessaging();
  virtual ~CMessaging();

  static int Initialize();
  static int Terminate();
  static bool IsInitialized();
  static CMessaging* Get();
  static CMessaging* GetInstance() { return Get(); }
  static tMessageKey KeyOf(const CMessage& message);

  void ResetQueues(bool resetSerials);
  int Update() { return 0; }
  void ProcessRecvQueue();
  void ProcessSendQueue();
  void SendMsg(CMessage* message);
  void SendMsgTo(CMessage* message, int member);
  void SendMsgToServer(CMessage* message);
  void AddToSendQueue(CMessage* message);
  void AddToRecvQueue(CMessage* message);
  // Delivers a message read from a packet (or a local one) and deletes it.
  void ReceiveMessage(CMessage* message);
  bool HasMessageBeenQueued(CMessage* message);
  CMessage* GetMessageFromQueue(const char* typeName);
  bool IsMessageReceived(const char* typeName) { return GetMessageFromQueue(typeName) != nullptr; }
  bool AreMessagesAcknowledged(const char* typeName);
  void PrintRecvQueue(FILE* out = stdout);
  void PrintSendQueue(FILE* out = stdout);

  // Slot 1 handlers.
  bool WritePacketData(int member, int sequence, NetBitStream& stream);
  void ReadPacketData(int sender, int sequence, NetBitStream& stream);
  void ProcessAcknowledgedPacket(int member, int sequence);
  void ProcessLostPacket(int member, int sequence);
  static bool sWritePacketData(int member, int sequence, NetBitStream& stream);
  static void sReadPacketData(int sender, int sequence, NetBitStream& stream);
  static void sProcessAcknowledgedPacket(int member, int sequence);
  static void sProcessLostPacket(int member, int sequence);

  size_t GetSendQueueSize() const { return m_sendQueue.size(); }
  // Messages from the sender still waiting in the send queue.
  int CountQueuedFrom(int sender);
  size_t GetRecvQueueSize() const { return m_recvQueue.size(); }
  size_t GetMissingCount() const;
  bool IsMissing(int sender, int32_t serial) const;
  // The sender's serials are forgotten: its next message starts a window of its own. Called
  // when the sender's connection ends or it leaves the room, so a member given its id later
  // is not taken for it.
  void ForgetSender(int sender);
  // Window words read or written by the serial tracking so far: the work a message costs,
  // the same whatever serial it carries.
  uint64_t GetSerialWindowWork() const { return m_serialWork; }

  static CMessaging* s_messaging;

  // Relaying and the receive queue's bound.
  // The relay filter: asked on the host before it relays a member's message, with the
  // message's type name and its creator; false keeps the message from the other members.
  // The game installs it (it knows which kinds a member may send); without one the host
  // relays everything. It outlives the instance, which each room makes anew.
  typedef bool (*tRelayFilter)(const std::string& typeName, int creator);
  static void SetRelayFilter(tRelayFilter filter) { s_relayFilter = filter; }
  static tRelayFilter GetRelayFilter() { return s_relayFilter; }
  // At most RECV_LIMIT messages of one sender wait in the receive queue (received, not yet
  // purged). A sender over it has its newest dropped, unrecorded, so what it sent before
  // stays: the game reads every kind each frame, so honest traffic never comes near it.
  enum { RECV_LIMIT = 256 };
  int CountReceivedFrom(int sender) const;

 private:
  static tRelayFilter s_relayFilter;
  std::map<int, int> m_receivedFrom;  // per sender, its messages in the receive queue
  uint32_t m_receivesRefused = 0;     // refused for RECV_LIMIT, counted for the log
  void ForgetReceived(const CMessage& message);


  void PackMessages(int member, NetBitStream& stream, std::vector<tMessageKey>& packed);
  // One sender's serials: the newest and the oldest seen, and which serials of the window
  // (the SERIAL_WINDOW ending at the newest) arrived, one bit each. The bits are kept in
  // words of 64 serials, each word tagged with the serials it holds (serial / 64, counted
  // from INT32_MIN): a word whose tag is not the serial's holds none of them. A window
  // covers at most 65 words and two serials sharing a place are 8192 apart, so a word met
  // with another tag holds serials below the window only and is taken over as it is: moving
  // the window clears nothing, and each message reads or writes one word whatever its gap.
  struct tSerialWindow {
    enum { WORDS = 128, NO_TAG = 0xFFFFFFFFu };
    int32_t highest = 0;
    int32_t lowest = 0;
    uint64_t bits[WORDS] = {};
    uint32_t tags[WORDS];
    tSerialWindow();
    bool Holds(int32_t serial) const { return serial <= highest && serial >= WindowStart(highest); }
    bool IsReceived(int32_t serial) const;
    void MarkReceived(int32_t serial);
    size_t CountReceived(int64_t from, int64_t to) const;
    void MarkAllReceived();
  };
  void UpdateSerials(CMessage& message);
  const tSerialWindow* FindWindow(int sender) const;
  static int64_t WindowStart(int32_t highest) { return static_cast<int64_t>(highest) - (SERIAL_WINDOW - 1); }
  void PrintQueue(FILE* out, const char* prefix, const std::list<CMessage*>& queue);
  std::vector<tMessageKey> TakeHistory(int member, int sequence, bool* found);

  bool m_initialized = false;
  CNetMutex m_recvLock;
  CNetMutex m_sendLock;
  CNetMutex m_spareLock;
  CNetMutex m_serialLock;
  CNetMutex m_historyLock;
  std::list<CMessage*> m_recvQueue;
  std::list<CMessage*> m_sendQueue;
  // Relays refused for RELAY_LIMIT, counted for the log.
  uint32_t m_relaysRefused = 0;
  std::map<int, tSerialWindow> m_serialWindows;
  uint64_t m_serialWork = 0;
  std::map<int, std::map<int, std::vector<tMessageKey>>> m_packetHistory;
};

CMessaging* GetMessaging();
