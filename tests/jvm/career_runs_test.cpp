// Runs that start from the saves of a first run: the launcher in a real JVM plays
// host/scripts/shipped_run.txt on a fresh copy of the sample data folder (the career's first
// event, the takedown race, won), then
// - host/scripts/drift_run.txt on the same folder reads the profile back and plays the cup's
//   second event, the drift race, to the lose page and the next-event page of a loss;
// - host/scripts/race_kill.txt races the first event again on twenty copies of that folder
//   and is killed (SIGKILL) at a frame between the race end and the result page drawn from
//   each run's kill seed (the race's seed is the same for all); host/scripts/next_start.txt then starts on each killed folder and saves,
//   as its race begins, the profile it read back: the one from before the race or after it,
//   never the defaults.
// The saves are read by a python3 reader of the file's layout. The runs are fixed-step and
// seeded, so each plays the same way each time; the runs of a group go side by side. Each
// run writes its digest (a line per frame that sums up the game): the killed runs play
// alike up to their kills, and where one does not, the first frame and the part of the game
// in which it parts from the first are named.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "DigestDiff.h"
#include "LauncherRun.h"

namespace {

using namespace launcherrun;

// The saves are read by the profile's python3 reader (tests/game/profile/profile_reader.py):
// its "stats" line starts with the races finished, its "flags" bytes 166 to 175 are the ten
// race types' played flags (file offsets 222 to 231), and each "eventstate" line is an
// event's id, state and stars.
struct Profile {
  bool read = false;
  int races = -1;
  std::string types;   // the ten race types' played flags, "0000010000"
  std::string events;  // "0:4:1 1:2:0 ..."
  std::string line;
};

// The value of "key=" in a line, up to the next space.
int field(const std::string& text, const std::string& head, const std::string& key) {
  const size_t line = text.find(head);
  if (line == std::string::npos) return -1;
  const size_t at = text.find(" " + key + "=", line);
  return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + key.size() + 2);
}

// The file's modification time in seconds, -1 for a missing file.
long long modified(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_mtime) : -1;
}

// A time no file of a run can carry: the killed saves are stamped with it, so that a save
// the next start writes shows by its own time.
const char kStamp[] = "1000000000";

class CareerRunsTest : public RunFolderTest {
 protected:
  void SetUp() override {
    RunFolderTest::SetUp();
  }

  // One launcher run: "(cd <dir> && launch.sh ... > <name>.out 2> <name>.err; echo $? >
  // <name>.rc)". The renderer draws on one thread (the runs go side by side) and the
  // sanitizer's quarantine is small: neither changes what a fixed-step run plays.
  std::string command(const std::string& name, const std::string& data, const std::string& script, int seed,
                      const std::string& more = "") {
    return "(cd '" + dir + "' && LP_NUM_THREADS=1 ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=16\" '" +
           source + "/scripts/launch.sh' '" + build + "' --data " + data +
           " --frame-ms 16 --frames 5000 --save-every 0 --seed " + std::to_string(seed) + " --digest " + name +
           ".digest" + more + " --script '" + source +
           "/host/scripts/" + script + "' > " + name + ".out 2> " + name + ".err; echo $? > " + name + ".rc)";
  }
  // The commands side by side, at most `width` at a time.
  void runAll(const std::vector<std::string>& commands, size_t width) {
    for (size_t from = 0; from < commands.size(); from += width) {
      std::string all;
      for (size_t i = from; i < commands.size() && i < from + width; ++i) all += commands[i] + " & ";
      ASSERT_EQ(std::system((all + "wait").c_str()), 0);
    }
  }
  std::string out(const std::string& name) { return readFile(dir + "/" + name + ".out"); }
  std::string err(const std::string& name) { return readFile(dir + "/" + name + ".err"); }
  int rc(const std::string& name) { return std::atoi(readFile(dir + "/" + name + ".rc").c_str()); }
  std::string digest(const std::string& name) { return readFile(dir + "/" + name + ".digest"); }

