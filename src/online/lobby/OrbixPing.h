// The lobby server's round-trip time by ICMP echo, measured on a thread of its own.
//
//   OrbixPing ping("lobby.example", 0);
//   ping.Start();               // Prepare: an ICMP socket, or -1 and no thread
//   ping.GetResult();           // any thread: last round trip in ms, -1 none/error, -2 timed out
//   ping.Stop();                // joins the thread
//
// Each Kernel call is one step, then a 1 ms sleep: 2 resolve the host (once), 3 send a
// 48-byte echo request, 4 wait up to 5000 ms for its reply (a time-out gives -2 and sends
// again at once), 5 pause 5000 ms, then 3 again.
//
// The socket is a datagram ICMP socket where the system allows one, else a raw one (see
// CAndroidSocket::CreateIcmpSocket). A raw socket hands over the IPv4 header before the
// ICMP message and keeps the identifier sent (123); a datagram socket hands over the ICMP
// message alone and the system puts the socket's own identifier (its local port) in the
// request. A reply is recognised by ICMP type 0 and that identifier; every other datagram
// is skipped.
#pragma once

#include <atomic>

#include "online/socket/Thread.h"

class OrbixSocket;

class OrbixPing : public Thread {
 public:
  enum { kRequestSize = 48, kReceiveSize = 324, kReplyTimeoutMs = 5000, kPauseMs = 5000, kIdentifier = 123 };
  enum Step { STEP_IDLE = 1, STEP_RESOLVE = 2, STEP_SEND = 3, STEP_WAIT = 4, STEP_PAUSE = 5 };

  OrbixPing(const char* host, int port);
  // Tests: the same with a socket of the caller's (owned).
  OrbixPing(const char* host, int port, OrbixSocket* socket);
  ~OrbixPing() override;

  int Prepare() override;
  void Kernel() override;
  void Finish() override;

  // A step of the state machine without the sleep (Kernel is this and 1 ms).
  void Step();
  int SendEchoRequest();
  // The socket polled for reading with a zero time-out: 1 readable, 0 not, -1 error.
  int WaitForEchoReply();
  // The received count, -1 on a receive error, -2 for a datagram that is not our reply.
  int RecvEchoReply();
  // The Internet checksum (RFC 1071) of count bytes: 16-bit words as they lie in memory
  // (low byte first), a trailing byte as the low byte of a word.
  static unsigned short in_cksum(const void* words, int count);
  // Fills a request as it goes out: type 8, code 0, identifier, sequence, the send time
  // and the pattern bytes 0x20..0x3F, with its checksum.
  static void FillEchoRequest(unsigned char* request, unsigned short identifier, unsigned short sequence,
                              int sendTime);
  // Where the ICMP message of a received datagram begins (after an IPv4 header when there
  // is one), or -1 when it holds no whole echo reply.
  static int IcmpOffset(const unsigned char* datagram, int count);
  // Tests: the process-wide sequence counter back to 1.
  static void ResetSequence();
  // Tests: the maker of the sockets of pings made by OrbixPing(host, port); null puts
  // back OrbixSocketFactory.
  typedef OrbixSocket* (*SocketMaker)(const char* host, int port);
  static void SetSocketMakerForTests(SocketMaker maker);

  int GetResult() const { return m_result.load(); }
  int GetStep() const { return m_step.load(); }
  const char* GetAddressText() const { return m_addressText; }
  const unsigned char* GetLastRequest() const { return m_request; }

 private:
  void startPause(int now);
  bool isOurReply(const unsigned char* icmp) const;

  char* m_host;
  char* m_addressText;
  int m_port;
  OrbixSocket* m_socket;
  std::atomic<int> m_result;
  std::atomic<int> m_step;
  int m_replyStart;
  int m_pauseStart;
  unsigned short m_identifier;
  unsigned char m_request[kRequestSize];
};
