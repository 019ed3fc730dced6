/*
 * Starts the connect, login and disconnect requests of a multiplayer session and owns the
 * connection, the current packet and the error text. A request that has to wait sets m_errorCode
 * to -1; one that can be answered at once sets it to 0 and then calls the observer. That order
 * lets an observer that looks at the code see 0.
 */
#include "online/lobby/OrbixMPBase.h"

#include <cstring>

#include "online/lobby/Connection.h"
#include "online/lobby/DataPacket.h"
#include "online/platform/ZQ_API.h"

OrbixMPBase::OrbixMPBase(OrbixMPBaseObserver* observer)
    : m_observer(observer), m_name(), m_gameId(0), m_errorText(nullptr), m_errorCode(0), m_connection(nullptr),
      m_serverHost(nullptr), m_serverPort(0), m_state(0), m_currentPacket(nullptr), m_connectPhase(PHASE_IDLE) {}

OrbixMPBase::~OrbixMPBase() {
  deleteCurrentPacket();
  delete[] m_errorText;
  delete m_connection;
  delete[] m_serverHost;
}

void OrbixMPBase::deleteCurrentPacket() {
  delete m_currentPacket;
  m_currentPacket = nullptr;
}

void OrbixMPBase::setErrMsg(const char* text) {
  delete[] m_errorText;
  m_errorText = text != nullptr ? ZQ_API_STRNEW(text) : nullptr;
}

// Takes the text from the current packet's body; without a packet the error text stays null, and
// an empty message gives an empty string.
void OrbixMPBase::setErrMsg() {
  delete[] m_errorText;
  m_errorText = nullptr;
  if (m_currentPacket == nullptr) return;
  // No terminator comes on the wire: the message length bounds the copy.
  const int length = m_currentPacket->getMessageLen();
  const size_t n = length > 0 ? static_cast<size_t>(length) : 0;
  m_errorText = new char[n + 1];
  if (n > 0) std::memcpy(m_errorText, m_currentPacket->getMessageBody(), n);
  m_errorText[n] = '\0';
}

void OrbixMPBase::mpSendEstablishConnection() {
  if (m_state != 0) {
    m_errorCode = 0;
    m_observer->OnMPEstablishConnectionSuccess();
    return;
  }
  if (m_connection != nullptr) {
    mpDisconnect();
    delete m_connection;
  }
  m_errorCode = -1;
  m_connection = new Connection(m_serverHost, m_serverPort);
  m_connection->setName(m_name);
  m_connectPhase = PHASE_CONNECTING;
}

void OrbixMPBase::mpSendLogin(const char* name) {
  if (m_state == 1 && m_connection != nullptr) {
    m_errorCode = -1;
    m_connection->sendLoginPackage(name);
    m_connection->setConnectionRequestTime(ZQ_API_GET_TIME());
    return;
  }
  // Without a connection in state 1 nothing is sent, and success is reported with a null argument.
  m_errorCode = 0;
  m_observer->OnMPLoginSuccess(nullptr);
}

void OrbixMPBase::mpSendDisconnect() {
  // Without a connection the observer is not called. One that exists but is not connected goes
  // through mpDisconnect and is reported at once, with no finish package.
  if (m_connection == nullptr) return;
  if (m_connection->isConnected()) {
    m_errorCode = -1;
    m_connection->sendFinishConnectionPackage();
    m_connection->setConnectionRequestTime(ZQ_API_GET_TIME());
    return;
  }
  mpDisconnect();
  m_errorCode = 0;
  m_observer->OnMPDisconnectSuccess();
}
