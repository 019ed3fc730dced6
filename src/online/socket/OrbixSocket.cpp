// The socket base and the exchange's steps.
#include "online/socket/OrbixSocket.h"

#include <cstring>

#include "online/OnlineSettings.h"
#include "online/platform/ZQ_API.h"
#include "online/socket/OrbixSocketObserver.h"

OrbixSocket::OrbixSocket(const char* serverName, unsigned short port, OrbixSocketObserver* observer)
    : m_socket(-1), m_socketType(0), m_serverName(serverName != nullptr ? ZQ_API_STRNEW(serverName) : nullptr),
      m_port(port), m_host(nullptr), m_observer(observer), m_connectState(CONNECT_NONE), m_connectStart(0),
      m_lookupStart(0), m_lookupFailing(false), m_ready(false), m_acceptIP(nullptr), m_acceptPort(0), m_state(0),
      m_recvBuffer(), m_headerPending(false), m_lengthKnown(false), m_expectedLength(-1), m_headerEnd(-1),
      m_bytesSent(0), m_sendPercentage(0), m_sendStart(0), m_recvStart(0) {}

// The descriptor is not closed here, since CloseSocket is pure at this level; the derived
// destructor has to do it.
OrbixSocket::~OrbixSocket() {
  delete[] m_serverName;
  delete[] m_acceptIP;
}

void OrbixSocket::SetAcceptIP(const char* text) {
  delete[] m_acceptIP;
  m_acceptIP = text != nullptr ? ZQ_API_STRNEW(text) : nullptr;
}

int OrbixSocket::GetSendPercentage() const {
  return m_sendPercentage >= 0 && m_sendPercentage <= 100 ? m_sendPercentage : 0;
}

void OrbixSocket::failConnect() {
  CloseSocket();
  m_state = 7;
  m_connectState = CONNECT_FAILED;
}

// Makes the object reusable after any outcome. Dropping m_host forces a new lookup, and the send
// counters are reset later, when the connect succeeds.
void OrbixSocket::Start() {
  if (m_socket >= 0) CloseSocket();
  m_state = 1;
  m_host = nullptr;
  m_connectState = CONNECT_NONE;
  m_lookupFailing = false;
  m_lookupStart = 0;
  std::memset(m_recvBuffer, 0, sizeof(m_recvBuffer));
  m_response.clear();
  m_headerEnd = -1;
}

// An exchange that has ended keeps its result, 6 or 7. One in state 5 can still be cancelled, and
// its body is then never handed over.
void OrbixSocket::Cancel() {
  if (m_state == 0 || m_state == 6 || m_state == 7) return;
  m_connectState = CONNECT_NONE;
  m_state = 8;
  CloseSocket();
}

bool OrbixSocket::IsInProgress() { return !(m_state == 0 || m_state == 6 || m_state == 7 || m_state == 8); }

bool OrbixSocket::IsErrorOccurred() { return m_state == 7; }

void OrbixSocket::Run() {
  switch (m_state) {
    case 1: stepResolve(); break;
    case 2: stepConnect(); break;
    case 3: stepSend(); break;
    case 4: stepReceive(); break;
    // A body of known length is handed over one Run after its last bytes arrived.
    case 5:
      CloseSocket();
      finish();
      break;
    default: break;  // 0, 6, 7, 8: nothing to do
  }
}

void OrbixSocket::stepResolve() {
  if (m_host == nullptr) {
    m_host = GetHostByName(m_serverName);
    if (m_host == nullptr) {
      const int now = ZQ_API_GET_TIME();
      // The first failure opens a window in which each Run tries again. If it came at 5,000 ms, a
      // failure at 14,999 is retried and one at 15,000 gives state 7. The flag is needed because 0
      // is a valid clock reading.
      if (!m_lookupFailing) {
        m_lookupFailing = true;
        m_lookupStart = now;
      } else if (ZQ_API_TIME_DIFF(now, m_lookupStart) >= kLookupLimitMs) {
        m_state = 7;
      }
      return;
    }
  }
  if (CreateSocket() == 0) return;  // state 7 set by CreateSocket
  m_state = 2;
}

void OrbixSocket::stepConnect() {
  if (Connect() != 0) {
    m_bytesSent = 0;
    m_sendPercentage = 0;
    m_connectState = CONNECT_NONE;
    m_sendStart = ZQ_API_GET_TIME();
    m_state = 3;
    return;
  }
  // Connect returns 0 both while waiting and on failure; only the pending state may wait for the
  // next Run.
  if (m_connectState == CONNECT_PENDING) return;
  CloseSocket();
  m_connectState = CONNECT_NONE;
  m_state = 7;
}

