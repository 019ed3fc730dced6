/*
 * Carries out the OrbixSocket operations with IPv4 system calls. The three ways to connect all end
 * in connectStep, which starts the connect on one call and polls it with Select on later ones,
 * keeping its place in m_connectState; the descriptor has to be created before the first of these
 * calls. CloseSocket is the common way out and can be repeated. Failing system calls mostly leave
 * their errno in m_lastError for GetLastError. Accept and the factory both return new objects of
 * this class.
 */
#include "online/socket/CAndroidSocket.h"

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include "online/platform/ZQ_API.h"
#include "online/socket/HostCache.h"

CAndroidSocket::CAndroidSocket(const char* serverName, unsigned short port, OrbixSocketObserver* observer)
    : OrbixSocket(serverName, port, observer), m_uncachedHost(nullptr), m_lastError(0) {}

// m_host is not freed here: it is borrowed, pointing either into the host cache or at
// m_uncachedHost, which this object does own.
CAndroidSocket::~CAndroidSocket() {
  CloseSocket();
  online::freeHostEntry(m_uncachedHost);
}

void CAndroidSocket::Startup() {
  // With the signal ignored, writing to a connection the peer has closed returns EPIPE instead of
  // ending the process.
  signal(SIGPIPE, SIG_IGN);
  online::clearHostCache();
}

void CAndroidSocket::Clearup() { online::clearHostCache(); }

// When the cache is full the result lives in m_uncachedHost, and the next lookup that finds no
// room frees it. Such a pointer must not be kept across another lookup on this object.
hostent* CAndroidSocket::GetHostByName(const char* name) { return online::lookupHost(name, &m_uncachedHost); }

hostent* CAndroidSocket::GetHostIP(const char* name) { return online::lookupHost(name, &m_uncachedHost); }

// The caller receives a new string, to be released with delete[] as GetSocketAddr does. A failure
// gives an empty string, and the return value is 0 either way.
int CAndroidSocket::GetHostName(char** text) {
  char name[256] = {0};
  // One byte less than the array is offered, so a name that gets cut still ends in a zero.
  if (gethostname(name, sizeof(name) - 1) != 0) name[0] = '\0';
  *text = ZQ_API_STRNEW(name);
  return 0;
}

// A recorded code outlives later successful calls; errno is consulted only while m_lastError is 0.
int CAndroidSocket::GetLastError() { return m_lastError != 0 ? m_lastError : errno; }

// The family is fixed to AF_INET and domainType is passed as the type argument of socket().
// socketType is this class's own tag: 1 stream, 2 datagram, 3 raw. A descriptor still open is
// closed first so that it does not leak. Returns 1 on success.
int CAndroidSocket::createOfType(int domainType, int protocol, int socketType) {
  if (m_socket >= 0) CloseSocket();
  m_socket = socket(AF_INET, domainType, protocol);
  if (m_socket < 0) {
    m_lastError = errno;
    return 0;
  }
  m_socketType = socketType;
  return 1;
}

// Unlike the other create calls this one moves the exchange to state 7 on failure, which
// stepResolve relies on when it simply returns.
int CAndroidSocket::CreateSocket() {
  if (createOfType(SOCK_STREAM, 0, 1) != 0) return 1;
  m_state = 7;
  return 0;
}

int CAndroidSocket::CreateTcpSocket() { return createOfType(SOCK_STREAM, 0, 1); }
int CAndroidSocket::CreateUdpSocket() { return createOfType(SOCK_DGRAM, 0, 2); }
// A datagram ICMP socket needs the group to be allowed by net.ipv4.ping_group_range; where
// it is not, a raw one (which needs the raw-network privilege) serves, as socket type 3.
int CAndroidSocket::CreateIcmpSocket() {
  if (createOfType(SOCK_DGRAM, IPPROTO_ICMP, 2) != 0) return 1;
  return createOfType(SOCK_RAW, IPPROTO_ICMP, 3);
}

bool CAndroidSocket::setBlocking(bool blocking) {
  const int flags = fcntl(m_socket, F_GETFL, 0);
  if (flags < 0) return false;
  // Changes the one bit and writes the other status flags back as they were.
  const int wanted = blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK);
  return fcntl(m_socket, F_SETFL, wanted) == 0;
}

int CAndroidSocket::SetNonBlocking() {
  if (m_socket >= 0 && setBlocking(false)) return 1;
  // Saved before CloseSocket, whose close() may overwrite errno.
  m_lastError = errno;
  CloseSocket();
  m_state = 7;
  return 0;
}

