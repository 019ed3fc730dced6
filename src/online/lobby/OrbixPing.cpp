#include "online/lobby/OrbixPing.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <time.h>

#include <cstring>

#include "online/lobby/PacketBytes.h"
#include "online/platform/ZQ_API.h"
#include "online/socket/CAndroidSocket.h"

namespace {

// Shared by every ping of the process: the identifier of the first one that sends, and
// the sequence number of the next request.
std::atomic<int> g_sentIdentifier{-1};
std::atomic<unsigned> g_sequence{1};

std::atomic<OrbixPing::SocketMaker> g_socketMaker{nullptr};

OrbixSocket* makeSocket(const char* host, int port) {
  OrbixPing::SocketMaker maker = g_socketMaker.load();
  if (maker != nullptr) return maker(host, port);
  return OrbixSocketFactory::GetSocket(host, static_cast<unsigned short>(port), nullptr);
}

const int kIcmpEchoReply = 0;
const int kIcmpEchoRequest = 8;
const int kIpHeaderMin = 20;
const int kEchoReplyMin = 16;  // up to the echoed send time

unsigned short getLittleEndian16(const unsigned char* at) { return static_cast<unsigned short>(at[0] | (at[1] << 8)); }

void putLittleEndian16(unsigned char* at, unsigned short value) {
  at[0] = static_cast<unsigned char>(value & 0xFF);
  at[1] = static_cast<unsigned char>(value >> 8);
}

void sleepOneMs() {
  timespec pause = {0, 1000000};
  nanosleep(&pause, nullptr);
}

}  // namespace

OrbixPing::OrbixPing(const char* host, int port) : OrbixPing(host, port, makeSocket(host, port)) {}

OrbixPing::OrbixPing(const char* host, int port, OrbixSocket* socket)
    : m_host(host != nullptr ? ZQ_API_STRNEW(host) : nullptr), m_addressText(nullptr), m_port(port),
      m_socket(socket), m_result(-1), m_step(STEP_IDLE), m_replyStart(0), m_pauseStart(0),
      m_identifier(kIdentifier), m_request() {}

OrbixPing::~OrbixPing() {
  Stop();
  delete[] m_host;
  delete[] m_addressText;
  delete m_socket;
}

void OrbixPing::ResetSequence() { g_sequence.store(1); }

void OrbixPing::SetSocketMakerForTests(SocketMaker maker) { g_socketMaker.store(maker); }

int OrbixPing::Prepare() {
  if (m_host == nullptr || m_port < 0 || m_socket == nullptr) return -1;
  if (m_socket->CreateIcmpSocket() == 0) return -1;
  m_step.store(STEP_RESOLVE);
  return 0;
}

void OrbixPing::Finish() { m_step.store(STEP_IDLE); }

void OrbixPing::Kernel() {
  Step();
  sleepOneMs();
}

void OrbixPing::startPause(int now) {
  m_pauseStart = now;
  m_step.store(STEP_PAUSE);
}

void OrbixPing::Step() {
  int step = m_step.load();
  if (step == STEP_RESOLVE) {
    hostent* host = m_socket->GetHostByName(m_host);
    if (host == nullptr || host->h_addr_list == nullptr || host->h_addr_list[0] == nullptr || host->h_length != 4)
      return;
    char text[INET_ADDRSTRLEN] = {0};
    inet_ntop(AF_INET, host->h_addr_list[0], text, sizeof(text));
    delete[] m_addressText;
    m_addressText = ZQ_API_STRNEW(text);
    step = STEP_SEND;
  }
  if (step == STEP_SEND) {
    if (SendEchoRequest() < 0) {
      m_result.store(-1);
      startPause(ZQ_API_GET_TIME());
      return;
    }
    m_replyStart = ZQ_API_GET_TIME();
    step = STEP_WAIT;
    m_step.store(STEP_WAIT);
  }
  if (step == STEP_WAIT) {
    const int ready = WaitForEchoReply();
    const int now = ZQ_API_GET_TIME();
    if (ready < 0) {
      m_result.store(-1);
      startPause(now);
    } else if (ready == 0) {
      if (ZQ_API_TIME_DIFF(now, m_replyStart) >= kReplyTimeoutMs) {
        ZQ_DEBUG_OUT("TimeOut\n");
        m_pauseStart = now;
        m_result.store(-2);
        m_step.store(STEP_SEND);
      }
    } else if (RecvEchoReply() >= 0) {
      startPause(ZQ_API_GET_TIME());
    }
    return;
  }
  if (step == STEP_PAUSE && ZQ_API_TIME_DIFF(ZQ_API_GET_TIME(), m_pauseStart) >= kPauseMs) m_step.store(STEP_SEND);
}

