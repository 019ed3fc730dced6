/*
 * Wraps one IPv4 socket, UDP or TCP, for use from a polling loop. The descriptors it opens or
 * accepts are non-blocking, so calls return at once, apart from the optional wait in ReceiveFrom
 * and DataAvailable. A failing system call leaves its code in m_lastError, which tells a caller
 * whether to try again or give up. Addresses stay in network byte order throughout, while ports
 * are in host order and converted at the system calls. Close is the common way out and also cleans
 * up half-finished opens.
 */
#include "net/transport/CSocket.h"

#include "net/core/PlatformHooks.h"
#include "net/transport/NetSettings.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace net {
namespace {

long SystemSendTo(int descriptor, const void* data, unsigned long length, const sockaddr_in& to) {
  return ::sendto(descriptor, data, length, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&to), sizeof to);
}

// Atomic, because one thread may replace the call while another is sending. A null argument to
// SetSendToCall restores the system's call, so SendTo can use the pointer unchecked.
std::atomic<tSendToCall> s_sendTo{SystemSendTo};

}  // namespace

void SetSendToCall(tSendToCall call) { s_sendTo.store(call ? call : SystemSendTo); }
void ResetSendToCall() { s_sendTo.store(SystemSendTo); }

}  // namespace net

namespace {

bool SetNonBlocking(int descriptor) {
  const int flags = fcntl(descriptor, F_GETFL, 0);
  return flags >= 0 && fcntl(descriptor, F_SETFL, flags | O_NONBLOCK) == 0;
}

sockaddr_in MakeAddress(uint32_t address, unsigned short port) {
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = address;
  to.sin_port = htons(port);
  return to;
}

// poll counts in milliseconds, so the wait is rounded up: 1 becomes 1 ms and 1500 becomes 2 ms,
// where rounding down would turn short waits into none. Zero or less only looks. A poll error is
// treated like a timeout.
bool WaitFor(int descriptor, short events, int microseconds, short* revents) {
  pollfd entry{descriptor, events, 0};
  const int timeout = microseconds <= 0 ? 0 : (microseconds + 999) / 1000;
  if (poll(&entry, 1, timeout) <= 0) return false;
  *revents = entry.revents;
  return true;
}

}  // namespace

CSocketAbstract::~CSocketAbstract() = default;

// Takes over an existing descriptor, such as one from Accept. It does not close one held before,
// nor change the blocking mode. The descriptor is stored first because IsConnected and
// SetSocketOptions both work on the member.
void CSocketAbstract::Assign(int descriptor, unsigned int options) {
  m_descriptor = descriptor;
  m_open = descriptor >= 0;
  m_connected = IsConnected();
  SetSocketOptions(options);
}

CSocket::~CSocket() { Close(); }

