/*
 * Packs values into a byte buffer at bit granularity and takes them out again, with separate read
 * and write positions over the same bytes. Writers check the error flag and the free space first,
 * then merge bits at the write position; most readers check the unread bits and then advance the
 * read position. Short values go through a two-byte window, while arrays use memcpy when the
 * position is byte aligned and shifting copies otherwise. Those merges need zeros after the write
 * position, so whatever shortens or replaces the content also clears the tail. NetBitStreamArray
 * owns several such streams and can join them into one.
 */
#include "net/core/NetBitStream.h"

#include <cstring>

namespace {

// Keeps the first `bits` bits of a byte in stream order, for 0 to 8: 3 gives 0xE0, 0 gives 0.
uint8_t LeadingMask(uint32_t bits) { return static_cast<uint8_t>(0xFFu << (8 - bits)); }

// Puts the first byte in the top eight bits, so shifting the word moves bits in stream order.
// memcpy allows any address; the swap presumes a little-endian processor.
uint64_t LoadBigEndian64(const uint8_t* bytes) {
  uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return __builtin_bswap64(word);
}

void StoreBigEndian64(uint8_t* bytes, uint64_t word) {
  word = __builtin_bswap64(word);
  std::memcpy(bytes, &word, sizeof word);
}

// Ors n source bits (from source bit 0) into the destination from bit offset a of d[0]
// (0 < a < 8). The destination's bits after its top a bits are zero.
void CopyIntoUnaligned(uint8_t* d, uint32_t a, const uint8_t* source, uint32_t bits) {
  const uint32_t full = bits / 8;
  const uint32_t rest = bits % 8;
  // The carry holds the bits already settled for the next output byte, at first the a bits written
  // earlier. With a = 3, d[0] = 0xA0 and one source byte 0xFF, d[0] becomes 0xBF and the carry
  // 0xE0 lands in d[1].
  uint8_t carry = d[0];
  uint32_t j = 0;
  for (; j + 8 <= full; j += 8) {
    const uint64_t word = LoadBigEndian64(source + j);
    StoreBigEndian64(d + j, (static_cast<uint64_t>(carry) << 56) | (word >> a));
    // The low a bits of the word's last byte did not fit; they open the next output byte.
    carry = static_cast<uint8_t>(word << (8 - a));
  }
  for (; j < full; ++j) {
    d[j] = static_cast<uint8_t>(carry | (source[j] >> a));
    carry = static_cast<uint8_t>(source[j] << (8 - a));
  }
  if (rest == 0) {
    if (full > 0) d[full] = carry;
    return;
  }
  const uint8_t last = static_cast<uint8_t>(source[full] & LeadingMask(rest));
  d[full] = static_cast<uint8_t>(carry | (last >> a));
  // The second byte is touched only when bits spill into it. With a = 6 and rest = 2 the copy ends
  // exactly on a byte boundary, and d[full + 1] could lie past the buffer.
  if (a + rest > 8) d[full + 1] = static_cast<uint8_t>(last << (8 - a));
}

// Reads n bits starting at bit offset a of s[0] (0 < a < 8) into the destination from its
// bit 0. `end` is one past the last byte of the buffer.
void CopyOutUnaligned(uint8_t* destination, const uint8_t* s, const uint8_t* end, uint32_t a, uint32_t bits) {
  const uint32_t full = bits / 8;
  const uint32_t rest = bits % 8;
  uint32_t i = 0;
  for (; i + 8 <= full; i += 8) {
    const uint64_t word = LoadBigEndian64(s + i);
    // Eight output bytes need nine input bytes, because the last a bits come from s[i + 8]. That
    // byte holds requested bits, so it lies within what the caller has checked.
    StoreBigEndian64(destination + i, (word << a) | (s[i + 8] >> (8 - a)));
  }
  for (; i < full; ++i) destination[i] = static_cast<uint8_t>((s[i] << a) | (s[i + 1] >> (8 - a)));
  if (rest == 0) return;
  // Whatever bits follow in the stream stay in the last byte, as the aligned read does not.
  const uint8_t next = s + full + 1 < end ? s[full + 1] : 0;
  destination[full] = static_cast<uint8_t>((s[full] << a) | (next >> (8 - a)));
}

}  // namespace

// Capacity counts bytes. The trailing parentheses zero the buffer, which the or-merging writes
// depend on.
NetBitStream::NetBitStream(uint32_t capacity)
    : m_buffer(new uint8_t[capacity]()), m_allocated(capacity), m_capacity(capacity) {}

