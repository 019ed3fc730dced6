/*
 * Encodes and decodes lobby messages in a heap buffer that grows on demand. A single cursor serves
 * both directions: adds go through makeRoom and advance it, while gets check remains against the
 * message length. That length stays 0 until packMessage or setMessageBody sets it, so a packet
 * under construction has nothing to read. Once a body is set, the cursor is back at 0 and reads
 * consume the fields in the order they were written.
 */
#include "online/lobby/DataPacketLobby.h"

#include <cstring>
#include <new>

#include "online/lobby/PacketBytes.h"
#include "online/platform/ZQ_API.h"

namespace {

// No message comes near this; the bound keeps the doubling inside an int.
const int kCapacityLimit = 1 << 24;

unsigned char* zeroedBuffer(int size) {
  unsigned char* buffer = new (std::nothrow) unsigned char[static_cast<size_t>(size)];
  if (buffer != nullptr) std::memset(buffer, 0, static_cast<size_t>(size));
  return buffer;
}

}  // namespace

// The cursor starts at 2 to leave bytes 0 and 1 free for the frame length, which is known only
// when packMessage runs.
DataPacketLobby::DataPacketLobby()
    : m_capacity(kInitialCapacity), m_buffer(zeroedBuffer(kInitialCapacity)), m_cursor(2), m_messageLength(0),
      m_next(nullptr), m_dataType(1), m_ip(nullptr), m_port(0) {}

DataPacketLobby::DataPacketLobby(DataPacket& other) : DataPacketLobby() {
  m_dataType = other.getDataType();
  setMessageBody(other.getMessageBody(), other.getMessageLen());
}

DataPacketLobby::~DataPacketLobby() {
  delete[] m_buffer;
  delete[] m_ip;
}

bool DataPacketLobby::WillBeFull(int n) const { return m_cursor + n > m_capacity; }

bool DataPacketLobby::AllocateMoreMomery() {
  if (m_capacity >= kCapacityLimit) return false;
  unsigned char* larger = zeroedBuffer(m_capacity * 2);
  if (larger == nullptr) return false;
  // Only the bytes before the cursor are carried over; everything from the cursor on is zero in
  // the new buffer.
  if (m_buffer != nullptr && m_cursor > 0) std::memcpy(larger, m_buffer, static_cast<size_t>(m_cursor));
  delete[] m_buffer;
  m_buffer = larger;
  m_capacity *= 2;
  return true;
}

bool DataPacketLobby::makeRoom(int n) {
  if (m_buffer == nullptr || n < 0 || m_cursor < 0) return false;
  // One doubling may not be enough: with the cursor at 4000 and 10000 bytes to add, 14000 passes
  // 4096 and 8192 and fits at 16384.
  while (WillBeFull(n)) {
    if (!AllocateMoreMomery()) return false;
  }
  return true;
}

bool DataPacketLobby::addByte(unsigned char value) {
  if (!makeRoom(1)) return false;
  m_buffer[m_cursor++] = value;
  return true;
}

bool DataPacketLobby::getByte(unsigned char& value) {
  // Cleared first, so a failed read hands back 0 with the cursor unmoved; the other number reads
  // do the same.
  value = 0;
  if (!remains(1)) return false;
  value = m_buffer[m_cursor++];
  return true;
}

bool DataPacketLobby::addInt(int value) {
  if (!makeRoom(4)) return false;
  online::putBigEndian32(m_buffer + m_cursor, value);
  m_cursor += 4;
  return true;
}

bool DataPacketLobby::getInt(int& value) {
  value = 0;
  if (!remains(4)) return false;
  value = online::getBigEndian32(m_buffer + m_cursor);
  m_cursor += 4;
  return true;
}

bool DataPacketLobby::addFloat(float value) {
  if (!makeRoom(4)) return false;
  online::putLittleEndian32(m_buffer + m_cursor, online::floatBits(value));
  m_cursor += 4;
  return true;
}

bool DataPacketLobby::getFloat(float& value) {
  value = 0.0f;
  if (!remains(4)) return false;
  value = online::bitsFloat(online::getLittleEndian32(m_buffer + m_cursor));
  m_cursor += 4;
  return true;
}

bool DataPacketLobby::addShort(short value) {
  if (!makeRoom(2)) return false;
  online::putBigEndian16(m_buffer + m_cursor, value);
  m_cursor += 2;
  return true;
}

bool DataPacketLobby::getShort(short& value) {
  value = 0;
  if (!remains(2)) return false;
  value = online::getBigEndian16(m_buffer + m_cursor);
  m_cursor += 2;
  return true;
}

bool DataPacketLobby::addQueryString(const char* bytes, short length) {
  if (bytes == nullptr || length <= 0 || !makeRoom(length)) return false;
  std::memcpy(m_buffer + m_cursor, bytes, static_cast<size_t>(length));
  m_cursor += length;
  return true;
}

bool DataPacketLobby::addShortLenString(const char* text, short length) {
  // A zero length is refused before the prefix is written, so an empty string leaves no trace in
  // the message, whereas addBlob marks an empty value with a zero length.
  if (text == nullptr || length <= 0 || !makeRoom(2 + length)) return false;
  online::putBigEndian16(m_buffer + m_cursor, length);
  std::memcpy(m_buffer + m_cursor + 2, text, static_cast<size_t>(length));
  m_cursor += 2 + length;
  return true;
}

