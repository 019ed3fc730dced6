// The run ./run.sh plays: the launcher in a real JVM under -Xcheck:jni on the shipped
// sample data folder with host/scripts/shipped_run.txt, its step lines, its named frames,
// its summary of the game states, its sound, and what it leaves in the data folder.
#include <gtest/gtest.h>
#include <png.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <sys/wait.h>

#include "LauncherRun.h"

namespace {

using namespace launcherrun;

// The value of "key=" in a summary line, up to the next space.
std::string field(const std::string& line, const std::string& key) {
  const size_t at = line.find(" " + key + "=");
  if (at == std::string::npos) return "";
  const size_t from = at + key.size() + 2;
  return line.substr(from, line.find(' ', from) - from);
}

std::vector<std::string> split(const std::string& list) {
  std::vector<std::string> out;
  std::istringstream in(list);
  for (std::string item; std::getline(in, item, ',');) out.push_back(item);
  return out;
}

double litShare(const Rgb& image) {
  size_t lit = 0;
  const size_t n = size_t(image.width) * image.height;
  for (size_t i = 0; i < n; ++i) {
    const unsigned char* p = &image.pixels[i * 3];
    if (p[0] > 16 || p[1] > 16 || p[2] > 16) ++lit;
  }
  return n ? double(lit) / n : 0.0;
}

class ShippedRunTest : public RunFolderTest {
 protected:
  // The launcher as ./run.sh starts it (paced frames, the shipped script unless one is
  // given), from the test's folder, with relative paths.
  Outcome launch(const std::string& data, const std::string& frames, const std::string& extra) {
    return runCommand("cd '" + dir + "' && '" + source + "/scripts/launch.sh' '" + build + "' --data " + data +
                          " --out " + frames + " --frame-ms 16 --frames 5000 --save-every 0 " + extra,
                      dir + "/stderr.txt");
  }
  const std::string shipped = std::string(KESTR_SOURCE_DIR) + "/host/scripts/shipped_run.txt";
};

TEST_F(ShippedRunTest, TheShippedScriptRacesTheFirstCareerEventToTheEndAndBack) {
  copyData("data");
  const Outcome r = launch("data", "frames", "--audio audio.wav --sound-log sounds.txt --script '" + shipped + "'");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err.find("WARNING"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("Exception"), std::string::npos) << r.err;
  // Every service the run's components call is in place.
  EXPECT_EQ(unwiredLines(r.err), std::vector<std::string>()) << r.err;
  EXPECT_EQ(unwiredLines(r.out), std::vector<std::string>()) << r.out;

  // One line a step, in the script's order, then the summary.
  const std::vector<std::string> out = lines(r.out);
  const char* const expected[][2] = {{"boot", "GS_MenuMain page=4"},
                                     {"title", "GS_MenuMain page=4"},
                                     {"menu_main", "GS_MenuMain page=5"},
                                     {"career", "GS_MenuMain page=7"},
                                     {"car_select", "GS_MenuMain page=11"},
                                     {"race_start", "GS_Race page=24"},
                                     {"race_flyover", "GS_Race page=24"},
                                     {"race_intro", "GS_Race page=26"},
                                     {"race_countdown", "GS_Race page=27"},
                                     {"race_drive", "GS_Race page=28"},
                                     {"race_end", "GS_Race page=33"},
                                     {"race_result", "BaseState page=35"},
                                     {"race_next", "BaseState page=38"},
                                     {"menu_back", "GS_MenuMain page=7"}};
  const size_t steps = sizeof(expected) / sizeof(expected[0]);
  int lastFrame = 0;
  ASSERT_NO_FATAL_FAILURE(expectStepLines(out, expected, steps, &lastFrame)) << r.out;

  // The states entered, in order, with the frames drawn in each: they add up to the run's
  // frames, and the run ended on the frame of its last step.
  const std::string& summary = out[steps];
  ASSERT_EQ(summary.rfind("frames=", 0), 0u) << summary;
  const int frames = std::atoi(summary.c_str() + 7);
  EXPECT_EQ(frames, lastFrame);
  EXPECT_EQ(field(summary, "states"), "GS_Init,GS_MenuMain,GS_Race,BaseState,GS_MenuMain") << summary;
  const std::vector<std::string> counts = split(field(summary, "state_frames"));
  ASSERT_EQ(counts.size(), 5u) << summary;
  int total = 0;
  for (const std::string& c : counts) {
    EXPECT_GT(std::atoi(c.c_str()), 0) << summary;
    total += std::atoi(c.c_str());
  }
  EXPECT_EQ(total, frames) << summary;

  // Every step left its frame, each a lit screen: the splash, the menus, the race's loading
  // screen, the race and its result pages. The title and the main menu show their movies'
  // colours at known places of the 480 x 320 movies stretched on 800 x 480.
  for (const auto& step : expected) {
    const char* name = step[0];
    Rgb image;
    ASSERT_TRUE(readRgb(dir + "/frames/" + name + ".png", &image)) << name;
    EXPECT_EQ(image.width, 800u);
    EXPECT_EQ(image.height, 480u);
    EXPECT_GT(litShare(image), 0.2) << name;
  }
  Rgb title, menu, back;
  ASSERT_TRUE(readRgb(dir + "/frames/title.png", &title));
  ASSERT_TRUE(readRgb(dir + "/frames/menu_main.png", &menu));
  ASSERT_TRUE(readRgb(dir + "/frames/menu_back.png", &back));
  // Back on the career menu the heads-up movie shows its BACK, not the car's column.
  EXPECT_FALSE(near(back.at(120, 110), 32, 96, 192));
  EXPECT_TRUE(near(back.at(145, 420), 32, 96, 192));
  // The race's HUD over its start page: the pause button at the top right and the touch to
  // skip button in the middle.
  Rgb race;
  ASSERT_TRUE(readRgb(dir + "/frames/race_intro.png", &race));
  EXPECT_TRUE(near(race.at(763, 30), 32, 96, 192));
  EXPECT_TRUE(near(race.at(400, 228), 32, 96, 192));
  // The race's end: the HUD's pause button over the track, its sky above the horizon.
  Rgb end;
  ASSERT_TRUE(readRgb(dir + "/frames/race_end.png", &end));
  EXPECT_TRUE(near(end.at(763, 30), 32, 96, 192));
  const unsigned char* above = end.at(100, 100);
  EXPECT_TRUE(above[2] > 200 && above[2] > above[0] + 40) << "sky blue";
  EXPECT_TRUE(near(title.at(400, 240), 32, 96, 192));  // the title's full-screen start button
  // The main menu's corner marker: the page tag of one of its controller's four states.
  EXPECT_TRUE(near(menu.at(5, 5), 192, 48, 48) || near(menu.at(5, 5), 48, 192, 48) || near(menu.at(5, 5), 48, 48, 192) ||
              near(menu.at(5, 5), 192, 192, 48));
  EXPECT_TRUE(near(menu.at(120, 110), 32, 96, 192));   // RACE, the left column's first button
  // The race's loading screen over the track preview: the loading movie's own page tag in
  // the corner.
  Rgb loading;
  ASSERT_TRUE(readRgb(dir + "/frames/race_start.png", &loading));
  EXPECT_TRUE(near(loading.at(5, 5), 160, 96, 240));

  // The takedown event is won by its takedown: the player car's once-a-second line last
  // logged before the win page counts at least one.
  const int endFrame = stepFrame(out, "race_end");
  int takedowns = -1;
  for (const std::string& line : lines(r.err)) {
    int frame = 0, car = -1, n = 0;
    const size_t at = line.find(" takedowns ");
    if (std::sscanf(line.c_str(), "host: frame %d: car %d ", &frame, &car) != 2 || car != 0 || at == std::string::npos)
      continue;
    if (frame > endFrame || std::sscanf(line.c_str() + at, " takedowns %d", &n) != 1) continue;
    takedowns = n;
  }
  EXPECT_GE(takedowns, 1) << r.err;
  // The drive meets the wall of the far bend: the wall impact (sound 29, SFX_IMPACT_WALL)
  // starts while racing.
  bool wall = false;
  for (const std::string& line : lines(readFile(dir + "/sounds.txt"))) {
    int frame = 0, page = 0, id = -1;
    char state[64] = {}, name[64] = {};
    if (std::sscanf(line.c_str(), "frame %d state %63s page %d sound %d %63s", &frame, state, &page, &id, name) != 5)
      continue;
    wall = wall || (id == 29 && std::string(name) == "SFX_IMPACT_WALL" && page == 28 && frame < endFrame);
  }
  EXPECT_TRUE(wall) << readFile(dir + "/sounds.txt");

  // The menu music plays into the WAV file given relative to the start folder. The whole
  // file is measured: the output runs on the real-time clock, so on a busy machine the
  // loading screen's silence can fill the first seconds.
  const std::string wav = dir + "/audio.wav";
  ASSERT_GE(readFile(wav).size(), 44u) << r.err;
  EXPECT_GT(soxStat(wav, "", "RMS     amplitude"), 0.0005) << r.err;
}

TEST_F(ShippedRunTest, AStepThatDoesNotComeInTimeEndsTheRunNamingIt) {
  struct Case {
    const char* script;
    const char* frames;
    const char* message;
  } cases[] = {
      // The main menu comes, but not the race: no touch starts it.
      {"0 step boot GS_Init - 60\n10 step race_start GS_Race - 50\n", "3000",
       "step race_start did not come within 50 frames of slot 10 (waiting for GS_Race page any)"},
      // A page the state never shows.
      {"0 step menu_main GS_MenuMain 99 30\n", "3000", "step menu_main did not come within 30 frames of slot 0"},
      // The run's frames end before the step's budget does.
      {"5 step race GS_Race 24 900\n", "40", "step race was not reached: the run ended after 40 frames in state GS_"},
  };
  for (const Case& c : cases) {
    write("script.txt", c.script);
    const Outcome r = runCommand("'" + source + "/scripts/launch.sh' '" + build + "' --save-every 0 --frame-ms 16" +
                                     " --data '" + dir + "/data' --script '" + dir + "/script.txt' --frames " + c.frames,
                                 dir + "/stderr.txt");
    EXPECT_EQ(r.status, 3) << c.script << r.err;
    EXPECT_NE(r.err.find(std::string("host: ") + c.message), std::string::npos) << c.script << r.err;
    EXPECT_EQ(r.out.find("frames="), std::string::npos) << r.out;
  }
}

TEST_F(ShippedRunTest, BadScriptLinesAreRefusedWithTheirLineNumber) {
  const char* const cases[][2] = {
      {"0 step ../menu GS_MenuMain - 10\n", "line 1: a step name is letters, digits and '_'"},
      {"0 touch down 1 2 0\n0 step a GS_Init - 0\n", "line 2: a step's budget must be positive"},
      {"0 step a GS_Init x 10\n", "line 1: bad number"},
      {"0 step a GS_Init 10\n", "line 1: expected 6 words"},
      {"0 step a GS_Init - 10 10\n", "line 1: a step's shown frames are positive and within its budget"},
      {"0 step a GS_Init - 10 0\n", "line 1: a step's shown frames are positive and within its budget"},
      {"0 step a GS_Race 33|x 10\n", "line 1: bad number"},
      {"5 drive 5 108 425 60 2 737 470 1\n", "line 1: a drive ends after its slot"},
      {"5 drive 90 108 425 0 2 737 470 1\n", "line 1: a drive needs a positive radius"},
      {"5 drive 90 108 425 60 2\n", "line 1: expected 10 words"},
      {"5 tilt 5 0.3\n", "line 1: a drive ends after its slot"},
      {"5 tilt 90 2\n", "line 1: a tilt drive's full tilt is between 0 and 1.5 radians"},
      {"5 loading_text extra_bonus..txt\n", "line 1: a loading text's path is names joined by '.'"},
      {"5 loading_text\n", "line 1: expected 3 words"},
      {"5 kill 5\n", "line 1: a kill's span ends after its slot"},
      {"0 step a GS_Init - 10\n5 kill\n", "line 2: expected 3 words"},
      {"5 kill x\n", "line 1: bad number"},
  };
  for (const auto& c : cases) {
    write("script.txt", c[0]);
    const Outcome r = runCommand("'" + source + "/scripts/launch.sh' '" + build + "' --script '" + dir + "/script.txt'",
                                 dir + "/stderr.txt");
    EXPECT_EQ(r.status, 2) << c[0];
    EXPECT_NE(r.err.find(c[1]), std::string::npos) << c[0] << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
  }
}

// Two runs of the shipped script on fresh copies of the data folder write the same save
// files (the profile saved as the race starts and as its result is taken) and the same
// still title frame; a third run on the first run's folder starts from those save files,
// plays the same steps without the tutorial it has seen, and saves the second race over
// the first: a run that ignored the saves would write the first run's files again.
TEST_F(ShippedRunTest, TwoRunsWriteTheSameSaveFilesAndASecondRunStartsFromThem) {
  copyData("one");
  copyData("two");
  const Outcome first = launch("one", "frames1", "--script '" + shipped + "'");
  const Outcome second = launch("two", "frames2", "--script '" + shipped + "'");
  ASSERT_EQ(first.status, 0) << first.err;
  ASSERT_EQ(second.status, 0) << second.err;
  for (const char* save : {"profile1.sav", "profileInit.sav", "filev9_int"}) {
    const std::string a = readFile(dir + "/one/" + save);
    EXPECT_FALSE(a.empty()) << save;
    EXPECT_EQ(a, readFile(dir + "/two/" + save)) << save;
  }
  EXPECT_EQ(readFile(dir + "/frames1/title.png"), readFile(dir + "/frames2/title.png"));

  const std::string saved = readFile(dir + "/one/profile1.sav");
  const Outcome again = launch("one", "frames3", "--script '" + shipped + "'");
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_NE(again.out.find("step menu_back state=GS_MenuMain page=7"), std::string::npos) << again.out;
  const std::string after = readFile(dir + "/one/profile1.sav");
  EXPECT_FALSE(after.empty());
  EXPECT_NE(after, saved);
  EXPECT_EQ(after.size(), saved.size());
}

}  // namespace
