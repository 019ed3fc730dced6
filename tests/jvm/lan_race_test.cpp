// A LAN race between two launchers (real JVMs under -Xcheck:jni, each on its own copy of the
// shipped sample data folder, each profile with its own player name) on loopback:
// host/scripts/lan-host*.txt host a room on the sample track through the front end's
// multiplayer menus, host/scripts/lan-join*.txt find and join it, the host starts and both
// race. In one run the guest is then killed (SIGKILL) and the host races on until the
// connection-lost notice takes it back to the front end; in the other both drive to the
// finish and compare what the network trace of their logs shows: the lobby's slots, the
// other car's states as they arrive, the multiplayer end-of-race table. The launchers are
// paced on each other by their step lines (the guest starts once the host's room is made,
// the guest is killed once both race), never by the clock.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <set>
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
  void stop() { kill(m_pid, SIGSTOP); }
  void resume() { kill(m_pid, SIGCONT); }
  // Some line read so far starts with the prefix.
  bool printed(const std::string& prefix) const {
    for (const std::string& line : m_lines)
      if (line.rfind(prefix, 0) == 0) return true;
    return false;
  }
  // The output's descriptor, -1 once it has ended.
  int fd() const { return m_fd; }
  // Reads what there is (blocking until something comes); false once the output has ended.
  bool readMore() {
    if (m_fd < 0) return false;
    char buf[4096];
    const ssize_t n = read(m_fd, buf, sizeof buf);
    if (n <= 0) {
      close(m_fd);
      m_fd = -1;
      return false;
    }
    m_partial.append(buf, static_cast<size_t>(n));
    for (size_t end; (end = m_partial.find('\n')) != std::string::npos;) {
      m_lines.push_back(m_partial.substr(0, end));
      m_partial.erase(0, end + 1);
    }
    return true;
  }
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
  pid_t m_pid = -1;
  int m_fd = -1;
  int m_status = kRunning;
  int m_signal = 0;
  std::vector<std::string> m_lines;
  size_t m_scanned = 0;
  std::string m_partial;
};

// Reads both launchers' outputs as they come until one of them has printed a line starting
// with the prefix: that launcher, or nullptr when both outputs ended first.
Launcher* firstToPrint(Launcher& a, Launcher& b, const std::string& prefix) {
  for (;;) {
    if (a.printed(prefix)) return &a;
    if (b.printed(prefix)) return &b;
    if (a.fd() < 0 && b.fd() < 0) return nullptr;
    pollfd fds[2] = {{a.fd(), POLLIN, 0}, {b.fd(), POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) return nullptr;
    if (fds[0].revents) a.readMore();
    if (fds[1].revents) b.readMore();
  }
}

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

// The texts of a log's network-trace lines ("I NetTrace: <text>") that start with the
// prefix, in order.
std::vector<std::string> netTrace(const std::string& log, const std::string& prefix) {
  std::vector<std::string> out;
  const std::string tag = "I NetTrace: " + prefix;
  for (size_t at = 0; at < log.size();) {
    size_t end = log.find('\n', at);
    if (end == std::string::npos) end = log.size();
    if (log.compare(at, tag.size(), tag) == 0) out.push_back(log.substr(at + 12, end - at - 12));
    at = end + 1;
  }
  return out;
}

// The last call of the lobby's slot function for each of the six slots: "" for an empty
// slot, else the shown name ("Multiplayer_changeSlot(1,false,Bruno,Tesla,...)").
std::vector<std::string> lastSlots(const std::string& log) {
  std::vector<std::string> slots(6, "?");
  const std::string call = "movie 4 calls Multiplayer_changeSlot(";
  for (const std::string& line : netTrace(log, call)) {
    // "<slot>,<empty>,<name>,..."
    const size_t slotEnd = line.find(',', call.size()), emptyEnd = line.find(',', slotEnd + 1);
    if (slotEnd != call.size() + 1 || emptyEnd == std::string::npos) continue;
    const int slot = line[call.size()] - '0';
    if (slot < 0 || slot > 5) continue;
    const std::string empty = line.substr(slotEnd + 1, emptyEnd - slotEnd - 1);
    const size_t nameEnd = line.find(',', emptyEnd + 1);
    slots[slot] = empty == "true" ? "" : line.substr(emptyEnd + 1, nameEnd - emptyEnd - 1);
  }
  return slots;
}

// The rows of the end-of-race table as the movie was last given them ("1 Bruno 00:10.960").
std::vector<std::string> lastEndRows(const std::string& log) {
  const std::vector<std::string> rows = netTrace(log, "End_Race_Multi row ");
  size_t first = rows.size();
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].rfind("End_Race_Multi row 1 ", 0) == 0) first = i;
  std::vector<std::string> out;
  for (size_t i = first; i < rows.size(); ++i) out.push_back(rows[i].substr(19));
  return out;
}

