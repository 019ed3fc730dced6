// Runs that repeat themselves: the launcher with a frame period runs the library on a
// clock that moves only by the period at each frame and starts its random sources from
// the seed. Two runs of host/scripts/race_repeat.txt (boot, main menu, RACE, the start page
// and tutorial skipped, the countdown, racing) with the same seed, each in its own folder
// with its own copy of the shipped sample data, leave the same frames and sound byte for
// byte and the same save files; a run with another seed races differently.
#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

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
  // The runs go side by side, one folder each: "<name> <seed>" a run.
  void runAll(const std::vector<std::pair<std::string, int>>& runs) {
    std::string command;
    for (const auto& run : runs) {
      ASSERT_NO_FATAL_FAILURE(copyData(run.first + "_data"));
      const std::string folder = dir + "/" + run.first;
      ASSERT_EQ(std::system(("mkdir -p '" + folder + "'").c_str()), 0);
      command += "(cd '" + dir + "' && '" + source + "/scripts/launch.sh' '" + build + "' --data " + run.first +
                 "_data --out " + run.first + "/frames --audio " + run.first + "/audio.wav --frame-ms 16 --frames 1500 --save-every 50 --seed " +
                 std::to_string(run.second) + " --script '" + source + "/host/scripts/race_repeat.txt' > " +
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
};

}  // namespace

TEST_F(RepeatRunTest, TwoRunsWithTheSameSeedDrawTheSameFramesAndWriteTheSameSaves) {
  ASSERT_NO_FATAL_FAILURE(runAll({{"first", 5}, {"second", 5}, {"other", 6}}));

  // The script reached the race and drove in it.
  const std::string steps = stepLines(out("first"));
  EXPECT_NE(steps.find("step race_drive state=GS_Race"), std::string::npos) << steps;
  EXPECT_EQ(steps, stepLines(out("second")));

  // Every frame, periodic and named, byte for byte.
  const std::vector<std::string> names = filesIn(frames("first"));
  ASSERT_EQ(names, filesIn(frames("second")));
  ASSERT_GT(names.size(), 15u);
  for (const char* named : {"menu_main.png", "countdown.png", "racing.png", "race_drive.png"})
    EXPECT_NE(std::find(names.begin(), names.end(), named), names.end()) << named;
  for (const std::string& name : names) {
    const std::string a = readFile(frames("first") + "/" + name);
    EXPECT_FALSE(a.empty()) << name;
    EXPECT_TRUE(a == readFile(frames("second") + "/" + name)) << name << " differs";
  }

  // The save files the run wrote, byte for byte.
  for (const char* save : {"profile1.sav", "profileInit.sav", "filev9_int"}) {
    const std::string a = readFile(dir + "/first_data/" + save);
    EXPECT_FALSE(a.empty()) << save;
    EXPECT_TRUE(a == readFile(dir + "/second_data/" + save)) << save << " differs";
  }

  // The sound, sample for sample: the mixer keeps to the frame clock, not the machine's.
  const std::string sound = readFile(dir + "/first/audio.wav");
  EXPECT_GT(sound.size(), 44u + 4u * 44100u * 10u);
  EXPECT_TRUE(sound == readFile(dir + "/second/audio.wav")) << "the sound differs";

  // The seed reaches the race: the same script with another one races differently.
  int differing = 0;
  for (const std::string& name : names)
    if (readFile(frames("first") + "/" + name) != readFile(frames("other") + "/" + name)) ++differing;
  EXPECT_GT(differing, 0);
}
