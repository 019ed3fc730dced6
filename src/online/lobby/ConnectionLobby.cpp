/*
 * Builds the numbered messages of the lobby protocol on top of the base connection's queues and
 * framing. Each request starts with begin, which sets the message type, appends its fields in a
 * fixed order and ends in queueRequest, which packs the packet and takes it over. The fields carry
 * no names or tags here, so their order and width are the format, and a change to one add call
 * changes the message. Requests that share a layout go through a common helper and differ in their
 * type number. Apart from the opening and closing messages, each keeps a retry copy.
 */
#include "online/lobby/ConnectionLobby.h"

#include <cstring>

#include "online/lobby/CLobbyParameterAndQuery.h"
#include "online/lobby/DataPacketLobby.h"
#include "online/platform/ZQ_API.h"

ConnectionLobby::ConnectionLobby(const char* host, int port) : Connection(host, port), m_requestTime(0) {
  // Set in the body because the base constructor has just set it to 1. From here on the base class
  // frames, receives and copies packets in the lobby form.
  m_lengthBytes = 2;
}

// The caller owns the new packet until it hands it to queueRequest.
DataPacket* ConnectionLobby::begin(int type) const {
  DataPacket* packet = new DataPacketLobby();
  packet->InitMessage(type);
  return packet;
}

// Appends a packed set, whose first byte is its number of entries. For a null set, zeroWithoutSet
// decides between a single 0 in the place of that number and no bytes at all.
void ConnectionLobby::addSet(DataPacket* packet, CLobbyParameterAndQuery* set, bool zeroWithoutSet) {
  if (set == nullptr) {
    if (zeroWithoutSet) packet->addByte(0);
    return;
  }
  int length = 0;
  char* packed = set->PackParameter(length);
  if (packed != nullptr) packet->addQueryString(packed, static_cast<short>(length));
  // PackParameter returns a new array that belongs to the caller, so it is freed once its bytes
  // have been added.
  delete[] packed;
}

// A null text adds no field, while "" adds a string of length 0; pass "" where the field has to be
// present.
void ConnectionLobby::addString(DataPacket* packet, const char* text) {
  if (text != nullptr) packet->addShortLenString(text, static_cast<short>(std::strlen(text)));
}

// Replaces the base pair of control packets with one message of type 1, but keeps the reset in
// front so that the first reply is read from its length. No retry copy is kept, and the time is
// also noted in m_requestTime.
void ConnectionLobby::sendEstablishConnectionPackage() {
  resetReceive();
  DataPacket* packet = begin(1);
  packet->addInt(ZQ_API_GET_RANDOM(nullptr));
  queueRequest(packet, false);
  m_lastRequestTime = ZQ_API_GET_TIME();
  m_requestTime = m_lastRequestTime;
}

// Sends type 3 and leaves the socket open; closing it is up to disconnect.
void ConnectionLobby::sendFinishConnectionPackage() {
  DataPacket* packet = begin(3);
  packet->addInt(ZQ_API_GET_RANDOM(nullptr));
  queueRequest(packet, false);
  m_lastRequestTime = ZQ_API_GET_TIME();
}

// For messages that consist of their type alone.
bool ConnectionLobby::sendEmpty(int type) { return queueRequest(begin(type), true); }

bool ConnectionLobby::sendLobbyLoginPackage(int gameId, const char* userId, short length, unsigned char flag) {
  DataPacket* packet = begin(5);
  packet->addInt(gameId);
  // The length is the caller's and is not measured here, so it must not exceed the text behind
  // userId.
  packet->addShortLenString(userId, length);
  packet->addByte(flag);
  return queueRequest(packet, true);
}

// Uses type 5 like the plain login, but with a second flag byte and up to two more strings after
// it. A null alias or extra is left out.
bool ConnectionLobby::sendLobbyLoginPackageWithGameCenter(int gameId, const char* playerId, short length,
                                                          unsigned char flag1, unsigned char flag2, const char* alias,
                                                          const char* extra) {
  DataPacket* packet = begin(5);
  packet->addInt(gameId);
  packet->addShortLenString(playerId, length);
  packet->addByte(flag1);
  packet->addByte(flag2);
  addString(packet, alias);
  addString(packet, extra);
  return queueRequest(packet, true);
}

