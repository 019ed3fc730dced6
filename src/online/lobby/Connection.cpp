/*
 * Carries packets between two linked queues and one non-blocking socket, with all progress made
 * inside the caller's own calls. A request goes through queueRequest, which packs it, may keep a
 * copy for a resend, and hands it to addOutgoingPacket and sendData. In the other direction
 * receiveStep gathers a length and then a body, and puts the finished packet in the incoming
 * queue. A packet belongs to the connection from the moment it is handed in until
 * getNextIncomingPacket gives it out. Many paths can end in disconnect, which deletes the socket
 * and both queues, so code that runs after a send or receive must not rely on them.
 */
#include "online/lobby/Connection.h"

#include <cstring>

#include "online/lobby/DataPacketLobby.h"
#include "online/lobby/DefaultDataPacket.h"
#include "online/platform/ZQ_API.h"
#include "online/socket/CAndroidSocket.h"

namespace {

const int kLobbyBodyLimit = 4096;
const int kBaseBodyLimit = 255;

}  // namespace

// Starts with the one-byte frame; a derived class changes m_lengthBytes in its own constructor.
// The socket object is obtained here, but opening it is left to connect.
Connection::Connection(const char* host, int port)
    : m_lengthBytes(1), m_connectState(CONNECT_NONE), m_connectionRequestTime(0), m_connected(false), m_recvBuffer(),
      m_sendBuffer(), m_socket(OrbixSocketFactory::GetSocket(host, static_cast<unsigned short>(port), nullptr)),
      m_host(host != nullptr ? ZQ_API_STRNEW(host) : nullptr), m_port(port), m_outgoingHead(nullptr),
      m_outgoingTail(nullptr), m_incomingHead(nullptr), m_incomingTail(nullptr), m_lastSendTime(0),
      m_lastRequestTime(0), m_retryData(nullptr), m_name(nullptr), m_iRecvDataBufLen(0), m_iNeedRecvDataLen(0),
      m_iRecvStep(0) {}

Connection::~Connection() {
  // This already deletes the socket and sets it to null, along with the queues and the retry copy,
  // so only the two strings are left to free.
  disconnect();
  delete[] m_host;
  delete m_socket;
  delete[] m_name;
}

void Connection::replaceSocket(OrbixSocket* socket) {
  delete m_socket;
  m_socket = socket;
}

// Meant to be called repeatedly: the first call only creates the socket, and later ones try to
// connect until the state leaves CONNECT_PENDING. A null host, port 0 or missing socket leads
// straight to CONNECT_FAILED.
bool Connection::connect() {
  if (m_connectState == CONNECT_NONE) {
    const bool made = m_host != nullptr && m_port != 0 && m_socket != nullptr && m_socket->CreateSocket() != 0;
    m_connectState = made ? CONNECT_PENDING : CONNECT_FAILED;
    return false;
  }
  if (m_connectState != CONNECT_PENDING || m_socket == nullptr) return false;
  if (m_socket->ConnectByName(m_host, static_cast<unsigned short>(m_port)) != 0) {
    // Must be set before the opening request, because addOutgoingPacket deletes packets while
    // m_connected is false.
    m_connected = true;
    sendEstablishConnectionPackage();
    receiveDataLen();
    // Starts the keep-alive interval now, even if the opening request is still waiting in the
    // queue.
    m_lastSendTime = ZQ_API_GET_TIME();
    m_connectState = CONNECT_DONE;
    return true;
  }
  // A socket that reports none or pending is tried again on the next call; any other state ends
  // the attempt.
  const int socketState = m_socket->GetConnectState();
  if (socketState != OrbixSocket::CONNECT_NONE && socketState != OrbixSocket::CONNECT_PENDING)
    m_connectState = CONNECT_FAILED;
  return false;
}

// Takes over the packet in every case, and may already have sent and deleted it on return.
void Connection::addOutgoingPacket(DataPacket* packet) {
  if (packet == nullptr) return;
  if (!m_connected) {
    delete packet;
    return;
  }
  packet->setNextPacket(nullptr);
  if (m_outgoingTail != nullptr) {
    m_outgoingTail->setNextPacket(packet);
  } else {
    m_outgoingHead = packet;
  }
  m_outgoingTail = packet;
  // Also when packets wait in front: a head that could not go out last time goes now.
  sendData();
}

void Connection::addIncomingPacket(DataPacket* packet) {
  if (packet == nullptr) return;
  packet->setNextPacket(nullptr);
  if (m_incomingTail != nullptr) {
    m_incomingTail->setNextPacket(packet);
  } else {
    m_incomingHead = packet;
  }
  m_incomingTail = packet;
}

