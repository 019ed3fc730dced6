// NetStruct: a structure of up to 32 members kept equal on every member of a room. Each
// packet to a destination carries only the members that destination does not hold yet;
// the packet manager reports every packet as acknowledged or lost, and the structure
// re-sends exactly what was lost. Wire form:
//
//   1 bit      1 = the structure follows (0: disabled, or nothing for this destination)
//   members    in declaration order, each as NetStructMember writes it
//
// The owner enables the structure and serialises it per destination from its packet-slot
// writer; the other side loads it. Derived structures declare their members in their
// constructors:
//
//   struct Position : NetStruct {
//     Position() { DeclareMember(&m_x); DeclareMember(&m_moving); }
//     NetStructFloat m_x;
//     NetStructBool m_moving;
//   };
//
// Render thread only, like the change counter all structures share.
#pragma once

#include "net/core/NetBitStream.h"
#include "net/core/NetStructMember.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

class NetStruct {
 public:
  enum { SERIALIZE_NOTHING = 0, SERIALIZE_PARTIAL = 1, SERIALIZE_COMPLETE = 2 };
  enum { LOAD_NOTHING = 0, LOAD_PARTIAL = 1, LOAD_COMPLETE = 2 };
  enum { MAX_MEMBERS = 32, MAX_OUTSTANDING_PACKETS = 32 };

  // What one outstanding packet carried: the change counter when it was written and the
  // members in it (bit i = member i).
  struct tPacketHistory {
    uint64_t stamp;
    uint64_t members;
  };

  // The change number source of every member of every structure. Atomic: the receiver
  // thread sets members (room attributes of the announcements it hears) while the render
  // thread does.
  static std::atomic<uint64_t> s_changeCounter;

  NetStruct();
  virtual ~NetStruct();
  NetStruct(const NetStruct&) = delete;
  NetStruct& operator=(const NetStruct&) = delete;

  virtual int Serialize(NetBitStream& stream, int member, int sequence);
  virtual int ConditionalSerialize(bool flag, NetBitStream& stream, int member, int sequence);
  virtual int SerializeDisabled(NetBitStream& stream);
  virtual int Load(NetBitStream& stream, int sender, uint32_t parameter);
  virtual int ConditionalLoad(bool flag, NetBitStream& stream, int sender, uint32_t parameter);
  virtual int Erase(NetBitStream& stream);
  virtual bool IsChanged();
  virtual uint32_t GetChangedBitMap();
  virtual bool HasDataToSend(int member);
  virtual bool AreChangesAcknowledged();
  virtual bool AreChangesAcknowledgedBy(int member);
  virtual void SetAckedBy(int member);
  virtual uint32_t GetSizeBits();
  virtual uint32_t GetSizeBytes();
  virtual uint64_t ProcessAcknowledgedPacket(int member, int sequence);
  virtual uint64_t ProcessLostPacket(int member, int sequence);

  // Appends a member (wire order is declaration order); a 33rd is refused with a log line.
  bool DeclareMember(NetStructMember* member);
  void SetEnabled(bool enabled);
  bool IsEnabled() const { return m_enabled; }
  bool IsLoaded() const { return m_loaded; }
  uint32_t GetLoadParameter() const { return m_loadParameter; }
  // Marks every member unsent to the member, or to the whole room.
  void Resend(int member);
  void Resend();

  int GetMemberCount() const { return m_memberCount; }
  NetStructMember* GetMember(int index) const;
  // Outstanding packets recorded for a destination.
  size_t GetHistorySize(int member) const;

 protected:
  int SerializeInternal(bool flag, NetBitStream& stream, int member, int sequence);

 private:
  void RecordHistory(int member, int sequence, uint64_t included);
  void ResendToMask(uint32_t mask);

  NetStructMember* m_members[MAX_MEMBERS] = {};
  int m_memberCount = 0;
  // The outstanding packets of one destination: at most 33, searched in place, so a packet
  // costs no allocation once the list has grown.
  class HistoryList {
   public:
    void Set(int sequence, const tPacketHistory& record);
    bool Take(int sequence, tPacketHistory& record);
    size_t Size() const { return m_entries.size(); }
    void Clear() { m_entries.clear(); }

   private:
    std::vector<std::pair<int, tPacketHistory>> m_entries;
  };
  bool TakeRecord(int member, int sequence, tPacketHistory& record);

  std::map<int, HistoryList> m_packetHistory;
  bool m_enabled = false;
  bool m_loaded = false;
  uint32_t m_loadParameter = 0;
};
