// What the front end's online walks share: the stand-in service on loopback
// (tests/support/online_service.py, its own process), a copy of the shipped sample data
// folder whose "oconf.bar" names the service and whose "test_accounts.txt" holds the test
// account, and a launcher run of a walk script against it (a real JVM under -Xcheck:jni).
#pragma once

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "LauncherRun.h"

namespace onlinewalk {

using namespace launcherrun;

// The stand-in service: started with a pipe on its standard input (it ends when that
// closes) and its first output line read, which names its ports. With a game-server
// program it runs the online game server too.
class OnlineService {
 public:
  OnlineService(const std::string& script, const std::string& log, const std::string& gameServer = std::string()) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    m_pid = fork();
    if (m_pid == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      close(in[1]);
      close(out[0]);
      if (gameServer.empty())
        execlp("python3", "python3", script.c_str(), log.c_str(), static_cast<char*>(nullptr));
      else
        execlp("python3", "python3", script.c_str(), log.c_str(), gameServer.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    m_input = in[1];
    FILE* first = fdopen(out[0], "r");
    if (first == nullptr) return;
    if (std::fscanf(first, "web %d lobby %d", &m_webPort, &m_lobbyPort) != 2) m_webPort = m_lobbyPort = 0;
    std::fclose(first);
  }
  ~OnlineService() {
    if (m_input >= 0) close(m_input);
    if (m_pid > 0) {
      kill(m_pid, SIGTERM);
      waitpid(m_pid, nullptr, 0);
    }
  }
  int webPort() const { return m_webPort; }
  int lobbyPort() const { return m_lobbyPort; }

 private:
  pid_t m_pid = -1;
  int m_input = -1;
  int m_webPort = 0, m_lobbyPort = 0;
};

class OnlineWalkTest : public RunFolderTest {
 protected:
  void SetUp() override {
    RunFolderTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(copyData());
  }

  // The walk script (host/scripts/) with the test account's line, the service started
  // first (with the game-server program, when one is given); its log read after.
  Outcome walk(const std::string& account, const std::string& script = "online_walk.txt", int frames = 1200,
               const std::string& gameServer = std::string()) {
    OnlineService service(source + "/tests/support/online_service.py", dir + "/service.log", gameServer);
    EXPECT_GT(service.webPort(), 0);
    write("data/oconf.bar", "TQI: 7\r\nConfigHost: 127.0.0.1\r\nWebPort: " + std::to_string(service.webPort()) + "\r\n");
    write("data/test_accounts.txt", account + "\n");
    const Outcome r = runCommand("cd '" + dir + "' && '" + source + "/scripts/launch.sh' '" + build +
                                     "' --data data --out frames --frame-ms 16 --frames " + std::to_string(frames) +
                                     " --save-every 0 "
                                     "--wifi-ip 127.0.0.1 --net-trace --script '" +
                                     source + "/host/scripts/" + script + "'",
                                 dir + "/stderr.txt");
    serviceLog = readFile(dir + "/service.log");
    return r;
  }

  std::string serviceLog;
};

// The index of the first line at or after from that starts with prefix, or lines.size().
inline size_t findFrom(const std::vector<std::string>& lines, size_t from, const std::string& prefix) {
  for (size_t i = from; i < lines.size(); ++i)
    if (lines[i].rfind(prefix, 0) == 0) return i;
  return lines.size();
}

// The text read off a part of a step frame (ImageMagick's crop, w x h from x, y of the
// 800 x 480 screen), so that the reading sees that part's lines alone.
inline std::string frameText(const std::string& dir, const std::string& step, const std::string& geometry) {
  const std::string part = dir + "/" + step + "-part.png";
  if (runCommand("convert '" + dir + "/frames/" + step + ".png' -crop " + geometry + " +repage '" + part + "'",
                 dir + "/ocr.err")
          .status != 0)
    return std::string();
  return ocrText(part, dir + "/ocr.err");
}

}  // namespace onlinewalk
