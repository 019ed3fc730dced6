/*
 * Runs a Python script as a child process and learns its port from the first line it prints.
 * start() writes the answers into a temporary folder, spawns the script with its output on a pipe
 * and reads the port from there. log() and requests() read the file the script was told to log to.
 * The folder is made by the first start and kept until the destructor, so the log can still be
 * read after stop().
 */
#include "online/support/StandIn.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "support/TempDataFolder.h"

extern char** environ;

namespace onlinetest {

std::string standInFolder() { return std::string(KESTR_SOURCE_DIR) + "/tests/online/standin/"; }

StandIn::StandIn() : m_pid(-1), m_port(0) {}

StandIn::~StandIn() {
  stop();
  if (!m_folder.empty()) kestrtest::runCommand("rm -rf '" + m_folder + "'");
}

bool StandIn::start(const std::string& answersJson, const std::string& host, const std::string& scriptName) {
  // A second start ends the earlier child first, so one object never owns two processes.
  stop();
  if (m_folder.empty()) {
    char pattern[] = "/tmp/online-standin-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return false;
    m_folder = pattern;
    // File names are appended directly to the folder, so it has to end in a slash.
    m_folder += "/";
  }
  {
    std::ofstream script(m_folder + "answers.json");
    script << answersJson;
  }
  int out[2];
  if (pipe(out) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  // Its standard error goes to a file of its own: the test's output stays the test's.
  const std::string errors = m_folder + "standin.err";
  posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const std::string script = standInFolder() + scriptName;
  const std::string answers = m_folder + "answers.json";
  const std::string log = m_folder + "requests.log";
  const char* argv[] = {"/usr/bin/python3", script.c_str(), "--script", answers.c_str(), "--log", log.c_str(),
                        "--host", host.c_str(), nullptr};
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, const_cast<char* const*>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its copy of the write end: otherwise a child that dies early would not
  // show as end of file, and the read below would sit out its 20 second timeout.
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    return false;
  }
  m_pid = pid;
  // The first line is the port; wait for it (the stand-in prints it once it listens).
  std::string line;
  char c = 0;
  pollfd wait = {out[0], POLLIN, 0};
  while (poll(&wait, 1, 20000) > 0 && read(out[0], &c, 1) == 1 && c != '\n') line += c;
  close(out[0]);
  // An empty or non-numeric line gives 0, which counts as a failed start and stops the child.
  m_port = static_cast<unsigned short>(std::atoi(line.c_str()));
  if (m_port == 0) {
    stop();
    return false;
  }
  return true;
}

void StandIn::stop() {
  // Besides making a second stop harmless, this keeps -1 from reaching kill, where it would
  // address every process the test may signal.
  if (m_pid <= 0) return;
  kill(m_pid, SIGTERM);
  int status = 0;
  // Waiting reaps the child, so it does not linger as a zombie.
  waitpid(m_pid, &status, 0);
  m_pid = -1;
}

std::string StandIn::log() const {
  std::ifstream in(m_folder + "requests.log");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> StandIn::requests() const {
  std::vector<std::string> lines;
  std::stringstream text(log());
  std::string line;
  while (std::getline(text, line)) {
    if (line.rfind("request", 0) == 0) lines.push_back(line);
  }
  return lines;
}

}  // namespace onlinetest
