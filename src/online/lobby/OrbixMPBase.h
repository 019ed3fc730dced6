// The base of the lobby clients: the observer, the error code and text, the server
// address, the client state, and a generic opening, login and closing over the base
// Connection (its one-byte frames and text-letter commands).
//
// Error code: -1 while a request is outstanding, 0 after a success, else the last error.
// State: 0 not connected, 1 connection established, 2 logged in, 3 in a lobby, 5 its game
// started (above 1 means logged in).
#pragma once

#include "online/lobby/OrbixMPBaseObserver.h"

class Connection;
class DataPacket;

class OrbixMPBase {
 public:
  enum { kNameSize = 64 };
  enum Phase { PHASE_IDLE = 0, PHASE_CONNECTING = 1, PHASE_CONNECTED = 2, PHASE_FAILED = 3 };

  explicit OrbixMPBase(OrbixMPBaseObserver* observer);
  virtual ~OrbixMPBase();

  virtual void Update() = 0;
  virtual void mpSendEstablishConnection();
  virtual int mpPrepareGameData() { return 0; }
  virtual void mpSendDisconnect();
  virtual void mpDisconnect() = 0;
  virtual void mpSendKickOutPlayer(const char*) {}
  virtual void mpSendKickOutPlayer(const unsigned short*) {}
  virtual void mpSendLeaveGame() {}
  virtual void mpSendStartGame() {}
  virtual void mpSendFinishGame() {}
  virtual bool mpIsInSession() = 0;
  virtual bool mpIsInRoom() = 0;
  virtual bool mpIsInGame() = 0;
  virtual bool mpIsMaster() = 0;
  virtual void mpSendUPnPPortMapping() {}
  virtual void mpProcessIncomingMessages() = 0;
  virtual void mpProcessPushMessages() {}

  // The text-letter login over the base connection in state 1; in any other state an
  // immediate success without a packet.
  void mpSendLogin(const char* name);

  const char* getErrMsg() const { return m_errorText; }
  void setErrMsg(const char* text);
  // The error text becomes the current packet's whole message (bounded by its length).
  void setErrMsg();

  int GetErrorCode() const { return m_errorCode; }
  int GetState() const { return m_state; }
  int GetGameId() const { return m_gameId; }
  const char* GetServerHost() const { return m_serverHost; }
  int GetServerPort() const { return m_serverPort; }
  int GetConnectPhase() const { return m_connectPhase; }
  Connection* GetBaseConnection() const { return m_connection; }

  OrbixMPBase(const OrbixMPBase&) = delete;
  OrbixMPBase& operator=(const OrbixMPBase&) = delete;

 protected:
  void deleteCurrentPacket();

  OrbixMPBaseObserver* m_observer;
  char m_name[kNameSize];
  int m_gameId;
  char* m_errorText;
  int m_errorCode;
  Connection* m_connection;
  char* m_serverHost;
  int m_serverPort;
  unsigned char m_state;
  DataPacket* m_currentPacket;
  int m_connectPhase;
};
