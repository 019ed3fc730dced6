// A socket double for the lobby connection and the ping: it connects at once, hands out
// the bytes it was given as TCP reads of at most readPiece bytes (then the peer's close,
// when closeAtEnd), keeps what is sent (at most sendPiece bytes a call), answers the write
// poll with writable, and hands out queued datagrams to RecvFrom. Every answer can be
// changed by the test.
#pragma once

#include <cstddef>
#include <cstring>
#include <deque>
#include <string>

#include "online/socket/OrbixSocket.h"
#include "online/socket/OrbixSocketObserver.h"

namespace onlinetest {

class ScriptedSocket : public OrbixSocket {
 public:
  ScriptedSocket() : OrbixSocket("double", 1, nullptr), m_entry(), m_address(), m_addresses() {
    m_address[0] = 127;
    m_address[3] = 1;
    m_addresses[0] = reinterpret_cast<char*>(m_address);
    m_entry.h_length = 4;
    m_entry.h_addrtype = 2;
    m_entry.h_addr_list = m_addresses;
  }

  // TCP side.
  std::string input;          // bytes still to be received
  size_t readPiece = 4096;    // most bytes one Recv hands out
  bool closeAtEnd = false;    // Recv gives 0 once input is empty (else "nothing yet")
  std::string sent;           // every byte sent
  int sendPiece = 1 << 20;    // most bytes one Send takes
  int writePoll = 1;          // Select(write) result
  int sendResult = 0;         // when negative, Send fails with it
  int sendCalls = 0;
  // ICMP side.
  bool refuseIcmp = false;
  int icmpType = 2;           // socket type an ICMP socket gets
  unsigned short localPort = 0;
  std::deque<std::string> datagrams;
  std::string lastSendTo;
  int readPoll = -2;          // Select(read) result; -2: readable when input or datagrams wait
  bool resolves = true;

  int GetLocalIP(char*) override { return 0; }
  hostent* GetHostByName(const char*) override { return resolves ? &m_entry : nullptr; }
  int GetHostName(char** text) override {
    *text = nullptr;
    return 0;
  }
  int CreateSocket() override {
    m_socket = 7;
    m_socketType = 1;
    return 1;
  }
  int GetLastError() override { return 0; }
  int SetNonBlocking() override { return 1; }
  int Connect() override { return 1; }
  int ConnectByName(const char*, unsigned short) override {
    m_connectState = CONNECT_DONE;
    return 1;
  }
  int CloseSocket() override {
    m_socket = -1;
    return 1;
  }
  int Select(int flag) override {
    if (m_socket < 0) return -1;
    int result;
    if (flag == XSOCKET_SELECT_WRITE) {
      result = writePoll;
    } else if (readPoll != -2) {
      result = readPoll;
    } else {
      result = (!input.empty() || closeAtEnd || !datagrams.empty()) ? 1 : 0;
    }
    m_ready = result > 0;
    return result;
  }
  int Send(const char* data, int length) override {
    ++sendCalls;
    if (sendResult < 0) return sendResult;
    const int n = length < sendPiece ? length : sendPiece;
    sent.append(data, static_cast<size_t>(n));
    return n;
  }
  int Recv(char* buffer, int size) override {
    if (input.empty()) return closeAtEnd ? 0 : -1;
    size_t n = input.size() < readPiece ? input.size() : readPiece;
    if (n > static_cast<size_t>(size)) n = static_cast<size_t>(size);
    std::memcpy(buffer, input.data(), n);
    input.erase(0, n);
    return static_cast<int>(n);
  }
  bool IsReadyForRW() override { return m_ready; }
  OrbixSocket* Accept() override { return nullptr; }
  int Bind(const char*, unsigned short port) override { return port; }
  int SendTo(const char* data, int length, const char*, unsigned short) override {
    if (sendResult < 0) return sendResult;
    lastSendTo.assign(data, static_cast<size_t>(length));
    return length;
  }
  int RecvFrom(char* buffer, int size) override {
    if (datagrams.empty()) return -1;
    std::string one = datagrams.front();
    datagrams.pop_front();
    const size_t n = one.size() < static_cast<size_t>(size) ? one.size() : static_cast<size_t>(size);
    std::memcpy(buffer, one.data(), n);
    return static_cast<int>(n);
  }
  int RecvFromUnkownIP(char*, int, char**, unsigned short*) override { return -1; }
  void Listen(int) override {}
  int ConnectTo(const char*, unsigned short) override { return 1; }
  int CreateTcpSocket() override { return 1; }
  int CreateUdpSocket() override { return 1; }
  int CreateIcmpSocket() override {
    if (refuseIcmp) return 0;
    m_socket = 8;
    m_socketType = icmpType;
    return 1;
  }
  char* GetSocketAddr() override { return nullptr; }
  unsigned short GetSocketPort() override { return localPort; }
  void SetBroadcast() override {}
  int SendBroadcast(const char*, int, unsigned short) override { return 0; }

 private:
  hostent m_entry;
  unsigned char m_address[4];
  char* m_addresses[2];
};

}  // namespace onlinetest