// Copies the whole capacity and both positions. Error flags and revert positions are not taken
// over: the copy starts with no error and a revert point at 0.
NetBitStream::NetBitStream(const NetBitStream& other)
    : m_buffer(new uint8_t[other.m_capacity]()),
      m_allocated(other.m_capacity),
      m_capacity(other.m_capacity),
      m_readPosition(other.m_readPosition),
      m_writePosition(other.m_writePosition) {
  if (m_capacity > 0) std::memcpy(m_buffer.get(), other.m_buffer.get(), m_capacity);
}

NetBitStream& NetBitStream::operator=(const NetBitStream& other) {
  if (this == &other) return *this;
  // The buffer is replaced only when too small, so m_allocated may exceed m_capacity afterwards. A
  // reused buffer is cleared over its full allocation, so no old bits remain if a later assignment
  // raises the capacity again.
  if (m_allocated < other.m_capacity) {
    m_buffer.reset(new uint8_t[other.m_capacity]());
    m_allocated = other.m_capacity;
  } else if (m_allocated > 0) {
    std::memset(m_buffer.get(), 0, m_allocated);
  }
  m_capacity = other.m_capacity;
  if (m_capacity > 0) std::memcpy(m_buffer.get(), other.m_buffer.get(), m_capacity);
  m_readPosition = other.m_readPosition;
  m_writePosition = other.m_writePosition;
  return *this;
}

NetBitStream::~NetBitStream() = default;

// Whole bytes can be compared although the last may be partly used, because its unused bits are
// zero. Capacity, read position and error flags do not count.
bool NetBitStream::operator==(const NetBitStream& other) const {
  if (this == &other) return true;
  if (m_writePosition != other.m_writePosition) return false;
  const uint32_t bytes = GetSizeBytes();
  return bytes == 0 || std::memcmp(m_buffer.get(), other.m_buffer.get(), bytes) == 0;
}

bool NetBitStream::FailWrite() {
  m_errorFlags |= ERROR_WRITE;
  return false;
}

uint32_t NetBitStream::FailRead() {
  m_errorFlags |= ERROR_READ;
  return 0;
}


// Callers have checked that the byte after the current one exists.
void NetBitStream::PutBits(uint32_t value, uint32_t bits) {
  if (bits == 0) return;
  const uint32_t index = m_writePosition / 8;
  const uint32_t offset = m_writePosition % 8;
  const uint32_t window = (value & ((1u << bits) - 1)) << (16 - offset - bits);
  m_buffer[index] |= static_cast<uint8_t>(window >> 8);
  m_buffer[index + 1] |= static_cast<uint8_t>(window);
  m_writePosition += bits;
}

bool NetBitStream::WriteByte(uint32_t value, uint32_t bits) {
  if (HasWriteError() || bits > 8) return FailWrite();
  const uint32_t free = GetFreeBits();
  // More than 8 free bits guarantee that PutBits has its second byte. With a capacity of 2,
  // position 7 leaves 9 bits and passes, while position 8 leaves 8 and is refused.
  if (free < bits || free <= 8) return FailWrite();
  PutBits(value, bits);
  return true;
}


// Space is checked before the source, and zero bits succeed even with a null source. Unlike
// WriteByte, this may fill the buffer to its last bit.
bool NetBitStream::WriteByteArray_BitSize(const void* source, uint32_t bits) {
  if (HasWriteError() || GetFreeBits() < bits) return FailWrite();
  if (bits == 0) return true;
  if (source == nullptr) return FailWrite();
  const uint8_t* from = static_cast<const uint8_t*>(source);
  uint8_t* to = m_buffer.get() + m_writePosition / 8;
  const uint32_t offset = m_writePosition % 8;
  if (offset == 0) {
    std::memcpy(to, from, bits / 8);
    // Source bits beyond the count must not reach the buffer, or the next write would be merged
    // with them. For 12 bits, a second byte 0xAB is stored as 0xA0.
    if (bits % 8 != 0) to[bits / 8] = static_cast<uint8_t>(from[bits / 8] & LeadingMask(bits % 8));
  } else {
    CopyIntoUnaligned(to, offset, from, bits);
  }
  m_writePosition += bits;
  return true;
}

bool NetBitStream::WriteByteArray(const void* source, uint32_t bytes) {
  // Without this limit the multiplication by 8 could wrap: 536870912 bytes would become 0 bits and
  // count as a success.
  if (bytes > (UINT32_MAX / 8)) return FailWrite();
  return WriteByteArray_BitSize(source, bytes * 8);
}