  Profile profile(const std::string& file) {
    Profile p;
    const Outcome r = runCommand("cd '" + dir + "' && python3 '" + source + "/tests/game/profile/profile_reader.py' '" +
                                     file + "'",
                                 dir + "/reader.err");
    p.line = r.out;
    if (r.status != 0) return p;
    std::istringstream lines(r.out);
    std::string line, events;
    bool stats = false, flags = false;
    while (std::getline(lines, line)) {
      std::istringstream words(line);
      std::string key;
      words >> key;
      if (key == "stats") {
        stats = static_cast<bool>(words >> p.races);
      } else if (key == "flags") {
        std::string hex;
        words >> hex;
        if (hex.size() < 2 * 176) continue;
        for (size_t i = 166; i < 176; ++i) p.types += std::to_string(std::stoi(hex.substr(2 * i, 2), nullptr, 16));
        flags = true;
      } else if (key == "eventstate") {
        int id = 0, state = 0, stars = 0;
        words >> id >> state >> stars;
        events += (events.empty() ? "" : " ") + std::to_string(id) + ":" + std::to_string(state) + ":" +
                  std::to_string(stars);
      }
    }
    p.events = events;
    p.read = stats && flags;
    return p;
  }

  // The first run: the shipped script on a fresh copy of the sample data folder.
  void firstRun(const std::string& data) {
    ASSERT_NO_FATAL_FAILURE(copyData(data));
    ASSERT_NO_FATAL_FAILURE(runAll({command("first", data, "shipped_run.txt", 1)}, 1));
    ASSERT_EQ(rc("first"), 0) << out("first") << err("first");
    ASSERT_NE(out("first").find("step race_next state=BaseState page=38"), std::string::npos) << out("first");
  }
};

}  // namespace

// The first run leaves a profile of one race finished, the takedown race played (type 5)
// and its event completed (state 4); the second plays the drift race (type 9) from it, loses,
// and counts the second race finished; the drift event stays open without stars.
TEST_F(CareerRunsTest, ASecondRunReadsTheProfileBackAndLosesTheDriftEvent) {
  ASSERT_NO_FATAL_FAILURE(firstRun("data"));
  const Profile first = profile("data/profile1.sav");
  ASSERT_TRUE(first.read) << first.line;
  EXPECT_EQ(first.races, 1) << first.line;
  EXPECT_EQ(first.types, "0000010000") << first.line;
  ASSERT_EQ(first.events.rfind("0:4:", 0), 0u) << first.line;
  EXPECT_NE(first.events.find(" 1:2:0 "), std::string::npos) << first.line;

  ASSERT_NO_FATAL_FAILURE(runAll({command("second", "data", "drift_run.txt", 1)}, 1));
  ASSERT_EQ(rc("second"), 0) << out("second") << err("second");
  EXPECT_EQ(err("second").find("WARNING"), std::string::npos) << err("second");
  const char* const expected[][2] = {{"boot", "GS_Init page=1"},
                                     {"title", "GS_MenuMain page=4"},
                                     {"menu_main", "GS_MenuMain page=5"},
                                     {"career", "GS_MenuMain page=7"},
                                     {"car_select", "GS_MenuMain page=11"},
                                     {"race_start", "GS_Race page=24"},
                                     {"race_intro", "GS_Race page=26"},
                                     {"race_countdown", "GS_Race page=27"},
                                     {"race_drive", "GS_Race page=28"},
                                     {"race_end", "GS_Race page=34"},
                                     {"race_next", "BaseState page=39"},
                                     {"menu_back", "GS_MenuMain page=7"}};
  ASSERT_NO_FATAL_FAILURE(expectStepLines(lines(out("second")), expected, sizeof(expected) / sizeof(expected[0])))
      << out("second");

  for (const char* file : {"data/profile1.sav", "data/profile1.bak"}) {
    const Profile second = profile(file);
    ASSERT_TRUE(second.read) << file << second.line;
    EXPECT_EQ(second.races, 2) << file << second.line;
    EXPECT_EQ(second.types, "0000010001") << file << second.line;
    // The first event as the first run left it, the drift event open without stars.
    EXPECT_EQ(second.events.substr(0, second.events.find(' ')), first.events.substr(0, first.events.find(' ')))
        << file << second.line;
    EXPECT_NE(second.events.find(" 1:2:0 "), std::string::npos) << file << second.line;
  }
}

