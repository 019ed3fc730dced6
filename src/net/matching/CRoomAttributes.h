// CRoomAttributes: the typed attributes of a room (8 integers, 5 byte strings of up to 256
// bytes), held as a replicated structure of 15 members in wire order:
//
//   1-8    integer attributes 0-7       NetStructInt<32>
//   9-13   byte-string attributes 0-4   NetStructByteArray<256>
//   14     integer-attribute mask       NetStructUInt<8>
//   15     byte-string-attribute mask   NetStructUInt<5>
//
// An attribute is present only when its mask bit is set. The server replicates the
// current room's attributes in packet slot 0; room announcements and lobby messages carry
// a whole-set serialization (Serialize with sections: 1 integers, 2 byte string 0, 4 byte
// strings 3 and 4, 8 byte strings 1 and 2). Readers of whole sets store nothing from a
// stream with an error and report it, so the caller drops the announcement.
#pragma once

#include "net/core/NetBitStream.h"
#include "net/core/NetStruct.h"
#include "net/core/NetStructMembers.h"

#include <cstdint>

enum tROOM_ATTRIBUTES_INT : int {
  ROOM_ATTRIBUTES_INT_0 = 0,
  ROOM_ATTRIBUTES_INT_1,
  ROOM_ATTRIBUTES_INT_2,
  ROOM_ATTRIBUTES_INT_3,
  ROOM_ATTRIBUTES_INT_4,
  ROOM_ATTRIBUTES_INT_5,
  ROOM_ATTRIBUTES_INT_6,
  ROOM_ATTRIBUTES_INT_7,
  ROOM_ATTRIBUTES_INT_COUNT
};

enum tROOM_ATTRIBUTES_BIN : int {
  ROOM_ATTRIBUTES_BIN_0 = 0,
  ROOM_ATTRIBUTES_BIN_1,
  ROOM_ATTRIBUTES_BIN_2,
  ROOM_ATTRIBUTES_BIN_3,
  ROOM_ATTRIBUTES_BIN_4,
  ROOM_ATTRIBUTES_BIN_COUNT
};

class CRoomAttributes {
 public:
  enum { MAX_BIN_SIZE = 256, CHAR_BUFFER_SIZE = 2048 };
  static constexpr int GAME_TAG = static_cast<int>(0xB000BEE5u);
  enum { SECTION_INTS = 1, SECTION_BIN_0 = 2, SECTION_BIN_3_4 = 4, SECTION_BIN_1_2 = 8, SECTION_ALL = 15 };

  class NetRoomAttributes : public NetStruct {
   public:
    NetRoomAttributes();
    // Copies the attributes the sections carry (masks trimmed to them).
    void Copy(const NetRoomAttributes& source, unsigned sections);
    // Every member's value, present or not.
    void AssignAll(const NetRoomAttributes& source);

    NetStructInt<32u> m_int[ROOM_ATTRIBUTES_INT_COUNT];
    NetStructByteArray<256u> m_bin[ROOM_ATTRIBUTES_BIN_COUNT];
    NetStructUInt<8u> m_intMask;
    NetStructUInt<5u> m_binMask;
  };

  CRoomAttributes();
  CRoomAttributes(const CRoomAttributes& other);
  CRoomAttributes& operator=(const CRoomAttributes& other);
  void Copy(const CRoomAttributes& other);

  // Virtual operations in slot order.
  virtual ~CRoomAttributes();
  virtual void SetAttributeInt(tROOM_ATTRIBUTES_INT attribute, int value);
  // Refuses (log line, attribute unchanged) more than 256 bytes.
  virtual bool SetAttributeBin(tROOM_ATTRIBUTES_BIN attribute, const void* data, unsigned int length);
  virtual void Clear();
  virtual bool HasChanged();
  virtual void Resend();
  virtual void Reload() {}

  void EraseAttributeInt(tROOM_ATTRIBUTES_INT attribute);
  void EraseAttributeBin(tROOM_ATTRIBUTES_BIN attribute);
  bool IsAttibuteActive(tROOM_ATTRIBUTES_INT attribute) const;
  bool IsAttibuteActive(tROOM_ATTRIBUTES_BIN attribute) const;
  int GetAttributeInt(tROOM_ATTRIBUTES_INT attribute) const;
  // Copies at most size bytes and answers how many were copied.
  unsigned int GetAttributeBin(tROOM_ATTRIBUTES_BIN attribute, void* buffer, unsigned int size) const;
  unsigned int GetAttributeBinSize(tROOM_ATTRIBUTES_BIN attribute) const;
  static unsigned int GetMaxBufferSize(tROOM_ATTRIBUTES_BIN attribute);
  bool AreChangesAcknowledged();

  // Packet slot 0: replicated by the server only.
  bool Serialize(int member, int sequence, NetBitStream& stream);
  int Unserialize(int member, NetBitStream& stream);
  void ProcessAcknowledgedPacket(int member, int sequence);
  void ProcessLostPacket(int member, int sequence);

  // Whole-set forms: a 1 bit and all 15 members, each with its changed bit.
  bool Serialize(NetBitStream& stream, unsigned sections);
  // Into a 2048-byte stream whose bytes are copied (at most length); the bytes copied.
  unsigned int Serialize(char* buffer, unsigned int length, unsigned sections);
  // True when a whole set was read without a stream error; nothing is stored otherwise.
  bool Unserialize(NetBitStream& stream);
  bool Unserialize(const char* data, unsigned int length);

  const NetRoomAttributes& GetNetStruct() const { return m_attributes; }
  NetRoomAttributes& GetNetStruct() { return m_attributes; }

 private:
  NetRoomAttributes m_attributes;
};
