// What the client does with each message of the lobby server: replies to the outstanding
// request, the server's pushes, and everything else dropped.
#include "online/lobby/ConnectionLobby.h"
#include "online/lobby/DataPacket.h"
#include "online/lobby/OrbixMPLobby.h"
#include "online/platform/ZQ_API.h"

namespace {

// A non-zero result of reply 57 that handleAutoMatch still accepts.
const int kAutoMatchFound = 16433;

}  // namespace

void OrbixMPLobby::mpProcessIncomingMessages() {
  if (m_lobbyConnection == nullptr) return;
  if (m_state >= 2) m_lobbyConnection->keepConnectionAlive();
  deleteCurrentPacket();
  m_currentPacket = m_lobbyConnection->getNextIncomingPacket();
  if (m_currentPacket == nullptr) return;
  unsigned char one = 0;
  unsigned char two = 0;
  // The two values are not used; reading them moves the cursor to the integer that readResult
  // takes next.
  m_currentPacket->getByte(one);
  m_currentPacket->getByte(two);
  const int type = m_currentPacket->GetMessageType();
  // While this is set, an mpDisconnect from handleDisconnected or from an observer's callback
  // leaves the packet alone, since the code further up the call still uses it. The deletion after
  // the handling makes up for it.
  m_handling = true;
  handleMessage(type);
  m_handling = false;
  deleteCurrentPacket();
}

// The request is cleared before the observer hears of the reply, so a request sent from the
// callback keeps its own kind. A repeated reply then meets kNoRequest and is dropped.
bool OrbixMPLobby::matchReply(int kind) {
  if (m_LobbyStatus != kind) return false;
  m_awaitingReply = false;
  m_LobbyStatus = kNoRequest;
  return true;
}

// The error code is set before each observer call, so GetErrorCode already agrees inside the
// callback. After a 1 the cursor stands behind the integer, ready for the observer.
int OrbixMPLobby::readResult() {
  int result = 0;
  if (!m_currentPacket->getInt(result)) {
    ZQ_DEBUG_OUT("OrbixMPLobby: reply without its result\n");
    m_errorCode = 40;
    m_observer->OnMPNetworkError(40);
    return -1;
  }
  if (result != 0) {
    setErrMsg();
    m_errorCode = result;
    m_observer->OnMPFunctionError(getErrMsg(), result);
    return 0;
  }
  m_errorCode = 0;
  return 1;
}

void OrbixMPLobby::handleEstablished() {
  m_awaitingReply = false;
  m_errorCode = 0;
  // Set before the callback, so that the observer finds the established state there and can log in
  // at once.
  m_state = 1;
  m_observer->OnMPEstablishConnectionSuccess();
  startPing();
}

void OrbixMPLobby::handleDisconnected() {
  // Message 4 counts only as the answer to mpSendDisconnect; otherwise it is dropped.
  if (m_LobbyStatus != 16) return;
  m_LobbyStatus = kNoRequest;
  m_awaitingReply = false;
  mpDisconnect();
  m_errorCode = 0;
  m_observer->OnMPDisconnectSuccess();
}

void OrbixMPLobby::handleAutoMatch() {
  // Auto-match has no request kind, so this flag decides whether a 57 is expected. It stays set
  // after a match, which lets push 76 through as well.
  if (!m_autoMatch) return;
  int result = 0;
  m_currentPacket->getInt(result);
  if (result == 0 || result == kAutoMatchFound) {
    m_state = 3;
    m_observer->OnMPAutoMatchRequeset(result);
    return;
  }
  setErrMsg();
  m_errorCode = result;
  m_observer->OnMPFunctionError(getErrMsg(), result);
}

void OrbixMPLobby::handleMessage(int type) {
  switch (type) {
    case 2:
      handleEstablished();
      return;
    case 4:
      handleDisconnected();
      return;
    case 10: {
      // The keep-alive's answer: only a missing result matters.
      int result = 0;
      if (!m_currentPacket->getInt(result)) {
        ZQ_DEBUG_OUT("OrbixMPLobby: reply without its result\n");
        m_errorCode = 40;
        m_observer->OnMPNetworkError(40);
      }
      return;
    }
    case 57:
      handleAutoMatch();
      return;
    default:
      break;
  }
  if (!handleReply(type)) handlePush(type);
}