// Null is sent as an empty text. A text of 300 characters goes out as length 16 with a maximum of
// 16, and as length 255 with a maximum of 0.
bool NetBitStream::WriteString(const char* text, uint32_t maximum) {
  if (text == nullptr) text = "";
  size_t length = std::strlen(text);
  if (maximum != 0 && length > maximum) length = maximum;
  // The length travels in 8 bits: a longer text is cut so the length and the bytes agree.
  if (length > 255) length = 255;
  if (!WriteByte(static_cast<uint32_t>(length), 8)) return false;
  return WriteByteArray(text, static_cast<uint32_t>(length));
}

// Appends from the other stream's bit 0, whatever its read position, and without padding: a 13-bit
// stream adds 13 bits.
bool NetBitStream::WriteStream(const NetBitStream& other) {
  return WriteByteArray_BitSize(other.m_buffer.get(), other.m_writePosition);
}

uint32_t NetBitStream::ReadBit() {
  // The limit here is the capacity, not the write position: a bit after the written ones reads as
  // 0 and sets no error.
  if (m_readPosition >= m_capacity * 8) return FailRead();
  const uint32_t bit = (m_buffer[m_readPosition / 8] >> (7 - m_readPosition % 8)) & 1u;
  ++m_readPosition;
  return bit;
}

// Callers have checked that the bits are written.
uint32_t NetBitStream::TakeBits(uint32_t bits) {
  if (bits == 0) return 0;
  const uint32_t index = m_readPosition / 8;
  const uint32_t offset = m_readPosition % 8;
  const uint32_t low = index + 1 < m_capacity ? m_buffer[index + 1] : 0;
  const uint32_t window = (static_cast<uint32_t>(m_buffer[index]) << 8) | low;
  m_readPosition += bits;
  return (window >> (16 - offset - bits)) & ((1u << bits) - 1);
}

uint32_t NetBitStream::ReadByte(uint32_t bits) {
  if (bits > 8 || GetUnreadBits() < bits) return FailRead();
  return TakeBits(bits);
}

uint32_t NetBitStream::ReadU32(uint32_t bits) {
  if (bits > 32 || GetUnreadBits() < bits) return FailRead();
  // A zero width has to leave here, since the shift by 64 - bits below would be undefined.
  if (bits == 0) return 0;
  // The bits in stream order from one window, then split back into chunks.
  const uint32_t offset = m_readPosition % 8;
  const uint8_t* from = m_buffer.get() + m_readPosition / 8;
  // At most 5 bytes (offset 7 plus 32 bits), so they fit the 64-bit window.
  const uint32_t touched = (offset + bits + 7) / 8;
  uint64_t window = 0;
  for (uint32_t b = 0; b < touched; ++b) window |= uint64_t(from[b]) << (56 - 8 * b);
  // The left shift drops bits that were read before, the right shift drops those that follow. For
  // 0xABC in 12 bits the sequence is 0xBCA; the loop takes 0xBC as the low byte, then 0xA as bits
  // 8 to 11.
  uint64_t sequence = (window << offset) >> (64 - bits);
  m_readPosition += bits;
  uint32_t value = 0;
  uint32_t remaining = bits;
  for (uint32_t i = 0; 8 * i < bits; ++i) {
    const uint32_t count = bits - 8 * i < 8 ? bits - 8 * i : 8;
    remaining -= count;
    value |= static_cast<uint32_t>((sequence >> remaining) & ((1u << count) - 1)) << (8 * i);
  }
  return value;
}

// The destination needs room for the bit count rounded up to bytes. On failure neither it nor the
// read position changes; FailRead answers 0, so the comparison yields false.
bool NetBitStream::ReadByteArray_BitSize(void* destination, uint32_t bits) {
  if (GetUnreadBits() < bits) return FailRead() != 0;
  if (bits == 0) return true;
  if (destination == nullptr) return FailRead() != 0;
  uint8_t* to = static_cast<uint8_t*>(destination);
  const uint8_t* from = m_buffer.get() + m_readPosition / 8;
  const uint32_t offset = m_readPosition % 8;
  if (offset == 0) {
    std::memcpy(to, from, bits / 8);
    if (bits % 8 != 0) to[bits / 8] = static_cast<uint8_t>(from[bits / 8] & LeadingMask(bits % 8));
  } else {
    CopyOutUnaligned(to, from, m_buffer.get() + m_capacity, offset, bits);
  }
  m_readPosition += bits;
  return true;
}

