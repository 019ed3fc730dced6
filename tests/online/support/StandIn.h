// The local stand-in of the web services (tests/online/standin/standin.py), run as a
// process of its own on 127.0.0.1 with a port of the system's choice.
//
//   StandIn service;
//   ASSERT_TRUE(service.start(R"([{"headers": ["Content-Length: 5"], "pieces": ["hello"]}])"));
//   ... requests to 127.0.0.1:service.port() ...
//   service.requests();   // the log lines of the requests it saw
//   service.stop();       // also done by the destructor
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace onlinetest {

class StandIn {
 public:
  StandIn();
  ~StandIn();
  StandIn(const StandIn&) = delete;
  StandIn& operator=(const StandIn&) = delete;

  // Starts the stand-in with a JSON list of answers; false when it did not come up. The
  // script is standin.py (the web services) or lobby.py (the lobby server, whose answers
  // are its sessions).
  bool start(const std::string& answersJson, const std::string& host = "127.0.0.1",
             const std::string& script = "standin.py");
  void stop();
  bool running() const { return m_pid > 0; }
  unsigned short port() const { return m_port; }
  // The stand-in's log, whole and as lines of requests.
  std::string log() const;
  std::vector<std::string> requests() const;
  const std::string& folder() const { return m_folder; }

 private:
  pid_t m_pid;
  unsigned short m_port;
  std::string m_folder;
};

// The folder of the stand-in's scripts in the source tree.
std::string standInFolder();

}  // namespace onlinetest
