#include "online/support/OnlineFixture.h"

#include <poll.h>

#include <chrono>
#include <thread>

#include "online/OnlineSettings.h"
#include "online/http/OrbixHttp.h"
#include "online/platform/ZQ_API.h"
#include "online/socket/CAndroidSocket.h"
#include "online/socket/HostCache.h"
#include "online/web/OrbixSereverConfig.h"
#include "online/web/OrbixWebComponent.h"

namespace onlinetest {

void resetOnlineClient() {
  online::resetOnlineSettings();
  OrbixSereverConfig::ResetForTests();
  online::setHostResolver(nullptr);
  CAndroidSocket::Clearup();
  ZQ_API_FILE_RESET();
}

void OnlineTest::SetUp() { resetOnlineClient(); }

void OnlineTest::TearDown() {
  service.stop();
  resetOnlineClient();
}

bool OnlineTest::startService(const std::string& answersJson) {
  if (!service.start(answersJson)) return false;
  online::onlineSettings().webPort = service.port();
  return true;
}

void OnlineTest::configureService(const char* version, const char* path) {
  OrbixSereverConfig::AddValue("OrbiqerURL", (std::string("http://127.0.0.1") + path).c_str());
  OrbixSereverConfig::AddValue("ZQPHPVerNo", version);
  OrbixSereverConfig::AddValue("type", "1");
}

namespace {

// Waits (up to 50 ms) for what the exchange's state needs from its socket.
void waitForSocket(OrbixSocket* socket) {
  const int state = socket->GetState();
  // States 2 and 3 wait until the socket can be written, state 4 until it can be read; in other
  // states, or without a descriptor, there is nothing to poll for.
  if (socket->GetSocket() < 0 || (state != 2 && state != 3 && state != 4)) return;
  pollfd one = {socket->GetSocket(), static_cast<short>(state == 4 ? POLLIN : POLLOUT), 0};
  poll(&one, 1, 50);
}

// At up to 50 ms of polling a step, 4000 steps wait 200 seconds at most.
const int kStepBound = 4000;

}  // namespace

bool runExchange(OrbixSocket* socket, const std::function<bool()>& stopAt) {
  for (int i = 0; i < kStepBound; ++i) {
    // True also when stopAt ended the loop, so a caller that passes it must check which of the two
    // happened.
    if (!socket->IsInProgress() || (stopAt && stopAt())) return true;
    socket->Run();
    waitForSocket(socket);
  }
  return false;
}

bool runComponent(OrbixWebComponent* component, const std::function<bool()>& stopAt) {
  for (int i = 0; i < kStepBound; ++i) {
    if (!component->IsRequestActive() || (stopAt && stopAt())) return true;
    component->Update();
    waitForSocket(component->GetHttp()->GetSocket());
  }
  return false;
}

bool waitForRequests(const StandIn& service, size_t count) {
  for (int i = 0; i < 400; ++i) {
    if (service.requests().size() >= count) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

}  // namespace onlinetest
