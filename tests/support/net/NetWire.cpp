/*
 * Builds expected wire data as a list of single bits, so fields need not start on a byte boundary.
 * Every writer ends in Bit, which appends to m_bits, and returns the object so that calls can be
 * chained in wire order. Packed turns the finished list into bytes and leaves it unchanged.
 */
#include "NetWire.h"

#include <cstring>

NetWire& NetWire::Bit(bool value) {
  m_bits.push_back(value);
  return *this;
}

NetWire& NetWire::Bits(uint32_t value, unsigned count) {
  for (unsigned i = count; i > 0; --i) Bit((value >> (i - 1)) & 1u);
  return *this;
}

// The last chunk takes only the bits that remain: 0x123 in 12 bits is 0x23 in eight bits, then
// 0001.
NetWire& NetWire::U32(uint32_t value, unsigned count) {
  for (unsigned done = 0; done < count; done += 8) {
    const unsigned chunk = count - done < 8 ? count - done : 8;
    Bits((value >> done) & 0xFFu, chunk);
  }
  return *this;
}

NetWire& NetWire::Bytes(const void* data, size_t count) {
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < count; ++i) Bits(bytes[i], 8);
  return *this;
}

NetWire& NetWire::String(const std::string& text, unsigned maximum) {
  size_t length = text.size();
  // A maximum of 0 means no limit; otherwise the text is cut and the length byte counts what is
  // left.
  if (maximum != 0 && length > maximum) length = maximum;
  Bits(static_cast<uint32_t>(length), 8);
  return Bytes(text.data(), length);
}

NetWire& NetWire::LittleEndian32(uint32_t word) {
  const uint8_t bytes[4] = {uint8_t(word), uint8_t(word >> 8), uint8_t(word >> 16), uint8_t(word >> 24)};
  return Bytes(bytes, 4);
}

NetWire& NetWire::FloatMember(float value) {
  // Copies the float's bit pattern instead of converting its value: 1.0f is 0x3F800000, sent as
  // the bytes 00 00 80 3F.
  uint32_t pattern;
  std::memcpy(&pattern, &value, sizeof pattern);
  Bit(true);
  return U32(pattern, 32);
}

// Sign and magnitude, with the sign last: -5 in width 8 is the changed bit 1, the seven bits
// 0000101, then 1. Negating in 64 bits avoids overflow for the smallest int32_t.
NetWire& NetWire::IntMember(int32_t value, unsigned width) {
  const int64_t wide = value;
  const uint64_t magnitude = wide < 0 ? static_cast<uint64_t>(-wide) : static_cast<uint64_t>(wide);
  Bit(true);
  U32(static_cast<uint32_t>(magnitude & ((uint64_t(1) << (width - 1)) - 1)), width - 1);
  return Bit(value < 0);
}

NetWire& NetWire::UIntMember(uint32_t value, unsigned width) {
  Bit(true);
  return U32(value, width);
}

NetWire& NetWire::ByteArrayMember(const std::vector<uint8_t>& bytes) {
  Bit(true);
  U32(static_cast<uint32_t>(bytes.size()), 16);
  return Bytes(bytes.data(), bytes.size());
}

NetWire& NetWire::StringMember(const std::string& text, unsigned maximum) {
  Bit(true);
  return String(text, maximum);
}

NetWire& NetWire::RoomAttributes(const int32_t (&ints)[8], const std::vector<uint8_t> (&bins)[5], uint32_t intMask,
                                 uint32_t binMask) {
  Bit(true);
  // Each integer takes 33 bits: the changed bit, 31 of magnitude and the sign.
  for (int32_t value : ints) IntMember(value, 32);
  for (const auto& bytes : bins) ByteArrayMember(bytes);
  UIntMember(intMask, 8);
  return UIntMember(binMask, 5);
}

NetWire& NetWire::Message(uint8_t typeId, int32_t serial, uint32_t destination, int32_t sender,
                          const std::vector<uint8_t>& payload) {
  // The type id goes out twice, as this byte and as the last header word, so 17 bytes precede the
  // payload.
  Bits(typeId, 8);
  LittleEndian32(static_cast<uint32_t>(serial));
  LittleEndian32(destination);
  LittleEndian32(static_cast<uint32_t>(sender));
  LittleEndian32(typeId);
  return Bytes(payload.data(), payload.size());
}

std::vector<uint8_t> NetWire::Packed() const {
  // Rounds up to whole bytes: 9 bits need 2 bytes, and bit 8 lands in the top bit of the second.
  std::vector<uint8_t> bytes((m_bits.size() + 7) / 8, 0);
  for (size_t k = 0; k < m_bits.size(); ++k) {
    if (m_bits[k]) bytes[k / 8] |= static_cast<uint8_t>(1u << (7 - k % 8));
  }
  return bytes;
}
