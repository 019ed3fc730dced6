// NetWire: the multiplayer wire formats written from their tables, bit by bit, for tests
// to compare the library's bytes with. It shares no code with the library's readers or
// writers.
//
// Bit order: bit k of the stream is bit 7 - k mod 8 of byte k / 8. Fields are written most
// significant bit first; U32 fields in bytes, least significant byte first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class NetWire {
 public:
  // Raw fields.
  NetWire& Bit(bool value);
  NetWire& Bits(uint32_t value, unsigned count);  // most significant of the count first
  NetWire& U32(uint32_t value, unsigned count);   // 8-bit chunks, least significant first
  NetWire& Bytes(const void* data, size_t count);
  NetWire& String(const std::string& text, unsigned maximum);
  NetWire& LittleEndian32(uint32_t word);

  // Replicated structure members (multi-bit members: the changed bit, then the value).
  NetWire& Absent() { return Bit(false); }
  NetWire& BoolMember(bool value) { return Bit(value); }
  NetWire& FloatMember(float value);
  NetWire& IntMember(int32_t value, unsigned width);
  NetWire& UIntMember(uint32_t value, unsigned width);
  NetWire& ByteArrayMember(const std::vector<uint8_t>& bytes);
  NetWire& StringMember(const std::string& text, unsigned maximum);

  // A whole-set room attribute serialization: bit 1, the eight integers, the five byte
  // strings, the integer mask in 8 bits and the byte-string mask in 5.
  NetWire& RoomAttributes(const int32_t (&ints)[8], const std::vector<uint8_t> (&bins)[5], uint32_t intMask,
                          uint32_t binMask);

  // A message: the 8-bit type id, the four header words little-endian, the payload.
  NetWire& Message(uint8_t typeId, int32_t serial, uint32_t destination, int32_t sender,
                   const std::vector<uint8_t>& payload);

  size_t BitCount() const { return m_bits.size(); }
  // The bits packed into bytes, the last byte padded with zero bits.
  std::vector<uint8_t> Packed() const;
  const std::vector<bool>& BitList() const { return m_bits; }

 private:
  std::vector<bool> m_bits;
};
