// A LAN race between two launchers (real JVMs under -Xcheck:jni, each on its own copy of the
// shipped sample data folder) on loopback: host/scripts/lan-host.txt hosts a room on the
// sample track through the front end's multiplayer menus, host/scripts/lan-join.txt finds
// and joins it, the host starts and both race; then the guest is killed (SIGKILL) and the
// host races on until the connection-lost notice takes it back to the front end. The
// launchers are paced on each other by their step lines (the guest starts once the host's
// room is made, the guest is killed once both race), never by the clock.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "LauncherRun.h"

namespace {

using namespace launcherrun;

// One launcher: its standard output read line by line as it comes, its standard error in
// a file of the run folder.
class Launcher {
 public:
  Launcher(const std::string& dir, const std::vector<std::string>& args, const std::string& errFile) {
    int out[2];
    if (pipe(out) != 0) return;
    m_pid = fork();
    if (m_pid == 0) {
      dup2(out[1], 1);
      const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (err >= 0) dup2(err, 2);
      close(out[0]);
      close(out[1]);
      if (chdir(dir.c_str()) != 0) _exit(126);
      std::vector<char*> argv;
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(out[1]);
    m_fd = out[0];
  }
  ~Launcher() {
    if (m_pid > 0 && m_status == kRunning) {
      kill(m_pid, SIGKILL);
      waitpid(m_pid, nullptr, 0);
    }
    if (m_fd >= 0) close(m_fd);
  }

  // Reads lines until one starts with the prefix (true) or the output ends (false).
  bool waitForLine(const std::string& prefix) {
    for (;;) {
      for (; m_scanned < m_lines.size(); ++m_scanned)
        if (m_lines[m_scanned].rfind(prefix, 0) == 0) {
          ++m_scanned;
          return true;
        }
      if (!readMore()) return false;
    }
  }
  // Every line to the end of the output, then the exit status (-1 when a signal ended it).
  int finish() {
    while (readMore()) {
    }
    if (m_status == kRunning) {
      int status = 0;
      waitpid(m_pid, &status, 0);
      keep(status);
    }
    return m_status;
  }
  void killNow() { kill(m_pid, SIGKILL); }
  // Still running; an ended launcher is reaped and its status kept.
  bool running() {
    if (m_status != kRunning) return false;
    int status = 0;
    const pid_t got = waitpid(m_pid, &status, WNOHANG);
    if (got == 0) return true;
    keep(got == m_pid ? status : 0);
    return false;
  }
  int signal() const { return m_signal; }
  const std::vector<std::string>& lines() const { return m_lines; }
  std::string output() const {
    std::string all;
    for (const std::string& line : m_lines) all += line + "\n";
    return all;
  }

 private:
  static constexpr int kRunning = -2;
  void keep(int status) {
    m_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    m_signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  }
  bool readMore() {
    if (m_fd < 0) return false;
    char buf[4096];
    const ssize_t n = read(m_fd, buf, sizeof buf);
    if (n <= 0) return false;
    m_partial.append(buf, static_cast<size_t>(n));
    for (size_t end; (end = m_partial.find('\n')) != std::string::npos;) {
      m_lines.push_back(m_partial.substr(0, end));
      m_partial.erase(0, end + 1);
    }
    return true;
  }
  pid_t m_pid = -1;
  int m_fd = -1;
  int m_status = kRunning;
  int m_signal = 0;
  std::vector<std::string> m_lines;
  size_t m_scanned = 0;
  std::string m_partial;
};

// A UDP port free on loopback when asked: the room broadcasts of the two launchers.
int freePort() {
  const int s = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in at = {};
  at.sin_family = AF_INET;
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof at;
  int port = -1;
  if (s >= 0 && bind(s, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0 &&
      getsockname(s, reinterpret_cast<sockaddr*>(&at), &size) == 0)
    port = ntohs(at.sin_port);
  if (s >= 0) close(s);
  return port;
}

// The step names of a launcher's output with their states, in order.
std::vector<std::string> steps(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const std::string& line : lines) {
    if (line.rfind("step ", 0) != 0) continue;
    const size_t frame = line.find(" frame=");
    out.push_back(line.substr(5, frame == std::string::npos ? std::string::npos : frame - 5));
  }
  return out;
}

class LanRaceTest : public RunFolderTest {
 protected:
  void SetUp() override {
    RunFolderTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(copyData("host"));
    ASSERT_NO_FATAL_FAILURE(copyData("guest"));
    port = freePort();
    ASSERT_GT(port, 0);
  }
  std::vector<std::string> args(const std::string& who, const std::string& script, const std::string& name) {
    return {source + "/scripts/launch.sh", build, "--data", who, "--out", who + "-frames", "--frame-ms", "16",
            "--frames", "20000", "--save-every", "0", "--script", source + "/host/scripts/" + script,
            "--wifi-ip", "127.0.0.1", "--host-name", name, "--net-port", std::to_string(port)};
  }
  int port = -1;
};

}  // namespace

TEST_F(LanRaceTest, AHostedRoomIsJoinedBothRaceAndTheHostLeavesForTheFrontEndWhenTheGuestIsKilled) {
  const std::string hostErrFile = dir + "/host-stderr.txt", guestErrFile = dir + "/guest-stderr.txt";
  Launcher host(dir, args("host", "lan-host.txt", "HostPeer"), hostErrFile);
  ASSERT_TRUE(host.waitForLine("step hosting ")) << host.output() << readFile(hostErrFile);
  Launcher guest(dir, args("guest", "lan-join.txt", "GuestPeer"), guestErrFile);
  ASSERT_TRUE(guest.waitForLine("step racing ")) << guest.output() << readFile(guestErrFile);
  ASSERT_TRUE(host.waitForLine("step racing ")) << host.output() << readFile(hostErrFile);
  guest.killNow();
  EXPECT_EQ(guest.finish(), -1);
  EXPECT_EQ(guest.signal(), SIGKILL);

  // The host goes on alone: its race pauses into the pause menu with the connection-lost
  // notice, whose button (tapped every 60 frames) leaves the race for the front end, the
  // script's last step; the launcher then ends by itself.
  ASSERT_TRUE(host.waitForLine("step front_end ")) << host.output() << readFile(hostErrFile);
  EXPECT_EQ(host.finish(), 0) << host.output() << readFile(hostErrFile);
  const std::string hostErr = readFile(hostErrFile), guestErr = readFile(guestErrFile);
  for (const std::string* err : {&hostErr, &guestErr}) {
    EXPECT_EQ(err->find("Exception"), std::string::npos) << *err;
    EXPECT_EQ(err->find("ERROR: AddressSanitizer"), std::string::npos) << *err;
  }

  // Both walked the menus to the lobby and raced from the preview through the start's sync
  // point and the countdown.
  const std::vector<std::string> menus = {"boot state=GS_Init page=1", "title state=GS_MenuMain page=4",
                                          "menu_main state=GS_MenuMain page=5", "multiplayer state=GS_MenuMain page=8",
                                          "multiplayer_desk state=GS_MenuMain page=8"};
  const std::vector<std::string> race = {"race_preview state=GS_Race page=24", "race_start state=GS_Race page=26",
                                         "countdown state=GS_Race page=27", "racing state=GS_Race page=28"};
  std::vector<std::string> hostSteps = menus, guestSteps = menus;
  hostSteps.push_back("hosting state=GS_MenuMain page=8");
  guestSteps.push_back("joined state=GS_MenuMain page=8");
  hostSteps.insert(hostSteps.end(), race.begin(), race.end());
  guestSteps.insert(guestSteps.end(), race.begin(), race.end());
  hostSteps.push_back("front_end state=GS_MenuMain page=5");
  EXPECT_EQ(steps(host.lines()), hostSteps) << host.output();
  EXPECT_EQ(steps(guest.lines()), guestSteps) << guest.output();

  // Each log has the race state's pages in turn; the start page left for the countdown only
  // once both peers had reached its sync point.
  for (const std::string* err : {&hostErr, &guestErr}) {
    const size_t preview = err->find("state GS_Race page 24"), start = err->find("state GS_Race page 26"),
                 countdown = err->find("state GS_Race page 27"), racing = err->find("state GS_Race page 28");
    ASSERT_NE(racing, std::string::npos) << *err;
    EXPECT_LT(preview, start);
    EXPECT_LT(start, countdown);
    EXPECT_LT(countdown, racing);
  }
}
