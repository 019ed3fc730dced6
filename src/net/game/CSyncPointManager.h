// CSyncPointManager: sync points that make every player of a networked race wait at the
// same step. Each player calls TestSyncPoint every frame with the id and the mask of the
// members to wait for until it answers true. The host opens the point, releases it once
// every member in the mask and the room has reached it, and closes it once every flag is
// clear again; clients pass in the frame in which they see the release, the host last.
//
//   GetSyncPointMgr()->RegisterDataStream(CPacketManager::PACKET_SLOT_SYNC_POINTS);
//   if (GetSyncPointMgr()->TestSyncPoint(CSyncPointManager::SYNC_POINT_RACE_START, 0xFFFFFFFF)) ...
//
// Packet slot data, whole in every packet: the point (host only: 1, 1, the id in 3 bits,
// the released bit), then for each member index 0 to 31 its reached flag (1, the bit) as
// the host relays them all, or a client only its own. Render thread only.
#pragma once

#include "net/core/NetBitStream.h"
#include "net/core/NetStruct.h"
#include "net/core/NetStructMembers.h"

#include <cstdint>

// The replicated point: its id (0 = none) and whether it is released.
class NetStructSyncPoint : public NetStruct {
 public:
  NetStructSyncPoint() {
    DeclareMember(&m_syncPointId);
    DeclareMember(&m_released);
  }
  NetStructUInt<3u> m_syncPointId;
  NetStructBool m_released;
};

class CSyncPointManager : public NetStructSyncPoint {
 public:
  enum tSyncPointId { SYNC_POINT_NONE = 0, SYNC_POINT_RACE_START = 1, SYNC_POINT_LAST = 7 };
  enum { MEMBER_COUNT = 32, NO_SLOT = 8 };

  // One member's reached flag.
  class NetStructMemberSync : public NetStruct {
   public:
    NetStructMemberSync() { DeclareMember(&m_reached); }
    NetStructBool m_reached;
  };

  // Called whenever sync data arrives (the session keeps its car-state watchdog quiet).
  typedef void (*tSyncReceivedHook)();

  CSyncPointManager();
  ~CSyncPointManager() override;

  static CSyncPointManager* GetInstance() { return &s_syncPointManager; }
  static void SetSyncReceivedHook(tSyncReceivedHook hook) { s_syncReceivedHook = hook; }

  void RegisterDataStream(int slot);
  void UnregisterDataStream();
  bool TestSyncPoint(int id, uint32_t mask);
  void Reset();
  // Every member in the mask and the room has its reached flag equal to value.
  bool TestMask(uint32_t mask, bool value);

  uint32_t GetCurrentId() const { return m_syncPointId.GetValue(); }
  bool IsReleased() const { return m_released.GetValue(); }
  bool HasReached(int index) const { return index >= 0 && index < MEMBER_COUNT && m_memberSync[index].m_reached.GetValue(); }
  int GetPacketSlot() const { return m_packetSlot; }

  bool WritePacketData(int member, int sequence, NetBitStream& stream);
  void ReadPacketData(int sender, int sequence, NetBitStream& stream);
  void ProcessAcknowledgedPacketData(int member, int sequence);
  void ProcessLostPacketData(int member, int sequence);
  static bool sWritePacketData(int member, int sequence, NetBitStream& stream);
  static void sReadPacketData(int sender, int sequence, NetBitStream& stream);
  static void sProcessAcknowledgedPacket(int member, int sequence);
  static void sProcessLostPacket(int member, int sequence);

  static CSyncPointManager s_syncPointManager;

 private:
  static int LocalIndex();

  NetStructMemberSync m_memberSync[MEMBER_COUNT];
  int m_packetSlot = NO_SLOT;

  static tSyncReceivedHook s_syncReceivedHook;
};

CSyncPointManager* GetSyncPointMgr();
