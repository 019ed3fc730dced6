// The socket operations over the platform's BSD sockets (IPv4), and the factory that makes
// them. Host names go through the process-wide cache (online/socket/HostCache.h).
#pragma once

#include "online/socket/OrbixSocket.h"

class CAndroidSocket : public OrbixSocket {
 public:
  CAndroidSocket(const char* serverName, unsigned short port, OrbixSocketObserver* observer);
  ~CAndroidSocket() override;

  void Init() {}
  // Ignores the broken-pipe signal and empties the host cache; Clearup frees the cache.
  static void Startup();
  static void Clearup();
  hostent* GetHostIP(const char* name);

  int GetLocalIP(char* buffer) override;
  hostent* GetHostByName(const char* name) override;
  int GetHostName(char** text) override;
  int CreateSocket() override;
  int GetLastError() override;
  int SetNonBlocking() override;
  int Connect() override;
  int ConnectByName(const char* name, unsigned short port) override;
  int CloseSocket() override;
  int Select(int flag) override;
  int Send(const char* data, int length) override;
  int Recv(char* buffer, int size) override;
  bool IsReadyForRW() override { return m_ready; }
  OrbixSocket* Accept() override;
  int Bind(const char* address, unsigned short port) override;
  int SendTo(const char* data, int length, const char* ip, unsigned short port) override;
  int RecvFrom(char* buffer, int size) override;
  int RecvFromUnkownIP(char* buffer, int size, char** ip, unsigned short* port) override;
  void Listen(int backlog) override;
  int ConnectTo(const char* ip, unsigned short port) override;
  int CreateTcpSocket() override;
  int CreateUdpSocket() override;
  int CreateIcmpSocket() override;
  char* GetSocketAddr() override;
  unsigned short GetSocketPort() override;
  void SetBroadcast() override;
  int SendBroadcast(const char* data, int length, unsigned short port) override;

 private:
  // The connect steps shared by Connect, ConnectByName and ConnectTo.
  int connectStep(unsigned int address, bool timeLimit);
  bool setBlocking(bool blocking);
  int createOfType(int domainType, int protocol, int socketType);

  hostent* m_uncachedHost;  // a lookup the full cache could not keep
  int m_lastError;
};

class OrbixSocketFactory {
 public:
  // A new CAndroidSocket; the caller owns it.
  static OrbixSocket* GetSocket(const char* serverName, unsigned short port, OrbixSocketObserver* observer);
};
