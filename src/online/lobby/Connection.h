// One TCP connection to a lobby server, driven from the caller's update: opening without
// blocking, a send queue drained at once, frame reassembly one step per call into a
// receive queue, a keep-alive after 10000 ms without sending, and a copy of the last request
// for a resend.
//
//   Connection c(host, port);       // (ConnectionLobby for the lobby protocol)
//   while (!c.connect()) ...        // each update; true exactly once (opening request queued)
//   c.sendLoginPackage("me");       // queued, sent at once when the queue was empty
//   c.receiveDataLen();             // each update: one step (length, then body)
//   DataPacket* p = c.getNextIncomingPacket();   // the caller deletes it
//
// The base frame is one length byte and a body below 256 bytes (a DefaultDataPacket); the
// lobby frame is two length bytes, high first, and a body of at most 4096 bytes. A frame
// announcing more, a peer that closes, a failed send or more bytes than asked for drop the
// connection (disconnect). A frame leaves whole: partial sends are continued until it is
// out or the socket fails. A send that cannot go out because the socket is not writable
// stays at the head of the queue and goes with the next sendData.
//
// Not here: reply time-outs and the meaning of replies (the lobby client).
#pragma once

#include "online/lobby/DataPacket.h"

class OrbixSocket;

class Connection {
 public:
  enum { kBufferSize = 4097, kKeepAliveMs = 10000, kClearedOnFrame = 128 };
  enum { CONNECT_NONE = 0, CONNECT_PENDING = 1, CONNECT_DONE = 2, CONNECT_FAILED = 3 };

  Connection(const char* host, int port);
  virtual ~Connection();

  virtual void sendData();
  virtual void receiveDataLen();
  virtual void sendEstablishConnectionPackage();
  virtual void sendFinishConnectionPackage();

  bool connect();
  bool isConnected() const { return m_connected; }
  void set_connected(bool connected) { m_connected = connected; }
  int getConnectState() const { return m_connectState; }
  void setConnectState(int state) { m_connectState = state; }
  bool hasSocket() const { return m_socket != nullptr; }
  // Tests: puts a socket double in place of the one made at construction (owned).
  void replaceSocket(OrbixSocket* socket);

  void addOutgoingPacket(DataPacket* packet);
  void addIncomingPacket(DataPacket* packet);
  DataPacket* getNextIncomingPacket();
  int outgoingCount() const;
  int incomingCount() const;

  void saveRetryData(DataPacket* packet);
  void cleanRetryData();
  void sendRetryData();
  DataPacket* getRetryData() const { return m_retryData; }
  int getTimeOfLastReqest() const { return m_lastRequestTime; }
  int getLastSendTime() const { return m_lastSendTime; }
  int getConnectionRequestTime() const { return m_connectionRequestTime; }
  void setConnectionRequestTime(int ms) { m_connectionRequestTime = ms; }
  bool keepConnectionAlive();
  void disconnect();
  void setName(const char* name);

  // Text-letter commands: the bytes g r and the letter, then the fields.
  bool sendLoginPackage(const char* user);
  bool sendCreateSessionPackage(const char* name, const char* text, int length);
  bool sendJoinSessionPackage(const char* name);
  bool sendLeaveSessionPackage();
  bool sendQuickGamePackage();
  bool sendListSessionsPackage(unsigned char kind, int value);
  bool sendListSessionsAllPackage(unsigned char kind, int value);
  bool sendListSessionsByNamePackage(unsigned char kind, int value, const char* name);
  bool sendListSessionsByDataPackage(unsigned char kind, int value, const char* data, int length);
  bool sendStartGamePackage();
  bool sendFinishGamePackage();
  bool sendUpdateSessionPackage(unsigned char value);
  bool sendKickOutPlayerPackage(const char* name);

  int recvStep() const { return m_iRecvStep; }
  int recvDataBufLen() const { return m_iRecvDataBufLen; }
  int needRecvDataLen() const { return m_iNeedRecvDataLen; }

  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

 protected:
  // The connection's own packet class and string form (lobby: short-length strings).
  DataPacket* newPacket() const;
  DataPacket* copyPacket(DataPacket& other) const;
  bool addString(DataPacket* packet, const char* text, int length) const;
  // The packet packed, kept as the retry copy when asked, and queued; false (and the packet
  // deleted) when it cannot be framed.
  bool queueRequest(DataPacket* packet, bool keepRetryCopy);
  // One step of frame reassembly with a length of lengthBytes bytes.
  void receiveStep();
  void resetReceive();

  // 1 for the base frame, 2 for the lobby frame (set by the lobby constructor).
  int m_lengthBytes;
  int m_connectState;
  int m_connectionRequestTime;
  bool m_connected;
  unsigned char m_recvBuffer[kBufferSize];
  unsigned char m_sendBuffer[kBufferSize];
  OrbixSocket* m_socket;
  char* m_host;
  int m_port;
  DataPacket* m_outgoingHead;
  DataPacket* m_outgoingTail;
  DataPacket* m_incomingHead;
  DataPacket* m_incomingTail;
  int m_lastSendTime;
  int m_lastRequestTime;
  DataPacket* m_retryData;
  char* m_name;
  int m_iRecvDataBufLen;
  int m_iNeedRecvDataLen;
  int m_iRecvStep;

 private:
  DataPacket* letterPacket(char letter) const;
  bool sendHead();
  void sendControl(char first, char second, bool withInt, int value);
};
