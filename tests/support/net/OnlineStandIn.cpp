#include "OnlineStandIn.h"

#include <cstring>

#include "net/vexnet/VexnetClient.h"
#include "online/lobby/OrbixMPBaseObserver.h"
#include "online/web/OrbixObserver.h"

namespace kestrtest {
namespace {

OnlineStandIn* g_current = nullptr;

void runOne(std::deque<std::function<void()>>& queue) {
  if (queue.empty()) return;
  std::function<void()> answer = queue.front();
  queue.pop_front();
  answer();
}

class StandInLogin : public net::LoginClient {
 public:
  explicit StandInLogin(OrbixObserver* observer) : m_observer(observer) {
    OnlineStandIn::Current()->loginObserver = observer;
  }
  int SendLogin(const char* user, const char* password, const char* extra) override {
    OnlineStandIn* s = OnlineStandIn::Current();
    s->calls.push_back(std::string("login ") + user + " " + password + " " + extra);
    m_uid = std::string("uid-") + user;
    OrbixObserver* o = m_observer;
    if (s->networkError) s->Answer(s->loginAnswers, [o] { o->OnNetworkError(); });
    else if (s->loginTimesOut) s->Answer(s->loginAnswers, [o] { o->OnRequestTimeout(15); });
    else if (s->loginError != 0) s->Answer(s->loginAnswers, [o, s] { o->OnRequestFailure(15, s->loginError); });
    else s->Answer(s->loginAnswers, [o] { o->OnRequestSuccess(15, "", 0); });
    return 0;
  }
  int SendLogout() override {
    OnlineStandIn::Current()->calls.push_back("logout");
    return 0;
  }
  int SendGetLobbyServer() override {
    OnlineStandIn* s = OnlineStandIn::Current();
    s->calls.push_back("lobby-server");
    OrbixObserver* o = m_observer;
    std::string address = s->lobbyAddress;
    s->Answer(s->loginAnswers, [o, address] {
      o->OnRequestSuccess(107, address.c_str(), static_cast<int>(address.size()));
    });
    return 0;
  }
  void Update() override { runOne(OnlineStandIn::Current()->loginAnswers); }
  unsigned int GetTQI() const override { return OnlineStandIn::Current()->tqi; }
  const char* GetUID() const override { return m_uid.c_str(); }

 private:
  OrbixObserver* m_observer;
  std::string m_uid;
};

class StandInConfig : public net::ServerConfigClient {
 public:
  explicit StandInConfig(OrbixObserver* observer) : m_observer(observer) {}
  int SendGetServerConfig(int& result) override {
    result = 0;
    OrbixObserver* o = m_observer;
    OnlineStandIn* s = OnlineStandIn::Current();
    s->Answer(m_answers, [o] { o->OnRequestSuccess(1, "", 0); });
    return 0;
  }
  void Update() override { runOne(m_answers); }

 private:
  OrbixObserver* m_observer;
  std::deque<std::function<void()>> m_answers;
};

class StandInLobby : public net::LobbyClient {
 public:
  void EstablishConnection() override {
    OnlineStandIn* s = OnlineStandIn::Current();
    s->calls.push_back("connect");
    if (!s->lobbyAccepts) return;
    s->Answer(s->lobbyAnswers, [] { net::VexnetClient::Get().SetLobbyConnected(true); });
  }
  void LobbyLogin(int gameId, const char* userId, int length, unsigned char flag) override {
    OnlineStandIn* s = OnlineStandIn::Current();
    s->calls.push_back("lobby-login " + std::to_string(gameId) + " " + userId + " " + std::to_string(length) + " " +
                       std::to_string(flag));
    if (!s->lobbyAccepts) return;
    s->Answer(s->lobbyAnswers, [s] { s->lobbyState = 2; });
  }
  void Update() override { runOne(OnlineStandIn::Current()->lobbyAnswers); }
  int State() const override { return OnlineStandIn::Current()->lobbyState; }
};

// The lobby provider's observer is not the stand-in's to play: this one only lets the
// lobby client be made.
class SilentLobbyObserver : public OrbixMPBaseObserver {
 public:
  void OnMPNetworkError(int) override {}
  void OnMPFunctionError(const char*, int) override {}
  void OnMPEstablishConnectionSuccess() override {}
  void OnMPDisconnectSuccess() override {}
  void OnMPLoginSuccess(DataPacket*) override {}
  void OnMPCreateSessionSuccess(DataPacket*) override {}
  void OnMPListSessionSuccess(DataPacket*) override {}
  void OnMPJoinSessionSuccess(DataPacket*) override {}
  void OnMPLeaveSessionSuccess() override {}
  void OnMPKickOutPlayerSuccess() override {}
  void OnMPStartGameSuccess(DataPacket*) override {}
};
SilentLobbyObserver g_lobbyObserver;

net::LoginClient* makeLogin(OrbixObserver* observer) { return new StandInLogin(observer); }
net::ServerConfigClient* makeConfig(OrbixObserver* observer, const char*) { return new StandInConfig(observer); }
net::LobbyClient* makeLobby(OrbixMPBaseObserver*, const char* url) {
  OnlineStandIn::Current()->calls.push_back(std::string("make-lobby ") + url);
  return new StandInLobby();
}

}  // namespace

OnlineStandIn::OnlineStandIn() : m_table{makeLogin, makeConfig, makeLobby} {
  g_current = this;
  net::VexnetClient::Get().Reset();
  net::SetOnlineClient(&m_table);
  net::VexnetClient::Get().SetLobbyObserver(&g_lobbyObserver);
}

OnlineStandIn::~OnlineStandIn() {
  net::VexnetClient::Get().Reset();
  net::SetOnlineClient(nullptr);
  net::VexnetClient::Get().SetLobbyObserver(nullptr);
  g_current = nullptr;
}

OnlineStandIn* OnlineStandIn::Current() { return g_current; }

void OnlineStandIn::Answer(std::deque<std::function<void()>>& queue, std::function<void()> answer) {
  if (immediate) answer();
  else queue.push_back(answer);
}

}  // namespace kestrtest
