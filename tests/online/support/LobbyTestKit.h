// Helpers of the lobby tests: a stand-in lobby (tests/online/standin/lobby.py) with its
// sessions, a bounded pump of updates, and an observer that writes down every call with
// the client's state and master flag at the time of the call:
//   "established s=1 m=0", "network 41 s=0 m=0", "function 3 s=3 m=1", "list @10 ...",
//   "push 44 s=5 m=0", ...
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "online/lobby/OrbixMPBaseObserver.h"
#include "online/support/StandIn.h"

class OrbixMPLobby;

namespace onlinetest {

// Calls step until done() (true) or the bound of 20000 rounds of about 1 ms (false).
bool pumpUntil(const std::function<bool()>& done, const std::function<void()>& step);
// Waits until the stand-in's log holds count lines starting with prefix.
bool waitForLogLines(const StandIn& lobby, const std::string& prefix, size_t count);
size_t countLogLines(const StandIn& lobby, const std::string& prefix);
std::vector<std::string> logLines(const StandIn& lobby, const std::string& prefix);

class RecordingLobbyObserver : public OrbixMPBaseObserver {
 public:
  void OnMPNetworkError(int code) override { note("network " + std::to_string(code)); }
  void OnMPFunctionError(const char* text, int code) override;
  void OnMPEstablishConnectionSuccess() override { note("established"); }
  void OnMPDisconnectSuccess() override { note("disconnected"); }
  void OnMPLoginSuccess(DataPacket* packet) override { note("login" + at(packet)); }
  void OnMPCreateSessionSuccess(DataPacket* packet) override { note("create" + at(packet)); }
  void OnMPListSessionSuccess(DataPacket* packet) override { note("list" + at(packet)); }
  void OnMPJoinSessionSuccess(DataPacket* packet) override { note("join" + at(packet)); }
  void OnMPLeaveSessionSuccess() override { note("leave"); }
  void OnMPKickOutPlayerSuccess() override { note("kick"); }
  void OnMPStartGameSuccess(DataPacket* packet) override { note("start" + at(packet)); }
  void OnMPSetParamSuccess(int type) override { note("param " + std::to_string(type)); }
  void OnMPProcessPushMessages(DataPacket* packet, int type) override {
    note("push " + std::to_string(type) + at(packet));
  }
  void OnMPRejoinLobbySuccess(DataPacket* packet, bool flag) override {
    note(std::string("rejoin ") + (flag ? "1" : "0") + at(packet));
  }
  void OnMPGetLobbyInfo(DataPacket* packet) override { note("info" + at(packet)); }
  void OnMPAutoMatchRequeset(int code) override { note("automatch " + std::to_string(code)); }
  void OnMPAutoMatchRequesetCancel() override { note("cancel"); }
  void OnMPGetPlayerCounterSuccess(DataPacket* packet) override { note("counter" + at(packet)); }
  void OnMPJoinPreDefinedRoomSessionSuccess(DataPacket* packet) override { note("predefined" + at(packet)); }

  // The calls without their state suffix.
  std::vector<std::string> names() const;
  bool has(const std::string& call) const;

  OrbixMPLobby* client = nullptr;
  std::vector<std::string> calls;
  std::string lastErrorText;

 private:
  void note(const std::string& call);
  // " @<cursor>" for a lobby packet, "" without one.
  static std::string at(DataPacket* packet);
};

}  // namespace onlinetest