// True means the type is a reply type, even if the reply was dropped or carried an error; only a
// false lets handleMessage try it as a push.
bool OrbixMPLobby::handleReply(int type) {
  DataPacket* packet = m_currentPacket;
  switch (type) {
    case 6: {
      if (!matchReply(1)) return true;
      // A login from state 1 ends in 2 with result 0 and in 1 again with a non-zero result, so
      // loggedIn goes on turning requests away.
      const unsigned char before = m_state;
      m_state = 2;
      const int result = readResult();
      // A refused login is no login.
      if (result == 0) m_state = before;
      if (result == 1) m_observer->OnMPLoginSuccess(packet);
      return true;
    }
    case 12: {
      if (!matchReply(5)) return true;
      const unsigned char before = m_state;
      m_state = 3;
      m_master = true;
      const int result = readResult();
      // A lobby that was not made is neither entered nor ours.
      if (result == 0) {
        m_state = before;
        m_master = false;
      }
      if (result == 1) m_observer->OnMPCreateSessionSuccess(packet);
      return true;
    }
    case 16:
      // The order matters: readResult reports to the observer, so it must not run for a reply that
      // matches no request.
      if (matchReply(14) && readResult() == 1) {
        m_master = false;
        m_state = 3;
        m_observer->OnMPJoinSessionSuccess(packet);
      }
      return true;
    case 20:
      if (matchReply(3) && readResult() == 1) {
        m_state = 2;
        m_observer->OnMPLeaveSessionSuccess();
      }
      return true;
    case 43:
      if (matchReply(9) && readResult() == 1) {
        m_state = 5;
        m_observer->OnMPStartGameSuccess(packet);
      }
      return true;
    case 104:
      // Reply 104 is taken whatever kind is outstanding and clears it; mpSendJoinPredefinedLobby
      // records 14, the same kind as a plain join.
      m_awaitingReply = false;
      m_LobbyStatus = kNoRequest;
      if (readResult() == 1) m_observer->OnMPJoinPreDefinedRoomSessionSuccess(packet);
      return true;
    default:
      break;
  }
  struct Simple {
    int type;
    int kind;
  };
  // Each pair is a reply type and the kind its request passed to sent. mpSendGetLobbyList records
  // 11, so {14, 11} accepts reply 14, which falls to the default case below. A new request of this
  // sort needs its pair here, and its own case unless it returns a lobby list.
  static const Simple kSimple[] = {{14, 11}, {23, 13}, {25, 6},  {34, 8},  {37, 7},  {40, 4},  {46, 15},
                                   {53, 10}, {55, 12}, {75, 17}, {97, 19}, {98, 18}, {100, 20}, {102, 2}};
  for (const Simple& reply : kSimple) {
    if (reply.type != type) continue;
    if (!matchReply(reply.kind) || readResult() != 1) return true;
    switch (type) {
      case 23:
        m_observer->OnMPGetLobbyInfo(packet);
        break;
      case 25:
        m_observer->OnMPKickOutPlayerSuccess();
        break;
      case 34:
      case 37:
      case 40:
        m_observer->OnMPSetParamSuccess(type);
        break;
      case 46:
        m_observer->OnMPRejoinLobbySuccess(packet, false);
        break;
      case 75:
        m_observer->OnMPAutoMatchRequesetCancel();
        break;
      case 102:
        m_observer->OnMPGetPlayerCounterSuccess(packet);
        break;
      default:
        m_observer->OnMPListSessionSuccess(packet);
        break;
    }
    return true;
  }
  return false;
}

bool OrbixMPLobby::handlePush(int type) {
  switch (type) {
    case 44:
      // The same state as after reply 43, here reached without a request of our own; it is set
      // before the observer is told.
      m_state = 5;
      break;
    case 50:
      m_errorCode = 0;
      break;
    case 76:
      // After a cancel a late 76 counts as handled but does not reach the observer.
      if (!m_autoMatch) return true;
      m_errorCode = 0;
      break;
    case 17:
    case 18:
    case 21:
    case 32:
    case 35:
    case 38:
    case 41:
    case 47:
    case 80:
      break;
    default:
      return false;
  }
  // A push leaves m_LobbyStatus and m_awaitingReply alone, so an outstanding request goes on
  // waiting for its reply.
  m_observer->OnMPProcessPushMessages(m_currentPacket, type);
  return true;
}
