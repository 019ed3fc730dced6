// The default factory table: adapters over the online services client's own components.
#include "net/vexnet/OnlineClient.h"

#include "online/lobby/OrbixMPLobby.h"
#include "online/web/OrbixLogin.h"
#include "online/web/OrbixSereverConfig.h"

namespace net {
namespace {

class OrbixLoginClient : public LoginClient {
 public:
  explicit OrbixLoginClient(OrbixObserver* observer) { m_login.RegisterObserver(observer); }
  int SendLogin(const char* user, const char* password, const char* extra) override {
    return m_login.SendLogin(user, password, nullptr, 1, extra, "EN", true);
  }
  int SendLogout() override { return m_login.SendLogout(); }
  int SendGetLobbyServer() override { return m_login.SendGetLobbyServer(); }
  void Update() override { m_login.Update(); }
  unsigned int GetTQI() const override { return m_login.GetTQI(); }
  const char* GetUID() const override { return m_login.GetUID(); }

 private:
  OrbixLogin m_login;
};

class OrbixConfigClient : public ServerConfigClient {
 public:
  OrbixConfigClient(OrbixObserver* observer, const char* version) : m_config(version) {
    m_config.RegisterObserver(observer);
  }
  int SendGetServerConfig(int& result) override { return m_config.SendGetServerConfig(result); }
  void Update() override { m_config.Update(); }

 private:
  OrbixSereverConfig m_config;
};

class OrbixLobbyClient : public LobbyClient {
 public:
  OrbixLobbyClient(OrbixMPBaseObserver* observer, const char* url) : m_lobby(observer, url) {}
  void EstablishConnection() override { m_lobby.mpSendEstablishConnection(); }
  void LobbyLogin(int gameId, const char* userId, int length, unsigned char flag) override {
    m_lobby.mpSendLobbyLogin(gameId, userId, length, flag);
  }
  void Update() override { m_lobby.Update(); }
  int State() const override { return m_lobby.GetState(); }

 private:
  OrbixMPLobby m_lobby;
};

LoginClient* makeLogin(OrbixObserver* observer) { return new OrbixLoginClient(observer); }
ServerConfigClient* makeConfig(OrbixObserver* observer, const char* version) {
  return new OrbixConfigClient(observer, version);
}
LobbyClient* makeLobby(OrbixMPBaseObserver* observer, const char* url) {
  return new OrbixLobbyClient(observer, url);
}

const OnlineClientTable kClient = {makeLogin, makeConfig, makeLobby};
const OnlineClientTable* g_table = nullptr;

}  // namespace

const OnlineClientTable& OnlineClient() { return g_table != nullptr ? *g_table : kClient; }

void SetOnlineClient(const OnlineClientTable* table) { g_table = table; }

}  // namespace net
