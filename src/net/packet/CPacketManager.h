// CPacketManager: sequenced packets per member with acknowledgement bits and loss
// detection, each carrying up to eight slots that client layers register with four
// callbacks (write, read, acknowledged, lost). Its body comes with the packet manager.
//
//   CPacketManager::RegisterPacketSlot(PACKET_SLOT_MEMBER_INFO, Write, Read, Acknowledged, Lost);
#pragma once

#include "net/core/NetBitStream.h"

#include <cstdint>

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

  typedef bool (*tWriteCallback)(int member, int sequence, NetBitStream& stream);
  typedef void (*tReadCallback)(int member, int sequence, NetBitStream& stream);
  typedef void (*tAcknowledgedCallback)(int member, int sequence);
  typedef void (*tLostCallback)(int member, int sequence);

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

  void ReceivePackets();
  void SendPackets();
  void SetLastSendTime(int32_t time);

  static uint8_t s_packetSlotBitMap;
};