// Twenty runs race the first event again from the first run's saves, all with one seed,
// each killed at the frame its own kill seed draws between the race end (the win page, whose frame saved the profile)
// and the result page. Each killed folder's next start reads a profile back: its race count
// is the first run's or one more, its first event completed, and the start writes it anew
// as its race begins (the killed file's stamped time is gone), so what it saves is what it
// loaded.
TEST_F(CareerRunsTest, AKillBetweenTheRaceEndAndTheResultPageLeavesASaveTheNextStartLoads) {
  ASSERT_NO_FATAL_FAILURE(firstRun("base"));
  const Profile before = profile("base/profile1.sav");
  ASSERT_TRUE(before.read) << before.line;
  ASSERT_EQ(before.races, 1) << before.line;

  const int seeds = 20;
  std::vector<std::string> kills, starts;
  for (int seed = 1; seed <= seeds; ++seed) {
    const std::string k = "k" + std::to_string(seed);
    // The sample data shared by links; the files the game writes are copies of their own
    // (a save replaces its file, it never writes into the one it read).
    ASSERT_EQ(std::system(("cd '" + dir + "' && cp -al base " + k + " && for f in profile1.sav profile1.bak " +
                           "profileInit.sav filev9_int; do cp --remove-destination base/$f " + k + "/$f; done")
                              .c_str()),
              0);
    // Every run races as the first did (its seed); the kill's frame comes from its own.
    kills.push_back(command(k + "_kill", k, "race_kill.txt", 1, " --kill-seed " + std::to_string(seed)));
    starts.push_back(command(k + "_next", k, "next_start.txt", seed));
  }
  ASSERT_NO_FATAL_FAILURE(runAll(kills, 10));

  std::set<int> killFrames;
  for (int seed = 1; seed <= seeds; ++seed) {
    const std::string k = "k" + std::to_string(seed) + "_kill";
    const std::string o = out(k);
    // The runs race alike up to the earlier kill of the two; where this one does not, the
    // frame and the part in which it parts from the first is named with each failure.
    const DigestDifference parted = compareDigests(digest("k1_kill"), digest(k), true);
    EXPECT_FALSE(parted.found) << k << " parts from k1_kill at " << parted.text();
    const std::string where = parted.found ? "\n" + k + " parts from k1_kill at " + parted.text() : "";
    // SIGKILL, after the race end's frame and before the result page.
    EXPECT_EQ(rc(k), 128 + 9) << o << err(k) << where;
    const int end = field(o, "step race_end state=GS_Race page=33", "frame");
    const int killed = field(o, "kill slot=", "frame");
    EXPECT_GT(end, 0) << o << where;
    EXPECT_GE(killed, end) << o << where;
    EXPECT_EQ(o.find("step race_result"), std::string::npos) << o << where;
    killFrames.insert(killed);
    ASSERT_EQ(std::system(("touch -m -d @" + std::string(kStamp) + " '" + dir + "/k" + std::to_string(seed) +
                           "/profile1.sav'").c_str()),
              0);
  }
  // The seeds spread the kills over the span.
  EXPECT_GE(killFrames.size(), 15u);

  ASSERT_NO_FATAL_FAILURE(runAll(starts, 10));
  for (int seed = 1; seed <= seeds; ++seed) {
    const std::string k = "k" + std::to_string(seed);
    ASSERT_EQ(rc(k + "_next"), 0) << out(k + "_next") << err(k + "_next");
    EXPECT_NE(out(k + "_next").find("step race_start state=GS_Race page=24"), std::string::npos) << out(k + "_next");
    EXPECT_GT(modified(dir + "/" + k + "/profile1.sav"), std::atoll(kStamp)) << k << ": the start did not save";
    for (const char* file : {"/profile1.sav", "/profile1.bak"}) {
      const Profile loaded = profile(k + file);
      ASSERT_TRUE(loaded.read) << k << file << loaded.line;
      EXPECT_TRUE(loaded.races == before.races || loaded.races == before.races + 1) << k << file << loaded.line;
      EXPECT_EQ(loaded.events.rfind("0:4:", 0), 0u) << k << file << loaded.line;
    }
  }
}
