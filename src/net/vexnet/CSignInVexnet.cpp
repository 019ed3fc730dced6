/*
 * Drives the online sign-in as a chain of steps held in m_loginSteps. SignIn sends the web login
 * and queues the first step. Update then pumps the clients and advances whenever the observer or
 * the lobby client shows that the current step has been answered. CancelLogin and Terminate empty
 * both queues, so an abandoned attempt cannot go on from a leftover step.
 */
#include "net/vexnet/CSignInVexnet.h"

#include <cstring>

#include "net/vexnet/CSignInVexnetObserver.h"
#include "net/vexnet/VexnetClient.h"

using net::VexnetClient;

// Returns 0 and sends nothing before initialization.
int CSignInVexnet::SignIn(CSignInCredentials& credentials) {
  if (m_initialized == 0) return 0;
  VexnetClient::Get().Login()->SendLogin(credentials.m_user, credentials.m_password, credentials.m_extra);
  m_credentials = credentials;
  m_eventQueue.AddEvent(SIGNIN_EVENT_LOGIN_STARTED, nullptr, 0);
  m_loginSteps.AddEvent(SIGNINVEXNET_WEB_LOGIN, nullptr, 0);
  return 1;
}

void CSignInVexnet::SignOut() {
  if (m_signedIn != 0) VexnetClient::Get().Login()->SendLogout();
  m_eventQueue.AddEvent(SIGNIN_EVENT_SIGNED_OUT, nullptr, 0);
}

// The queues are cleared after SignOut, so its signed-out event is dropped too; the observer adds
// the actual reason afterwards.
void CSignInVexnet::CancelLogin() {
  if (m_signedIn != 0) {
    SignOut();
    m_signedIn = 0;
  }
  m_lobbyConnecting = 0;
  m_eventQueue.Clear();
  m_loginSteps.Clear();
}

void CSignInVexnet::Terminate() {
  if (m_initialized == 0) return;
  CSignIn::Terminate();
  m_lobbyConnecting = 0;
  m_eventQueue.Clear();
  m_loginSteps.Clear();
}

void CSignInVexnet::LoginLobby() {
  VexnetClient& client = VexnetClient::Get();
  if (!client.LobbyConnected() || client.Lobby() == nullptr) return;
  net::LoginClient* login = client.Login();
  const char* uid = login->GetUID();
  // A missing uid is sent as an empty text of length 0.
  int length = uid == nullptr ? 0 : static_cast<int>(std::strlen(uid));
  client.Lobby()->LobbyLogin(static_cast<int>(login->GetTQI()), uid == nullptr ? "" : uid, length, 1);
}

void CSignInVexnet::Update() {
  if (m_initialized == 0) return;
  VexnetClient& client = VexnetClient::Get();
  CSignInVexnetObserver* observer = CSignInVexnetObserver::Get();
  if (observer->m_configLoaded != 0) client.Login()->Update();
  if (m_lobbyConnecting != 0 && client.Lobby() != nullptr) client.Lobby()->Update();

  // The flag is tested first, so the step stays queued until the web login has succeeded.
  if (observer->m_webLoggedIn != 0 && m_loginSteps.HasEventOccured(SIGNINVEXNET_WEB_LOGIN, true)) {
    client.Login()->SendGetLobbyServer();
    m_loginSteps.AddEvent(SIGNINVEXNET_LOBBY_SERVER, nullptr, 0);
  }
  // Only looked at, not consumed: if OpenLobby returns null, the step remains and is tried again
  // next frame.
  if (observer->m_lobbyServerAddress[0] != 0 && m_loginSteps.HasEventOccured(SIGNINVEXNET_LOBBY_SERVER, false)) {
    net::LobbyClient* lobby = client.OpenLobby(observer->m_lobbyServerAddress);
    if (lobby != nullptr) {
      // Makes the following Update calls pump the lobby client, so that the connection can
      // complete.
      m_lobbyConnecting = 1;
      m_loginSteps.ConsumeEvent(SIGNINVEXNET_LOBBY_SERVER);
      lobby->EstablishConnection();
      m_loginSteps.AddEvent(SIGNINVEXNET_LOBBY_CONNECT, nullptr, 0);
    }
  }
  if (client.LobbyConnected() && m_loginSteps.HasEventOccured(SIGNINVEXNET_LOBBY_CONNECT, true)) {
    LoginLobby();
    m_loginSteps.AddEvent(SIGNINVEXNET_LOBBY_LOGIN, nullptr, 0);
  }
  if (client.Lobby() != nullptr && client.Lobby()->State() > 1 &&
      m_loginSteps.HasEventOccured(SIGNINVEXNET_LOBBY_LOGIN, true)) {
    m_eventQueue.AddEvent(2, nullptr, 0);
    m_signedIn = 1;
  }
}
