/*
 * Keeps one login, configuration and lobby component for the whole process, building each on first
 * request through the factory table installed at that moment. Once one exists, a different table,
 * version or address has no effect on it until Reset.
 */
#include "net/vexnet/VexnetClient.h"

#include <cstdio>

#include "net/vexnet/CMatchingVexnet.h"
#include "net/vexnet/CMatchingVexnetLobbyObserver.h"
#include "net/vexnet/CSignInVexnetObserver.h"

namespace net {

VexnetClient& VexnetClient::Get() {
  static VexnetClient client;
  return client;
}

LoginClient* VexnetClient::Login() {
  if (m_login == nullptr) m_login = OnlineClient().makeLogin(CSignInVexnetObserver::Get());
  return m_login;
}

ServerConfigClient* VexnetClient::ServerConfig(const char* gameVersion) {
  if (m_config == nullptr) m_config = OnlineClient().makeServerConfig(CSignInVexnetObserver::Get(), gameVersion);
  return m_config;
}

LobbyClient* VexnetClient::OpenLobby(const char* address) {
  if (m_lobby != nullptr || address == nullptr || address[0] == 0) return m_lobby;
  if (m_lobbyObserver == nullptr) m_lobbyObserver = CMatchingVexnet::GetOrbixMPLobbyObserver();
  // The prefix takes 9 bytes and the terminator 1, so an address of up to 150 characters fits;
  // snprintf cuts a longer one.
  char url[160];
  std::snprintf(url, sizeof url, "socket://%s", address);
  m_lobby = OnlineClient().makeLobby(m_lobbyObserver, url);
  return m_lobby;
}

void VexnetClient::Reset() {
  delete m_lobby;
  delete m_config;
  delete m_login;
  m_lobby = nullptr;
  m_config = nullptr;
  m_login = nullptr;
  m_lobbyConnected = false;
  m_lobbyObserver = nullptr;
}

}  // namespace net
