// A socket double for the exchange: connects at once, takes every byte sent, and hands out
// its input as received pieces (each piece's length from one byte of the input, 1 to 256),
// then the server's close. Used by the reply fuzz target and its tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "online/socket/OrbixSocket.h"
#include "online/socket/OrbixSocketObserver.h"

namespace onlinetest {

class FuzzObserver : public OrbixSocketObserver {
 public:
  const char* GetRequestData() override { return "GET / HTTP/1.1\r\n\r\n"; }
  // Must equal the length of the request text: 14 characters and two CRLF pairs.
  int GetRequestLength() override { return 18; }
  // Each delivery replaces the body before it. A negative n would turn into a huge size, so
  // callers must pass 0 or more.
  void SetResponseData(const char* data, int n) override {
    body.assign(data, static_cast<size_t>(n));
    length = n;
  }
  // Changes the length alone, so it can differ from body.size().
  void SetResponseLen(int n) override { length = n; }
  std::string body;
  int length = 0;
};

class FuzzSocket : public OrbixSocket {
 public:
  // The input is not copied; the caller's buffer must outlive the socket.
  FuzzSocket(const uint8_t* data, size_t size, OrbixSocketObserver* observer)
      : OrbixSocket("fuzz", 80, observer), m_data(data), m_size(size), m_at(0), m_entry() {}

  int GetLocalIP(char*) override { return 0; }
  // A non-null but zeroed entry: the lookup counts as successful, yet h_addr_list is null and must
  // not be followed.
  hostent* GetHostByName(const char*) override { return &m_entry; }
  int GetHostName(char** text) override {
    *text = nullptr;
    return 0;
  }
  int CreateSocket() override {
    // Just a marker for "open", no real descriptor; CloseSocket resets it without calling close.
    m_socket = 1;
    return 1;
  }
  int GetLastError() override { return 0; }
  int SetNonBlocking() override { return 1; }
  int Connect() override { return 1; }
  int ConnectByName(const char*, unsigned short) override { return 1; }
  int CloseSocket() override {
    m_socket = -1;
    return 1;
  }
  int Select(int) override { return m_socket >= 0 ? 1 : -1; }
  int Send(const char*, int length) override { return length; }
  // The input 02 'a' 'b' 'c' 00 'd' gives "abc", then "d", then 0 for the close.
  int Recv(char* buffer, int size) override {
    if (m_at >= m_size) return 0;
    size_t piece = static_cast<size_t>(m_data[m_at++]) + 1;
    // A length byte at the very end leaves a piece of 0, which also reads as the close.
    if (piece > m_size - m_at) piece = m_size - m_at;
    // When the buffer is smaller than the piece, the unread rest is not remembered: its first byte
    // serves as the next length.
    if (piece > static_cast<size_t>(size)) piece = static_cast<size_t>(size);
    std::memcpy(buffer, m_data + m_at, piece);
    m_at += piece;
    return static_cast<int>(piece);
  }
  bool IsReadyForRW() override { return true; }
  OrbixSocket* Accept() override { return nullptr; }
  int Bind(const char*, unsigned short port) override { return port; }
  int SendTo(const char*, int, const char*, unsigned short) override { return 0; }
  int RecvFrom(char*, int) override { return 0; }
  int RecvFromUnkownIP(char*, int, char**, unsigned short*) override { return 0; }
  void Listen(int) override {}
  int ConnectTo(const char*, unsigned short) override { return 1; }
  int CreateTcpSocket() override { return 1; }
  int CreateUdpSocket() override { return 1; }
  int CreateIcmpSocket() override { return 1; }
  char* GetSocketAddr() override { return nullptr; }
  unsigned short GetSocketPort() override { return 0; }
  void SetBroadcast() override {}
  int SendBroadcast(const char*, int, unsigned short) override { return 0; }

 private:
  const uint8_t* m_data;
  size_t m_size;
  size_t m_at;
  hostent m_entry;
};

}  // namespace onlinetest
