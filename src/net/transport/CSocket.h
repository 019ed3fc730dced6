// Sockets under the transports. CSocketAbstract holds the descriptor and the flags;
// CSocket implements it over non-blocking BSD sockets (IPv4). Addresses are in network
// order, ports in host order. Option bits: 2 reuse-address, 1 broadcast.
//
//   CSocket socket;
//   socket.OpenUDP(0, CSocket::OPTION_REUSE | CSocket::OPTION_BROADCAST);
//   socket.SendTo(address, port, frame, length);
#pragma once

#include <netinet/in.h>

#include <cstdint>

class CSocketAbstract {
 public:
  enum { OPTION_BROADCAST = 1, OPTION_REUSE = 2 };

  CSocketAbstract() = default;
  CSocketAbstract(const CSocketAbstract&) = delete;
  CSocketAbstract& operator=(const CSocketAbstract&) = delete;

  virtual int SetSocketOptions(unsigned int options) = 0;
  virtual int GetSocketError() = 0;
  virtual bool WouldBlock() = 0;
  virtual ~CSocketAbstract();
  virtual bool IsConnected() = 0;
  virtual int OpenUDP(unsigned short port, unsigned int options) = 0;
  virtual int OpenTCP(unsigned short port, unsigned int options) = 0;
  virtual int Close() = 0;
  virtual int Send(const void* data, int length) = 0;
  virtual int SendTo(const in_addr& address, unsigned short port, const void* data, int length) = 0;
  virtual int Receive(char* buffer, int size) = 0;
  virtual int ReceiveFrom(in_addr& address, unsigned short& port, char* buffer, int size) = 0;
  virtual int Connect(const in_addr& address, unsigned short port) = 0;
  virtual int Listen() = 0;
  virtual int Accept(in_addr& address, unsigned short& port) = 0;
  virtual unsigned short GetLocalPort() = 0;
  virtual uint32_t GetLocalAddress() = 0;
  virtual unsigned short GetPeerPort() = 0;
  virtual uint32_t GetPeerAddress() = 0;
  // Adopts an open descriptor (an accepted connection).
  virtual void Assign(int descriptor, unsigned int options);

  int GetDescriptor() const { return m_descriptor; }
  bool IsOpen() const { return m_open; }
  bool IsListening() const { return m_listening; }

 protected:
  int m_descriptor = -1;
  bool m_open = false;
  bool m_enabled = true;
  bool m_connected = false;
  bool m_listening = false;
};

class CSocket : public CSocketAbstract {
 public:
  // How long ReceiveFrom waits for a datagram. The receiver thread waits for every
  // transport at once before it takes the transport mutex, so its sockets wait 0.
  explicit CSocket(int receiveWaitMicroseconds = 1000) : m_receiveWait(receiveWaitMicroseconds) {}
  ~CSocket() override;

  int SetSocketOptions(unsigned int options) override;
  int GetSocketError() override;
  bool WouldBlock() override;
  bool IsConnected() override;
  int OpenUDP(unsigned short port, unsigned int options) override;
  int OpenTCP(unsigned short port, unsigned int options) override;
  int Close() override;
  int Send(const void* data, int length) override;
  int SendTo(const in_addr& address, unsigned short port, const void* data, int length) override;
  int Receive(char* buffer, int size) override;
  int ReceiveFrom(in_addr& address, unsigned short& port, char* buffer, int size) override;
  int Connect(const in_addr& address, unsigned short port) override;
  int Listen() override;
  int Accept(in_addr& address, unsigned short& port) override;
  unsigned short GetLocalPort() override;
  uint32_t GetLocalAddress() override;
  unsigned short GetPeerPort() override;
  uint32_t GetPeerAddress() override;
  // True when the socket becomes readable within the time.
  bool DataAvailable(int microseconds);
  // True once Receive found the stream over: a read of zero bytes (the peer hung up) or a
  // hard error (reset, refused). A stream whose connect is still in progress is not over.
  // Cleared by Close.
  bool IsPeerGone() const { return m_peerGone; }

 private:
  // The socket's pending error (SO_ERROR), 0 when none.
  int PendingError();

  int m_receiveWait;
  int m_lastError = 0;
  bool m_peerGone = false;
};

namespace net {

// The one call through which every datagram leaves (tests replace it to record sends
// without a network). Same contract as sendto(2).
typedef long (*tSendToCall)(int descriptor, const void* data, unsigned long length, const sockaddr_in& to);
void SetSendToCall(tSendToCall call);
void ResetSendToCall();

}  // namespace net