unsigned short OrbixPing::in_cksum(const void* words, int count) {
  const unsigned char* bytes = static_cast<const unsigned char*>(words);
  unsigned long sum = 0;
  int i = 0;
  for (; i + 1 < count; i += 2) sum += getLittleEndian16(bytes + i);
  if (i < count) sum += bytes[i];
  sum = (sum >> 16) + (sum & 0xFFFF);
  sum += sum >> 16;
  return static_cast<unsigned short>(~sum & 0xFFFF);
}

void OrbixPing::FillEchoRequest(unsigned char* request, unsigned short identifier, unsigned short sequence,
                                int sendTime) {
  std::memset(request, 0, kRequestSize);
  request[0] = kIcmpEchoRequest;
  request[1] = 0;
  putLittleEndian16(request + 4, identifier);
  putLittleEndian16(request + 6, sequence);
  online::putLittleEndian32(request + 12, static_cast<uint32_t>(sendTime));
  for (int i = 16; i < kRequestSize; ++i) request[i] = static_cast<unsigned char>(0x20 + (i - 16));
  putLittleEndian16(request + 2, in_cksum(request, kRequestSize));
}

int OrbixPing::SendEchoRequest() {
  int expected = -1;
  g_sentIdentifier.compare_exchange_strong(expected, m_identifier);
  const unsigned short identifier = static_cast<unsigned short>(g_sentIdentifier.load());
  const unsigned short sequence = static_cast<unsigned short>(g_sequence.fetch_add(1));
  FillEchoRequest(m_request, identifier, sequence, ZQ_API_GET_TIME());
  const int sent = m_socket->SendTo(reinterpret_cast<const char*>(m_request), kRequestSize, m_addressText,
                                    static_cast<unsigned short>(m_port));
  if (sent < 0) {
    m_result.store(-1);
    return -1;
  }
  return sent;
}

int OrbixPing::WaitForEchoReply() { return m_socket->Select(XSOCKET_SELECT_READ); }

int OrbixPing::IcmpOffset(const unsigned char* datagram, int count) {
  int offset = 0;
  if (count >= kIpHeaderMin && (datagram[0] >> 4) == 4) {
    const int headerLength = (datagram[0] & 0x0F) * 4;
    if (headerLength >= kIpHeaderMin) offset = headerLength;
  }
  return count - offset >= kEchoReplyMin ? offset : -1;
}

bool OrbixPing::isOurReply(const unsigned char* icmp) const {
  if (icmp[0] != kIcmpEchoReply) return false;
  // A datagram socket's requests carry the socket's identifier, written by the system in
  // network order; a raw socket's carry ours as we wrote it.
  if (m_socket->GetSocketType() == 2) {
    const unsigned short local = m_socket->GetSocketPort();
    return icmp[4] == (local >> 8) && icmp[5] == (local & 0xFF);
  }
  return getLittleEndian16(icmp + 4) == m_identifier;
}

int OrbixPing::RecvEchoReply() {
  unsigned char datagram[kReceiveSize];
  std::memset(datagram, 0, sizeof(datagram));
  const int got = m_socket->RecvFrom(reinterpret_cast<char*>(datagram), kReceiveSize);
  if (got < 0) {
    m_result.store(-1);
    return -1;
  }
  const int offset = IcmpOffset(datagram, got > kReceiveSize ? kReceiveSize : got);
  const char* from = m_addressText != nullptr ? m_addressText : "";
  if (offset < 0 || !isOurReply(datagram + offset)) {
    ZQ_DEBUG_OUT("recv icmp packet from %s type=%d code=%d\n", from, offset >= 0 ? datagram[offset] : -1,
                 offset >= 0 ? datagram[offset + 1] : -1);
    return -2;
  }
  const unsigned char* icmp = datagram + offset;
  // Tick counts subtract modulo 2^32: the clock may wrap between request and reply, and a
  // reply's stamp is whatever the peer sent back.
  const uint32_t sendTime = online::getLittleEndian32(icmp + 12);
  const int roundTrip = ZQ_API_TIME_DIFF(ZQ_API_GET_TIME(), static_cast<int>(sendTime));
  m_result.store(roundTrip);
  const int sequence = getLittleEndian16(icmp + 6);
  if (roundTrip < 1) {
    ZQ_DEBUG_OUT("\nReply from: %s: bytes=%d seq:%d time<1ms\n", from, 32, sequence);
  } else {
    ZQ_DEBUG_OUT("\nReply from: %s: bytes=%d seq:%d TTL=%d time=%dms\n", from, 32, sequence,
                 offset > 0 ? datagram[8] : 0, roundTrip);
  }
  return got;
}