// Returns 1 from a single call, the one that finds the connect complete; 0 means pending, failed
// or already done, and m_connectState tells which. address is in network byte order and is read
// only by the call that starts the connect.
int CAndroidSocket::connectStep(unsigned int address, bool timeLimit) {
  if (m_connectState == CONNECT_NONE) {
    if (m_socket < 0) {
      failConnect();
      return 0;
    }
    sockaddr_in to;
    std::memset(&to, 0, sizeof(to));
    to.sin_family = AF_INET;
    to.sin_port = htons(m_port);
    to.sin_addr.s_addr = address;
    if (SetNonBlocking() == 0) {
      m_connectState = CONNECT_FAILED;
      return 0;
    }
    // On a non-blocking socket EINPROGRESS is the normal answer. An immediate success is also
    // treated as pending, and the next call finds the socket writable.
    if (connect(m_socket, reinterpret_cast<sockaddr*>(&to), sizeof(to)) != 0 && errno != EINPROGRESS) {
      m_lastError = errno;
      failConnect();
      return 0;
    }
    m_connectStart = ZQ_API_GET_TIME();
    m_connectState = CONNECT_PENDING;
    return 0;
  }
  if (m_connectState != CONNECT_PENDING) return 0;
  const int ready = Select(XSOCKET_SELECT_WRITE);
  if (ready < 0) {
    failConnect();
    return 0;
  }
  if (ready == 0) {
    // With a start at 1,000 ms, a call at 31,000 still waits and one at 31,001 fails. ConnectTo
    // passes false and leaves the waiting to the system's own time-out.
    if (timeLimit && ZQ_API_TIME_DIFF(ZQ_API_GET_TIME(), m_connectStart) > kConnectLimitMs) failConnect();
    return 0;
  }
  // Writable means the attempt has ended, not that it succeeded. SO_ERROR holds the outcome, for
  // example ECONNREFUSED.
  int error = 0;
  socklen_t size = sizeof(error);
  if (getsockopt(m_socket, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) {
    m_lastError = error;
    failConnect();
    return 0;
  }
  // Non-blocking mode serves the connect alone. Afterwards the exchange runs Select before each
  // Send and Recv.
  if (!setBlocking(true)) {
    failConnect();
    return 0;
  }
  m_connectState = CONNECT_DONE;
  return 1;
}

// The host is checked only before the connect starts; the length of 4 must hold because exactly
// four address bytes are copied below.
int CAndroidSocket::Connect() {
  if (m_connectState == CONNECT_NONE && (m_host == nullptr || m_host->h_addr_list == nullptr ||
                                         m_host->h_addr_list[0] == nullptr || m_host->h_length != 4)) {
    failConnect();
    return 0;
  }
  // Stays 0 if the host is gone while a connect is pending, which does not matter as that step
  // ignores it.
  unsigned int address = 0;
  if (m_host != nullptr && m_host->h_addr_list != nullptr && m_host->h_addr_list[0] != nullptr)
    std::memcpy(&address, m_host->h_addr_list[0], 4);
  return connectStep(address, true);
}

// Returns 0 while the name does not resolve, and each further call looks it up again. The first
// failure only notes the time; a failure kLookupLimitMs or more after it ends the attempt.
int CAndroidSocket::ConnectByName(const char* name, unsigned short /*port: the socket's own is used*/) {
  if (m_connectState == CONNECT_NONE && m_host == nullptr) {
    m_host = GetHostByName(name);
    if (m_host == nullptr) {
      const int now = ZQ_API_GET_TIME();
      if (!m_lookupFailing) {
        m_lookupFailing = true;
        m_lookupStart = now;
      } else if (ZQ_API_TIME_DIFF(now, m_lookupStart) >= kLookupLimitMs) {
        failConnect();
      }
      return 0;
    }
  }
  return Connect();
}

// ip and port count only on the call that starts the connect. port replaces the port given at
// construction, because connectStep reads m_port.
int CAndroidSocket::ConnectTo(const char* ip, unsigned short port) {
  if (m_connectState == CONNECT_NONE) {
    in_addr parsed;
    if (ip == nullptr || inet_pton(AF_INET, ip, &parsed) != 1) {
      failConnect();
      return 0;
    }
    m_port = port;
    return connectStep(parsed.s_addr, false);
  }
  return connectStep(0, false);
}

// Resetting m_socket to -1 makes a second call harmless and keeps a reused descriptor number from
// being closed. m_state and m_connectState are left for the caller to set.
int CAndroidSocket::CloseSocket() {
  if (m_socket >= 0) close(m_socket);
  m_socket = -1;
  m_ready = false;
  return 1;
}

// Returns 1 for ready, 0 for not yet and -1 for an error, a closed socket or an unknown flag. poll
// is used with no waiting, and unlike select() it has no upper limit on the descriptor's number.
int CAndroidSocket::Select(int flag) {
  if (m_socket < 0 || (flag != XSOCKET_SELECT_READ && flag != XSOCKET_SELECT_WRITE)) return -1;
  pollfd one;
  one.fd = m_socket;
  one.events = flag == XSOCKET_SELECT_READ ? POLLIN : POLLOUT;
  one.revents = 0;
  const int result = poll(&one, 1, 0);
  if (result < 0) {
    m_lastError = errno;
    m_ready = false;
    return -1;
  }
  // An error or hang-up counts as ready: the following call reports it.
  m_ready = result > 0 && (one.revents & (one.events | POLLERR | POLLHUP)) != 0;
  return m_ready ? 1 : 0;
}

// The count returned may be smaller than length; stepSend advances by it and sends the rest later.
int CAndroidSocket::Send(const char* data, int length) {
  if (m_socket < 0) return -1;
  const ssize_t sent = send(m_socket, data, static_cast<size_t>(length), MSG_NOSIGNAL);
  if (sent < 0) m_lastError = errno;
  return static_cast<int>(sent);
}

// 0 means the peer has closed its side, which stepReceive takes as the end of the reply.
int CAndroidSocket::Recv(char* buffer, int size) {
  if (m_socket < 0) return -1;
  const ssize_t got = recv(m_socket, buffer, static_cast<size_t>(size), 0);
  if (got < 0) m_lastError = errno;
  return static_cast<int>(got);
}

// The new object has no server name and no observer and stays in state 0, so Run does nothing on
// it; it is for direct Send and Recv. The caller deletes it.
OrbixSocket* CAndroidSocket::Accept() {
  sockaddr_in from;
  socklen_t size = sizeof(from);
  std::memset(&from, 0, sizeof(from));
  const int descriptor = accept(m_socket, reinterpret_cast<sockaddr*>(&from), &size);
  if (descriptor < 0) {
    m_lastError = errno;
    return nullptr;
  }
  CAndroidSocket* accepted = new CAndroidSocket(nullptr, 0, nullptr);
  accepted->SetSocket(descriptor);
  accepted->SetSocketType(1);
  char text[INET_ADDRSTRLEN] = {0};
  inet_ntop(AF_INET, &from.sin_addr, text, sizeof(text));
  accepted->SetAcceptIP(text);
  accepted->SetAcceptPort(ntohs(from.sin_port));
  return accepted;
}

// Returns the port actually bound, which may not be the one asked for: if 8000 is taken and 8001
// is free, the result is 8001. The search wraps from 65535 to 0. Port 0 lets the system choose,
// and the result is then 0 while GetSocketPort gives the real number.
int CAndroidSocket::Bind(const char* address, unsigned short port) {
  if (m_socket < 0) return -1;
  const int on = 1;
  setsockopt(m_socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
  sockaddr_in at;
  std::memset(&at, 0, sizeof(at));
  at.sin_family = AF_INET;
  at.sin_addr.s_addr = htonl(INADDR_ANY);
  if (address != nullptr && inet_pton(AF_INET, address, &at.sin_addr) != 1) return -1;
  unsigned short tried = port;
  // Every port once, then give up.
  for (int attempt = 0; attempt < 65536; ++attempt, ++tried) {
    at.sin_port = htons(tried);
    if (bind(m_socket, reinterpret_cast<sockaddr*>(&at), sizeof(at)) == 0) return tried;
    m_lastError = errno;
  }
  return -1;
}

int CAndroidSocket::SendTo(const char* data, int length, const char* ip, unsigned short port) {
  if (ip == nullptr) return 0;
  sockaddr_in to;
  std::memset(&to, 0, sizeof(to));
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  if (inet_pton(AF_INET, ip, &to.sin_addr) != 1) return -1;
  const ssize_t sent = sendto(m_socket, data, static_cast<size_t>(length), MSG_NOSIGNAL,
                              reinterpret_cast<sockaddr*>(&to), sizeof(to));
  if (sent < 0) m_lastError = errno;
  return static_cast<int>(sent);
}

int CAndroidSocket::RecvFrom(char* buffer, int size) {
  const ssize_t got = recvfrom(m_socket, buffer, static_cast<size_t>(size), 0, nullptr, nullptr);
  if (got < 0) m_lastError = errno;
  return static_cast<int>(got);
}

// On success *ip receives a new string that the caller releases with delete[]. On failure neither
// ip nor port is written.
int CAndroidSocket::RecvFromUnkownIP(char* buffer, int size, char** ip, unsigned short* port) {
  sockaddr_in from;
  socklen_t fromSize = sizeof(from);
  std::memset(&from, 0, sizeof(from));
  const ssize_t got =
      recvfrom(m_socket, buffer, static_cast<size_t>(size), 0, reinterpret_cast<sockaddr*>(&from), &fromSize);
  if (got < 0) {
    m_lastError = errno;
    return static_cast<int>(got);
  }
  char text[INET_ADDRSTRLEN] = {0};
  inet_ntop(AF_INET, &from.sin_addr, text, sizeof(text));
  if (ip != nullptr) *ip = ZQ_API_STRNEW(text);
  if (port != nullptr) *port = ntohs(from.sin_port);
  return static_cast<int>(got);
}

void CAndroidSocket::Listen(int backlog) {
  if (m_socket >= 0) listen(m_socket, backlog);
}

// Looks up this machine's own host name; the socket's descriptor plays no part. The result is a
// new string for the caller to release, or null when the name does not resolve.
char* CAndroidSocket::GetSocketAddr() {
  char* name = nullptr;
  GetHostName(&name);
  hostent* host = GetHostByName(name);
  delete[] name;
  if (host == nullptr || host->h_addr_list == nullptr || host->h_addr_list[0] == nullptr) return nullptr;
  in_addr address;
  std::memcpy(&address, host->h_addr_list[0], 4);
  char text[INET_ADDRSTRLEN] = {0};
  inet_ntop(AF_INET, &address, text, sizeof(text));
  return ZQ_API_STRNEW(text);
}

unsigned short CAndroidSocket::GetSocketPort() {
  sockaddr_in at;
  socklen_t size = sizeof(at);
  std::memset(&at, 0, sizeof(at));
  if (m_socket < 0 || getsockname(m_socket, reinterpret_cast<sockaddr*>(&at), &size) != 0) return 0;
  return ntohs(at.sin_port);
}

void CAndroidSocket::SetBroadcast() {
  const int on = 1;
  if (m_socket >= 0) setsockopt(m_socket, SOL_SOCKET, SO_BROADCAST, &on, sizeof(on));
}

// SetBroadcast has to come first, as the system refuses this address on a socket without
// SO_BROADCAST.
int CAndroidSocket::SendBroadcast(const char* data, int length, unsigned short port) {
  return SendTo(data, length, "255.255.255.255", port);
}

// buffer needs room for 16 bytes. A result of 1 says that the interface list was read; buffer
// stays untouched when no interface qualifies, so the caller should fill it beforehand.
int CAndroidSocket::GetLocalIP(char* buffer) {
  const int probe = socket(AF_INET, SOCK_DGRAM, 0);
  if (probe < 0) return 0;
  // The system fills only as many entries as fit: at 40 bytes each, as on 64-bit Linux, that is
  // 100.
  char list[4000];
  ifconf conf;
  conf.ifc_len = sizeof(list);
  conf.ifc_buf = list;
  if (ioctl(probe, SIOCGIFCONF, &conf) != 0) {
    close(probe);
    return 0;
  }
  const int count = conf.ifc_len / static_cast<int>(sizeof(ifreq));
  for (int i = 0; i < count; ++i) {
    ifreq* entry = reinterpret_cast<ifreq*>(list) + i;
    if (entry->ifr_addr.sa_family != AF_INET) continue;
    char text[INET_ADDRSTRLEN] = {0};
    inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(&entry->ifr_addr)->sin_addr, text, sizeof(text));
    ifreq flags;
    std::memset(&flags, 0, sizeof(flags));
    // The name as the list holds it, at most IFNAMSIZ - 1 bytes; flags is zeroed, so it ends.
    std::memcpy(flags.ifr_name, entry->ifr_name, strnlen(entry->ifr_name, IFNAMSIZ - 1));
    char* colon = std::strchr(flags.ifr_name, ':');  // an alias "eth0:1" reads the flags of "eth0"
    if (colon != nullptr) *colon = '\0';
    if (ioctl(probe, SIOCGIFFLAGS, &flags) != 0) continue;
    // The loop goes on after a match, so the last running interface other than loopback decides
    // the result.
    if ((flags.ifr_flags & IFF_UP) != 0 && std::strcmp(text, "127.0.0.1") != 0) std::strcpy(buffer, text);
  }
  close(probe);
  return 1;
}

OrbixSocket* OrbixSocketFactory::GetSocket(const char* serverName, unsigned short port, OrbixSocketObserver* observer) {
  return new CAndroidSocket(serverName, port, observer);
}
