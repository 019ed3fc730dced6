// The options page as a player uses it, in the launcher (a real JVM under -Xcheck:jni, the
// shipped sample data folder, host/scripts/options_walk.txt): OPTIONS on the garage monitor,
// the sound volume down to a quarter on the table, back, and a quick race. The same walk
// without the sound tap is the default to compare with; sox measures the race's level in
// each sound file from GO on, placed by the launcher's audio marks. A second launch on the
// lowered run's data folder, leaving the sound as it finds it, races as quietly: the
// profile kept the level. host/scripts/options_settings.txt sets the language and the
// control type there, and a restart shows both as they were set.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "LauncherRun.h"

namespace {

using namespace launcherrun;

// The slots of the sound button's tap in the walk.
const char* const kSoundTap[] = {"300 ", "302 "};

class OptionsWalkTest : public RunFolderTest {
 protected:
  Outcome launch(const std::string& data, const std::string& tag, const std::string& script) {
    return runCommand("cd '" + dir + "' && '" + source + "/scripts/launch.sh' '" + build + "' --data " + data +
                          " --out " + tag + "_frames --frame-ms 16 --frames 2100 --save-every 0 --audio " + tag +
                          ".wav --audio-marks " + tag + ".marks --script '" + script + "'",
                      dir + "/" + tag + "_err.txt");
  }
  // The walk without the sound button's tap.
  std::string untouchedWalk() {
    std::string kept;
    for (const std::string& line : lines(readFile(source + "/host/scripts/options_walk.txt"))) {
      if (line.rfind(kSoundTap[0], 0) == 0 || line.rfind(kSoundTap[1], 0) == 0) continue;
      kept += line + "\n";
    }
    write("untouched.txt", kept);
    return dir + "/untouched.txt";
  }
  // The race's level in the run's sound file: the RMS amplitude of the span from the first
  // frame of racing (page 28) to 300 frames later, found by the run's audio marks.
  double raceLevel(const std::string& tag) {
    long from = -1, to = -1;
    int goFrame = -1;
    for (const std::string& line : lines(readFile(dir + "/" + tag + ".marks"))) {
      std::istringstream in(line);
      std::string frameWord, stateWord, state, pageWord, audioWord;
      int frame = 0, page = 0;
      long audio = 0;
      if (!(in >> frameWord >> frame >> stateWord >> state >> pageWord >> page >> audioWord >> audio)) continue;
      if (state == "GS_Race" && page == 28 && goFrame < 0) goFrame = frame, from = audio;
      if (goFrame >= 0 && frame <= goFrame + 300) to = audio;
    }
    if (from < 0 || to <= from) return -1;
    return soxStat(dir + "/" + tag + ".wav",
                   "trim " + std::to_string(from) + "s " + std::to_string(to - from) + "s remix -",
                   "RMS     amplitude");
  }
};

TEST_F(OptionsWalkTest, ALoweredSoundVolumeQuietensTheRaceAndStaysSoAfterARestart) {
  copyData("default_data");
  copyData("data");
  // The race tracks' music plays at its own level, which the sound button leaves alone:
  // the races here run without it, so that their level is the sounds' the button lowers.
  for (const char* data : {"default_data", "data"})
    for (int track = 1; track <= 12; ++track)
      std::remove((dir + "/" + data + "/Audio/m_electro_" + std::to_string(track) + ".wav").c_str());
  const std::string walk = source + "/host/scripts/options_walk.txt", untouched = untouchedWalk();
  struct Launch {
    const char* tag;
    const char* data;
    std::string script;
  } launches[] = {{"default", "default_data", untouched}, {"lowered", "data", walk}, {"restart", "data", untouched}};
  double level[3] = {0, 0, 0};
  for (int n = 0; n < 3; ++n) {
    SCOPED_TRACE(launches[n].tag);
    const Outcome r = launch(launches[n].data, launches[n].tag, launches[n].script);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    expectNoMissingTexture(dir + "/" + launches[n].tag + "_frames");
    EXPECT_EQ(r.err.find("Exception"), std::string::npos) << r.err;
    const std::vector<std::string> out = lines(r.out);
    const char* const expected[][2] = {{"boot", "GS_Init page=1"},
                                       {"title", "GS_MenuMain page=4"},
                                       {"menu_main", "GS_MenuMain page=5"},
                                       {"options", "GS_MenuMain page=18"},
                                       {"options_table", "GS_MenuMain page=18"},
                                       {"options_set", "GS_MenuMain page=18"},
                                       {"menu_back", "GS_MenuMain page=6"},
                                       {"quick_race", "GS_MenuMain page=21"},
                                       {"car_select", "GS_MenuMain page=11"},
                                       {"race_start", "GS_Race page=24"},
                                       {"race_drive", "GS_Race page=28"},
                                       {"race_on", "GS_Race page=28"}};
    ASSERT_NO_FATAL_FAILURE(expectStepLines(out, expected, sizeof expected / sizeof expected[0])) << r.out << r.err;
    level[n] = raceLevel(launches[n].tag);
    ASSERT_GT(level[n], 0.0) << "the race is heard";
    // The table shows the sound volume's row with the level the game holds.
    const std::string table = ocrText(dir + "/" + launches[n].tag + "_frames/options_set.png", dir + "/ocr.err");
    EXPECT_NE(table.find("sound volume"), std::string::npos) << table;
    EXPECT_NE(table.find(n == 0 ? "100" : "25"), std::string::npos) << table;
  }
  // Without its music the race's sounds at a quarter make it a quarter as loud as by
  // default, and the restarted game plays it at the lowered level, within 1 dB.
  EXPECT_NEAR(level[1] / level[0], 0.25, 0.05) << level[0] << " " << level[1];
  EXPECT_LT(std::fabs(20.0 * std::log10(level[2] / level[1])), 1.0) << level[1] << " " << level[2];
}

// The bright pixels (text) of the frame's rectangle.
int brightPixels(const Rgb& image, unsigned x0, unsigned y0, unsigned x1, unsigned y1) {
  int count = 0;
  for (unsigned y = y0; y < y1; ++y)
    for (unsigned x = x0; x < x1; ++x) count += image.at(x, y)[0] > 200 && image.at(x, y)[1] > 200;
  return count;
}

TEST_F(OptionsWalkTest, TheLanguageAndTheControlTypeSetOnTheOptionsPageAreThereAfterARestart) {
  copyData("data");
  std::string kept;
  for (const std::string& line : lines(readFile(source + "/host/scripts/options_settings.txt"))) {
    const int slot = std::atoi(line.c_str());
    if (line.empty() || line[0] == '#' || slot < 300 || slot > 362) kept += line + "\n";
  }
  write("shown.txt", kept);
  const std::string scripts[] = {source + "/host/scripts/options_settings.txt", dir + "/shown.txt"};
  for (int n = 0; n < 2; ++n) {
    const std::string tag = n == 0 ? "set" : "restart";
    SCOPED_TRACE(tag);
    const Outcome r = runCommand("cd '" + dir + "' && '" + source + "/scripts/launch.sh' '" + build +
                                     "' --data data --out " + tag + "_frames --frame-ms 16 --frames 600 --save-every 0 "
                                     "--script '" + scripts[n] + "'",
                                 dir + "/" + tag + "_err.txt");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    expectNoMissingTexture(dir + "/" + tag + "_frames");
    const std::vector<std::string> out = lines(r.out);
    const char* const expected[][2] = {{"boot", "GS_Init page=1"},
                                       {"title", "GS_MenuMain page=4"},
                                       {"menu_main", "GS_MenuMain page=5"},
                                       {"options_table", "GS_MenuMain page=18"},
                                       {"options_shown", "GS_MenuMain page=18"}};
    ASSERT_NO_FATAL_FAILURE(expectStepLines(out, expected, sizeof expected / sizeof expected[0])) << r.out << r.err;
    // The table in French, the control type tilt with a pedal.
    const std::string png = dir + "/" + tag + "_frames/options_shown.png";
    const std::string table = ocrText(png, dir + "/ocr.err");
    for (const char* word : {"langue", "inclinaison", "volume des sons"})
      EXPECT_NE(table.find(word), std::string::npos) << word << " in: " << table;
    // The heads-up movie's back button at the bottom left keeps its label through the
    // change of language.
    Rgb frame;
    ASSERT_TRUE(readRgb(png, &frame));
    EXPECT_GT(brightPixels(frame, 12, 400, 152, 436), 40);
  }
}

}  // namespace
