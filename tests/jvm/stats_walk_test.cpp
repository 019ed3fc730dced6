// The car's statistics as the player sees them, in the launcher (a real JVM under
// -Xcheck:jni, the shipped sample data folder): host/scripts/stats_walk.txt shows the car
// selection's statistics panel, looks at the tuning shop's first kit, buys and fits it,
// looks at the second page's first kit and comes back to the car selection. The bars are
// measured in the step frames, colour by colour (the car's own points light grey, the
// fitted kits' green, the looked-at kit's orange, the empty rest of the bar slate), and
// tesseract reads the rows' titles and values. host/scripts/garage_walk.txt's close-up,
// which the game gives no statistics, shows the car's name and price and no bars.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "LauncherRun.h"

namespace {

using namespace launcherrun;

// One bar of the panel, at its middle line: how many pixels of each segment it shows.
struct Bar {
  int y = 0;
  int base = 0, current = 0, preview = 0, empty = 0;
  int filled() const { return base + current; }
  int length() const { return base + current + preview + empty; }
};

// The bars inside the rectangle (screen pixels x0..x1, y0..y1), top to bottom: the runs of
// lines that show a stretch of the empty bar's slate, each measured at its middle line.
std::vector<Bar> bars(const Rgb& frame, unsigned x0, unsigned x1, unsigned y0, unsigned y1) {
  auto count = [&](unsigned y, int r, int g, int b) {
    int n = 0;
    for (unsigned x = x0; x < x1; ++x) n += near(frame.at(x, y), r, g, b);
    return n;
  };
  std::vector<Bar> out;
  for (unsigned y = y0; y < y1; ++y) {
    if (count(y, 0x3A, 0x44, 0x52) < 30) continue;
    unsigned end = y;
    while (end + 1 < y1 && count(end + 1, 0x3A, 0x44, 0x52) >= 30) ++end;
    Bar bar;
    bar.y = static_cast<int>((y + end) / 2);
    bar.base = count(static_cast<unsigned>(bar.y), 0xD8, 0xD8, 0xD8);
    bar.current = count(static_cast<unsigned>(bar.y), 0x28, 0xC8, 0x50);
    bar.preview = count(static_cast<unsigned>(bar.y), 0xF0, 0x8C, 0x1E);
    bar.empty = count(static_cast<unsigned>(bar.y), 0x3A, 0x44, 0x52);
    out.push_back(bar);
    y = end;
  }
  return out;
}

// The car selection's panel lies in the screen's right fifth, the shop's under its kits.
std::vector<Bar> carBars(const Rgb& frame) { return bars(frame, 620, 800, 40, 340); }
std::vector<Bar> shopBars(const Rgb& frame) { return bars(frame, 150, 480, 270, 480); }

std::string squeezed(std::string text) {
  std::string out;
  for (char c : text)
    if (c != ' ') out += c;
  return out;
}

class StatsWalkTest : public RunFolderTest {
 protected:
  void SetUp() override {
    RunFolderTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(copyData());
  }
  Rgb frame(const std::string& name) {
    Rgb image;
    EXPECT_TRUE(readRgb(dir + "/frames/" + name + ".png", &image)) << name;
    return image;
  }
  // What tesseract reads off a part of a frame (x, y, w, h in screen pixels).
  std::string ocrPart(const std::string& name, const char* crop) {
    const std::string part = dir + "/" + name + "_part.png";
    EXPECT_EQ(runCommand("convert '" + dir + "/frames/" + name + ".png' -crop " + crop + " +repage '" + part + "'",
                         dir + "/ocr.txt")
                  .status,
              0);
    return ocrText(part, dir + "/ocr.txt");
  }
};

}  // namespace

