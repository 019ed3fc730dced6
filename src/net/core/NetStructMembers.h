// The member types of replicated structures and their wire values (after the changed bit):
//
//   NetStructBool           1 bit, no changed bit
//   NetStructFloat          the IEEE 754 single bit pattern in 32 bits
//   NetStructInt<N>         the magnitude in N - 1 bits, then 1 when negative (N = 6 ... 32)
//   NetStructUInt<N>        the value in N bits
//   NetStructString<N>      an 8-bit length below N, then the bytes
//   NetStructByteArray<N>   a 16-bit count up to N, then the bytes
//   NetStructNetworkId      32-bit kind flags, then the flagged parts (8-byte UDP and TCP
//                           parts, 32-bit Bluetooth peer ids)
//
// A reader keeps the stored value when the stream holds no valid value for it: a read that
// failed, a count above N or a string of N bytes or more. For the last two it steps over
// exactly the bytes the count names and sets the stream's read-error flag; the callers drop
// what such a stream carried.
#pragma once

#include "net/core/NetStructMember.h"
#include "net/core/NetworkId.h"

#include <android/log.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

class NetStructBool : public NetStructMemberType<bool> {
 public:
  explicit NetStructBool(bool initial = false) : NetStructMemberType<bool>(1) { SetValue(initial); }
  void Write(NetBitStream& stream) override { stream.WriteBit(m_value ? 1 : 0); }
  void Read(NetBitStream& stream) override {
    const uint32_t bit = stream.ReadBit();
    if (!stream.HasReadError()) SetValue(bit != 0);
  }
};

class NetStructFloat : public NetStructMemberType<float> {
 public:
  explicit NetStructFloat(float initial = 0.0f) : NetStructMemberType<float>(32) { SetValue(initial); }
  void Write(NetBitStream& stream) override {
    uint32_t bits;
    std::memcpy(&bits, &m_value, sizeof bits);
    stream.WriteU32(bits, 32);
  }
  void Read(NetBitStream& stream) override {
    const uint32_t bits = stream.ReadU32(32);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    if (!stream.HasReadError()) SetValue(value);
  }
};

template <unsigned N>
class NetStructInt : public NetStructMemberType<int32_t> {
  static_assert(N >= 2 && N <= 32, "a sign and at least one magnitude bit");

 public:
  explicit NetStructInt(int32_t initial = 0) : NetStructMemberType<int32_t>(N) { SetValue(initial); }
  bool TestValue(const int32_t& value) const override { return N == 32 || Magnitude(value) < (1u << (N - 1)); }
  void Write(NetBitStream& stream) override {
    stream.WriteU32(Magnitude(m_value), N - 1);
    stream.WriteBit(m_value < 0 ? 1 : 0);
  }
  void Read(NetBitStream& stream) override {
    const uint32_t magnitude = stream.ReadU32(N - 1);
    const bool negative = stream.ReadBit() != 0;
    const int64_t value = negative ? -int64_t(magnitude) : int64_t(magnitude);
    if (!stream.HasReadError()) SetValue(static_cast<int32_t>(value));
  }

 private:
  static uint32_t Magnitude(int32_t value) {
    return value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  }
};

template <unsigned N>
class NetStructUInt : public NetStructMemberType<uint32_t> {
  static_assert(N >= 1 && N < 32, "a field narrower than a word");

 public:
  explicit NetStructUInt(uint32_t initial = 0) : NetStructMemberType<uint32_t>(N) { SetValue(initial); }
  bool TestValue(const uint32_t& value) const override { return value < (1u << N); }
  void Write(NetBitStream& stream) override { stream.WriteU32(m_value, N); }
  void Read(NetBitStream& stream) override {
    const uint32_t value = stream.ReadU32(N);
    if (!stream.HasReadError()) SetValue(value);
  }
};

// Holds fewer than N bytes, the most its 8-bit length and its readers accept.
template <unsigned N>
class NetStructString : public NetStructMemberType<std::string> {
  static_assert(N >= 1 && N <= 256, "an 8-bit length");

