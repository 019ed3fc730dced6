// Runs that repeat themselves: the launcher with a frame period runs the library on a
// clock that moves only by the period at each frame and starts its random sources from
// the seed. Two runs of host/scripts/race_repeat.txt (boot, main menu, RACE, the start page
// and tutorial skipped, the countdown, racing) with the same seed, each in its own folder
// with its own copy of the shipped sample data, leave the same frames and sound byte for
// byte and the same save files; a run with another seed races differently. Each run writes
// its digest (a line per frame that sums up the game): where two runs that should repeat
// each other do not, the first frame and the part of the game in which they part are named.
#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "DigestDiff.h"
#include "LauncherRun.h"

namespace {

using namespace launcherrun;

std::vector<std::string> filesIn(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* d = opendir(folder.c_str())) {
    while (dirent* e = readdir(d)) {
      const std::string name = e->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The step lines, without the summary (its frame times are the machine's).
std::string stepLines(const std::string& out) {
  std::string steps;
  for (const std::string& line : lines(out))
    if (line.rfind("step ", 0) == 0) steps += line + "\n";
  return steps;
}

class RepeatRunTest : public RunFolderTest {
 protected:
  // The runs go side by side, one folder each: "<name> <seed>" a run, with the launcher
  // options of `more` (by the run's name) added.
  void runAll(const std::vector<std::pair<std::string, int>>& runs,
              const std::map<std::string, std::string>& more = {}) {
    std::string command;
    for (const auto& run : runs) {
      const auto extra = more.find(run.first);
      ASSERT_NO_FATAL_FAILURE(copyData(run.first + "_data"));
      const std::string folder = dir + "/" + run.first;
      ASSERT_EQ(std::system(("mkdir -p '" + folder + "'").c_str()), 0);
      command += "(cd '" + dir + "' && '" + source + "/scripts/launch.sh' '" + build + "' --data " + run.first +
                 "_data --out " + run.first + "/frames --audio " + run.first + "/audio.wav --frame-ms 16 --frames 1500 --save-every 50 --seed " +
                 std::to_string(run.second) + " --digest " + run.first + "/digest.txt" +
                 (extra == more.end() ? "" : " " + extra->second) + " --script '" + source + "/host/scripts/race_repeat.txt' > " +
                 run.first + "/out.txt 2> " + run.first + "/err.txt; echo $? > " + run.first + "/rc.txt) & ";
    }
    ASSERT_EQ(std::system((command + "wait").c_str()), 0);
    for (const auto& run : runs) {
      const std::string folder = dir + "/" + run.first;
      ASSERT_EQ(readFile(folder + "/rc.txt"), "0\n") << readFile(folder + "/out.txt") << readFile(folder + "/err.txt");
    }
  }
  std::string out(const std::string& run) { return readFile(dir + "/" + run + "/out.txt"); }
  std::string frames(const std::string& run) { return dir + "/" + run + "/frames"; }
  std::string digest(const std::string& run) { return readFile(dir + "/" + run + "/digest.txt"); }
};

}  // namespace

TEST_F(RepeatRunTest, TwoRunsWithTheSameSeedDrawTheSameFramesAndWriteTheSameSaves) {
  ASSERT_NO_FATAL_FAILURE(runAll({{"first", 5}, {"second", 5}, {"other", 6}}));
  // Where the two runs part, if they do: named with every difference below.
  const DigestDifference parted = compareDigests(digest("first"), digest("second"));
  const std::string where = parted.found ? "; the runs part at " + parted.text() : "; the digests agree";
  EXPECT_FALSE(parted.found) << "the runs part at " << parted.text();

  // The script reached the race and drove in it.
  const std::string steps = stepLines(out("first"));
  EXPECT_NE(steps.find("step race_drive state=GS_Race"), std::string::npos) << steps;
  EXPECT_EQ(steps, stepLines(out("second"))) << where;

  // Every frame, periodic and named, byte for byte.
  const std::vector<std::string> names = filesIn(frames("first"));
  ASSERT_EQ(names, filesIn(frames("second"))) << where;
  ASSERT_GT(names.size(), 15u);
  for (const char* named : {"menu_main.png", "countdown.png", "racing.png", "race_drive.png"})
    EXPECT_NE(std::find(names.begin(), names.end(), named), names.end()) << named;
  for (const std::string& name : names) {
    const std::string a = readFile(frames("first") + "/" + name);
    EXPECT_FALSE(a.empty()) << name;
    EXPECT_TRUE(a == readFile(frames("second") + "/" + name)) << name << " differs" << where;
  }

  // The save files the run wrote, byte for byte.
  for (const char* save : {"profile1.sav", "profileInit.sav", "filev9_int"}) {
    const std::string a = readFile(dir + "/first_data/" + save);
    EXPECT_FALSE(a.empty()) << save;
    EXPECT_TRUE(a == readFile(dir + "/second_data/" + save)) << save << " differs" << where;
  }

  // The sound, sample for sample: the mixer keeps to the frame clock, not the machine's.
  const std::string sound = readFile(dir + "/first/audio.wav");
  EXPECT_GT(sound.size(), 44u + 4u * 44100u * 10u);
  EXPECT_TRUE(sound == readFile(dir + "/second/audio.wav")) << "the sound differs" << where;

  // The seed reaches the race: the same script with another one races differently.
  int differing = 0;
  for (const std::string& name : names)
    if (readFile(frames("first") + "/" + name) != readFile(frames("other") + "/" + name)) ++differing;
  EXPECT_GT(differing, 0);
}

// A difference planted in a run, one draw of the engine's generator more before frame 800
// (the race under way), is found where it was planted: the digests agree up to frame 799
// and part at frame 800 in that generator's count alone.
TEST_F(RepeatRunTest, TheDigestsNameTheFrameAndTheGeneratorOfAPlantedDraw) {
  ASSERT_NO_FATAL_FAILURE(runAll({{"plain", 5}, {"planted", 5}}, {{"planted", "--plant-draw 800"}}));
  ASSERT_GT(lines(digest("plain")).size(), 800u);
  const DigestDifference d = compareDigests(digest("plain"), digest("planted"));
  ASSERT_TRUE(d.found);
  EXPECT_EQ(d.frame, 800) << d.text();
  ASSERT_EQ(d.parts.size(), 1u) << d.text();
  EXPECT_EQ(d.parts[0].name, "random source engine") << d.text();
  EXPECT_EQ(std::atoll(d.parts[0].second.c_str()), std::atoll(d.parts[0].first.c_str()) + 1) << d.text();
  // The line names the race and its cars.
  const std::string line = lines(digest("plain"))[799];
  EXPECT_EQ(line.rfind("frame=800 state=GS_Race page=28 car0=", 0), 0u) << line;
}

// The comparison names each part of the game that differs in the first differing frame,
// a word only one line has, and a run that ends earlier.
TEST(DigestDiff, NamesTheFirstDifferingFrameAndItsParts) {
  const std::string base =
      "frame=1 state=GS_Init page=1 rand.engine=0\n"
      "frame=2 state=GS_Race page=28 car0=1,2,3,4 car1=5,6,7,8 rand.engine=3 rand.ai=2\n";
  EXPECT_FALSE(compareDigests(base, base).found);
  struct Case {
    std::string second;
    bool commonFrames;
    int frame;
    std::string text;
  };
  const Case cases[] = {
      {"frame=1 state=GS_Init page=1 rand.engine=0\n"
       "frame=2 state=GS_Race page=27 car0=1,2,3,4 car1=5,6,7.5,8 rand.engine=3 rand.ai=2\n",
       false, 2, "frame 2: page (28 against 27), car 1 (5,6,7,8 against 5,6,7.5,8)"},
      {"frame=1 state=GS_MenuMain page=1 rand.engine=1\n", false, 1,
       "frame 1: state (GS_Init against GS_MenuMain), random source engine (0 against 1)"},
      {"frame=1 state=GS_Init page=1 rand.engine=0\n"
       "frame=2 state=GS_Race page=28 car0=1,2,3,4 rand.engine=3 rand.ai=2 rand.music=2\n",
       false, 2, "frame 2: car 1 (5,6,7,8 against (none)), random source music ((none) against 2)"},
      {"frame=1 state=GS_Init page=1 rand.engine=0\n"
       "frame=2 state=GS_Race page=28 car0=1,2,3,4 car1=5,6,7,8 rand.engine=3 rand.ai=2 audio_late=1\n",
       false, 2, "frame 2: late sound steps ((none) against 1)"},
      {"frame=1 state=GS_Init page=1 rand.engine=0\n", false, 2, "frame 2: frames (2 against (none))"},
      {"frame=1 state=GS_Init page=1 rand.engine=0\n", true, 0, "the digests agree"},
  };
  for (const Case& c : cases) {
    const DigestDifference d = compareDigests(base, c.second, c.commonFrames);
    EXPECT_EQ(d.found, c.frame != 0) << c.second;
    EXPECT_EQ(d.frame, c.frame) << c.second;
    EXPECT_EQ(d.text(), c.text) << c.second;
  }
}