TEST_F(StatsWalkTest, TheBarsShowTheCarsPointsTheKitLookedAtAndTheKitFitted) {
  const Outcome r = runCommand("cd '" + dir + "' && '" + source + "/scripts/launch.sh' '" + build +
                                   "' --data data --out frames --frame-ms 16 --frames 1510 --save-every 0 --script '" +
                                   source + "/host/scripts/stats_walk.txt'",
                               dir + "/stderr.txt");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.err.find("Exception"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("WARNING"), std::string::npos) << r.err;
  const char* const expected[][2] = {{"boot", "GS_Init page=1"},
                                     {"title", "GS_MenuMain page=4"},
                                     {"menu_main", "GS_MenuMain page=5"},
                                     {"options", "GS_MenuMain page=18"},
                                     {"options_back", "GS_MenuMain page=6"},
                                     {"career", "GS_MenuMain page=7"},
                                     {"car_select", "GS_MenuMain page=11"},
                                     {"car_select_shown", "GS_MenuMain page=11"},
                                     {"tuning", "GS_MenuMain page=14"},
                                     {"tuning_shown", "GS_MenuMain page=14"},
                                     {"tuning_bought", "GS_MenuMain page=14"},
                                     {"tuning_next_page", "GS_MenuMain page=14"},
                                     {"tuning_back", "GS_MenuMain page=7"},
                                     {"car_select_again", "GS_MenuMain page=11"},
                                     {"car_select_fitted", "GS_MenuMain page=11"}};
  // The back step takes the car selection's back action as well (the heads-up movie's back
  // button reports its release and its click) and so ends on the career menu, or on the car
  // selection when the button reports once: both lead on to the event's car selection.
  std::vector<std::string> out = lines(r.out);
  const std::string once = "step tuning_back state=GS_MenuMain page=11 ";
  for (std::string& line : out)
    if (line.rfind(once, 0) == 0) line = "step tuning_back state=GS_MenuMain page=7 " + line.substr(once.size());
  ASSERT_NO_FATAL_FAILURE(expectStepLines(out, expected, sizeof expected / sizeof expected[0])) << r.out << r.err;

  // The car selection: four bars, each filled to the sample car's points of 20 (its
  // acceleration 11, top speed 13, handling 8 and nitro 9), no kit fitted, none looked at.
  const std::vector<Bar> shown = carBars(frame("car_select_shown"));
  ASSERT_EQ(shown.size(), 4u);
  const int points[4] = {11, 13, 8, 9};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    ASSERT_GT(shown[i].length(), 120);
    EXPECT_NEAR(20.0 * shown[i].base / shown[i].length(), points[i], 0.3);
    EXPECT_EQ(shown[i].current, 0);
    EXPECT_EQ(shown[i].preview, 0);
  }
  // The rows' titles, the acceleration's in the player's unit (km/h), and the values.
  const std::string panel = ocrPart("car_select_shown", "170x280+630+50");
  EXPECT_NE(squeezed(panel).find("0-100km/h"), std::string::npos) << panel;
  for (const char* text : {"top speed", "handling", "nitro", "210 km/h", "240 km/h"})
    EXPECT_NE(panel.find(text), std::string::npos) << text << " in " << panel;
  // The acceleration's time in seconds, 4.10 s, whose small point tesseract may miss.
  EXPECT_TRUE(squeezed(panel).find("4.10s") != std::string::npos || squeezed(panel).find("410s") != std::string::npos)
      << panel;

  // The shop, its first kit (Engine, acceleration and top speed) looked at: an orange
  // segment of one point after the car's own on those two rows, none on the others.
  const std::vector<Bar> looked = shopBars(frame("tuning_shown"));
  ASSERT_EQ(looked.size(), 4u);
  const double point = looked[0].length() / 20.0;
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(looked[i].base / point, points[i], 0.3);
    EXPECT_EQ(looked[i].current, 0);
    if (i < 2)
      EXPECT_NEAR(looked[i].preview / point, 1, 0.3);
    else
      EXPECT_EQ(looked[i].preview, 0);
  }
  const std::string shop = ocrPart("tuning_shown", "460x200+170+275");
  EXPECT_NE(squeezed(shop).find("0-100km/h"), std::string::npos) << shop;
  EXPECT_NE(shop.find("212 km/h"), std::string::npos) << shop;

  // Bought and fitted: its point green on both rows, the bars longer by it; the next level
  // looked at adds one more in orange.
  const std::vector<Bar> bought = shopBars(frame("tuning_bought"));
  ASSERT_EQ(bought.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(bought[i].current / point, i < 2 ? 1 : 0, 0.3);
    EXPECT_NEAR((bought[i].filled() - looked[i].filled()) / point, i < 2 ? 1 : 0, 0.3);
    EXPECT_NEAR(bought[i].preview / point, i < 2 ? 1 : 0, 0.3);
  }

  // The second page's first kit (Suspension) looked at: the handling row's orange, while
  // the fitted engine stays green and shows no preview.
  const std::vector<Bar> next = shopBars(frame("tuning_next_page"));
  ASSERT_EQ(next.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(next[i].filled(), bought[i].filled());
    EXPECT_NEAR(next[i].preview / point, i == 2 ? 1 : 0, 0.3);
  }

  // Back on the car selection: the fitted kit's green point on the acceleration and top
  // speed rows, those bars longer than before the purchase, the others as they were.
  const std::vector<Bar> fitted = carBars(frame("car_select_fitted"));
  ASSERT_EQ(fitted.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const double carPoint = shown[i].length() / 20.0;
    EXPECT_NEAR(fitted[i].current / carPoint, i < 2 ? 1 : 0, 0.35);
    EXPECT_NEAR((fitted[i].filled() - shown[i].filled()) / carPoint, i < 2 ? 1 : 0, 0.35);
    EXPECT_EQ(fitted[i].preview, 0);
  }
}

TEST_F(StatsWalkTest, TheGaragesCloseUpShowsTheCarsNameAndPriceWithoutBars) {
  // The garage walk up to its close-up.
  {
    std::ifstream in(source + "/host/scripts/garage_walk.txt");
    std::ofstream script(dir + "/close_up.txt");
    for (std::string line; std::getline(in, line);) {
      script << line << "\n";
      if (line.find(" step close_up_shown ") != std::string::npos) break;
    }
  }
  const Outcome r = runCommand("cd '" + dir + "' && '" + source + "/scripts/launch.sh' '" + build +
                                   "' --data data --out frames --frame-ms 16 --frames 490 --save-every 0 "
                                   "--script close_up.txt",
                               dir + "/stderr.txt");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  ASSERT_NE(r.out.find("step close_up_shown state=BaseState page=20 "), std::string::npos) << r.out;
  const Rgb closeUp = frame("close_up_shown");
  EXPECT_TRUE(carBars(closeUp).empty());
  EXPECT_TRUE(bars(closeUp, 0, 800, 0, 480).empty());
  const std::string text = ocrText(dir + "/frames/close_up_shown.png", dir + "/ocr.txt");
  EXPECT_NE(text.find("tesla roadster"), std::string::npos) << text;
  EXPECT_NE(text.find("$0"), std::string::npos) << text;
  EXPECT_EQ(text.find("top speed"), std::string::npos) << text;
}
