// The text-letter commands and the base connection's control packets.
#include <cstring>

#include "online/lobby/Connection.h"
#include "online/platform/ZQ_API.h"

// Begins a text-letter command. The caller appends its fields in wire order and then passes the
// packet to queueRequest, which takes it over.
DataPacket* Connection::letterPacket(char letter) const {
  DataPacket* packet = newPacket();
  packet->addByte('g');
  packet->addByte('r');
  packet->addByte(static_cast<unsigned char>(letter));
  return packet;
}

// Chooses the width of the string's length field to match the frame: a short with two length
// bytes, a single byte otherwise.
bool Connection::addString(DataPacket* packet, const char* text, int length) const {
  if (m_lengthBytes == 2) return packet->addShortLenString(text, static_cast<short>(length));
  return packet->addByteLenString(text, static_cast<unsigned char>(length % 256));
}

namespace {

// Counts null as length 0, so strlen is not called on it.
int textLength(const char* text) { return text != nullptr ? static_cast<int>(std::strlen(text)) : 0; }

}  // namespace

// Like the other letter commands, it keeps a copy for sendRetryData, replacing the copy of the
// request before it.
bool Connection::sendLoginPackage(const char* user) {
  DataPacket* packet = letterPacket('i');
  addString(packet, user, textLength(user));
  return queueRequest(packet, true);
}

bool Connection::sendCreateSessionPackage(const char* name, const char* text, int length) {
  DataPacket* packet = letterPacket('c');
  addString(packet, name, textLength(name));
  if (text == nullptr) {
    text = " ";
    // The substitute text has one character, so a given length of 20 is cut to 1, while a length
    // of 0 stays 0.
    if (length > 1) length = 1;
  }
  addString(packet, text, length);
  return queueRequest(packet, true);
}

bool Connection::sendJoinSessionPackage(const char* name) {
  DataPacket* packet = letterPacket('j');
  addString(packet, name, textLength(name));
  return queueRequest(packet, true);
}

// These four consist of the three leading bytes alone; the letter carries the whole meaning.
bool Connection::sendLeaveSessionPackage() { return queueRequest(letterPacket('q'), true); }
bool Connection::sendQuickGamePackage() { return queueRequest(letterPacket('u'), true); }
bool Connection::sendStartGamePackage() { return queueRequest(letterPacket('s'), true); }
bool Connection::sendFinishGamePackage() { return queueRequest(letterPacket('f'), true); }

// The shortest of four 'l' requests. All begin with the kind byte and the integer; the others add
// a further letter, 'a', 'n' or 'd', and the last two of these a string after it.
bool Connection::sendListSessionsPackage(unsigned char kind, int value) {
  DataPacket* packet = letterPacket('l');
  packet->addByte(kind);
  packet->addInt(value);
  return queueRequest(packet, true);
}

bool Connection::sendListSessionsAllPackage(unsigned char kind, int value) {
  DataPacket* packet = letterPacket('l');
  packet->addByte(kind);
  packet->addInt(value);
  packet->addByte('a');
  return queueRequest(packet, true);
}

bool Connection::sendListSessionsByNamePackage(unsigned char kind, int value, const char* name) {
  DataPacket* packet = letterPacket('l');
  packet->addByte(kind);
  packet->addInt(value);
  packet->addByte('n');
  addString(packet, name, textLength(name));
  return queueRequest(packet, true);
}

bool Connection::sendListSessionsByDataPackage(unsigned char kind, int value, const char* data, int length) {
  DataPacket* packet = letterPacket('l');
  packet->addByte(kind);
  packet->addInt(value);
  packet->addByte('d');
  // Null data is sent with length 0, whatever length the caller gave.
  addString(packet, data, data != nullptr ? length : 0);
  return queueRequest(packet, true);
}

bool Connection::sendUpdateSessionPackage(unsigned char value) {
  DataPacket* packet = letterPacket('e');
  packet->addByte(value);
  return queueRequest(packet, true);
}

bool Connection::sendKickOutPlayerPackage(const char* name) {
  // Returns before a packet is made, so the retry copy of the previous request stays.
  if (name == nullptr) return false;
  DataPacket* packet = letterPacket('k');
  addString(packet, name, textLength(name));
  return queueRequest(packet, true);
}

// Control packets are queued without a retry copy, so a keep-alive does not push out the request
// that may still need a resend.
void Connection::sendControl(char first, char second, bool withInt, int value) {
  DataPacket* packet = newPacket();
  packet->addByte(static_cast<unsigned char>(first));
  packet->addByte(static_cast<unsigned char>(second));
  if (withInt) packet->addInt(value);
  queueRequest(packet, false);
}

// Called by connect once m_connected is set. The receive state is reset first, so that the peer's
// first bytes are read as a length. Both packets carry the same random number.
void Connection::sendEstablishConnectionPackage() {
  resetReceive();
  const int random = ZQ_API_GET_RANDOM(m_name);
  sendControl('s', 'w', true, random);
  sendControl('s', 'r', true, random);
  m_lastRequestTime = ZQ_API_GET_TIME();
  m_connectionRequestTime = m_lastRequestTime;
}

// Only announces the end; the socket stays open until disconnect.
void Connection::sendFinishConnectionPackage() {
  sendControl('s', 'x', false, 0);
  m_lastRequestTime = ZQ_API_GET_TIME();
}

// At exactly 10000 ms since the last send nothing happens; at 10001 a packet is queued. Every
// completed send renews m_lastSendTime and so puts the keep-alive off. True means that a packet
// was handed over, not that it has left.
bool Connection::keepConnectionAlive() {
  if (ZQ_API_TIME_DIFF(ZQ_API_GET_TIME(), m_lastSendTime) <= kKeepAliveMs) return false;
  if (m_lengthBytes == 2) {
    // With two length bytes the keep-alive is message type 9 without fields, in place of the
    // letters used below.
    DataPacket* packet = newPacket();
    packet->InitMessage(9);
    queueRequest(packet, false);
  } else {
    sendControl('g', 'a', false, 0);
  }
  return true;
}