DataPacket* Connection::getNextIncomingPacket() {
  DataPacket* packet = m_incomingHead;
  if (packet == nullptr) return nullptr;
  m_incomingHead = packet->getNextPacket();
  // Without this the next addIncomingPacket would link its packet behind one that the caller now
  // owns.
  if (m_incomingHead == nullptr) m_incomingTail = nullptr;
  packet->setNextPacket(nullptr);
  return packet;
}

namespace {

int countQueue(DataPacket* head) {
  int n = 0;
  for (DataPacket* p = head; p != nullptr; p = p->getNextPacket()) ++n;
  return n;
}

// Takes both pointers by reference, so the queue's members end up null and the queue can be filled
// again.
void deleteQueue(DataPacket*& head, DataPacket*& tail) {
  while (head != nullptr) {
    DataPacket* next = head->getNextPacket();
    delete head;
    head = next;
  }
  tail = nullptr;
}

}  // namespace

int Connection::outgoingCount() const { return countQueue(m_outgoingHead); }
int Connection::incomingCount() const { return countQueue(m_incomingHead); }

// False when the socket failed; a head the frame cannot carry is dropped (true).
bool Connection::sendHead() {
  DataPacket* head = m_outgoingHead;
  const char* bytes = head->getMessageBody();
  int length = head->getMessageLen();
  // The one-byte frame is put together here: a body of 3 bytes leaves as 4, the first being 3.
  // With two length bytes the message goes out just as getMessageBody gives it, with no length
  // added at this point.
  if (m_lengthBytes == 1) {
    if (length < 0 || length > kBaseBodyLimit) {
      // The length byte could not say it; the peer would read the rest as new frames.
      ZQ_DEBUG_OUT("sendData: packet too long for its frame, dropped.");
      return true;
    }
    m_sendBuffer[0] = static_cast<unsigned char>(length & 0xFF);
    if (length > 0) std::memcpy(m_sendBuffer + 1, bytes, static_cast<size_t>(length));
    bytes = reinterpret_cast<const char*>(m_sendBuffer);
    length += 1;
  }
  int sent = 0;
  while (sent < length) {
    const int result = m_socket->Send(bytes + sent, length - sent);
    if (result <= 0) return false;
    // Send may take only part: if 200 of 300 bytes went out, the next round offers the remaining
    // 100 from offset 200.
    sent += result;
  }
  m_lastSendTime = ZQ_API_GET_TIME();
  return true;
}

void Connection::sendData() {
  while (m_outgoingHead != nullptr) {
    if (!m_connected || m_socket == nullptr) {
      ZQ_DEBUG_OUT("sendData: PPP not open, disconnect.");
      disconnect();
      return;
    }
    const int ready = m_socket->Select(XSOCKET_SELECT_WRITE);
    if (ready < 0) {
      ZQ_DEBUG_OUT("sendData: select error.");
      return;
    }
    // Not writable now: a blocking send would stall the caller's frame; the next try sends.
    if (ready == 0) return;
    if (!sendHead()) {
      // This deletes the whole queue, the head included, so the loop has to end here.
      disconnect();
      return;
    }
    // The head is unlinked only after sendHead has returned true, which is what keeps a packet in
    // place while the socket is not writable.
    DataPacket* sent = m_outgoingHead;
    m_outgoingHead = sent->getNextPacket();
    if (m_outgoingHead == nullptr) m_outgoingTail = nullptr;
    delete sent;
  }
}

// Makes the next receiveStep expect a length. It runs after each finished frame and before each
// opening request.
void Connection::resetReceive() {
  m_iRecvDataBufLen = 0;
  m_iNeedRecvDataLen = 0;
  m_iRecvStep = 0;
}

void Connection::receiveDataLen() { receiveStep(); }

