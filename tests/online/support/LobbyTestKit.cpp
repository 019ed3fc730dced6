#include "online/support/LobbyTestKit.h"

#include <chrono>
#include <sstream>
#include <thread>

#include "online/lobby/DataPacketLobby.h"
#include "online/lobby/OrbixMPLobby.h"

namespace onlinetest {

bool pumpUntil(const std::function<bool()>& done, const std::function<void()>& step) {
  // The sleeps alone add up to at least 10 s, or 50 s with the 2 ms step of waitForLogLines.
  for (int round = 0; round < 20000; ++round) {
    if (done()) return true;
    step();
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  // The last step may have met the condition.
  return done();
}

std::vector<std::string> logLines(const StandIn& lobby, const std::string& prefix) {
  std::vector<std::string> lines;
  std::stringstream text(lobby.log());
  std::string line;
  while (std::getline(text, line)) {
    if (line.rfind(prefix, 0) == 0) lines.push_back(line);
  }
  return lines;
}

size_t countLogLines(const StandIn& lobby, const std::string& prefix) { return logLines(lobby, prefix).size(); }

bool waitForLogLines(const StandIn& lobby, const std::string& prefix, size_t count) {
  return pumpUntil([&] { return countLogLines(lobby, prefix) >= count; },
                   [] { std::this_thread::sleep_for(std::chrono::milliseconds(2)); });
}

void RecordingLobbyObserver::OnMPFunctionError(const char* text, int code) {
  lastErrorText = text != nullptr ? text : "(null)";
  note("function " + std::to_string(code));
}

void RecordingLobbyObserver::note(const std::string& call) {
  std::string state;
  if (client != nullptr)
    state = " s=" + std::to_string(client->GetState()) + " m=" + (client->mpIsMaster() ? "1" : "0");
  calls.push_back(call + state);
}

std::string RecordingLobbyObserver::at(DataPacket* packet) {
  // The cast gives null for a null packet and for other packet types alike.
  DataPacketLobby* lobby = dynamic_cast<DataPacketLobby*>(packet);
  return lobby != nullptr ? " @" + std::to_string(lobby->getCursor()) : "";
}

std::vector<std::string> RecordingLobbyObserver::names() const {
  std::vector<std::string> out;
  // Without a suffix find returns npos and the whole text is kept.
  for (const std::string& call : calls) out.push_back(call.substr(0, call.find(" s=")));
  return out;
}

bool RecordingLobbyObserver::has(const std::string& call) const {
  for (const std::string& name : names()) {
    if (name == call) return true;
  }
  return false;
}

}  // namespace onlinetest
