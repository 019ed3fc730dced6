// NetBitStream: the bit writer and reader every multiplayer wire format is built with.
//
// Bit order: stream bit k is bit (7 - k mod 8) of byte k / 8: each byte fills from its
// most significant bit down. Multi-bit values go most significant bit first; WriteU32
// splits a value into bytes, least significant byte first (0xABC in 12 bits is the 8 bits
// of 0xBC, then the 4 bits of 0xA).
//
// Every bit after the write position is zero (writes merge with a bitwise or). Errors are
// sticky flags: once a write fails, every later write fails until SetRevertPoint, Revert
// or Reset; a failed write writes nothing. A failed read answers 0, sets the read-error
// flag and leaves the read position. Writers of formats take a revert point before a group
// of writes and Revert when the group overflowed:
//
//   stream.SetRevertPoint();
//   stream.WriteU32(sequence, 16);
//   ...
//   if (stream.HasWriteError()) stream.Revert();
//
// WriteByte always touches the byte after the current one, so it refuses unless more than
// 8 bits stay free: a byte-wise writer never fills the last byte of the buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class NetBitStream {
 public:
  enum { ERROR_READ = 1, ERROR_WRITE = 2 };

  explicit NetBitStream(uint32_t capacity);
  NetBitStream(const NetBitStream& other);
  NetBitStream& operator=(const NetBitStream& other);
  virtual ~NetBitStream();
  // The same object, or the same write position and the same written bytes.
  bool operator==(const NetBitStream& other) const;

  bool WriteBit(uint32_t value);
  bool WriteByte(uint32_t value, uint32_t bits);
  bool WriteU32(uint32_t value, uint32_t bits);
  bool WriteByteArray_BitSize(const void* source, uint32_t bits);
  bool WriteByteArray(const void* source, uint32_t bytes);
  // The length (cut to maximum unless it is 0, and to 255) in 8 bits, then the bytes.
  bool WriteString(const char* text, uint32_t maximum);
  bool WriteStream(const NetBitStream& other);

  uint32_t ReadBit();
  uint32_t ReadByte(uint32_t bits);
  uint32_t ReadU32(uint32_t bits);
  bool ReadByteArray_BitSize(void* destination, uint32_t bits);
  bool ReadByteArray(void* destination, uint32_t bytes);
  // An 8-bit length n, then n bytes; the text up to the first zero byte.
  std::string ReadString();
  // Steps over bits a reader refuses to keep; fails like a read when fewer are written.
  bool SkipBits(uint32_t bits);

  void SetRevertPoint();
  void Revert();
  void Reset();
  // Copies the written bytes (at most size) and answers how many were copied.
  uint32_t GetBuffer(void* destination, uint32_t size) const;
  // Puts bytes at the start of the buffer (at most the capacity) as written bits.
  void SetBuffer(const void* source, uint32_t length);

  const uint8_t* GetBufferPtr() const { return m_buffer.get(); }
  uint32_t GetCapacity() const { return m_capacity; }
  uint32_t GetReadPosition() const { return m_readPosition; }
  uint32_t GetWritePosition() const { return m_writePosition; }
  // Written bytes: the write position rounded up.
  uint32_t GetSizeBytes() const { return (m_writePosition + 7) / 8; }
  uint32_t GetFreeBits() const { return m_capacity * 8 - m_writePosition; }
  uint32_t GetUnreadBits() const { return m_writePosition > m_readPosition ? m_writePosition - m_readPosition : 0; }
  uint32_t GetErrorFlags() const { return m_errorFlags; }
  bool HasReadError() const { return (m_errorFlags & ERROR_READ) != 0; }
  bool HasWriteError() const { return (m_errorFlags & ERROR_WRITE) != 0; }
  bool HasError() const { return m_errorFlags != 0; }
  // Readers that refuse what they read (an overlong count) mark the stream as failed.
  void SetReadError() { m_errorFlags |= ERROR_READ; }

 private:
  bool FailWrite();
  uint32_t FailRead();
  void PutBits(uint32_t value, uint32_t bits);
  uint32_t TakeBits(uint32_t bits);
  void ZeroFrom(uint32_t bit);

  std::unique_ptr<uint8_t[]> m_buffer;
  uint32_t m_allocated = 0;
  uint32_t m_capacity = 0;
  uint32_t m_readPosition = 0;
  uint32_t m_writePosition = 0;
  uint32_t m_revertReadPosition = 0;
  uint32_t m_revertWritePosition = 0;
  uint32_t m_errorFlags = 0;
};

// A fixed set of streams of one capacity.
class NetBitStreamArray {
 public:
  NetBitStreamArray(int count, uint32_t capacity);
  ~NetBitStreamArray();
  NetBitStreamArray(const NetBitStreamArray&) = delete;
  NetBitStreamArray& operator=(const NetBitStreamArray&) = delete;

  NetBitStream* GetStream(int index);
  int GetCount() const { return m_count; }
  void ClearAllStreams();
  // Appends every stream, in index order, to the destination.
  void CopyAllStreams(NetBitStream& destination);

 private:
  int m_count;
  std::vector<std::unique_ptr<NetBitStream>> m_streams;
};

// The writes every replicated member makes, inline: they run per member per packet.
inline bool NetBitStream::WriteBit(uint32_t value) {
  if (HasWriteError() || m_writePosition >= m_capacity * 8) return FailWrite();
  if (value != 0) m_buffer[m_writePosition / 8] |= static_cast<uint8_t>(0x80u >> (m_writePosition % 8));
  ++m_writePosition;
  return true;
}

inline bool NetBitStream::WriteU32(uint32_t value, uint32_t bits) {
  if (HasWriteError() || bits > 32) return FailWrite();
  if (bits == 0) return true;
  // The chunk loop of WriteByte fails at its last chunk if at all: check that one first,
  // so a failing WriteU32 writes nothing.
  const uint32_t chunks = (bits + 7) / 8;
  const uint32_t lastStart = m_writePosition + 8 * (chunks - 1);
  const uint32_t lastBits = bits - 8 * (chunks - 1);
  if (lastStart > m_capacity * 8) return FailWrite();
  const uint32_t lastFree = m_capacity * 8 - lastStart;
  if (lastFree < lastBits || lastFree <= 8) return FailWrite();
  // The chunks in stream order, first chunk highest, merged in one pass.
  uint64_t sequence = 0;
  if (bits == 32) {
    sequence = __builtin_bswap32(value);  // whole bytes: the little-endian byte order
  } else {
    for (uint32_t i = 0; i < chunks; ++i) {
      const uint32_t count = bits - 8 * i < 8 ? bits - 8 * i : 8;
      sequence = (sequence << count) | ((value >> (8 * i)) & ((1u << count) - 1));
    }
  }
  const uint32_t offset = m_writePosition % 8;
  uint8_t* to = m_buffer.get() + m_writePosition / 8;
  const uint64_t window = sequence << (64 - offset - bits);
  const uint32_t touched = (offset + bits + 7) / 8;
  for (uint32_t b = 0; b < touched; ++b) to[b] |= static_cast<uint8_t>(window >> (56 - 8 * b));
  m_writePosition += bits;
  return true;
}