// Makes at most one Recv call and keeps its progress in m_iRecvStep, m_iNeedRecvDataLen and
// m_iRecvDataBufLen, so a length or body that arrives in pieces is continued by later calls.
void Connection::receiveStep() {
  if (m_iRecvStep == 0) {
    m_iNeedRecvDataLen = m_lengthBytes;
  } else if (m_iRecvStep != 1) {
    ZQ_DEBUG_OUT(m_lengthBytes == 2 ? "ConnectionLobby::receiveDataLen-- error m_iRecvStep = %d\n"
                                    : "Connection::receiveDataLen-- error m_iRecvStep = %d\n",
                 m_iRecvStep);
    return;
  }
  if (m_socket == nullptr) return;
  if (m_iRecvDataBufLen == 0) std::memset(m_recvBuffer, 0, sizeof(m_recvBuffer));
  if (m_socket->Select(XSOCKET_SELECT_READ) < 0 || !m_socket->IsReadyForRW()) return;
  if (m_iRecvDataBufLen < 0 || m_iRecvDataBufLen > m_iNeedRecvDataLen) {
    disconnect();
    return;
  }
  // Asks only for what the current length or body still lacks, so the bytes of a following frame
  // stay in the socket.
  const int got = m_socket->Recv(reinterpret_cast<char*>(m_recvBuffer) + m_iRecvDataBufLen,
                                 m_iNeedRecvDataLen - m_iRecvDataBufLen);
  if (got < 0) return;
  if (got == 0) {
    ZQ_DEBUG_OUT("receiveDataLen: closed by the peer.");
    disconnect();
    return;
  }
  m_iRecvDataBufLen += got;
  if (m_iRecvDataBufLen > m_iNeedRecvDataLen) {
    disconnect();
    return;
  }
  if (m_iRecvDataBufLen < m_iNeedRecvDataLen) return;
  if (m_iRecvStep == 0) {
    // The two length bytes 1 and 44 mean 1 * 256 + 44 = 300. The limit below matters only for this
    // form, since a single byte cannot exceed 255, and it keeps the body within m_recvBuffer.
    const int length = m_lengthBytes == 2 ? m_recvBuffer[0] * 256 + m_recvBuffer[1] : m_recvBuffer[0];
    if (length > kLobbyBodyLimit) {
      ZQ_DEBUG_OUT("receiveDataLen: frame of %d bytes, disconnect.", length);
      disconnect();
      return;
    }
    m_iRecvStep = 1;
    m_iNeedRecvDataLen = length;
    m_iRecvDataBufLen = 0;
    return;
  }
  DataPacket* packet = newPacket();
  packet->setMessageBody(reinterpret_cast<char*>(m_recvBuffer), m_iNeedRecvDataLen);
  addIncomingPacket(packet);
  std::memset(m_recvBuffer, 0, kClearedOnFrame);
  resetReceive();
}

// Packets received but not yet fetched are lost here too. m_connectState is left as it was, so
// isConnected, not getConnectState, tells whether the connection is still up. A repeated call
// finds a null socket and empty queues.
void Connection::disconnect() {
  m_connected = false;
  if (m_socket != nullptr) {
    m_socket->CloseSocket();
    delete m_socket;
    m_socket = nullptr;
  }
  cleanRetryData();
  deleteQueue(m_outgoingHead, m_outgoingTail);
  deleteQueue(m_incomingHead, m_incomingTail);
  std::memset(m_recvBuffer, 0, sizeof(m_recvBuffer));
  std::memset(m_sendBuffer, 0, sizeof(m_sendBuffer));
  m_connectionRequestTime = 0;
  m_lastSendTime = 0;
  m_lastRequestTime = 0;
}

void Connection::setName(const char* name) {
  delete[] m_name;
  m_name = name != nullptr ? ZQ_API_STRNEW(name) : nullptr;
}

DataPacket* Connection::newPacket() const {
  if (m_lengthBytes == 2) return new DataPacketLobby();
  return new DefaultDataPacket();
}

DataPacket* Connection::copyPacket(DataPacket& other) const {
  if (m_lengthBytes == 2) return new DataPacketLobby(other);
  return new DefaultDataPacket(other);
}

// The old copy is deleted first, so the packet passed in must not be the one from getRetryData. A
// null packet just clears the copy; the request time is renewed either way.
void Connection::saveRetryData(DataPacket* packet) {
  cleanRetryData();
  if (packet != nullptr) m_retryData = copyPacket(*packet);
  m_lastRequestTime = ZQ_API_GET_TIME();
}

void Connection::cleanRetryData() {
  delete m_retryData;
  m_retryData = nullptr;
}

void Connection::sendRetryData() {
  if (m_retryData == nullptr) return;
  // Queues a copy of the copy, because sending deletes the packet and the kept one must serve
  // further resends.
  addOutgoingPacket(copyPacket(*m_retryData));
  m_lastRequestTime = ZQ_API_GET_TIME();
}

bool Connection::queueRequest(DataPacket* packet, bool keepRetryCopy) {
  if (!packet->packMessage()) {
    ZQ_DEBUG_OUT("queueRequest: message too long for its frame, not sent.");
    delete packet;
    return false;
  }
  // Has to come before addOutgoingPacket, which may delete the packet.
  if (keepRetryCopy) saveRetryData(packet);
  // Read beforehand because a failed send inside addOutgoingPacket clears m_connected. The result
  // therefore says that the connection was open when the packet was handed over, not that the
  // packet went out.
  const bool open = m_connected;
  addOutgoingPacket(packet);
  return open;
}