// Stops at the first option that fails, so a nonzero result says that later ones were not tried.
int CSocket::SetSocketOptions(unsigned int options) {
  int result = 0;
  const int one = 1;
  if (options & OPTION_REUSE) {
    result = setsockopt(m_descriptor, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (result != 0) return result;
  }
  if (options & OPTION_BROADCAST) {
    result = setsockopt(m_descriptor, SOL_SOCKET, SO_BROADCAST, &one, sizeof one);
    if (result != 0) return result;
  }
  return result;
}

int CSocket::GetSocketError() { return m_lastError; }

// Judges the last recorded failure. Success does not clear m_lastError, so the answer means
// something only directly after a failed call.
bool CSocket::WouldBlock() { return m_lastError == EWOULDBLOCK || m_lastError == EAGAIN; }

bool CSocket::IsConnected() {
  if (m_descriptor < 0) return false;
  pollfd entry{m_descriptor, POLLIN | POLLOUT, 0};
  // Writable without error or hang-up counts as connected. A connected stream with a full send
  // buffer is not writable, so getpeername below has the final word; it fails while a connection
  // is still being made.
  if (poll(&entry, 1, 0) > 0 && (entry.revents & POLLOUT) && !(entry.revents & (POLLERR | POLLHUP))) return true;
  sockaddr_in peer{};
  socklen_t size = sizeof peer;
  return getpeername(m_descriptor, reinterpret_cast<sockaddr*>(&peer), &size) == 0;
}

int CSocket::OpenUDP(unsigned short port, unsigned int options) {
  if (!m_enabled) return -1;
  if (m_open) return 0;
  m_descriptor = socket(AF_INET, SOCK_DGRAM, 0);
  if (m_descriptor < 0) return -1;
  // A fixed port takes its options before the bind: sockets of several instances on one
  // machine share the discovery port only when each asked for reuse before binding. A
  // port the system chooses takes them after: asked for reuse first, the system may hand
  // out a port another reusing socket already holds, which would then receive that
  // socket's unicast datagrams.
  const bool shared = port != 0;
  int optionResult = shared ? SetSocketOptions(options) : 0;
  sockaddr_in local = MakeAddress(htonl(INADDR_ANY), port);
  const bool bound = optionResult == 0 && bind(m_descriptor, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0;
  if (bound && !shared) optionResult = SetSocketOptions(options);
  // m_open is still false here, but Close goes by the descriptor, so the socket is released all
  // the same. An option's own error is preferred to the general -1.
  if (!bound || optionResult != 0 || !SetNonBlocking(m_descriptor)) {
    Close();
    return optionResult != 0 ? optionResult : -1;
  }
  m_open = true;
  return 0;
}

int CSocket::OpenTCP(unsigned short port, unsigned int options) {
  if (!m_enabled) return -1;
  if (m_open) return 0;
  m_descriptor = socket(AF_INET, SOCK_STREAM, 0);
  if (m_descriptor < 0) return -1;
  // Done before Connect can be called, so that connecting returns at once instead of waiting for
  // the handshake.
  if (!SetNonBlocking(m_descriptor)) {
    Close();
    return -1;
  }
  const int optionResult = SetSocketOptions(options);
  if (optionResult != 0) {
    Close();
    return optionResult;
  }
  sockaddr_in local = MakeAddress(htonl(INADDR_ANY), port);
  if (bind(m_descriptor, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
    Close();
    return -1;
  }
  m_open = true;
  return 0;
}

int CSocket::Close() {
  m_open = false;
  m_listening = false;
  m_connected = false;
  m_peerGone = false;
  int result = 0;
  if (m_descriptor >= 0) result = close(m_descriptor);
  // Makes a second Close harmless: without this the destructor could close a number the system had
  // since given to another file.
  m_descriptor = -1;
  return result;
}

int CSocket::Send(const void* data, int length) {
  if (!m_open || !IsConnected()) return -1;
  m_connected = true;
  // MSG_NOSIGNAL turns a write to a closed stream into an error; otherwise SIGPIPE would by
  // default end the process. A non-blocking stream may take fewer bytes than asked, so the caller
  // has to compare the result with the length.
  const long sent = send(m_descriptor, data, static_cast<size_t>(length), MSG_NOSIGNAL);
  if (sent < 0) m_lastError = errno;
  return static_cast<int>(sent);
}

int CSocket::SendTo(const in_addr& address, unsigned short port, const void* data, int length) {
  if (!m_open || length < 0) return -1;
  // Checked before the send, so a refused destination gets -1 without a packet leaving and without
  // a change to m_lastError.
  if (!net::IsDestinationAllowed(address.s_addr)) return -1;
  const sockaddr_in to = MakeAddress(address.s_addr, port);
  const long sent = net::s_sendTo.load()(m_descriptor, data, static_cast<unsigned long>(length), to);
  if (sent < 0) m_lastError = errno;
  return static_cast<int>(sent);
}

// A positive result is the number of bytes and 0 means nothing at the moment, or the end of the
// stream; m_peerGone tells those two apart.
int CSocket::Receive(char* buffer, int size) {
  if (!m_open) return -1;
  if (!IsConnected()) {
    // Not connected: still connecting carries no error; refused or reset does.
    if (PendingError() != 0) m_peerGone = true;
    return -1;
  }
  m_connected = true;
  const long got = recv(m_descriptor, buffer, static_cast<size_t>(size), 0);
  if (got < 0) {
    m_lastError = errno;
    if (WouldBlock()) return 0;
    // An interrupted call says nothing about the peer, so the caller may simply read again.
    if (m_lastError != EINTR) m_peerGone = true;
    return -1;
  }
  // An empty read into room for bytes is the peer's end of stream.
  if (got == 0 && size > 0) m_peerGone = true;
  return static_cast<int>(got);
}

// Reading SO_ERROR also clears it, so a second call would report 0. This is why Receive keeps the
// finding in m_peerGone.
int CSocket::PendingError() {
  if (m_descriptor < 0) return 0;
  int error = 0;
  socklen_t size = sizeof error;
  if (getsockopt(m_descriptor, SOL_SOCKET, SO_ERROR, &error, &size) != 0) return 0;
  return error;
}

int CSocket::ReceiveFrom(in_addr& address, unsigned short& port, char* buffer, int size) {
  if (!m_open) return -1;
  // Cleared first, so that a call without data does not leave the previous sender in place.
  address.s_addr = 0;
  port = 0;
  if (m_receiveWait > 0 && !DataAvailable(m_receiveWait)) return 0;
  sockaddr_in from{};
  socklen_t fromSize = sizeof from;
  const long got = recvfrom(m_descriptor, buffer, static_cast<size_t>(size), 0, reinterpret_cast<sockaddr*>(&from), &fromSize);
  if (got < 0) {
    m_lastError = errno;
    // Returns 0 when no datagram waits and the negated error code otherwise. An empty datagram
    // gives 0 as well, with the address still zero.
    return WouldBlock() ? 0 : -errno;
  }
  if (got > 0) {
    address = from.sin_addr;
    port = ntohs(from.sin_port);
  }
  return static_cast<int>(got);
}

int CSocket::Connect(const in_addr& address, unsigned short port) {
  if (!m_open) return -1;
  if (!net::IsDestinationAllowed(address.s_addr)) return -1;
  const sockaddr_in to = MakeAddress(address.s_addr, port);
  if (connect(m_descriptor, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0) {
    m_connected = true;
    return 0;
  }
  // Saved before Close, whose own system call may overwrite errno; Close leaves m_lastError alone.
  m_lastError = errno;
  // The normal course for a non-blocking TCP socket: 1 says that the handshake is still under way,
  // and 0 above that it finished at once.
  if (errno == EINPROGRESS) {
    m_connected = true;
    return 1;
  }
  if (WouldBlock()) return 0;
  Close();
  return -1;
}

int CSocket::Listen() {
  if (m_listening) return 0;
  if (listen(m_descriptor, 10) != 0) {
    m_lastError = errno;
    return -1;
  }
  m_listening = true;
  return 0;
}

int CSocket::Accept(in_addr& address, unsigned short& port) {
  short revents = 0;
  // Looks first without waiting, so 0 means that nobody is waiting. The caller can get 0 from
  // accept too, if the connection vanished between the two calls.
  if (!WaitFor(m_descriptor, POLLIN, 0, &revents) || !(revents & POLLIN)) return 0;
  sockaddr_in from{};
  socklen_t size = sizeof from;
  const int descriptor = accept(m_descriptor, reinterpret_cast<sockaddr*>(&from), &size);
  if (descriptor < 0) {
    m_lastError = errno;
    return WouldBlock() ? 0 : -1;
  }
  // Linux does not pass the listener's non-blocking mode on to accepted sockets. If it cannot be
  // set, the descriptor is closed here, since the caller never learns of it; on success it belongs
  // to the caller.
  if (!SetNonBlocking(descriptor)) {
    close(descriptor);
    return -1;
  }
  address = from.sin_addr;
  port = ntohs(from.sin_port);
  return descriptor;
}

// After opening with port 0, this is how to learn which port the system chose. 0 means that there
// is no socket or no answer.
unsigned short CSocket::GetLocalPort() {
  sockaddr_in local{};
  socklen_t size = sizeof local;
  if (m_descriptor < 0 || getsockname(m_descriptor, reinterpret_cast<sockaddr*>(&local), &size) != 0) return 0;
  return ntohs(local.sin_port);
}

// Asks the platform, because the sockets are bound to all interfaces and getsockname could give
// just the wildcard address.
uint32_t CSocket::GetLocalAddress() { return net::PlatformWifiAddress(); }

unsigned short CSocket::GetPeerPort() {
  sockaddr_in peer{};
  socklen_t size = sizeof peer;
  if (m_descriptor < 0 || getpeername(m_descriptor, reinterpret_cast<sockaddr*>(&peer), &size) != 0) return 0;
  return ntohs(peer.sin_port);
}

uint32_t CSocket::GetPeerAddress() {
  sockaddr_in peer{};
  socklen_t size = sizeof peer;
  if (m_descriptor < 0 || getpeername(m_descriptor, reinterpret_cast<sockaddr*>(&peer), &size) != 0) return 0;
  return peer.sin_addr.s_addr;
}

bool CSocket::DataAvailable(int microseconds) {
  short revents = 0;
  // poll also reports errors and hang-ups that were not asked for, so POLLIN is tested again
  // before data is promised.
  return m_descriptor >= 0 && WaitFor(m_descriptor, POLLIN, microseconds, &revents) && (revents & POLLIN);
}
