// The options from the main menu in the launcher (a real JVM under -Xcheck:jni, the shipped
// sample data folder, host/scripts/options_music.txt): OPTIONS on the garage monitor, the
// options movie on the garage table, its master and then its music level buttons; the step
// lines, the frames' page tags, and the menu music's level in the sound file, measured by
// sox over the span between the two taps and the span after the second.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "LauncherRun.h"

namespace {

using namespace launcherrun;

double rmsOf(const std::string& wav, double from, double length) {
  char trim[64];
  std::snprintf(trim, sizeof trim, "trim %.3f %.3f", from, length);
  return soxStat(wav, trim, "RMS     amplitude");
}

class OptionsMusicTest : public RunFolderTest {
 protected:
  void SetUp() override {
    RunFolderTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(copyData());
  }
};

TEST_F(OptionsMusicTest, TheMusicLevelButtonLowersTheMenuMusicInTheSoundFileByItsRatio) {
  const Outcome r = runCommand("cd '" + dir + "' && '" + source + "/scripts/launch.sh' '" + build +
                                   "' --data data --out frames --frame-ms 16 --frames 1500 --save-every 0 "
                                   "--audio audio.wav --script '" +
                                   source + "/host/scripts/options_music.txt'",
                               dir + "/stderr.txt");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  expectNoMissingTexture(dir + "/frames");
  EXPECT_EQ(r.err.find("Exception"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("WARNING"), std::string::npos) << r.err;

  const std::vector<std::string> out = lines(r.out);
  const char* const expected[][2] = {{"boot", "GS_Init page=1"},          {"title", "GS_MenuMain page=4"},
                                     {"menu_main", "GS_MenuMain page=5"},  {"options", "GS_MenuMain page=18"},
                                     {"options_table", "GS_MenuMain page=18"}, {"options_after", "GS_MenuMain page=18"}};
  ASSERT_NO_FATAL_FAILURE(expectStepLines(out, expected, sizeof expected / sizeof expected[0])) << r.out << r.err;

  // The heads-up movie's page tag: its controller's state 3 in the main menu, 0 in the
  // options; in the options' pose the table screen fills the middle.
  Rgb menu, options;
  ASSERT_TRUE(readRgb(dir + "/frames/menu_main.png", &menu));
  ASSERT_TRUE(readRgb(dir + "/frames/options_after.png", &options));
  ASSERT_EQ(options.width, 800u);
  ASSERT_EQ(options.height, 480u);
  EXPECT_TRUE(near(menu.at(5, 5), 192, 192, 48));
  EXPECT_TRUE(near(options.at(5, 5), 192, 48, 48));
  EXPECT_FALSE(near(menu.at(600, 240), 0, 0, 0)) << "the car, before the camera turns";
  // Both taps land on their buttons in the options movie that the table screen shows (the
  // both checked right of their labels).
  EXPECT_TRUE(near(options.at(290, 135), 32, 96, 192));
  EXPECT_TRUE(near(options.at(340, 189), 32, 96, 192));
  // The table screen reads left to right from the options' pose: tesseract reads its labels.
  const std::string tableText = ocrText(dir + "/frames/options_after.png", dir + "/ocr.err");
  for (const char* word : {"master", "options"})
    EXPECT_NE(tableText.find(word), std::string::npos) << word << " in: " << tableText;

  // The sound file in quarter seconds. It runs on the real-time clock, so where the taps
  // fall in it depends on the machine: the spans are found from the levels. From the end
  // back: the last level (the music at 25), a step up over a few quarters, the level before
  // it (the music at 100 under the master the first tap set).
  const std::string wav = dir + "/audio.wav";
  const double seconds = soxStat(wav, "", "Length (seconds)");
  ASSERT_GT(seconds, 8.0) << r.err;
  const double q = 0.25;
  std::vector<double> level;
  for (double t = 0; t + q <= seconds; t += q) level.push_back(rmsOf(wav, t, q));
  // Each quarter's median with its neighbours: a short interface sound moves no plateau.
  std::vector<double> smooth(level.size());
  for (size_t i = 0; i < level.size(); ++i) {
    std::vector<double> around(level.begin() + static_cast<long>(i < 2 ? 0 : i - 2),
                               level.begin() + static_cast<long>(std::min(level.size(), i + 3)));
    std::sort(around.begin(), around.end());
    smooth[i] = around[around.size() / 2];
  }
  // A plateau's quarters are within a tenth of each other; the quarters of a step are not.
  auto within = [](double v, double of) { return v > 0.9 * of && v < 1.1 * of; };
  const int end = static_cast<int>(smooth.size()) - 1;
  const double last = smooth[end];
  ASSERT_GT(last, 0.0005) << "the music plays to the end";
  int lowStart = end;
  while (lowStart > 0 && within(smooth[lowStart - 1], last)) --lowStart;
  int highEnd = lowStart - 1;
  while (highEnd > 0 && !within(smooth[highEnd], smooth[highEnd - 1])) --highEnd;  // the step
  // The level before is read one quarter inside: the edge quarter may still hold part of
  // the step and yet lie within a tenth of the plateau.
  const double before = highEnd >= 1 ? smooth[highEnd - 1] : 0;
  int highStart = highEnd;
  while (highStart > 0 && within(smooth[highStart - 1], before)) --highStart;
  // Each span without a quarter at either edge, and at least two seconds long.
  const double lowFrom = (lowStart + 1) * q, lowLength = (end - lowStart - 1) * q;
  const double highFrom = (highStart + 1) * q, highLength = (highEnd - highStart - 1) * q;
  std::string shown;
  for (double v : smooth) shown += std::to_string(v) + " ";
  ASSERT_GE(lowLength, 2.0) << "the music at 25 from " << lowStart * q << " s; levels " << shown;
  ASSERT_GE(highLength, 2.0) << "the music at 100 from " << highStart * q << " s to " << highEnd * q << " s; levels "
                             << shown;
  const double high = rmsOf(wav, highFrom, highLength), low = rmsOf(wav, lowFrom, lowLength);
  ASSERT_GT(high, 0.0) << "spans " << highFrom << "+" << highLength << " and " << lowFrom << "+" << lowLength
                       << " of " << seconds << " s; levels " << shown;
  EXPECT_NEAR(low / high, 0.25, 0.025) << "levels " << high << " and " << low;
}

}  // namespace
