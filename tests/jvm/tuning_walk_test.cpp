// The tuning shop and the paint page in the launcher (a real JVM under -Xcheck:jni, the
// shipped sample data folder): host/scripts/tuning_walk.txt unlocks every kit and sets the
// cash by the options' hidden corner taps, buys the shop's first kit on the career car,
// picks a preset on the paint page and drives off in the race; host/scripts/tuning_again.txt,
// after a restart on the same data folder, opens the shop again. Tesseract reads the cash
// and the fitted levels off the shop's frames.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "LauncherRun.h"

namespace {

using namespace launcherrun;

class TuningWalkTest : public RunFolderTest {
 protected:
  void SetUp() override {
    RunFolderTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(copyData());
  }

  Outcome run(const char* script, const char* frames, int count) {
    return runCommand("cd '" + dir + "' && '" + source + "/scripts/launch.sh' '" + build + "' --data data --out " +
                          frames + " --frame-ms 16 --frames " + std::to_string(count) + " --save-every 0 --script '" +
                          source + "/host/scripts/" + script + "'",
                      dir + "/stderr.txt");
  }
};

TEST_F(TuningWalkTest, AKitBoughtTakesItsPriceFromTheCashIsFittedAndStaysFittedAfterARestart) {
  const Outcome r = run("tuning_walk.txt", "frames", 3000);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  expectNoMissingTexture(dir + "/frames");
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
                                     {"tuning_back", "GS_MenuMain page=7"},
                                     {"car_select_again", "GS_MenuMain page=11"},
                                     {"car_select_fitted", "GS_MenuMain page=11"},
                                     {"paint", "GS_MenuMain page=13"},
                                     {"paint_chosen", "GS_MenuMain page=13"},
                                     {"paint_back", "GS_MenuMain page=7"},
                                     {"car_select_painted", "GS_MenuMain page=11"},
                                     {"car_select_painted_shown", "GS_MenuMain page=11"},
                                     {"race_start", "GS_Race page=24"},
                                     {"race_flyover", "GS_Race page=24"},
                                     {"race_intro", "GS_Race page=26"},
                                     {"race_countdown", "GS_Race page=27"},
                                     {"race_drive", "GS_Race page=28"}};
  const size_t steps = sizeof expected / sizeof expected[0];
  // The back steps take the car selection's back action as well (the heads-up movie's back
  // button reports its release and its click) and so end on the career menu, or on the car
  // selection when the button reports once: both lead on to the event's car selection.
  std::vector<std::string> out = lines(r.out);
  for (std::string& line : out) {
    for (const char* name : {"step tuning_back ", "step paint_back "}) {
      const std::string selection = std::string(name) + "state=GS_MenuMain page=11 ";
      if (line.rfind(selection, 0) == 0) line = std::string(name) + "state=GS_MenuMain page=7 " + line.substr(selection.size());
    }
  }
  ASSERT_NO_FATAL_FAILURE(expectStepLines(out, expected, steps)) << r.out << r.err;

  // Before the purchase: the hidden taps' cash, the first kit at level 0's price with no
  // level fitted; after it: that price gone from the cash, one level of three fitted and
  // the next level's price in its row. The heads-up movie shows the cash left on the car
  // selection too.
  const std::string before = ocrText(dir + "/frames/tuning_shown.png", dir + "/ocr.txt");
  EXPECT_NE(before.find("$10,000,000"), std::string::npos) << before;
  // The first kit's row read on its own, away from the car behind the rows below it.
  ASSERT_EQ(runCommand("convert '" + dir + "/frames/tuning_shown.png' -crop 800x110+0+0 +repage '" + dir +
                           "/first_row.png'",
                       dir + "/ocr.txt")
                .status,
            0);
  const std::string firstRow = ocrText(dir + "/first_row.png", dir + "/ocr.txt");
  EXPECT_NE(firstRow.find("$500"), std::string::npos) << firstRow;
  EXPECT_EQ(before.find("1/3"), std::string::npos) << before;
  const std::string after = ocrText(dir + "/frames/tuning_bought.png", dir + "/ocr.txt");
  EXPECT_NE(after.find("$9,999,500"), std::string::npos) << after;
  EXPECT_NE(after.find("1/3"), std::string::npos) << after;
  EXPECT_EQ(after.find("$10,000,000"), std::string::npos) << after;
  const std::string car = ocrText(dir + "/frames/car_select_fitted.png", dir + "/ocr.txt");
  EXPECT_NE(car.find("$9,999,500"), std::string::npos) << car;

