/*
 * Records the replies to sign-in requests as flags and an address that CSignInVexnet::Update
 * polls. A network error, a timeout or a failed web login also cancels the sign-in and queues an
 * event with the reason.
 */
#include "net/vexnet/CSignInVexnetObserver.h"

#include <cstring>

#include "net/core/COnline.h"
#include "net/matching/CSignIn.h"

CSignInVexnetObserver* CSignInVexnetObserver::Get() {
  static CSignInVexnetObserver observer;
  return &observer;
}

void CSignInVexnetObserver::Terminate() {
  m_configLoaded = 0;
  m_webLoggedIn = 0;
  std::memset(m_lobbyServerAddress, 0, sizeof m_lobbyServerAddress);
  m_lastError = 0;
}

namespace {

// The sign-in in progress gives up and tells its listeners why.
void cancelWith(int event) {
  CSignIn* signIn = CSignIn::Get();
  if (signIn == nullptr) return;
  // CancelLogin clears the event queue, so the reason has to be added after it or it would be
  // lost.
  signIn->CancelLogin();
  signIn->m_eventQueue.AddEvent(event, nullptr, 0);
}

}  // namespace

void CSignInVexnetObserver::OnNetworkError() {
  m_lastError = kErrorNoConnection;
  cancelWith(7);
  COnline* online = GetOnline();
  if (online != nullptr) online->m_eventQueue.AddEvent(kNetworkErrorEvent, nullptr, 0);
}

void CSignInVexnetObserver::OnRequestTimeout(int) {
  m_lastError = kErrorTimeout;
  cancelWith(8);
}

void CSignInVexnetObserver::OnRequestSuccess(int functionId, const char* rest, int length) {
  if (functionId == 1) m_configLoaded = 1;
  if (functionId == 15) m_webLoggedIn = 1;
  if (functionId == 17) m_webLoggedIn = 0;
  if (functionId == 107) {
    std::memset(m_lobbyServerAddress, 0, sizeof m_lobbyServerAddress);
    int count = rest == nullptr || length < 0 ? 0 : length;
    // Keeps the last byte zero as terminator: a reply of 200 bytes is cut to 127.
    if (count > kAddressSize - 1) count = kAddressSize - 1;
    for (int i = 0; i < count && rest[i] != 0; ++i) m_lobbyServerAddress[i] = rest[i];
  }
  m_lastError = 0;
}

void CSignInVexnetObserver::OnRequestFailure(int functionId, int errorCode) {
  m_lastError = errorCode;
  // Other failed requests leave just their error code and do not cancel the sign-in.
  if (functionId != 15) return;
  // Codes 67 and 1 give event 5; any other, such as 49, gives 6.
  cancelWith(errorCode == 67 || errorCode == 1 ? 5 : 6);
}
