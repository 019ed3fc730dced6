// A fixed array of replicated structures sent as one field: 1 bit saying whether any entry
// has data for the destination, then the entries in index order, stopping after the first
// that wrote data (the others follow in later packets). Readers mirror that: they load, or
// erase, entries until one had data.
#pragma once

#include "net/core/NetStruct.h"

template <typename T, unsigned N>
class NetStructArray {
 public:
  virtual bool HasDataToSend(int member) {
    for (T& entry : m_entries) {
      if (entry.HasDataToSend(member)) return true;
    }
    return false;
  }
  // True when an entry wrote data.
  virtual bool Serialize(NetBitStream& stream, int member, int sequence) {
    if (!HasDataToSend(member)) {
      stream.WriteBit(0);
      return false;
    }
    stream.WriteBit(1);
    for (T& entry : m_entries) {
      if (entry.Serialize(stream, member, sequence) != NetStruct::SERIALIZE_NOTHING) return true;
      if (stream.HasError()) break;
    }
    return false;
  }
  // True when an entry loaded data.
  virtual bool Load(NetBitStream& stream, int sender, int sequence) {
    if (stream.ReadBit() == 0) return false;
    for (T& entry : m_entries) {
      if (entry.Load(stream, sender, static_cast<uint32_t>(sequence)) != NetStruct::LOAD_NOTHING) return true;
      if (stream.HasReadError()) break;
    }
    return false;
  }
  // Consumes what Serialize wrote: entries up to the first one that carried data.
  virtual void Erase(NetBitStream& stream) {
    if (stream.ReadBit() == 0) return;
    for (T& entry : m_entries) {
      const uint32_t before = stream.GetReadPosition();
      entry.Erase(stream);
      if (stream.GetReadPosition() - before > 1 || stream.HasReadError()) return;
    }
  }
  virtual void ProcessAcknowledgedPacket(int member, int sequence) {
    for (T& entry : m_entries) entry.ProcessAcknowledgedPacket(member, sequence);
  }
  virtual void ProcessLostPacket(int member, int sequence) {
    for (T& entry : m_entries) entry.ProcessLostPacket(member, sequence);
  }
  virtual ~NetStructArray() = default;

  T& operator[](unsigned index) { return m_entries[index]; }
  const T& operator[](unsigned index) const { return m_entries[index]; }
  static constexpr unsigned Size() { return N; }

 private:
  T m_entries[N];
};