  // The car selection shows the sample car itself on the stand, not a red box over it, and the
  // car wears the preset picked on the paint page: its window channel's teal, seen before the
  // paint page in the first preset's shade, comes back in the fifth preset's lighter one.
  auto teal = [](const unsigned char* p) {
    return p[1] > 70 && p[1] - p[0] >= 35 && p[1] - p[0] <= 65 && std::abs(p[1] - p[2]) <= 3;
  };
  // The fifth preset paints another channel a dark teal too, over as much of the body as
  // the turning stand shows: its window channel's shade is the lighter teal, over the same
  // two grey regions.
  double shade = 0;
  unsigned lighterTeal = 0;
  const char* const shown[2] = {"car_select_shown", "car_select_painted_shown"};
  for (int i = 0; i < 2; ++i) {
    Rgb frame;
    ASSERT_TRUE(readRgb(dir + "/frames/" + shown[i] + ".png", &frame));
    unsigned red = 0, body = 0;
    double green = 0;
    for (unsigned y = 0; y < frame.height; ++y)
      for (unsigned x = 0; x < frame.width; ++x) {
        const unsigned char* p = frame.at(x, y);
        if (p[0] > 150 && p[1] < 70 && p[2] < 70) ++red;
        if (teal(p)) ++body, green += p[1];
        if (i == 1 && teal(p) && p[1] >= shade + 40) ++lighterTeal;
      }
    EXPECT_LT(red, 1000u) << shown[i];
    ASSERT_GT(body, 1000u) << shown[i];
    if (i == 0) shade = green / body;
  }
  EXPECT_GT(lighterTeal, 1000u) << "the fifth preset's teal at least 40 lighter than " << shade;

  // The race behind the painted car, against the shipped run's drive on an untouched copy
  // of the data, whose step comes as long after the countdown: the car stands at the same
  // place of both frames. The window channel's half of the body (a teal in every preset of
  // the sample's Tesla) keeps its hue and takes the fifth preset's lighter shade; the
  // untouched car shows the first preset's.
  ASSERT_NO_FATAL_FAILURE(copyData("plain"));
  {
    std::ifstream in(source + "/host/scripts/shipped_run.txt");
    std::ofstream out(dir + "/plain.txt");
    for (std::string line; std::getline(in, line);) {
      out << line << "\n";
      if (line.find(" step race_drive ") != std::string::npos) break;
    }
  }
  const Outcome plain = runCommand("cd '" + dir + "' && '" + source + "/scripts/launch.sh' '" + build +
                                       "' --data plain --out frames_plain --frame-ms 16 --frames 1380 --save-every 0 "
                                       "--script plain.txt",
                                   dir + "/stderr_plain.txt");
  ASSERT_EQ(plain.status, 0) << plain.out << plain.err;
  ASSERT_NE(plain.out.find("step race_drive state=GS_Race page=28 "), std::string::npos) << plain.out;
  Rgb painted, unpainted;
  ASSERT_TRUE(readRgb(dir + "/frames/race_drive.png", &painted));
  ASSERT_TRUE(readRgb(dir + "/frames_plain/race_drive.png", &unpainted));
  ASSERT_EQ(painted.width, unpainted.width);
  ASSERT_EQ(painted.height, unpainted.height);
  unsigned body = 0, lighter = 0;
  for (unsigned y = painted.height / 3; y < painted.height; ++y)
    for (unsigned x = 0; x < painted.width; ++x) {
      const unsigned char *was = unpainted.at(x, y), *now = painted.at(x, y);
      if (!teal(was)) continue;
      ++body;
      if (teal(now) && now[0] >= was[0] + 40 && now[1] >= was[1] + 40 && now[2] >= was[2] + 40) ++lighter;
    }
  EXPECT_GT(body, 1500u) << "the untouched car's body in its first preset";
  EXPECT_GT(lighter, body * 9 / 10) << lighter << " of " << body;

  // A restart on the same data folder: the profile's save holds the cash and the fitted kit.
  const Outcome again = run("tuning_again.txt", "frames_again", 1000);
  ASSERT_EQ(again.status, 0) << again.out << again.err;
  expectNoMissingTexture(dir + "/frames_again");
  const char* const expectedAgain[][2] = {{"boot", "GS_Init page=1"},          {"title", "GS_MenuMain page=4"},
                                          {"menu_main", "GS_MenuMain page=5"}, {"career", "GS_MenuMain page=7"},
                                          {"car_select", "GS_MenuMain page=11"},
                                          {"car_select_shown", "GS_MenuMain page=11"},
                                          {"tuning", "GS_MenuMain page=14"},  {"tuning_kept", "GS_MenuMain page=14"}};
  ASSERT_NO_FATAL_FAILURE(
      expectStepLines(lines(again.out), expectedAgain, sizeof expectedAgain / sizeof expectedAgain[0]))
      << again.out << again.err;
  const std::string kept = ocrText(dir + "/frames_again/tuning_kept.png", dir + "/ocr.txt");
  EXPECT_NE(kept.find("$9,999,500"), std::string::npos) << kept;
  EXPECT_NE(kept.find("1/3"), std::string::npos) << kept;
}

}  // namespace
