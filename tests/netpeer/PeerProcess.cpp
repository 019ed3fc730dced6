/*
 * Runs a program as a child process and talks to it in lines over two pipes. Run writes a command
 * and gathers the lines ReadLine returns until "ok". If an answer fails to come, m_silent is set
 * and later calls to Run return empty at once, so one stuck peer costs a single wait.
 */
#include "PeerProcess.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

PeerProcess::PeerProcess(unsigned discoveryPort, const char* program) {
  // Writing to a child that has ended then fails with an error instead of killing the test.
  signal(SIGPIPE, SIG_IGN);
  int toChild[2];
  int fromChild[2];
  if (pipe(toChild) != 0 || pipe(fromChild) != 0) return;
  m_pid = fork();
  if (m_pid == 0) {
    dup2(toChild[0], 0);
    dup2(fromChild[1], 1);
    close(toChild[1]);
    close(fromChild[0]);
    setenv("KESTRV9Q_NET_PORT", std::to_string(discoveryPort).c_str(), 1);
    execl(program, program, static_cast<char*>(nullptr));
    _exit(127);
  }
  // With the parent's copy of the child's write end closed, read can report end of file when the
  // child exits.
  close(toChild[0]);
  close(fromChild[1]);
  m_in = toChild[1];
  m_out = fromChild[0];
}

PeerProcess::~PeerProcess() {
  if (m_pid <= 0) return;
  // A paused child could not read "quit" and would cost the full wait.
  Resume();
  Run("quit");
  close(m_in);
  close(m_out);
  if (m_silent) kill(m_pid, SIGKILL);  // gone already, or stuck: it must not hold the test
  int status = 0;
  waitpid(m_pid, &status, 0);
}

bool PeerProcess::ReadLine(std::string* line) {
  for (;;) {
    const size_t end = m_buffer.find('\n');
    if (end != std::string::npos) {
      *line = m_buffer.substr(0, end);
      m_buffer.erase(0, end + 1);
      return true;
    }
    pollfd entry{m_out, POLLIN, 0};
    // The 20 seconds apply to each wait for data, not to the whole line.
    if (poll(&entry, 1, 20000) <= 0) return false;
    char chunk[512];
    const ssize_t got = read(m_out, chunk, sizeof chunk);
    if (got <= 0) return false;
    m_buffer.append(chunk, static_cast<size_t>(got));
  }
}

std::vector<std::string> PeerProcess::Run(const std::string& command) {
  std::vector<std::string> lines;
  const std::string text = command + "\n";
  if (m_pid <= 0 || m_silent || write(m_in, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return lines;
  std::string line;
  for (;;) {
    if (!ReadLine(&line)) {
      m_silent = true;
      break;
    }
    if (line == "ok") break;
    lines.push_back(line);
  }
  return lines;
}

void PeerProcess::Pause() {
  if (m_pid <= 0) return;
  kill(m_pid, SIGSTOP);
  // Stopped for certain once waitpid reports it: nothing it sends can follow.
  int status = 0;
  waitpid(m_pid, &status, WUNTRACED);
}

void PeerProcess::Resume() {
  if (m_pid > 0) kill(m_pid, SIGCONT);
}