bool DataPacketLobby::getShortLenString(char*& text, short& length) {
  length = 0;
  if (!remains(2)) return false;
  const short n = online::getBigEndian16(m_buffer + m_cursor);
  // The prefix and the text are checked together before the cursor moves: for n = 5 there must be
  // 7 bytes left. On this failure text is not assigned, so the caller has to initialise the
  // pointer.
  if (n < 0 || !remains(2 + n)) return false;
  m_cursor += 2;
  if (n == 0) {
    text = nullptr;
    return false;
  }
  text = new char[static_cast<size_t>(n) + 1];
  std::memcpy(text, m_buffer + m_cursor, static_cast<size_t>(n));
  text[n] = '\0';
  m_cursor += n;
  length = n;
  return true;
}

bool DataPacketLobby::addBlob(const char* bytes, short length) {
  const short n = bytes == nullptr || length < 0 ? 0 : length;
  if (!makeRoom(2 + n)) return false;
  online::putBigEndian16(m_buffer + m_cursor, n);
  if (n > 0) std::memcpy(m_buffer + m_cursor + 2, bytes, static_cast<size_t>(n));
  m_cursor += 2 + n;
  return true;
}

bool DataPacketLobby::getBlob(char*& bytes, short& length) {
  short n = 0;
  // getShort has already moved past the prefix, so a blob cut short leaves the cursor 2 bytes
  // further on.
  if (!getShort(n) || n < 0 || !remains(n)) {
    bytes = nullptr;
    length = 0;
    return false;
  }
  bytes = new char[static_cast<size_t>(n) + 1];
  if (n > 0) std::memcpy(bytes, m_buffer + m_cursor, static_cast<size_t>(n));
  bytes[n] = '\0';
  m_cursor += n;
  length = n;
  return true;
}

bool DataPacketLobby::addPacket(DataPacket* other) {
  if (other == nullptr) return false;
  const int n = other->getMessageLen();
  // getPacket reads the length as a signed short, so 0x7FFF is the largest nested message that can
  // come back; 0x8000 would read as negative.
  if (n < 0 || n > 0x7FFF || !makeRoom(2 + n)) {
    ZQ_DEBUG_OUT("addPacket failed : memory leak\n");
    return false;
  }
  online::putBigEndian16(m_buffer + m_cursor, n);
  if (n > 0) std::memcpy(m_buffer + m_cursor + 2, other->getMessageBody(), static_cast<size_t>(n));
  m_cursor += 2 + n;
  return true;
}

bool DataPacketLobby::getPacket(DataPacket*& out) {
  out = nullptr;
  short n = 0;
  if (!getShort(n) || n < 0 || !remains(n)) return false;
  DataPacketLobby* nested = new DataPacketLobby();
  if (!nested->setMessageBody(reinterpret_cast<char*>(m_buffer + m_cursor), n)) {
    delete nested;
    return false;
  }
  m_cursor += n;
  out = nested;
  return true;
}

bool DataPacketLobby::packMessage() {
  if (m_buffer == nullptr || m_cursor < 2 || m_cursor - 2 > kFrameLimit) return false;
  // After InitMessage and one int on a new packet the cursor is 12: the message length becomes 12
  // and bytes 0 and 1 say 10. The cursor stays put, so more fields can be added and the message
  // packed again.
  m_messageLength = m_cursor;
  online::putBigEndian16(m_buffer, m_cursor - 2);
  return true;
}

bool DataPacketLobby::setMessageBody(const char* bytes, int length) {
  if (length < 0 || (length > 0 && bytes == nullptr) || length > kCapacityLimit) return false;
  if (length > m_capacity || m_buffer == nullptr) {
    int capacity = kInitialCapacity;
    while (capacity < length) capacity *= 2;
    unsigned char* larger = zeroedBuffer(capacity);
    if (larger == nullptr) return false;
    delete[] m_buffer;
    m_buffer = larger;
    m_capacity = capacity;
  }
  if (length > 0) std::memmove(m_buffer, bytes, static_cast<size_t>(length));
  m_messageLength = length;
  m_cursor = 0;
  return true;
}

void DataPacketLobby::setIP(const char* text) {
  delete[] m_ip;
  m_ip = text != nullptr ? ZQ_API_STRNEW(text) : nullptr;
}

void DataPacketLobby::Packet2String(char* out, int& length) {
  online::putBigEndian16(reinterpret_cast<unsigned char*>(out), m_messageLength);
  if (m_messageLength > 0) std::memcpy(out + 2, m_buffer, static_cast<size_t>(m_messageLength));
  length = m_messageLength + 2;
}

int DataPacketLobby::String2Packet(const char* in, int n) {
  if (in == nullptr || n < 2) return -1;
  const short length = online::getBigEndian16(reinterpret_cast<const unsigned char*>(in));
  // Same test as length + 2 > n: with n = 10 a length of 8 passes and 9 is refused.
  if (length < 0 || length + 1 >= n) return -1;
  if (!setMessageBody(in + 2, length)) return -1;
  return length + 2;
}

void DataPacketLobby::InitMessage(int type) {
  addByte(1);
  addByte(2);
  addInt(type);
}

// Reads just the int, so the caller takes the two leading bytes first. A successful call consumes
// 4 bytes, so a second one would read the fields that follow; a message too short gives 0.
int DataPacketLobby::GetMessageType() {
  int type = 0;
  getInt(type);
  return type;
}

void DataPacketLobby::InitMMOMessage(short type) { addShort(type); }

int DataPacketLobby::GetMMOMessageType() {
  short type = 0;
  getShort(type);
  return type;
}
