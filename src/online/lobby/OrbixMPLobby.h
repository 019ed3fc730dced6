// The game's client of the online lobby server.
//
//   OrbixMPLobby lobby(&observer, "socket://host:port");   // also reads "oconf.bar"
//   lobby.mpSendEstablishConnection();
//   lobby.Update();                     // every frame: connect, receive, time-outs, replies
//   ... OnMPEstablishConnectionSuccess -> lobby.mpSendLobbyLogin(...) -> OnMPLoginSuccess
//   lobby.mpSendGetLobbyList(...), mpSendCreateLobby(...), mpSendJoinLobby(...), ...
//   lobby.mpSendDisconnect();           // reply 4 -> OnMPDisconnectSuccess
//
// Every request but the login needs the login first (else OnMPNetworkError(50) and nothing
// is sent) and waits for its reply: one request is tracked at a time (m_LobbyStatus), and a
// reply that does not match it is dropped. No reply within 18000 ms drops the connection
// with 41 (before login) or 16434. A lost or failed connection gives -2 on every Update
// until the caller opens again. Each Update handles at most one message; pushes go to the
// observer as they come.
//
// Once the server confirms the connection, a ping thread (OrbixPing) measures the server's
// round trip; Update copies its last result (GetPingTime).
//
// Configuration ("oconf.bar"): "TQI" the game id; "OrbiqMPURL" the server URL when the
// constructor gave none. A URL "socket://host:port" gives host and port.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "online/lobby/OrbixMPBase.h"

class CLobbyParameterAndQuery;
class ConnectionLobby;
class OrbixPing;
class OrbixUserFriend;

class OrbixMPLobby : public OrbixMPBase {
 public:
  enum { kReplyTimeoutMs = 18000, kMaxFriends = 30, kFriendNameMax = 127, kNoRequest = 21 };

  OrbixMPLobby(OrbixMPBaseObserver* observer, const char* serverUrl);
  ~OrbixMPLobby() override;

  void Update() override;
  void mpSendEstablishConnection() override;
  void mpSendDisconnect() override;
  void mpDisconnect() override;
  bool mpIsInSession() override { return m_state > 2; }
  bool mpIsInRoom() override { return m_state > 2; }
  bool mpIsInGame() override { return m_state > 4; }
  bool mpIsMaster() override { return m_master; }
  void mpProcessIncomingMessages() override;

  // Reads "oconf.bar"; false when it is missing or the URL has no port.
  bool LoadConfig();

  void mpSendLobbyLogin(int gameId, const char* userId, int length, unsigned char flag);
  void mpSendLobbyLoginWithGameCenter(int gameId, const char* playerId, int length, unsigned char flag1,
                                      unsigned char flag2, const char* alias, const char* extra);
  void mpSendGetPlayerCounter();
  void mpSendLeaveLobby();
  void mpSendSetPlayerStatus(unsigned char status);
  void mpSendCreateLobby(const char* name, unsigned char b1, unsigned char b2, short s, const char* data1,
                         int length1, const char* data2, int length2, CLobbyParameterAndQuery* set);
  void mpSendCreateLobbyWithGameCenter(const char* name, unsigned char b1, unsigned char b2, short s,
                                       const char* data1, int length1, const char* data2, int length2,
                                       CLobbyParameterAndQuery* set, const std::vector<std::string>& texts);
  void mpSendKickOut(const char* name);
  void mpSendSetUserParameter(const char* data, int length);
  void mpSendSetGameParameter(const char* data, int length, CLobbyParameterAndQuery* set);
  void mpSendLaunchLobbyGame();
  void mpSendGetLobbyForName(const char* name);
  void mpSendGetLobbyList(int userNumber, int start, int count, CLobbyParameterAndQuery* set, unsigned char flag);
  void mpSendGetLobbyForFriend(int id, unsigned char flag, unsigned char count, const char* names, int length);
  void mpSendGetLobbyForFriend(int id, unsigned char flag, const OrbixUserFriend* friends);
  void mpSendGetLobbyInfo(int lobbyId);
  void mpSendJoinLobby(int lobbyId, unsigned char flag, const char* data, int length);
  void mpSendJoinPredefinedLobby(const char* name, int nameLength, const char* data, int dataLength, short s,
                                 const std::map<int, std::string>& values);
  void mpSendRejoinLobby(int lobbyId);
  void mpSendCancelAutoMatchRequest();
  void mpSendGetLobbyForNameWithGameParam(const char* name);
  void mpSendGetLobbyListWithGameParam(int userNumber, int start, int count, CLobbyParameterAndQuery* set,
                                       unsigned char flag);
  void mpSendGetLobbyForFriendWithGameParam(int id, unsigned char flag, unsigned char count, const char* names,
                                            int length, CLobbyParameterAndQuery* set);
  void mpSendGetLobbyForFriendWithGameParam(int id, unsigned char flag, const OrbixUserFriend* friends,
                                            CLobbyParameterAndQuery* set);
  void mpSendAutoMatchRequest(const char* data1, int length1, const char* data2, int length2, int valueA, int valueB,
                              short w);

  // The friend-name list of messages 54 and 99: up to 30 names from the last friend down,
  // each a 16-bit length and at most 127 characters; count receives the friends counted.
  static std::string BuildFriendNames(const OrbixUserFriend* friends, unsigned char& count);

  ConnectionLobby* GetConnection() const { return m_lobbyConnection; }
  int GetLobbyStatus() const { return m_LobbyStatus; }
  bool IsAwaitingReply() const { return m_awaitingReply; }
  bool IsAutoMatch() const { return m_autoMatch; }
  int GetPingTime() const { return m_pingTime; }
  const OrbixPing* GetPing() const { return m_ping; }
  const char* GetServerUrl() const { return m_serverUrl; }
  void setMaster(bool master) { m_master = master; }
  // Tests and fuzzing: a state and outstanding request as a session would have left them.
  void SetSessionForTests(int state, int lobbyStatus, bool autoMatch);

 private:
  // Request bookkeeping: the login check, then the builder, then the request kind.
  bool loggedIn();
  void sent(int kind);
  bool matchReply(int kind);
  // The result integer: 1 zero, 0 a non-zero result (reported), -1 missing (reported, 40).
  int readResult();
  void handleMessage(int type);
  bool handleReply(int type);
  bool handlePush(int type);
  void handleEstablished();
  void handleDisconnected();
  void handleAutoMatch();
  void startPing();
  void updateConnecting();
  void reportLost();

  ConnectionLobby* m_lobbyConnection;
  bool m_autoMatch;
  char* m_serverUrl;
  bool m_awaitingReply;
  bool m_master;
  int m_LobbyStatus;
  int m_pingTime;
  OrbixPing* m_ping;
  bool m_handling;  // a message is with the observer: its packet goes at the end of handling
};