void OrbixSocket::fail() {
  CloseSocket();
  m_state = 7;
}

// Sends at most one piece per Run. A request of 5,000 bytes, if each piece is taken whole, goes
// out as 2048, 2048 and 904 bytes, with percentages 40, 81 and 100. The observer is asked for the
// data each time, so the request must not change before it is fully sent.
void OrbixSocket::stepSend() {
  const int ready = Select(XSOCKET_SELECT_WRITE);
  if (ready < 0) {
    fail();
    return;
  }
  if (ready == 0) return;
  const char* data = m_observer != nullptr ? m_observer->GetRequestData() : nullptr;
  const int length = m_observer != nullptr ? m_observer->GetRequestLength() : 0;
  if (data == nullptr || length < 0) {
    fail();
    return;
  }
  const int remaining = length - m_bytesSent;
  if (remaining > 0) {
    const int sent = Send(data + m_bytesSent, remaining < kPieceSize ? remaining : kPieceSize);
    if (sent < 0) {
      fail();
      return;
    }
    m_bytesSent += sent;
    // The product is formed in 64 bits, as an int would overflow from 21,474,837 bytes on.
    if (length > 0) m_sendPercentage = static_cast<int>(static_cast<long long>(m_bytesSent) * 100 / length);
  }
  if (m_bytesSent >= length) {
    m_response.clear();
    m_headerEnd = -1;
    m_headerPending = true;
    m_lengthKnown = false;
    m_expectedLength = -1;
    m_recvStart = ZQ_API_GET_TIME();
    m_state = 4;
  }
}

void OrbixSocket::stepReceive() {
  if (Select(XSOCKET_SELECT_READ) <= 0) return;  // not ready, or a select error: wait
  const int received = Recv(m_recvBuffer, kPieceSize);
  if (received < 0) {
    fail();
    if (m_observer != nullptr) m_observer->SetResponseLen(0);
    return;
  }
  if (received == 0) {
    if (m_headerPending) {
      // Closed before the header ended: no reply to hand over.
      fail();
      if (m_observer != nullptr) m_observer->SetResponseLen(0);
      return;
    }
    // Without a length the server's close marks the end, so only now is the whole text there to be
    // decoded.
    if (!m_lengthKnown) ParseChunkedContent();
    CloseSocket();
    finish();
    return;
  }
  takeBytes(received > kPieceSize ? kPieceSize : received);
}

void OrbixSocket::takeBytes(int count) {
  // Checked before appending, so the text held never exceeds the cap. Until the header is removed
  // its bytes count too.
  if (static_cast<long long>(m_response.size()) + count > online::onlineSettings().replyCap) {
    fail();
    if (m_observer != nullptr) m_observer->SetResponseLen(0);
    return;
  }
  m_response.append(m_recvBuffer, static_cast<size_t>(count));
  if (m_headerPending) {
    // The whole text is searched, not just the new piece, because the blank line may be split
    // between two receives.
    const size_t end = m_response.find("\r\n\r\n", 1);
    if (end == std::string::npos) return;
    m_headerEnd = static_cast<int>(end);
    // The length has to be read before RemoveHttpHeader drops the text it stands in.
    if (ParseHttpHeader("Content-Length") >= 0) {
      m_expectedLength = CalculateTotalLength();
      m_lengthKnown = true;
    }
    RemoveHttpHeader();
    m_headerPending = false;
  }
  // Bytes beyond the announced length are not part of this body.
  if (m_lengthKnown && m_expectedLength >= 0 && static_cast<long long>(m_response.size()) > m_expectedLength)
    m_response.resize(static_cast<size_t>(m_expectedLength));
  if (m_observer != nullptr) m_observer->SetResponseLen(static_cast<int>(m_response.size()));
  // With 10 bytes expected and 12 received, the text was cut to 10 and the exchange completes
  // here. An expected length of 0 completes as soon as the header has ended.
  if (m_lengthKnown && m_expectedLength >= 0 && static_cast<long long>(m_response.size()) == m_expectedLength)
    m_state = 5;
}

void OrbixSocket::finish() {
  // The pointer is good only during this call, as the text is cleared next; an observer that keeps
  // the body must copy it.
  if (m_observer != nullptr) m_observer->SetResponseData(m_response.data(), static_cast<int>(m_response.size()));
  m_response.clear();
  m_state = 6;
}