// The positions of the traced car states of one member ("car state of member 17 (car 1) at
// x y z"), in the order they arrived.
std::vector<std::string> carPositions(const std::string& log, const std::string& member) {
  std::vector<std::string> out;
  for (const std::string& line : netTrace(log, "car state of member " + member + " ")) {
    const size_t at = line.find(") at ");
    if (at != std::string::npos) out.push_back(line.substr(at + 5));
  }
  return out;
}

// The states field of a launcher's summary line ("states=GS_Init,GS_MenuMain,...").
std::string summaryStates(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    if (line.rfind("frames=", 0) != 0) continue;
    const size_t at = line.find(" states=");
    if (at == std::string::npos) return "";
    const size_t end = line.find(' ', at + 1);
    return line.substr(at + 8, end == std::string::npos ? std::string::npos : end - at - 8);
  }
  return "";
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
            "--wifi-ip", "127.0.0.1", "--host-name", name, "--net-port", std::to_string(port), "--net-trace"};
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
    // Every service the run's components call is in place.
    EXPECT_EQ(unwiredLines(*err), std::vector<std::string>()) << *err;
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
  guestSteps.push_back("rooms state=GS_MenuMain page=8");
  guestSteps.push_back("joined state=GS_MenuMain page=8");
  hostSteps.insert(hostSteps.end(), race.begin(), race.end());
  guestSteps.insert(guestSteps.end(), race.begin(), race.end());
  hostSteps.push_back("front_end state=GS_MenuMain page=5");
  EXPECT_EQ(steps(host.lines()), hostSteps) << host.output();
  EXPECT_EQ(steps(guest.lines()), guestSteps) << guest.output();
  // The guest's room list named its rooms' kind: Wi-Fi, not Bluetooth (isMultiBluetooth).
  const std::string part = dir + "/rooms-kind.png";
  ASSERT_EQ(runCommand("convert '" + dir + "/guest-frames/rooms.png' -crop 150x26+355+130 +repage '" + part + "'",
                       dir + "/ocr.err")
                .status,
            0);
  const std::string kind = ocrText(part, dir + "/ocr.err");
  EXPECT_NE(kind.find("wi-fi"), std::string::npos) << kind;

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

