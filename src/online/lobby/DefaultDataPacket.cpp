/*
 * Reads and writes messages in a fixed inline array with two separate positions. Adds append at
 * m_length after a fits check, and gets advance m_readPosition up to m_length. Bytes just added
 * can therefore be read back at once, with no packing step between. Setting a body replaces the
 * content, rewinds reading to the start and lets later adds continue after the new bytes.
 */
#include "online/lobby/DefaultDataPacket.h"

#include <cstring>

#include "online/lobby/PacketBytes.h"
#include "online/platform/ZQ_API.h"

DefaultDataPacket::DefaultDataPacket()
    : m_buffer(), m_readPosition(0), m_length(0), m_next(nullptr), m_dataType(1), m_ip(nullptr), m_port(0) {}

// A message the array cannot hold is refused by setMessageBody, which leaves this packet empty
// with just the data type taken over.
DefaultDataPacket::DefaultDataPacket(DataPacket& other) : DefaultDataPacket() {
  m_dataType = other.getDataType();
  setMessageBody(other.getMessageBody(), other.getMessageLen());
}

DefaultDataPacket::~DefaultDataPacket() { delete[] m_ip; }

bool DefaultDataPacket::addByte(unsigned char value) {
  if (!fits(1)) return false;
  m_buffer[m_length++] = value;
  return true;
}

bool DefaultDataPacket::getByte(unsigned char& value) {
  value = 0;
  if (!remains(1)) return false;
  value = m_buffer[m_readPosition++];
  return true;
}

bool DefaultDataPacket::addInt(int value) {
  if (!fits(4)) return false;
  online::putBigEndian32(m_buffer + m_length, value);
  m_length += 4;
  return true;
}

bool DefaultDataPacket::getInt(int& value) {
  value = 0;
  if (!remains(4)) return false;
  value = online::getBigEndian32(m_buffer + m_readPosition);
  m_readPosition += 4;
  return true;
}

bool DefaultDataPacket::addFloat(float value) {
  if (!fits(4)) return false;
  online::putLittleEndian32(m_buffer + m_length, online::floatBits(value));
  m_length += 4;
  return true;
}

bool DefaultDataPacket::getFloat(float& value) {
  value = 0.0f;
  if (!remains(4)) return false;
  value = online::bitsFloat(online::getLittleEndian32(m_buffer + m_readPosition));
  m_readPosition += 4;
  return true;
}

bool DefaultDataPacket::addShort(short value) {
  if (!fits(2)) return false;
  online::putBigEndian16(m_buffer + m_length, value);
  m_length += 2;
  return true;
}

bool DefaultDataPacket::getShort(short& value) {
  value = 0;
  if (!remains(2)) return false;
  value = online::getBigEndian16(m_buffer + m_readPosition);
  m_readPosition += 2;
  return true;
}

bool DefaultDataPacket::addByteLenString(const char* text, unsigned char length) {
  if (!fits(1 + length)) return false;
  m_buffer[m_length] = length;
  // A null text reserves the bytes, which keep their zeroes.
  if (text != nullptr && length > 0) std::memcpy(m_buffer + m_length + 1, text, length);
  m_length += 1 + length;
  return true;
}

bool DefaultDataPacket::getByteLenString(char*& text, unsigned char& length) {
  if (!getByte(length)) return false;
  // The length byte is already consumed here, and length keeps its value although text is not
  // assigned. A zero length succeeds and gives an empty, terminated array that the caller must
  // still delete.
  if (!remains(length)) return false;
  text = new char[length + 1u];
  std::memcpy(text, m_buffer + m_readPosition, length);
  text[length] = '\0';
  m_readPosition += length;
  return true;
}

bool DefaultDataPacket::addByteLenWideString(const WideChar* text, unsigned char count) {
  // Three characters take 1 + 4 * 3 = 13 bytes; the whole size is checked first, so a string is
  // never written in part.
  if (!fits(1 + 4 * count)) return false;
  m_buffer[m_length] = count;
  for (int i = 0; text != nullptr && i < count; ++i)
    online::putLittleEndian32(m_buffer + m_length + 1 + 4 * i, static_cast<uint32_t>(text[i]));
  m_length += 1 + 4 * count;
  return true;
}

bool DefaultDataPacket::getByteLenWideString(WideChar*& text, unsigned char& count) {
  if (!getByte(count)) return false;
  // The count is in characters but the check is in bytes: a count of 3 needs 12 more. As with
  // byte-length strings, the count stays consumed on failure.
  if (!remains(4 * count)) return false;
  text = new WideChar[count + 1u];
  for (int i = 0; i < count; ++i)
    text[i] = static_cast<WideChar>(online::getLittleEndian32(m_buffer + m_readPosition + 4 * i));
  text[count] = 0;
  m_readPosition += 4 * count;
  return true;
}

bool DefaultDataPacket::addPacket(DataPacket* other) {
  if (other == nullptr) return false;
  const int n = other->getMessageLen();
  // The prefix must fit too, so a nested message has at most 4094 bytes and its length cannot read
  // back as negative.
  if (n < 0 || !fits(2 + n)) return false;
  online::putBigEndian16(m_buffer + m_length, n);
  if (n > 0) std::memcpy(m_buffer + m_length + 2, other->getMessageBody(), static_cast<size_t>(n));
  m_length += 2 + n;
  return true;
}

bool DefaultDataPacket::getPacket(DataPacket*& out) {
  out = nullptr;
  short n = 0;
  if (!getShort(n) || n < 0 || !remains(n)) return false;
  DefaultDataPacket* nested = new DefaultDataPacket();
  // The result needs no check: remains has shown that the n bytes lie in this packet, so they fit
  // another of the same capacity.
  nested->setMessageBody(reinterpret_cast<char*>(m_buffer + m_readPosition), n);
  m_readPosition += n;
  out = nested;
  return true;
}

bool DefaultDataPacket::setMessageBody(const char* bytes, int length) {
  if (length < 0 || length > kCapacity || (length > 0 && bytes == nullptr)) return false;
  if (length > 0) std::memmove(m_buffer, bytes, static_cast<size_t>(length));
  m_length = length;
  m_readPosition = 0;
  return true;
}

void DefaultDataPacket::setIP(const char* text) {
  delete[] m_ip;
  m_ip = text != nullptr ? ZQ_API_STRNEW(text) : nullptr;
}

void DefaultDataPacket::Packet2String(char* out, int& length) {
  online::putBigEndian16(reinterpret_cast<unsigned char*>(out), m_length);
  if (m_length > 0) std::memcpy(out + 2, m_buffer, static_cast<size_t>(m_length));
  length = m_length + 2;
}

int DefaultDataPacket::String2Packet(const char* in, int n) {
  if (in == nullptr || n < 2) return -1;
  const short length = online::getBigEndian16(reinterpret_cast<const unsigned char*>(in));
  // Capacity is tested here because the result of setMessageBody is not looked at: a length of
  // 5000 with n = 6000 gives -1 and leaves the packet as it was.
  if (length < 0 || length + 1 >= n || length > kCapacity) return -1;
  setMessageBody(in + 2, length);
  return length + 2;
}
