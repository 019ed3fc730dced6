// The garage walk in the launcher (a real JVM under -Xcheck:jni, the shipped sample data
// folder, host/scripts/garage_walk.txt): GARAGE on the main menu's monitor, the garage of the
// owned cars, a walk ahead with the heads-up movie's joystick, a tap on the car ahead and its
// close-up, then back twice to the main menu; the step lines, and each page found in its
// frame by the heads-up movie's page tag.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "LauncherRun.h"

namespace {

using namespace launcherrun;

class GarageWalkTest : public RunFolderTest {
 protected:
  void SetUp() override {
    RunFolderTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(copyData());
  }
  // The launcher plays the garage walk on the copied data for the given frames.
  Outcome playWalk(int frames) {
    return runCommand("cd '" + dir + "' && '" + source + "/scripts/launch.sh' '" + build +
                          "' --data data --out frames --frame-ms 16 --frames " + std::to_string(frames) +
                          " --save-every 0 --script '" + source + "/host/scripts/garage_walk.txt'",
                      dir + "/stderr.txt");
  }
};

TEST_F(GarageWalkTest, TheGarageItsCloseUpAndTheMainMenuComeInTurnAndEachFrameShowsItsPageTag) {
  const Outcome r = playWalk(1500);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  expectNoMissingTexture(dir + "/frames");
  EXPECT_EQ(r.err.find("Exception"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("WARNING"), std::string::npos) << r.err;

  // One line a step, in the script's order, then the summary.
  const std::vector<std::string> out = lines(r.out);
  const char* const expected[][2] = {{"boot", "GS_Init page=1"},
                                     {"title", "GS_MenuMain page=4"},
                                     {"menu_main", "GS_MenuMain page=5"},
                                     {"garage", "BaseState page=19"},
                                     {"garage_shown", "BaseState page=19"},
                                     {"garage_walked", "BaseState page=19"},
                                     {"close_up", "BaseState page=20"},
                                     {"close_up_shown", "BaseState page=20"},
                                     {"garage_back", "BaseState page=19"},
                                     {"main_back", "GS_MenuMain page=5"},
                                     {"main_back_shown", "GS_MenuMain page=5"}};
  const size_t steps = sizeof expected / sizeof expected[0];
  ASSERT_NO_FATAL_FAILURE(expectStepLines(out, expected, steps)) << r.out << r.err;
  EXPECT_NE(out[steps].find(" states=GS_Init,GS_MenuMain,BaseState,GS_MenuMain "), std::string::npos) << out[steps];
  // The garage came once, its close-up once, and the garage again before the main menu.
  const size_t g1 = r.err.find("state BaseState page 19"), c = r.err.find("state BaseState page 20"),
               g2 = r.err.find("state BaseState page 19", c), m = r.err.find("state GS_MenuMain page 5", g2);
  ASSERT_NE(g1, std::string::npos);
  ASSERT_NE(c, std::string::npos);
  ASSERT_NE(g2, std::string::npos);
  ASSERT_NE(m, std::string::npos);
  EXPECT_LT(g1, c);
  EXPECT_LT(g2, m);

  // The heads-up movie's page tag takes the colour of its controller's state: 1 in the
  // garage, 8 in the close-up, 3 in the main menu.
  Rgb garage, walked, closeUp, back;
  ASSERT_TRUE(readRgb(dir + "/frames/garage_shown.png", &garage));
  ASSERT_TRUE(readRgb(dir + "/frames/garage_walked.png", &walked));
  ASSERT_TRUE(readRgb(dir + "/frames/close_up_shown.png", &closeUp));
  ASSERT_TRUE(readRgb(dir + "/frames/main_back_shown.png", &back));
  for (const Rgb* image : {&garage, &walked, &closeUp, &back}) {
    ASSERT_EQ(image->width, 800u);
    ASSERT_EQ(image->height, 480u);
  }
  EXPECT_TRUE(near(garage.at(5, 5), 48, 192, 48));
  EXPECT_TRUE(near(walked.at(5, 5), 48, 192, 48));
  EXPECT_TRUE(near(closeUp.at(5, 5), 192, 48, 192));
  EXPECT_TRUE(near(back.at(5, 5), 192, 192, 48));
}

// What a frame shows: the share of lit pixels (any channel above 40, the room's floor, walls
// and ceiling are all brighter), the share in the car's red paint, and the paint's box.
struct FrameCover {
  double lit = 0, paint = 0;
  unsigned paintTop = 0, paintBottom = 0, paintLeft = 0, paintRight = 0;
};

FrameCover Cover(const Rgb& image) {
  FrameCover c;
  c.paintTop = image.height;
  c.paintLeft = image.width;
  size_t lit = 0, paint = 0;
  for (unsigned y = 0; y < image.height; ++y)
    for (unsigned x = 0; x < image.width; ++x) {
      const unsigned char* p = image.at(x, y);
      const int r = p[0], g = p[1], b = p[2];
      if (std::max(r, std::max(g, b)) > 40) ++lit;
      if (r > 100 && r > g + 50 && r > b + 50) {
        ++paint;
        c.paintTop = std::min(c.paintTop, y);
        c.paintBottom = std::max(c.paintBottom, y);
        c.paintLeft = std::min(c.paintLeft, x);
        c.paintRight = std::max(c.paintRight, x);
      }
    }
  const double all = static_cast<double>(image.width) * image.height;
  c.lit = static_cast<double>(lit) / all;
  c.paint = static_cast<double>(paint) / all;
  return c;
}

// The garage as a player sees it: a lit hall around the owned car, which stands large
// enough to make out, and a close-up that holds the whole car inside the frame.
TEST_F(GarageWalkTest, TheGarageShowsItsHallAndTheCarLargeAndTheCloseUpHoldsTheWholeCar) {
  const Outcome r = playWalk(1000);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  Rgb garage, walked, closeUp;
  ASSERT_TRUE(readRgb(dir + "/frames/garage_shown.png", &garage));
  ASSERT_TRUE(readRgb(dir + "/frames/garage_walked.png", &walked));
  ASSERT_TRUE(readRgb(dir + "/frames/close_up_shown.png", &closeUp));
  for (const Rgb* image : {&garage, &walked}) {
    const FrameCover c = Cover(*image);
    EXPECT_GT(c.lit, 0.9) << "the hall's floor, walls and ceiling fill the frame";
    EXPECT_GT(c.paint, 0.02) << "the car is large enough to make out";
  }
  const FrameCover c = Cover(closeUp);
  EXPECT_GT(c.lit, 0.9);
  EXPECT_GT(c.paint, 0.05) << "the close-up shows the car large";
  // The whole car inside the frame: its paint touches no edge, and stands below the
  // movie's price line (its top third).
  EXPECT_GT(c.paintLeft, 0u);
  EXPECT_LT(c.paintRight, closeUp.width - 1);
  EXPECT_GT(c.paintTop, closeUp.height / 3);
  EXPECT_LT(c.paintBottom, closeUp.height - 1);
}

}  // namespace