bool NetBitStream::ReadByteArray(void* destination, uint32_t bytes) {
  if (bytes > (UINT32_MAX / 8)) return FailRead() != 0;
  return ReadByteArray_BitSize(destination, bytes * 8);
}

std::string NetBitStream::ReadString() {
  const uint32_t length = ReadByte(8);
  // Room for 255 bytes and a terminator. The zero fill ends the text, and gives an empty string
  // when the announced bytes are not there.
  char area[257] = {};
  if (length > 0) ReadByteArray(area, length);
  return std::string(area);
}

bool NetBitStream::SkipBits(uint32_t bits) {
  if (GetUnreadBits() < bits) return FailRead() != 0;
  m_readPosition += bits;
  return true;
}

// There is one revert point, and a new one replaces it. Since this also clears the error flags,
// check for an earlier failure before calling it.
void NetBitStream::SetRevertPoint() {
  m_revertReadPosition = m_readPosition;
  m_revertWritePosition = m_writePosition;
  m_errorFlags = 0;
}

// Zeroes every written bit from the given one on (the bits after the write position are
// zero already).
void NetBitStream::ZeroFrom(uint32_t bit) {
  const uint32_t end = GetSizeBytes();
  uint32_t index = bit / 8;
  if (index >= end) return;
  if (bit % 8 != 0) {
    // Keeps the bits before the given one in a shared byte. From bit 13 with 30 bits written, byte
    // 1 keeps its top 5 bits and bytes 2 and 3 are cleared.
    m_buffer[index] &= LeadingMask(bit % 8);
    ++index;
  }
  if (index < end) std::memset(m_buffer.get() + index, 0, end - index);
}

void NetBitStream::Revert() {
  // Must come before the write position moves back, because ZeroFrom takes the end of the written
  // bytes from it.
  ZeroFrom(m_revertWritePosition);
  m_readPosition = m_revertReadPosition;
  m_writePosition = m_revertWritePosition;
  m_errorFlags = 0;
}

void NetBitStream::Reset() {
  if (m_allocated > 0) std::memset(m_buffer.get(), 0, m_allocated);
  m_readPosition = m_writePosition = 0;
  m_revertReadPosition = m_revertWritePosition = 0;
  m_errorFlags = 0;
}

uint32_t NetBitStream::GetBuffer(void* destination, uint32_t size) const {
  if (destination == nullptr) return 0;
  const uint32_t count = GetSizeBytes() < size ? GetSizeBytes() : size;
  if (count > 0) std::memcpy(destination, m_buffer.get(), count);
  return count;
}

void NetBitStream::SetBuffer(const void* source, uint32_t length) {
  // The write position covers only the bytes that fit: a longer block would let reads run
  // past the buffer.
  const uint32_t count = source == nullptr ? 0 : (length < m_capacity ? length : m_capacity);
  const uint32_t written = GetSizeBytes();
  // A shorter block leaves old bytes behind it; clearing them restores the zeros that later writes
  // need. The read position and error flags stay as they are.
  if (written > count) std::memset(m_buffer.get() + count, 0, written - count);
  if (count > 0) std::memcpy(m_buffer.get(), source, count);
  m_writePosition = count * 8;
}

// A negative count gives an empty array. The streams live on the heap and belong to the array, so
// pointers from GetStream last as long as it does.
NetBitStreamArray::NetBitStreamArray(int count, uint32_t capacity) : m_count(count > 0 ? count : 0) {
  m_streams.reserve(static_cast<size_t>(m_count));
  for (int i = 0; i < m_count; ++i) m_streams.emplace_back(new NetBitStream(capacity));
}

NetBitStreamArray::~NetBitStreamArray() = default;

NetBitStream* NetBitStreamArray::GetStream(int index) {
  if (index < 0 || index >= m_count) return nullptr;
  return m_streams[static_cast<size_t>(index)].get();
}

void NetBitStreamArray::ClearAllStreams() {
  for (auto& stream : m_streams) stream->Reset();
}

// Once one stream does not fit, the destination's sticky error refuses the rest too, even smaller
// ones. Nothing is returned, so the caller checks the destination's write error.
void NetBitStreamArray::CopyAllStreams(NetBitStream& destination) {
  for (auto& stream : m_streams) destination.WriteStream(*stream);
}