// Writes the fields that both create messages have in common, so that the two cannot drift apart.
// A null set still takes up one byte, which keeps whatever follows it in a known place.
void ConnectionLobby::writeCreate(DataPacket* packet, const char* name, unsigned char b1, unsigned char b2, short s,
                                  const char* data1, short length1, const char* data2, short length2,
                                  CLobbyParameterAndQuery* set) const {
  addString(packet, name);
  packet->addByte(b1);
  packet->addByte(b2);
  packet->addShort(s);
  packet->addBlob(data1, length1);
  packet->addBlob(data2, length2);
  addSet(packet, set, true);
}

bool ConnectionLobby::sendCreateLobbyPackage(int /*gameId*/, const char* name, unsigned char b1, unsigned char b2,
                                             short s, const char* data1, short length1, const char* data2,
                                             short length2, CLobbyParameterAndQuery* set) {
  DataPacket* packet = begin(11);
  writeCreate(packet, name, b1, b2, s, data1, length1, data2, length2, set);
  return queueRequest(packet, true);
}

bool ConnectionLobby::sendCreateLobbyPackageWithGameCenter(int /*gameId*/, const char* name, unsigned char b1,
                                                           unsigned char b2, short s, const char* data1, short length1,
                                                           const char* data2, short length2,
                                                           CLobbyParameterAndQuery* set,
                                                           const std::vector<std::string>& texts) {
  DataPacket* packet = begin(11);
  writeCreate(packet, name, b1, b2, s, data1, length1, data2, length2, set);
  // The number of texts travels in one byte, so of 300 texts the first 255 are sent and the rest
  // are left out. c_str never gives null, so addString skips none of the texts counted.
  const size_t count = texts.size() < 255 ? texts.size() : 255;
  packet->addByte(static_cast<unsigned char>(count));
  for (size_t i = 0; i < count; ++i) addString(packet, texts[i].c_str());
  return queueRequest(packet, true);
}

// The count goes out before the start position, the reverse of the parameter order. Both list
// requests use this layout, type 13 for the plain one and 96 for the one with game parameters.
bool ConnectionLobby::sendList(int type, int userNumber, int start, unsigned char count, CLobbyParameterAndQuery* set,
                               unsigned char flag) {
  DataPacket* packet = begin(type);
  packet->addInt(userNumber);
  packet->addByte(count);
  packet->addInt(start);
  addSet(packet, set, true);
  packet->addByte(flag);
  return queueRequest(packet, true);
}

bool ConnectionLobby::sendGetLobbyListPackage(int /*gameId*/, int userNumber, int start, unsigned char count,
                                              CLobbyParameterAndQuery* set, unsigned char flag) {
  return sendList(13, userNumber, start, count, set, flag);
}

bool ConnectionLobby::sendGetLobbyListPackageWithGameParam(int /*gameId*/, int userNumber, int start,
                                                           unsigned char count, CLobbyParameterAndQuery* set,
                                                           unsigned char flag) {
  return sendList(96, userNumber, start, count, set, flag);
}

bool ConnectionLobby::sendJoinLobbyPackage(int lobbyId, unsigned char flag, const char* data, short length) {
  DataPacket* packet = begin(15);
  packet->addInt(lobbyId);
  packet->addByte(flag);
  packet->addBlob(data, length);
  return queueRequest(packet, true);
}

bool ConnectionLobby::sendLeaveLobbyPackage() { return sendEmpty(19); }

bool ConnectionLobby::sendGetLobbyInfo(int lobbyId) {
  DataPacket* packet = begin(22);
  packet->addInt(lobbyId);
  return queueRequest(packet, true);
}

bool ConnectionLobby::sendKickOutPackage(const char* name) {
  DataPacket* packet = begin(24);
  addString(packet, name);
  return queueRequest(packet, true);
}

// Passes false to addSet: without a set the message ends after the blob, with no 0 byte to stand
// for it.
bool ConnectionLobby::sendSetGameParameter(const char* data, short length, CLobbyParameterAndQuery* set) {
  DataPacket* packet = begin(33);
  packet->addBlob(data, length);
  addSet(packet, set, false);
  return queueRequest(packet, true);
}