TEST_F(LanRaceTest, BothRaceToTheFinishAndSeeTheSameSlotsCarsAndEndOfRaceTable) {
  write("host/localname.txt", "Anna\n");
  write("guest/localname.txt", "Bruno\n");
  const std::string hostErrFile = dir + "/host-stderr.txt", guestErrFile = dir + "/guest-stderr.txt";
  Launcher host(dir, args("host", "lan-host-finish.txt", "HostPeer"), hostErrFile);
  ASSERT_TRUE(host.waitForLine("step hosting ")) << host.output() << readFile(hostErrFile);
  Launcher guest(dir, args("guest", "lan-join-finish.txt", "GuestPeer"), guestErrFile);
  // The first at the multiplayer end of race is held (stopped) until the other is there
  // too: a launcher back in the menus ends, and its lost connection would pause the other's
  // race state into the connection-lost menu while it is still on its win page.
  Launcher* first = firstToPrint(host, guest, "step race_result ");
  ASSERT_NE(first, nullptr) << host.output() << guest.output();
  Launcher& second = first == &host ? guest : host;
  first->stop();
  const bool bothThere = second.waitForLine("step race_result ");
  first->resume();
  ASSERT_TRUE(bothThere) << host.output() << guest.output();
  // Each ends by itself once back in the multiplayer menus, which it leaves for only when
  // its end of race has every player's time.
  EXPECT_EQ(guest.finish(), 0) << guest.output() << readFile(guestErrFile);
  EXPECT_EQ(host.finish(), 0) << host.output() << readFile(hostErrFile);
  const std::string hostErr = readFile(hostErrFile), guestErr = readFile(guestErrFile);
  for (const std::string* err : {&hostErr, &guestErr}) {
    EXPECT_EQ(err->find("Exception"), std::string::npos) << *err;
    EXPECT_EQ(err->find("ERROR: AddressSanitizer"), std::string::npos) << *err;
  }
  const std::vector<std::string> race = {"race_preview state=GS_Race page=24", "race_start state=GS_Race page=26",
                                         "countdown state=GS_Race page=27",    "racing state=GS_Race page=28",
                                         "race_end state=GS_Race page=33",     "race_result state=BaseState page=36",
                                         "lobby state=GS_MenuMain page=8"};
  std::vector<std::string> hostSteps = steps(host.lines()), guestSteps = steps(guest.lines());
  ASSERT_GE(hostSteps.size(), race.size()) << host.output();
  ASSERT_GE(guestSteps.size(), race.size()) << guest.output();
  EXPECT_EQ(std::vector<std::string>(hostSteps.end() - race.size(), hostSteps.end()), race);
  EXPECT_EQ(std::vector<std::string>(guestSteps.end() - race.size(), guestSteps.end()), race);

  // The lobby's slots as each launcher last showed them: the two players in the same two
  // slots, the other four empty.
  const std::vector<std::string> slots = lastSlots(hostErr);
  EXPECT_EQ(slots, lastSlots(guestErr)) << hostErr << guestErr;
  EXPECT_EQ(std::multiset<std::string>(slots.begin(), slots.end()),
            std::multiset<std::string>({"Anna", "Bruno", "", "", "", ""}));

  // Each receives the other's car state through the race: traced once a second as it
  // arrives, with the car moving. The ids are the members the two lobbies gave each other.
  for (const std::string* err : {&hostErr, &guestErr}) {
    const std::vector<std::string> lines = netTrace(*err, "car state of member ");
    ASSERT_FALSE(lines.empty()) << *err;
    const std::string member = lines[0].substr(20, lines[0].find(' ', 20) - 20);
    const std::vector<std::string> positions = carPositions(*err, member);
    EXPECT_EQ(positions.size(), lines.size()) << "one other car only";
    EXPECT_GE(positions.size(), 5u) << *err;
    EXPECT_GE(std::set<std::string>(positions.begin(), positions.end()).size(), 4u) << *err;
    EXPECT_NE(positions.front(), positions.back());
  }

  // The end-of-race table as each movie was last given it: both players with their race
  // times, the faster first, the same names and times in the same order on both.
  const std::vector<std::string> rows = lastEndRows(hostErr);
  EXPECT_EQ(rows, lastEndRows(guestErr)) << hostErr << guestErr;
  ASSERT_EQ(rows.size(), 2u) << hostErr;
  // "<place> <name> <minutes>:<seconds>.<milliseconds>"
  int place[2] = {0, 0}, minutes[2] = {0, 0}, seconds[2] = {0, 0}, millis[2] = {0, 0};
  char name[2][32] = {};
  for (int i = 0; i < 2; ++i) {
    char rest = 0;
    ASSERT_EQ(std::sscanf(rows[i].c_str(), "%d %31s %d:%d.%d%c", &place[i], name[i], &minutes[i], &seconds[i],
                          &millis[i], &rest),
              5)
        << rows[i];
    EXPECT_EQ(place[i], i + 1);
  }
  EXPECT_EQ(std::set<std::string>({name[0], name[1]}), std::set<std::string>({"Anna", "Bruno"}));
  const int firstMs = (minutes[0] * 60 + seconds[0]) * 1000 + millis[0];
  const int secondMs = (minutes[1] * 60 + seconds[1]) * 1000 + millis[1];
  EXPECT_GT(firstMs, 0);
  EXPECT_LE(firstMs, secondMs);

  // Both went through the same game states.
  const std::string states = summaryStates(host.lines());
  EXPECT_FALSE(states.empty()) << host.output();
  EXPECT_EQ(states, summaryStates(guest.lines())) << host.output() << guest.output();
}
