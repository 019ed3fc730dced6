// One connection or datagram endpoint of the online client, and the HTTP exchange it
// carries.
//
// The socket operations are pure here; CAndroidSocket fills them in over BSD sockets.
// Nothing blocks: connecting is started once and polled (Connect returns non-zero once
// connected), and every send and receive follows a select of zero time-out.
//
// The exchange (Start, then Run once per frame until IsInProgress is false) resolves the
// server name, connects, sends the observer's request in pieces of at most 2048 bytes,
// receives in pieces of 2048, strips the header and delimits the body by Content-Length
// or by the server's close (decoding chunked bodies), then hands the body over through
// SetResponseData. States:
//
//   0 none   1 resolve   2 connect   3 send   4 receive   5 complete   6 done
//   7 error  8 cancelled
//
// A reply larger than the reply cap (online/OnlineSettings.h), or a connection closed
// while the header is still coming, ends in error.
#pragma once

#include <netdb.h>

#include <string>

class OrbixSocketObserver;

enum XSocketSelectFlag { XSOCKET_SELECT_READ = 0, XSOCKET_SELECT_WRITE = 1 };

class OrbixSocket {
 public:
  enum { kPieceSize = 2048, kLookupLimitMs = 10000, kConnectLimitMs = 30000 };
  enum ConnectState { CONNECT_NONE = 0, CONNECT_PENDING = 1, CONNECT_DONE = 2, CONNECT_FAILED = 3 };

  OrbixSocket(const char* serverName, unsigned short port, OrbixSocketObserver* observer);
  virtual ~OrbixSocket();

  virtual int GetLocalIP(char* buffer) = 0;
  virtual void Start();
  virtual void Run();
  virtual void Cancel();
  virtual bool IsInProgress();
  virtual bool IsErrorOccurred();
  virtual hostent* GetHostByName(const char* name) = 0;
  virtual int GetHostName(char** text) = 0;
  virtual int CreateSocket() = 0;
  virtual int GetLastError() = 0;
  virtual int SetNonBlocking() = 0;
  virtual int Connect() = 0;
  virtual int ConnectByName(const char* name, unsigned short port) = 0;
  virtual int CloseSocket() = 0;
  virtual int Select(int flag) = 0;
  virtual int Send(const char* data, int length) = 0;
  virtual int Recv(char* buffer, int size) = 0;
  virtual bool IsReadyForRW() = 0;
  virtual OrbixSocket* Accept() = 0;
  virtual int Bind(const char* address, unsigned short port) = 0;
  virtual int SendTo(const char* data, int length, const char* ip, unsigned short port) = 0;
  virtual int RecvFrom(char* buffer, int size) = 0;
  virtual int RecvFromUnkownIP(char* buffer, int size, char** ip, unsigned short* port) = 0;
  virtual void Listen(int backlog) = 0;
  virtual int ConnectTo(const char* ip, unsigned short port) = 0;
  virtual int CreateTcpSocket() = 0;
  virtual int CreateUdpSocket() = 0;
  // A datagram ICMP socket (type 2), or where the system refuses one a raw one (type 3).
  virtual int CreateIcmpSocket() = 0;
  virtual char* GetSocketAddr() = 0;
  virtual unsigned short GetSocketPort() = 0;
  virtual void SetBroadcast() = 0;
  virtual int SendBroadcast(const char* data, int length, unsigned short port) = 0;

  void SetSocket(int descriptor) { m_socket = descriptor; }
  int GetSocket() const { return m_socket; }
  void SetSocketType(int type) { m_socketType = type; }
  int GetSocketType() const { return m_socketType; }
  void SetAcceptIP(const char* text);
  const char* GetAcceptIP() const { return m_acceptIP; }
  void SetAcceptPort(unsigned short port) { m_acceptPort = port; }
  unsigned short GetAcceptPort() const { return m_acceptPort; }
  int GetSendPercentage() const;
  int GetState() const { return m_state; }
  int GetConnectState() const { return m_connectState; }

  // Header reading of the exchange, over the received text.
  int ParseHttpHeader(const char* name) const;
  int CalculateTotalLength() const;
  void RemoveHttpHeader();
  void ParseChunkedContent();
  // Tests and fuzzing: the text the exchange holds.
  const std::string& GetResponseText() const { return m_response; }
  void SetResponseText(const std::string& text) { m_response = text; m_headerEnd = -1; }

  OrbixSocket(const OrbixSocket&) = delete;
  OrbixSocket& operator=(const OrbixSocket&) = delete;

 protected:
  // Shared by the connect steps: fail closes the socket and sets states 7 and 3.
  void failConnect();

  int m_socket;
  int m_socketType;
  char* m_serverName;
  unsigned short m_port;
  hostent* m_host;
  OrbixSocketObserver* m_observer;
  int m_connectState;
  int m_connectStart;
  int m_lookupStart;
  bool m_lookupFailing;
  bool m_ready;
  char* m_acceptIP;
  unsigned short m_acceptPort;

  // The exchange.
  int m_state;
  char m_recvBuffer[kPieceSize];
  std::string m_response;
  bool m_headerPending;
  bool m_lengthKnown;
  int m_expectedLength;
  int m_headerEnd;  // offset of the header's "\r\n\r\n" while it is in m_response, else -1
  int m_bytesSent;
  int m_sendPercentage;
  int m_sendStart;
  int m_recvStart;

 private:
  void stepResolve();
  void stepConnect();
  void stepSend();
  void stepReceive();
  void takeBytes(int count);
  void fail();
  void finish();
};
