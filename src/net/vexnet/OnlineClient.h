// How network play reaches the online services client: one table of factories making the
// login, server-configuration and lobby components behind small interfaces. With nothing
// installed the table makes adapters over the client's own components (OrbixLogin,
// OrbixSereverConfig, OrbixMPLobby); tests install a table of scripted components.
//
//   net::LoginClient* login = net::OnlineClient().makeLogin(&observer);
//   login->SendLogin("u1", password, "Android");     // request 15, answered on Update()
//   net::SetOnlineClient(&scripted);                 // tests; null puts the client back
//
// Every component is owned by whoever made it and used on the render thread only.
#pragma once

class OrbixObserver;
class OrbixMPBaseObserver;

namespace net {

// The account service (login, logout, the lobby server's address).
class LoginClient {
 public:
  virtual ~LoginClient() {}
  // The web login (request 15): no device identifier, 1, the extra text, "EN", true.
  virtual int SendLogin(const char* user, const char* password, const char* extra) = 0;
  virtual int SendLogout() = 0;
  // Request 107: the reply text is the lobby server's address.
  virtual int SendGetLobbyServer() = 0;
  virtual void Update() = 0;
  virtual unsigned int GetTQI() const = 0;
  virtual const char* GetUID() const = 0;
};

// The server configuration (request 1).
class ServerConfigClient {
 public:
  virtual ~ServerConfigClient() {}
  // result: -1 no configuration to ask with, 0 sent, 1 already loaded.
  virtual int SendGetServerConfig(int& result) = 0;
  virtual void Update() = 0;
};

// The lobby server's client.
class LobbyClient {
 public:
  virtual ~LobbyClient() {}
  virtual void EstablishConnection() = 0;
  virtual void LobbyLogin(int gameId, const char* userId, int length, unsigned char flag) = 0;
  virtual void Update() = 0;
  // The client's state value (above 1: logged in to the lobby server).
  virtual int State() const = 0;
};

struct OnlineClientTable {
  LoginClient* (*makeLogin)(OrbixObserver* observer);
  ServerConfigClient* (*makeServerConfig)(OrbixObserver* observer, const char* gameVersion);
  // url is "socket://host:port".
  LobbyClient* (*makeLobby)(OrbixMPBaseObserver* observer, const char* url);
};

const OnlineClientTable& OnlineClient();
void SetOnlineClient(const OnlineClientTable* table);

}  // namespace net
