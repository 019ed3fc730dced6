// The lobby protocol's connection: two-byte frames of DataPacketLobby messages and one
// builder per lobby request. Each builder writes InitMessage(type) and the fields in order,
// packs the message, keeps a retry copy (not for messages 1, 3 and 9) and queues it.
//
// Field kinds: a string is a short-length string (an empty or null one writes nothing), a
// blob a 16-bit length and the bytes, a set the bytes of a packed CLobbyParameterAndQuery
// or a single 0 byte when no set object is given (a set that packs to nothing writes
// nothing). The gameId of the create and list builders is accepted and not written.
#pragma once

#include <string>
#include <vector>

#include "online/lobby/Connection.h"

class CLobbyParameterAndQuery;

class ConnectionLobby : public Connection {
 public:
  ConnectionLobby(const char* host, int port);

  void sendEstablishConnectionPackage() override;
  void sendFinishConnectionPackage() override;

  int getRequestTime() const { return m_requestTime; }
  void setRequestTime(int ms) { m_requestTime = ms; }

  bool sendLobbyLoginPackage(int gameId, const char* userId, short length, unsigned char flag);
  bool sendLobbyLoginPackageWithGameCenter(int gameId, const char* playerId, short length, unsigned char flag1,
                                           unsigned char flag2, const char* alias, const char* extra);
  bool sendCreateLobbyPackage(int gameId, const char* name, unsigned char b1, unsigned char b2, short s,
                              const char* data1, short length1, const char* data2, short length2,
                              CLobbyParameterAndQuery* set);
  bool sendCreateLobbyPackageWithGameCenter(int gameId, const char* name, unsigned char b1, unsigned char b2, short s,
                                            const char* data1, short length1, const char* data2, short length2,
                                            CLobbyParameterAndQuery* set, const std::vector<std::string>& texts);
  bool sendGetLobbyListPackage(int gameId, int userNumber, int start, unsigned char count,
                               CLobbyParameterAndQuery* set, unsigned char flag);
  bool sendJoinLobbyPackage(int lobbyId, unsigned char flag, const char* data, short length);
  bool sendLeaveLobbyPackage();
  bool sendGetLobbyInfo(int lobbyId);
  bool sendKickOutPackage(const char* name);
  bool sendSetGameParameter(const char* data, short length, CLobbyParameterAndQuery* set);
  bool sendSetUserParameter(const char* data, short length);
  bool sendSetPlayerStatusPackage(unsigned char status);
  bool sendLunchLobbyGamePackage();
  bool sendRejoinLobbyPackage(int lobbyId);
  bool sendGetLobbyForName(const char* name);
  bool sendGetLobbyForFriend(int id, unsigned char flag, unsigned char count, const char* names, short length);
  bool sendAutoMatchPackage(const char* data1, short length1, const char* data2, short length2, int valueA,
                            int valueB, short w);
  bool sendCancelAutoMatchPackage();
  bool sendGetLobbyListPackageWithGameParam(int gameId, int userNumber, int start, unsigned char count,
                                            CLobbyParameterAndQuery* set, unsigned char flag);
  bool sendGetLobbyForNameWithGameParam(const char* name);
  bool sendGetLobbyForFriendWithGameParam(int id, unsigned char flag, unsigned char count, const char* names,
                                          short length, CLobbyParameterAndQuery* set);
  bool sendGetPlayerCounter();
  bool sendJoinPredefinedLobbyPackage(const char* name, short nameLength, const char* data, short dataLength, short s,
                                      CLobbyParameterAndQuery* conditions, CLobbyParameterAndQuery* parameters);

 private:
  DataPacket* begin(int type) const;
  // The packed set, or one 0 byte without a set object (when zeroWithoutSet).
  static void addSet(DataPacket* packet, CLobbyParameterAndQuery* set, bool zeroWithoutSet);
  static void addString(DataPacket* packet, const char* text);
  bool sendEmpty(int type);
  bool sendList(int type, int userNumber, int start, unsigned char count, CLobbyParameterAndQuery* set,
                unsigned char flag);
  bool sendForName(int type, const char* name);
  bool sendForFriend(int type, int id, unsigned char flag, unsigned char count, const char* names, short length,
                     CLobbyParameterAndQuery* set, bool withSet);
  void writeCreate(DataPacket* packet, const char* name, unsigned char b1, unsigned char b2, short s,
                   const char* data1, short length1, const char* data2, short length2,
                   CLobbyParameterAndQuery* set) const;

  int m_requestTime;
};
