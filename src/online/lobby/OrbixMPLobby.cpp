/*
 * Opens, drives and closes the link to the lobby server. Opening only creates the connection
 * object; repeated Update calls then carry the connect attempt, send and receive data, watch the
 * reply deadline and hand over to the message processing. m_connectPhase separates a connect in
 * progress from a lost link, m_state holds how far the session has come, and m_awaitingReply with
 * the request time runs the deadline. Closing through mpDisconnect keeps the connection object,
 * which is deleted by the next opening or by the destructor.
 */
#include "online/lobby/OrbixMPLobby.h"

#include <cstring>
#include <string>

#include "online/lobby/ConnectionLobby.h"
#include "online/lobby/DataPacket.h"
#include "online/lobby/OrbixPing.h"
#include "online/platform/ZQ_API.h"
#include "online/web/ConfigLines.h"

namespace {

const char kConfigFile[] = "oconf.bar";

// The third '/'-separated field of a URL ("host:port" of "socket://host:port").
std::string urlAuthority(const char* url) {
  const std::string text = url != nullptr ? url : "";
  size_t start = 0;
  for (int slash = 0; slash < 2; ++slash) {
    const size_t at = text.find('/', start);
    if (at == std::string::npos) return std::string();
    start = at + 1;
  }
  const size_t end = text.find('/', start);
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string urlHost(const char* url) {
  // Without a colon find gives npos, and substr then keeps the whole authority as the host.
  const std::string authority = urlAuthority(url);
  return authority.substr(0, authority.find(':'));
}

}  // namespace

// m_serverUrl has to be set before LoadConfig runs, because a null there is what lets the file's
// URL count.
OrbixMPLobby::OrbixMPLobby(OrbixMPBaseObserver* observer, const char* serverUrl)
    : OrbixMPBase(observer), m_lobbyConnection(nullptr), m_autoMatch(false),
      m_serverUrl(serverUrl != nullptr ? ZQ_API_STRNEW(serverUrl) : nullptr), m_awaitingReply(false), m_master(false),
      m_LobbyStatus(kNoRequest), m_pingTime(-1), m_ping(nullptr), m_handling(false) {
  LoadConfig();
}

OrbixMPLobby::~OrbixMPLobby() {
  delete[] m_serverUrl;
  m_serverUrl = nullptr;
  if (m_lobbyConnection != nullptr) {
    mpDisconnect();
    delete m_lobbyConnection;
    m_lobbyConnection = nullptr;
  }
  delete m_ping;
}

bool OrbixMPLobby::LoadConfig() {
  char path[1024];
  std::string fileUrl;
  const bool found = ZQ_API_GetConfigFilePath(path, sizeof(path), kConfigFile) &&
                     online::readConfigLines(path, [&](const char* key, const char* value) {
                       if (std::strcmp(key, "TQI") == 0) m_gameId = ZQ_API_ATOI(value);
                       if (std::strcmp(key, "OrbiqMPURL") == 0 && m_serverUrl == nullptr) fileUrl = value;
                     });
  if (!found) return false;
  // fileUrl is filled only when the constructor gave no URL, so a constructor URL wins over the
  // file. The game id has been stored by now, even if the URL turns out unusable.
  const std::string url = !fileUrl.empty() ? fileUrl : (m_serverUrl != nullptr ? m_serverUrl : "");
  if (url.empty()) return false;
  const std::string authority = urlAuthority(url.c_str());
  const size_t colon = authority.find(':');
  delete[] m_serverHost;
  m_serverHost = ZQ_API_STRNEW(authority.substr(0, colon).c_str());
  if (colon == std::string::npos) return false;
  // For "host:7000" the colon is at 4, so the host is the first 4 characters and the number is
  // read from index 5.
  m_serverPort = ZQ_API_ATOI(authority.c_str() + colon + 1);
  return true;
}

void OrbixMPLobby::SetSessionForTests(int state, int lobbyStatus, bool autoMatch) {
  m_state = static_cast<unsigned char>(state);
  m_LobbyStatus = lobbyStatus;
  m_autoMatch = autoMatch;
  m_awaitingReply = lobbyStatus != kNoRequest;
}

void OrbixMPLobby::mpSendEstablishConnection() {
  if (m_state != 0) {
    m_errorCode = 0;
    m_observer->OnMPEstablishConnectionSuccess();
    return;
  }
  // After a loss or a disconnect the state is 0 but the old connection object still exists; it
  // goes before a new one takes its place.
  if (m_lobbyConnection != nullptr) {
    mpDisconnect();
    delete m_lobbyConnection;
    m_lobbyConnection = nullptr;
  }
  m_errorCode = -1;
  m_lobbyConnection = new ConnectionLobby(m_serverHost, m_serverPort);
  m_lobbyConnection->setName(m_name);
  m_connectPhase = PHASE_CONNECTING;
}

// The observer is called last, so it may open again from inside the call and replace the
// connection without later steps undoing that.
void OrbixMPLobby::reportLost() {
  mpDisconnect();
  m_errorCode = -2;
  m_observer->OnMPNetworkError(-2);
}

void OrbixMPLobby::updateConnecting() {
  if (m_lobbyConnection->connect()) {
    // The socket is open but the state stays 0 until the server's message 2. The clock starts here
    // so that a silent server ends in the time-out with 41.
    m_lobbyConnection->setRequestTime(ZQ_API_GET_TIME());
    m_awaitingReply = true;
    m_connectPhase = PHASE_CONNECTED;
    m_lobbyConnection->setConnectState(Connection::CONNECT_NONE);
    return;
  }
  if (m_lobbyConnection->getConnectState() == Connection::CONNECT_PENDING) return;
  m_connectPhase = PHASE_FAILED;
  m_lobbyConnection->setConnectState(Connection::CONNECT_NONE);
  reportLost();
}

void OrbixMPLobby::Update() {
  if (m_lobbyConnection == nullptr) return;
  if (m_lobbyConnection->isConnected()) {
    // A request the socket could not take at once goes out now.
    m_lobbyConnection->sendData();
    // Asked again because the connection may have ended during the send.
    if (m_lobbyConnection->isConnected()) m_lobbyConnection->receiveDataLen();
    m_pingTime = m_ping != nullptr ? m_ping->GetResult() : -1;
    if (m_awaitingReply && ZQ_API_TIME_DIFF(ZQ_API_GET_TIME(), m_lobbyConnection->getRequestTime()) > kReplyTimeoutMs) {
      m_awaitingReply = false;
      // The code is chosen before mpDisconnect, which sets the state to 0; afterwards a logged-in
      // client would get 41 instead of 16434. The limit is exclusive: 18000 ms still waits, 18001
      // does not.
      m_errorCode = m_state <= 1 ? 41 : 16434;
      mpDisconnect();
      m_observer->OnMPNetworkError(m_errorCode);
      m_LobbyStatus = kNoRequest;
      return;
    }
    mpProcessIncomingMessages();
    return;
  }
  if (m_connectPhase == PHASE_CONNECTING && m_lobbyConnection->hasSocket()) {
    updateConnecting();
    return;
  }
  reportLost();
}

void OrbixMPLobby::mpSendDisconnect() {
  if (m_lobbyConnection == nullptr) return;
  if (m_lobbyConnection->isConnected()) {
    m_errorCode = -1;
    m_lobbyConnection->sendFinishConnectionPackage();
    m_lobbyConnection->setRequestTime(ZQ_API_GET_TIME());
    // 16 is the kind handleDisconnected looks for when message 4 arrives; the state stays as it is
    // until then.
    m_LobbyStatus = 16;
    m_awaitingReply = true;
    return;
  }
  mpDisconnect();
  m_errorCode = 0;
  m_observer->OnMPDisconnectSuccess();
}

void OrbixMPLobby::mpDisconnect() {
  m_pingTime = -1;
  if (m_ping != nullptr) {
    m_ping->Stop();
    delete m_ping;
    m_ping = nullptr;
  }
  if (m_lobbyConnection != nullptr) m_lobbyConnection->disconnect();
  // While the observer holds the current packet it stays until the handling ends.
  if (!m_handling) deleteCurrentPacket();
  m_state = 0;
}

void OrbixMPLobby::startPing() {
  if (m_ping != nullptr || m_serverUrl == nullptr) return;
  const std::string host = urlHost(m_serverUrl);
  if (host.empty()) return;
  m_ping = new OrbixPing(host.c_str(), 0);
  if (m_ping->Start() < 0) {
    // Neither a datagram nor a raw ICMP socket: no ping time.
    delete m_ping;
    m_ping = nullptr;
  }
}
