// The front end walked in the launcher (a real JVM under -Xcheck:jni, the shipped sample
// data folder, host/scripts/frontend_walk.txt): the title, the main menu on the garage
// monitor, the quick-race menu on the desk, the hand-over and the car selection, and the
// race's track preview behind its loading screen; the step lines in order, what the frames
// of the menus show, and the texts of the loading screen as the player holds them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "LauncherRun.h"
#include "support/StringPackWriter.h"

namespace {

using namespace launcherrun;

class FrontEndWalkTest : public RunFolderTest {
 protected:
  void SetUp() override {
    RunFolderTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(copyData());
  }
};

TEST_F(FrontEndWalkTest, TheWalkTapsThroughTheGarageScreensToTheRacesTrackPreview) {
  const Outcome r = runCommand("cd '" + dir + "' && '" + source + "/scripts/launch.sh' '" + build +
                                   "' --data data --out frames --frame-ms 16 --frames 1500 --save-every 0 --script '" +
                                   source + "/host/scripts/frontend_walk.txt'",
                               dir + "/stderr.txt");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.err.find("Exception"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("WARNING"), std::string::npos) << r.err;

  // One line a step, in the script's order, then the summary.
  const std::vector<std::string> out = lines(r.out);
  const char* const expected[][2] = {{"boot", "GS_Init page=1"},
                                     {"title", "GS_MenuMain page=4"},
                                     {"menu_main", "GS_MenuMain page=5"},
                                     {"quick_race", "GS_MenuMain page=21"},
                                     {"quick_race_desk", "GS_MenuMain page=21"},
                                     {"race_type", "GS_MenuMain page=10"},
                                     {"car_select", "GS_MenuMain page=11"},
                                     {"car_select_shown", "GS_MenuMain page=11"},
                                     {"race_preview", "GS_Race page=24"}};
  const size_t steps = sizeof expected / sizeof expected[0];
  ASSERT_NO_FATAL_FAILURE(expectStepLines(out, expected, steps)) << r.out << r.err;
  EXPECT_NE(out[steps].find(" states=GS_Init,GS_MenuMain,GS_Race "), std::string::npos) << out[steps];
  // Menus 21, 10 and 11 came in turn after the main menu, each in the log once.
  const size_t m5 = r.err.find("state GS_MenuMain page 5"), m21 = r.err.find("state GS_MenuMain page 21"),
               m10 = r.err.find("state GS_MenuMain page 10"), m11 = r.err.find("state GS_MenuMain page 11");
  ASSERT_NE(m5, std::string::npos);
  ASSERT_NE(m21, std::string::npos);
  ASSERT_NE(m10, std::string::npos);
  ASSERT_NE(m11, std::string::npos);
  EXPECT_LT(m5, m21);
  EXPECT_LT(m21, m10);
  EXPECT_LT(m10, m11);

  Rgb menu, desk, cars;
  ASSERT_TRUE(readRgb(dir + "/frames/menu_main.png", &menu));
  ASSERT_TRUE(readRgb(dir + "/frames/quick_race_desk.png", &desk));
  ASSERT_TRUE(readRgb(dir + "/frames/car_select_shown.png", &cars));
  for (const Rgb* image : {&menu, &desk, &cars}) {
    ASSERT_EQ(image->width, 800u);
    ASSERT_EQ(image->height, 480u);
  }
  // The heads-up movie's page tag in the corner takes the colour of its controller's state
  // in each menu: 3 in the main menu, 0 on the quick-race desk, 2 in the car selection.
  EXPECT_TRUE(near(menu.at(5, 5), 192, 192, 48));
  EXPECT_TRUE(near(desk.at(5, 5), 192, 48, 48));
  EXPECT_TRUE(near(cars.at(5, 5), 48, 48, 192));
  // Each tap lands on its button as the screens show it (right of the tap, past the label):
  // "btnQuickRace" in the main menu's movie on the monitor, "btn_normal_race" in the
  // quick-race movie on the desk, whose screen fills the middle of the frame in the desk's
  // pose, the garage floor below it.
  EXPECT_TRUE(near(menu.at(455, 176), 16, 48, 128));  // the monitor's dark blue
  EXPECT_TRUE(near(desk.at(505, 136), 32, 96, 192));
  // The screens read left to right from their poses: tesseract reads the monitor's labels
  // in the main menu and the desk's in the quick-race menu.
  const std::string monitorText = ocrText(dir + "/frames/menu_main.png", dir + "/ocr.err");
  for (const char* word : {"career", "garage", "options"})
    EXPECT_NE(monitorText.find(word), std::string::npos) << word << " in: " << monitorText;
  const std::string deskText = ocrText(dir + "/frames/quick_race_desk.png", dir + "/ocr.err");
  EXPECT_NE(deskText.find("normal"), std::string::npos) << deskText;
  EXPECT_TRUE(near(desk.at(473, 440), 90, 90, 100));
  // The car selection: the heads-up movie's "btn_race" where the script taps it, the
  // sample car before the camera: its body's teal window channel in the first preset, and
  // no red stand-in box over it.
  EXPECT_TRUE(near(cars.at(82, 125), 32, 96, 192));
  unsigned teal = 0, red = 0;
  for (unsigned y = 0; y < cars.height; ++y)
    for (unsigned x = 0; x < cars.width; ++x) {
      const unsigned char* p = cars.at(x, y);
      if (p[1] > 70 && p[1] - p[0] >= 35 && p[1] - p[0] <= 65 && std::abs(p[1] - p[2]) <= 3) ++teal;
      if (p[0] > 150 && p[1] < 70 && p[2] < 70) ++red;
    }
  EXPECT_GT(teal, 50u) << teal;  // the turntable shows the flat body card nearly edge-on here
  EXPECT_LT(red, 1000u) << red;

  // The race's loading screen, read through the player while it is up: its texts name the
  // sample track (track id 1, whose name is string (5, 12)), the quick race's type (0,
  // string (6, 4)) and that type's tip (6, 70), in English, the launcher's language.
  const struct {
    const char* field;
    int table, index;
  } texts[] = {{"txt_track", 5, 12}, {"txt_race_type", 6, 4}, {"txt_tip", 6, 70}};
  for (const auto& t : texts) {
    const size_t at = r.err.find(std::string("host: loading text ") + t.field + " at frame ");
    ASSERT_NE(at, std::string::npos) << t.field << r.err;
    const std::string line = r.err.substr(at, r.err.find('\n', at) - at);
    EXPECT_NE(line.find(": \"" + kestrtest::sampleString(1, t.table, t.index) + "\""), std::string::npos) << line;
  }
}

}  // namespace
