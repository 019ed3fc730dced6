// A net_peer process with a pipe to its standard input and one from its standard output.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

class PeerProcess {
 public:
  // Starts net_peer with KESTRV9Q_NET_PORT set to the discovery port.
  explicit PeerProcess(unsigned discoveryPort, const char* program = KESTR_NET_PEER);
  ~PeerProcess();
  PeerProcess(const PeerProcess&) = delete;
  PeerProcess& operator=(const PeerProcess&) = delete;

  // Sends one command and answers the lines before its "ok" (empty on a dead peer). A peer
  // that closes its output or stays silent past the wait is dead from then on: every later
  // command answers at once, so a stuck peer fails its test instead of stalling it.
  std::vector<std::string> Run(const std::string& command);
  void Pause();   // SIGSTOP: the peer falls silent
  void Resume();  // SIGCONT
  bool IsAlive() const { return m_pid > 0; }

 private:
  bool ReadLine(std::string* line);

  pid_t m_pid = -1;
  int m_in = -1;
  int m_out = -1;
  std::string m_buffer;
  bool m_silent = false;
};
