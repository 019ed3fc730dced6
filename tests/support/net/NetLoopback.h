// Loopback pieces for the multiplayer tests: a scripted clock and Wi-Fi address behind
// the platform hooks, a free discovery port, and TestPeer, a raw UDP (or TCP) socket on
// 127.0.0.1 that speaks transport frames written from the frame table, sharing no code
// with the library. Waiting for the receiver thread goes by a deadline, never by sleeping
// for time to pass: the library's clock only moves when a test moves it.
#pragma once

#include <netinet/in.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace nettest {

// Installs hooks: clock = the scripted value, Wi-Fi = 127.0.0.1, host name "kestr-test".
void InstallLoopbackHooks(int64_t startMs = 1000000);
void SetClock(int64_t ms);
void AdvanceClock(int64_t ms);
int64_t Clock();
// A port no socket of this machine is bound to at the moment.
uint16_t FreeUdpPort();
// Host settings with a free discovery port.
void UseFreeDiscoveryPort();
uint32_t Loopback();  // 127.0.0.1, network order

// True once the condition holds; false after seconds of real time (a failsafe only).
bool WaitUntil(const std::function<bool()>& condition, double seconds = 5.0);

struct Frame {
  int type;
  int reserved;
  std::vector<uint8_t> payload;
};

// One frame's bytes from the table (magic, signed 16-bit length, type, reserved).
std::vector<uint8_t> EncodeFrame(int type, const std::vector<uint8_t>& payload, uint32_t magic = 0xB000BEE5u,
                                 int lengthField = -1);
// The frames of a buffer in order (stops at the first that does not parse).
std::vector<Frame> DecodeFrames(const std::vector<uint8_t>& bytes);

class TestPeer {
 public:
  TestPeer();  // a UDP socket on 127.0.0.1, ephemeral port
  ~TestPeer();
  TestPeer(const TestPeer&) = delete;
  TestPeer& operator=(const TestPeer&) = delete;

  uint16_t Port() const { return m_port; }
  void SendRaw(uint16_t port, const std::vector<uint8_t>& bytes);
  void SendFrame(uint16_t port, int type, const std::vector<uint8_t>& payload) { SendRaw(port, EncodeFrame(type, payload)); }
  // The next datagram's frames within seconds (empty when none came).
  std::vector<Frame> Receive(double seconds = 2.0);
  // Frames until one of the type arrives (others kept in Skipped()); false on time-out.
  bool ReceiveType(int type, Frame* frame, double seconds = 2.0);
  const std::vector<Frame>& Skipped() const { return m_skipped; }
  int Descriptor() const { return m_fd; }

 private:
  int m_fd = -1;
  uint16_t m_port = 0;
  std::vector<Frame> m_skipped;
};

// Control packets (frame type 5) and pings (frame type 0), written from their tables.
std::vector<uint8_t> Handshake(int subtype, int32_t sender, int32_t assigned, uint64_t key);
std::vector<uint8_t> DisconnectMember(int32_t member, bool notify);
std::vector<uint8_t> DisconnectPeer(int32_t member);
std::vector<uint8_t> Ping(int32_t sequence, int32_t member, int32_t sendTime, bool request);
int32_t Le32(const std::vector<uint8_t>& bytes, size_t offset);
uint64_t Le64(const std::vector<uint8_t>& bytes, size_t offset);

}  // namespace nettest
