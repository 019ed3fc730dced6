// CPacketManager: sequenced packets per member with acknowledgement bits and loss
// detection, each carrying up to eight slots that client layers register with four
// callbacks (write, read, acknowledged, lost). One packet goes to every connected member
// at most every 63 ms; a packet not acknowledged within 1000 ms is reported lost, once.
//
//   CPacketManager::RegisterPacketSlot(PACKET_SLOT_MESSAGES, Write, Read, Acknowledged, Lost);
//
// Packet: 16-bit sequence, 16-bit acknowledgement, 32 acknowledgement bits (bits 16 to 31
// always 0), 16-bit sender, 16-bit destination, the sender's 8-bit slot bitmap (all with
// WriteU32), then per slot 0 to 7 one bit, 1 when the slot's data follows. At most 11200
// bits. The receiver thread queues received packets; the render thread reads them in
// ReceivePackets and builds and sends in SendPackets.
#pragma once

#include "net/core/NetBitStream.h"
#include "net/core/NetLocks.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <vector>

class CPacketManager {
 public:
  enum PACKET_SLOTS {
    PACKET_SLOT_MEMBER_INFO = 0,
    PACKET_SLOT_MESSAGES = 1,
    PACKET_SLOT_PLAYERS = 2,
    PACKET_SLOT_CAR_STATES = 3,
    PACKET_SLOT_SYNC_POINTS = 4,
    PACKET_SLOT_COUNT = 8
  };
  enum {
    MAX_PACKET_BITS = 11200,
    STREAM_CAPACITY = 4088,
    HEADER_BITS = 104,
    SEND_INTERVAL_MS = 62,
    LOSS_TIMEOUT_MS = 1000,
    INITIAL_REMOTE_SLOTS = 7
  };

  typedef bool (*tWriteCallback)(int member, int sequence, NetBitStream& stream);
  typedef void (*tReadCallback)(int member, int sequence, NetBitStream& stream);
  typedef void (*tAcknowledgedCallback)(int member, int sequence);
  typedef void (*tLostCallback)(int member, int sequence);

  struct tPacketMemberInfo {
    uint32_t lastSentSequence = 0;
    uint32_t remoteSequence = 0;
    uint32_t acknowledgementBits = 0;
    uint8_t remoteSlotBitMap = INITIAL_REMOTE_SLOTS;
    bool mark = false;
  };

  CPacketManager();
  virtual ~CPacketManager();

  static int Initialize();
  static int Terminate();
  static CPacketManager* GetInstance();
  static bool IsInitialized();

  // Stores the callbacks when the slot is free (a used slot is left as it is); 0 either way.
  static int RegisterPacketSlot(int slot, tWriteCallback write, tReadCallback read,
                                tAcknowledgedCallback acknowledged, tLostCallback lost);
  static void UnregisterPacketSlot(int slot);
  static bool IsPacketSlotUsed(int slot);

  // Frame type 6 from a member, on the receiver thread: queued when the member is connected.
  static void sPacketReceiverCallback(int member, void* data, int length);
  // Queues the bytes as a packet received from the member (the callback's last step, after
  // its connection check).
  void QueuePacket(int member, const void* data, int length);

  void ReceivePackets();
  int SendPackets();
  void SetLastSendTime(int32_t time) { m_lastSendTime = time; }
  int32_t GetLastSendTime() const { return m_lastSendTime; }
  // The next SendPackets sends whatever time has passed.
  void SetForceSend() { m_forceSend = true; }
  int GetPacketCount();
  bool ArePacketsAvailable() { return GetPacketCount() > 0; }

  // a is newer than b in 16-bit sequence arithmetic.
  static bool SequenceMoreRecent(uint32_t a, uint32_t b);
  // a - b folded into -32768 ... 32768.
  static int GetSequenceOffset(uint32_t a, uint32_t b);
  static uint32_t InFlightKey(int member, uint32_t sequence) { return (static_cast<uint32_t>(member) << 16) + sequence; }

  // For tests and diagnostics.
  const tPacketMemberInfo* GetMemberInfo(int member) const;
  size_t GetInFlightCount() const { return m_inFlight.size(); }
  size_t GetHeldCount() const { return m_held.size(); }

  static uint8_t s_packetSlotBitMap;

 private:
  struct tSlot {
    bool used = false;
    tWriteCallback write = nullptr;
    tReadCallback read = nullptr;
    tAcknowledgedCallback acknowledged = nullptr;
    tLostCallback lost = nullptr;
  };
  struct tReceivedPacket {
    int member;
    std::unique_ptr<NetBitStream> stream;
  };
  // A packet the network emulation delays: sent once the absolute time reaches release.
  struct tHeldPacket {
    uint32_t release;
    int member;
    std::vector<uint8_t> bytes;
  };

  void RunAcknowledgedCallbacks();
  void DetectLosses();
  bool SendPacketTo(int member);
  void WriteSlots(int member, uint32_t sequence, uint8_t remoteSlots);
  void Transmit(int member, const uint8_t* bytes, int length);
  void ReleaseHeldPackets();
  // False when the rest of the frame's packets must wait (a slot not registered here).
  bool ProcessPacket(int connectionMember, NetBitStream& stream);
  bool ReadSlots(int sender, uint32_t sequence, NetBitStream& stream, bool* unregistered);
  void RecordReceived(tPacketMemberInfo& info, uint32_t sequence);
  void TakeAcknowledgements(int sender, uint32_t acknowledgement, uint32_t bits);

  static tSlot s_slots[PACKET_SLOT_COUNT];
  static bool s_mark;
  static CPacketManager* s_packetManager;

  bool m_initialized = false;
  CNetMutex m_queueLock;
  std::deque<tReceivedPacket> m_received;
  int32_t m_lastSendTime = 0;
  bool m_forceSend = false;
  std::map<int, tPacketMemberInfo> m_memberInfo;
  std::map<uint32_t, uint32_t> m_inFlight;
  std::vector<uint32_t> m_acknowledged;
  std::vector<tHeldPacket> m_held;
  NetBitStream m_sendStream{STREAM_CAPACITY};
};

CPacketManager* GetPacketManager();
