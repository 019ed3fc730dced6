// One member of a replicated structure (NetStruct.h): a typed value with its bit width, the
// change number it last changed at, and per destination member whether its current value
// was sent and acknowledged (bits of 32-bit member masks).
//
// On the wire a one-bit member is its bit; any other member is a changed bit and, when it
// is 1, the value: the changed bit says whether the value is in this packet.
#pragma once

#include "net/core/NetBitStream.h"

#include <cstdint>

class NetStructMember {
 public:
  explicit NetStructMember(uint32_t width) : m_width(width) {}

  // Consumes the member's bits without keeping the value (its change marks stay).
  virtual void Erase(NetBitStream& stream) = 0;
  // The value alone, without the changed bit.
  virtual void Write(NetBitStream& stream) = 0;
  virtual void Read(NetBitStream& stream) = 0;
  virtual void PostLoad(uint32_t) {}
  virtual uint32_t GetSizeBits() const { return m_width; }
  virtual ~NetStructMember() = default;

  // Marks the current value as new: sent to and acknowledged by the owner only.
  void SetChanged();
  void SetAcked();
  void SetAcked(uint32_t mask);
  // Acknowledged by mask when the value has not changed since the packet's stamp.
  bool AcknowledgeChange(uint32_t mask, uint64_t stamp);
  // Sets or clears the mask in the sent mask when the value is older than the stamp;
  // true when it did.
  bool SetSentFlag(uint32_t mask, bool set, uint64_t stamp);
  // Trims both masks to the room, then true when none of the destination's bits is sent.
  bool HasDataToSend(uint32_t roomMask, uint32_t destinationMask);
  bool AreChangesAcknowledgedBy(uint32_t mask) const;
  bool AreChangesAcknowledged() const;
  // The changed flag, cleared by the call.
  bool IsChanged();
  static int32_t GetFrameTime();

  // Writes the member for a destination; true when its value went into the stream.
  bool Serialize(NetBitStream& stream, uint32_t destinationMask);
  // Reads what Serialize wrote; true when a value was in the stream.
  bool Load(NetBitStream& stream);

  bool IsOneBit() const { return m_width == 1; }
  uint64_t GetChangeNumber() const { return m_changeNumber; }
  uint32_t GetAcknowledgedMask() const { return m_acknowledgedMask; }
  uint32_t GetSentMask() const { return m_sentMask; }
  uint32_t GetOwnerMask() const { return m_ownerMask; }
  void SetOwnerMask(uint32_t mask) { m_ownerMask = mask; }

 private:
  uint32_t m_width;
  uint64_t m_changeNumber = 0;
  uint32_t m_acknowledgedMask = 0xFFFFFFFFu;
  uint32_t m_sentMask = 0xFFFFFFFFu;
  uint32_t m_ownerMask = 0;
  bool m_changed = false;
};

// The per-member steps of every packet, inline: they run for each member of each packet.
inline void NetStructMember::SetAcked() { m_sentMask = m_acknowledgedMask = 0xFFFFFFFFu; }

inline void NetStructMember::SetAcked(uint32_t mask) {
  m_sentMask |= mask;
  m_acknowledgedMask |= mask;
}

inline bool NetStructMember::AcknowledgeChange(uint32_t mask, uint64_t stamp) {
  if (m_changeNumber >= stamp) return false;
  SetAcked(mask);
  return true;
}

inline bool NetStructMember::SetSentFlag(uint32_t mask, bool set, uint64_t stamp) {
  if (m_changeNumber >= stamp) return false;
  if (set) {
    m_sentMask |= mask;
  } else {
    m_sentMask &= ~mask;
  }
  return true;
}

inline bool NetStructMember::HasDataToSend(uint32_t roomMask, uint32_t destinationMask) {
  m_sentMask &= roomMask;
  m_acknowledgedMask &= roomMask;
  return (m_sentMask & destinationMask) == 0;
}

inline bool NetStructMember::Serialize(NetBitStream& stream, uint32_t destinationMask) {
  if (IsOneBit()) {
    Write(stream);
    return true;
  }
  if ((m_sentMask & destinationMask) != 0) {
    stream.WriteBit(0);
    return false;
  }
  stream.WriteBit(1);
  Write(stream);
  return true;
}

inline bool NetStructMember::Load(NetBitStream& stream) {
  if (IsOneBit()) {
    Read(stream);
    return true;
  }
  if (stream.ReadBit() == 0) return false;
  Read(stream);
  return true;
}

// A member holding a value of type T; SetValue marks it changed only when the value differs.
template <typename T>
class NetStructMemberType : public NetStructMember {
 public:
  explicit NetStructMemberType(uint32_t width) : NetStructMember(width), m_value() {}

  void Erase(NetBitStream& stream) override {
    const T saved = m_value;
    Load(stream);
    m_value = saved;
  }
  ~NetStructMemberType() override = default;
  virtual void SetValue(const T& value) {
    if (value == m_value) return;
    m_value = value;
    SetChanged();
  }
  virtual bool TestValue(const T&) const { return true; }
  virtual const T& GetValue() const { return m_value; }

 protected:
  T m_value;
};
