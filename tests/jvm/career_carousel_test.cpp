// The career page's car strip and its cup and track panel in the launcher (a real JVM, the
// shipped sample data folder, host/scripts/career_carousel.txt): next four times through the
// sample's five cars and previous four times back, each car's name read by OCR off its step
// frame; the cup tiles' new mark and the stars the locked cup needs; the track panel's name
// and country of the shown cup's track, for both cups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LauncherRun.h"

namespace {

using namespace launcherrun;

class CareerCarouselTest : public RunFolderTest {
 protected:
  void SetUp() override {
    RunFolderTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(copyData());
  }
};

// Pixels of (r, g, b) in the frame's box [x0, x1) x [y0, y1).
int count(const Rgb& image, int x0, int y0, int x1, int y1, int r, int g, int b) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += near(image.at(x, y), r, g, b);
  return n;
}

TEST_F(CareerCarouselTest, TheStripStepsThroughTheCarsByNameAndThePanelShowsTheCupsMarksAndTheirTrack) {
  const Outcome r = runCommand("cd '" + dir + "' && '" + source + "/scripts/launch.sh' '" + build +
                                   "' --data data --out frames --frame-ms 16 --frames 900 --save-every 0 --script '" +
                                   source + "/host/scripts/career_carousel.txt'",
                               dir + "/stderr.txt");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  expectNoMissingTexture(dir + "/frames");
  const std::vector<std::string> out = lines(r.out);
  const char* const expected[][2] = {
      {"boot", "GS_Init page=1"},          {"title", "GS_MenuMain page=4"},     {"menu_main", "GS_MenuMain page=5"},
      {"career", "GS_MenuMain page=7"},    {"career_shown", "GS_MenuMain page=7"}, {"car_next_1", "GS_MenuMain page=7"},
      {"car_next_2", "GS_MenuMain page=7"}, {"car_next_3", "GS_MenuMain page=7"}, {"car_next_4", "GS_MenuMain page=7"},
      {"car_prev_3", "GS_MenuMain page=7"}, {"car_prev_2", "GS_MenuMain page=7"}, {"car_prev_1", "GS_MenuMain page=7"},
      {"car_prev_0", "GS_MenuMain page=7"}, {"cup_pro", "GS_MenuMain page=7"}};
  const size_t steps = sizeof expected / sizeof expected[0];
  ASSERT_NO_FATAL_FAILURE(expectStepLines(out, expected, steps)) << r.out << r.err;

  // The sample cars' make and model, in the carousel's order: the default car, then the
  // cars the first event lists.
  const char* const names[] = {"tesla roadster", "aston martin dbs", "audi r8 gt", "bmw m3 gts", "nissan gt-r"};
  const std::pair<const char*, int> shown[] = {{"car_next_1", 1}, {"car_next_2", 2}, {"car_next_3", 3},
                                               {"car_next_4", 4}, {"car_prev_3", 3}, {"car_prev_2", 2},
                                               {"car_prev_1", 1}, {"car_prev_0", 0}};
  for (const auto& step : shown) {
    const std::string text = ocrText(dir + "/frames/" + step.first + ".png", dir + "/ocr.txt");
    EXPECT_NE(text.find(names[step.second]), std::string::npos) << step.first << ":\n" << text;
    // The name only: a price there would lie over the career screen's cup tiles.
    EXPECT_EQ(text.find('$'), std::string::npos) << step.first << ":\n" << text;
    for (int other = 0; other < 5; ++other) {
      if (other != step.second) {
        EXPECT_EQ(text.find(names[other]), std::string::npos) << step.first << ":\n" << text;
      }
    }
  }
  // Before the strip names a car the page shows none.
  const std::string before = ocrText(dir + "/frames/career_shown.png", dir + "/ocr.txt");
  for (const char* name : names) EXPECT_EQ(before.find(name), std::string::npos) << before;

  // The track panel: the first cup's track on arrival, the second cup's (the same sample
  // track) once its tile is tapped, with its country.
  for (const char* step : {"career_shown", "cup_pro"}) {
    const std::string text = ocrText(dir + "/frames/" + step + ".png", dir + "/ocr.txt");
    EXPECT_NE(text.find("riverside"), std::string::npos) << step << ":\n" << text;
    EXPECT_NE(text.find("usa"), std::string::npos) << step << ":\n" << text;
  }

  // The cup tiles, where the career screen shows them: the first cup new (a blue corner),
  // the second locked with a gold star beside the stars it needs.
  Rgb page;
  ASSERT_TRUE(readRgb(dir + "/frames/career_shown.png", &page));
  ASSERT_EQ(page.width, 800u);
  const int rookie[4] = {218, 134, 294, 177}, pro[4] = {305, 134, 381, 177};
  EXPECT_GT(count(page, rookie[0], rookie[1], rookie[2], rookie[3], 0x20, 0x80, 0xF0), 40);
  EXPECT_EQ(count(page, pro[0], pro[1], pro[2], pro[3], 0x20, 0x80, 0xF0), 0);
  EXPECT_GT(count(page, pro[0], pro[1], pro[2], pro[3], 0xF0, 0xC0, 0x20), 40);
  EXPECT_EQ(count(page, rookie[0], rookie[1], rookie[2], rookie[3], 0xF0, 0xC0, 0x20), 0);
}

}  // namespace
