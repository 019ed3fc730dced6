// The online client's components that sign-in and the online lobby share: the login
// component, the server configuration and the lobby client, made through the factory
// table (OnlineClient.h) on first use and deleted by Reset. The lobby's observer is the
// online lobby provider's (unless one was set); it reports the connection through
// SetLobbyConnected.
//
//   net::VexnetClient& client = net::VexnetClient::Get();
//   client.Login()->SendLogin(user, password, "Android");
//   client.OpenLobby("10.0.0.2:7000");            // lobby client for "socket://10.0.0.2:7000"
//
// Render thread only.
#pragma once

#include "net/vexnet/OnlineClient.h"

namespace net {

class VexnetClient {
 public:
  static VexnetClient& Get();

  // The login component, made with the sign-in observer on first use.
  LoginClient* Login();
  ServerConfigClient* ServerConfig(const char* gameVersion);
  ServerConfigClient* ServerConfig() const { return m_config; }
  // The lobby client, null until OpenLobby made it.
  LobbyClient* Lobby() const { return m_lobby; }
  // Makes the lobby client for "socket://<address>" once; null without an address.
  LobbyClient* OpenLobby(const char* address);

  void SetLobbyObserver(OrbixMPBaseObserver* observer) { m_lobbyObserver = observer; }
  bool LobbyConnected() const { return m_lobbyConnected; }
  void SetLobbyConnected(bool connected) { m_lobbyConnected = connected; }

  // Deletes the components and forgets the connection and the observer set.
  void Reset();

 private:
  VexnetClient() {}
  ~VexnetClient() { Reset(); }

  LoginClient* m_login = nullptr;
  ServerConfigClient* m_config = nullptr;
  LobbyClient* m_lobby = nullptr;
  OrbixMPBaseObserver* m_lobbyObserver = nullptr;
  bool m_lobbyConnected = false;
};

}  // namespace net
