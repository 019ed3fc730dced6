// A stand-in online service installed through the client's factory table: scripted
// login, server-configuration and lobby components that answer their requests through the
// observers the library gave them. Answers come at once (immediate) or at the component's
// next Update, one answer per Update.
//
//   kestrtest::OnlineStandIn service;             // installs itself, removes itself after
//   service.immediate = true;
//   service.loginError = 67;                     // the web login is refused with 67
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "net/vexnet/OnlineClient.h"

namespace kestrtest {

class OnlineStandIn {
 public:
  OnlineStandIn();
  ~OnlineStandIn();
  OnlineStandIn(const OnlineStandIn&) = delete;
  OnlineStandIn& operator=(const OnlineStandIn&) = delete;

  static OnlineStandIn* Current();

  // How requests are answered.
  bool immediate = false;
  int loginError = 0;          // 0 success, else the web login's error code
  bool loginTimesOut = false;  // the web login times out
  bool networkError = false;   // every login request ends in a network error
  std::string lobbyAddress = "127.0.0.1:7000";
  bool lobbyAccepts = true;    // the lobby server confirms connection and login

  // What the components were asked, in order ("login u1 pw Android", "logout", "lobby-server",
  // "make-lobby socket://...", "connect", "lobby-login 77 uid-u1 6 1").
  std::vector<std::string> calls;
  unsigned int tqi = 77;

  // Runs an answer now (immediate) or queues it for the component's next Update.
  void Answer(std::deque<std::function<void()>>& queue, std::function<void()> answer);
  // The lobby client's state value.
  int lobbyState = 0;
  std::deque<std::function<void()>> loginAnswers;
  std::deque<std::function<void()>> lobbyAnswers;
  OrbixObserver* loginObserver = nullptr;

 private:
  const net::OnlineClientTable m_table;
};

}  // namespace kestrtest
