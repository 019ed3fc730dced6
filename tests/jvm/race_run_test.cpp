// A race from the front end in the launcher (a real JVM under -Xcheck:jni, the shipped
// sample data folder, host/scripts/race_takedown.txt): the steps from boot through the
// track preview, the start page's skip button, the tutorial paged by touches on its panel
// and the countdown to racing with the pedal held, and the frames they leave.
#include <gtest/gtest.h>
#include <png.h>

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

class RaceRunTest : public RunFolderTest {
 protected:
  void SetUp() override {
    RunFolderTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(copyData());
  }
  Outcome launch(const std::string& script) {
    return runCommand("cd '" + dir + "' && '" + source + "/scripts/launch.sh' '" + build +
                          "' --data data --out frames --frame-ms 16 --frames 1500 --save-every 0 --script '" +
                          source + "/host/scripts/" + script + "'",
                      dir + "/stderr.txt");
  }
};

}  // namespace

TEST_F(RaceRunTest, TheFrontEndsRaceRunsFromThePreviewThroughTheTutorialAndCountdownToRacing) {
  const Outcome r = launch("race_takedown.txt");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.err.find("Exception"), std::string::npos) << r.err;

  const std::vector<std::string> out = lines(r.out);
  const char* const expected[][2] = {{"boot", "GS_Init page=1"},        {"title", "GS_MenuMain page=4"},
                                     {"menu_main", "GS_MenuMain page=5"}, {"race_preview", "GS_Race page=24"},
                                     {"race_start", "GS_Race page=26"},   {"tutorial", "GS_Race page=26"},
                                     {"countdown", "GS_Race page=27"},    {"racing", "GS_Race page=28"},
                                     {"racing_later", "GS_Race page=28"}};
  ASSERT_NO_FATAL_FAILURE(expectStepLines(out, expected, sizeof expected / sizeof expected[0])) << r.out << r.err;
  EXPECT_NE(r.err.find("state GS_Race page 27"), std::string::npos) << r.err;

  // The tutorial panel's page button (the sample buttons' blue, 32 96 192) covers the
  // middle of the screen while the start page waits for its pages; the start page's close
  // hides it, so racing shows the track there.
  Rgb tutorial, racing;
  ASSERT_TRUE(readRgb(dir + "/frames/tutorial.png", &tutorial));
  ASSERT_TRUE(readRgb(dir + "/frames/racing.png", &racing));
  ASSERT_EQ(tutorial.width, 800u);
  ASSERT_EQ(tutorial.height, 480u);
  EXPECT_TRUE(near(tutorial.at(400, 300), 32, 96, 192));
  EXPECT_TRUE(near(tutorial.at(200, 150), 32, 96, 192));
  EXPECT_FALSE(near(racing.at(200, 150), 32, 96, 192));

  // Racing draws the sample track under the HUD: sky dome (light blue) in the top third and
  // ground (green field or grey road) in the bottom third, never the black of an empty
  // scene. The chase camera swings with the car (a crash turns it towards the crash side),
  // so each is counted over its third, not read at one point. The pedal button (bottom
  // right) and the camera button (top right) stay over it.
  auto lit = [](const unsigned char* p) { return p[0] + p[1] + p[2] > 150; };
  auto sky = [&](const unsigned char* p) { return lit(p) && p[2] > p[0] + 40; };
  auto field = [&](const unsigned char* p) { return lit(p) && p[1] > p[0] + 40 && p[1] > p[2] + 40; };
  auto road = [&](const unsigned char* p) {
    return lit(p) && std::abs(p[0] - p[1]) < 16 && std::abs(p[1] - p[2]) < 16 && p[0] < 200;
  };
  auto ground = [&](const unsigned char* p) { return field(p) || road(p); };
  auto share = [](const Rgb& image, unsigned top, unsigned bottom, auto kind) {
    unsigned hits = 0, all = 0;
    for (unsigned y = top; y < bottom; y += 4)
      for (unsigned x = 0; x < image.width; x += 4, ++all) hits += kind(image.at(x, y)) ? 1 : 0;
    return all ? static_cast<double>(hits) / all : 0.0;
  };
  for (const Rgb* frame : {&tutorial, &racing})
    EXPECT_GT(share(*frame, 0, frame->height / 3, sky), 0.1) << "sky in the top third";
  EXPECT_GT(share(racing, racing.height * 2 / 3, racing.height, ground), 0.1) << "ground in the bottom third";
  EXPECT_TRUE(near(racing.at(515, 390), 32, 96, 192)) << "the pedal";
  EXPECT_TRUE(near(racing.at(760, 28), 32, 96, 192)) << "the camera button";
}