 public:
  explicit NetStructString(const char* initial = "") : NetStructMemberType<std::string>(8 * N) {
    SetValue(std::string(initial != nullptr ? initial : ""));
  }
  void SetValue(const std::string& value) override {
    const size_t end = value.find('\0');
    std::string text = value.substr(0, end == std::string::npos ? value.size() : end);
    if (text.size() >= N) text.resize(N - 1);
    NetStructMemberType<std::string>::SetValue(text);
  }
  bool TestValue(const std::string& value) const override { return value.size() < N; }
  void Write(NetBitStream& stream) override { stream.WriteString(m_value.c_str(), N); }
  void Read(NetBitStream& stream) override {
    const uint32_t length = stream.ReadByte(8);
    if (stream.HasReadError()) return;
    if (length >= N) {
      stream.SkipBits(length * 8);
      stream.SetReadError();
      return;
    }
    char text[257] = {};
    if (!stream.ReadByteArray(text, length) || stream.HasReadError()) return;
    SetValue(std::string(text));
  }
};

template <unsigned N>
class NetStructByteArray : public NetStructMember {
  static_assert(N >= 1 && N <= 65535, "a 16-bit count");

 public:
  NetStructByteArray() : NetStructMember(8 * N) {}

  void Erase(NetBitStream& stream) override {
    const std::array<uint8_t, N> saved = m_data;
    const uint32_t savedSize = m_size;
    Load(stream);
    m_data = saved;
    m_size = savedSize;
  }
  void Write(NetBitStream& stream) override {
    stream.WriteU32(m_size, 16);
    stream.WriteByteArray(m_data.data(), m_size);
  }
  void Read(NetBitStream& stream) override {
    const uint32_t count = stream.ReadU32(16);
    if (stream.HasReadError()) return;
    if (count > N) {
      stream.SkipBits(count * 8);
      stream.SetReadError();
      return;
    }
    std::array<uint8_t, N> bytes;
    if (!stream.ReadByteArray(bytes.data(), count) || stream.HasReadError()) return;
    SetBuffer(bytes.data(), count);
  }

  // Stores a copy of size bytes (more than N are refused); marks the member changed when
  // the bytes differ.
  bool SetBuffer(const void* data, uint32_t size) {
    if (size > N || (data == nullptr && size > 0)) {
      __android_log_print(ANDROID_LOG_WARN, "Net", "byte array of %u bytes refused: it holds at most %u", size, N);
      return false;
    }
    if (size == m_size && (size == 0 || std::memcmp(m_data.data(), data, size) == 0)) return true;
    if (size > 0) std::memcpy(m_data.data(), data, size);
    m_size = size;
    SetChanged();
    return true;
  }
  // Copies at most size bytes and answers how many were copied.
  uint32_t GetBuffer(void* destination, uint32_t size) const {
    const uint32_t count = m_size < size ? m_size : size;
    if (destination != nullptr && count > 0) std::memcpy(destination, m_data.data(), count);
    return destination != nullptr ? count : 0;
  }
  const uint8_t* GetBufferPtr() const { return m_data.data(); }
  uint32_t GetBufferSize() const { return m_size; }
  uint32_t GetMaxBufferSize() const { return N; }

 private:
  std::array<uint8_t, N> m_data{};
  uint32_t m_size = 0;
};

// Replaced (and marked changed) only when the new id does not match the stored one.
class NetStructNetworkId : public NetStructMemberType<CNetworkId> {
 public:
  // The widest wire value: flags, both 8-byte address parts and both peer ids.
  enum { WIDTH = 32 + 64 + 64 + 32 + 32 };

  NetStructNetworkId() : NetStructMemberType<CNetworkId>(WIDTH) {}
  void SetValue(const CNetworkId& value) override;
  void Write(NetBitStream& stream) override;
  void Read(NetBitStream& stream) override;
};
