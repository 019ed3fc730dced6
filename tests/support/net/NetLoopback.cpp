/*
 * Drives networking code over loopback sockets under a clock that tests set by hand.
 * InstallLoopbackHooks hands the library function pointers that read the shared s_clock, so
 * SetClock and AdvanceClock act on it at once, while WaitUntil and the receive calls measure real
 * time. TestPeer sends raw datagrams and cuts received ones into frames with DecodeFrames, the
 * counterpart of EncodeFrame. The packet builders at the end produce frame payloads, without the
 * 8-byte frame header. Install the hooks before the code under test first asks for the time.
 */
#include "NetLoopback.h"

#include "net/core/PlatformHooks.h"
#include "net/transport/NetSettings.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

namespace nettest {
namespace {

// Atomic because a test thread may move the clock while the library's receiver thread reads it
// through the hook.
std::atomic<int64_t> s_clock{0};

int64_t ScriptedClock() { return s_clock.load(); }
uint32_t LoopbackWifi() { return htonl(INADDR_LOOPBACK); }
bool TestHostName(char* buffer, size_t size) {
  std::memset(buffer, 0, size);
  // Copying at most size - 1 bytes into the zeroed buffer keeps the name terminated even when it
  // is cut short.
  std::strncpy(buffer, "kestr-test", size - 1);
  return true;
}

// Appends the low byte first, whatever the host's byte order: 0xB000BEE5 goes out as E5 BE 00 B0.
void PutLe(std::vector<uint8_t>& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

void InstallLoopbackHooks(int64_t startMs) {
  s_clock = startMs;
  net::PlatformHooks hooks;
  hooks.milliseconds = &ScriptedClock;
  hooks.wifiAddress = &LoopbackWifi;
  hooks.hostName = &TestHostName;
  net::SetPlatformHooks(hooks);
}

void SetClock(int64_t ms) { s_clock = ms; }
void AdvanceClock(int64_t ms) { s_clock += ms; }
int64_t Clock() { return s_clock.load(); }
uint32_t Loopback() { return htonl(INADDR_LOOPBACK); }

// Binding with port 0 makes the kernel pick an unused port, which getsockname then reads back. The
// socket is closed before returning, so the number is not reserved; use it soon.
uint16_t FreeUdpPort() {
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_addr.s_addr = htonl(INADDR_ANY);
  bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
  socklen_t size = sizeof local;
  getsockname(fd, reinterpret_cast<sockaddr*>(&local), &size);
  close(fd);
  return ntohs(local.sin_port);
}

// Changes a copy of the host settings and stores it back, so the other settings keep their values.
void UseFreeDiscoveryPort() {
  net::NetSettings settings = net::HostNetSettings();
  settings.discoveryPort = FreeUdpPort();
  net::SetNetSettings(settings);
}

// The condition is tested before the deadline, so it runs at least once even when seconds is 0.
// Yielding instead of sleeping lets the other thread run without adding a fixed delay.
bool WaitUntil(const std::function<bool()>& condition, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    sched_yield();
  }
  return true;
}

std::vector<uint8_t> EncodeFrame(int type, const std::vector<uint8_t>& payload, uint32_t magic, int lengthField) {
  std::vector<uint8_t> out;
  PutLe(out, magic);
  // The length counts the 8 header bytes too: a 3-byte payload gives 11, sent as 0B 00. A
  // lengthField of 0 or more replaces it, which allows a frame whose length disagrees with its
  // payload.
  const int length = lengthField >= 0 ? lengthField : static_cast<int>(payload.size()) + 8;
  out.push_back(static_cast<uint8_t>(length & 0xFF));
  out.push_back(static_cast<uint8_t>((length >> 8) & 0xFF));
  out.push_back(static_cast<uint8_t>(type));
  out.push_back(0);
  out.insert(out.end(), payload.begin(), payload.end());
  return out;
}

std::vector<Frame> DecodeFrames(const std::vector<uint8_t>& bytes) {
  std::vector<Frame> frames;
  size_t offset = 0;
  // The subtraction cannot wrap, because a frame is accepted only when its length fits in the
  // bytes left. With frames of 11 and 8 bytes, offset goes 0, 11, 19 and the loop ends.
  while (bytes.size() - offset >= 8) {
    const uint32_t magic = static_cast<uint32_t>(Le32(bytes, offset));
    // Read as signed 16 bits, so a field of 0x8000 or more turns negative and fails the minimum of
    // 8 below. That minimum also guarantees that offset advances.
    const int length = static_cast<int16_t>(bytes[offset + 4] | bytes[offset + 5] << 8);
    if (magic != 0xB000BEE5u || length < 8 || static_cast<size_t>(length) > bytes.size() - offset) break;
    Frame frame;
    frame.type = bytes[offset + 6];
    frame.reserved = bytes[offset + 7];
    frame.payload.assign(bytes.begin() + static_cast<long>(offset) + 8, bytes.begin() + static_cast<long>(offset) + length);
    frames.push_back(frame);
    offset += static_cast<size_t>(length);
  }
  return frames;
}

TestPeer::TestPeer() {
  m_fd = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(m_fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
  // The bind left the port at 0, so the number the kernel chose has to be read back for Port().
  socklen_t size = sizeof local;
  getsockname(m_fd, reinterpret_cast<sockaddr*>(&local), &size);
  m_port = ntohs(local.sin_port);
}

TestPeer::~TestPeer() {
  if (m_fd >= 0) close(m_fd);
}

void TestPeer::SendRaw(uint16_t port, const std::vector<uint8_t>& bytes) {
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  to.sin_port = htons(port);
  sendto(m_fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
}

// Takes one datagram at most. An empty result means a time-out, a receive error or a datagram
// whose first frame does not parse.
std::vector<Frame> TestPeer::Receive(double seconds) {
  pollfd entry{m_fd, POLLIN, 0};
  if (poll(&entry, 1, static_cast<int>(seconds * 1000)) <= 0) return {};
  // Larger than any UDP datagram over IPv4, so nothing is truncated.
  std::vector<uint8_t> buffer(65536);
  const long got = recv(m_fd, buffer.data(), buffer.size(), 0);
  if (got <= 0) return {};
  buffer.resize(static_cast<size_t>(got));
  return DecodeFrames(buffer);
}

bool TestPeer::ReceiveType(int type, Frame* frame, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    // Short waits of 50 ms let the loop look at the deadline again even when no datagram comes.
    for (const Frame& got : Receive(0.05)) {
      if (got.type == type) {
        *frame = got;
        return true;
      }
      m_skipped.push_back(got);
    }
  }
  return false;
}

std::vector<uint8_t> Handshake(int subtype, int32_t sender, int32_t assigned, uint64_t key) {
  std::vector<uint8_t> out{static_cast<uint8_t>(subtype)};
  PutLe(out, static_cast<uint32_t>(sender));
  PutLe(out, static_cast<uint32_t>(assigned));
  // Low word before high word, which makes the key one little-endian 64-bit value that Le64 can
  // read back. The packet has 1 + 4 + 4 + 8 = 17 bytes.
  PutLe(out, static_cast<uint32_t>(key));
  PutLe(out, static_cast<uint32_t>(key >> 32));
  return out;
}

std::vector<uint8_t> DisconnectMember(int32_t member, bool notify) {
  std::vector<uint8_t> out{3};
  PutLe(out, static_cast<uint32_t>(member));
  out.push_back(notify ? 1 : 0);
  // Three zero bytes after the flag bring the packet to 9 bytes.
  out.insert(out.end(), 3, 0);
  return out;
}

std::vector<uint8_t> DisconnectPeer(int32_t member) {
  std::vector<uint8_t> out{4};
  PutLe(out, static_cast<uint32_t>(member));
  return out;
}

std::vector<uint8_t> Ping(int32_t sequence, int32_t member, int32_t sendTime, bool request) {
  std::vector<uint8_t> out;
  PutLe(out, static_cast<uint32_t>(sequence));
  PutLe(out, static_cast<uint32_t>(member));
  PutLe(out, static_cast<uint32_t>(sendTime));
  out.push_back(request ? 1 : 0);
  // Three fixed non-zero bytes follow the request flag and fill the ping up to 16 bytes.
  out.push_back(0xAB);
  out.push_back(0xCD);
  out.push_back(0xEF);
  return out;
}

// The bytes are widened to unsigned before shifting, so a top byte of 0x80 or more does not
// overflow a signed int. The caller must make sure that offset + 4 bytes exist.
int32_t Le32(const std::vector<uint8_t>& bytes, size_t offset) {
  return static_cast<int32_t>(uint32_t(bytes[offset]) | uint32_t(bytes[offset + 1]) << 8 | uint32_t(bytes[offset + 2]) << 16 |
                              uint32_t(bytes[offset + 3]) << 24);
}

uint64_t Le64(const std::vector<uint8_t>& bytes, size_t offset) {
  // Each half passes through uint32_t; otherwise a low word with its top bit set would be
  // sign-extended over the high word.
  return uint64_t(uint32_t(Le32(bytes, offset))) | uint64_t(uint32_t(Le32(bytes, offset + 4))) << 32;
}

}  // namespace nettest
