// The career screen marks an event won on a later run: the launcher in a real JVM plays
// host/scripts/career_marks.txt (the career menu's first cup on the desk) on a fresh copy of
// the sample data folder, and on a second copy after host/scripts/shipped_run.txt has won
// the cup's first event there. Of the event tiles only the first event's differs between
// the two frames: it shows the star earned and the green mark. Above them the second cup,
// opened by the stars won, loses the star of the stars it needed and shows its new mark.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "LauncherRun.h"

namespace {

using namespace launcherrun;

class CareerMarksTest : public RunFolderTest {
 protected:
  Outcome run(const std::string& data, const std::string& out, const char* script, int frames) {
    return runCommand("cd '" + dir + "' && '" + source + "/scripts/launch.sh' '" + build + "' --data " + data +
                          " --out " + out + " --frame-ms 16 --frames " + std::to_string(frames) +
                          " --save-every 0 --script '" + source + "/host/scripts/" + script + "'",
                      dir + "/" + out + ".err");
  }
};

bool is(const unsigned char* p, int r, int g, int b) { return p[0] == r && p[1] == g && p[2] == b; }

TEST_F(CareerMarksTest, ASecondRunsCareerScreenMarksTheWonEventOnItsTileOnly) {
  ASSERT_NO_FATAL_FAILURE(copyData("fresh"));
  ASSERT_NO_FATAL_FAILURE(copyData("played"));
  const Outcome fresh = run("fresh", "fresh_frames", "career_marks.txt", 400);
  ASSERT_EQ(fresh.status, 0) << fresh.out << fresh.err;
  const Outcome shipped = run("played", "shipped_frames", "shipped_run.txt", 5000);
  ASSERT_EQ(shipped.status, 0) << shipped.out << shipped.err;
  ASSERT_NE(shipped.out.find("step race_next state=BaseState page=38"), std::string::npos) << shipped.out;
  const Outcome played = run("played", "played_frames", "career_marks.txt", 400);
  ASSERT_EQ(played.status, 0) << played.out << played.err;

  Rgb before, after;
  ASSERT_TRUE(readRgb(dir + "/fresh_frames/career_cup.png", &before));
  ASSERT_TRUE(readRgb(dir + "/played_frames/career_cup.png", &after));
  ASSERT_EQ(before.width, after.width);
  ASSERT_EQ(before.height, after.height);
  int x0 = before.width, y0 = before.height, x1 = -1, y1 = -1, gold = 0, green = 0, marksBefore = 0;
  // The event tiles' row, below the cup tiles.
  for (unsigned y = 190; y < before.height; ++y)
    for (unsigned x = 0; x < before.width; ++x) {
      const unsigned char *a = before.at(x, y), *b = after.at(x, y);
      marksBefore += is(a, 0xF0, 0xC0, 0x20) || is(a, 0x20, 0xC0, 0x40);
      if (a[0] == b[0] && a[1] == b[1] && a[2] == b[2]) continue;
      x0 = std::min(x0, static_cast<int>(x)), x1 = std::max(x1, static_cast<int>(x));
      y0 = std::min(y0, static_cast<int>(y)), y1 = std::max(y1, static_cast<int>(y));
      gold += is(b, 0xF0, 0xC0, 0x20);
      green += is(b, 0x20, 0xC0, 0x40);
    }
  EXPECT_EQ(marksBefore, 0) << "no star or mark before the event is won";
  EXPECT_GT(gold, 20) << "the star";
  EXPECT_GT(green, 40) << "the mark";
  // The first event's tile, under the shipped script's tap on it (285, 225) and left of it.
  EXPECT_GE(x0, 210);
  EXPECT_LE(x1, 300);
  EXPECT_GE(y0, 205);
  EXPECT_LE(y1, 250);

  // The second cup's tile: a gold star by the stars it needs while locked, a blue corner
  // once open and new.
  int starBefore = 0, starAfter = 0, newBefore = 0, newAfter = 0;
  for (unsigned y = 134; y < 177; ++y)
    for (unsigned x = 305; x < 381; ++x) {
      starBefore += is(before.at(x, y), 0xF0, 0xC0, 0x20), starAfter += is(after.at(x, y), 0xF0, 0xC0, 0x20);
      newBefore += is(before.at(x, y), 0x20, 0x80, 0xF0), newAfter += is(after.at(x, y), 0x20, 0x80, 0xF0);
    }
  EXPECT_GT(starBefore, 40);
  EXPECT_EQ(starAfter, 0);
  EXPECT_EQ(newBefore, 0);
  EXPECT_GT(newAfter, 40);
}

}  // namespace