bool ConnectionLobby::sendSetUserParameter(const char* data, short length) {
  DataPacket* packet = begin(36);
  packet->addBlob(data, length);
  return queueRequest(packet, true);
}

bool ConnectionLobby::sendSetPlayerStatusPackage(unsigned char status) {
  DataPacket* packet = begin(39);
  packet->addByte(status);
  return queueRequest(packet, true);
}

bool ConnectionLobby::sendLunchLobbyGamePackage() { return sendEmpty(42); }

bool ConnectionLobby::sendRejoinLobbyPackage(int lobbyId) {
  DataPacket* packet = begin(45);
  packet->addInt(lobbyId);
  return queueRequest(packet, true);
}

// The three zeros have the same widths and order as the user number, count and start in sendList.
// The name follows as a blob, and a null name is sent with length 0.
bool ConnectionLobby::sendForName(int type, const char* name) {
  DataPacket* packet = begin(type);
  packet->addInt(0);
  packet->addByte(0);
  packet->addInt(0);
  packet->addBlob(name, name != nullptr ? static_cast<short>(std::strlen(name)) : 0);
  return queueRequest(packet, true);
}

bool ConnectionLobby::sendGetLobbyForName(const char* name) { return sendForName(52, name); }
bool ConnectionLobby::sendGetLobbyForNameWithGameParam(const char* name) { return sendForName(97, name); }

// The count is written twice, once after the id as in sendList and once directly before the names.
// With a count of 3 the order is id, 3, 0, flag, 3, names. withSet is separate from set because a
// null set with withSet true still adds a 0 byte, while false adds nothing.
bool ConnectionLobby::sendForFriend(int type, int id, unsigned char flag, unsigned char count, const char* names,
                                    short length, CLobbyParameterAndQuery* set, bool withSet) {
  DataPacket* packet = begin(type);
  packet->addInt(id);
  packet->addByte(count);
  packet->addInt(0);
  packet->addByte(flag);
  packet->addByte(count);
  packet->addQueryString(names, length);
  if (withSet) addSet(packet, set, true);
  return queueRequest(packet, true);
}

bool ConnectionLobby::sendGetLobbyForFriend(int id, unsigned char flag, unsigned char count, const char* names,
                                            short length) {
  return sendForFriend(54, id, flag, count, names, length, nullptr, false);
}

bool ConnectionLobby::sendGetLobbyForFriendWithGameParam(int id, unsigned char flag, unsigned char count,
                                                         const char* names, short length,
                                                         CLobbyParameterAndQuery* set) {
  return sendForFriend(99, id, flag, count, names, length, set, true);
}

bool ConnectionLobby::sendAutoMatchPackage(const char* data1, short length1, const char* data2, short length2,
                                           int valueA, int valueB, short w) {
  DataPacket* packet = begin(56);
  packet->addBlob(data1, length1);
  // Two fixed shorts of -1 stand between the blobs; callers have no way to set them.
  packet->addShort(-1);
  packet->addShort(-1);
  packet->addBlob(data2, length2);
  packet->addInt(valueA);
  packet->addInt(valueB);
  packet->addShort(w);
  return queueRequest(packet, true);
}

bool ConnectionLobby::sendCancelAutoMatchPackage() { return sendEmpty(74); }
bool ConnectionLobby::sendGetPlayerCounter() { return sendEmpty(101); }

// The conditions come before the parameters, and the two sets have the same form, so swapping them
// would go unnoticed here. Each null set adds its own 0 byte, so two null sets end the message
// with two zeros.
bool ConnectionLobby::sendJoinPredefinedLobbyPackage(const char* name, short nameLength, const char* data,
                                                     short dataLength, short s, CLobbyParameterAndQuery* conditions,
                                                     CLobbyParameterAndQuery* parameters) {
  DataPacket* packet = begin(103);
  packet->addBlob(name, nameLength);
  packet->addBlob(data, dataLength);
  packet->addShort(s);
  addSet(packet, conditions, true);
  addSet(packet, parameters, true);
  return queueRequest(packet, true);
}
